// Where a spreadsheet shows the cells of an exported XML spreadsheet, for the export tests.
#pragma once

#include "platform/base/Formate.h"
#include "platform/report/Textlayout.h"
#include "tests/support/XmlZellen.h"

#include <QColor>
#include <QStringList>
#include <algorithm>
#include <map>
#include <tuple>

// What a spreadsheet shows of a cell: numbers and dates in their German formats.
inline QString tabellentext(const XmlZelle& z)
{
    if (z.type == QLatin1String("Number"))
        return z.format == QLatin1String("#,##0.00") ? formats::formatNumber(z.data.toDouble(), 2, true) : z.data;
    if (z.type == QLatin1String("DateTime"))
        return formats::formatDate(QDate::fromString(z.data.left(10), Qt::ISODate));
    return z.data;
}

// The width of a cell's text in points: in its font at least at 10 pt (Calc may show every cell
// at 10 pt), and in DejaVu Sans at its size (Gnumeric shows every cell in that font, whatever
// font the file names); with the room Calc keeps beside a text: a 10 pt amount of 61.7 pt shows in a column
// of 64.5 pt, not in a narrower one.
inline double tabellenbreite(const XmlZelle& z)
{
    static std::map<std::tuple<QString, double, bool, bool>, report::FontMeasure> schriften;
    auto messung = [&](const QString& familie, double groesse) -> const report::FontMeasure& {
        const auto schluessel = std::make_tuple(familie, groesse, z.fett, z.kursiv);
        auto it = schriften.find(schluessel);
        if (it == schriften.end()) {
            report::Style s;
            s.family = familie;
            s.sizePt = std::get<1>(schluessel);
            s.bold = z.fett;
            s.italic = z.kursiv;
            it = schriften.emplace(schluessel, report::FontMeasure(s)).first;
        }
        return it->second;
    };
    const report::FontMeasure& eigene = messung(z.schrift, std::max(10.0, z.groessePt));
    const report::FontMeasure& gnumeric = messung(QStringLiteral("DejaVu Sans"), z.groessePt);
    double breit = 0;
    for (const QString& zeile : tabellentext(z).split(QLatin1Char('\n')))
        breit = std::max({breit, eigene.width(zeile), gnumeric.width(zeile)});
    return breit * 72 / 25.4 + 3;
}

// What a spreadsheet would not show as the page does: a number or date wider than its column
// (shown as "###"), a light text on a fill wider than its cell (it vanishes on the white
// beside it), a text that runs into the next text of its row or over the sheet's left edge.
// A text runs on into empty cells: to the right when aligned left, to the left when aligned
// right, to both sides when centred; Gnumeric gives it the whole of each cell it reaches.
inline QStringList tabellenfehler(const XmlBlatt& blatt)
{
    std::vector<double> x {0};
    for (double w : blatt.spalten)
        x.push_back(x.back() + w);
    std::map<int, std::vector<const XmlZelle*>> zeilen;
    for (const XmlZelle& z : blatt.zellen)
        zeilen[z.zeile].push_back(&z);
    QStringList fehler;
    for (auto& [nr, zellen] : zeilen) {
        std::sort(zellen.begin(), zellen.end(), [](const XmlZelle* a, const XmlZelle* b) { return a->spalte < b->spalte; });
        double ende = 0;
        const XmlZelle* davor = nullptr;
        for (const XmlZelle* z : zellen) {
            const auto c = static_cast<std::size_t>(z->spalte);
            if (c + 1 >= x.size()) {
                fehler << QStringLiteral("Zeile %1: „%2“ steht rechts der letzten Spalte").arg(nr + 1).arg(z->data);
                continue;
            }
            const double w = tabellenbreite(*z);
            const bool zahl = z->type != QLatin1String("String");
            if ((zahl || (z->hinterlegt && QColor(z->farbe).lightness() >= 192)) && w > x[c + 1] - x[c] + 1e-6)
                fehler << QStringLiteral("Zeile %1: „%2“ (%3 pt) ist breiter als Spalte %4 (%5 pt)")
                              .arg(nr + 1).arg(tabellentext(*z)).arg(w, 0, 'f', 2).arg(c + 1).arg(x[c + 1] - x[c], 0, 'f', 2);
            const double anfang = z->ausrichtung == QLatin1String("Right") ? x[c + 1] - w
                : z->ausrichtung == QLatin1String("Center")               ? (x[c] + x[c + 1] - w) / 2
                                                                          : x[c];
            // Gnumeric gives a text that runs on the whole of every cell it reaches into, and no
            // text runs on into a cell that holds one.
            const double frei = anfang < x[c] - 1e-6 ? *std::lower_bound(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(c) + 1, ende - 1e-6)
                                                      : ende;
            if (anfang < frei - 1e-6 || ende > x[c] + 1e-6)
                fehler << (davor ? QStringLiteral("Zeile %1: „%2“ läuft in „%3“").arg(nr + 1).arg(tabellentext(*davor), tabellentext(*z))
                                 : QStringLiteral("Zeile %1: „%2“ ragt über den linken Rand").arg(nr + 1).arg(tabellentext(*z)));
            ende = anfang + w;
            davor = z;
        }
    }
    return fehler;
}
