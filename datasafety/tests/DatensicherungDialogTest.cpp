/*
 * Drives the backup dialog on a fixture database holding one club with two booking years. The
 * tests load a written backup and expect its years newest first. They restore one marked year and
 * check that only that year's bookings change, and that years outside 2000 to 2099 and foreign
 * files bring messages. The automatic backup is also checked, with the patience window counted
 * through an event filter. Messages and the file choice go through the fixture's meldungen, so the
 * tests read what the user would have been shown.
 */
#include "SicherungFixture.h"

#include "core/Unit_System_Geduld.h"
#include "core/format/Sicherungsdatei.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Counts how often a window is shown.
class Zuschauer : public QObject {
public:
    int gezeigt = 0;

protected:
    // Returning false lets every event, Show included, still reach the window. The filter only
    // counts and changes nothing.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++gezeigt;
        return false;
    }
};

class Dialog : public SicherungTest {
protected:
    std::unique_ptr<TForm_System_Datensicherung> d;
    Zuschauer zuschauer;

    void SetUp() override
    {
        SicherungTest::SetUp();
        d = std::make_unique<TForm_System_Datensicherung>(*dc, k);
        // The patience window is a global. It is created for each test and deleted in TearDown,
        // and the pointer is reset to null so no later test sees a deleted window.
        Form_System_Geduld = new TForm_System_Geduld;
        Form_System_Geduld->installEventFilter(&zuschauer);
        verein(QStringLiteral("123456"), k.StringAktVereinsname);
        konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(2, 2022, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(3, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
        konto(4, 2022, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
        for (int jahr : {2023, 2022}) {
            Buchung b;
            // The key equals the year, so each of the two bookings gets its own key.
            b.schluessel = jahr;
            b.jahr = jahr;
            b.datum = QDate(jahr, 4, 1);
            b.iBetrag = b.betrag;
            buchung(b);
        }
        schluesselLesen();
    }

    void TearDown() override
    {
        delete Form_System_Geduld;
        Form_System_Geduld = nullptr;
        // The dialog is dropped before the base fixture's teardown, because it was built on that
        // fixture's *dc.
        d.reset();
        SicherungTest::TearDown();
    }

    QStringList liste() const
    {
        QStringList l;
        for (int i = 0; i < d->ListBox_Sicherungsauswahl->count(); ++i)
            l << d->ListBox_Sicherungsauswahl->item(i)->text();
        return l;
    }

    // A backup of the loaded club whose year list is replaced by the given lines.
    QString dateiMitJahren(const QStringList& jahre)
    {
        // The file is a real backup with only its year lines swapped. The four header lines are
        // kept, the given lines follow, and everything from "Stammdaten" on stays. The list can
        // therefore hold years the database never had.
        EXPECT_TRUE(datensicherung::Datensichern(*dc, k).ok());
        const auto gelesen = textfile::readLines(ausgegeben());
        EXPECT_TRUE(gelesen);
        QStringList z = gelesen.value_or(QStringList());
        const qsizetype stamm = z.indexOf(QStringLiteral("Stammdaten"));
        z = z.mid(0, 4) + jahre + z.mid(stamm);
        const QString datei = ordner.filePath(QStringLiteral("Jahre.XQS"));
        EXPECT_TRUE(textfile::writeLines(datei, z));
        return datei;
    }
};

TEST_F(Dialog, DieGewaehlteDateiZeigtIhreJahreUndDasMarkierteJahrKommtZurueck)
{
    ASSERT_TRUE(datensicherung::Datensichern(*dc, k).ok());
    const QString datei = ordner.filePath(QStringLiteral("Sicherung.XQS"));
    ASSERT_TRUE(datensicherung::Dateikopieren(k, datei).ok());

    d->FormShow();
    EXPECT_EQ(d->TextVerein->text(), QStringLiteral("123456 Turnverein Müller & Söhne e.V."));
    EXPECT_FALSE(d->RectangleSicherung1->isHidden());
    EXPECT_TRUE(d->RectangleSicherung2->isHidden());

    // The next file choice is answered with this file. That answer is the one entry in meldungen
    // checked further down.
    meldungen->answerFile(datei);
    d->CornerButtonDateiLaden->click();
    EXPECT_EQ(d->StringDateiname, datei);
    EXPECT_TRUE(d->RectangleSicherung1->isHidden());
    EXPECT_FALSE(d->RectangleSicherung2->isHidden());
    EXPECT_EQ(liste(), (QStringList{QStringLiteral("Buchungsjahr: 2023"), QStringLiteral("Buchungsjahr: 2022")}));
    // The first row, the newest year, is marked right after loading.
    EXPECT_EQ(d->ListBox_Sicherungsauswahl->currentRow(), 0);

    EXPECT_EQ(meldungen->shown.size(), 1u); // the file choice only
    meldungen->clear();
    // All remarks are changed. After the restore only the restored year may show its saved remark
    // again.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = 'geändert'")));
    d->ListBox_Sicherungsauswahl->setCurrentRow(1);
    d->CornerButtonJahrWiederherstellen->click();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Das Buchungsjahr 2022 wurde erfolgreich zurückgeladen.")});
    EXPECT_EQ(wert(QStringLiteral("SELECT BEMERKUNG FROM QORXQ_BUCHUNGEN WHERE JAHR = 2022")), QStringLiteral("Beitrag"));
    EXPECT_EQ(wert(QStringLiteral("SELECT BEMERKUNG FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023")), QStringLiteral("geändert"));
    // the dialog stays on the year panel for the next year
    EXPECT_FALSE(d->RectangleSicherung2->isHidden());
}

TEST_F(Dialog, JahreAusserhalbVon2000Bis2099MeldenSichUndLassenDieLadeseite)
{
    // 1999 and 2100 each raise their own message, quoting the year. The two valid years still
    // reach the list, in file order.
    const QString datei = dateiMitJahren({QStringLiteral("2023"), QStringLiteral("1999"), QStringLiteral("2022"), QStringLiteral("2100")});
    d->FormShow();
    d->Inhaltladen(datei);
    const QStringList texte = meldungen->texts();
    ASSERT_EQ(texte.size(), 2);
    EXPECT_TRUE(texte[0].startsWith(QStringLiteral("Datei kann nicht geladen werden.\rBei der ausgewählten Datei handelt es "
                                                   "sich um keine Sicherungsdatei des QOR Kassenlotsen.")));
    EXPECT_TRUE(texte[0].contains(QStringLiteral("\"1999\"")));
    EXPECT_TRUE(texte[1].contains(QStringLiteral("\"2100\"")));
    // After the messages the dialog stays on the loading panel, even though the list was filled.
    EXPECT_FALSE(d->RectangleSicherung1->isHidden());
    EXPECT_TRUE(d->RectangleSicherung2->isHidden());
    EXPECT_EQ(liste(), (QStringList{QStringLiteral("Buchungsjahr: 2023"), QStringLiteral("Buchungsjahr: 2022")}));
}

TEST_F(Dialog, EineDateiOhneJahreUndEineFremdeDatei)
{
    d->FormShow();
    // A backup with no years at all loads quietly and shows an empty year list.
    d->Inhaltladen(dateiMitJahren({}));
    EXPECT_TRUE(meldungen->shown.empty());
    EXPECT_FALSE(d->RectangleSicherung2->isHidden());
    EXPECT_TRUE(liste().isEmpty());
    // nothing marked: nothing changes
    const QStringList vorher = alles();
    // Restore with nothing marked only shows a hint. alles() before and after proves the database
    // is untouched.
    d->CornerButtonJahrWiederherstellen->click();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Bitte markieren Sie zuerst das Buchungsjahr, das zurückgeladen werden soll."));
    EXPECT_EQ(alles(), vorher);

    meldungen->clear();
    // Showing the form again returns to the loading panel. The check at the end then proves a
    // foreign file does not switch panels.
    d->FormShow();
    const QString fremd = ordner.filePath(QStringLiteral("Brief.txt"));
    ASSERT_TRUE(textfile::writeLines(fremd, {QStringLiteral("Sehr geehrte Damen und Herren,")}));
    d->Inhaltladen(fremd);
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Datei kann nicht geladen werden.\rBei der ausgewählten Datei "
                                                             "handelt es sich um keine Sicherungsdatei des QOR Kassenlotsen.")});
    EXPECT_FALSE(d->RectangleSicherung1->isHidden());
}

TEST_F(Dialog, DieAutomatischeSicherungZeigtDasGeduldsfensterNurMitVerein)
{
    // Without a loaded club the automatic backup counts as a success, but shows no window and
    // creates no Backup folder.
    k.StringAktVereinsNummer.clear();
    EXPECT_TRUE(d->Backup().ok());
    EXPECT_EQ(zuschauer.gezeigt, 0);
    EXPECT_FALSE(QFileInfo::exists(ordner.filePath(QStringLiteral("Backup"))));

    k.StringAktVereinsNummer = QStringLiteral("123456");
    EXPECT_TRUE(d->Backup().ok());
    EXPECT_EQ(zuschauer.gezeigt, 1);
    // The patience window is shown exactly once and hidden again before Backup returns.
    EXPECT_FALSE(Form_System_Geduld->isVisible());
    EXPECT_TRUE(QFileInfo::exists(ordner.filePath(QStringLiteral("Backup/123456_1"))));
    EXPECT_TRUE(meldungen->shown.empty());
}

} // namespace
