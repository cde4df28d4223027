// The booking tab of the main window on a loaded club: saving, changing, reversing, deleting and
// locking bookings, and the way of the opening bookings to their dialog.
#include "app/Unit_Master.h"
#include "app/tests/Mastersicht.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "bookings/tests/Buchungsbestand.h"
#include "bookings/tests/Rahmensicht.h"
#include "core/Dialoge.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"
#include "tests/support/Randfarben.h"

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
    // Tears down in order: the dialog's global is cleared before its parent window goes, then the
    // window is deleted, and only then does the base fixture's teardown run.
    void TearDown() override
    {
        Form_Buchung_Konto_Eroeffnen = nullptr; // a child of the main window
        delete master;
        master = nullptr;
        Buchungsbestand::TearDown();
    }

    // Builds the club with two or four share areas and adds three bookings: a 500 opening, 50 on
    // financial account 110 and 1234,5 against account 200. It keeps the keys of the first and the
    // third. It then writes the club row, makes and shows the main window and lets the start
    // sequence run through the registered dialogs. Messages are cleared at the end, so each test
    // sees only its own.
    void laden(bool vier, int jahr = 2024)
    {
        verein(jahr, vier);
        oeffnung = zeile({.beleg = 100001, .datum = QDate(jahr, 1, 1), .betrag = QStringLiteral("500"), .gegenkonto = 999});
        zeile({.beleg = 110001, .datum = QDate(jahr, 1, 1), .betrag = QStringLiteral("50"), .finanzkonto = 110, .gegenkonto = 999});
        gebucht = zeile({.beleg = 100002, .datum = QDate(jahr, 2, 1), .betrag = QStringLiteral("1234,5"), .gegenkonto = 200});
        // UPDATE OR INSERT with MATCHING makes the club row exist with this year and sorting,
        // whether verein() wrote one or not.
        ausfuehren(QStringLiteral("UPDATE OR INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, "
                                  "AKT_JAHR, AKT_FINKO, AKT_SORT) VALUES (:N, '', '0', 'Turnverein', :J, 100, :S) "
                                  "MATCHING (VEREINSNUMMER)"),
                   {{QStringLiteral("N"), Verein}, {QStringLiteral("J"), qint64(jahr)}, {QStringLiteral("S"), Sortierungen::Standard}});
        k.StringVorgerigeVersion = k.StringAktVersion;
        master = new TForm_Master(*dc, k);
        // Counts program ends; only deleting the opening of the last opened account is expected to
        // raise it.
        QObject::connect(master, &TForm_Master::beendet, [this] { ++beendet; });
        fenster = Mastersicht(master);
        f = fenster.FFrame_Buchung_Frame_Haupt;
        sicht = Rahmensicht(f);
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
        // Every booking confirmation answers "Buchen", so saving goes through without a real
        // dialog.
        dialoge::eintragen(Fenster::Form_Buchung_Buchungsbestaetigung, [this] {
            k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen;
            return true;
        });
        // For each opening dialog, records the mode and, when the dialog object exists, its
        // balance and account name joined by '|'. It then answers cancel, so nothing is booked.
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
        // A visible booking frame shows the start sequence reached the booking tab; the last
        // message explains a failure.
        ASSERT_TRUE(f->isVisible()) << meldungen->lastText().toStdString();
        ASSERT_EQ(k.IntegerAktJahr, jahr);
        meldungen->clear();
    }

    // Types like a user: select all and Backspace empty the field, the text goes in key by key,
    // and Return ends the field, moving the focus on or, in the last share, saving.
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
        // Moves the bookings dataset's cursor to the key; the toolbar buttons follow the current
        // row.
        ASSERT_TRUE(dc->Query_BUCHUNGEN.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(schluessel))}));
    }

    // Entry mode is read from the cancel button, which is enabled only while bookings are being
    // entered.
    bool erfassung() const { return fenster.SpeedButtonBuchungAbbrechen->isEnabled(); }

    dialoge::Ersetzung ersetzung;
    TForm_Master* master = nullptr;
    TForm_Buchung_Frame_Haupt* f = nullptr;
    Mastersicht fenster;
    Rahmensicht sicht;
    // The two lists collect one entry per call of the opening dialog, in order.
    QStringList eroeffnungsmodi;
    QStringList eroeffnungsfelder;
    int beendet = 0;
    int oeffnung = 0;
    int gebucht = 0;
};

