// The booking frame's layout and modes: the grid for two and four areas, display and entry
// mode, the switch of accounts and the counter-account loop.
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/tests/Buchungsbestand.h"
#include "bookings/tests/Rahmensicht.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RahmenTest : public Buchungsbestand {
protected:
    void SetUp() override
    {
        Buchungsbestand::SetUp();
        verein(2024, false);
    }

    void TearDown() override
    {
        // The frame is built on the fixture's data context and k, so it is destroyed before the
        // fixture's own teardown.
        rahmen.reset();
        Buchungsbestand::TearDown();
    }

    // The frame as the main window shows it, for two or four areas.
    void zeigen(bool vier, int breite = 1280)
    {
        // The area count is read from k, so it is set before layout and loading.
        k.BooelanVierBereiche = vier;
        // Built once per test and reused, so later calls only resize, lay out and reload;
        // Rahmensicht gives the test access to the frame's inner widgets.
        if (!rahmen) {
            rahmen = std::make_unique<TForm_Buchung_Frame_Haupt>(*dc, k);
            sicht = Rahmensicht(rahmen.get());
        }
        // Height stays at 700; the width decides margins, grid width and status type in the tests
        // below.
        rahmen->resize(breite, 700);
        rahmen->show();
        // Layout first, then the current account's rows are loaded into the grid.
        rahmen->PrepareScreen();
        rahmen->FinanzkontoWechseln();
    }

    // The text the grid's model holds for a cell, before any painting.
    QString zelle(int zeile, int spalte) { return sicht.LinkGridTo1Buchungen->index(zeile, spalte).data().toString(); }
    // Relative to the entry block as designed: it begins 67 into the block, which is as wide as
    // the row of four panels.
    int relativX(QWidget* w) { return w->mapTo(sicht.RectTop, QPoint(0, 0)).x() - sicht.RectBuchungen->x() - 67; }

    std::unique_ptr<TForm_Buchung_Frame_Haupt> rahmen;
    Rahmensicht sicht;
};

