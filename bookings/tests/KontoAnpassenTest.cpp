/*
 * Drives the chart dialog TForm_Buchung_Konto_Anpassen through its button handlers. It runs over
 * the fixture chart plus 999 in a four-area club and checks the grid, the two panels and the texts
 * recorded by meldungen. SetUp creates the dialog for each test, and TearDown destroys it before
 * the fixture's own teardown. oeffnen sets the Kontenplan_verwalten token before showing; the
 * dialog answers by switching it to Kontenplan_verwalten_beenden. Every way of closing writes the
 * pending chart changes and leaves the token the caller continues with.
 */
#include "bookings/tests/KontenFixture.h"

#include "bookings/Unit_Buchung_Konto_Anpassen.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The chart dialog over the fixture's chart with 999 added, in a four-area club.
class KontoAnpassen : public KontenFixture {
protected:
    std::unique_ptr<TForm_Buchung_Konto_Anpassen> w;

    void SetUp() override
    {
        KontenFixture::SetUp();
        konto(6, 2024, 999, "Kontoeröffnung");
        // The database says four areas, so opening turns the flag on even where a test has set it
        // off.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET ANZAHL_BEREICHE = '4'")));
        k.IntegerSchluesselKONTENPLAN_LIVE = 7;
        w = std::make_unique<TForm_Buchung_Konto_Anpassen>(*dc, k);
    }
    void TearDown() override
    {
        // The dialog was built on *dc and k, so it goes before the fixture tears them down.
        w.reset();
        KontenFixture::TearDown();
    }

    void oeffnen()
    {
        // Must be set before show; the first test sees it replaced once the dialog is open.
        k.StringAbbruchSteuerung = Token::Kontenplan_verwalten;
        w->show();
        ASSERT_TRUE(w->isVisible());
    }

    void markieren(int nummer)
    {
        ASSERT_TRUE(dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(nummer))}));
    }

    // isHidden reflects only the panel's own hide state, independent of whether the dialog is
    // visible.
    bool offen(QWidget* panel) const { return !panel->isHidden(); }
};

TEST_F(KontoAnpassen, TheListShowsTheChartWithoutTheOpeningAccount)
{
    k.BooelanVierBereiche = false;
    oeffnen();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Kontenplan_verwalten_beenden);
    EXPECT_TRUE(k.BooelanVierBereiche);
    EXPECT_FALSE(offen(w->PanelNeuesKonto));
    EXPECT_FALSE(offen(w->PanelBezeichnungAendern));
    QAbstractItemModel* m = w->StringGrid_Konten->model();
    // Six chart rows minus 999 leave five, in number order, so row 4 is 200.
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->index(4, 0).data().toString(), QStringLiteral("200"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral(" Bereich"));
}

TEST_F(KontoAnpassen, TheNewAccountPanelStaysOpenUntilTheAccountIsAdded)
{
    oeffnen();
    w->CornerButtonKtoNeuesKontoClick();
    EXPECT_TRUE(offen(w->PanelNeuesKonto));
    // The number field starts at "0", and unlike renaming, the list stays usable while this panel
    // is open.
    EXPECT_EQ(w->EditNeuesKontoNummer->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->EditNeuesKontoBezeichnung->text().isEmpty());
    EXPECT_TRUE(w->StringGrid_Konten->isEnabled());

    w->EditNeuesKontoNummer->clear();
    w->EditNeuesKontoBezeichnung->setText(QStringLiteral("Porto"));
    w->CornerButtonNeuesKontoSpeichernClick();
    EXPECT_TRUE(offen(w->PanelNeuesKonto));
    // The empty number is refused with a request to reset, so the field returns to "0" and the
    // panel stays open.
    EXPECT_EQ(w->EditNeuesKontoNummer->text(), QStringLiteral("0"));
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Die von Ihnen eingegebene Kontonummer ist ungültig")));

    meldungen->clear();
    w->EditNeuesKontoNummer->setText(QStringLiteral("0450"));
    w->CornerButtonNeuesKontoSpeichernClick();
    EXPECT_FALSE(offen(w->PanelNeuesKonto));
    // "0450" is accepted; the message keeps the typed zero while the grid shows 450 and stands on
    // it.
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Information: \r\rFür Buchungen auf das Konto 0450 wird Ihnen automatisch "
                                                             "eine 100%ige Zuteilung auf den Zweckbetriebsbereich vorgeschlagen.")});
    EXPECT_EQ(w->StringGrid_Konten->model()->rowCount(), 6);
    EXPECT_EQ(w->StringGrid_Konten->currentIndex().data().toString(), QStringLiteral("450"));

    w->CornerButtonKtoNeuesKontoClick();
    w->CornerButtonNeuesKontoAbbrechenClick();
    EXPECT_FALSE(offen(w->PanelNeuesKonto));
}

