// The booking tab of the main window on a loaded club: saving, changing, reversing, deleting and
// locking bookings, and the way of the opening bookings to their dialog.
#include "app/Unit_Master.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "bookings/tests/Buchungsbestand.h"
#include "core/Dialoge.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window on tab 1 of a loaded club, as after the start sequence, with the
// confirmation answered "Buchen" and the opening dialog recorded.
class BuchungsleisteTest : public Buchungsbestand {
protected:
    void TearDown() override
    {
        Form_Buchung_Konto_Eroeffnen = nullptr; // a child of the main window
        delete master;
        master = nullptr;
        Buchungsbestand::TearDown();
    }

    void laden(bool vier, int jahr = 2024)
    {
        verein(jahr, vier);
        oeffnung = zeile({.beleg = 100001, .datum = QDate(jahr, 1, 1), .betrag = QStringLiteral("500"), .gegenkonto = 999});
        zeile({.beleg = 110001, .datum = QDate(jahr, 1, 1), .betrag = QStringLiteral("50"), .finanzkonto = 110, .gegenkonto = 999});
        gebucht = zeile({.beleg = 100002, .datum = QDate(jahr, 2, 1), .betrag = QStringLiteral("1234,5"), .gegenkonto = 200});
        ausfuehren(QStringLiteral("UPDATE OR INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, "
                                  "AKT_JAHR, AKT_FINKO, AKT_SORT) VALUES (:N, '', '0', 'Turnverein', :J, 100, :S) "
                                  "MATCHING (VEREINSNUMMER)"),
                   {{QStringLiteral("N"), Verein}, {QStringLiteral("J"), qint64(jahr)}, {QStringLiteral("S"), Sortierungen::Standard}});
        k.StringVorgerigeVersion = k.StringAktVersion;
        master = new TForm_Master(*dc, k);
        QObject::connect(master, &TForm_Master::beendet, [this] { ++beendet; });
        f = master->FFrame_Buchung_Frame_Haupt;
        // the club choice loads the club; the start sequence does the rest
        dialoge::eintragen(Fenster::Form_System_Verein_wechseln, [this, jahr] {
            k.StringAktVereinsNummer = Verein;
            k.StringAktVereinsname = QStringLiteral("Turnverein");
            k.IntegerAktJahr = jahr;
            k.IntegerAktFinKto = 100;
            k.StringAktSort = Sortierungen::Standard;
            k.StringBenutzerName = QStringLiteral("Erika");
            k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Verein_laden;
            return true;
        });
        dialoge::eintragen(Fenster::Form_Buchung_Buchungsbestaetigung, [this] {
            k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen;
            return true;
        });
        dialoge::eintragen(Fenster::Form_Buchung_Konto_Eroeffnen, [this] {
            eroeffnungsmodi << k.StringStatusEroeffnen;
            if (Form_Buchung_Konto_Eroeffnen)
                eroeffnungsfelder << Form_Buchung_Konto_Eroeffnen->EditEroeffnungssaldo->text() + QLatin1Char('|')
                                         + Form_Buchung_Konto_Eroeffnen->TextKontoBezeichnung->text();
            k.StringAbbruchSteuerung = Token::Konto_Eroeffnen_Abbrechen;
            return true;
        });
        master->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(master));
        ASSERT_TRUE(f->isVisible()) << meldungen->lastText().toStdString();
        ASSERT_EQ(k.IntegerAktJahr, jahr);
        meldungen->clear();
    }

    void tippen(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    void zeileWaehlen(int schluessel)
    {
        ASSERT_TRUE(dc->Query_BUCHUNGEN.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(schluessel))}));
    }

    bool erfassung() const { return master->SpeedButtonBuchungAbbrechen->isEnabled(); }

    dialoge::Ersetzung ersetzung;
    TForm_Master* master = nullptr;
    TForm_Buchung_Frame_Haupt* f = nullptr;
    QStringList eroeffnungsmodi;
    QStringList eroeffnungsfelder;
    int beendet = 0;
    int oeffnung = 0;
    int gebucht = 0;
};