TEST_F(RahmenTest, GridColumnsHeadersAndCellsForTwoAndFourAreas)
{
    // Three rows of 1000, -12,50 and 0 whose cells are checked below in both layouts.
    zeile({.beleg = 7, .datum = QDate(2024, 2, 1), .betrag = QStringLiteral("1000")});
    zeile({.beleg = 8, .datum = QDate(2024, 2, 2), .betrag = QStringLiteral("-12,5")});
    zeile({.beleg = 9, .datum = QDate(2024, 2, 3), .betrag = QStringLiteral("0")});
    struct Fall {
        bool vier;
        QStringList koepfe;
        int bemerkung;
    };
    // The seven columns both layouts share; two areas add the text column at 7, four areas add Z
    // and V first and put the text at 9.
    const QStringList gemeinsam = {QStringLiteral(" Belegnummer"), QStringLiteral(" Datum"), QStringLiteral("Betrag"),
                                   QStringLiteral("Konto"), QStringLiteral(" Kontenbezeichnung"), QStringLiteral("I (Betrag)"),
                                   QStringLiteral("W (Betrag)")};
    for (const Fall& f : {Fall{false, gemeinsam + QStringList{QStringLiteral("    Bemerkung")}, 7},
                          Fall{true, gemeinsam + QStringList{QStringLiteral("Z (Betrag)"), QStringLiteral("V (Betrag)"), QStringLiteral("    Bemerkung")}, 9}}) {
        zeigen(f.vier);
        ASSERT_EQ(sicht.LinkGridTo1Buchungen->columnCount(), f.koepfe.size());
        QStringList koepfe;
        for (int c = 0; c < f.koepfe.size(); ++c)
            koepfe << rahmen->Spaltenkopf(c).text;
        EXPECT_EQ(koepfe, f.koepfe);
        // The text column is left aligned, the amount at 2 right aligned and the account number at
        // 3 centred.
        EXPECT_EQ(rahmen->Spaltenkopf(f.bemerkung).ausrichtung, Qt::AlignLeft);
        EXPECT_EQ(rahmen->Spaltenkopf(2).ausrichtung, Qt::AlignRight);
        EXPECT_EQ(rahmen->Spaltenkopf(3).ausrichtung, Qt::AlignHCenter);
        // every column holds its header, the amounts the largest amount a booking takes; the
        // account name and the text share the rest of the grid, up to 200 and 240
        const QFontMetrics fm(sicht.StringGridBuch->font());
        int summe = 0;
        for (int c = 0; c < f.koepfe.size(); ++c) {
            const int breite = sicht.StringGridBuch->columnWidth(c);
            summe += breite;
            EXPECT_GE(breite, fm.horizontalAdvance(f.koepfe[c]) + 4) << c;
            const bool betrag = c == 2 || (c >= 5 && c < f.bemerkung);
            if (betrag) {
                EXPECT_GE(breite, fm.horizontalAdvance(QStringLiteral("+9.999.999.999,99")) + 6) << c;
            }
        }
        if (f.vier) {
            // With four areas the columns together fill the viewport exactly; with two, the name
            // and text columns keep their full 200 and 240.
            EXPECT_EQ(summe, sicht.StringGridBuch->viewport()->width()) << "the texts give way, the grid does not scroll";
        } else {
            EXPECT_EQ(sicht.StringGridBuch->columnWidth(4), 200);
            EXPECT_EQ(sicht.StringGridBuch->columnWidth(f.bemerkung), 240);
        }

        // Amounts get a sign and thousands points, zero as +0,00; an empty area amount such as
        // W_BETRAG of row 0 stays blank.
        EXPECT_EQ(zelle(0, 2), QStringLiteral("+1.000,00"));
        EXPECT_EQ(zelle(1, 2), QStringLiteral("-12,50"));
        EXPECT_EQ(zelle(2, 2), QStringLiteral("+0,00"));
        EXPECT_EQ(zelle(0, 5), QStringLiteral("+1.000,00")) << "I_BETRAG";
        EXPECT_EQ(zelle(0, 6), QString()) << "an empty amount stays empty";
        EXPECT_EQ(zelle(0, 1), QStringLiteral("01.02.2024"));
        EXPECT_EQ(zelle(0, f.bemerkung), QStringLiteral("Text"));

        // the texts as they are painted
        EXPECT_EQ(rahmen->Zelle(0, QStringLiteral("7")).text, QStringLiteral(" 7"));
        // Voucher and account name are indented by one space and the text by four, matching their
        // headers.
        EXPECT_EQ(rahmen->Zelle(4, QStringLiteral("Konto")).text, QStringLiteral(" Konto"));
        EXPECT_EQ(rahmen->Zelle(2, QStringLiteral("-12,50")).ausrichtung, Qt::AlignRight);
        EXPECT_EQ(rahmen->Zelle(3, QStringLiteral("200")).ausrichtung, Qt::AlignHCenter);
        EXPECT_EQ(rahmen->Zelle(f.bemerkung, QStringLiteral("Text")).text, QStringLiteral("    Text"));
        EXPECT_EQ(rahmen->Zelle(f.bemerkung, QStringLiteral("Text")).ausrichtung, Qt::AlignLeft);
        // The same value 1,00 in column 7 is painted right aligned with four areas, where 7 is the
        // Z amount, and left aligned with two, where 7 is the text.
        EXPECT_EQ(rahmen->Zelle(7, QStringLiteral("1,00")).ausrichtung, f.vier ? Qt::AlignRight : Qt::AlignLeft);
    }
}

TEST_F(RahmenTest, HeaderIsPaintedDarkRedWithWhiteText)
{
    zeile({});
    zeigen(false);
    QHeaderView* kopf = sicht.StringGridBuch->horizontalHeader();
    const QImage bild = kopf->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    // Samples the header of column 4 two pixels in from its right edge and its top, where no title
    // is drawn, for the fill 0x8B0000.
    const QRect r(kopf->sectionViewportPosition(4), 0, kopf->sectionSize(4), kopf->height());
    EXPECT_EQ(bild.pixelColor(r.right() - 2, 2), QColor(0x8B, 0x00, 0x00));
    bool weiss = false;
    // Any pixel of the section lighter than 200 counts as the white title; the fill is far darker.
    for (int x = r.left(); x < r.right() && !weiss; ++x)
        for (int y = 0; y < bild.height() && !weiss; ++y)
            weiss = bild.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(weiss) << "the title is written in white";
}

