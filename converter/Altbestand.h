// The reading side of the converter: the old version's tables.
#pragma once

#include "platform/paradox/Kindprozess.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace paradox { class Tabelle; }

// The backup of the old version: a folder of Paradox tables (one chart for all years, the
// financial accounts of each year, the bookings of each year and financial account), its
// repair pass and the reading of what the backup file needs.
namespace konvertierung {

// A sign that the work goes on, once per record read; each table is named before it is opened.
using paradox::Voran;

inline const QString kKontoNichtDefiniert = QStringLiteral("Kontenname nicht definiert");

// "Sktopl.DB", "S05Finko.DB", "S05101.DB".
QString kontenplanDatei();
QString finanzkontenDatei(const QString& jahr);
QString buchungsDatei(const QString& jahr, qint64 konto);

// The two-digit years "00" to "30" whose financial-account table is in the folder, ascending.
QStringList Jahreermitteln(const QString& SicherungsPfad);

// What the repair pass reports to the run.
struct Reparaturzustand {
    bool BooleanDateienKaputt = false;
    int IntegerVereinsbereiche = 2;   // raised to 4, never lowered
    QStringList gruende;              // German, one per defect found
};

// The repair pass of one year: copies the account names of the chart into the year's
// bookings, adds the accounts the bookings use but the chart lacks, and decides on four areas.
// The tables are changed in place. Leaves TableKontenplan open on the chart.
void Kontenplanvervollstaendigen(const QString& SicherungsPfad, const QString& DSichJahr, Reparaturzustand& zustand,
                                 paradox::Tabelle& TableKontenplan, const Voran& voran = {});

struct AltKonto {
    double Ktonr = 0;
    QString Ktobez;
    QString Status;
    int satz = 0;                  // its record in "Sktopl.DB", from 1
};

struct AltBuchung {
    double Belegnr = 0;
    std::optional<QDate> Datum;
    double Betrag = 0;
    double Gegenkonto = 0;
    double Iant = 0, Want = 0, Zant = 0, Vant = 0;
    QString Kontobez;
    QString Bemerkung;
    double Finkoref = 0;
    double Finkto = 0;
    QString Finktobez;
    // Where it stands in the old backup, so that a message can name it.
    QString tabelle;               // "S05101.DB"
    int satz = 0;                  // from 1
};

struct AltJahr {
    QString jahr;                  // two digits
    QList<AltBuchung> buchungen;   // financial accounts in table order, each table's rows in order
};

struct Altbestand {
    bool BooleanDateienKaputt = false;
    int IntegerVereinsbereiche = 2;
    QList<AltKonto> kontenplan;    // after the repair
    QList<AltJahr> jahre;
    QStringList gruende;

    QByteArray alsBytes() const;
    static std::optional<Altbestand> ausBytes(const QByteArray& bytes);
};

// The repair pass of every year in list order, then, when nothing was found defective, the
// reading of the chart and of every booking of every year. A value that no old table can hold
// (a number that is none, an account number beyond the integers) counts as a defect.
Altbestand altbestandBearbeiten(const QString& SicherungsPfad, const QStringList& Jahre, const Voran& voran = {});

// The same in a child process, the program leseprogramm started afresh (the converter itself,
// which hands it to altbestandAlsKind): a table that makes pxlib crash, or hang for the time
// of stillstand without reading a record, gives a defective backup whose reason names that
// table, never a crash or hang of the converter. A large backup may take as long as it needs while records come in; the
// caller's beiFortschritt hears of that now and then.
Altbestand altbestandImKindprozess(const QString& SicherungsPfad, const QStringList& Jahre,
                                   std::chrono::milliseconds stillstand, const std::function<void()>& beiFortschritt = {},
                                   const QString& leseprogramm = paradox::eigenesProgramm());

// The child's work for paradox::alsKindprozess: the arguments that altbestandImKindprozess
// gives (the job, the folder, the years), the result as bytes.
QByteArray altbestandAlsKind(const QStringList& argumente, const paradox::Voran& voran);

} // namespace konvertierung
