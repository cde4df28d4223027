// What makes a booking locked: the program's test and its statements' conditions.
#include "DataConBasis.h"

#include "core/Festschreibung.h"

// The engine compares ' ' = '' as true and C++ does not: both forms must come to the same
// answer for every stamp a row can carry, a backup's stamp of blanks among them.
TEST_F(DataConTest, LockedIsTheSameInTheProgramAndInItsStatements)
{
    starten();
    struct Fall {
        const char* wert; // as SQL
        bool gesperrt;
    };
    const Fall faelle[] = {
        {"NULL", false},  {"''", false},          {"' '", false},          {"'     '", false},
        {"'System'", true}, {"' Anna  '", true}, {"ASCII_CHAR(9)", true}, {"'.'", true},
    };
    int schluessel = 0;
    for (const Fall& f : faelle)
        buchung(++schluessel, "123456", 2024, "2024-03-01", 100, 200, "1", "Stempel", "NULL", f.wert);

    const auto gewaehlt = [&](const QString& bedingung, int s) {
        return anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1 AND %2").arg(s).arg(bedingung)) == 1;
    };
    schluessel = 0;
    for (const Fall& f : faelle) {
        ++schluessel;
        db::Query& q = dc->Query_Help;
        q.close();
        ASSERT_TRUE(q.open(QStringLiteral("SELECT FESTGESCHRIEBEN_VON FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(schluessel)));
        const QString stempel = q.fieldAt(0).asString();
        q.close();
        EXPECT_EQ(festschreibung::istFestgeschrieben(stempel), f.gesperrt) << f.wert;
        EXPECT_EQ(gewaehlt(festschreibung::festgeschriebenBedingung(), schluessel), f.gesperrt) << f.wert;
        EXPECT_EQ(gewaehlt(festschreibung::offenBedingung(), schluessel), !f.gesperrt) << f.wert;
    }
}

TEST(Festschreibung, ALockWithoutAUserNameIsStampedSystem)
{
    for (const char* name : {"", " ", "   ", "\t"})
        EXPECT_EQ(festschreibung::Sperrname(QString::fromLatin1(name)), QStringLiteral("System")) << '"' << name << '"';
    EXPECT_EQ(festschreibung::Sperrname(QStringLiteral(" Anna ")), QStringLiteral(" Anna "));
}