TEST_F(BuchungsleisteTest, EnterInTheLastShareSavesAndTheNextBookingIsPrefilled)
{
    // The window is remade for each area layout. Using different years keeps the saved rows of the
    // two rounds apart in the W_BETRAG query.
    for (bool vier : {false, true}) {
        SCOPED_TRACE(vier ? "four areas" : "two areas");
        if (master) {
            delete master;
            master = nullptr;
        }
        const int jahr = vier ? 2025 : 2024;
        laden(vier, jahr);
        ASSERT_FALSE(erfassung());
        fenster.SpeedButtonBuchen->click();
        EXPECT_TRUE(erfassung());
        EXPECT_EQ(fenster.SpeedButtonBuchen->text(), QStringLiteral("Buchung speichern"));
        // While entering, buttons that act on an existing row or the account are disabled.
        for (QWidget* b : std::initializer_list<QWidget*>{fenster.SpeedButtonBuchungAendern, fenster.SpeedButtonBuchungLoeschen,
                                                         fenster.SpeedButtonBuchungstornieren, fenster.SpeedButtonFinanzkonto,
                                                         fenster.SpeedButtonFestschreiben})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        const int beleg = sicht.EditBeleg->text().toInt();
        const int zeilen = anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));

        tippen(sicht.EditBeleg, QString::number(beleg));
        // "0303" is typed as day and month; the date stays prefilled as 03.03. of the year after
        // saving.
        tippen(sicht.EditDatum, QStringLiteral("0303"));
        tippen(sicht.EditBetrag, QStringLiteral("20"));
        tippen(sicht.EditGegenkonto, QStringLiteral("650"));
        tippen(sicht.EditBemerkung, QStringLiteral("Briefmarken"));
        tippen(sicht.EditIdeellAnteil, QStringLiteral("50"));
        // Return in the ideell share moves on to the W share without saving.
        ASSERT_EQ(QApplication::focusWidget(), sicht.EditWirtschaftlichAnteil);
        if (vier) {
            tippen(sicht.EditWirtschaftlichAnteil, QStringLiteral("25"));
            EXPECT_EQ(QApplication::focusWidget(), sicht.EditZweckAnteil) << "W goes on to Z";
            EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen);
            tippen(sicht.EditZweckAnteil, QStringLiteral("25"));
            EXPECT_EQ(QApplication::focusWidget(), sicht.EditVermoegenAnteil);
            tippen(sicht.EditVermoegenAnteil, QStringLiteral("0"));
        } else {
            tippen(sicht.EditWirtschaftlichAnteil, QStringLiteral("50"));
        }
        ASSERT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen + 1);
        // Amount 20 with ideell 50: with two areas W is 50%, giving 10,00; with four areas W is
        // 25%, giving 5,00.
        EXPECT_EQ(wert(QStringLiteral("SELECT W_BETRAG FROM QORXQ_BUCHUNGEN WHERE BEMERKUNG = 'Briefmarken' AND JAHR = %1").arg(jahr)),
                  vier ? QStringLiteral("5,00") : QStringLiteral("10,00"));
        // entry goes on with the next booking
        EXPECT_TRUE(erfassung());
        // The next booking is prefilled: document number plus one, amount 0, the date kept, and
        // the focus back on the document number.
        EXPECT_EQ(sicht.EditBeleg->text(), QString::number(beleg + 1));
        EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("0"));
        EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("03.03.%1").arg(jahr));
        EXPECT_EQ(QApplication::focusWidget(), sicht.EditBeleg);
    }

    // "Erfassung beenden": display mode on the full view
    fenster.SpeedButtonBuchungAbbrechen->click();
    EXPECT_FALSE(erfassung());
    EXPECT_FALSE(f->Eingabemodus());
    EXPECT_EQ(fenster.SpeedButtonBuchen->text(), QStringLiteral("Buchungen erfassen"));
    EXPECT_TRUE(sicht.StringGridBuch->isEnabled());
    // Three rows on financial account 100: the opening, the 1234,5 booking and the one just saved;
    // the 50 booking is on account 110.
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 3);

    // in display mode Enter in the last share saves nothing
    const int zeilen = anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));
    QTest::keyClick(sicht.EditVermoegenAnteil, Qt::Key_Return);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen);
}

