// Test support: Paradox tables built for the tests.
#pragma once

#include "platform/paradox/Tabelle.h"

#include <QList>
#include <QString>

// Writes Paradox tables with pxlib, for the tests and the fuzzer's seeds.
namespace paradox::bau {

struct Spalte {
    QString name;
    Feldtyp typ;
    int laenge = 0;   // alpha fields only; numbers take 8 bytes, dates 4
};

// One value per column: a number, a text (cut to the field), a date (an invalid date leaves
// the field's bytes zero, "no date").
using Zeile = QList<Feldwert>;

bool tabelleSchreiben(const QString& pfad, const QList<Spalte>& spalten, const QList<Zeile>& zeilen,
                      QString* fehler = nullptr);

// A chart of accounts met in the field, damaged so that it passed the old structure check and
// made pxlib free memory twice or spin on a garbage key.
QString beschaedigterKontenplan();

} // namespace paradox::bau
