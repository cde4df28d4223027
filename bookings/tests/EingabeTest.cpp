// The booking frame's entry of a new booking: the fields, the dates, the counter-account checks,
// the split and the save.
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/tests/Buchungsbestand.h"
#include "bookings/tests/Rahmensicht.h"
#include "core/Dialoge.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Only the start of the refused-date message; the tests compare it with startsWith.
const QString Datumsmeldung = QStringLiteral("Achtung, das Programm erleichtert für Sie die Datumseingabe.");

// The frame in entry mode for a new booking on account 100, its window active so that the
// fields see the focus move.
class EingabeTest : public Buchungsbestand {
protected:
    void SetUp() override
    {
        Buchungsbestand::SetUp();
        // Replaces the confirmation dialog. Each call counts itself and sets the token to book or
        // cancelled according to bestaetigen, so a test picks the answer before it saves.
        dialoge::eintragen(Fenster::Form_Buchung_Buchungsbestaetigung, [this] {
            ++bestaetigungen;
            k.StringAbbruchSteuerung = bestaetigen ? Token::Buchungsbestaetigung_Buchen : Token::Buchungsbestaetigung_Abgebrochen;
            return true;
        });
    }

    void TearDown() override
    {
        // The frame was built on *dc and k, so it is destroyed before the base tear-down runs.
        rahmen.reset();
        Buchungsbestand::TearDown();
    }

    // The frame in display mode on account 100 with its opening booking (and the rows written before).
    void zeigen(bool vier, const QString& monat = QStringLiteral("Januar"), int jahr = 2024)
    {
        verein(jahr, vier, monat);
        // Two opening bookings dated at the fiscal-year start: 500 on the current account 100 and
        // 50 on 110. The account view of 100 therefore starts with one row and a total of 500.
        zeile({.beleg = 100001, .datum = k.WirtschaftsJahresbegin, .betrag = QStringLiteral("500"), .gegenkonto = 999});
        zeile({.beleg = 110001, .datum = k.WirtschaftsJahresbegin, .betrag = QStringLiteral("50"), .finanzkonto = 110,
               .gegenkonto = 999});
        rahmen = std::make_unique<TForm_Buchung_Frame_Haupt>(*dc, k);
        sicht = Rahmensicht(rahmen.get());
        rahmen->resize(1280, 700);
        rahmen->show();
        // The window is made active and waited for, since the fields react to focus moves only
        // when their window has focus.
        QApplication::setActiveWindow(rahmen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(rahmen.get()));
        // PrepareScreen runs before FinanzkontoWechseln, which loads account 100 into the grid.
        rahmen->PrepareScreen();
        rahmen->FinanzkontoWechseln();
    }

    void erfassen(bool vier, const QString& monat = QStringLiteral("Januar"), int jahr = 2024)
    {
        zeigen(vier, monat, jahr);
        k.StringVerarbeitungsStatus = QStringLiteral("neu");
        // Change mode "neu" must be set before VerbuchungVorbereiten and NeueBuchung open a new
        // entry. Messages raised on the way are then cleared, so each test counts only its own.
        rahmen->VerbuchungVorbereiten();
        rahmen->NeueBuchung();
        meldungen->clear();
    }

    // Types into the field as the user does and leaves it with Enter.
    void tippen(QLineEdit* e, const QString& text, int taste = Qt::Key_Return)
    {
        // selectAll and Backspace empty the field first, so the typed text replaces what was
        // there. The final key, Return by default, leaves the field the way the user would.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key(taste));
    }

    QStringList panels()
    {
        // Order is I, W, Z, V, the same as the share fields.
        return {sicht.TextIdeellBetrag2->text(), sicht.TextWirtschaftlichBetrag2->text(), sicht.TextZweckBetrag2->text(),
                sicht.TextVermogenBetrag2->text()};
    }

    // setText sends no key events, so nothing recalculates by itself. Tests call
    // AnteilAktualisieren or a save afterwards.
    void anteile(int i, int w, int z = 0, int v = 0)
    {
        sicht.EditIdeellAnteil->setText(QString::number(i));
        sicht.EditWirtschaftlichAnteil->setText(QString::number(w));
        sicht.EditZweckAnteil->setText(QString::number(z));
        sicht.EditVermoegenAnteil->setText(QString::number(v));
    }

    dialoge::Ersetzung ersetzung;
    std::unique_ptr<TForm_Buchung_Frame_Haupt> rahmen;
    Rahmensicht sicht;
    // The answer the replaced confirmation gives; true books.
    bool bestaetigen = true;
    int bestaetigungen = 0;
};

