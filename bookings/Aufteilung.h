// The arithmetic of the area split, shared by the booking frame and the booking operations so
// that both split every amount to the same cent.
#pragma once

#include "platform/base/Money.h"

#include <optional>

// The split of a booking's amount over the club's tax areas by whole percentages. Pure
// functions on the scaled integer of Money; nothing here reads the database.
namespace aufteilung {

enum class Bereich { I, W, Z, V };

// Whole percentages; with two areas Z and V are 0.
struct Anteile {
    int I = 0;
    int W = 0;
    int Z = 0;
    int V = 0;
    int Summe() const { return I + W + Z + V; }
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
    // and Z are all 0.
    std::optional<Bereich> restBei;
};

// One area on its own: amount x share / 100, rounded half to even to cents.
Money Bereichsbetrag(Money betrag, int anteil);

// Every area on its own, no remainder step.
Betraege Einzeln(Money betrag, const Anteile& a);

// The stored area amounts of a saved booking: every area on its own, then what is left of the
// amount goes to the first of I, V, Z that is not 0, never to W; with I, V and Z all 0 it
// stays unassigned.
Aufteilung Aufteilen(Money betrag, const Anteile& a);

// What the entry block shows while a booking is typed: the remainder moves only when the
// shares add up to exactly 100.
Aufteilung Anzeigen(Money betrag, const Anteile& a);

// The percentage still to distribute: 100 minus the sum when the sum is above 0 and not 100
// (negative when above 100), otherwise none (the text is hidden).
std::optional<int> NochZuVerteilen(const Anteile& a);

} // namespace aufteilung
