// The check of a Paradox file before pxlib reads it.
#pragma once

#include <QByteArray>
#include <QString>

// The structure of a Paradox table file, checked before pxlib reads it: pxlib trusts the
// header, so a cut or damaged file can make it read far beyond the file, loop through a broken
// block chain or read millions of records.
namespace paradox {

struct Kopf {
    int satzlaenge = 0;
    int kopflaenge = 0;
    int dateityp = 0;
    int blockgroesse = 0;     // bytes
    qint64 saetze = 0;
    int bloecke = 0;
    int ersterBlock = 0;
    int felder = 0;
    int version = 0;          // the file version byte
};

// Empty when the file is a sound data table: a known header, the file exactly as long as the
// header and its blocks, a chain of data blocks that visits each block at most once and holds
// exactly the records the header counts, and field definitions that fill the record.
// Otherwise a German reason.
QString strukturfehler(const QByteArray& datei, Kopf* kopf = nullptr);

} // namespace paradox