TEST_F(EingabeTest, EnterWalksThroughTheFieldsAndEachFieldIsNormalisedWhenLeft)
{
    // Right after NeueBuchung the voucher field has the focus.
    erfassen(true);
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditBeleg);
    tippen(sicht.EditBeleg, QStringLiteral("0007"));
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditDatum);
    // On entering, the date field holds day and month only, "0101", the start of the fiscal year.
    EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("0101")) << "entered: day and month only";
    EXPECT_TRUE(sicht.TextStatus->text().startsWith(QStringLiteral("Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie das Datum")));
    tippen(sicht.EditDatum, QStringLiteral("0504"));
    EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("05.04.2024"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditBetrag);
    // A trailing minus is accepted: "12,5-" becomes -12,50, shown with two decimals.
    tippen(sicht.EditBetrag, QStringLiteral("12,5-"));
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("-12,50"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditGegenkonto);
    tippen(sicht.EditGegenkonto, QStringLiteral("650"));
    EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QStringLiteral("Bürobedarf"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditBemerkung);
    tippen(sicht.EditBemerkung, QStringLiteral("Papier"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditIdeellAnteil);
    tippen(sicht.EditIdeellAnteil, QStringLiteral("50"));
    // Enter in the W share field belongs to the main window, so the test moves on to Z by hand.
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditWirtschaftlichAnteil) << "W's Enter belongs to the main window";
    sicht.EditZweckAnteil->setFocus();
    tippen(sicht.EditZweckAnteil, QStringLiteral("50"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditVermoegenAnteil);
    // Traced: -12,50 split I 50 % and Z 50 % gives -6,25 in each; W and V, with no share, show
    // 0,00.
    EXPECT_EQ(panels(), (QStringList{QStringLiteral("-6,25"), QStringLiteral("0,00"), QStringLiteral("-6,25"), QStringLiteral("0,00")}));
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
    EXPECT_TRUE(sicht.TextStatus->text().startsWith(QStringLiteral("Hinweis: Zwischen den Eingabefeldern")));

    struct Fall {
        QString eingabe;
        QString ergebnis;
        QString meldung;
    };
    const QString keineZahl = QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben.");
    // Expected roundings to cents: 0,545 to 0,54, 0,125 to 0,12, 0,375 to 0,38 and 1234,567 to
    // 1234,57. These values match rounding half to even. A text with two commas is refused: the
    // field becomes "0" with a message.
    for (const Fall& f : {Fall{QStringLiteral("0,545"), QStringLiteral("0,54"), QString()},
                          Fall{QStringLiteral("0,125"), QStringLiteral("0,12"), QString()},
                          Fall{QStringLiteral("0,375"), QStringLiteral("0,38"), QString()},
                          Fall{QStringLiteral("1234,567"), QStringLiteral("1234,57"), QString()},
                          Fall{QStringLiteral("5"), QStringLiteral("5,00"), QString()},
                          Fall{QStringLiteral("1,2,3"), QStringLiteral("0"), keineZahl}}) {
        meldungen->clear();
        tippen(sicht.EditBetrag, f.eingabe);
        EXPECT_EQ(sicht.EditBetrag->text(), f.ergebnis) << f.eingabe.toStdString();
        EXPECT_EQ(meldungen->lastText(), f.meldung) << f.eingabe.toStdString();
    }
    meldungen->clear();
    // Eleven digits exceed the voucher range, so the field is set to "0" and a range message is
    // shown.
    tippen(sicht.EditBeleg, QStringLiteral("99999999999"));
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("0"));
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben, die zwischen")));
}

TEST_F(EingabeTest, DatesAreCompletedIntoTheFiscalYearAndCountedWithTheArrowKeys)
{
    // Fiscal year from July 2023 with booking year 2023. A day and month is completed into the
    // calendar year that lies inside that fiscal year.
    erfassen(false, QStringLiteral("Juli"), 2023);
    struct Fall {
        QString tippen;
        std::vector<int> pfeile;
        QString feld;   // after the arrows
        QString datum;  // after leaving
        bool meldung;
    };
    const std::vector<Fall> faelle = {
        {QStringLiteral("0504"), {}, QStringLiteral("0504"), QStringLiteral("05.04.2024"), false},
        {QStringLiteral("0508"), {}, QStringLiteral("0508"), QStringLiteral("05.08.2023"), false},
        {QStringLiteral("3112"), {Qt::Key_Up}, QStringLiteral("0101"), QStringLiteral("01.01.2024"), false},
        {QStringLiteral("0101"), {Qt::Key_Down}, QStringLiteral("3112"), QStringLiteral("31.12.2023"), false},
        {QStringLiteral("2802"), {Qt::Key_Up}, QStringLiteral("0103"), QStringLiteral("01.03.2024"), false},
        {QStringLiteral("3102"), {}, QStringLiteral("3102"), QString(), true},
        {QStringLiteral("3102"), {Qt::Key_Up}, QString(), QString(), true},
    };
    for (const Fall& f : faelle) {
        meldungen->clear();
        sicht.EditDatum->setFocus();
        sicht.EditDatum->selectAll();
        QTest::keyClicks(sicht.EditDatum, f.tippen);
        for (int p : f.pfeile)
            QTest::keyClick(sicht.EditDatum, Qt::Key(p));
        EXPECT_EQ(sicht.EditDatum->text(), f.feld) << f.tippen.toStdString();
        QTest::keyClick(sicht.EditDatum, Qt::Key_Return);
        EXPECT_EQ(sicht.EditDatum->text(), f.datum) << f.tippen.toStdString();
        EXPECT_EQ(meldungen->lastText().startsWith(Datumsmeldung), f.meldung) << f.tippen.toStdString();
    }

    // a leap year: 28 February up is the 29th (the year of the day and month is the booking year)
    verein(2024, false);
    sicht.EditDatum->setFocus();
    sicht.EditDatum->setText(QStringLiteral("2802"));
    QTest::keyClick(sicht.EditDatum, Qt::Key_Up);
    EXPECT_EQ(sicht.EditDatum->text(), QStringLiteral("2902"));

    // the voucher number counts up and down
    sicht.EditBeleg->setFocus();
    sicht.EditBeleg->setText(QStringLiteral("41"));
    QTest::keyClick(sicht.EditBeleg, Qt::Key_Up);
    QTest::keyClick(sicht.EditBeleg, Qt::Key_Up);
    QTest::keyClick(sicht.EditBeleg, Qt::Key_Down);
    // Traced: 41, up twice to 43, down once to 42.
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("42"));
}

