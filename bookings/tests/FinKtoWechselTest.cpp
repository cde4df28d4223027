/*
 * Tests the dialog for changing the finance account against the accounts of KontenFixture. Each
 * test opens it through oeffnen and drives it either by calling its slots directly or by sending
 * key clicks. It then checks the answer token left in k.StringAbbruchSteuerung, whether the dialog
 * closed, which questions meldungen recorded, and which account numbers and names were handed over
 * in k. SetUp books once before each test and builds the dialog on the fixture's dc and k;
 * TearDown destroys it before the fixture.
 */
#include "bookings/tests/KontenFixture.h"

#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <vector>

namespace {

// The chooser over the accounts of the fixture, 101 opened.
class FinKtoWechsel : public KontenFixture {
protected:
    // The dialog under test, rebuilt for every test in SetUp.
    std::unique_ptr<TForm_Buchung_FinKto_Wechsel> w;

    void SetUp() override
    {
        KontenFixture::SetUp();
        // One booking on account 101 in 2024; the tests below then expect 101 to be listed as
        // opened and 104 as not opened.
        buchung(1, "123456", 2024, "2024-01-01", 101, 999, "100");
        w = std::make_unique<TForm_Buchung_FinKto_Wechsel>(*dc, k);
    }
    void TearDown() override
    {
        // The dialog was built on *dc and k, so it goes before the fixture tears them down.
        w.reset();
        KontenFixture::TearDown();
    }

    // Opens the dialog with the given account marked; 0 marks none.
    void oeffnen(int markiert)
    {
        // A token other than the default, so the check after showing proves that showing the
        // dialog itself sets the answer back to FinKto_Wechsel_Abbrechen.
        k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
        k.IntegerAktFinKto = markiert;
        w->show();
        // The ASSERT only returns from this helper, not from the calling test.
        ASSERT_TRUE(w->isVisible());
    }
};

TEST_F(FinKtoWechsel, EachButtonLeavesItsToken)
{
    // One row per button; every case expects k.IntegerUebergabeKto to stay 0 except Yes on 104.
    const struct {
        const char* name;
        int markiert;
        void (TForm_Buchung_FinKto_Wechsel::*knopf)();
        int antwort; // -1 no question, 0 No, 1 Yes
        QString token;
        bool offen;
    } faelle[] = {
        {"Abbrechen", 101, &TForm_Buchung_FinKto_Wechsel::CornerButtonAbbrechenClick, -1, Token::FinKto_Wechsel_Abbrechen, false},
        {"Kontenplan anpassen", 101, &TForm_Buchung_FinKto_Wechsel::CornerButtonKontenVerwaltenClick, -1,
         Token::FinKto_Wechsel_Kontenplan_Anpassen, false},
        {"Kontenplan drucken", 101, &TForm_Buchung_FinKto_Wechsel::CornerButtonKontenplanDruckenClick, -1,
         Token::Kontenplan_anzeigen, false},
        {"an opened account", 101, &TForm_Buchung_FinKto_Wechsel::CornerButtonBebuchenClick, -1, Token::FinKto_Wechsel_Kto_Bebuchen,
         false},
        {"double click", 101, &TForm_Buchung_FinKto_Wechsel::MyOwnDblClick, -1, Token::FinKto_Wechsel_Kto_Bebuchen, false},
        {"an unopened account, Yes", 104, &TForm_Buchung_FinKto_Wechsel::CornerButtonBebuchenClick, 1,
         Token::FinKto_Wechsel_Kto_Eroeffnen, false},
        {"an unopened account, No", 104, &TForm_Buchung_FinKto_Wechsel::CornerButtonBebuchenClick, 0,
         Token::FinKto_Wechsel_Abbrechen, true},
    };
    // All cases share one dialog, so each case clears the recorded questions and hand-over fields,
    // reopens it and closes it again at the end.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen->clear();
        // Cleared so a value from an earlier case cannot satisfy this case's checks.
        k.IntegerUebergabeKto = 0;
        k.StringStatusEroeffnen.clear();
        oeffnen(f.markiert);
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::FinKto_Wechsel_Abbrechen); // the default answer
        // The answer is queued before the click because the question is asked inside the click
        // handler.
        if (f.antwort >= 0)
            meldungen->answerQuestion(f.antwort == 1);
        (w.get()->*f.knopf)();
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token);
        EXPECT_EQ(w->isVisible(), f.offen);
        // Exactly one question when an answer was queued, none otherwise.
        EXPECT_EQ(meldungen->shown.size(), f.antwort >= 0 ? 1u : 0u);
        // Yes on 104 hands the account over for opening: number 104, name Barkasse, status
        // "Eröffnung".
        if (f.token == Token::FinKto_Wechsel_Kto_Eroeffnen) {
            EXPECT_EQ(meldungen->lastText(),
                      QStringLiteral("Das Konto \"104 Barkasse\" ist noch nicht eröffnet. Möchten Sie das Konto jetzt eröffnen?"));
            EXPECT_EQ(k.StringStatusEroeffnen, QStringLiteral("Eröffnung"));
            EXPECT_EQ(k.IntegerUebergabeKto, 104);
            EXPECT_EQ(k.StringUebergabeKtoBezeichnung, QStringLiteral("Barkasse"));
        } else {
            EXPECT_EQ(k.IntegerUebergabeKto, 0);
        }
        // Booking on the opened account 101 makes it the current finance account, named Girokonto.
        if (f.token == Token::FinKto_Wechsel_Kto_Bebuchen) {
            EXPECT_EQ(k.IntegerAktFinKto, 101);
            EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Girokonto"));
        }
        // closed: the list lets go of the chart query, which is closed for the next user
        EXPECT_EQ(w->LinkGridToDataSource_Konten->active(), f.offen);
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVE.active(), f.offen);
        // Closes the dialog left open by the No case, and is harmless on the others.
        w->reject(); // Escape
        EXPECT_FALSE(w->isVisible());
    }
}

