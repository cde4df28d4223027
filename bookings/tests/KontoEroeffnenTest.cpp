/*
 * Tests the dialog that sets an account's opening balance in three modes: opening an account,
 * changing an unlocked opening booking and correcting a locked one. The fixture seeds k with the
 * key counter 20 and builds the dialog. zeigen sets the mode and a foreign token before showing
 * it, and eroeffnungAuswaehlen puts an opening booking of 500 on 101 into the bookings query and
 * fills the dialog from it. The cases check how a typed amount is read, the heading of each mode
 * and which rows each OK writes.
 */
#include "bookings/tests/KontenFixture.h"

#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "core/Steuerung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class KontoEroeffnen : public KontenFixture {
protected:
    std::unique_ptr<TForm_Buchung_Konto_Eroeffnen> w;

    void SetUp() override
    {
        KontenFixture::SetUp();
        // Next booking key; the correcting case expects it to move from 20 to 22 for the two rows
        // it adds.
        k.IntegerSchluesselBuchungen = 20;
        w = std::make_unique<TForm_Buchung_Konto_Eroeffnen>(*dc, k);
    }
    void TearDown() override
    {
        w.reset();
        KontenFixture::TearDown();
    }

    void zeigen(const QString& modus)
    {
        // The token is first set to a foreign value so a test can see show() replace it with
        // Konto_Eroeffnen_Abbrechen.
        k.StringStatusEroeffnen = modus;
        k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Kto_Eroeffnen;
        w->show();
    }

    // An opening booking of 500,00 on 101 as the current row of the bookings query.
    void eroeffnungAuswaehlen(const char* fest)
    {
        // fest is pasted into the SQL as a literal for the lock: NULL leaves the booking unlocked,
        // a quoted name locks it.
        buchung(10, "123456", 2024, "2024-01-01", 101, 999, "500", "Kontoeröffnung Konto: 101", "NULL", fest);
        // No WHERE is needed because the table holds only this row, which gets the voucher,
        // account name and creation data the modes must keep or show.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BELEGNUMMER = 101001, FINANZKONTO_BEZEICHNUNG = 'Girokonto', "
                                       "ANGELEGT_VON = 'Alt', ANGELEGT_DATUM = '2024-01-03'")));
        buchungenOeffnen();
        // The dialog reads the current row of the bookings query, so the query must be opened
        // first.
        w->AusBuchungFuellen();
    }
};

TEST_F(KontoEroeffnen, TheAmountIsReadExactlyWhenTheFieldIsLeft)
{
    // Rules fixed by the cases: a trailing minus moves to the front (150,75- becomes -150,75); a
    // dot counts only as a thousands point before exactly three digits, so 12.345 is 12345 while
    // 12.34 and 1.2345 are rejected; a third decimal is rounded, 12,345 to 12,34 and 12,355 to
    // 12,36; trailing zeros leave the field, 12,50 showing 12,5.
    const struct {
        const char* getippt;
        const char* danach; // the field afterwards
        // The amount left in k afterwards; 777 is the preset value a rejected input must leave
        // untouched.
        qint64 cents;
        const char* meldung; // nullptr: a number
    } faelle[] = {
        {"150,75-", "-150,75", -15075, nullptr},
        {"12,345", "12,34", 1234, nullptr},
        {"12,355", "12,36", 1236, nullptr},
        {"12,50", "12,5", 1250, nullptr},
        {"0", "0", 0, nullptr},
        {"2.000,00", "2000", 200000, nullptr},
        {"1.234,5", "1234,5", 123450, nullptr},
        {"12.345", "12345", 1234500, nullptr},
        {"1.234,5-", "-1234,5", -123450, nullptr},
        {"1.23,4", "", 777, "\"1.23,4\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe."},
        {"12.34", "", 777, "\"12.34\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe."},
        {"1.2345", "", 777, "\"1.2345\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe."},
        {"", "", 777, "\"\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe."},
        {"zehn-", "", 777, "\"-zehn\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe."},
    };
    // Each round resets k to 777 cents, so a failed parse shows up as an unchanged amount, an
    // emptied field and one message quoting the text after the minus has moved, as -zehn shows.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.getippt);
        meldungen->clear();
        k.FloatEroeffnungsbetrag = Money::fromCents(777);
        w->EditEroeffnungssaldo->setText(QString::fromUtf8(f.getippt));
        // The exit handler returns whether the text was read as a number.
        EXPECT_EQ(w->EditEroeffnungssaldoExit(), !f.meldung);
        EXPECT_EQ(w->EditEroeffnungssaldo->text(), QString::fromUtf8(f.danach));
        EXPECT_EQ(k.FloatEroeffnungsbetrag, Money::fromCents(f.cents));
        EXPECT_EQ(meldungen->texts(), f.meldung ? QStringList{QString::fromUtf8(f.meldung)} : QStringList{});
    }
}