TEST_F(EingabeTest, CounterAccountChecksAskAndPresetTheAreas)
{
    erfassen(true);
    int schleifen = 0;
    // Replaces the list of accounts. Each opening is counted and cancelled at once by setting the
    // cancel token.
    rahmen->Gegenkontoschleife = [&] {
        ++schleifen;
        k.StringAbbruchSteuerung = Token::Konto_Auswaelen_Abbrechen;
    };
    const QString liste = QStringLiteral("\r\rWollen Sie das Gegenkonto aus einer Liste auswählen?");
    struct Fall {
        QString tippen;
        bool ja;
        QString frage;
    };
    const std::vector<Fall> faelle = {
        {QStringLiteral("12345"), false, QStringLiteral("\"345\" ist kein gültiges Konto.") + liste},
        {QStringLiteral("999"), true, QStringLiteral("Das Konto 999 kann nicht manuell bebucht werden.") + liste},
        {QStringLiteral("100"), false,
         QStringLiteral("Sie können auf dieses Konto keine Buchung durchführen, da es sich um das aktuell geöffnete Finanzkonto "
                        "handelt. ") + liste},
        {QString(), false, QStringLiteral("\"\" ist kein gültiges Konto. ") + liste},
        {QStringLiteral("120"), false,
         QStringLiteral("\"120\" ist ein Finanzkonto welches noch nicht eröffnet ist.\r\rWollen Sie das Gegenkonto aus einer "
                        "Liste auswählen ? \r\rIn dieser Liste können Sie das gewünschte Finanzkonto ggf. auch eröffnen.")},
    };
    for (const Fall& f : faelle) {
        meldungen->clear();
        schleifen = 0;
        meldungen->answerQuestion(f.ja);
        tippen(sicht.EditGegenkonto, f.tippen);
        // Whichever case, exactly one question is shown, the field is reset to "0" and the name is
        // cleared.
        ASSERT_EQ(meldungen->shown.size(), 1u) << f.tippen.toStdString() << ": one question only";
        EXPECT_EQ(meldungen->lastText(), f.frage);
        EXPECT_EQ(sicht.EditGegenkonto->text(), QStringLiteral("0")) << f.tippen.toStdString();
        EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QString());
        EXPECT_EQ(schleifen, f.ja ? 1 : 0) << "Yes opens the list";
        // No: the field is entered again, its "0" ready to be typed over; Yes: the list leads on to the text
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.ja ? sicht.EditBemerkung : sicht.EditGegenkonto) << f.tippen.toStdString();
        if (!f.ja) {
            EXPECT_EQ(sicht.EditGegenkonto->selectedText(), QStringLiteral("0")) << f.tippen.toStdString();
        }
    }
    // The last case answered No, so the field is entered again.
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditGegenkonto) << "after the unopened account the field is entered again";
    meldungen->clear();
    // No clearing first, because the selected "0" is replaced by the typed keys.
    QTest::keyClicks(sicht.EditGegenkonto, QStringLiteral("650"));
    QTest::keyClick(sicht.EditGegenkonto, Qt::Key_Return);
    EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QStringLiteral("Bürobedarf"));
    EXPECT_EQ(QApplication::focusWidget(), sicht.EditBemerkung);
    EXPECT_TRUE(meldungen->shown.empty());

    // presets by the area code of the counter account
    sicht.EditBetrag->setText(QStringLiteral("100,00"));
    meldungen->clear();
    struct Vorgabe {
        QString konto;
        QStringList anteile;
        QString bereich;
    };
    // Each income account presets its own area to 100 and the others to 0, and sets StringBereich
    // to its area code.
    for (const Vorgabe& v : {Vorgabe{QStringLiteral("200"), {QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, QStringLiteral("I")},
                             Vorgabe{QStringLiteral("500"), {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0")}, QStringLiteral("W")},
                             Vorgabe{QStringLiteral("280"), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")}, QStringLiteral("Z")},
                             Vorgabe{QStringLiteral("260"), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100")}, QStringLiteral("V")}}) {
        tippen(sicht.EditGegenkonto, v.konto);
        EXPECT_EQ((QStringList{sicht.EditIdeellAnteil->text(), sicht.EditWirtschaftlichAnteil->text(),
                               sicht.EditZweckAnteil->text(), sicht.EditVermoegenAnteil->text()}),
                  v.anteile)
            << v.konto.toStdString();
        EXPECT_EQ(rahmen->StringBereich, v.bereich);
    }
    // The last preset was 260 (V), so with 100,00 entered the V panel shows all of it.
    EXPECT_EQ(panels()[3], QStringLiteral("100,00"));

    // a distributable expense keeps the shares as they are
    anteile(30, 70);
    // 650 is an expense account (A), so the shares typed before it, 30/70, stay.
    tippen(sicht.EditGegenkonto, QStringLiteral("650"));
    EXPECT_EQ(sicht.EditWirtschaftlichAnteil->text(), QStringLiteral("70"));

    // a transfer: every share grey, 0 and fixed, no rest shown
    anteile(30, 20);
    // 110 is another financial account, so this is a transfer. The shares are forced to 0, grey
    // and read-only, and the rest label is hidden although 30 + 20 was typed.
    tippen(sicht.EditGegenkonto, QStringLiteral("110"));
    EXPECT_EQ(sicht.EditKontenbezeichnung->text(), QStringLiteral("Sparbuch"));
    for (QLineEdit* e : {sicht.EditIdeellAnteil, sicht.EditWirtschaftlichAnteil, sicht.EditZweckAnteil, sicht.EditVermoegenAnteil}) {
        EXPECT_TRUE(TForm_Buchung_Frame_Haupt::istGrau(e)) << e->objectName().toStdString();
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_EQ(e->text(), QStringLiteral("0"));
    }
    EXPECT_FALSE(sicht.TextVerteilung->isVisible());
    EXPECT_TRUE(meldungen->shown.empty());
    // A key in a forced share field gives the message and leaves the "0" in place.
    QTest::keyClick(sicht.EditIdeellAnteil, Qt::Key_5);
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden."));
    EXPECT_EQ(sicht.EditIdeellAnteil->text(), QStringLiteral("0"));
    // Choosing an income account again makes the share fields editable.
    tippen(sicht.EditGegenkonto, QStringLiteral("200"));
    EXPECT_FALSE(TForm_Buchung_Frame_Haupt::istGrau(sicht.EditIdeellAnteil));
    EXPECT_FALSE(sicht.EditIdeellAnteil->isReadOnly());
}

TEST_F(EingabeTest, TheLiveSplitShowsTheAreaAmountsAndWhatIsLeftToDistribute)
{
    erfassen(true);
    struct Fall {
        QString betrag;
        std::array<int, 4> anteile;
        QStringList panels;
        QString rest; // empty: hidden
    };
    const std::vector<Fall> faelle = {
        {QStringLiteral("10,25"), {50, 25, 25, 0}, {QStringLiteral("5,13"), QStringLiteral("2,56"), QStringLiteral("2,56"), QStringLiteral("0,00")}, QString()},
        {QStringLiteral("0,75"), {0, 50, 50, 0}, {QStringLiteral("0,00"), QStringLiteral("0,38"), QStringLiteral("0,37"), QStringLiteral("0,00")}, QString()},
        {QStringLiteral("100,00"), {33, 33, 34, 0}, {QStringLiteral("33,00"), QStringLiteral("33,00"), QStringLiteral("34,00"), QStringLiteral("0,00")}, QString()},
        {QStringLiteral("10,00"), {33, 33, 33, 1}, {QStringLiteral("3,30"), QStringLiteral("3,30"), QStringLiteral("3,30"), QStringLiteral("0,10")}, QString()},
        {QStringLiteral("1234,56"), {60, 20, 0, 0}, {QStringLiteral("740,74"), QStringLiteral("246,91"), QStringLiteral("0,00"), QStringLiteral("0,00")}, QStringLiteral("Noch zu verteilen: 20 %")},
        {QStringLiteral("10,00"), {100, 20, 0, 0}, {QStringLiteral("10,00"), QStringLiteral("2,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}, QStringLiteral("Noch zu verteilen: -20 %")},
        // the rest of the rounding is shown as the other amounts are
        {QStringLiteral("-1000000,01"), {33, 33, 34, 0}, {QStringLiteral("-330.000,01"), QStringLiteral("-330.000,00"), QStringLiteral("-340.000,00"), QStringLiteral("0,00")}, QString()},
        {QString(), {100, 0, 0, 0}, {QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}, QString()},
    };
    for (const Fall& f : faelle) {
        sicht.EditBetrag->setText(f.betrag);
        anteile(f.anteile[0], f.anteile[1], f.anteile[2], f.anteile[3]);
        rahmen->AnteilAktualisieren();
        EXPECT_EQ(panels(), f.panels) << f.betrag.toStdString();
        EXPECT_EQ(sicht.TextVerteilung->isVisible(), !f.rest.isEmpty()) << f.betrag.toStdString();
        if (!f.rest.isEmpty()) {
            EXPECT_EQ(sicht.TextVerteilung->text(), f.rest);
        }
    }

    // the share check: each wrong field gets its message and becomes 0
    sicht.EditIdeellAnteil->setFocus();
    anteile(0, 0);
    sicht.EditWirtschaftlichAnteil->clear();
    meldungen->clear();
    tippen(sicht.EditIdeellAnteil, QStringLiteral("101"));
    EXPECT_EQ(meldungen->texts(),
              (QStringList{QStringLiteral("Sie haben einen falschen Betrag eingegeben. Der Betrag muss zwischen 0 und 100 liegen."),
                           QStringLiteral("Sie haben einen falschen Betrag eingegeben. Es können nur ganze Zahlen (ohne Komma) mit "
                                          "einem Wert zwischen 0 und 100 eingetragen werden.")}));
    EXPECT_EQ(sicht.EditIdeellAnteil->text(), QStringLiteral("0"));
    EXPECT_EQ(sicht.EditWirtschaftlichAnteil->text(), QStringLiteral("0"));
}

TEST_F(EingabeTest, ATransferIsSavedAsAPairWithoutSplitAndTheKeysCountOn)
{
    erfassen(false);
    const int schluessel = k.IntegerSchluesselBuchungen;
    const int beleg = k.IntegerLetzteBelegnummer;
    // The opening voucher 100001 is stored on account 100, and the counter stands at 100002.
    EXPECT_EQ(beleg, 100002);

    // an ordinary booking first
    tippen(sicht.EditDatum, QStringLiteral("0302"));
    tippen(sicht.EditBetrag, QStringLiteral("10,25"));
    tippen(sicht.EditGegenkonto, QStringLiteral("650"));
    tippen(sicht.EditBemerkung, QStringLiteral("Porto"));
    anteile(50, 50);
    rahmen->BuchungSpeichern(sicht.EditWirtschaftlichAnteil);
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();
    EXPECT_EQ(k.IntegerSchluesselBuchungen, schluessel + 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT I_BETRAG FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(schluessel)), QStringLiteral("5,13"));
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 510,25"));
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 2) << "the new booking is in the grid";
    // After a new booking is saved the frame stays in entry mode.
    EXPECT_TRUE(rahmen->Eingabemodus());

    // then the transfer of -50,00 to account 110, the date typed as day and month
    rahmen->NeueBuchung();
    EXPECT_EQ(sicht.EditBeleg->text(), QString::number(beleg + 1));
    sicht.EditDatum->setText(QStringLiteral("1503"));
    sicht.EditBetrag->setText(QStringLiteral("-50,00"));
    // 110 is typed so the counter-account check runs and greys the shares. The other fields are
    // set directly.
    tippen(sicht.EditGegenkonto, QStringLiteral("110"));
    sicht.EditBemerkung->setText(QStringLiteral("Umbuchung"));
    rahmen->BuchungSpeichern(sicht.EditWirtschaftlichAnteil);
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();
    // A transfer writes two rows, so the key counter stands three above the start: one key for the
    // first save, two for the pair.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, schluessel + 3);
    db::Query& h = dc->Query_Help;
    h.close();
    ASSERT_TRUE(h.open(QStringLiteral("SELECT SCHLUESSEL, FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG, FINGEGENKTO, DATUM, "
                                      "I_ANTEIL, W_ANTEIL, I_BETRAG, W_BETRAG, BELEGNUMMER FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL > %1 "
                                      "ORDER BY SCHLUESSEL")
                           .arg(schluessel)));
    QStringList zeilen;
    for (h.first(); !h.eof(); h.next()) {
        QStringList z;
        for (int i = 0; i < h.fieldCount(); ++i)
            z << h.fieldAt(i).asString();
        zeilen << z.join(QLatin1Char('|'));
    }
    const QString erste = QString::number(schluessel + 1);
    const QString b = QString::number(beleg + 1);
    // Both rows share the voucher number, the date 15.03.2024, zero shares and zero area amounts,
    // and FINGEGENKTO is the first key in both. The first row moves -50,00 from 100 to 110, its
    // mirror +50,00 from 110 to 100.
    EXPECT_EQ(zeilen, (QStringList{erste + QStringLiteral("|100|110|-50,00|") + erste + QStringLiteral("|15.03.2024|0|0|0,00|0,00|") + b,
                                   QString::number(schluessel + 2) + QStringLiteral("|110|100|50,00|") + erste
                                       + QStringLiteral("|15.03.2024|0|0|0,00|0,00|") + b}));
    h.close();
    // 510,25 - 50,00 = 460,25. Only rows of account 100 count, so the mirror row on 110 does not.
    EXPECT_EQ(sicht.TextSaldoGesamt->text(), QStringLiteral("Gesamtsaldo über alle Buchungen: 460,25"));
    for (int r = 0; r < sicht.LinkGridTo1Buchungen->rowCount(); ++r)
        EXPECT_NE(sicht.LinkGridTo1Buchungen->index(r, 3).data().toString(), QStringLiteral("100")) << "no mirror row in the grid";
    // Two saves, two voucher numbers.
    EXPECT_EQ(k.IntegerLetzteBelegnummer, beleg + 2);
}

TEST_F(EingabeTest, ARefusedOrDeclinedSaveLeavesTheEntryAndWritesNothing)
{
    erfassen(false);
    const int zeilen = anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));
    tippen(sicht.EditBetrag, QStringLiteral("12"));
    tippen(sicht.EditGegenkonto, QStringLiteral("650"));
    // 50 + 49 = 99, so the save is refused before the confirmation is reached.
    anteile(50, 49);
    rahmen->BuchungSpeichern(nullptr);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen_Abbrechen);
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Die Summer der Prozentanteile in den zwei Vereinsbereichen ergibt nicht 100.")));
    EXPECT_EQ(bestaetigungen, 0);

    anteile(50, 50);
    // Declining the confirmation leaves the entry as typed and writes nothing. The amount has been
    // formatted to 12,00 on leaving the field.
    bestaetigen = false;
    rahmen->BuchungSpeichern(nullptr);
    EXPECT_EQ(bestaetigungen, 1);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Abgebrochen);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen);
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("12,00"));
    EXPECT_EQ(sicht.EditGegenkonto->text(), QStringLiteral("650"));

    // a failed write: a message, no success token, the grid as stored
    ausfuehren(QStringLiteral("CREATE EXCEPTION KEIN_PLATZ 'Datenträger voll'"));
    ausfuehren(QStringLiteral("CREATE TRIGGER VOLL FOR QORXQ_BUCHUNGEN BEFORE INSERT AS BEGIN EXCEPTION KEIN_PLATZ; END"));
    bestaetigen = true;
    meldungen->clear();
    rahmen->BuchungSpeichern(nullptr);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen_Abbrechen);
    ASSERT_FALSE(meldungen->shown.empty());
    EXPECT_TRUE(meldungen->lastText().contains(QStringLiteral("Datenträger voll"))) << meldungen->lastText().toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), zeilen);
    // The grid still holds only the opening row of account 100.
    EXPECT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 1);
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("12,00"));
}

