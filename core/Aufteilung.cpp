/*
 * Splits Money amounts over the four areas I, W, Z, V by integer shares, and turns shares of two
 * decimals into whole percentages. Einzeln rounds each area on its own. Aufteilen then puts the
 * gap to the full amount on one of I, V, Z, and Anzeigen does so only when the shares sum to 100.
 * GanzeAnteile and NochZuVerteilen work on shares alone, while PasstZumAnteil checks one stored
 * area amount against its share. kAnteil and kBereiche both follow the enum order I, W, Z, V, so a
 * Bereich cast to int indexes both.
 */
#include "core/Aufteilung.h"

#include <algorithm>
#include <array>

namespace aufteilung {

Money Bereichsbetrag(Money betrag, int anteil, int ganzes) { return betrag.mulDivToCents(anteil, ganzes); }

Betraege Einzeln(Money betrag, const Anteile& a, int ganzes)
{
    return {Bereichsbetrag(betrag, a.I, ganzes), Bereichsbetrag(betrag, a.W, ganzes), Bereichsbetrag(betrag, a.Z, ganzes),
            Bereichsbetrag(betrag, a.V, ganzes)};
}

Aufteilung Aufteilen(Money betrag, const Anteile& a, int ganzes)
{
    Aufteilung out{Einzeln(betrag, a, ganzes), std::nullopt};
    // Example: 0.10 at 25/25/25/25 gives 0.025 per area, rounded half to even to 0.02. The sum is
    // then 0.08 and rest is 0.02, which the first pass puts on I, making it 0.04.
    const Money rest = betrag - out.betraege.Summe();
    if (rest.isZero())
        return out;
    Betraege& b = out.betraege;
    struct Kandidat {
        Bereich bereich;
        Money* betrag;
        int anteil;
    };
    const Kandidat folge[] = {{Bereich::I, &b.I, a.I}, {Bereich::V, &b.V, a.V}, {Bereich::Z, &b.Z, a.Z}};
    // First an area that has an amount, else one whose share was too small for a cent.
    for (const bool nachBetrag : {true, false}) {
        for (const Kandidat& k : folge) {
            if (nachBetrag ? !k.betrag->isZero() : k.anteil != 0) {
                *k.betrag += rest;
                out.restBei = k.bereich;
                return out;
            }
        }
    }
    // Reached only when I, V and Z all have share 0; the remainder is then left out and the
    // amounts do not add up to betrag.
    return out;
}

Aufteilung Anzeigen(Money betrag, const Anteile& a)
{
    // A sum of 100 moves the remainder; any other sum shows each area rounded on its own.
    if (a.Summe() == 100)
        return Aufteilen(betrag, a);
    return {Einzeln(betrag, a), std::nullopt};
}

namespace {

// The share of an area, by the area's place in the order I, W, Z, V.
constexpr int Anteile::*kAnteil[] = {&Anteile::I, &Anteile::W, &Anteile::Z, &Anteile::V};
int& anteilVon(Anteile& a, Bereich b) { return a.*kAnteil[int(b)]; }
int anteilVon(const Anteile& a, Bereich b) { return a.*kAnteil[int(b)]; }

constexpr std::array<Bereich, 4> kBereiche = {Bereich::I, Bereich::W, Bereich::Z, Bereich::V};

// Absolute value taken on the widened 128-bit value, so the products below cannot overflow.
__int128 betragVon(__int128 x) { return x < 0 ? -x : x; }

} // namespace

Anteile GanzeAnteile(const Anteile& hundertstel)
{
    Anteile ganz;
    // Distributable only when the hundredths add up to exactly 10000 and none is negative.
    const bool verteilbar = hundertstel.Summe() == kHundertstelProzent
                            && std::all_of(kBereiche.begin(), kBereiche.end(),
                                           [&](Bereich b) { return anteilVon(hundertstel, b) >= 0; });
    if (!verteilbar) {
        for (Bereich b : kBereiche)
            anteilVon(ganz, b) = int(divRoundHalfEven(__int128(anteilVon(hundertstel, b)), kProzent));
        return ganz;
    }
    int fehlt = kProzent;
    std::array<bool, 4> angehoben{};
    for (std::size_t a = 0; a < kBereiche.size(); ++a) {
        const int h = anteilVon(hundertstel, kBereiche[a]);
        int& g = anteilVon(ganz, kBereiche[a]);
        // Example 5000, 4950, 30, 20: floors 50, 49, 0, 0. The last two are lifted to 1, so fehlt
        // is 100 − 101 = −1, and no share is raised. The reduction loop takes the 1 from I, giving
        // 49, 49, 1, 1.
        g = h / kProzent;
        if (g == 0 && h > 0) {
            g = 1;
            angehoben[a] = true;
        }
        fehlt -= g;
    }
    std::array<std::size_t, 4> folge = {0, 1, 2, 3};
    // stable_sort keeps the I, W, Z, V order among equal remainders, which decides ties in favour
    // of the first area.
    std::stable_sort(folge.begin(), folge.end(), [&](std::size_t x, std::size_t y) {
        return anteilVon(hundertstel, kBereiche[x]) % kProzent > anteilVon(hundertstel, kBereiche[y]) % kProzent;
    });
    for (std::size_t i = 0; fehlt > 0 && i < folge.size(); ++i)
        if (!angehoben[folge[i]]) {
            ++anteilVon(ganz, kBereiche[folge[i]]);
            --fehlt;
        }
    // Lifting can overshoot 100. Each step takes one percent from the currently largest whole
    // share, taking the first in I, W, Z, V on a tie.
    while (fehlt < 0) {
        Bereich groesster = Bereich::I;
        for (Bereich b : kBereiche)
            if (anteilVon(ganz, b) > anteilVon(ganz, groesster))
                groesster = b;
        --anteilVon(ganz, groesster);
        ++fehlt;
    }
    return ganz;
}

bool PasstZumAnteil(Money betrag, const Anteile& anteile, Bereich bereich, Money bereichsbetrag)
{
    const int anteil = anteilVon(anteile, bereich);
    if (anteil == 0)
        return bereichsbetrag.isZero();
    // punkte is one percentage point, plus one for every other area at exactly 1 %.
    int punkte = 1;
    int mitAnteil = 0;
    for (Bereich b : kBereiche) {
        mitAnteil += anteilVon(anteile, b) != 0 ? 1 : 0;
        if (b != bereich && anteilVon(anteile, b) == 1)
            ++punkte;
    }
    // In hundredths of the ten-thousandths of Money, exact: the area amount x 100 against the
    // amount x share, and the allowance x 100.
    const __int128 abstand = __int128(bereichsbetrag.raw()) * kProzent - __int128(betrag.raw()) * anteil;
    const __int128 erlaubt = betragVon(betrag.raw()) * punkte + __int128(mitAnteil) * Money::fromCents(1).raw() * kProzent;
    return betragVon(abstand) <= erlaubt;
}

std::optional<int> NochZuVerteilen(const Anteile& a)
{
    const int summe = a.Summe();
    // Examples: a sum of 60 gives 40 and 120 gives −20; 0 and 100 give none.
    if (summe > 0 && summe != 100)
        return 100 - summe;
    return std::nullopt;
}

} // namespace aufteilung