// Escape keeps the default answer, and on an empty list neither button nor double click acts.
TEST_F(FinKtoWechsel, EscapeAndTheEmptyListLeaveTheDefaultAnswer)
{
    oeffnen(0);
    w->reject();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::FinKto_Wechsel_Abbrechen);

    // With no chart for 2025 the list is empty, so nothing is marked; the dialog stays open and
    // asks nothing.
    k.IntegerAktJahr = 2025; // no chart
    oeffnen(0);
    EXPECT_EQ(w->StringGrid_Konten->model()->rowCount(), 0);
    w->CornerButtonBebuchenClick();
    w->MyOwnDblClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::FinKto_Wechsel_Abbrechen);
    EXPECT_TRUE(meldungen->shown.empty());
}

// With 104 marked, row 2 (104 Barkasse, not opened) becomes the current row.
TEST_F(FinKtoWechsel, TheListShowsTheAccountsWithTheirStatusOnTheCurrentOne)
{
    oeffnen(104);
    QAbstractItemModel* m = w->StringGrid_Konten->model();
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->columnCount(), 3);
    // Headers carry a leading space.
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Nr."));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Bezeichnung"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("eröffnet"));
    EXPECT_EQ(m->index(2, 1).data().toString(), QStringLiteral("Barkasse"));
    EXPECT_EQ(m->index(2, 2).data().toString(), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(w->StringGrid_Konten->currentIndex().row(), 2);
    EXPECT_EQ(status(104), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(w->TextTopic1->text(), QStringLiteral("Finanzkonten wechseln"));
}

// Enter in the list chooses the marked account, as the button "Finanzkonto bebuchen / eröffnen"
// does; on a focused button Enter presses that button instead.
TEST_F(FinKtoWechsel, EnterInTheListChoosesTheMarkedAccountAndOnAButtonPressesIt)
{
    // fokus names a button member of the dialog; the cases reach accounts by arrow keys from the
    // marked row.
    struct Fall {
        const char* name;
        int markiert;
        std::vector<Qt::Key> pfeile; // moved in the list before Enter
        QPushButton* TForm_Buchung_FinKto_Wechsel::*fokus; // nullptr: the list keeps the focus
        Qt::Key taste;
        int antwort; // -1 no question, 0 No, 1 Yes
        QString token;
        int konto; // the account to book on, or to open after Yes
        bool offen;
    };
    // Rows run 101, 102, …, 104: two Downs from 101 reach 104, one Down reaches 102, which is
    // unopened too, and two Ups from 104 return to 101.
    const Fall faelle[] = {
        {"Return on the marked opened account", 101, {}, nullptr, Qt::Key_Return, -1, Token::FinKto_Wechsel_Kto_Bebuchen, 101, false},
        {"Enter of the keypad", 101, {}, nullptr, Qt::Key_Enter, -1, Token::FinKto_Wechsel_Kto_Bebuchen, 101, false},
        {"down to an unopened account, Yes", 101, {Qt::Key_Down, Qt::Key_Down}, nullptr, Qt::Key_Return, 1,
         Token::FinKto_Wechsel_Kto_Eroeffnen, 104, false},
        {"down to an unopened account, No", 101, {Qt::Key_Down}, nullptr, Qt::Key_Return, 0, Token::FinKto_Wechsel_Abbrechen, 102, true},
        {"up from the unopened to the opened", 104, {Qt::Key_Up, Qt::Key_Up}, nullptr, Qt::Key_Enter, -1,
         Token::FinKto_Wechsel_Kto_Bebuchen, 101, false},
        {"Return on the focused Abbrechen", 101, {}, &TForm_Buchung_FinKto_Wechsel::CornerButtonAbbrechen, Qt::Key_Return, -1,
         Token::FinKto_Wechsel_Abbrechen, 0, false},
        {"Enter on the focused Kontenplan drucken", 101, {}, &TForm_Buchung_FinKto_Wechsel::CornerButtonKontenplanDrucken, Qt::Key_Enter,
         -1, Token::Kontenplan_anzeigen, 0, false},
        {"Return on the focused Kontenplan anpassen", 101, {}, &TForm_Buchung_FinKto_Wechsel::CornerButtonKontenVerwalten,
         Qt::Key_Return, -1, Token::FinKto_Wechsel_Kontenplan_Anpassen, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen->clear();
        k.IntegerUebergabeKto = 0;
        oeffnen(f.markiert);
        // The window must be active for focus and key clicks to land; the list is expected to hold
        // the focus on opening.
        QApplication::setActiveWindow(w.get());
        ASSERT_EQ(QApplication::focusWidget(), w->StringGrid_Konten);
        for (Qt::Key p : f.pfeile)
            QTest::keyClick(w->StringGrid_Konten, p);
        QWidget* ziel = w->StringGrid_Konten;
        if (f.fokus) {
            ziel = w.get()->*f.fokus;
            // Moving the focus to a button makes Enter press that button instead of choosing from
            // the list.
            ziel->setFocus(Qt::TabFocusReason);
        }
        if (f.antwort >= 0)
            meldungen->answerQuestion(f.antwort == 1);
        QTest::keyClick(ziel, f.taste);
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token);
        EXPECT_EQ(w->isVisible(), f.offen);
        ASSERT_EQ(meldungen->shown.size(), f.antwort >= 0 ? 1u : 0u);
        if (f.token == Token::FinKto_Wechsel_Kto_Bebuchen) {
            EXPECT_EQ(k.IntegerAktFinKto, f.konto);
        }
        if (f.antwort >= 0) {
            // The question names the account reached, e.g. it starts with "Das Konto \"102 " after
            // one Down from 101.
            EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Das Konto \"%1 ").arg(f.konto)))
                << meldungen->lastText().toStdString();
        }
        // An account is handed over only after Yes; every other case leaves 0.
        EXPECT_EQ(k.IntegerUebergabeKto, f.antwort == 1 ? f.konto : 0);
        w->reject();
    }
}

} // namespace
