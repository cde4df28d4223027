/*
 * These tests drive the restore dialog through a backup from an old program version. Inhaltladen
 * on an old yearly table shows a hint, writes XQ_UEBERGABE.XQ, starts the converter through the
 * Konvertierungstarten hook, and then polls for XQ_RUECKMELDUNG.XQ. Each test sets that hook with
 * antwortet, which counts starts and may write an answer or start timers that act during the wait.
 * The tests then check the recorded messages, the hand-over lines, which page is showing, and
 * whether the window is enabled. Abfrageabstand is cut to milliseconds so a missing answer ends
 * the wait quickly.
 */
#include "SicherungFixture.h"

#include "core/Unit_System_Geduld.h"
#include "datasafety/Uebergabe.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "platform/base/Win1252.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Writes bytes to pfad. A file that can't be opened fails the test, but the ASSERT returns only
// from this helper, so the calling test goes on.
void anlegen(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(bytes);
}

// The restore dialog with a folder that holds an old-version backup; the converter is stood in
// for by what each test puts into the start hook.
class UebergabeDialog : public SicherungTest {
protected:
    // Rebuilt in SetUp for each test; one test replaces it after changing k.
    std::unique_ptr<TForm_System_Datensicherung> d;
    // Folder holding the old-version tables that Inhaltladen is pointed at.
    QTemporaryDir alt;
    // Incremented by the hook on every converter start, so a test can tell whether a start
    // happened and how often.
    int starts = 0;

    void SetUp() override
    {
        SicherungTest::SetUp();
        ASSERT_TRUE(alt.isValid());
        d = std::make_unique<TForm_System_Datensicherung>(*dc, k);
        // A 1 ms poll interval keeps the wait for a missing answer short.
        d->Abfrageabstand = 1ms;
        // S05Finko.DB is inside the S00 to S30 range that alteSicherung accepts, so the folder
        // counts as an old backup.
        anlegen(alteTabelle(), QByteArray(2048, '\0'));
        anlegen(alt.filePath(QStringLiteral("Sktopl.DB")), QByteArray(2048, '\0'));
    }

    void TearDown() override
    {
        // The dialog was built from the base fixture's dc and k, so it is destroyed before the
        // base tears them down.
        d.reset();
        SicherungTest::TearDown();
    }

    QString alteTabelle() const { return alt.filePath(QStringLiteral("S05Finko.DB")); }
    QString daten(const QString& name) const { return ordner.filePath(name); }

    // A converter that answers at its start with the given bytes (none: no answer).
    void antwortet(const std::optional<QByteArray>& antwort, std::function<void()> auch = {})
    {
        // Runs once per start request and reports a successful start. The extra action runs first,
        // and only then is the answer file written into the data folder.
        d->Konvertierungstarten = [this, antwort, auch](const Kontext&) {
            ++starts;
            if (auch)
                auch();
            if (antwort)
                anlegen(daten(QStringLiteral("XQ_RUECKMELDUNG.XQ")), *antwort);
            return true;
        };
    }

    QStringList liste() const
    {
        QStringList l;
        for (int i = 0; i < d->ListBox_Sicherungsauswahl->count(); ++i)
            l << d->ListBox_Sicherungsauswahl->item(i)->text();
        return l;
    }

    // True when the first page is shown and the second is hidden, meaning the dialog is back where
    // a file is chosen.
    bool ladeseite() const { return !d->RectangleSicherung1->isHidden() && d->RectangleSicherung2->isHidden(); }
};