TEST_F(BuchungsleisteTest, EnterInTheLastShareSavesAndTheNextBookingIsPrefilled)
{
    for (bool vier : {false, true}) {
        SCOPED_TRACE(vier ? "four areas" : "two areas");
        if (master) {
            delete master;
            master = nullptr;
        }
        const int jahr = vier ? 2025 : 2024;
        laden(vier, jahr);
        ASSERT_FALSE(erfassung());
        master->SpeedButtonBuchen->click();
        EXPECT_TRUE(erfassung());
        EXPECT_EQ(master->SpeedButtonBuchen->text(), QStringLiteral("Buchung speichern"));
        for (QWidget* b : std::initializer_list<QWidget*>{master->SpeedButtonBuchungAendern, master->SpeedButtonBuchungLoeschen,
                                                         master->SpeedButtonBuchungstornieren, master->SpeedButtonFinanzkonto,
                                                         master->SpeedButtonFestschreiben})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        const int beleg = f->EditBeleg->text().toInt();
        const int zeilen = anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));

        tippen(f->EditBeleg, QString::number(beleg));
        tippen(f->EditDatum, QStringLiteral("0303"));
        tippen(f->EditBetrag, QStringLiteral("20"));
        tippen(f->EditGegenkonto, QStringLiteral("650"));
        tippen(f->EditBemerkung, QStringLiteral("Briefmarken"));
        tippen(f->EditIdeellAnteil, QStringLiteral("50"));
        ASSERT_EQ(QApplication::focusWidget(), f->EditWirtschaftlichAnteil);
        if (vier) {
            tippen(f->EditWirtschaftlichAnteil, QStringLiteral("25"));
            EXPECT_EQ(QApplication::focusWidget(), f->EditZweckAnteil) << "W goes on to Z";
            EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen);
            tippen(f->EditZweckAnteil, QStringLiteral("25"));
            EXPECT_EQ(QApplication::focusWidget(), f->EditVermoegenAnteil);
            tippen(f->EditVermoegenAnteil, QStringLiteral("0"));
        } else {
            tippen(f->EditWirtschaftlichAnteil, QStringLiteral("50"));
        }
        ASSERT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen + 1);
        EXPECT_EQ(wert(QStringLiteral("SELECT W_BETRAG FROM QORXQ_BUCHUNGEN WHERE BEMERKUNG = 'Briefmarken' AND JAHR = %1").arg(jahr)),
                  vier ? QStringLiteral("5,00") : QStringLiteral("10,00"));
        // entry goes on with the next booking
        EXPECT_TRUE(erfassung());
        EXPECT_EQ(f->EditBeleg->text(), QString::number(beleg + 1));
        EXPECT_EQ(f->EditBetrag->text(), QStringLiteral("0"));
        EXPECT_EQ(f->EditDatum->text(), QStringLiteral("03.03.%1").arg(jahr));
        EXPECT_EQ(QApplication::focusWidget(), f->EditBeleg);
    }

    // "Erfassung beenden": display mode on the full view
    master->SpeedButtonBuchungAbbrechen->click();
    EXPECT_FALSE(erfassung());
    EXPECT_FALSE(f->Eingabemodus());
    EXPECT_EQ(master->SpeedButtonBuchen->text(), QStringLiteral("Buchungen erfassen"));
    EXPECT_TRUE(f->StringGridBuch->isEnabled());
    EXPECT_EQ(f->LinkGridTo1Buchungen->rowCount(), 3);

    // in display mode Enter in the last share saves nothing
    const int zeilen = anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));
    QTest::keyClick(f->EditVermoegenAnteil, Qt::Key_Return);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen);
}