TEST_F(EingabeTest, TheConfirmationBooksOnEnterButNotOnAHeldEnter)
{
    for (bool vier : {false, true}) {
        k.BooelanVierBereiche = vier;
        // Showing the dialog sets the token to cancelled before any key is pressed.
        TForm_Buchung_Buchungsbestaetigung d(*dc, k);
        d.show();
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Abgebrochen);
        // The two-area form is shorter and hides the Z and V rows.
        EXPECT_EQ(d.height(), vier ? 480 : 405);
        EXPECT_EQ(d.EditZweckBetrag->isVisible(), vier);
        EXPECT_EQ(d.TextVermoegen->isVisible(), vier);

        // The last argument marks a key held down (auto-repeat). Neither this held Return nor
        // Escape sent to the book button books or closes the dialog.
        QKeyEvent gehalten(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(d.CornerButtonBuchen, &gehalten);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.CornerButtonBuchen, &escape);
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Abgebrochen);
        EXPECT_TRUE(d.isVisible());

        // A plain Return books and accepts the dialog.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    TForm_Buchung_Buchungsbestaetigung d(*dc, k);
    d.show();
    // The Kontoloeschen button rejects and leaves the token at cancelled.
    d.CornerButtonKontoloeschen->click();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Abgebrochen);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(EingabeTest, AnAmountIsTypedAsTheProgramShowsItWithThousandsPoints)
{
    erfassen(false);
    const QString keineZahl = QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben.");
    struct Fall {
        QString getippt;
        QString danach;
        QString meldung;
    };
    const Fall faelle[] = {
        {QStringLiteral("2.000,00"), QStringLiteral("2000,00"), QString()},
        {QStringLiteral("1.234,5"), QStringLiteral("1234,50"), QString()},
        {QStringLiteral("12.345"), QStringLiteral("12345,00"), QString()}, // twelve thousand, not twelve
        {QStringLiteral("1.234.567,89"), QStringLiteral("1234567,89"), QString()},
        {QStringLiteral("1.234,5-"), QStringLiteral("-1234,50"), QString()},
        {QStringLiteral("-2.000"), QStringLiteral("-2000,00"), QString()},
        {QStringLiteral("1.23,4"), QStringLiteral("0"), keineZahl},
        {QStringLiteral("12.34"), QStringLiteral("0"), keineZahl},
        {QStringLiteral("1.2345"), QStringLiteral("0"), keineZahl},
        {QStringLiteral("1234.567"), QStringLiteral("0"), keineZahl},
        {QStringLiteral("0.500"), QStringLiteral("0"), keineZahl},
        {QStringLiteral(".5"), QStringLiteral("0"), keineZahl},
        {QStringLiteral("1."), QStringLiteral("0"), keineZahl},
        {QStringLiteral("1,234.5"), QStringLiteral("0"), keineZahl},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt.toStdString());
        meldungen->clear();
        tippen(sicht.EditBetrag, f.getippt);
        EXPECT_EQ(sicht.EditBetrag->text(), f.danach);
        EXPECT_EQ(meldungen->lastText(), f.meldung);
        // a refused amount keeps the focus, for the amount to be typed again
        EXPECT_EQ(QApplication::focusWidget(), f.meldung.isEmpty() ? sicht.EditGegenkonto : sicht.EditBetrag);
    }

    // typed points stay until the field is left; a text the program writes never holds one
    sicht.EditBetrag->setFocus();
    sicht.EditBetrag->selectAll();
    // The letter is not taken while typing, but the typed points stay until Return. Text set by
    // the program loses its points at once.
    QTest::keyClicks(sicht.EditBetrag, QStringLiteral("1.234x,5"));
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("1.234,5"));
    QTest::keyClick(sicht.EditBetrag, Qt::Key_Return);
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("1234,50"));
    sicht.EditBetrag->setText(QStringLiteral("1.234,56"));
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("1234,56"));
}