TEST_F(UebergabeDialog, ErstDerHinweisDannUebergabeStartUndDieAntwortDesKonverters)
{
    struct Fall {
        const char* name;
        std::optional<QByteArray> antwort;
        bool ja;                   // the answer to a question
        QStringList danach;        // the texts after the hint
    };
    // Each case gives the answer bytes, whether a question is answered yes, and the messages
    // expected after the hint.
    const Fall faelle[] = {
        {"Sicherung defekt", QByteArray("Sicherung defekt\r\n"), false, {uebergabe::sicherungDefekt()}},
        // the converter's own reason below its answer, shown in place of the general text
        {"Sicherung defekt mit Grund",
         QByteArray("Sicherung defekt\r\nDie alte Sicherung kann nicht konvertiert werden.\r\n\r\nTabelle S05101.DB, Satz 3, "
                    "Feld Datum (03.01.2006): au\xdf" "erhalb\r\n\r\n"),
         false, {QStringLiteral("Die alte Sicherung kann nicht konvertiert werden.\r\rTabelle S05101.DB, Satz 3, Feld Datum "
                                "(03.01.2006): außerhalb")}},
        {"Datenbank fehlt, Nein", QByteArray("Datenbank fehlt\r\n"), false, {uebergabe::datenbankFehlt()}},
        {"Datenbank fehlt, Ja", QByteArray("Datenbank fehlt\r\n"), true, {uebergabe::datenbankFehlt(), uebergabe::keinTreiber()}},
        {"unbekannte Antwort", QByteArray("fertig\r\n"), false, {uebergabe::keineAntwort()}},
        {"keine Antwort", std::nullopt, false, {uebergabe::keineAntwort()}},
    };
    // The same dialog is reused for every case, so the messages and the start count are reset each
    // time round.
    for (const Fall& f : faelle) {
        meldungen->clear();
        starts = 0;
        bool uebergabeSchonDa = true;
        // Records whether the hand-over file already existed when the hint appeared. Because the
        // file is deleted first, a false result proves the hint comes before the file is written.
        meldungen->onPrompt = [&](const ui::Prompt& p) {
            if (p.text == uebergabe::hinweis())
                uebergabeSchonDa = QFile::exists(daten(QStringLiteral("XQ_UEBERGABE.XQ")));
        };
        // Only "Datenbank fehlt, Ja" answers yes; that answer adds the keinTreiber message after
        // datenbankFehlt.
        if (f.ja)
            meldungen->answerQuestion(true);
        antwortet(f.antwort);
        QFile::remove(daten(QStringLiteral("XQ_UEBERGABE.XQ")));

        d->FormShow();
        d->Inhaltladen(alteTabelle());
        EXPECT_EQ(meldungen->texts(), QStringList{uebergabe::hinweis()} + f.danach) << f.name;
        EXPECT_FALSE(uebergabeSchonDa) << f.name << ": the hint comes before the hand-over file";
        EXPECT_EQ(starts, 1) << f.name;
        const auto uebergabe = textfile::readLines(daten(QStringLiteral("XQ_UEBERGABE.XQ")));
        ASSERT_TRUE(uebergabe) << f.name;
        // The first four hand-over lines are the club number, the club name, the old folder and
        // the data folder, each folder with a trailing slash.
        EXPECT_EQ(uebergabe->mid(0, 4), (QStringList{QStringLiteral("123456"), k.StringAktVereinsname,
                                                     alt.path() + QLatin1Char('/'), ordner.path() + QLatin1Char('/')}))
            << f.name;
        // Whatever the converter answered, the dialog returns to its load page and accepts input
        // again.
        EXPECT_TRUE(ladeseite()) << f.name;
        EXPECT_TRUE(d->isEnabled()) << f.name;
        meldungen->onPrompt = nullptr;
    }
}

