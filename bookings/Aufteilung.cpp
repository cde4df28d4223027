/*
 * Splits an amount over the areas I, W, Z and V by percent shares, each area taking
 * betrag·anteil/100 in cents on its own. Aufteilen then adds the cent left by that rounding to the
 * first non-zero area of I, V, Z and records which one took it. Anzeigen balances only when the
 * shares add to exactly 100, and NochZuVerteilen reports what is missing from 100.
 */
#include "bookings/Aufteilung.h"

namespace aufteilung {

Money Bereichsbetrag(Money betrag, int anteil) { return betrag.mulDivToCents(anteil, 100); }

Betraege Einzeln(Money betrag, const Anteile& a)
{
    return {Bereichsbetrag(betrag, a.I), Bereichsbetrag(betrag, a.W), Bereichsbetrag(betrag, a.Z),
            Bereichsbetrag(betrag, a.V)};
}

Aufteilung Aufteilen(Money betrag, const Anteile& a)
{
    Aufteilung out{Einzeln(betrag, a), std::nullopt};
    const Money rest = betrag - out.betraege.Summe();
    if (rest.isZero())
        return out;
    Betraege& b = out.betraege;
    // W is not in this list, so when I, V and Z are all zero the rest stays out of every area and
    // restBei stays empty.
    for (auto [bereich, wert] : {std::pair{Bereich::I, &b.I}, std::pair{Bereich::V, &b.V}, std::pair{Bereich::Z, &b.Z}}) {
        if (!wert->isZero()) {
            *wert += rest;
            out.restBei = bereich;
            break;
        }
    }
    return out;
}

Aufteilung Anzeigen(Money betrag, const Anteile& a)
{
    if (a.Summe() == 100)
        return Aufteilen(betrag, a);
    return {Einzeln(betrag, a), std::nullopt};
}

std::optional<int> NochZuVerteilen(const Anteile& a)
{
    const int summe = a.Summe();
    if (summe > 0 && summe != 100)
        return 100 - summe;
    return std::nullopt;
}

} // namespace aufteilung