TEST_F(BuchungsleisteTest, GreyShareFieldsAnswerEveryKeyButEnterWithTheMessage)
{
    laden(false);
    master->SpeedButtonBuchen->click();
    tippen(f->EditBetrag, QStringLiteral("-40"));
    tippen(f->EditGegenkonto, QStringLiteral("110"));
    ASSERT_TRUE(TForm_Buchung_Frame_Haupt::istGrau(f->EditWirtschaftlichAnteil));
    for (int taste : {Qt::Key_5, Qt::Key_Backspace, Qt::Key_A})
        QTest::keyClick(f->EditWirtschaftlichAnteil, Qt::Key(taste));
    EXPECT_EQ(meldungen->texts(),
              QStringList(3, QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden.")));
    EXPECT_EQ(f->EditWirtschaftlichAnteil->text(), QStringLiteral("0"));
    meldungen->clear();
    QTest::keyClick(f->EditWirtschaftlichAnteil, Qt::Key_Return);
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = 40 AND FINANZKONTONUMMER = 110")), 1)
        << "Enter saved the transfer";
}

TEST_F(BuchungsleisteTest, AChangeIsAskedLoadedAndEndsEntryWhenSaved)
{
    laden(false);
    zeileWaehlen(gebucht);
    meldungen->answerQuestion(false);
    master->SpeedButtonBuchungAendern->click();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Wollen Sie die gewählte Buchung ändern?"));
    EXPECT_FALSE(erfassung()) << "No changes nothing";

    meldungen->answerQuestion(true);
    master->SpeedButtonBuchungAendern->click();
    EXPECT_TRUE(erfassung());
    EXPECT_EQ(master->SpeedButtonBuchen->text(), QStringLiteral("Änderung speichern"));
    EXPECT_EQ(master->SpeedButtonBuchungAbbrechen->text(), QStringLiteral("Änderung verwerfen"));
    EXPECT_EQ(k.StringVerarbeitungsStatus, QStringLiteral("ändern"));
    EXPECT_EQ(k.IntegerAenderungsschluesselMerker, gebucht);
    EXPECT_FALSE(k.BooelanDatenFestgeschrieben);
    EXPECT_EQ(f->EditBetrag->text(), QStringLiteral("1234,50")) << "no thousands point";
    EXPECT_EQ(f->EditIdeellAnteil->text(), QStringLiteral("100"));
    EXPECT_EQ(f->TextIdeellBetrag2->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f->TextStatus1->text(), QStringLiteral("Buchung ändern"));

    tippen(f->EditBetrag, QStringLiteral("99"));
    master->SpeedButtonBuchen->click();
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();
    EXPECT_FALSE(erfassung()) << "a saved change ends entry";
    EXPECT_FALSE(f->Eingabemodus());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(gebucht)), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = 99 AND BELEGNUMMER = 100002")), 1);
    EXPECT_EQ(f->TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 599,00"));

    // a locked booking: the long question, then reversal and a new row when saved
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = 'Anna' WHERE BETRAG = 99"));
    f->FinanzkontoWechseln();
    meldungen->clear();
    meldungen->answerQuestion(true);
    master->SpeedButtonBuchungAendern->click();
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Hinweis:\r\rDie Buchung ist bereits festgeschrieben.")));
    EXPECT_TRUE(meldungen->lastText().endsWith(QStringLiteral("Möchten Sie diese Buchung ändern?\r")));
    EXPECT_TRUE(k.BooelanDatenFestgeschrieben);
    tippen(f->EditBetrag, QStringLiteral("98"));
    master->SpeedButtonBuchen->click();
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = 99 AND STORNOSCHLUESSEL IS NOT NULL")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = -99 AND FESTGESCHRIEBEN_VON <> ''")), 1);
    EXPECT_EQ(f->TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 598,00"));
}