// A refused entry keeps the focus in its field with the replaced text selected, so that the next
// keys go there and not into the field after it.
TEST_F(EingabeTest, ARefusedEntryKeepsTheFocusInItsFieldWithItsTextSelected)
{
    erfassen(true);
    struct Fall {
        QLineEdit* feld;
        QString getippt;
        QString danach;
        QString neu; // typed next, over the selection
    };
    const Fall faelle[] = {
        {sicht.EditBeleg, QStringLiteral("99999999999"), QStringLiteral("0"), QStringLiteral("5")},
        {sicht.EditDatum, QStringLiteral("3102"), QString(), QStringLiteral("0504")},
        {sicht.EditBetrag, QStringLiteral("12.34"), QStringLiteral("0"), QStringLiteral("5")},
        {sicht.EditBetrag, QStringLiteral("-12,5-"), QStringLiteral("0"), QStringLiteral("5")},
        {sicht.EditIdeellAnteil, QStringLiteral("101"), QStringLiteral("0"), QStringLiteral("5")},
        {sicht.EditZweckAnteil, QStringLiteral("150"), QStringLiteral("0"), QStringLiteral("5")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld->objectName().toStdString() + " " + f.getippt.toStdString());
        // Exactly one message: the field's own. Leaving the field must not also trigger the next
        // field's check.
        meldungen->clear();
        tippen(f.feld, f.getippt);
        QApplication::processEvents();
        EXPECT_EQ(meldungen->shown.size(), 1u) << "the field's own message, no question of the next field";
        EXPECT_EQ(f.feld->text(), f.danach);
        EXPECT_EQ(QApplication::focusWidget(), f.feld);
        // The replacement text, "0" or an empty date, is selected, so the next keys overwrite it
        // rather than append.
        EXPECT_EQ(f.feld->selectedText(), f.danach);
        QTest::keyClicks(f.feld, f.neu);
        EXPECT_EQ(f.feld->text(), f.neu);
    }
}