TEST_F(RahmenTest, PanelsAndGridWidthFollowTheNumberOfAreas)
{
    // Four areas: all four panels show, Ideell at the block's left edge and Wirtschaftlich 203
    // pixels further right; each share field sits 9 pixels inside its panel.
    zeigen(true);
    EXPECT_EQ(relativX(sicht.RectIdeell), -67);
    EXPECT_EQ(relativX(sicht.RectWirtschaftlich), 136);
    EXPECT_EQ(relativX(sicht.EditIdeellAnteil), -58);
    EXPECT_EQ(relativX(sicht.EditWirtschaftlichAnteil), 145);
    for (QWidget* w : std::initializer_list<QWidget*>{sicht.RectZweck, sicht.RectVermoegen, sicht.EditZweckAnteil,
                                                     sicht.EditVermoegenAnteil})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();

    // Two areas: the two remaining panels move 205 to the right, to 138 and 341, and the Zweck and
    // Vermögen panels and fields are hidden.
    zeigen(false);
    EXPECT_EQ(relativX(sicht.RectIdeell), 138);
    EXPECT_EQ(relativX(sicht.RectWirtschaftlich), 341);
    EXPECT_EQ(relativX(sicht.EditIdeellAnteil), 147);
    EXPECT_EQ(relativX(sicht.EditWirtschaftlichAnteil), 350);
    for (QWidget* w : std::initializer_list<QWidget*>{sicht.RectZweck, sicht.RectVermoegen, sicht.EditZweckAnteil,
                                                     sicht.EditVermoegenAnteil})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    struct Fall {
        bool vier;
        int basis;
        int gitter;
    };
    // Worked widths: while the base is wider than 1190 with four areas or 1100 with two, the grid
    // keeps 1180 or 1000; at or below that it takes the base minus 5, so 1190 gives 1185 and 1000
    // gives 995.
    for (const Fall& f : {Fall{true, 1191, 1180}, Fall{true, 1190, 1185}, Fall{false, 1101, 1000}, Fall{false, 1100, 1095},
                          Fall{false, 1010, 1005}, Fall{true, 1000, 995}}) {
        k.BooelanVierBereiche = f.vier;
        rahmen->resize(f.basis, 700);
        // Events are processed so the resize reaches RectBase before its width is checked, and
        // again after PrepareScreen before the grid is measured.
        QCoreApplication::processEvents();
        ASSERT_EQ(sicht.RectBase->width(), f.basis);
        rahmen->PrepareScreen();
        QCoreApplication::processEvents();
        EXPECT_EQ(sicht.StringGridBuch->width(), f.gitter) << f.basis;
        // the whole grid inside the frame: the margins give way to the width
        EXPECT_TRUE(sicht.RectBase->rect().contains(
            QRect(sicht.StringGridBuch->mapTo(sicht.RectBase, QPoint(0, 0)), sicht.StringGridBuch->size())))
            << f.basis;
    }
}

// The end of the status tells a locked booking from one that is not, so a narrow window gives
// it a smaller type first; only where even the smallest does not fit is it cut, with a sign.
TEST_F(RahmenTest, TheStatusLineTakesASmallerTypeBeforeItIsCut)
{
    const QString lang = QStringLiteral("Buchungen anzeigen: Buchung noch nicht festgeschrieben");
    struct Fall {
        int breite;
        bool ganz;
        bool kleiner;
    };
    // At 1280 the text fits in the normal type of 10 points or more; at 900 it fits only in a
    // smaller one; at 700 even the smallest, never below 7, is too wide, so the text is cut with
    // an ellipsis and the full text goes into the tooltip.
    for (const Fall& f : {Fall{1280, true, false}, Fall{900, true, true}, Fall{700, false, true}}) {
        SCOPED_TRACE(f.breite);
        zeigen(false, f.breite);
        rahmen->StatusSetzen(lang);
        QCoreApplication::processEvents();
        QLabel* status = sicht.TextStatus1;
        // At every width the shown text fits the label's content width.
        EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->contentsRect().width());
        EXPECT_EQ(status->font().pointSize() < 10, f.kleiner) << status->font().pointSize();
        EXPECT_GE(status->font().pointSize(), 7);
        if (f.ganz) {
            EXPECT_EQ(status->text(), lang);
        } else {
            EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
            EXPECT_EQ(status->toolTip(), lang);
        }
    }
}