TEST_F(BuchungsleisteTest, LockedRowsAreReversedUnlockedRowsDeleted)
{
    laden(false);
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = 'Anna' WHERE SCHLUESSEL = %1").arg(gebucht));
    f->FinanzkontoWechseln();
    zeileWaehlen(gebucht);
    EXPECT_FALSE(master->SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_TRUE(master->SpeedButtonBuchungstornieren->isEnabled());
    EXPECT_EQ(f->TextStatus1->text(), QStringLiteral("Buchungen anzeigen: Buchung festgeschrieben"));
    zeileWaehlen(oeffnung);
    EXPECT_TRUE(master->SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_FALSE(master->SpeedButtonBuchungstornieren->isEnabled());

    zeileWaehlen(gebucht);
    meldungen->answerQuestion(true);
    master->SpeedButtonBuchungstornieren->click();
    EXPECT_TRUE(meldungen->lastText().endsWith(QStringLiteral("Möchten Sie diese Buchung stornieren?\r")));
    EXPECT_EQ(f->LinkGridTo1Buchungen->rowCount(), 1) << "the reversed booking and its copy leave the view";
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE STORNOSCHLUESSEL = %1").arg(gebucht)), 2);
    EXPECT_EQ(f->TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 500,00"));

    // the opening booking of an account with other rows is refused, the view stays
    meldungen->clear();
    meldungen->answerQuestion(true);
    zeileWaehlen(oeffnung);
    master->SpeedButtonBuchungLoeschenClick();
    EXPECT_EQ(meldungen->texts().first(), QStringLiteral("Wollen Sie die gewählte Buchung löschen?"));
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Diese Buchung kann nicht gelöscht werden.")));
    EXPECT_EQ(f->LinkGridTo1Buchungen->rowCount(), 1);
    EXPECT_FALSE(f->Eingabemodus());
    EXPECT_EQ(beendet, 0);
}

TEST_F(BuchungsleisteTest, OpeningBookingsGoToTheOpeningDialogInTheirMode)
{
    laden(false);
    Form_Buchung_Konto_Eroeffnen = new TForm_Buchung_Konto_Eroeffnen(*dc, k, master);
    struct Fall {
        bool fest;
        QString knopf;
        QString frageAnfang;
        QString modus;
    };
    const QString korrigieren = QStringLiteral("Hinweis:\r\rFestbeschriebene Eröffnungsbuchungen können nicht mehr komplett gelöscht werden.");
    for (const Fall& fall : {Fall{false, QStringLiteral("ändern"), QStringLiteral("Wollen Sie die Eröffnungsbuchung ändern?"), QStringLiteral("Ändern")},
                             Fall{true, QStringLiteral("ändern"), korrigieren, QStringLiteral("Stornierung")},
                             Fall{true, QStringLiteral("stornieren"), korrigieren, QStringLiteral("Stornierung")}}) {
        ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = %1 WHERE SCHLUESSEL = %2")
                       .arg(fall.fest ? QStringLiteral("'Anna'") : QStringLiteral("NULL"))
                       .arg(oeffnung));
        f->FinanzkontoWechseln();
        zeileWaehlen(oeffnung);
        meldungen->clear();
        eroeffnungsmodi.clear();
        meldungen->answerQuestion(true);
        if (fall.knopf == QStringLiteral("ändern"))
            master->SpeedButtonBuchungAendernClick();
        else
            master->SpeedButtonBuchungstornierenClick();
        ASSERT_EQ(meldungen->shown.size(), 1u);
        EXPECT_TRUE(meldungen->lastText().startsWith(fall.frageAnfang)) << meldungen->lastText().toStdString();
        EXPECT_EQ(eroeffnungsmodi, QStringList{fall.modus});
        EXPECT_EQ(eroeffnungsfelder.takeLast(), QStringLiteral("500|100 Girokonto")) << "filled from the opening booking";
        EXPECT_FALSE(erfassung());
        EXPECT_FALSE(f->Eingabemodus()) << "the view is loaded again";
    }
}

TEST_F(BuchungsleisteTest, DeletingTheLastOpenedAccountsOpeningEndsTheProgram)
{
    laden(false);
    ausfuehren(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL <> %1").arg(oeffnung));
    ausfuehren(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'nicht eröffnet' WHERE KONTONUMMER = 110"));
    f->FinanzkontoWechseln();
    zeileWaehlen(oeffnung);
    meldungen->answerQuestion(true);
    master->SpeedButtonBuchungLoeschenClick();
    EXPECT_EQ(meldungen->lastText(),
              QStringLiteral("Das Programm wird geschlossen, da kein weiteres Finanzkonto geöffnet ist. Bitte starten Sie das "
                             "Programm erneut um weitere Finanzkonten zu öffnen."));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 0) << "and no opening of 0 by itself";
    EXPECT_EQ(wert(QStringLiteral("SELECT STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 100")), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(beendet, 1);
}

TEST_F(BuchungsleisteTest, LockingReportsSuccessOnlyWhenItWasWritten)
{
    laden(false);
    meldungen->answerQuestion(false);
    master->SpeedButtonFestschreiben->click();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON IS NOT NULL")), 0);

    ausfuehren(QStringLiteral("CREATE EXCEPTION GESPERRT 'Datei gesperrt'"));
    ausfuehren(QStringLiteral("CREATE TRIGGER SPERRE FOR QORXQ_BUCHUNGEN BEFORE UPDATE AS BEGIN EXCEPTION GESPERRT; END"));
    meldungen->clear();
    meldungen->answerQuestion(true);
    master->SpeedButtonFestschreiben->click();
    EXPECT_FALSE(meldungen->texts().contains(QStringLiteral("Die Daten wurden erfolgreich festgeschrieben.")));
    EXPECT_TRUE(meldungen->lastText().contains(QStringLiteral("Datei gesperrt"))) << meldungen->lastText().toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON IS NOT NULL")), 0);

    ausfuehren(QStringLiteral("DROP TRIGGER SPERRE"));
    meldungen->clear();
    meldungen->answerQuestion(true);
    master->SpeedButtonFestschreiben->click();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Die Daten wurden erfolgreich festgeschrieben."));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON = 'Erika'")), 3);
    EXPECT_EQ(f->EditFestgeschrieben->text(), QStringLiteral("Erika"));
    EXPECT_FALSE(master->SpeedButtonBuchungLoeschen->isEnabled());
}

} // namespace