// The area amounts of a booking read in one form, the one that takes the rest of the rounding
// included, in the frame and in its confirmation.
TEST_F(EingabeTest, TheAreaAmountsOfABookingReadInOneForm)
{
    erfassen(true);
    TForm_Buchung_Buchungsbestaetigung bestaetigung(*dc, k);
    // The pointer is set to the local dialog so that the save fills this one. It is reset right
    // after the save, before the dialog goes out of scope.
    Form_Buchung_Buchungsbestaetigung = &bestaetigung;
    tippen(sicht.EditBetrag, QStringLiteral("1000000,01-"));
    tippen(sicht.EditGegenkonto, QStringLiteral("650"));
    anteile(33, 33, 34, 0);
    rahmen->AnteilAktualisieren();
    const QStringList erwartet = {QStringLiteral("-330.000,01"), QStringLiteral("-330.000,00"), QStringLiteral("-340.000,00"),
                                  QStringLiteral("0,00")};
    EXPECT_EQ(panels(), erwartet);
    // The confirmation is declined, so nothing is written and the dialog's fields can be read.
    bestaetigen = false;
    rahmen->BuchungSpeichern(nullptr);
    Form_Buchung_Buchungsbestaetigung = nullptr;
    ASSERT_EQ(bestaetigungen, 1) << meldungen->lastText().toStdString();
    // The confirmation shows the same area amounts as the panels, with thousands points and a " €"
    // suffix.
    EXPECT_EQ((QStringList{bestaetigung.EditideellBetrag->text(), bestaetigung.EditWirtschaftlichBetrag->text(),
                           bestaetigung.EditZweckBetrag->text(), bestaetigung.EditVermoegenBetrag->text()}),
              (QStringList{erwartet[0] + QStringLiteral(" €"), erwartet[1] + QStringLiteral(" €"), erwartet[2] + QStringLiteral(" €"),
                           erwartet[3] + QStringLiteral(" €")}));
    // The whole amount, by contrast, is shown without thousands points.
    EXPECT_EQ(bestaetigung.EditBetrag->text(), QStringLiteral("-1000000,01 €")) << "the amount field keeps its form";
}

