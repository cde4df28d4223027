// The value texts of the backup format's fields and the order of the fields in its records.
#include "core/format/Sicherungssaetze.h"

#include <gtest/gtest.h>

using namespace sicherung;

// Each case gives a raw amount in ten-thousandths of a unit. betrag rounds it half to even onto
// whole cents, uses a comma as the decimal separator and drops trailing zeros. For example, 150 is
// 1,5 cents and goes up to the even 2 ("0,02"), while 250 is 2,5 cents and also becomes 2. A
// negative amount that rounds to zero is written as "0".
TEST(Werttext, AmountsRoundHalfToEvenOnTheCentAndDropTrailingZeros)
{
    struct Fall { std::int64_t zehntausendstel; const char* text; };
    const Fall faelle[] = {
        {0, "0"},
        {50, "0"},            // 0,005 -> 0
        {150, "0,02"},        // 0,015 -> 0,02
        {250, "0,02"},        // 0,025 -> 0,02
        {350, "0,04"},
        {-50, "0"},           // no "-0"
        {-150, "-0,02"},
        {-49, "0"},
        {12345600, "1234,56"},
        {125000, "12,5"},
        {-70000, "-7"},
        {10000, "1"},
        {100, "0,01"},
        {-100, "-0,01"},
        {1000, "0,1"},
        {12340000, "1234"},
        {99999999999900, "9999999999,99"},
        {-99999999999900, "-9999999999,99"},
        {99999999999999, "10000000000"},
        {INT64_MIN, "-922337203685477,58"},
    };
    // Streaming the raw value names the failing case in the test output.
    for (const Fall& f : faelle)
        EXPECT_EQ(werttext::betrag(Money::fromRaw(f.zehntausendstel)), QString::fromLatin1(f.text)) << f.zehntausendstel;
}