namespace {

QWidget* fokus() { return QApplication::focusWidget(); }

// Colours of the pixels on the line one pixel inside the widget's edge.
QSet<QRgb> randfarben(QWidget* w)
{
    const QImage bild = w->grab().toImage();
    QSet<QRgb> farben;
    for (int x = 1; x < bild.width() - 1; ++x)
        farben << bild.pixel(x, 1) << bild.pixel(x, bild.height() - 2);
    return farben;
}

} // namespace

// The painted tab headers and toolbar buttons are reached by Tab and moved between by the
// arrow keys, of their own kind only and round past the end.
TEST_F(BuchungsleisteTest, TabUndPfeileErreichenReiterkoepfeUndKnoepfe)
{
    laden(false);
    TForm_Master* m = master;
    const struct {
        const char* name;
        QWidget* von;
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        QWidget* nach;
    } faelle[] = {
        {"right to the next header", m->RectTabButtonBuchungen, Qt::Key_Right, Qt::NoModifier, m->RectTabButtonJournale},
        {"down as right", m->RectTabButtonWechseln, Qt::Key_Down, Qt::NoModifier, m->RectTabButtonDatensicherung},
        {"right past the last header", m->RectTabButtonDatensicherung, Qt::Key_Right, Qt::NoModifier, m->RectTabButtonBuchungen},
        {"left past the first header", m->RectTabButtonBuchungen, Qt::Key_Left, Qt::NoModifier, m->RectTabButtonDatensicherung},
        {"Tab from the last header to the first button", m->RectTabButtonDatensicherung, Qt::Key_Tab, Qt::NoModifier,
         m->SpeedButtonBuchen},
        {"Backtab back to the header", m->SpeedButtonBuchen, Qt::Key_Backtab, Qt::ShiftModifier, m->RectTabButtonDatensicherung},
        {"down the stack of small buttons", m->SpeedButtonKontenplan, Qt::Key_Down, Qt::NoModifier, m->SpeedButtonBuchungenSortieren},
        {"right to the next button", m->SpeedButtonHelp, Qt::Key_Right, Qt::NoModifier, m->SpeedButtonBuchungenBeenden},
        {"right past the last button of the row", m->SpeedButtonBuchungenBeenden, Qt::Key_Right, Qt::NoModifier, m->SpeedButtonBuchen},
        {"left skips the disabled button", m->SpeedButtonBuchungAendern, Qt::Key_Left, Qt::NoModifier, m->SpeedButtonBuchen},
    };
    ASSERT_FALSE(m->SpeedButtonBuchungAbbrechen->isEnabled());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.von->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fokus(), f.von);
        QTest::keyClick(f.von, f.taste, f.mod);
        EXPECT_EQ(fokus(), f.nach) << (fokus() ? fokus()->objectName().toStdString() : "none");
    }

    // Tab alone goes round the window past every header and every button of the row shown.
    QSet<QWidget*> erreicht;
    m->RectTabButtonBuchungen->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 200 && (i == 0 || fokus() != m->RectTabButtonBuchungen); ++i) {
        erreicht << fokus();
        QTest::keyClick(fokus(), Qt::Key_Tab);
    }
    EXPECT_EQ(fokus(), m->RectTabButtonBuchungen);
    for (TTabKopf* kopf : m->findChildren<TTabKopf*>())
        EXPECT_TRUE(erreicht.contains(kopf)) << kopf->objectName().toStdString();
    int knoepfe = 0;
    for (TSpeedButton* b : m->findChildren<TSpeedButton*>())
        if (b->isVisible() && b->isEnabled()) {
            ++knoepfe;
            EXPECT_TRUE(erreicht.contains(b)) << b->objectName().toStdString();
        }
    EXPECT_GE(knoepfe, 8);
}