// The hint line at the foot takes a smaller type or a second line before it is cut, and is
// never cut at its start: what a hint is about stands there.
TEST_F(EingabeTest, TheHintLineIsNeverCutAtItsStart)
{
    erfassen(true);
    const struct {
        QLineEdit* feld;
        const char* anfang;
    } hinweise[] = {
        {sicht.EditBeleg, "Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie die Belegnummer"},
        {sicht.EditDatum, "Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie das Datum"},
        {sicht.EditGegenkonto, "Hinweis: Klicken Sie auf das Kreuz"},
    };
    // Widths from 1280 down to 700. Below 1024 the hint may use a 9-point type, but never smaller.
    for (int breite : {1280, 1024, 900, 700}) {
        rahmen->resize(breite, 700);
        QApplication::processEvents();
        for (const auto& h : hinweise) {
            SCOPED_TRACE(std::to_string(breite) + " " + h.anfang);
            // The focus is given as by Tab, so each field puts its hint into the status label.
            h.feld->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QLabel* l = sicht.TextStatus;
            const QString text = l->text();
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(h.anfang))) << text.toStdString();
            // the whole text in the label's room, or cut at its end with the whole one as tooltip
            const QRect platz = l->contentsRect();
            const QFontMetrics fm(l->font());
            // The room the text needs at the label's width, wrapped if the label wraps. It must
            // fit the label's contents rect both ways.
            const QRect noetig = fm.boundingRect(QRect(0, 0, platz.width(), 100000), l->wordWrap() ? Qt::TextWordWrap : 0, text);
            EXPECT_LE(noetig.width(), platz.width());
            EXPECT_LE(noetig.height(), platz.height());
            // A text that ends in an ellipsis must have a tooltip starting with everything before
            // the ellipsis.
            EXPECT_TRUE(!text.endsWith(QChar(0x2026)) || l->toolTip().startsWith(text.chopped(1))) << l->toolTip().toStdString();
            EXPECT_GE(l->font().pointSize(), breite >= 1024 ? 10 : 9);
        }
    }
}

