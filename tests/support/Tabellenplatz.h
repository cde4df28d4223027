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

// The width of a cell's text in points, in its font and at least 10 pt (Calc may show every
// cell at 10 pt), with the room Calc keeps beside a text: a 10 pt amount of 61.7 pt shows in a
// column of 64.5 pt, not in a narrower one.
inline double tabellenbreite(const XmlZelle& z)
{
    static std::map<std::tuple<QString, double, bool, bool>, report::FontMeasure> schriften;
    const auto schluessel = std::make_tuple(z.schrift, std::max(10.0, z.groessePt), z.fett, z.kursiv);
    auto it = schriften.find(schluessel);
    if (it == schriften.end()) {
        report::Style s;
        s.family = z.schrift;
        s.sizePt = std::get<1>(schluessel);
        s.bold = z.fett;
        s.italic = z.kursiv;
        it = schriften.emplace(schluessel, report::FontMeasure(s)).first;
    }
    const report::FontMeasure& m = it->second;
    double breit = 0;
    for (const QString& zeile : tabellentext(z).split(QLatin1Char('\n')))
        breit = std::max(breit, m.width(zeile));
    return breit * 72 / 25.4 + 3;
}

// What a spreadsheet would not show as the page does: a number or date wider than its column
// (shown as "###"), a light text on a fill wider than its cell (it vanishes on the white
// beside it), a text that runs into the next text of its row or over the sheet's left edge.
// A text runs on into empty cells: to the right when aligned left, to the left when aligned
// right, to both sides when centred.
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
            if (anfang < ende - 1e-6)
                fehler << (davor ? QStringLiteral("Zeile %1: „%2“ läuft in „%3“").arg(nr + 1).arg(tabellentext(*davor), tabellentext(*z))
                                 : QStringLiteral("Zeile %1: „%2“ ragt über den linken Rand").arg(nr + 1).arg(tabellentext(*z)));
            ende = anfang + w;
            davor = z;
        }
    }
    return fehler;
}