// Space and Enter press the focused header or button; the focus shows as a frame; a click of
// the mouse leaves the focus in the entry field.
TEST_F(BuchungsleisteTest, LeertasteUndEnterDrueckenDenFokusUndErZeigtSichAlsRahmen)
{
    laden(false);
    int hilfe = 0;
    dialoge::eintragen(Fenster::Form_System_Hilfe, [&hilfe] {
        ++hilfe;
        return true;
    });
    for (Qt::Key taste : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(taste);
        master->MenuControl(1);
        master->RectTabButtonWechseln->setFocus(Qt::TabFocusReason);
        QTest::keyClick(master->RectTabButtonWechseln, taste);
        EXPECT_TRUE(master->RectTabButtonWechseln->aktiv());
        EXPECT_FALSE(master->RectTabButtonBuchungen->aktiv());
        EXPECT_TRUE(master->RectTabWechseln->isVisible());

        master->MenuControl(1);
        const int vorher = hilfe;
        master->SpeedButtonHelp->setFocus(Qt::TabFocusReason);
        QTest::keyClick(master->SpeedButtonHelp, taste);
        EXPECT_EQ(hilfe, vorher + 1);
    }
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();

    // the frame: white on a dark red header, black on the white active one, dark red on a button
    const struct {
        QWidget* w;
        QColor rahmen;
    } rahmen[] = {
        {master->RectTabButtonJournale, Qt::white},
        {master->RectTabButtonBuchungen, Qt::black},
        {master->SpeedButtonHelp, QColor(0x8B, 0x00, 0x00)},
    };
    for (const auto& r : rahmen) {
        SCOPED_TRACE(r.w->objectName().toStdString());
        f->EditBemerkung->setFocus();
        EXPECT_FALSE(randfarben(r.w).contains(r.rahmen.rgb()));
        r.w->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(randfarben(r.w).contains(r.rahmen.rgb()));
    }

    f->EditBemerkung->setFocus();
    const int vorher = hilfe;
    QTest::mouseClick(master->SpeedButtonHelp, Qt::LeftButton);
    EXPECT_EQ(hilfe, vorher + 1);
    EXPECT_EQ(fokus(), f->EditBemerkung);
}
