/*
 * Checks that the formats functions write dates, times, numbers and amounts in fixed German forms,
 * whatever the default locale is. It also checks that the parsers reject every other form,
 * including impossible dates.
 */
#include "platform/base/Formate.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(Formate, FixedFormatsWhateverTheLocale)
{
    // A US English default would show any dependence on the locale; the C locale is set again at
    // the end so other tests are not affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formats::formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(formats::formatDate(QDate()), QString());
    EXPECT_EQ(formats::formatDate(QDate(1899, 12, 30)), QStringLiteral("30.12.1899"));
    EXPECT_EQ(formats::formatDate(QDate(812, 1, 2)), QStringLiteral("02.01.0812"));
    EXPECT_EQ(formats::formatTime(QTime(9, 7, 59)), QStringLiteral("09:07"));
    EXPECT_EQ(*formats::parseNumber(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(*formats::parseNumber(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_FALSE(formats::parseNumber(QStringLiteral("12.5")).has_value());
    EXPECT_EQ(formats::formatCurrency(Money::fromCents(-123456)), QStringLiteral("-1.234,56 €"));
    // Rounded to two places, -0.001 gives zero, and the result carries no minus sign.
    EXPECT_EQ(formats::formatNumber(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(formats::formatNumber(1234.5, 2, true), QStringLiteral("1.234,50"));
    QLocale::setDefault(QLocale::c());
}

TEST(Formate, ParsesDatesStrictly)
{
    struct Case { const char* text; QDate expected; };
    // Day and month may lack a leading zero, but the year must have four digits. A date that does
    // not exist fails, such as 29 February in 2023 or 31 April. value_or(QDate()) lets a rejected
    // text compare equal to an invalid date.
    const Case cases[] = {
        {"05.03.2024", QDate(2024, 3, 5)},
        {"5.3.2024", QDate(2024, 3, 5)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2023", QDate()},
        {"31.04.2024", QDate()},
        {"2024-03-05", QDate()},
        {"05.03.24", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        const auto d = formats::parseDate(QString::fromUtf8(c.text));
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.text;
    }
    EXPECT_EQ(formats::parseTime(QStringLiteral("9:07")).value(), QTime(9, 7));
    EXPECT_FALSE(formats::parseTime(QStringLiteral("25:00")).has_value());
}
