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
};

// Every cell in file order; *fehler names a broken file, empty otherwise.
inline std::vector<XmlZelle> xmlZellen(const QByteArray& bytes, QString* fehler)
{
    std::map<QString, QString> formate;
    std::vector<XmlZelle> zellen;
    QString style;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("Style"))
            formate[style = a.value(QLatin1String("ss:ID")).toString()];
        else if (xml.name() == QLatin1String("NumberFormat"))
            formate[style] = a.value(QLatin1String("ss:Format")).toString();
        else if (xml.name() == QLatin1String("Cell"))
            zellen.push_back({a.value(QLatin1String("ss:StyleID")).toString(), QString(), QString(), QString()});
        else if (xml.name() == QLatin1String("Data") && !zellen.empty()) {
            zellen.back().type = a.value(QLatin1String("ss:Type")).toString();
            zellen.back().data = xml.readElementText();
        }
    }
    *fehler = xml.hasError() ? xml.errorString() : QString();
    for (XmlZelle& z : zellen)
        z.format = formate[z.style];
    return zellen;
}
