// The main window's ways to the account dialogs: opening an account, the chooser, the chart
// dialog and the sort order.
#include "app/tests/Drehbuch.h"
#include "app/tests/Mastersicht.h"
#include "app/tests/Regie.h"
#include "app/Unit_Master.h"
#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/Unit_Buchung_Konto_Anpassen.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "bookings/Unit_Buchung_Sortieren.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main window with the account dialogs, over a club 10001 whose chart has the financial
// accounts 101 and 104 and no booking yet.
class KontenTest : public ::testing::Test {
protected:
    // Ordering: the data directory is set before the database copy, the data module before the
    // dialogs, and the dialogs are given master as parent so that deleting master removes them.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The program reads its data directory from this variable; pointing it at the temporary
        // directory keeps every file the test writes inside it.
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // Each test starts from a fresh copy of the empty database.
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        Form_DataCon = new TForm_DataCon(k);
        Form_DataCon->Datenbankeinrichten_Schluessellesen();
        // The flag stays false only when the database start worked; the tests that need a failed
        // start set it to true on purpose.
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        ::Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*Form_DataCon, k);
        master = new TForm_Master(*Form_DataCon, k);
        fenster = Mastersicht(master);
        Form_System_Geduld = new TForm_System_Geduld(master);
        Form_Buchung_Konto_Eroeffnen = new TForm_Buchung_Konto_Eroeffnen(*Form_DataCon, k, master);
        Form_Buchung_FinKto_Wechsel = new TForm_Buchung_FinKto_Wechsel(*Form_DataCon, k, master);
        Form_Buchung_Konto_Anpassen = new TForm_Buchung_Konto_Anpassen(*Form_DataCon, k, master);
        Form_Buchung_Sortieren = new TForm_Buchung_Sortieren(k, master);

        // AKT_FINKO 0 means the club has no current account yet, so the load has nothing to
        // reopen.
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, "
                                       "AKT_FINKO) VALUES ('10001', '', '0', 'Heidegilde', 2026, 0)")));
        int key = 1;
        // The names are put into the statement as text, which works because none of them contains
        // a quote.
        for (const auto& [konto, name, kurz] : {std::tuple{101, "Girokonto", "F"}, std::tuple{104, "Barkasse", "F"},
                                               std::tuple{200, "Beiträge", "I"}, std::tuple{999, "Kontoeröffnung", "S"}})
            ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                           "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, GEAENDERT_VON) VALUES "
                                           "(%1, '10001', 2026, %2, '%3', '%4', '2', 'Januar')")
                                .arg(key++)
                                .arg(konto)
                                .arg(QString::fromUtf8(name), QString::fromLatin1(kurz))));
        // The next chart key follows the four seeded rows: key ends at 5.
        k.IntegerSchluesselKONTENPLAN_LIVE = key;
        k.StringAktVereinsNummer = QStringLiteral("10001");
        k.StringAktVereinsname = QStringLiteral("Heidegilde");
        k.IntegerAktJahr = 2026;
        // Sortierungen::Standard is the starting order that the sort test changes.
        k.StringAktSort = Sortierungen::Standard;
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
        // With no bookings the load is expected to show the welcome panel instead of the tabs,
        // which the next line checks.
        master->Verein_aufrufen();
        ASSERT_FALSE(fenster.Rect_Start->isHidden());
    }

    // Deleting master also deletes its child dialogs, so their pointers are only cleared. Master
    // goes first because it was built over the data module and the fiscal-year object.
    void TearDown() override
    {
        delete master; // with its dialogs
        master = nullptr;
        Form_System_Geduld = nullptr;
        Form_Buchung_Konto_Eroeffnen = nullptr;
        Form_Buchung_FinKto_Wechsel = nullptr;
        Form_Buchung_Konto_Anpassen = nullptr;
        Form_Buchung_Sortieren = nullptr;
        delete ::Form_System_Wirtschaftsjahr;
        ::Form_System_Wirtschaftsjahr = nullptr;
        delete Form_DataCon;
        Form_DataCon = nullptr;
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    // Query_Help is shared, so it is closed before it runs a new statement.
    bool sql(const QString& statement)
    {
        Form_DataCon->Query_Help.close();
        return Form_DataCon->Query_Help.execSQL(statement);
    }

    // Returns the first column of the first row as text, or an empty string when the query gives
    // no row.
    QString wert(const QString& select)
    {
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        EXPECT_TRUE(h.open(select));
        const QString v = h.isEmpty() ? QString() : h.fieldAt(0).asString();
        h.close();
        return v;
    }

    // Finds a button by object name and clicks it; a name that does not exist gives a null
    // pointer.
    static void klick(QWidget* dialog, const char* knopf) { dialog->findChild<QPushButton*>(QString::fromLatin1(knopf))->click(); }

    Kontext k;
    QTemporaryDir m_dir;
    // The messages are scripted for the whole test, so the expected texts can be checked at the
    // end.
    ui::ScriptedMessages meldungen;
    TForm_Master* master = nullptr;
    Mastersicht fenster;
};

