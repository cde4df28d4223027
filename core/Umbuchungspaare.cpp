#include "core/Umbuchungspaare.h"

#include <QHash>
#include <deque>
#include <unordered_map>
#include <utility>

std::size_t UmbuchungsseiteHash::operator()(const Umbuchungsseite& s) const
{
    return qHashMulti(0, s.vereinsnummer, s.tag, s.bemerkung, s.finanzkonto, s.gegenkonto, s.betragCent, s.storniert);
}

Umbuchungsseite umbuchungsseite(const Umbuchungszeile& z)
{
    return {z.vereinsnummer, z.datum.isValid() ? z.datum.toJulianDay() : -1, z.bemerkung, z.finanzkonto, z.gegenkonto,
            z.betragCent, z.storniert};
}

Umbuchungsseite spiegelseite(const Umbuchungszeile& z)
{
    Umbuchungsseite s = umbuchungsseite(z);
    std::swap(s.finanzkonto, s.gegenkonto);
    s.betragCent = -s.betragCent;
    return s;
}

std::vector<int> umbuchungenPaaren(const std::vector<Umbuchungszeile>& zeilen)
{
    const std::size_t n = zeilen.size();
    std::vector<int> paar(n, 0);

    // Every row waits in the queue of its own side, in key order.
    std::unordered_map<Umbuchungsseite, std::deque<std::size_t>, UmbuchungsseiteHash> offen;
    offen.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        offen[umbuchungsseite(zeilen[i])].push_back(i);

    for (std::size_t i = 0; i < n; ++i) {
        if (paar[i] != 0)
            continue;
        paar[i] = zeilen[i].schluessel;
        // R is the lowest unpaired row: the rows before it are all paired, so the first
        // unpaired entry of the mirror's queue is the first partner in key order.
        auto it = offen.find(spiegelseite(zeilen[i]));
        if (it == offen.end())
            continue;
        auto& q = it->second;
        while (!q.empty() && paar[q.front()] != 0)
            q.pop_front();
        if (!q.empty()) {
            paar[q.front()] = zeilen[i].schluessel;
            q.pop_front();
        }
    }
    return paar;
}