TEST_F(EingabeTest, ASavedChangeLeavesTheFocusOnTheLastRowOfTheGrid)
{
    zeigen(false);
    // Rows by date: the opening row, 100002 of 01.02 and 100003 of 02.02. Row 1 is the one
    // changed.
    zeile({.beleg = 100002, .datum = QDate(2024, 2, 1), .betrag = QStringLiteral("20")});
    zeile({.beleg = 100003, .datum = QDate(2024, 2, 2), .betrag = QStringLiteral("30")});
    rahmen->FinanzkontoWechseln();
    ASSERT_EQ(sicht.LinkGridTo1Buchungen->rowCount(), 3);
    sicht.StringGridBuch->setCurrentIndex(sicht.LinkGridTo1Buchungen->index(1, 0));
    k.StringVerarbeitungsStatus = QStringLiteral("ändern");
    // A change needs the bookings not written down, so the flag is cleared before Buchung_Aendern.
    k.BooelanDatenFestgeschrieben = false;
    rahmen->Buchung_Aendern();
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("100002"));
    tippen(sicht.EditBetrag, QStringLiteral("25"));
    // 200 is an income account, so the shares are preset to I 100 before the save.
    tippen(sicht.EditGegenkonto, QStringLiteral("200"));
    sicht.EditWirtschaftlichAnteil->setFocus();
    rahmen->BuchungSpeichern(sicht.EditWirtschaftlichAnteil);
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::Buchungsbestaetigung_Buchen) << meldungen->lastText().toStdString();

    EXPECT_FALSE(rahmen->Eingabemodus());
    EXPECT_TRUE(sicht.StringGridBuch->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(sicht.StringGridBuch));
    // After a change the grid gets the focus on its last row, and the edit fields show that row,
    // 100003.
    EXPECT_EQ(sicht.StringGridBuch->currentIndex().row(), 2);
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("100003"));
    // the keys move through the rows at once
    QTest::keyClick(sicht.StringGridBuch, Qt::Key_Up);
    EXPECT_EQ(sicht.StringGridBuch->currentIndex().row(), 1);
    EXPECT_EQ(sicht.EditBeleg->text(), QStringLiteral("100002"));
    // The changed row shows 25,00 with an explicit plus sign in display mode.
    EXPECT_EQ(sicht.EditBetrag->text(), QStringLiteral("+25,00"));
}

// A name that not even the field's smallest type holds.
TEST_F(EingabeTest, ALongAccountNameShowsFromItsStart)
{
    const QString lang = QStringLiteral("WANDERWEGE WASSERWACHT WÜRMTAL");
    verein(2024, false);
    ausfuehren(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET KONTENBEZEICHNUNG = :N WHERE KONTONUMMER = 200"),
               {{QStringLiteral("N"), lang}});
    zeile({.beleg = 100001, .datum = k.WirtschaftsJahresbegin, .betrag = QStringLiteral("500"), .gegenkonto = 999});
    // zeile returns the key, so the name of exactly this row can be changed to the long name.
    const int spende = zeile({.beleg = 100002, .datum = QDate(2024, 2, 1), .betrag = QStringLiteral("20")});
    ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET GEGENKONTOBEZEICHNUNG = :N WHERE SCHLUESSEL = :S"),
               {{QStringLiteral("N"), lang}, {QStringLiteral("S"), qint64(spende)}});
    rahmen = std::make_unique<TForm_Buchung_Frame_Haupt>(*dc, k);
    sicht = Rahmensicht(rahmen.get());
    rahmen->resize(1024, 700);
    rahmen->show();
    QApplication::setActiveWindow(rahmen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(rahmen.get()));
    rahmen->PrepareScreen();
    rahmen->FinanzkontoWechseln();
    QLineEdit* name = sicht.EditKontenbezeichnung;
    // The test is meaningful only if the long name is wider than the field.
    ASSERT_GT(name->fontMetrics().horizontalAdvance(lang), name->contentsRect().width()) << "the name must not fit";

    // the start of the name is what a field scrolled to its start shows in its left part
    const auto zeigtAnfang = [name, &lang] {
        name->repaint(); // the field scrolls to its cursor when it is painted
        // Showing the start means: cursor at 0, its rectangle in the left quarter, and the whole
        // name in the tooltip.
        return name->cursorPosition() == 0
               && name->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < name->width() / 4 && name->toolTip() == lang;
    };
    // display mode: the selected row
    EXPECT_EQ(name->text(), lang);
    EXPECT_TRUE(zeigtAnfang());

    // entry: the name the counter-account check finds, and a change of another row
    k.StringVerarbeitungsStatus = QStringLiteral("neu");
    rahmen->VerbuchungVorbereiten();
    rahmen->NeueBuchung();
    // Typing 650 first makes the check of 200 load the long name afresh rather than keep it.
    tippen(sicht.EditGegenkonto, QStringLiteral("650"));
    tippen(sicht.EditGegenkonto, QStringLiteral("200"));
    EXPECT_EQ(name->text(), lang);
    EXPECT_TRUE(zeigtAnfang());
    // Entry is closed before the change mode is set, and Buchung_Aendern then loads the selected
    // row.
    rahmen->VerbuchungAbschliessen();
    k.StringVerarbeitungsStatus = QStringLiteral("ändern");
    rahmen->Buchung_Aendern();
    EXPECT_EQ(name->text(), lang);
    EXPECT_TRUE(zeigtAnfang());
}

} // namespace
