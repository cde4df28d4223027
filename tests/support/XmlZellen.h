// The cells of an exported XML spreadsheet as a spreadsheet reads them, for the export tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <map>
#include <vector>

struct XmlZelle {
    QString style, type, data;
    QString format; // the number format of its style; empty when the style has none
    int zeile = 0, spalte = 0; // 0-based, where the spreadsheet puts it
    QString schrift, ausrichtung; // font name; "Left", "Right" or "Center"
    QString farbe = QStringLiteral("#000000"); // of the text
    double groessePt = 10;
    bool fett = false, kursiv = false, hinterlegt = false;
};

struct XmlBlatt {
    QString name;
    std::vector<double> spalten; // widths in points, left to right
    std::vector<XmlZelle> zellen; // in file order
};

// *fehler names a broken file, empty otherwise.
inline XmlBlatt xmlBlatt(const QByteArray& bytes, QString* fehler)
{
    std::map<QString, XmlZelle> stile; // the style's part of a cell
    XmlBlatt blatt;
    QString style;
    int zeile = -1, spalte = 0;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        const auto wert = [&a](const char* name) { return a.value(QLatin1String(name)).toString(); };
        if (xml.name() == QLatin1String("Style"))
            stile[style = wert("ss:ID")];
        else if (xml.name() == QLatin1String("NumberFormat"))
            stile[style].format = wert("ss:Format");
        else if (xml.name() == QLatin1String("Alignment"))
            stile[style].ausrichtung = wert("ss:Horizontal");
        else if (xml.name() == QLatin1String("Interior"))
            stile[style].hinterlegt = true;
        else if (xml.name() == QLatin1String("Font")) {
            XmlZelle& s = stile[style];
            s.schrift = wert("ss:FontName");
            s.groessePt = a.hasAttribute(QLatin1String("ss:Size")) ? wert("ss:Size").toDouble() : 10;
            s.fett = wert("ss:Bold") == QLatin1String("1");
            s.kursiv = wert("ss:Italic") == QLatin1String("1");
            if (a.hasAttribute(QLatin1String("ss:Color")))
                s.farbe = wert("ss:Color");
        } else if (xml.name() == QLatin1String("Worksheet"))
            blatt.name = wert("ss:Name");
        else if (xml.name() == QLatin1String("Column"))
            blatt.spalten.push_back(wert("ss:Width").toDouble());
        else if (xml.name() == QLatin1String("Row")) {
            ++zeile;
            spalte = 0;
        } else if (xml.name() == QLatin1String("Cell")) {
            if (a.hasAttribute(QLatin1String("ss:Index")))
                spalte = wert("ss:Index").toInt() - 1;
            XmlZelle z;
            z.style = wert("ss:StyleID");
            z.zeile = zeile;
            z.spalte = spalte;
            spalte += 1 + wert("ss:MergeAcross").toInt();
            blatt.zellen.push_back(z);
        } else if (xml.name() == QLatin1String("Data") && !blatt.zellen.empty()) {
            blatt.zellen.back().type = wert("ss:Type");
            blatt.zellen.back().data = xml.readElementText();
        }
    }
    *fehler = xml.hasError() ? xml.errorString() : QString();
    for (XmlZelle& z : blatt.zellen) {
        XmlZelle s = stile[z.style];
        s.style = z.style;
        s.type = z.type;
        s.data = z.data;
        s.zeile = z.zeile;
        s.spalte = z.spalte;
        z = s;
    }
    return blatt;
}

// Every cell in file order.
inline std::vector<XmlZelle> xmlZellen(const QByteArray& bytes, QString* fehler)
{
    return xmlBlatt(bytes, fehler).zellen;
}
