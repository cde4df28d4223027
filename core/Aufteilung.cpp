#include "core/Aufteilung.h"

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
