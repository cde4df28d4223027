/*
 * Checks the fiscal-year helpers. grenzen turns a German month name and a year into the first and
 * last day of the fiscal year; it gives no value for a name written any other way. datumErmitteln
 * places a day and month given as text inside that fiscal year: months before the start month
 * belong to the next calendar year. Impossible dates and malformed text give the marker date from
 * ungueltig().
 */
#include "core/Wirtschaftsjahr.h"

#include <gtest/gtest.h>

using namespace wirtschaftsjahr;

TEST(Wirtschaftsjahr, BoundsOfEveryStartMonth)
{
    struct Case { const char* monat; int jahr; QDate beginn; QDate ende; };
    // The end is the day before the start month of the next year, so a March start in 2023 ends on
    // 2024-02-29.
    const Case cases[] = {
        {"Januar", 2024, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"Februar", 2024, QDate(2024, 2, 1), QDate(2025, 1, 31)},
        {"März", 2023, QDate(2023, 3, 1), QDate(2024, 2, 29)},
        {"März", 2024, QDate(2024, 3, 1), QDate(2025, 2, 28)},
        {"März", 2099, QDate(2099, 3, 1), QDate(2100, 2, 28)}, // 2100 is no leap year
        {"März", 1999, QDate(1999, 3, 1), QDate(2000, 2, 29)}, // 2000 is one
        {"April", 2024, QDate(2024, 4, 1), QDate(2025, 3, 31)},
        {"Mai", 2024, QDate(2024, 5, 1), QDate(2025, 4, 30)},
        {"Juli", 2024, QDate(2024, 7, 1), QDate(2025, 6, 30)},
        {"Dezember", 2024, QDate(2024, 12, 1), QDate(2025, 11, 30)},
    };
    for (const auto& c : cases) {
        const auto g = grenzen(QString::fromUtf8(c.monat), c.jahr);
        ASSERT_TRUE(g.has_value()) << c.monat;
        EXPECT_EQ(g->beginn, c.beginn) << c.monat << c.jahr;
        EXPECT_EQ(g->ende, c.ende) << c.monat << c.jahr;
    }
    // Only the exact spelling is accepted, with its umlaut and capital letter; an empty name is
    // refused as well.
    EXPECT_FALSE(grenzen(QStringLiteral("Maerz"), 2024).has_value());
    EXPECT_FALSE(grenzen(QStringLiteral("januar"), 2024).has_value());
    EXPECT_FALSE(grenzen(QString(), 2024).has_value());
}

TEST(Wirtschaftsjahr, DatumErmittelnPutsDayAndMonthIntoTheFiscalYear)
{
    struct Case { const char* start; int jahr; const char* tag; const char* monat; QDate expected; };
    const QDate bad = ungueltig();
    // For example, with an April 2024 start, day 15 of month 3 lies before April and so lands in
    // 2025. Day 29 of month 2 is checked against the leap year of the calendar year it lands in,
    // not against the start year.
    const Case cases[] = {
        // January: every valid day lands in J
        {"Januar", 2024, "1", "1", QDate(2024, 1, 1)},
        {"Januar", 2024, "31", "12", QDate(2024, 12, 31)},
        {"Januar", 2024, "05", "04", QDate(2024, 4, 5)},
        {"Januar", 2024, "29", "2", QDate(2024, 2, 29)},
        {"Januar", 2023, "29", "2", bad},
        // April 2024: up to March the next calendar year
        {"April", 2024, "15", "3", QDate(2025, 3, 15)},
        {"April", 2024, "1", "4", QDate(2024, 4, 1)},
        {"April", 2024, "31", "12", QDate(2024, 12, 31)},
        {"April", 2024, "15", "02", QDate(2025, 2, 15)},
        // July
        {"Juli", 2024, "30", "6", QDate(2025, 6, 30)},
        {"Juli", 2024, "1", "7", QDate(2024, 7, 1)},
        // March around leap years: February belongs to J+1
        {"März", 2023, "29", "2", QDate(2024, 2, 29)},
        {"März", 2024, "29", "2", bad},
        {"März", 2024, "28", "2", QDate(2025, 2, 28)},
        {"März", 2024, "1", "3", QDate(2024, 3, 1)},
        // invalid input
        {"Januar", 2024, "31", "4", bad},
        {"Januar", 2024, "0", "5", bad},
        {"Januar", 2024, "1", "13", bad},
        {"Januar", 2024, "1a", "5", bad},
        {"Januar", 2024, "", "5", bad},
        {"Januar", 2024, " 1", "5", bad},
        {"Januar", 2024, "-1", "5", bad},
        {"Januar", 2024, "+1", "5", bad},
        {"Januar", 2024, "001", "5", bad},
        {"Januar", 2024, "\xd9\xa1", "5", bad}, // a digit of another script
    };
    for (const auto& c : cases) {
        const auto g = grenzen(QString::fromUtf8(c.start), c.jahr);
        ASSERT_TRUE(g.has_value());
        // The start date from grenzen is passed together with the year, so each case builds its
        // own fiscal year.
        EXPECT_EQ(datumErmitteln(QString::fromUtf8(c.tag), QString::fromUtf8(c.monat), g->beginn, c.jahr), c.expected)
            << c.start << " " << c.jahr << " " << c.tag << "." << c.monat;
    }
    // The marker for an invalid date is the fixed date 1901-01-01 and not a null QDate.
    EXPECT_EQ(bad, QDate(1901, 1, 1));
}
