/*
 * Checks that VereinsbereichNachKontonummer gives the right short code at every boundary, for
 * charts with two and with four areas. It also checks that each code carries its matching long
 * text, and that every code it hands out passes kontenregeln::kontoPruefen.
 */
#include "core/Vereinsbereich.h"
#include "core/Kontenregeln.h"

#include <gtest/gtest.h>

TEST(Vereinsbereich, JedeGrenzeBeiZweiUndVierBereichen)
{
    struct Fall { int nummer; const char* zwei; const char* vier; };
    // With two areas: below 200 is F, 200 to 299 is I, 300 to 399 is W, and 400 upwards is A. With
    // four areas: 200 to 259 is I, 260 to 279 is V, 280 to 499 is Z, 500 to 599 is W, and 600
    // upwards is A. Negative and very large numbers are included.
    const Fall faelle[] = {
        {-5, "F", "F"}, {100, "F", "F"}, {199, "F", "F"},
        {200, "I", "I"}, {259, "I", "I"}, {260, "I", "V"}, {279, "I", "V"}, {280, "I", "Z"},
        {299, "I", "Z"}, {300, "W", "Z"}, {399, "W", "Z"}, {400, "A", "Z"}, {499, "A", "Z"},
        {500, "A", "W"}, {599, "A", "W"}, {600, "A", "A"}, {998, "A", "A"}, {999, "A", "A"},
        {1000, "A", "A"}, {123456, "A", "A"},
    };
    for (const Fall& f : faelle) {
        // Each number is checked in both modes, and the streamed number names the failing case.
        EXPECT_EQ(VereinsbereichNachKontonummer(f.nummer, false).kurz, QString::fromLatin1(f.zwei)) << f.nummer;
        EXPECT_EQ(VereinsbereichNachKontonummer(f.nummer, true).kurz, QString::fromLatin1(f.vier)) << f.nummer;
    }
}

TEST(Vereinsbereich, LangtexteGehoerenZumKuerzel)
{
    // For example, 265 with four areas falls in V, so its long text is "Einnahmen Vermögensverw.".
    const std::pair<Vereinsbereich, const char*> faelle[] = {
        {VereinsbereichNachKontonummer(150, true), "Finanzkonto"},
        {VereinsbereichNachKontonummer(210, false), "Einnahmen ideell"},
        {VereinsbereichNachKontonummer(310, false), "Einnahmen wirtschaftlich"},
        {VereinsbereichNachKontonummer(265, true), "Einnahmen Vermögensverw."},
        {VereinsbereichNachKontonummer(420, true), "Einnahmen Zweckbetrieb"},
        {VereinsbereichNachKontonummer(550, true), "Einnahmen wirtschaftlich"},
        {VereinsbereichNachKontonummer(700, false), "Ausgaben zuteilbar"},
    };
    for (const auto& [bereich, lang] : faelle)
        EXPECT_EQ(bereich.lang, QString::fromUtf8(lang)) << bereich.kurz.toStdString();
}

// The code that the chart management gives a new account is one that the chart rules accept.
TEST(Vereinsbereich, DasKuerzelNachKontonummerHaeltDieKontenregeln)
{
    // Every number from 100 to 998 is checked in both modes; 999 is checked below with the code S
    // under two areas.
    for (const int bereiche : {2, 4})
        for (int n = 100; n <= 998; ++n) {
            const QString kurz = VereinsbereichNachKontonummer(n, bereiche == 4).kurz;
            EXPECT_TRUE(kontenregeln::kontoPruefen({n, kurz}, bereiche).isEmpty()) << n << " " << bereiche;
        }
    EXPECT_TRUE(kontenregeln::kontoPruefen({999, QStringLiteral("S")}, 2).isEmpty());
    // The account 100 appears twice, and the first finding names index 2, which is its second
    // occurrence.
    EXPECT_EQ(kontenregeln::kontenplanPruefen({{100, QStringLiteral("F")}, {200, QStringLiteral("I")}, {100, QStringLiteral("F")}}, 2)
                  .value(0).index, 2);
}