TEST_F(RahmenTest, DisplayModeFollowsTheRowEntryModeIsFree)
{
    // Row 1 gets 50/50 shares with 617,28 in each area and is locked; row 2 is unlocked, so the
    // row balances are 1.234,56 and 1.000,00.
    zeile({.beleg = 1, .betrag = QStringLiteral("1234,56")});
    zeile({.beleg = 2, .datum = QDate(2024, 3, 2), .betrag = QStringLiteral("-234,56")});
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET I_ANTEIL = 50, W_ANTEIL = 50, I_BETRAG = 617.28, W_BETRAG = 617.28, "
                              "FESTGESCHRIEBEN_VON = 'Erika' WHERE BELEGNUMMER = 1"));
    zeigen(false);

    // display mode, on the last row
    EXPECT_FALSE(rahmen->Eingabemodus());
    // Display mode starts on the last row, voucher 2.
    EXPECT_EQ(sicht.StringGridBuch->currentIndex().row(), 1);
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("2"));
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("-234,56"));
    EXPECT_EQ(sicht.TextSaldoZeileBetrag->text(), QStringLiteral("1.000,00"));
    // Row 2 has no lock, so this field stays empty.
    EXPECT_EQ(sicht.EditFestgeschrieben->text(), QString());
    EXPECT_FALSE(sicht.Button1Gegenkonto->isEnabled());
    sicht.EditBemerkung->setFocus();
    // In display mode the fields are read-only, so keys leave the loaded text as it is.
    QTest::keyClicks(sicht.EditBemerkung, QStringLiteral("abc"));
    EXPECT_EQ(sicht.EditBemerkung->text(), QStringLiteral("Text")) << "typing is impossible";

    // another row: every field, the area amounts and the balance at once
    sicht.StringGridBuch->setCurrentIndex(sicht.LinkGridTo1Buchungen->index(0, 0));
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("1"));
    EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("+1234,56")) << "the filter drops the thousands point";
    EXPECT_EQ(sicht.EditGegenkonto->text(), QStringLiteral("200"));
    EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QStringLiteral("Gegenkonto"));
    // The shares and area amounts of row 1 arrive along with the other fields, the amounts with a
    // sign.
    EXPECT_EQ(sicht.EditIdeellAnteil->text(), QStringLiteral("50"));
    EXPECT_EQ(sicht.EditWirtschaftlichAnteil->text(), QStringLiteral("50"));
    EXPECT_EQ(sicht.TextIdeellBetrag2->text(), QStringLiteral("+617,28"));
    EXPECT_EQ(sicht.TextWirtschaftlichBetrag2->text(), QStringLiteral("+617,28"));
    EXPECT_EQ(sicht.TextSaldoZeileBetrag->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(sicht.EditFestgeschrieben->text(), QStringLiteral("Erika"));

    // entry mode: writable, shares and amount at 0, nothing reaches the loaded rows
    rahmen->DisconnectFields();
    EXPECT_TRUE(rahmen->Eingabemodus());
    EXPECT_TRUE(sicht.Button1Gegenkonto->isEnabled());
    for (QLineEdit* e : {sicht.EditBetrag, sicht.EditIdeellAnteil, sicht.EditWirtschaftlichAnteil, sicht.EditZweckAnteil,
                         sicht.EditVermoegenAnteil})
        EXPECT_EQ(e->text(), QStringLiteral("0")) << e->objectName().toStdString();
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("1")) << "the voucher keeps what it shows";
    sicht.EditBemerkung->setFocus();
    QTest::keyClicks(sicht.EditBemerkung, QStringLiteral("X"));
    EXPECT_EQ(sicht.EditBemerkung->text(), QStringLiteral("TextX"));
    // In entry mode a change of grid row no longer reaches the fields, and the edited text does
    // not reach the query.
    sicht.StringGridBuch->setCurrentIndex(sicht.LinkGridTo1Buchungen->index(1, 0));
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("1"));
    EXPECT_EQ(dc->Query_BUCHUNGENBEMERKUNG->asString(), QStringLiteral("Text"));
    EXPECT_FALSE(dc->Query_BUCHUNGEN.updatesPending());

    // the character filters also hold for text the program writes
    sicht.EditBetrag->setText(QStringLiteral("1.234,56 €"));
    // An amount loses its dots, the space and the euro sign; an account number keeps only digits;
    // a date keeps digits and dots.
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("1234,56"));
    sicht.EditGegenkonto->setText(QStringLiteral("2-0.0"));
    EXPECT_EQ(sicht.EditGegenkonto->text(), QStringLiteral("200"));
    sicht.EditDatum->setText(QStringLiteral("05.04.2024x"));
    EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("05.04.2024"));

    // Back in display mode the fields follow the grid again and show its current row, the second,
    // which was chosen while entry was on.
    rahmen->ConnectFields();
    EXPECT_FALSE(rahmen->Eingabemodus());
    EXPECT_TRUE(sicht.EditBemerkung->isReadOnly());
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("2"));
}

