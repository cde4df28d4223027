// Test support: a slow, obviously right transfer pairing to check the real one against.
#pragma once

#include "core/Umbuchungspaare.h"

// The repair as a direct walk: for each lowest unpaired row, walk all rows from the first.
// Only for comparison in tests and the benchmark.
inline std::vector<int> umbuchungenPaarenQuadratisch(const std::vector<Umbuchungszeile>& z)
{
    std::vector<int> paar(z.size(), 0);
    for (;;) {
        std::size_t r = 0;
        while (r < z.size() && paar[r] != 0)
            ++r;
        if (r == z.size())
            break;
        paar[r] = z[r].schluessel;
        for (std::size_t p = 0; p < z.size(); ++p) {
            if (paar[p] == 0 && z[p].finanzkonto == z[r].gegenkonto && z[p].gegenkonto == z[r].finanzkonto
                && z[p].vereinsnummer == z[r].vereinsnummer && z[p].datum == z[r].datum && z[p].bemerkung == z[r].bemerkung
                && z[p].betragCent == -z[r].betragCent && z[p].storniert == z[r].storniert) {
                paar[p] = z[r].schluessel;
                break;
            }
        }
    }
    return paar;
}

// Transfer rows with pairs, identical pairs on one day, orphans, near misses and reversed rows.
inline std::vector<Umbuchungszeile> umbuchungsBestand(int paare, unsigned seed)
{
    std::vector<Umbuchungszeile> z;
    unsigned s = seed;
    auto rnd = [&s](unsigned m) { s = s * 1103515245u + 12345u; return (s >> 8) % m; };
    int key = 1;
    for (int i = 0; i < paare; ++i) {
        const QString verein = QStringLiteral("1000%1").arg(rnd(3));
        const QDate datum = QDate(2024, 1, 1).addDays(rnd(365));
        const QString text = QStringLiteral("Umbuchung %1").arg(rnd(50));
        const int von = 100 + int(rnd(4));
        const int nach = 100 + int(rnd(4));
        const std::int64_t cent = 100 + rnd(20000);
        const unsigned art = rnd(20);
        // 3: a reversed pair; 4: a reversed row whose mirror is live
        const bool storniert = art == 3 || art == 4;
        z.push_back({key++, verein, datum, text, -cent, von, nach, storniert});
        if (art == 0)
            continue; // mirror missing
        const std::int64_t gegen = art == 1 ? cent + 1 : cent; // one cent apart
        const int zurueck = art == 2 ? 100 + int(rnd(4)) : von;  // the mirror's counter account maybe another
        z.push_back({key++, verein, datum, text, gegen, nach, zurueck, art == 3});
    }
    // keys ascending, rows of different pairs interleaved
    for (std::size_t i = 0; i + 3 < z.size(); i += 4)
        std::swap(z[i + 1], z[i + 2]);
    for (std::size_t i = 0; i < z.size(); ++i)
        z[i].schluessel = int(i) + 1;
    return z;
}
