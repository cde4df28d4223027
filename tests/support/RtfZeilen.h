// The table rows of an exported RTF document and the words a word processor shows of it, for
// the export tests.
#pragma once

#include "platform/base/Win1252.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cctype>
#include <vector>

struct RtfZeile {
    long abstand = 0; // \trgaph: the room of every cell from its edges, unless the cell sets its own
    std::vector<long> grenzen; // the right edges of the cells, twips from the left margin
    std::vector<QByteArray> formate; // the definition of each cell, the words before its \cellx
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
        const QString kopf = QString::fromLatin1(rtf.mid(von, inhalt - von));
        static const QRegularExpression abstand(QStringLiteral("\\\\trgaph(\\d+)"));
        z.abstand = abstand.match(kopf).captured(1).toLong();
        qsizetype vorher = kopf.indexOf(QLatin1String("\\cl"));
        for (auto it = grenze.globalMatch(kopf); it.hasNext();) {
            const auto m = it.next();
            z.grenzen.push_back(m.captured(1).toLong());
            z.formate.push_back(kopf.mid(vorher, m.capturedStart() - vorher).toLatin1());
            vorher = m.capturedEnd();
        }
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

// The group that begins with this control word ("{\header "), taken out of the document;
// empty when there is none.
inline QByteArray rtfGruppe(QByteArray& rtf, const QByteArray& anfang)
{
    const qsizetype von = rtf.indexOf(anfang);
    if (von < 0)
        return QByteArray();
    int tiefe = 0;
    for (qsizetype i = von; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        tiefe += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        if (tiefe == 0) {
            const QByteArray gruppe = rtf.mid(von, i + 1 - von);
            rtf.remove(von, i + 1 - von);
            return gruppe;
        }
    }
    return QByteArray();
}

// The text of a piece of RTF as it is shown: control words and destinations ({\* ...}) left
// out, a field as its result.
inline QString rtfText(const QByteArray& rtf)
{
    QString text;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' && rtf.mid(i + 1, 2) == "\\*") {
            for (int tiefe = 0; i < rtf.size(); ++i) {
                if (rtf[i] == '\\')
                    ++i;
                else if ((tiefe += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0) == 0)
                    break;
            }
        } else if (c == '{' || c == '}' || c == '\n' || c == '\r') {
        } else if (c != '\\') {
            text += QLatin1Char(c);
        } else if (i + 1 < rtf.size() && QByteArray("\\{}").contains(rtf[i + 1])) {
            text += QLatin1Char(rtf[++i]);
        } else if (rtf.mid(i + 1, 1) == "'") {
            text += win1252::decode(QByteArray::fromHex(rtf.mid(i + 2, 2)));
            i += 3;
        } else {
            qsizetype ende = i + 1;
            while (ende < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[ende])))
                ++ende;
            const QByteArray wort = rtf.mid(i + 1, ende - i - 1);
            const qsizetype zahl = ende;
            while (ende < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[ende])) || (ende == zahl && rtf[ende] == '-')))
                ++ende;
            const int wert = rtf.mid(zahl, ende - zahl).toInt();
            if (ende < rtf.size() && rtf[ende] == ' ')
                ++ende;
            if (wort == "line" || wort == "tab")
                text += QLatin1Char(' ');
            if (wort == "u") {
                text += QChar(static_cast<char16_t>(wert));
                ++ende; // the stand-in character
            }
            i = ende - 1;
        }
    }
    return text;
}

// The words of every page as a word processor shows them: each page with the header and
// footer it gets (the first page its own when the document has \titlepg), page numbers and
// counts as they are on that page. A text aligned right and the text aligned left in the next
// cell run together when neither cell keeps room from that edge ("3Konten").
inline std::vector<QStringList> rtfSeitenwoerter(QByteArray rtf)
{
    const QByteArray kopf = rtfGruppe(rtf, "{\\header "), ersterKopf = rtfGruppe(rtf, "{\\headerf ");
    const QByteArray fuss = rtfGruppe(rtf, "{\\footer "), ersterFuss = rtfGruppe(rtf, "{\\footerf ");
    const bool eigeneErsteSeite = rtf.contains("\\titlepg");
    const QList<QByteArray> seiten = rtf.replace("\\page\\par", "\f").split('\f');
    // The room of a cell from its left (\clpadt, as the word processors read it) or right edge.
    const auto rand = [](const RtfZeile& z, const QByteArray& format, const char* wort) {
        static const QRegularExpression zahl(QStringLiteral("^\\d+"));
        const qsizetype at = format.indexOf(wort);
        return at < 0 ? z.abstand : zahl.match(QString::fromLatin1(format.mid(at + qsizetype(qstrlen(wort)), 8))).captured(0).toLong();
    };
    std::vector<QStringList> woerter;
    for (qsizetype s = 0; s < seiten.size(); ++s) {
        QByteArray teile = (s == 0 && eigeneErsteSeite ? ersterKopf : kopf) + seiten[s] + (s == 0 && eigeneErsteSeite ? ersterFuss : fuss);
        for (const char* feld : {"PAGE", "NUMPAGES"}) {
            const QRegularExpression f(QStringLiteral("\\{\\\\field\\{\\\\\\*\\\\fldinst %1\\}\\{\\\\fldrslt [^}]*\\}\\}").arg(QLatin1String(feld)));
            const qsizetype nummer = qstrcmp(feld, "PAGE") == 0 ? s + 1 : seiten.size();
            teile = QString::fromLatin1(teile).replace(f, QString::number(nummer)).toLatin1();
        }
        QStringList seite;
        for (const RtfZeile& z : rtfZeilen(teile)) {
            bool rechtsBisAnsEnde = false; // the cell before ends with a text aligned right, without room
            for (std::size_t i = 0; i < z.zellen.size(); ++i) {
                const QByteArray& zelle = z.zellen[i];
                const QString text = rtfText(zelle);
                const QStringList w = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const QByteArray format = i < z.formate.size() ? z.formate[i] : QByteArray();
                const bool links = !zelle.contains("\\qr") && !zelle.contains("\\qc");
                if (!w.isEmpty() && rechtsBisAnsEnde && links && !text.startsWith(QLatin1Char(' ')) && rand(z, format, "\\clpadt") == 0)
                    seite.back() += w.front();
                else if (!w.isEmpty())
                    seite << w.front();
                seite << w.mid(1);
                rechtsBisAnsEnde = !w.isEmpty() && zelle.contains("\\qr") && !text.endsWith(QLatin1Char(' ')) && rand(z, format, "\\clpadr") == 0;
            }
        }
        woerter.push_back(seite);
    }
    return woerter;
}