TEST_F(RahmenTest, SwitchingAccountsSetsTheLabelsAndReportsAYearWithoutFinancialAccounts)
{
    // Account 100 holds 1234,50 and 110 holds -12,50, so the total label tells the two views
    // apart.
    zeile({.betrag = QStringLiteral("1234,5")});
    zeile({.betrag = QStringLiteral("-12,5"), .finanzkonto = 110});
    k.StringAktSort = Sortierungen::Beleg;
    zeigen(true);
    EXPECT_EQ(sicht.TextFinKto->text(), QStringLiteral("Finanzkonto: 100 Girokonto"));
    EXPECT_EQ(sicht.TextBuchungsjahr->text(), QStringLiteral("Buchungsjahr: 2024  (01.01.2024 - 31.12.2024)"));
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 1.234,50"));
    EXPECT_EQ(sicht.TextSortierung->text(), QStringLiteral("Buchungen sortiert nach Belegnummer"));

    // the financial-account loop, then the view of the chosen account
    int schleifen = 0;
    // The loop is replaced by a lambda that counts its runs and picks 110, so the button's reload
    // can be checked without opening a dialog.
    rahmen->Finanzkontoschleife = [&] {
        ++schleifen;
        k.IntegerAktFinKto = 110;
        k.StringAktFinKtoBez = QStringLiteral("Sparbuch");
    };
    rahmen->Button_FinKtoWechselClick(sicht.Button_FinKtoWechsel);
    EXPECT_EQ(schleifen, 1);
    EXPECT_EQ(sicht.TextFinKto->text(), QStringLiteral("Finanzkonto: 110 Sparbuch"));
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: -12,50"));
    EXPECT_TRUE(meldungen->shown.empty());

    // A 2025 year without financial accounts: the switch shows one message and leaves an empty
    // grid in display mode.
    verein(2025, true, QStringLiteral("Januar"), false);
    k.IntegerAktFinKto = 0;
    rahmen->FinanzkontoWechseln();
    ASSERT_EQ(meldungen->shown.size(), 1u);
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Im Buchungsjahr 2025 gibt es kein Finanzkonto")));
    EXPECT_FALSE(rahmen->Eingabemodus()) << "the frame is usable after the message";
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 0);
}

