// The checks of a chart of accounts, shared by the start-up (the template file) and the check
// of a year read from a backup.
#pragma once

#include <QList>
#include <QString>

// What a chart of accounts must be, whoever brings it in (a restored year, the template file):
// account numbers from 100 to 999, the area codes F, I, W, Z, V, A and S, each fitting its account,
// and every account once.
namespace kontenregeln {

struct Konto {
    int kontonummer = 0;
    QString kurz;   // VEREINSBEREICH_KURZ
};

enum class Feld { Kontonummer, Kuerzel };

struct Verstoss {
    qsizetype index = 0;   // of the account in the list
    Feld feld = Feld::Kontonummer;
    QString regel;         // German
};

// The problems of one account in a club of bereiche areas (2 or 4); empty when it is sound.
QList<Verstoss> kontoPruefen(const Konto& konto, int bereiche, qsizetype index = 0);

// Every account of one chart, and each account number only once, in list order.
QList<Verstoss> kontenplanPruefen(const QList<Konto>& konten, int bereiche);

} // namespace kontenregeln