// A share can be built from whole percent, from hundredths of a percent or from a float. anteil
// writes at most two decimals, with a comma and without trailing zeros.
TEST(Werttext, Shares)
{
    struct Fall { Anteil anteil; const char* text; };
    const Fall faelle[] = {
        {Anteil::ausProzent(100), "100"},
        {Anteil::ausProzent(0), "0"},
        {Anteil::ausHundertsteln(3333), "33,33"},
        {Anteil::ausHundertsteln(1250), "12,5"},
        {Anteil::ausHundertsteln(5), "0,05"},
        {Anteil::ausFloat(33.33f), "33,33"},
        {Anteil::ausFloat(66.67f), "66,67"},
        {Anteil::ausFloat(0.125f), "0,12"},   // an exact half in binary goes to even
        {Anteil::ausFloat(0.375f), "0,38"},
        {Anteil::ausFloat(50.0f), "50"},
        {Anteil::ausFloat(12.3456f), "12,35"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(werttext::anteil(f.anteil), QString::fromLatin1(f.text)) << f.text;
}

// stempelDatum writes dd.MM.yyyy, but gives "" for an unset or invalid date, for day zero and for
// the 1800 date. stempelZeit writes HH:mm only when the date is written and a time is set.
// reservedatum writes even the 1800 date and falls back to 30.12.1899 when no date is set.
TEST(Werttext, DatesAndTimes)
{
    // An empty optional and an invalid QDate() are both covered, and they give the same texts.
    const std::optional<QDate> unset;
    const QDate tagNull(1899, 12, 30);
    struct Fall { std::optional<QDate> datum; std::optional<QTime> zeit; const char* stempelDatum; const char* stempelZeit; const char* reserve; };
    const Fall faelle[] = {
        {QDate(2024, 3, 14), QTime(18, 5, 59), "14.03.2024", "18:05", "14.03.2024"},
        {QDate(2024, 3, 14), std::nullopt, "14.03.2024", "", "14.03.2024"},
        {QDate(1899, 12, 31), QTime(0, 0), "31.12.1899", "00:00", "31.12.1899"},
        {tagNull, QTime(9, 7), "", "", "30.12.1899"},       // day zero counts as unset
        {QDate(1800, 1, 1), QTime(9, 7), "", "", "01.01.1800"},
        {unset, QTime(9, 7), "", "", "30.12.1899"},         // a time without a date is not written
        {QDate(), QTime(9, 7), "", "", "30.12.1899"},
        {unset, std::nullopt, "", "", "30.12.1899"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(werttext::stempelDatum(f.datum), QString::fromLatin1(f.stempelDatum)) << f.stempelDatum;
        EXPECT_EQ(werttext::stempelZeit(f.datum, f.zeit), QString::fromLatin1(f.stempelZeit)) << f.stempelDatum;
        EXPECT_EQ(werttext::reservedatum(f.datum), QString::fromLatin1(f.reserve)) << f.reserve;
    }
    // Zeitform::Sekunden adds the seconds. Without a date the result stays an empty string.
    EXPECT_EQ(werttext::stempelZeit(QDate(2024, 3, 14), QTime(18, 5, 9), Zeitform::Sekunden), QStringLiteral("18:05:09"));
    EXPECT_EQ(werttext::stempelZeit(unset, QTime(18, 5, 9), Zeitform::Sekunden), QString());
    EXPECT_EQ(werttext::buchungsdatum(QDate(2023, 1, 5)), QStringLiteral("05.01.2023"));
    // Like reservedatum, buchungsdatum falls back to the day-zero text for an invalid date.
    EXPECT_EQ(werttext::buchungsdatum(QDate()), QStringLiteral("30.12.1899"));
}

// reservezahl writes the float with up to 15 significant digits and a comma, and uses exponent
// form for large values. So 0.1f shows its binary error as "0,100000001490116".
TEST(Werttext, Numbers)
{
    EXPECT_EQ(werttext::ganzzahl(0), QStringLiteral("0"));
    EXPECT_EQ(werttext::ganzzahl(-42), QStringLiteral("-42"));
    EXPECT_EQ(werttext::ganzzahl(101001), QStringLiteral("101001"));

    struct Fall { float wert; const char* text; };
    const Fall faelle[] = {
        {0.0f, "0"}, {2.5f, "2,5"}, {-3.0f, "-3"}, {0.1f, "0,100000001490116"}, {1e20f, "1,00000002004088e+20"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(werttext::reservezahl(f.wert), QString::fromLatin1(f.text)) << f.text;
}

// wertetexte turns a record into one text per field, in file order. Fields left unset write either
// "0" or "" depending on their kind, and the amount -1999 cents becomes "-19,99".
TEST(Satzformen, FieldsInFileOrder)
{
    BuchungZeile b;
    b.BELEGNUMMER = 17;
    b.DATUM = QDate(2023, 6, 1);
    b.BETRAG = Money::fromCents(-1999);
    b.BEMERKUNG = QStringLiteral("Text");
    b.W_ANTEIL = Anteil::ausProzent(100);
    b.W_BETRAG = Money::fromCents(-1999);
    b.ANGELEGT_VON = QStringLiteral("Anna");
    b.ANGELEGT_DATUM = QDate(2023, 6, 2);
    b.ANGELEGT_ZEIT = QTime(7, 30);
    const QStringList w = wertetexte(b);
    // The size is asserted first, so a wrong field count is reported as such and the list compare
    // is skipped.
    ASSERT_EQ(w.size(), kFelderBuchung);
    EXPECT_EQ(w, (QStringList{"17", "01.06.2023", "-19,99", "Text", "0", "", "0", "", "0", "0", "100", "-19,99", "0", "0",
                              "0", "0", "0", "Anna", "02.06.2023", "07:30", "", "", "", "", "", "", "0"}));

    KontenplanZeile k;
    k.KONTONUMMER = 999;
    const QStringList kw = wertetexte(k);
    ASSERT_EQ(kw.size(), kFelderKontenplan);
    // Only the account number is set, and every other chart field writes "".
    EXPECT_EQ(kw, (QStringList{"999", "", "", "", "", "", "", "", "", "", "", ""}));

    EXPECT_EQ(wertetexte(VereinStammZeile{}).size(), kFelderStamm);
    EXPECT_EQ(wertetexte(AuditLogZeile{}).size(), kFelderAuditLog);

    VereinStammZeile s;
    s.VEREINSNUMMER = QStringLiteral("12345");
    s.VEREINSNAME = QStringLiteral("Name");
    s.VERSION = QStringLiteral("V");
    const QStringList sw = wertetexte(s);
    EXPECT_EQ(sw.mid(0, 3), (QStringList{"12345", "Name", "V"}));
    // In the club record, the eleven fields from position 28 hold zeros and three day-zero date
    // texts.
    EXPECT_EQ(sw.mid(28, 11), (QStringList{"0", "0", "0", "0", "0", "30.12.1899", "30.12.1899", "30.12.1899", "0", "0", "0"}));
}
