#include "bookings/tests/KontenFixture.h"

#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The chooser over the accounts of the fixture, 101 opened.
class FinKtoWechsel : public KontenFixture {
protected:
    std::unique_ptr<TForm_Buchung_FinKto_Wechsel> w;

    void SetUp() override
    {
        KontenFixture::SetUp();
        buchung(1, "123456", 2024, "2024-01-01", 101, 999, "100");
        w = std::make_unique<TForm_Buchung_FinKto_Wechsel>(*dc, k);
    }
    void TearDown() override
    {
        w.reset();
        KontenFixture::TearDown();
    }

    void oeffnen(int markiert)
    {
        k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Finanzkonto_Auswaehlen;
        k.IntegerAktFinKto = markiert;
        w->show();
        ASSERT_TRUE(w->isVisible());
    }
};

TEST_F(FinKtoWechsel, EachButtonLeavesItsToken)
{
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
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen->clear();
        k.IntegerUebergabeKto = 0;
        k.StringStatusEroeffnen.clear();
        oeffnen(f.markiert);
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::FinKto_Wechsel_Abbrechen); // the default answer
        if (f.antwort >= 0)
            meldungen->answerQuestion(f.antwort == 1);
        (w.get()->*f.knopf)();
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token);
        EXPECT_EQ(w->isVisible(), f.offen);
        EXPECT_EQ(meldungen->shown.size(), f.antwort >= 0 ? 1u : 0u);
        if (f.token == Token::FinKto_Wechsel_Kto_Eroeffnen) {
            EXPECT_EQ(meldungen->lastText(),
                      QStringLiteral("Das Konto \"104 Barkasse\" ist noch nicht eröffnet. Möchten Sie das Konto jetzt eröffnen?"));
            EXPECT_EQ(k.StringStatusEroeffnen, QStringLiteral("Eröffnung"));
            EXPECT_EQ(k.IntegerUebergabeKto, 104);
            EXPECT_EQ(k.StringUebergabeKtoBezeichnung, QStringLiteral("Barkasse"));
        } else {
            EXPECT_EQ(k.IntegerUebergabeKto, 0);
        }
        if (f.token == Token::FinKto_Wechsel_Kto_Bebuchen) {
            EXPECT_EQ(k.IntegerAktFinKto, 101);
            EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Girokonto"));
        }
        // closed: the list lets go of the chart query, which is closed for the next user
        EXPECT_EQ(w->LinkGridToDataSource_Konten->active(), f.offen);
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVE.active(), f.offen);
        w->reject(); // Escape
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(FinKtoWechsel, EscapeAndTheEmptyListLeaveTheDefaultAnswer)
{
    oeffnen(0);
    w->reject();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::FinKto_Wechsel_Abbrechen);

    k.IntegerAktJahr = 2025; // no chart
    oeffnen(0);
    EXPECT_EQ(w->StringGrid_Konten->model()->rowCount(), 0);
    w->CornerButtonBebuchenClick();
    w->MyOwnDblClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::FinKto_Wechsel_Abbrechen);
    EXPECT_TRUE(meldungen->shown.empty());
}

TEST_F(FinKtoWechsel, TheListShowsTheAccountsWithTheirStatusOnTheCurrentOne)
{
    oeffnen(104);
    QAbstractItemModel* m = w->StringGrid_Konten->model();
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Nr."));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Bezeichnung"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("eröffnet"));
    EXPECT_EQ(m->index(2, 1).data().toString(), QStringLiteral("Barkasse"));
    EXPECT_EQ(m->index(2, 2).data().toString(), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(w->StringGrid_Konten->currentIndex().row(), 2);
    EXPECT_EQ(status(104), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(w->TextTopic1->text(), QStringLiteral("Finanzkonten wechseln"));
}

} // namespace