TEST_F(KontoEroeffnen, EachModeHasItsHeading)
{
    const struct {
        const char* modus;
        const char* titel;
    } faelle[] = {{"Eröffnung", "Eröffnungssaldo eingeben"},
                  {"Ändern", "Eröffnungssaldo ändern"},
                  {"Stornierung", "Eröffnungssaldo korrigieren"}};
    // The booking is loaded once; the Eröffnung mode ignores it and shows the handed-over 104 with
    // 0 instead.
    eroeffnungAuswaehlen("NULL");
    k.IntegerUebergabeKto = 104;
    k.StringUebergabeKtoBezeichnung = QStringLiteral("Barkasse");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.modus);
        // Refilled before every show so each mode starts from the booking's values.
        w->AusBuchungFuellen();
        zeigen(QString::fromUtf8(f.modus));
        const bool eroeffnung = QString::fromUtf8(f.modus) == QStringLiteral("Eröffnung");
        EXPECT_EQ(w->Text34Topic->text(), QString::fromUtf8(f.titel));
        EXPECT_EQ(w->TextKontoNr->text(), QStringLiteral("Eröffnungssaldo für Konto:"));
        EXPECT_EQ(w->TextKontoBezeichnung->text(), eroeffnung ? QStringLiteral("104 Barkasse") : QStringLiteral("101 Girokonto"));
        EXPECT_EQ(w->EditEroeffnungssaldo->text(), eroeffnung ? QStringLiteral("0") : QStringLiteral("500"));
        // show() sets the cancel token, replacing the foreign one zeigen seeded.
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Konto_Eroeffnen_Abbrechen);
        w->CornerButtonAbbrechenClick();
        EXPECT_FALSE(w->isVisible());
    }
    // Cancelling in any mode writes nothing: still one row of 500,00.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN")), QStringLiteral("500,00"));
}

TEST_F(KontoEroeffnen, OkOpensTheAccountAndANonNumberKeepsTheDialogOpen)
{
    k.IntegerUebergabeKto = 104;
    k.StringUebergabeKtoBezeichnung = QStringLiteral("Barkasse");
    zeigen(QStringLiteral("Eröffnung"));
    // typed into the field and confirmed with the button, as the user does
    const auto eingeben = [this](const QString& text) {
        w->EditEroeffnungssaldo->setFocus();
        w->EditEroeffnungssaldo->selectAll();
        QTest::keyClick(w->EditEroeffnungssaldo, Qt::Key_Backspace);
        QTest::keyClicks(w->EditEroeffnungssaldo, text);
        QTest::mouseClick(w->CornerButtonOK, Qt::LeftButton);
    };
    // A rejected amount keeps the dialog open with one message and writes no booking.
    eingeben(QStringLiteral("1.23,4"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("\"1.23,4\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe.")});
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 0);

    // the form in which the program shows amounts
    eingeben(QStringLiteral("2.000,00"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Konto_Eroeffnen_Abbrechen);
    // The concatenation shows the stored values: the voucher is the account number followed by
    // 001, and the amount is held with four decimals.
    EXPECT_EQ(wert(QStringLiteral("SELECT FINANZKONTONUMMER || '|' || BELEGNUMMER || '|' || BETRAG FROM QORXQ_BUCHUNGEN")),
              QStringLiteral("104|104001|2000.0000"));
    // OK also marks 104 as opened in the chart.
    EXPECT_EQ(status(104), QStringLiteral("eröffnet"));
}

TEST_F(KontoEroeffnen, ChangingAnUnlockedOpeningChangesOnlyItsAmount)
{
    eroeffnungAuswaehlen("NULL");
    // Everything but the amount, including the changer column, is captured here so it can be
    // compared after the change.
    const QString vorher = wert(QStringLiteral("SELECT BELEGNUMMER || '|' || DATUM || '|' || ANGELEGT_VON || '|' || ANGELEGT_DATUM "
                                               "|| '|' || COALESCE(GEAENDERT_VON, '-') FROM QORXQ_BUCHUNGEN"));
    zeigen(QStringLiteral("Ändern"));
    w->EditEroeffnungssaldo->setText(QStringLiteral("450,5"));
    w->CornerButtonOKClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(meldungen->shown.empty());
    // Still one row: an unlocked opening is changed in place, and 450,5 is stored as 450,50.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN")), QStringLiteral("450,50"));
    EXPECT_EQ(wert(QStringLiteral("SELECT BELEGNUMMER || '|' || DATUM || '|' || ANGELEGT_VON || '|' || ANGELEGT_DATUM || '|' || "
                                  "COALESCE(GEAENDERT_VON, '-') FROM QORXQ_BUCHUNGEN")),
              vorher);
}

TEST_F(KontoEroeffnen, CorrectingALockedOpeningAddsTheReversedPair)
{
    eroeffnungAuswaehlen("'Alt'");
    zeigen(QStringLiteral("Stornierung"));
    w->EditEroeffnungssaldo->setText(QStringLiteral("450"));
    w->CornerButtonOKClick();
    EXPECT_FALSE(w->isVisible());
    // The original, its reversal and the new booking: only the new one has no reversal key, and it
    // holds 450,00.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")), 3);
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN WHERE STORNOSCHLUESSEL IS NULL")), QStringLiteral("450,00"));
    // One key for each of the two new rows.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, 22);
}

} // namespace
