/*
 * Builds the tables of an old backup for the converter's tests. schreiben and the column helpers
 * wrap the test table writer, and kontenplan, finanzkonten and buchungen each lay out one table
 * from a fixed column list plus one record per list entry. zweiJahre composes these into two
 * complete years. File names come from konvertierung's name functions, so the builder and the
 * converter always meet on the same files. Any failed write throws std::runtime_error carrying the
 * writer's message, which callers such as the seed program catch.
 */
#include "converter/tests/Altbau.h"

#include "converter/Altbestand.h"
#include "platform/paradox/tests/Tabellenbau.h"

#include <QDir>
#include <stdexcept>

namespace altbau {

using paradox::Feldtyp;
using paradox::bau::Spalte;
using paradox::bau::Zeile;

namespace {

// Turns the writer's false result into an exception, so a table that could not be built stops the
// test or program instead of leaving a half-written backup behind.
void schreiben(const QString& pfad, const QList<Spalte>& spalten, const QList<Zeile>& zeilen)
{
    QString fehler;
    if (!paradox::bau::tabelleSchreiben(pfad, spalten, zeilen, &fehler))
        throw std::runtime_error(fehler.toStdString());
}

// Numeric columns are given length 0; only alpha columns carry a width, e.g. 25 for Ktobez in the
// chart.
Spalte zahl(const char* name) { return {QString::fromLatin1(name), Feldtyp::Zahl, 0}; }
Spalte alpha(const char* name, int laenge) { return {QString::fromLatin1(name), Feldtyp::Alpha, laenge}; }

} // namespace

// Writes the accounts in the order given; an empty list still writes the table with its three
// columns, which is how the seed program gets its empty chart.
void kontenplan(const QString& ordner, const QList<Konto>& konten)
{
    QList<Zeile> zeilen;
    for (const Konto& k : konten)
        zeilen.append({k.Ktonr, k.Ktobez, k.Status});
    schreiben(QDir(ordner).filePath(konvertierung::kontenplanDatei()), {zahl("Ktonr"), alpha("Ktobez", 25), alpha("Status", 15)},
              zeilen);
}

// Each account is named after its number and marked "eröffnet", e.g. 101 gives "Konto 101". The
// widths here (30 and 12) differ from the chart's (25 and 15).
void finanzkonten(const QString& ordner, const QString& jahr, const QList<double>& konten)
{
    QList<Zeile> zeilen;
    for (double k : konten)
        zeilen.append({k, QStringLiteral("Konto %1").arg(k), QStringLiteral("eröffnet")});
    schreiben(QDir(ordner).filePath(konvertierung::finanzkontenDatei(jahr)),
              {zahl("Ktonr"), alpha("Ktobez", 30), alpha("Status", 12)}, zeilen);
}

void buchungen(const QString& ordner, const QString& jahr, double konto, const QList<Buchung>& buchungen)
{
    // This column order must match the value order of each record built below; the two lists
    // change together.
    const QList<Spalte> spalten = {
        zahl("Satz"), zahl("Belegnr"), {QStringLiteral("Datum"), Feldtyp::Datum, 0}, zahl("Betrag"), zahl("Gegenkonto"),
        zahl("Ibet"), zahl("Iant"), zahl("Vbet"), zahl("Vant"), zahl("Zbet"), zahl("Zant"), zahl("Wbet"), zahl("Want"),
        alpha("Kontobez", 25), alpha("Bemerkung", 25), zahl("Totline"), zahl("Tottotal"), zahl("Finkoref"), zahl("Finkto"),
        alpha("Finktobez", 25), zahl("Betein"), zahl("Betaus"),
    };
    QList<Zeile> zeilen;
    // Satz numbers the records from 1 in list order. Totline and Tottotal are always 0. Betein and
    // Betaus split Betrag by sign, e.g. -250.50 gives 0 and 250.50, and 1500 gives 1500 and 0.
    int satz = 0;
    for (const Buchung& b : buchungen)
        zeilen.append({double(++satz), b.Belegnr, b.Datum, b.Betrag, b.Gegenkonto, b.Ibet, b.Iant, b.Vbet, b.Vant, b.Zbet,
                       b.Zant, b.Wbet, b.Want, b.Kontobez, b.Bemerkung, 0.0, 0.0, b.Finkoref, b.Finkto, b.Finktobez,
                       b.Betrag > 0 ? b.Betrag : 0.0, b.Betrag < 0 ? -b.Betrag : 0.0});
    // The account number chooses the table's file name and is cut to an integer first, so 101
    // names the table of account 101.
    schreiben(QDir(ordner).filePath(konvertierung::buchungsDatei(jahr, qint64(konto))), spalten, zeilen);
}

// With vierBereiche, account 260 gets the misspelt name, which the converter's tests expect to
// yield four areas; otherwise it gets the correct spelling, which leaves two.
void zweiJahre(const QString& ordner, bool vierBereiche)
{
    kontenplan(ordner, {
                           {101, QStringLiteral("Girokonto Sparkasse"), QStringLiteral("eröffnet")},
                           {102, QStringLiteral("Barkasse"), QStringLiteral("eröffnet")},
                           {210, QStringLiteral("Mitgliedsbeiträge"), QString()},
                           {260, vierBereiche ? QStringLiteral("Vermögensvewaltung") : QStringLiteral("Vermögensverwaltung"),
                            QString()},
                           {310, QStringLiteral("Getränkeverkauf"), QString()},
                           {610, QStringLiteral("Übungsleiter"), QString()},
                           {999, QStringLiteral("Kontoeröffnung"), QString()},
                           {720, QStringLiteral("Sonderposten"), QString()},
                       });
    for (const QString& jahr : {QStringLiteral("05"), QStringLiteral("06")}) {
        finanzkonten(ordner, jahr, {101, 102});
        // The two-digit year gives the booking dates' year, e.g. "06" gives 2006.
        const int j = 2000 + jahr.toInt();
        // Braced values follow the member order in the header, where the four shares come before
        // the four amounts. So in beitrag 33.33 and 66.67 are first Iant and Want, then Ibet and
        // Wbet.
        Buchung eroeffnung{101001, QDate(j, 1, 1), 1500.00, 999, 0, 0, 0, 0, 0, 0, 0, 0, QString(), QStringLiteral("Kontoeröffnung Konto: 101"), 0, 101, QString()};
        Buchung beitrag{1, QDate(j, 1, 15), 100.00, 210, 33.33, 66.67, 0, 0, 33.33, 66.67, 0, 0, QStringLiteral("alt"), QStringLiteral("Beiträge Januar"), 0, 101, QStringLiteral("alt")};
        Buchung klein{2, QDate(j, 2, 1), 0.25, 310, 50, 50, 0, 0, 0.12, 0.13, 0, 0, QString(), QStringLiteral("Rundung 0,25"), 0, 101, QString()};
        Buchung klein2{3, QDate(j, 2, 2), 0.75, 310, 50, 50, 0, 0, 0.37, 0.38, 0, 0, QString(), QStringLiteral("Rundung 0,75"), 0, 101, QString()};
        Buchung ausgabe{4, QDate(j, 3, 3), -250.50, 610, 100, 0, 0, 0, -250.50, 0, 0, 0, QString(), QStringLiteral("Honorar"), 0, 101, QString()};
        // Counter account 480 is not in the chart; ohneDatum additionally leaves Datum invalid,
        // which is written as no date.
        Buchung unbekannt{5, QDate(j, 4, 4), 12.00, 480, 100, 0, 0, 0, 12, 0, 0, 0, QString(), QStringLiteral("Gegenkonto fehlt"), 0, 101, QString()};
        Buchung ohneDatum{6, QDate(), 5.00, 480, 100, 0, 0, 0, 5, 0, 0, 0, QString(), QStringLiteral("ohne Datum"), 0, 101, QString()};
        // The transfer appears in both accounts' tables with Belegnr and Finkoref 7, opposite
        // signs, and each side naming the other account as its counter account.
        Buchung umbuchungAus{7, QDate(j, 5, 5), -50.00, 102, 0, 0, 0, 0, 0, 0, 0, 0, QString(), QStringLiteral("in die Kasse"), 7, 101, QString()};
        Buchung umbuchungEin{7, QDate(j, 5, 5), 50.00, 101, 0, 0, 0, 0, 0, 0, 0, 0, QString(), QStringLiteral("in die Kasse"), 7, 102, QString()};
        Buchung sonder{8, QDate(j, 6, 6), -20.00, 720, 100, 0, 0, 0, -20, 0, 0, 0, QString(), QStringLiteral("Sonderposten"), 0, 102, QString()};
        // Account 101 gets eight records and 102 gets two, so each year holds ten bookings.
        buchungen(ordner, jahr, 101, {eroeffnung, beitrag, klein, klein2, ausgabe, unbekannt, ohneDatum, umbuchungAus});
        buchungen(ordner, jahr, 102, {umbuchungEin, sonder});
    }
}

} // namespace altbau