// Builds two years of data, saves a real backup and keeps a copy. The hook then puts that copy at
// temporaerdatei, as the converter would, and answers "in Ordnung". The dialog must load that file
// and list its years newest first.
TEST_F(UebergabeDialog, InOrdnungZeigtDieJahreDerKonvertiertenDatei)
{
    verein(QStringLiteral("123456"), k.StringAktVereinsname);
    konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
    konto(2, 2022, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
    konto(3, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
    konto(4, 2022, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
    for (int jahr : {2023, 2022}) {
        Buchung b;
        b.schluessel = jahr;
        b.jahr = jahr;
        b.datum = QDate(jahr, 4, 1);
        b.iBetrag = b.betrag;
        buchung(b);
    }
    // Reads the keys back before the backup is taken.
    schluesselLesen();
    // what the converter leaves: its backup in the data folder, then the answer
    ASSERT_TRUE(datensicherung::Datensichern(*dc, k).ok());
    const QString konvertiert = daten(QStringLiteral("konvertiert.XQ"));
    ASSERT_TRUE(datensicherung::Dateikopieren(k, konvertiert).ok());
    antwortet(QByteArray("in Ordnung\r\n"), [&] { QFile::copy(konvertiert, datensicherung::temporaerdatei(k)); });

    d->FormShow();
    d->Inhaltladen(alteTabelle());
    EXPECT_EQ(meldungen->texts(), QStringList{uebergabe::hinweis()});
    EXPECT_EQ(d->StringDateiname, datensicherung::temporaerdatei(k));
    EXPECT_FALSE(d->RectangleSicherung2->isHidden());
    EXPECT_EQ(liste(), (QStringList{QStringLiteral("Buchungsjahr: 2023"), QStringLiteral("Buchungsjahr: 2022")}));
    EXPECT_EQ(d->ListBox_Sicherungsauswahl->currentRow(), 0);

    meldungen->clear();
    // Changes every booking, so the check after the restore shows that the 2023 data came back
    // from the converted file.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = 'geändert'")));
    d->CornerButtonJahrWiederherstellen->click();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Das Buchungsjahr 2023 wurde erfolgreich zurückgeladen.")});
    EXPECT_EQ(wert(QStringLiteral("SELECT BEMERKUNG FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023")), QStringLiteral("Beitrag"));
}

// A stale answer or backup from an earlier run must not be taken for this run's result. The hook
// checks that both were deleted before the converter started. Since it writes no answer, the
// no-answer message follows.
TEST_F(UebergabeDialog, AntwortUndSicherungEinesFrueherenLaufsGeltenNicht)
{
    anlegen(daten(QStringLiteral("XQ_RUECKMELDUNG.XQ")), "in Ordnung\r\n");
    anlegen(daten(QStringLiteral("XQ_DATENSICHERUNG.XQ")), "Sicherungsdatei QOR Software / Kassenlotse\r\n");
    bool alteDateienDa = true;
    antwortet(std::nullopt, [&] {
        alteDateienDa = QFile::exists(daten(QStringLiteral("XQ_RUECKMELDUNG.XQ")))
            || QFile::exists(daten(QStringLiteral("XQ_DATENSICHERUNG.XQ")));
    });
    d->FormShow();
    d->Inhaltladen(alteTabelle());
    EXPECT_FALSE(alteDateienDa) << "both are gone when the converter starts";
    EXPECT_EQ(meldungen->texts(), (QStringList{uebergabe::hinweis(), uebergabe::keineAntwort()}));
    EXPECT_TRUE(ladeseite());
}

// With polls every 20 ms, the 50 ms timer fires in the middle of the wait. It shows that events
// are still processed and that the dialog is disabled at that moment. The answer it writes ends
// the wait, and the dialog is enabled again afterwards.
TEST_F(UebergabeDialog, WaehrendDesWartensLaufenEreignisseAberDasFensterNimmtKeineEingaben)
{
    d->Abfrageabstand = 20ms;
    bool gesperrt = false;
    int geantwortet = 0;
    // the converter answers while the dialog waits
    antwortet(std::nullopt, [&] {
        // Using the dialog as context ties the timer to the dialog's lifetime.
        QTimer::singleShot(50ms, d.get(), [&] {
            gesperrt = !d->isEnabled();
            ++geantwortet;
            anlegen(daten(QStringLiteral("XQ_RUECKMELDUNG.XQ")), "Sicherung defekt\r\n");
        });
    });
    d->FormShow();
    d->Inhaltladen(alteTabelle());
    EXPECT_EQ(geantwortet, 1);
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(meldungen->texts(), (QStringList{uebergabe::hinweis(), uebergabe::sicherungDefekt()}));
}

// Steps of 1 ms write a rising progress count for three times as many steps as the number of polls
// allowed without progress, so the wait lasts only because progress keeps arriving. The
// please-wait window must be visible at every step and hidden once the answer arrives.
TEST_F(UebergabeDialog, SolangeDerKonverterVorankommtWartetDasFensterMitDemBitteWartenFenster)
{
    // Sets the global please-wait window; it is deleted and reset to null at the end so later
    // tests see none.
    Form_System_Geduld = new TForm_System_Geduld;
    d->Abfrageabstand = 4ms;
    // Progress for far more looks than the wait allows without any, then the answer.
    constexpr int kSchritte = 3 * uebergabe::Abfragen;
    int schritte = 0;
    bool geduldSichtbar = true;
    QTimer konverter;
    konverter.setInterval(1ms);
    QObject::connect(&konverter, &QTimer::timeout, [&] {
        if (++schritte <= kSchritte) {
            anlegen(daten(QStringLiteral("XQ_FORTSCHRITT.XQ")), QByteArray::number(schritte) + "\r\n");
            // The AND keeps false for good if any single step found the window hidden.
            geduldSichtbar = geduldSichtbar && Form_System_Geduld->isVisible();
        } else {
            konverter.stop();
            anlegen(daten(QStringLiteral("XQ_RUECKMELDUNG.XQ")), "Sicherung defekt\r\n");
        }
    });
    antwortet(std::nullopt, [&] { konverter.start(); });
    d->FormShow();
    d->Inhaltladen(alteTabelle());
    EXPECT_GT(schritte, kSchritte);
    EXPECT_TRUE(geduldSichtbar) << "the please-wait window shows while the converter works";
    EXPECT_FALSE(Form_System_Geduld->isVisible());
    EXPECT_EQ(meldungen->texts(), (QStringList{uebergabe::hinweis(), uebergabe::sicherungDefekt()}));
    delete Form_System_Geduld;
    Form_System_Geduld = nullptr;
}

// The dialog is rejected 30 ms into the wait. After that no answer message may follow the hint,
// and the dialog stays hidden.
TEST_F(UebergabeDialog, WirdDasFensterBeimWartenGeschlossenFolgtNichtsMehr)
{
    d->Abfrageabstand = 20ms;
    antwortet(std::nullopt, [&] { QTimer::singleShot(30ms, d.get(), [&] { d->reject(); }); });
    d->show();
    // Clears whatever showing the dialog produced, so only the messages from Inhaltladen are
    // counted.
    meldungen->clear();
    d->Inhaltladen(alteTabelle());
    EXPECT_EQ(meldungen->texts(), QStringList{uebergabe::hinweis()});
    EXPECT_FALSE(d->isVisible());
}

// An empty program folder and no hook: the start finds no converter, so the hint, the wait and
// then the no-answer message follow.
TEST_F(UebergabeDialog, OhneKonverterImProgrammordnerDieMeldungNachDerWartezeit)
{
    QTemporaryDir programm;
    k.StringInstallationspfad = programm.path() + QLatin1Char('/');
    // Rebuilt so the dialog uses the changed installation path.
    d = std::make_unique<TForm_System_Datensicherung>(*dc, k);
    d->Abfrageabstand = 1ms;
    d->FormShow();
    d->Inhaltladen(alteTabelle());
    EXPECT_EQ(meldungen->texts(), (QStringList{uebergabe::hinweis(), uebergabe::keineAntwort()}));
    EXPECT_TRUE(ladeseite());
}

// S31Finko.DB is outside the S00 to S30 range. The file is rejected as no backup before any hint,
// hand-over file or converter start.
TEST_F(UebergabeDialog, OhneJahrestabelleImOrdnerNurDieMeldungKeineSicherung)
{
    QFile::remove(alteTabelle());
    anlegen(alt.filePath(QStringLiteral("S31Finko.DB")), QByteArray(2048, '\0'));
    antwortet(QByteArray("in Ordnung\r\n"));
    d->FormShow();
    d->Inhaltladen(alt.filePath(QStringLiteral("S31Finko.DB")));
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Datei kann nicht geladen werden.\rBei der ausgewählten Datei "
                                                             "handelt es sich um keine Sicherungsdatei des QOR Kassenlotsen.")});
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(QFile::exists(daten(QStringLiteral("XQ_UEBERGABE.XQ"))));
    EXPECT_TRUE(ladeseite());
}

} // namespace