TEST_F(KontoAnpassen, RenamingLocksTheListWhileThePanelIsOpen)
{
    oeffnen();
    markieren(200);
    w->CornerButtonKontoAendernClick();
    EXPECT_TRUE(offen(w->PanelBezeichnungAendern));
    EXPECT_FALSE(w->StringGrid_Konten->isEnabled());
    // The label and the edit field are filled from the marked row.
    EXPECT_EQ(w->LabelDetailBezeichnungAendern->text(), QStringLiteral("Bitte legen Sie die neue Bezeichnung für das Konto 200 fest."));
    EXPECT_EQ(w->DBEditNeueBezeichnung->text(), QStringLiteral("Beiträge"));

    w->DBEditNeueBezeichnung->clear();
    w->CornerButtonBezeichnungAendernOKClick();
    EXPECT_TRUE(offen(w->PanelBezeichnungAendern));
    // An empty name leaves the panel open and the list locked.
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Die Änderung kann nicht durchgeführt werden, da keine neue "
                                                             "Bezeichnung eingegeben wurde.")});

    w->DBEditNeueBezeichnung->setText(QStringLiteral("Mitgliedsbeiträge"));
    w->CornerButtonBezeichnungAendernOKClick();
    EXPECT_FALSE(offen(w->PanelBezeichnungAendern));
    EXPECT_TRUE(w->StringGrid_Konten->isEnabled());
    // Row 4 is still 200, now under its new name.
    EXPECT_EQ(w->StringGrid_Konten->model()->index(4, 1).data().toString(), QStringLiteral("Mitgliedsbeiträge"));
}

TEST_F(KontoAnpassen, DeletingAsksAndIsRefusedForAnAccountInUse)
{
    // 101 has a booking this year, so deleting is refused at once, without asking first.
    buchung(1, "123456", 2024, "2024-01-01", 101, 999, "10", "Kontoeröffnung");
    oeffnen();
    markieren(101);
    w->CornerButtonKontoloeschenClick();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Das Konto 101 kann nicht gelöscht werden, da sich im aktuellen Jahr "
                                                             "Buchungen auf diesem Konto befinden.")});
    markieren(150);
    meldungen->clear();
    // A declined question removes nothing; the confirmed one removes the row from the grid.
    meldungen->answerQuestion(false);
    w->CornerButtonKontoloeschenClick();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Möchten Sie das Konto 150 löschen?")});
    EXPECT_EQ(w->StringGrid_Konten->model()->rowCount(), 5);
    meldungen->answerQuestion(true);
    w->CornerButtonKontoloeschenClick();
    EXPECT_EQ(w->StringGrid_Konten->model()->rowCount(), 4);
}

TEST_F(KontoAnpassen, EveryWayOfClosingWritesTheChanges)
{
    const struct {
        const char* name;
        void (TForm_Buchung_Konto_Anpassen::*knopf)();
        QString token;
    } faelle[] = {
        {"Beenden", &TForm_Buchung_Konto_Anpassen::CornerButtonAbbrechenClick, Token::Kontenplan_verwalten_beenden},
        {"Escape", &TForm_Buchung_Konto_Anpassen::reject, Token::Kontenplan_verwalten_beenden},
        {"Kontenplan drucken", &TForm_Buchung_Konto_Anpassen::CornerButtonKontenplandruckenClick, Token::Kontenplan_anzeigen},
    };
    // A new number in each round keeps each count below at exactly one.
    int nummer = 300;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Reopened each round, because the previous way of closing hid it.
        oeffnen();
        w->CornerButtonKtoNeuesKontoClick();
        w->EditNeuesKontoNummer->setText(QString::number(nummer));
        w->EditNeuesKontoBezeichnung->setText(QStringLiteral("Neu"));
        w->CornerButtonNeuesKontoSpeichernClick();
        (w.get()->*f.knopf)();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = %1").arg(nummer)), 1);
        // A change-log row for the number proves the change was written when the dialog closed.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE FELDINHALT1 = '%1'").arg(nummer)), 1);
        // Both the chart query and the grid's link to it are closed once the dialog has written.
        EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.active());
        EXPECT_FALSE(w->LinkGridToDataSource_Konten->active());
        ++nummer;
    }
}

} // namespace