TEST_F(RahmenTest, EntryNarrowsTheGridPrefillsTheBookingAndEndsWithFreshBalances)
{
    // 24 rows 100001 to 100024 dated 2 to 25 January, each of 10, plus one transfer 101004 to 110
    // on 1 March: 25 rows.
    for (int b = 1; b <= 24; ++b)
        zeile({.beleg = 100000 + b, .datum = QDate(2024, 1, 1).addDays(b), .betrag = QStringLiteral("10")});
    zeile({.beleg = 101004, .datum = QDate(2024, 3, 1), .betrag = QStringLiteral("10"), .gegenkonto = 110});
    zeigen(false);
    ASSERT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 25);

    // Preparing narrows the list to the last 20 rows; NeueBuchung enters entry mode on the last of
    // them and disables the grid and navigator.
    rahmen->VerbuchungVorbereiten();
    rahmen->NeueBuchung();
    EXPECT_TRUE(rahmen->Eingabemodus());
    EXPECT_FALSE(sicht.StringGridBuch->isEnabled());
    EXPECT_FALSE(sicht.BindNavigatorBuch->isEnabled());
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 20);
    EXPECT_EQ(sicht.StringGridBuch->currentIndex().row(), 19);
    // The proposal walks back over the 101004 transfer: 100024 plus one, with its date 25 January.
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("100025"));
    EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("25.01.2024"));
    for (QLineEdit* e : {sicht.EditBetrag, sicht.EditGegenkonto, sicht.EditIdeellAnteil, sicht.EditWirtschaftlichAnteil})
        EXPECT_EQ(e->text(), QStringLiteral("0")) << e->objectName().toStdString();
    EXPECT_EQ(sicht.EditBemerkung->text(), QString());
    EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QString());
    EXPECT_EQ(sicht.TextStatus1->text(), QStringLiteral("Neue Buchung erfassen"));
    EXPECT_TRUE(sicht.TextStatus->text().startsWith(QStringLiteral("Hinweis: Mit der \"Pfeiltaste nach oben\"")));
    // Entry starts in area A.
    EXPECT_EQ(rahmen->StringBereich, QStringLiteral("A"));
    // The counter-account list is the chart without the current account 100, so 110 can be chosen.
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(100))}));
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(110))}));

    // a back-dated booking saved meanwhile: leaving entry shows every balance anew
    zeile({.beleg = 5, .datum = QDate(2024, 1, 1), .betrag = QStringLiteral("1000")});
    // Ending entry reloads the whole view, so the new row is counted: 26 rows, current row 25, and
    // a balance of 1000 + 25 × 10 = 1.250,00.
    rahmen->VerbuchungAbschliessen();
    EXPECT_FALSE(rahmen->Eingabemodus());
    EXPECT_TRUE(sicht.StringGridBuch->isEnabled());
    EXPECT_TRUE(sicht.BindNavigatorBuch->isEnabled());
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 26);
    EXPECT_EQ(sicht.StringGridBuch->currentIndex().row(), 25);
    EXPECT_EQ(sicht.TextSaldoZeileBetrag->text(), QStringLiteral("1.250,00"));
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 1.250,00"));
    EXPECT_EQ(sicht.TextStatus->text(), QStringLiteral("Klicken Sie auf \"Buchung erfassen\", um neue Buchungen einzugeben."));
    // The back-dated 1000 on 1 Jan now comes first, so the stored balance of the old first row
    // becomes 1000 + 10.
    EXPECT_EQ(wert(QStringLiteral("SELECT TOT_LINE FROM QORXQ_BUCHUNGEN WHERE BELEGNUMMER = 100001")), QStringLiteral("1010,00"));
}

TEST_F(RahmenTest, TheCounterAccountLoopHandsThePickedAccountToTheEntry)
{
    zeile({});
    zeigen(false);
    rahmen->VerbuchungVorbereiten();
    rahmen->NeueBuchung();
    struct Fall {
        QString token;
        QString konto;
        QString bezeichnung;
    };
    // Taking over fills number and name from k; cancelling leaves the field at 0 and the name
    // empty even though k carries 650, so the token alone decides.
    for (const Fall& f : {Fall{Token::Konto_Auswaelen_Kto_Uebernahme, QStringLiteral("650"), QStringLiteral("Bürobedarf")},
                          Fall{Token::Konto_Auswaelen_Abbrechen, QStringLiteral("0"), QString()}}) {
        sicht.EditGegenkonto->setText(QStringLiteral("0"));
        sicht.EditKontenbezeichnung->clear();
        // Set for each case because the lambda reads that case's token.
        rahmen->Gegenkontoschleife = [&] {
            k.IntegerUebergabeKto = 650;
            k.StringUebergabeKtoBezeichnung = QStringLiteral("Bürobedarf");
            k.StringAbbruchSteuerung = f.token;
        };
        rahmen->Button1GegenkontoClick(sicht.Button1Gegenkonto);
        EXPECT_EQ(sicht.EditGegenkonto->text(), f.konto);
        EXPECT_EQ(sicht.EditKontenbezeichnung->text(), f.bezeichnung);
    }

    // around the chart dialog of a new booking the narrowed list is loaded again, the amount kept
    sicht.EditBetrag->setText(QStringLiteral("12,50"));
    // The status neu marks a new booking, which is what makes the list reload around the chart
    // dialog.
    k.StringVerarbeitungsStatus = QStringLiteral("neu");
    // Before and after the chart dialog; afterwards the narrowed list and the chart query are open
    // again and the typed amount is kept.
    rahmen->VorKontenplan();
    rahmen->NachKontenplan();
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(sicht.LinkGridTo1Buchungen->active());
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.active());
}

} // namespace
