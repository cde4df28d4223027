/*
 * Checks Money, an amount kept as an integer with four decimal places, so raw 12345 stands for
 * 1,2345. Cents, whole euros and proportional shares are rounded half to even. Amounts are written
 * with or without thousands points and in a shortest form. Text is read in two ways: parse() takes
 * a choice of decimal places, and parseEingabe() reads what is typed into an amount field.
 */
#include "platform/base/Money.h"

#include <gtest/gtest.h>

TEST(Money, RoundsHalfToEvenOnTheScaledInteger)
{
    struct Case { std::int64_t raw; std::int64_t cents; };
    // Ties are rounded the same way on both sides of zero: -50 and 50 both give 0, -150 and 150
    // give -2 and 2.
    const Case cases[] = {
        {12345, 123},   // 1,2345 -> 1,23
        {12350, 124},   // 1,2350 -> 1,24 (3 is odd)
        {12250, 122},   // 1,2250 -> 1,22 (2 is even)
        {12251, 123},
        {-12350, -124},
        {-12250, -122},
        {-50, 0},       // -0,0050 -> 0
        {-150, -2},
        {50, 0},
        {150, 2},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).cents(), c.cents) << c.raw;

    // whole euros by the same rule
    struct Whole { std::int64_t raw; std::int64_t euros; };
    // 25000 is 2,5 and goes to the even 2, while 35000 is 3,5 and goes to 4. 25001 lies just above
    // the half and gives 3, and 4999 lies below it and gives 0.
    const Whole wholes[] = {{25000, 2}, {35000, 4}, {-25000, -2}, {-35000, -4}, {25001, 3}, {4999, 0}, {-4999, 0}};
    for (const auto& w : wholes)
        EXPECT_EQ(Money::fromRaw(w.raw).euros(), w.euros) << w.raw;
}

TEST(Money, SumsStayExactWhereDoubleDrifts)
{
    Money sum;
    double dsum = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += *Money::parse(QStringLiteral("0,10"));
        dsum += 0.10;
    }
    EXPECT_EQ(sum, Money::fromCents(10000));
    EXPECT_NE(dsum, 100.0); // the reason the type exists
}

TEST(Money, AreaShareRoundsToCents)
{
    // 10,01 * 33 / 100 = 3,3033 -> 3,30 ; 0,05 * 50 / 100 = 0,025 -> 0,02 (half to even)
    EXPECT_EQ(Money::fromCents(1001).mulDivToCents(33, 100), Money::fromCents(330));
    EXPECT_EQ(Money::fromCents(5).mulDivToCents(50, 100), Money::fromCents(2));
    // 15 × 50 / 100 = 7,5 cents goes to the even 8, and -15 gives -8 by the same rule.
    EXPECT_EQ(Money::fromCents(15).mulDivToCents(50, 100), Money::fromCents(8));
    EXPECT_EQ(Money::fromCents(-15).mulDivToCents(50, 100), Money::fromCents(-8));
}

TEST(Money, GermanText)
{
    struct Case { std::int64_t cents; const char* withPoints; const char* plain; };
    const Case cases[] = {
        {0, "0,00", "0,00"},
        {5, "0,05", "0,05"},
        {-5, "-0,05", "-0,05"},
        {123456, "1.234,56", "1234,56"},
        {-123456789, "-1.234.567,89", "-1234567,89"},
        {100000, "1.000,00", "1000,00"},
        {99999, "999,99", "999,99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromCents(c.cents).toString(), QString::fromUtf8(c.withPoints));
        EXPECT_EQ(Money::fromCents(c.cents).toString(false), QString::fromUtf8(c.plain));
    }
    // toString4 keeps all four decimal places, where toString rounds to cents.
    EXPECT_EQ(Money::fromRaw(-12345).toString4(), QStringLiteral("-1,2345"));
}

TEST(Money, ParsesGermanInput)
{
    struct Case { const char* text; int decimals; bool ok; std::int64_t raw; };
    // The decimals argument sets the precision that the text is rounded to before it is stored in
    // four places. "0,125" with 2 gives 0,12, which is raw 1200. "1,23456" with 4 gives 1,2346,
    // which is raw 12346. Thousands points are read only between groups of three.
    const Case cases[] = {
        {"12,5", 4, true, 125000},
        {"12,50", 2, true, 125000},
        {"1.234,56", 2, true, 12345600},
        {"1.234.567", 2, true, 12345670000},
        {"-0,05", 2, true, -500},
        {" 7 ", 2, true, 70000},
        {"+3,1", 2, true, 31000},
        {",5", 2, true, 5000},
        {"0,125", 2, true, 1200},     // half to even
        {"0,135", 2, true, 1400},
        {"0,1250001", 2, true, 1300}, // every digit counts, not rounded twice
        {"1,23456", 4, true, 12346},
        {"12.5", 2, false, 0},        // a point is no decimal separator
        {"1.23,4", 2, false, 0},
        {"1234.567", 2, false, 0},
        {"1,2,3", 2, false, 0},
        {"", 2, false, 0},
        {"-", 2, false, 0},
        {"abc", 2, false, 0},
        {"12e3", 2, false, 0},
        {"\xd9\xa3", 2, false, 0},     // Arabic-Indic digit
    };
    for (const auto& c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.text), c.decimals);
        ASSERT_EQ(m.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m->raw(), c.raw) << c.text;
        }
    }
}

TEST(Money, ReadsWhatIsTypedIntoAnAmountField)
{
    struct Case { const char* text; bool ok; std::int64_t cents; };
    // raw is compared with cents × 100, so parseEingabe() rounds to cents. A minus sign may stand
    // before the number or after it, but not both.
    const Case cases[] = {
        {"12,5-", true, -1250},     // a trailing minus moves to the front
        {"150,75-", true, -15075},
        {"-5", true, -500},
        {"+3", true, 300},
        {"0,545", true, 54},        // half to even on the exact decimal
        {"12,345", true, 1234},
        {"12,355", true, 1236},
        {"1234,567", true, 123457},
        // thousands points as the program shows amounts, between groups of three before the comma
        {"2.000,00", true, 200000},
        {"1.234,5", true, 123450},
        {"12.345", true, 1234500},  // twelve thousand three hundred forty-five
        {"1.234.567,89", true, 123456789},
        {"+1.000,00", true, 100000},
        {"1.234,5-", true, -123450},
        {"1.23,4", false, 0},
        {"12.34", false, 0},
        {"1.2345", false, 0},
        {"1234.567", false, 0},
        {"0.500", false, 0},
        {"-0.500", false, 0},
        {".5", false, 0},
        {"1.", false, 0},
        {"1..234", false, 0},
        {"1,234.5", false, 0},
        {"0,5", true, 50},
        {"12-5", false, 0},
        {"-12,5-", false, 0},
        {"--", false, 0},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        const auto m = Money::parseEingabe(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m->raw(), c.cents * 100) << c.text;
        }
    }
}

TEST(Money, ShortestForm)
{
    struct Case { std::int64_t raw; const char* text; };
    // Trailing zeros and a comma left with nothing after it are dropped, and the smallest unit,
    // raw 1, is written as "0,0001".
    const Case cases[] = {
        {125000, "12,5"}, {0, "0"}, {-50000, "-5"}, {12345600, "1234,56"}, {1, "0,0001"}, {-1000, "-0,1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).toKurzform(), QString::fromUtf8(c.text));
}
