#include "core/Umbuchungspaare.h"

#include <QHash>
#include <deque>
#include <tuple>
#include <unordered_map>

namespace {

// club, date (Julian day, -1 for none), text, financial account, cents
using Schluessel = std::tuple<QString, qint64, QString, int, std::int64_t>;

struct SchluesselHash {
    std::size_t operator()(const Schluessel& k) const
    {
        return qHashMulti(0, std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k));
    }
};

qint64 tag(const QDate& d) { return d.isValid() ? d.toJulianDay() : -1; }

} // namespace

std::vector<int> umbuchungenPaaren(const std::vector<Umbuchungszeile>& zeilen)
{
    const std::size_t n = zeilen.size();
    std::vector<int> paar(n, 0);

    // Every row waits in the queue of its own tuple, in key order.
    std::unordered_map<Schluessel, std::deque<std::size_t>, SchluesselHash> offen;
    offen.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& z = zeilen[i];
        offen[{z.vereinsnummer, tag(z.datum), z.bemerkung, z.finanzkonto, z.betragCent}].push_back(i);
    }

    for (std::size_t i = 0; i < n; ++i) {
        if (paar[i] != 0)
            continue;
        const auto& r = zeilen[i];
        paar[i] = r.schluessel;
        // R is the lowest unpaired row: the rows before it are all paired, so the first
        // unpaired entry of the partner queue is the first partner in key order.
        auto it = offen.find({r.vereinsnummer, tag(r.datum), r.bemerkung, r.gegenkonto, -r.betragCent});
        if (it == offen.end())
            continue;
        auto& q = it->second;
        while (!q.empty() && paar[q.front()] != 0)
            q.pop_front();
        if (!q.empty()) {
            paar[q.front()] = r.schluessel;
            q.pop_front();
        }
    }
    return paar;
}