TEST_F(BuchungsleisteTest, GreyShareFieldsAnswerEveryKeyButEnterWithTheMessage)
{
    laden(false);
    fenster.SpeedButtonBuchen->click();
    // A negative amount against account 110 is a transfer between financial accounts, and its
    // share fields are grey.
    tippen(sicht.EditBetrag, QStringLiteral("-40"));
    tippen(sicht.EditGegenkonto, QStringLiteral("110"));
    ASSERT_TRUE(TForm_Buchung_Frame_Haupt::istGrau(sicht.EditWirtschaftlichAnteil));
    for (int taste : {Qt::Key_5, Qt::Key_Backspace, Qt::Key_A})
        QTest::keyClick(sicht.EditWirtschaftlichAnteil, Qt::Key(taste));
    EXPECT_EQ(meldungen->texts(),
              QStringList(3, QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden.")));
    EXPECT_EQ(sicht.EditWirtschaftlichAnteil->text(), QStringLiteral("0"));
    meldungen->clear();
    QTest::keyClick(sicht.EditWirtschaftlichAnteil, Qt::Key_Return);
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
    // The -40 from account 100 is stored as 40 on financial account 110.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = 40 AND FINANZKONTONUMMER = 110")), 1)
        << "Enter saved the transfer";
}

TEST_F(BuchungsleisteTest, AChangeIsAskedLoadedAndEndsEntryWhenSaved)
{
    laden(false);
    zeileWaehlen(gebucht);
    // Answering "no" to the question leaves entry mode off.
    meldungen->answerQuestion(false);
    fenster.SpeedButtonBuchungAendern->click();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Wollen Sie die gewählte Buchung ändern?"));
    EXPECT_FALSE(erfassung()) << "No changes nothing";

    meldungen->answerQuestion(true);
    fenster.SpeedButtonBuchungAendern->click();
    EXPECT_TRUE(erfassung());
    EXPECT_EQ(fenster.SpeedButtonBuchen->text(), QStringLiteral("Änderung speichern"));
    EXPECT_EQ(fenster.SpeedButtonBuchungAbbrechen->text(), QStringLiteral("Änderung verwerfen"));
    EXPECT_EQ(k.StringVerarbeitungsStatus, QStringLiteral("ändern"));
    EXPECT_EQ(k.IntegerAenderungsschluesselMerker, gebucht);
    EXPECT_FALSE(k.BooelanDatenFestgeschrieben);
    // The amount field shows no thousands separator, while the share's amount label does.
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("1234,50")) << "no thousands point";
    EXPECT_EQ(sicht.EditIdeellAnteil->text(), QStringLiteral("100"));
    EXPECT_EQ(sicht.TextIdeellBetrag2->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(sicht.TextStatus1->text(), QStringLiteral("Buchung ändern"));

    tippen(sicht.EditBetrag, QStringLiteral("99"));
    fenster.SpeedButtonBuchen->click();
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();
    EXPECT_FALSE(erfassung()) << "a saved change ends entry";
    EXPECT_FALSE(f->Eingabemodus());
    // A saved change replaces the row: the old key is gone and a row with the new amount keeps the
    // document number. Balance: 500 + 99 = 599.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(gebucht)), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = 99 AND BELEGNUMMER = 100002")), 1);
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 599,00"));

    // a locked booking: the long question, then reversal and a new row when saved
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = 'Anna' WHERE BETRAG = 99"));
    // Reloading the view makes the grid and buttons see the lock written behind their back.
    f->FinanzkontoWechseln();
    meldungen->clear();
    meldungen->answerQuestion(true);
    fenster.SpeedButtonBuchungAendern->click();
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Hinweis:\r\rDie Buchung ist bereits festgeschrieben.")));
    EXPECT_TRUE(meldungen->lastText().endsWith(QStringLiteral("Möchten Sie diese Buchung ändern?\r")));
    EXPECT_TRUE(k.BooelanDatenFestgeschrieben);
    tippen(sicht.EditBetrag, QStringLiteral("98"));
    fenster.SpeedButtonBuchen->click();
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();
    // Changing a locked booking reverses it: the 99 row gets a reversal key, a locked -99 row is
    // added and 98 is saved, so 500 + 99 - 99 + 98 = 598.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = 99 AND STORNOSCHLUESSEL IS NOT NULL")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE BETRAG = -99 AND FESTGESCHRIEBEN_VON <> ''")), 1);
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 598,00"));
}

TEST_F(BuchungsleisteTest, LockedRowsAreReversedUnlockedRowsDeleted)
{
    laden(false);
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = 'Anna' WHERE SCHLUESSEL = %1").arg(gebucht));
    f->FinanzkontoWechseln();
    zeileWaehlen(gebucht);
    // A locked row can only be reversed, an unlocked one only deleted.
    EXPECT_FALSE(fenster.SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_TRUE(fenster.SpeedButtonBuchungstornieren->isEnabled());
    EXPECT_EQ(sicht.TextStatus1->text(), QStringLiteral("Buchungen anzeigen: Buchung festgeschrieben"));
    zeileWaehlen(oeffnung);
    EXPECT_TRUE(fenster.SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_FALSE(fenster.SpeedButtonBuchungstornieren->isEnabled());

    zeileWaehlen(gebucht);
    meldungen->answerQuestion(true);
    fenster.SpeedButtonBuchungstornieren->click();
    EXPECT_TRUE(meldungen->lastText().endsWith(QStringLiteral("Möchten Sie diese Buchung stornieren?\r")));
    // Only the opening row stays in view; the locked booking and its reversal share the reversal
    // key and leave the balance at 500.
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 1) << "the reversed booking and its copy leave the view";
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE STORNOSCHLUESSEL = %1").arg(gebucht)), 2);
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 500,00"));

    // the opening booking of an account with other rows is refused, the view stays
    meldungen->clear();
    meldungen->answerQuestion(true);
    zeileWaehlen(oeffnung);
    // The refusal follows the confirmation question; the view, the mode and the program stay as
    // they were.
    master->SpeedButtonBuchungLoeschenClick();
    EXPECT_EQ(meldungen->texts().first(), QStringLiteral("Wollen Sie die gewählte Buchung löschen?"));
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Diese Buchung kann nicht gelöscht werden.")));
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 1);
    EXPECT_FALSE(f->Eingabemodus());
    EXPECT_EQ(beendet, 0);
}

TEST_F(BuchungsleisteTest, OpeningBookingsGoToTheOpeningDialogInTheirMode)
{
    laden(false);
    // Made as a child of the window so the handler can read its fields; TearDown clears the global
    // before the window is deleted.
    Form_Buchung_Konto_Eroeffnen = new TForm_Buchung_Konto_Eroeffnen(*dc, k, master);
    struct Fall {
        bool fest;
        QString knopf;
        QString frageAnfang;
        QString modus;
    };
    const QString korrigieren = QStringLiteral("Hinweis:\r\rFestbeschriebene Eröffnungsbuchungen können nicht mehr komplett gelöscht werden.");
    // Unlocked and changed gives mode "Ändern" with the plain question; locked, whether changed or
    // reversed, gives "Stornierung" after the notice.
    for (const Fall& fall : {Fall{false, QStringLiteral("ändern"), QStringLiteral("Wollen Sie die Eröffnungsbuchung ändern?"), QStringLiteral("Ändern")},
                             Fall{true, QStringLiteral("ändern"), korrigieren, QStringLiteral("Stornierung")},
                             Fall{true, QStringLiteral("stornieren"), korrigieren, QStringLiteral("Stornierung")}}) {
        // Each case sets the opening's lock, either NULL or a name, and reloads the view so the
        // buttons see it.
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
        // Exactly one message per case, so the dialog opens without a further question.
        ASSERT_EQ(meldungen->shown.size(), 1u);
        EXPECT_TRUE(meldungen->lastText().startsWith(fall.frageAnfang)) << meldungen->lastText().toStdString();
        EXPECT_EQ(eroeffnungsmodi, QStringList{fall.modus});
        // takeLast() takes the record of this case's dialog call.
        EXPECT_EQ(eroeffnungsfelder.takeLast(), QStringLiteral("500|100 Girokonto")) << "filled from the opening booking";
        EXPECT_FALSE(erfassung());
        EXPECT_FALSE(f->Eingabemodus()) << "the view is loaded again";
    }
}

TEST_F(BuchungsleisteTest, DeletingTheLastOpenedAccountsOpeningEndsTheProgram)
{
    laden(false);
    // Only the opening remains, and account 110 is marked not opened, so account 100 is the last
    // opened account.
    ausfuehren(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL <> %1").arg(oeffnung));
    ausfuehren(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'nicht eröffnet' WHERE KONTONUMMER = 110"));
    f->FinanzkontoWechseln();
    zeileWaehlen(oeffnung);
    meldungen->answerQuestion(true);
    master->SpeedButtonBuchungLoeschenClick();
    EXPECT_EQ(meldungen->lastText(),
              QStringLiteral("Das Programm wird geschlossen, da kein weiteres Finanzkonto geöffnet ist. Bitte starten Sie das "
                             "Programm erneut um weitere Finanzkonten zu öffnen."));
    // The account goes back to not opened, no opening of 0 replaces the deleted row, and the
    // program end is signalled once.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 0) << "and no opening of 0 by itself";
    EXPECT_EQ(wert(QStringLiteral("SELECT STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 100")), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(beendet, 1);
}

TEST_F(BuchungsleisteTest, LockingReportsSuccessOnlyWhenItWasWritten)
{
    laden(false);
    // Answering "no" locks nothing.
    meldungen->answerQuestion(false);
    fenster.SpeedButtonFestschreiben->click();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON IS NOT NULL")), 0);

    // A trigger that raises an exception on every update of the bookings makes locking fail; the
    // success message must not appear, the engine's text must, and nothing may be locked.
    ausfuehren(QStringLiteral("CREATE EXCEPTION GESPERRT 'Datei gesperrt'"));
    ausfuehren(QStringLiteral("CREATE TRIGGER SPERRE FOR QORXQ_BUCHUNGEN BEFORE UPDATE AS BEGIN EXCEPTION GESPERRT; END"));
    meldungen->clear();
    meldungen->answerQuestion(true);
    fenster.SpeedButtonFestschreiben->click();
    EXPECT_FALSE(meldungen->texts().contains(QStringLiteral("Die Daten wurden erfolgreich festgeschrieben.")));
    EXPECT_TRUE(meldungen->lastText().contains(QStringLiteral("Datei gesperrt"))) << meldungen->lastText().toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON IS NOT NULL")), 0);

    ausfuehren(QStringLiteral("DROP TRIGGER SPERRE"));
    meldungen->clear();
    meldungen->answerQuestion(true);
    fenster.SpeedButtonFestschreiben->click();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Die Daten wurden erfolgreich festgeschrieben."));
    // Once the trigger is gone, all three rows are locked under the context's user name, and
    // deleting is disabled for the locked current row.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON = 'Erika'")), 3);
    EXPECT_EQ(sicht.EditFestgeschrieben->text(), QStringLiteral("Erika"));
    EXPECT_FALSE(fenster.SpeedButtonBuchungLoeschen->isEnabled());
}

} // namespace

// The painted tab headers and toolbar buttons are reached by Tab and moved between by the
// arrow keys, of their own kind only and round past the end.
TEST_F(BuchungsleisteTest, TabUndPfeileErreichenReiterkoepfeUndKnoepfe)
{
    // Each case puts the focus on von, presses one key and expects the focus on nach: headers wrap
    // round at both ends, Tab leads from the last header into the button row, and arrows skip
    // disabled buttons.
    laden(false);
    TForm_Master* m = master;
    const struct {
        const char* name;
        QWidget* von;
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        QWidget* nach;
    } faelle[] = {
        {"right to the next header", fenster.RectTabButtonBuchungen, Qt::Key_Right, Qt::NoModifier, fenster.RectTabButtonJournale},
        {"down as right", fenster.RectTabButtonWechseln, Qt::Key_Down, Qt::NoModifier, fenster.RectTabButtonDatensicherung},
        {"right past the last header", fenster.RectTabButtonDatensicherung, Qt::Key_Right, Qt::NoModifier, fenster.RectTabButtonBuchungen},
        {"left past the first header", fenster.RectTabButtonBuchungen, Qt::Key_Left, Qt::NoModifier, fenster.RectTabButtonDatensicherung},
        {"Tab from the last header to the first button", fenster.RectTabButtonDatensicherung, Qt::Key_Tab, Qt::NoModifier,
         fenster.SpeedButtonBuchen},
        {"Backtab back to the header", fenster.SpeedButtonBuchen, Qt::Key_Backtab, Qt::ShiftModifier, fenster.RectTabButtonDatensicherung},
        {"down the stack of small buttons", fenster.SpeedButtonKontenplan, Qt::Key_Down, Qt::NoModifier, fenster.SpeedButtonBuchungenSortieren},
        {"right to the next button", fenster.SpeedButtonHelp, Qt::Key_Right, Qt::NoModifier, fenster.SpeedButtonBuchungenBeenden},
        {"right past the last button of the row", fenster.SpeedButtonBuchungenBeenden, Qt::Key_Right, Qt::NoModifier, fenster.SpeedButtonBuchen},
        {"left skips the disabled button", fenster.SpeedButtonBuchungAendern, Qt::Key_Left, Qt::NoModifier, fenster.SpeedButtonBuchen},
    };
    // The cancel button must be disabled outside entry, so that the skip case has a disabled
    // button to pass over.
    ASSERT_FALSE(fenster.SpeedButtonBuchungAbbrechen->isEnabled());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.von->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fokus(), f.von);
        QTest::keyClick(f.von, f.taste, f.mod);
        EXPECT_EQ(fokus(), f.nach) << (fokus() ? fokus()->objectName().toStdString() : "none");
    }

    // Tab alone goes round the window past every header and every button of the row shown.
    QSet<QWidget*> erreicht;
    fenster.RectTabButtonBuchungen->setFocus(Qt::TabFocusReason);
    // At most 200 presses; the loop stops once the focus is back on the first header, and i == 0
    // lets the first press leave it.
    for (int i = 0; i < 200 && (i == 0 || fokus() != fenster.RectTabButtonBuchungen); ++i) {
        erreicht << fokus();
        QTest::keyClick(fokus(), Qt::Key_Tab);
    }
    EXPECT_EQ(fokus(), fenster.RectTabButtonBuchungen);
    for (TTabKopf* kopf : m->findChildren<TTabKopf*>())
        EXPECT_TRUE(erreicht.contains(kopf)) << kopf->objectName().toStdString();
    int knoepfe = 0;
    for (TSpeedButton* b : m->findChildren<TSpeedButton*>())
        if (b->isVisible() && b->isEnabled()) {
            ++knoepfe;
            EXPECT_TRUE(erreicht.contains(b)) << b->objectName().toStdString();
        }
    // At least eight buttons, so the check cannot pass with an empty row.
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
        // Each round starts from tab 1, so activating the Wechseln header is a real change.
        master->MenuControl(1);
        fenster.RectTabButtonWechseln->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fenster.RectTabButtonWechseln, taste);
        EXPECT_TRUE(fenster.RectTabButtonWechseln->aktiv());
        EXPECT_FALSE(fenster.RectTabButtonBuchungen->aktiv());
        EXPECT_TRUE(fenster.RectTabWechseln->isVisible());

        master->MenuControl(1);
        const int vorher = hilfe;
        fenster.SpeedButtonHelp->setFocus(Qt::TabFocusReason);
        // One key press on the help button opens the help dialog exactly once.
        QTest::keyClick(fenster.SpeedButtonHelp, taste);
        EXPECT_EQ(hilfe, vorher + 1);
    }
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();

    // the frame: white on a dark red header, black on the white active one, dark red on a button
    const struct {
        QWidget* w;
        QColor rahmen;
    } rahmen[] = {
        {fenster.RectTabButtonJournale, Qt::white},
        {fenster.RectTabButtonBuchungen, Qt::black},
        {fenster.SpeedButtonHelp, QColor(0x8B, 0x00, 0x00)},
    };
    // Each frame colour is checked at the widget's edge: absent while the focus is in the entry
    // field and present once the widget has it.
    for (const auto& r : rahmen) {
        SCOPED_TRACE(r.w->objectName().toStdString());
        sicht.EditBemerkung->setFocus();
        EXPECT_FALSE(randfarben(r.w).contains(r.rahmen.rgb()));
        r.w->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(randfarben(r.w).contains(r.rahmen.rgb()));
    }

    sicht.EditBemerkung->setFocus();
    const int vorher = hilfe;
    // A mouse click presses the button but leaves the focus in the entry field.
    QTest::mouseClick(fenster.SpeedButtonHelp, Qt::LeftButton);
    EXPECT_EQ(hilfe, vorher + 1);
    EXPECT_EQ(fokus(), sicht.EditBemerkung);
}

