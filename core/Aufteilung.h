// The arithmetic of the area split, shared by the booking frame, the booking operations and the
// converter, so that all of them split every amount to the same cent.
#pragma once

#include "platform/base/Money.h"

#include <optional>

// The split of a booking's amount over the club's tax areas by whole percentages. Pure
// functions on the scaled integer of Money; nothing here reads the database.
namespace aufteilung {

enum class Bereich { I, W, Z, V };

// Whole percentages; with two areas Z and V are 0. The converter's old shares carry two
// decimals: they are given in hundredths of a percent, with a whole of 10000.
inline constexpr int kProzent = 100;
inline constexpr int kHundertstelProzent = 10000;

struct Anteile {
    int I = 0;
    int W = 0;
    int Z = 0;
    int V = 0;
    int Summe() const { return I + W + Z + V; }
    bool operator==(const Anteile&) const = default;
};

struct Betraege {
    Money I;
    Money W;
    Money Z;
    Money V;
    Money Summe() const { return I + W + Z + V; }
};

struct Aufteilung {
    Betraege betraege;
    // The area that took the rounding remainder; none when nothing was left or when I, V
    // and Z have no share.
    std::optional<Bereich> restBei;
};

// One area on its own: amount x share / ganzes, rounded half to even to cents.
Money Bereichsbetrag(Money betrag, int anteil, int ganzes = kProzent);

// Every area on its own, no remainder step.
Betraege Einzeln(Money betrag, const Anteile& a, int ganzes = kProzent);

// The stored area amounts of a saved booking: every area on its own, then what is left of the
// amount goes to the first of I, V, Z whose amount is not 0, never to W. When those three
// amounts are all 0 (a share too small for a cent), it goes to the first of them that has a
// share, so that the areas add up to the amount; with no share on I, V and Z (a transfer, or
// W alone, which leaves nothing) it stays unassigned.
Aufteilung Aufteilen(Money betrag, const Anteile& a, int ganzes = kProzent);

// What the entry block shows while a booking is typed: the remainder moves only when the
// shares add up to exactly 100.
Aufteilung Anzeigen(Money betrag, const Anteile& a);

// Whole percentages for shares of two decimals (in hundredths) that add up to 100: each rounded
// down, a share below one percent lifted to 1 % (it carries an amount, and an area amount
// needs a share), the percentages still missing to the largest remainders (the first area on
// a tie), and what the lifted shares took too much from the largest share. Shares that do not
// add up to 100, or one below 0, are each rounded half to even, for the checks to refuse.
Anteile GanzeAnteile(const Anteile& hundertstel);

// Whether the amount an area carries fits its whole share of the booking's amount (amount x
// share / 100); the one rule of the restore and the converter. An area without a share carries
// nothing. Otherwise the amount may lie up to one percentage point of the booking's amount
// from the share, as far as GanzeAnteile moves a share of two decimals; one point more for
// every other area at 1 %, which GanzeAnteile may have lifted and taken from this one; and a
// cent more for every area with a share, as older files rounded each area on its own.
bool PasstZumAnteil(Money betrag, const Anteile& anteile, Bereich bereich, Money bereichsbetrag);

// The percentage still to distribute: 100 minus the sum when the sum is above 0 and not 100
// (negative when above 100), otherwise none (the text is hidden).
std::optional<int> NochZuVerteilen(const Anteile& a);

} // namespace aufteilung
