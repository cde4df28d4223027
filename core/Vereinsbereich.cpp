/*
 * Maps an account number to its area by fixed ranges: below ErstesSachkonto it is always F, then
 * come the income ranges of the four- or two-area scheme, and everything else is A. For example,
 * 450 gives Z with four areas and A with two.
 */
#include "core/Vereinsbereich.h"
#include "core/Kontonummern.h"

Vereinsbereich VereinsbereichNachKontonummer(int n, bool vierBereiche)
{
    const auto paar = [](const char* lang, const char* kurz) {
        return Vereinsbereich{QString::fromUtf8(lang), QString::fromLatin1(kurz)};
    };
    if (n < kontonummern::ErstesSachkonto)
        return paar("Finanzkonto", "F");
    if (vierBereiche) {
        if (n < 260)
            return paar("Einnahmen ideell", "I");
        if (n < 280)
            return paar("Einnahmen Vermögensverw.", "V");
        if (n < 500)
            return paar("Einnahmen Zweckbetrieb", "Z");
        if (n < 600)
            return paar("Einnahmen wirtschaftlich", "W");
    } else {
        if (n < 300)
            return paar("Einnahmen ideell", "I");
        if (n < 400)
            return paar("Einnahmen wirtschaftlich", "W");
    }
    return paar("Ausgaben zuteilbar", "A");
}