// The club load fills in the account names of the bookings before the booking tab reads its
// view: the grid shows them at once, not only after the next reload.
TEST_F(BuchungsleisteTest, TheNamesTheLoadFillsInShowAtOnce)
{
    laden(false);
    EXPECT_EQ(spalte(QStringLiteral("GEGENKONTOBEZEICHNUNG")),
              (QStringList {QStringLiteral("Kontoeröffnung"), QStringLiteral("Mitgliedsbeiträge")}));
    EXPECT_EQ(spalte(QStringLiteral("FINANZKONTO_BEZEICHNUNG")), QStringList(2, QStringLiteral("Girokonto")));
    // Column 4 of the last row and the account label both show the name without a reload.
    const int zeile = sicht.LinkGridTo1Buchungen->rowCount() - 1;
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->index(zeile, 4).data().toString(), QStringLiteral("Mitgliedsbeiträge"));
    EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QStringLiteral("Mitgliedsbeiträge"));
}

// "Saldo bis zur aktuellen Zeile" shows the balance of the highlighted row in entry mode as in
// display mode: after every saved booking that of the booking just saved.
TEST_F(BuchungsleisteTest, TheBalanceUpToTheCurrentRowFollowsEveryBookingSavedInEntryMode)
{
    laden(false);
    // an account opened with 1.000,00 and nothing else
    ausfuehren(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(gebucht));
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BETRAG = 1000 WHERE SCHLUESSEL = %1").arg(oeffnung));
    f->FinanzkontoWechseln();
    ASSERT_EQ(sicht.TextSaldoZeileBetrag->text(), QStringLiteral("1.000,00"));
    fenster.SpeedButtonBuchen->click();
    ASSERT_TRUE(erfassung());
    const struct {
        const char* betrag;
        const char* saldo;
    } buchungen[] = {{"100", "1.100,00"}, {"50", "1.150,00"}};
    for (const auto& b : buchungen) {
        SCOPED_TRACE(b.betrag);
        tippen(sicht.EditBetrag, QString::fromLatin1(b.betrag));
        tippen(sicht.EditGegenkonto, QStringLiteral("200"));
        tippen(sicht.EditBemerkung, QStringLiteral("Beitrag"));
        tippen(sicht.EditIdeellAnteil, QStringLiteral("100"));
        tippen(sicht.EditWirtschaftlichAnteil, QStringLiteral("0"));
        ASSERT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
        ASSERT_TRUE(erfassung());
        // The saved row becomes the current one, which is what the row balance is read from.
        EXPECT_EQ(dc->Query_BUCHUNGENBETRAG->asMoney(), *Money::parse(QString::fromLatin1(b.betrag))) << "the row saved last is selected";
        EXPECT_EQ(sicht.TextSaldoZeileBetrag->text(), QString::fromLatin1(b.saldo));
        EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: ") + QString::fromLatin1(b.saldo));
    }
    // display mode agrees
    fenster.SpeedButtonBuchungAbbrechen->click();
    EXPECT_EQ(sicht.TextSaldoZeileBetrag->text(), QStringLiteral("1.150,00"));
}

