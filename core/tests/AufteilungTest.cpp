#include "core/Aufteilung.h"

#include <gtest/gtest.h>
#include <optional>

using namespace aufteilung;

namespace {

Money geld(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

struct Fall {
    const char* betrag;
    Anteile anteile;
    const char* i;
    const char* w;
    const char* z;
    const char* v;
    std::optional<Bereich> restBei;
    int ganzes = kProzent;
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.betrag << " bei I " << f.anteile.I << " W " << f.anteile.W << " Z " << f.anteile.Z << " V " << f.anteile.V;
}

void erwarte(const Aufteilung& a, const Fall& f)
{
    EXPECT_EQ(a.betraege.I, geld(f.i));
    EXPECT_EQ(a.betraege.W, geld(f.w));
    EXPECT_EQ(a.betraege.Z, geld(f.z));
    EXPECT_EQ(a.betraege.V, geld(f.v));
    EXPECT_EQ(a.restBei, f.restBei);
}

} // namespace

class Speichern : public ::testing::TestWithParam<Fall> {};

// The stored amounts: half to even on the cents, the remainder to I, else V, else Z, never W;
// shares that add up to the whole give areas that add up to the amount.
TEST_P(Speichern, AmountsAndRemainder)
{
    const Fall& f = GetParam();
    const Aufteilung a = Aufteilen(geld(f.betrag), f.anteile, f.ganzes);
    erwarte(a, f);
    if (f.anteile.Summe() == f.ganzes) {
        EXPECT_EQ(a.betraege.Summe(), geld(f.betrag));
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, Speichern,
                         ::testing::Values(
                             // 512,5 cents rounds down to even, the cent left goes to I
                             Fall{"10,25", {50, 25, 25, 0}, "5,13", "2,56", "2,56", "0", Bereich::I},
                             Fall{"-10,25", {50, 25, 25, 0}, "-5,13", "-2,56", "-2,56", "0", Bereich::I},
                             // W never takes the remainder; with I and V at 0 it goes to Z
                             Fall{"0,75", {0, 50, 50, 0}, "0", "0,38", "0,37", "0", Bereich::Z},
                             Fall{"1,09", {50, 50, 0, 0}, "0,55", "0,54", "0", "0", Bereich::I},
                             Fall{"0,25", {50, 50, 0, 0}, "0,13", "0,12", "0", "0", Bereich::I},
                             // V comes before Z
                             Fall{"0,03", {0, 0, 50, 50}, "0", "0", "0,02", "0,01", Bereich::V},
                             Fall{"100,00", {33, 33, 34, 0}, "33", "33", "34", "0", std::nullopt},
                             Fall{"10,00", {33, 33, 33, 1}, "3,30", "3,30", "3,30", "0,10", std::nullopt},
                             Fall{"0,01", {0, 100, 0, 0}, "0", "0,01", "0", "0", std::nullopt},
                             Fall{"1,00", {0, 50, 50, 0}, "0", "0,50", "0,50", "0", std::nullopt},
                             // a transfer: no split, the amount belongs to no area
                             Fall{"-50,00", {0, 0, 0, 0}, "0", "0", "0", "0", std::nullopt},
                             Fall{"9999999999,99", {50, 50, 0, 0}, "4999999999,99", "5000000000", "0", "0", Bereich::I},
                             // every area rounds to 0: the cents go to the first of I, V, Z with a share
                             Fall{"0,02", {25, 25, 25, 25}, "0,02", "0", "0", "0", Bereich::I},
                             Fall{"-0,01", {0, 50, 50, 0}, "0", "0", "-0,01", "0", Bereich::Z},
                             Fall{"0,01", {0, 50, 0, 50}, "0", "0", "0", "0,01", Bereich::V},
                             // old shares with two decimals, in hundredths of a percent
                             Fall{"100,00", {3333, 6667, 0, 0}, "33,33", "66,67", "0", "0", std::nullopt, kHundertstelProzent},
                             Fall{"0,07", {2500, 2500, 2500, 2500}, "0,01", "0,02", "0,02", "0,02", Bereich::I, kHundertstelProzent},
                             Fall{"10,01", {3333, 3333, 3334, 0}, "3,33", "3,34", "3,34", "0", Bereich::I, kHundertstelProzent}));

class Anzeige : public ::testing::TestWithParam<Fall> {};

// While the shares do not add up to 100, nothing is moved.
TEST_P(Anzeige, RemainderOnlyAtOneHundred)
{
    const Fall& f = GetParam();
    erwarte(Anzeigen(geld(f.betrag), f.anteile), f);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Anzeige,
                         ::testing::Values(Fall{"0,25", {50, 50, 0, 0}, "0,13", "0,12", "0", "0", Bereich::I},
                                           Fall{"0,25", {50, 0, 0, 0}, "0,12", "0", "0", "0", std::nullopt},
                                           Fall{"10,25", {50, 25, 25, 20}, "5,12", "2,56", "2,56", "2,05", std::nullopt}));

TEST(Aufteilung, EachAreaOnItsOwnMovesNoRemainder)
{
    // the saved booking has I 5,13; computed area by area the cent is missing
    const Betraege b = Einzeln(-geld("10,25"), {50, 25, 25, 0});
    EXPECT_EQ(b.I, -geld("5,12"));
    EXPECT_EQ(b.W, -geld("2,56"));
    EXPECT_EQ(b.Z, -geld("2,56"));
    EXPECT_EQ(b.Summe(), -geld("10,24"));
}

TEST(Aufteilung, StillToDistributeInWholePercent)
{
    const std::pair<Anteile, std::optional<int>> faelle[] = {
        {{0, 0, 0, 0}, std::nullopt}, {{50, 50, 0, 0}, std::nullopt}, {{33, 33, 33, 0}, 1},
        {{100, 20, 0, 0}, -20},       {{0, 0, 0, 1}, 99},
    };
    for (const auto& [anteile, rest] : faelle)
        EXPECT_EQ(NochZuVerteilen(anteile), rest) << anteile.Summe();
}

// How far an area amount may lie from its whole share: one percentage point, one more for
// each other area at 1 %, a cent for each area with a share; nothing without a share.
TEST(Aufteilung, AnAreaAmountFitsItsShareWithinTheAllowance)
{
    struct Fall {
        const char* betrag;
        Anteile anteile;
        Bereich bereich;
        const char* bereichsbetrag;
        bool passt;
    };
    const Fall faelle[] = {
        {"100,00", {50, 50, 0, 0}, Bereich::I, "51,02", true},
        {"100,00", {50, 50, 0, 0}, Bereich::I, "51,03", false},
        {"100,00", {50, 50, 0, 0}, Bereich::I, "48,98", true},
        {"-100,00", {50, 50, 0, 0}, Bereich::W, "-51,02", true},
        {"-100,00", {50, 50, 0, 0}, Bereich::W, "-51,03", false},
        // the converter's 33,33 % kept under 33 %
        {"100,00", {33, 67, 0, 0}, Bereich::I, "33,33", true},
        // two others lifted to 1 %: three points and three cents
        {"100,00", {1, 1, 98, 0}, Bereich::Z, "99,20", true},
        {"100,00", {1, 1, 98, 0}, Bereich::Z, "101,03", true},
        {"100,00", {1, 1, 98, 0}, Bereich::Z, "101,04", false},
        {"100,00", {1, 1, 1, 97}, Bereich::V, "99,10", true},
        // the lifted share itself has one other at 1 %
        {"100,00", {1, 1, 98, 0}, Bereich::I, "3,03", true},
        {"100,00", {1, 1, 98, 0}, Bereich::I, "3,04", false},
        {"100,00", {1, 99, 0, 0}, Bereich::I, "2,02", true},
        {"100,00", {1, 99, 0, 0}, Bereich::I, "2,03", false},
        {"0,01", {0, 100, 0, 0}, Bereich::W, "0,01", true},
        {"100,00", {0, 100, 0, 0}, Bereich::I, "0,01", false},
        {"100,00", {0, 100, 0, 0}, Bereich::I, "0", true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(PasstZumAnteil(geld(f.betrag), f.anteile, f.bereich, geld(f.bereichsbetrag)), f.passt)
            << f.betrag << " " << f.bereichsbetrag << " in " << int(f.bereich);
}
