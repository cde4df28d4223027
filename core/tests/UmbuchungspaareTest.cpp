/*
 * Checks umbuchungenPaaren against hand-made cases and against the direct walk in
 * UmbuchungenQuadratisch.h on generated stock. The result holds one entry per row, in row order:
 * the key of the row that opened its pair, or the row's own key when no mirror was found. A mirror
 * must swap financial and counter account, match club, day, text and reversal state, and carry the
 * negated amount.
 */
#include "core/Umbuchungspaare.h"
#include "UmbuchungenQuadratisch.h"

#include <gtest/gtest.h>

namespace {

// Builds a row on the given day of March 2024. Amounts are in cents, with a negative sign for the
// outgoing side.
Umbuchungszeile zeile(int key, int fin, int gegen, std::int64_t cent, const char* text = "Umbuchung", int tag = 5,
                      const char* verein = "123456")
{
    return {key, QString::fromUtf8(verein), QDate(2024, 3, tag), QString::fromUtf8(text), cent, fin, gegen};
}

// Takes a copy, so a reversed row can be built from the same arguments as a live one.
Umbuchungszeile storniert(Umbuchungszeile z)
{
    z.storniert = true;
    return z;
}

} // namespace

TEST(Umbuchungspaare, PairsAsTheWalkInKeyOrderDoes)
{
    struct Case {
        const char* name;
        std::vector<Umbuchungszeile> zeilen;
        std::vector<int> paar;
    };
    // In "two identical transfers", row 1 takes row 3, the first unpaired mirror, and row 2 is
    // left with row 4, so the result is {1, 2, 1, 2}. In "reversed and entered again", live 1
    // skips reversed 2 and pairs with live 4; reversed 2 pairs with reversed 3, and 5 with 6.
    const Case cases[] = {
        {"simple pair", {zeile(1, 100, 101, -5000), zeile(2, 101, 100, 5000)}, {1, 1}},
        {"two identical transfers on one day",
         {zeile(1, 100, 101, -5000), zeile(2, 100, 101, -5000), zeile(3, 101, 100, 5000), zeile(4, 101, 100, 5000)},
         {1, 2, 1, 2}},
        {"mirror missing", {zeile(7, 100, 101, -5000)}, {7}},
        {"one cent apart", {zeile(1, 100, 101, -5000), zeile(2, 101, 100, 5001)}, {1, 2}},
        {"other text", {zeile(1, 100, 101, -5000, "A"), zeile(2, 101, 100, 5000, "B")}, {1, 2}},
        {"other day", {zeile(1, 100, 101, -5000, "A", 5), zeile(2, 101, 100, 5000, "A", 6)}, {1, 2}},
        {"other club", {zeile(1, 100, 101, -5000, "A", 5, "11111"), zeile(2, 101, 100, 5000, "A", 5, "22222")}, {1, 2}},
        {"partner on another account", {zeile(1, 100, 101, -5000), zeile(2, 102, 100, 5000)}, {1, 2}},
        // the partner's counter account must be the row's financial account
        {"partner's counter account another account", {zeile(1, 100, 101, -5000), zeile(2, 101, 105, 5000)}, {1, 2}},
        // a live row never pairs with a reversed one, which the reversal of a transfer would miss
        {"reversed mirror of a live row", {zeile(1, 100, 101, -5000), storniert(zeile(2, 101, 100, 5000))}, {1, 2}},
        {"reversed pair", {storniert(zeile(1, 100, 101, -5000)), storniert(zeile(2, 101, 100, 5000))}, {1, 1}},
        // entered again the same day after a reversal: the live rows first in key order
        {"reversed and entered again",
         {zeile(1, 100, 101, -5000), storniert(zeile(2, 101, 100, 5000)), storniert(zeile(3, 100, 101, -5000)),
          zeile(4, 101, 100, 5000), storniert(zeile(5, 100, 101, 5000)), storniert(zeile(6, 101, 100, -5000))},
         {1, 2, 2, 1, 5, 5}},
        {"the partner may come first in the list of its account",
         {zeile(3, 101, 100, 5000), zeile(4, 100, 101, -5000)}, {3, 3}},
        {"three rows, one pair", {zeile(1, 100, 101, -5000), zeile(2, 101, 100, 5000), zeile(3, 101, 100, 5000)}, {1, 1, 3}},
        {"zero amount on its own account", {zeile(1, 100, 100, 0), zeile(2, 100, 100, 0)}, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(umbuchungenPaaren(c.zeilen), c.paar) << c.name;
        EXPECT_EQ(umbuchungenPaarenQuadratisch(c.zeilen), c.paar) << c.name;
    }
}

TEST(Umbuchungspaare, SameResultAsTheDirectWalkOnAMixedStock)
{
    // 1500 transfers per seed with orphans, near misses and reversals; both methods must agree
    // entry for entry.
    for (unsigned seed : {1u, 7u, 42u}) {
        const auto z = umbuchungsBestand(1500, seed);
        EXPECT_EQ(umbuchungenPaaren(z), umbuchungenPaarenQuadratisch(z)) << seed;
    }
}