// The welcome button opens the chooser under a "select" title. Picking the unopened 101 asks
// whether to open it; after a yes the opening dialog takes a balance. The chooser appears again,
// and picking 101 books on it and shows the booking tab.
TEST_F(KontenTest, TheWelcomePanelOpensAnAccountAndBooksOnIt)
{
    Regie regie;
    QString titel;
    // The handlers run in the order the dialogs are expected, the chooser twice with the opening
    // dialog between.
    regie.dann(QStringLiteral("Form_Buchung_FinKto_Wechsel"), [&](QWidget* w) {
        titel = w->findChild<QLabel*>(QStringLiteral("TextTopic1"))->text();
        meldungen->answerQuestion(true);
        klick(w, "CornerButtonBebuchen"); // 101, not opened yet
    });
    regie.dann(QStringLiteral("Form_Buchung_Konto_Eroeffnen"), [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("TextKontoBezeichnung"))->text(), QStringLiteral("101 Girokonto"));
        // The balance is typed as "250,5", with a comma; it is stored as 250.5000, dated the first
        // day of 2026.
        w->findChild<QLineEdit*>(QStringLiteral("EditEroeffnungssaldo"))->setText(QStringLiteral("250,5"));
        klick(w, "CornerButtonOK");
    });
    regie.dann(QStringLiteral("Form_Buchung_FinKto_Wechsel"), [&](QWidget* w) { klick(w, "CornerButtonBebuchen"); });
    fenster.CornerButton_StartFiKo->click();

    EXPECT_TRUE(regie.fertig());
    EXPECT_EQ(titel, QStringLiteral("Finanzkonto auswählen"));
    // After this first showing, the chooser's title is back to "change", the text of the booking
    // tab's button.
    EXPECT_EQ(Form_Buchung_FinKto_Wechsel->TextTopic1->text(), QStringLiteral("Finanzkonto wechseln"));
    EXPECT_EQ(meldungen->texts(),
              QStringList{QStringLiteral("Das Konto \"101 Girokonto\" ist noch nicht eröffnet. Möchten Sie das Konto jetzt eröffnen?")});
    EXPECT_EQ(wert(QStringLiteral("SELECT BELEGNUMMER || '|' || BETRAG || '|' || DATUM FROM QORXQ_BUCHUNGEN")),
              QStringLiteral("101001|250.5000|2026-01-01"));
    EXPECT_EQ(k.IntegerAktFinKto, 101);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Girokonto"));
    EXPECT_FALSE(fenster.RectTabMain->isHidden());
    EXPECT_FALSE(fenster.FFrame_Buchung_Frame_Haupt->isHidden());
}

TEST_F(KontenTest, TheBookingTabChangesTheAccountThroughTheChooser)
{
    // The chooser is cancelled; the test only checks that the booking tab's account button shows
    // it.
    Drehbuch buch(k, Antworten{{Fenster::Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Abbrechen}}});
    fenster.SpeedButtonFinanzkonto->click();
    EXPECT_EQ(buch.gezeigt, std::vector<QString>{Fenster::Form_Buchung_FinKto_Wechsel});
}

// Inside the chart dialog the test creates account 650, opens the print preview, and is then
// expected to come back to the dialog. The loop ends only when the dialog is left with Abbrechen.
TEST_F(KontenTest, TheChartButtonRunsTheChartDialogUntilItIsLeft)
{
    Regie regie;
    regie.dann(QStringLiteral("Form_Buchung_Konto_Anpassen"), [&](QWidget* w) {
        klick(w, "CornerButtonKtoNeuesKonto");
        w->findChild<QLineEdit*>(QStringLiteral("EditNeuesKontoNummer"))->setText(QStringLiteral("650"));
        w->findChild<QLineEdit*>(QStringLiteral("EditNeuesKontoBezeichnung"))->setText(QStringLiteral("Porto"));
        klick(w, "CornerButtonNeuesKontoSpeichern");
        // Printing returns to the dialog, so a second handler for the same dialog is queued.
        klick(w, "CornerButtonKontenplandrucken"); // the preview, then the dialog again
    });
    regie.dann(QStringLiteral("Form_Buchung_Konto_Anpassen"), [&](QWidget* w) { klick(w, "CornerButtonAbbrechen"); });
    fenster.SpeedButtonKontenplan->click();
    EXPECT_TRUE(regie.fertig());
    // This token is the signal that the chart dialog's loop has ended.
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Kontenplan_verwalten_beenden);
    EXPECT_EQ(wert(QStringLiteral("SELECT KONTENBEZEICHNUNG || '|' || VEREINSBEREICH_KURZ FROM QORXQ_KONTENPLAN_LIVE WHERE "
                                  "KONTONUMMER = 650")),
              QStringLiteral("Porto|A"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM QORXQ_AUDITLOG")), QStringLiteral("1"));
    EXPECT_TRUE(meldungen->shown.empty());
}

// Choosing the voucher order sets the context's sort to Beleg.
TEST_F(KontenTest, TheSortButtonSetsTheOrderOfTheBookingLists)
{
    Regie regie;
    regie.dann(QStringLiteral("Form_Buchung_Sortieren"), [&](QWidget* w) {
        w->findChild<QRadioButton*>(QStringLiteral("RadioButtonBelegnummer"))->setChecked(true);
        klick(w, "CornerButtonOK");
    });
    fenster.SpeedButtonBuchungenSortieren->click();
    EXPECT_TRUE(regie.fertig());
    EXPECT_EQ(k.StringAktSort, Sortierungen::Beleg);
}

} // namespace
