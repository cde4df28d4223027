// The table rows of an exported RTF document, for the export tests.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <vector>

struct RtfZeile {
    std::vector<long> grenzen; // the right edges of the cells, twips from the left margin
    std::vector<QByteArray> zellen; // the RTF of each cell
};

// Every row (\trowd ... \row) of the document, the header and footer included.
inline std::vector<RtfZeile> rtfZeilen(const QByteArray& rtf)
{
    static const QRegularExpression grenze(QStringLiteral("\\\\cellx(-?\\d+)"));
    std::vector<RtfZeile> zeilen;
    for (qsizetype von = rtf.indexOf("\\trowd"); von >= 0; von = rtf.indexOf("\\trowd", von + 1)) {
        const qsizetype bis = rtf.indexOf("\\row", von + 6);
        const qsizetype inhalt = rtf.indexOf("\\pard", von);
        if (bis < 0 || inhalt < 0 || inhalt > bis)
            break;
        RtfZeile z;
        for (auto it = grenze.globalMatch(QString::fromLatin1(rtf.mid(von, inhalt - von))); it.hasNext();)
            z.grenzen.push_back(it.next().captured(1).toLong());
        for (const QByteArray& zelle : rtf.mid(inhalt, bis - inhalt).split('\n')) {
            if (zelle.endsWith("\\cell"))
                z.zellen.push_back(zelle);
        }
        zeilen.push_back(z);
    }
    return zeilen;
}

// The width of the text between the margins in twips: \paperw - \margl - \margr.
inline long rtfTextbreite(const QByteArray& rtf)
{
    const auto wert = [&rtf](const char* wort) {
        static const QRegularExpression zahl(QStringLiteral("^\\d+"));
        const qsizetype at = rtf.indexOf(wort);
        return at < 0 ? -1L : zahl.match(QString::fromLatin1(rtf.mid(at + qsizetype(qstrlen(wort)), 12))).captured(0).toLong();
    };
    return wert("\\paperw") - wert("\\margl") - wert("\\margr");
}