// After the dialogs a toolbar button opened have closed, and the view has been read again, the
// keyboard focus is back on the button, as it was when the button was pressed.
TEST_F(BuchungsleisteTest, TheFocusGoesBackToTheButtonWhoseDialogsHaveClosed)
{
    laden(false);
    struct Fall {
        TSpeedButton* knopf;
        QString dialog;
        QString antwort;
    };
    const Fall faelle[] = {
        {fenster.SpeedButtonFinanzkonto, Fenster::Form_Buchung_FinKto_Wechsel, Token::FinKto_Wechsel_Kto_Bebuchen},
        {fenster.SpeedButtonKontenplan, Fenster::Form_Buchung_Konto_Anpassen, Token::Kontenplan_verwalten_beenden},
        {fenster.SpeedButtonBuchungenSortieren, Fenster::Form_Buchung_Sortieren, QString()},
        {fenster.SpeedButtonHelp, Fenster::Form_System_Hilfe, QString()},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.knopf->objectName().toStdString());
        int gezeigt = 0;
        // Each dialog is counted and, where the case gives one, answered with a token that ends
        // it.
        dialoge::eintragen(fall.dialog, [this, &fall, &gezeigt] {
            ++gezeigt;
            if (!fall.antwort.isEmpty())
                k.StringAbbruchSteuerung = fall.antwort;
            return true;
        });
        fall.knopf->setFocus(Qt::TabFocusReason);
        // Space presses the focused button; once its dialogs close and the view is read again, the
        // focus must be back on it.
        QTest::keyClick(fall.knopf, Qt::Key_Space);
        EXPECT_EQ(gezeigt, 1);
        EXPECT_EQ(fokus(), fall.knopf) << (fokus() ? fokus()->objectName().toStdString() : "none");
    }
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();

    // "Buchungen erfassen" hands the keyboard to the entry
    fenster.SpeedButtonBuchen->setFocus(Qt::TabFocusReason);
    // Unlike the other buttons, "Buchungen erfassen" hands the focus to the first entry field.
    QTest::keyClick(fenster.SpeedButtonBuchen, Qt::Key_Space);
    EXPECT_EQ(fokus(), sicht.EditBeleg);
}
