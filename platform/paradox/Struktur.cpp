#include "platform/paradox/Struktur.h"

#include <QList>

namespace paradox {
namespace {

int le16(const QByteArray& d, qsizetype at)
{
    return int(quint8(d[at])) | (int(quint8(d[at + 1])) << 8);
}

qint64 le32(const QByteArray& d, qsizetype at)
{
    return qint32(quint32(quint8(d[at])) | (quint32(quint8(d[at + 1])) << 8) | (quint32(quint8(d[at + 2])) << 16)
                  | (quint32(quint8(d[at + 3])) << 24));
}

constexpr qsizetype kGrundkopf = 0x58;      // the common header
constexpr qsizetype kDatenkopf = 0x78;      // with the data header of version 4 and later
constexpr int kBlockkopf = 6;               // next, previous, bytes of records less one record
constexpr int kBcdLaenge = 17;
constexpr int kGroessterTyp = 0x18;
constexpr int kBcdTyp = 0x17;

} // namespace

QString strukturfehler(const QByteArray& d, Kopf* kopfAus)
{
    if (d.size() < kGrundkopf)
        return QStringLiteral("Die Datei ist kürzer als der Kopf einer Paradox-Tabelle.");
    Kopf k;
    k.satzlaenge = le16(d, 0);
    k.kopflaenge = le16(d, 2);
    k.dateityp = quint8(d[4]);
    k.blockgroesse = int(quint8(d[5])) * 0x400;
    k.saetze = le32(d, 6);
    k.bloecke = le16(d, 12);
    k.ersterBlock = le16(d, 14);
    k.felder = qint16(le16(d, 0x21));
    k.version = quint8(d[0x39]);

    // 0: with primary key, 2: without; everything else is an index or another file.
    if (k.dateityp != 0 && k.dateityp != 2)
        return QStringLiteral("Die Datei ist keine Paradox-Datentabelle (Dateityp %1).").arg(k.dateityp);
    if (k.blockgroesse < 0x400 || k.blockgroesse > 32 * 0x400)
        return QStringLiteral("Die Blockgröße der Tabelle ist ungültig.");
    // pxlib knows the versions 3 to 12 (Paradox 3 to 7). It takes 13 to 15 too, but reads no data
    // header for them and takes the key of an encrypted table from memory it never filled.
    if (k.version < 3 || k.version > 12)
        return QStringLiteral("Die Dateiversion der Tabelle ist unbekannt.");
    if (k.satzlaenge <= 0 || k.satzlaenge > k.blockgroesse - kBlockkopf)
        return QStringLiteral("Die Satzlänge der Tabelle ist ungültig.");
    if (k.felder <= 0 || k.felder > 255)
        return QStringLiteral("Die Zahl der Felder der Tabelle ist ungültig.");

    const qsizetype feldinfo = k.version >= 5 ? kDatenkopf : kGrundkopf;
    if (k.kopflaenge < feldinfo + 2 * k.felder || k.kopflaenge > d.size())
        return QStringLiteral("Die Kopflänge der Tabelle ist ungültig.");
    // pxlib decrypts the blocks of an encrypted table with the key from the header; the old
    // tables carry no password, and a damaged key would make it read garbage block chains.
    qint64 schluessel = quint32(le32(d, 0x25));
    if (schluessel == 0xFF00FF00 && feldinfo == kDatenkopf)
        schluessel = quint32(le32(d, 0x5c));
    if (schluessel != 0)
        return QStringLiteral("Die Tabelle ist verschlüsselt oder ihr Kopf ist beschädigt.");
    if (d.size() != qint64(k.kopflaenge) + qint64(k.bloecke) * k.blockgroesse)
        return QStringLiteral("Die Datei ist %1 Bytes lang, ihr Kopf verlangt %2 Bytes; sie ist abgeschnitten oder beschädigt.")
            .arg(d.size())
            .arg(qint64(k.kopflaenge) + qint64(k.bloecke) * k.blockgroesse);

    int summe = 0;
    for (int i = 0; i < k.felder; ++i) {
        const int typ = quint8(d[feldinfo + 2 * i]);
        const int laenge = quint8(d[feldinfo + 2 * i + 1]);
        if (typ == 0 || typ > kGroessterTyp)
            return QStringLiteral("Feld %1 der Tabelle hat einen unbekannten Typ.").arg(i + 1);
        if (laenge == 0)
            return QStringLiteral("Feld %1 der Tabelle hat die Länge 0.").arg(i + 1);
        summe += typ == kBcdTyp ? kBcdLaenge : laenge;
    }
    if (summe != k.satzlaenge)
        return QStringLiteral("Die Felder der Tabelle füllen den Satz nicht (%1 statt %2 Bytes).").arg(summe).arg(k.satzlaenge);

    const qint64 jeBlock = (k.blockgroesse - kBlockkopf) / k.satzlaenge;
    if (k.saetze < 0 || k.saetze > qint64(k.bloecke) * jeBlock)
        return QStringLiteral("Die Zahl der Sätze im Kopf (%1) passt nicht zu den %2 Blöcken der Tabelle.").arg(k.saetze).arg(k.bloecke);

    // The chain of data blocks, as pxlib walks it. A chain that starts in a table without
    // blocks makes pxlib fail after it has freed its block index, which it then frees again.
    if (k.bloecke == 0 && k.ersterBlock != 0)
        return QStringLiteral("Die Kette der Datenblöcke der Tabelle ist beschädigt.");
    qint64 gezaehlt = 0;
    if (k.bloecke > 0) {
        QList<bool> besucht(k.bloecke + 1, false);
        int block = k.ersterBlock;
        while (block != 0) {
            if (block < 1 || block > k.bloecke || besucht[block])
                return QStringLiteral("Die Kette der Datenblöcke der Tabelle ist beschädigt.");
            besucht[block] = true;
            const qsizetype at = qsizetype(k.kopflaenge) + qsizetype(block - 1) * k.blockgroesse;
            const int naechster = le16(d, at);
            // pxlib reads this count unsigned: a block in the chain holds at least one record.
            const int belegt = le16(d, at + 4);
            if (belegt % k.satzlaenge != 0 || belegt + k.satzlaenge > k.blockgroesse - kBlockkopf)
                return QStringLiteral("Datenblock %1 der Tabelle ist beschädigt.").arg(block);
            gezaehlt += belegt / k.satzlaenge + 1;
            block = naechster;
        }
    }
    if (gezaehlt != k.saetze)
        return QStringLiteral("Die Datenblöcke der Tabelle enthalten %1 Sätze, ihr Kopf nennt %2.").arg(gezaehlt).arg(k.saetze);

    if (kopfAus)
        *kopfAus = k;
    return QString();
}

} // namespace paradox
