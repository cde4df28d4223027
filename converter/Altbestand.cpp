/*
 * Repairs and reads the old version's Paradox backup. For each year it copies the chart's account
 * names into that year's bookings and adds the accounts the bookings use but the chart lacks;
 * then, if no defect was found, it reads the chart and every booking into an Altbestand. Every
 * failure goes through defekt, which marks the shared Reparaturzustand defective and gathers
 * German reasons, so the passes stop early but the caller still gets one result. The chart table
 * is shared: each year's repair opens it for writing and appends to it, and the reading pass opens
 * it again read-only. Altbestand travels between processes as fixed-version QDataStream bytes, so
 * a child process can do the table work and the parent only decodes its output.
 */
#include "converter/Altbestand.h"

#include "platform/paradox/Kindprozess.h"
#include "platform/paradox/Tabelle.h"

#include <QDataStream>
#include <QIODevice>
#include <cmath>

namespace konvertierung {

using paradox::Feldtyp;
using paradox::Tabelle;

namespace {

// The columns and types each table must have; oeffnen passes these to hatFelder and treats a
// mismatch as a defect of that table.
const QList<std::pair<QString, Feldtyp>> kKontenplanFelder = {
    {QStringLiteral("Ktonr"), Feldtyp::Zahl},
    {QStringLiteral("Ktobez"), Feldtyp::Alpha},
    {QStringLiteral("Status"), Feldtyp::Alpha},
};
const QList<std::pair<QString, Feldtyp>> kFinanzkontenFelder = {
    {QStringLiteral("Ktonr"), Feldtyp::Zahl},
};
// Vbet and Zbet are read only by the repair pass, to decide on four areas; the reading pass does
// not copy them into AltBuchung.
const QList<std::pair<QString, Feldtyp>> kBuchungsFelder = {
    {QStringLiteral("Belegnr"), Feldtyp::Zahl},   {QStringLiteral("Datum"), Feldtyp::Datum},
    {QStringLiteral("Betrag"), Feldtyp::Zahl},    {QStringLiteral("Gegenkonto"), Feldtyp::Zahl},
    {QStringLiteral("Iant"), Feldtyp::Zahl},      {QStringLiteral("Vbet"), Feldtyp::Zahl},
    {QStringLiteral("Vant"), Feldtyp::Zahl},      {QStringLiteral("Zbet"), Feldtyp::Zahl},
    {QStringLiteral("Zant"), Feldtyp::Zahl},      {QStringLiteral("Want"), Feldtyp::Zahl},
    {QStringLiteral("Kontobez"), Feldtyp::Alpha}, {QStringLiteral("Bemerkung"), Feldtyp::Alpha},
    {QStringLiteral("Finkoref"), Feldtyp::Zahl},  {QStringLiteral("Finkto"), Feldtyp::Zahl},
    {QStringLiteral("Finktobez"), Feldtyp::Alpha},
};

// Numbers the old program wrote: account and voucher numbers fit a 32-bit integer, amounts
// are far below this bound, shares are percentages.
constexpr double kGroessteZahl = 2147483647.0;
// Bounds the four share fields; a share beyond ±100000 makes its booking a defect instead of being
// converted.
constexpr double kGroessterAnteil = 100000.0;

// False for NaN, the infinities and anything beyond ±2147483647, so a value that passes still fits
// qint32 after std::llround.
bool plausibel(double x) { return std::isfinite(x) && std::fabs(x) <= kGroessteZahl; }
bool anteilPlausibel(double x) { return std::isfinite(x) && std::fabs(x) <= kGroessterAnteil; }

// Always returns false, so a write can be chained as write(...) || defekt(...) and the whole
// expression reports failure while the reason is kept.
bool defekt(Reparaturzustand& z, const QString& grund)
{
    z.BooleanDateienKaputt = true;
    // The one chart is checked again for every year: its defect is told once.
    if (!z.gruende.contains(grund))
        z.gruende << grund;
    return false;
}

// Every table is named to the caller before it is opened, so that a crash or a hang in it names it.
bool oeffnen(Tabelle& t, const QString& pfad, Tabelle::Modus modus, const QList<std::pair<QString, Feldtyp>>& felder,
             Reparaturzustand& z, const Voran& voran)
{
    voran.stelle(pfad);
    if (!t.oeffnen(pfad, modus) || !t.hatFelder(felder)) {
        // Closes the table again, so the caller's Tabelle object is left closed after a failed
        // open or field check.
        t.schliessen();
        // The reason is the table's own error text, whichever of the two steps failed.
        return defekt(z, t.fehler());
    }
    return true;
}

// Field numbers of the tables, looked up once per open.
struct Kontenplanfelder {
    int Ktonr, Ktobez, Status;
    // The indices are resolved once here instead of once per record.
    explicit Kontenplanfelder(const Tabelle& t)
        : Ktonr(t.feldIndex(QStringLiteral("Ktonr"))), Ktobez(t.feldIndex(QStringLiteral("Ktobez"))),
          Status(t.feldIndex(QStringLiteral("Status"))) {}
};

struct Buchungsfelder {
    int Belegnr, Datum, Betrag, Gegenkonto, Iant, Vbet, Vant, Zbet, Zant, Want, Kontobez, Bemerkung, Finkoref, Finkto,
        Finktobez;
    explicit Buchungsfelder(const Tabelle& t)
        : Belegnr(t.feldIndex(QStringLiteral("Belegnr"))), Datum(t.feldIndex(QStringLiteral("Datum"))),
          Betrag(t.feldIndex(QStringLiteral("Betrag"))), Gegenkonto(t.feldIndex(QStringLiteral("Gegenkonto"))),
          Iant(t.feldIndex(QStringLiteral("Iant"))), Vbet(t.feldIndex(QStringLiteral("Vbet"))),
          Vant(t.feldIndex(QStringLiteral("Vant"))), Zbet(t.feldIndex(QStringLiteral("Zbet"))),
          Zant(t.feldIndex(QStringLiteral("Zant"))), Want(t.feldIndex(QStringLiteral("Want"))),
          Kontobez(t.feldIndex(QStringLiteral("Kontobez"))), Bemerkung(t.feldIndex(QStringLiteral("Bemerkung"))),
          Finkoref(t.feldIndex(QStringLiteral("Finkoref"))), Finkto(t.feldIndex(QStringLiteral("Finkto"))),
          Finktobez(t.feldIndex(QStringLiteral("Finktobez"))) {}
};

// Account 290 or 260 signals four areas only when its chart name matches the given text exactly,
// character for character; any other name on those numbers returns false.
bool vierBereicheNachKonto(double nummer, const QString& name)
{
    return (nummer == 290 && name == QStringLiteral("sonstiger Zweckbetrieb"))
        || (nummer == 260 && name == QStringLiteral("Vermögensvewaltung"));
}

// The financial accounts of a year, in table order, as whole numbers.
std::optional<QList<qint64>> finanzkonten(const QString& ordner, const QString& jahr, Reparaturzustand& z,
                                          const Voran& voran)
{
    // dateiFinden returns an empty path when the file is absent; this is reported as a defect
    // instead of being left to the open.
    const QString pfad = paradox::dateiFinden(ordner, finanzkontenDatei(jahr));
    if (pfad.isEmpty()) {
        defekt(z, QStringLiteral("Die Tabelle %1 fehlt.").arg(finanzkontenDatei(jahr)));
        return std::nullopt;
    }
    Tabelle TableFinKto;
    if (!oeffnen(TableFinKto, pfad, Tabelle::Modus::Lesen, kFinanzkontenFelder, z, voran))
        return std::nullopt;
    const int ktonr = TableFinKto.feldIndex(QStringLiteral("Ktonr"));
    QList<qint64> konten;
    // One bad number rejects the whole list, so the callers never work on a partial set of
    // financial accounts.
    for (TableFinKto.erster(); !TableFinKto.ende(); TableFinKto.naechster()) {
        const double nr = TableFinKto.zahl(ktonr);
        if (!plausibel(nr)) {
            defekt(z, QStringLiteral("Die Tabelle %1 enthält eine ungültige Kontonummer.").arg(finanzkontenDatei(jahr)));
            return std::nullopt;
        }
        // The rounded number names the account's booking table, e.g. 101.0 gives 101 and, with
        // year "05", the table "S05101.DB".
        konten << std::llround(nr);
    }
    return konten;
}

} // namespace

QString kontenplanDatei() { return QStringLiteral("Sktopl.DB"); }
QString finanzkontenDatei(const QString& jahr) { return QStringLiteral("S") + jahr + QStringLiteral("Finko.DB"); }
QString buchungsDatei(const QString& jahr, qint64 konto)
{
    return QStringLiteral("S") + jahr + QString::number(konto) + QStringLiteral(".DB");
}

QStringList Jahreermitteln(const QString& SicherungsPfad)
{
    QStringList Jahre;
    // Checks 31 candidates; j is padded to two digits, so 5 becomes "05" and the file tested is
    // "S05Finko.db".
    for (int j = 0; j <= 30; ++j) {
        const QString yy = QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0'));
        if (!paradox::dateiFinden(SicherungsPfad, QStringLiteral("S") + yy + QStringLiteral("Finko.db")).isEmpty())
            Jahre << yy;
    }
    return Jahre;
}

// Every failure marks the state defective; a missing booking table only skips that table, while a
// failed open, a bad number or a failed write ends the whole year.
void Kontenplanvervollstaendigen(const QString& SicherungsPfad, const QString& DSichJahr, Reparaturzustand& z,
                                 Tabelle& TableKontenplan, const Voran& voran)
{
    // 1. The chart, and the accounts that only a club with four areas has.
    const QString kontenplan = paradox::dateiFinden(SicherungsPfad, kontenplanDatei());
    if (kontenplan.isEmpty()) {
        defekt(z, QStringLiteral("Die Tabelle %1 fehlt.").arg(kontenplanDatei()));
        return;
    }
    // Opened for writing because step 3 appends missing accounts to it.
    if (!oeffnen(TableKontenplan, kontenplan, Tabelle::Modus::Schreiben, kKontenplanFelder, z, voran))
        return;
    const Kontenplanfelder k(TableKontenplan);
    for (TableKontenplan.erster(); !TableKontenplan.ende(); TableKontenplan.naechster()) {
        // One progress signal per chart record, so a long chart does not look like a hang.
        voran();
        const double nr = TableKontenplan.zahl(k.Ktonr);
        if (!plausibel(nr)) {
            defekt(z, QStringLiteral("Die Tabelle %1 enthält eine ungültige Kontonummer.").arg(kontenplanDatei()));
            return;
        }
        if (vierBereicheNachKonto(nr, TableKontenplan.text(k.Ktobez)))
            z.IntegerVereinsbereiche = 4;
    }

    // 2. The financial accounts of the year.
    const auto konten = finanzkonten(SicherungsPfad, DSichJahr, z, voran);
    // Without the list of financial accounts no booking table can be found, so the year's repair
    // ends here.
    if (!konten)
        return;

    // 3. Every booking of every financial account.
    for (const qint64 konto : *konten) {
        const QString pfad = paradox::dateiFinden(SicherungsPfad, buchungsDatei(DSichJahr, konto));
        // A missing booking table is recorded but the loop goes on, so the other accounts of the
        // year are still repaired and each missing table gets its own reason.
        if (pfad.isEmpty()) {
            defekt(z, QStringLiteral("Die Tabelle %1 fehlt.").arg(buchungsDatei(DSichJahr, konto)));
            continue;
        }
        Tabelle TableBuchungen;
        // Unlike a missing table, a table that fails to open or lacks fields ends the year's
        // repair.
        if (!oeffnen(TableBuchungen, pfad, Tabelle::Modus::Schreiben, kBuchungsFelder, z, voran))
            return;
        const Buchungsfelder b(TableBuchungen);
        // Writes a name into the current booking or records the table's error; its false result
        // makes the caller return.
        const auto schreiben = [&](int feld, const QString& text) {
            return TableBuchungen.textSchreiben(feld, text) || defekt(z, TableBuchungen.fehler());
        };
        voran();
        for (TableBuchungen.erster(); !TableBuchungen.ende(); TableBuchungen.naechster()) {
            voran();
            // A positive V or Z value in any booking of any year is enough to switch to four
            // areas; nothing lowers the count again.
            if (TableBuchungen.zahl(b.Vant) > 0 || TableBuchungen.zahl(b.Vbet) > 0 || TableBuchungen.zahl(b.Zant) > 0
                || TableBuchungen.zahl(b.Zbet) > 0)
                z.IntegerVereinsbereiche = 4;

            const double finkto = TableBuchungen.zahl(b.Finkto);
            const double gegenkonto = TableBuchungen.zahl(b.Gegenkonto);
            if (!plausibel(finkto) || !plausibel(gegenkonto)) {
                defekt(z, QStringLiteral("Satz %1 der Tabelle %2 enthält eine ungültige Kontonummer.")
                              .arg(TableBuchungen.position() + 1)
                              .arg(buchungsDatei(DSichJahr, konto)));
                return;
            }
            bool finktoGefunden = false;
            bool gegenkontoGefunden = false;
            // A full scan of the chart for every booking: both numbers may match different rows,
            // and when the chart holds a number twice, the later row's name is the one left in the
            // booking.
            for (TableKontenplan.erster(); !TableKontenplan.ende(); TableKontenplan.naechster()) {
                const double nr = TableKontenplan.zahl(k.Ktonr);
                if (nr == finkto) {
                    finktoGefunden = true;
                    if (!schreiben(b.Finktobez, TableKontenplan.text(k.Ktobez)))
                        return;
                }
                if (nr == gegenkonto) {
                    gegenkontoGefunden = true;
                    if (!schreiben(b.Kontobez, TableKontenplan.text(k.Ktobez)))
                        return;
                }
            }
            // Writes the placeholder name into the booking and appends the number with the same
            // name to the chart, so the scans of the following bookings find it and add no second
            // row.
            const auto ergaenzen = [&](int namensfeld, double nummer) {
                if (!schreiben(namensfeld, kKontoNichtDefiniert))
                    return false;
                return TableKontenplan.anhaengen({{k.Ktonr, nummer}, {k.Ktobez, kKontoNichtDefiniert}})
                    || defekt(z, TableKontenplan.fehler());
            };
            if (!finktoGefunden && !ergaenzen(b.Finktobez, finkto))
                return;
            // A counter account equal to the financial account was added just now.
            if (!gegenkontoGefunden) {
                // Example: Finkto and Gegenkonto both 1234 and absent from the chart: ergaenzen
                // has just appended 1234, so only the name is written, while a second ergaenzen
                // would append a duplicate row.
                if (gegenkonto == finkto && !finktoGefunden) {
                    if (!schreiben(b.Kontobez, kKontoNichtDefiniert))
                        return;
                } else if (!ergaenzen(b.Kontobez, gegenkonto)) {
                    return;
                }
            }
        }
    }
}

// All years' repairs share one Reparaturzustand, so a defect in any year prevents the reading; an
// empty year list gives two areas, no data and no defect.
Altbestand altbestandBearbeiten(const QString& ordner, const QStringList& Jahre, const Voran& voran)
{
    Reparaturzustand z;
    Tabelle TableKontenplan;
    for (const QString& jahr : Jahre)
        Kontenplanvervollstaendigen(ordner, jahr, z, TableKontenplan, voran);

    Altbestand a;
    // Builds the result from z on every exit; when a defect is set it drops the chart and years
    // read so far, so a defective result never carries partial data.
    const auto fertig = [&]() {
        a.BooleanDateienKaputt = z.BooleanDateienKaputt;
        a.IntegerVereinsbereiche = z.IntegerVereinsbereiche;
        a.gruende = z.gruende;
        if (a.BooleanDateienKaputt) {
            a.kontenplan.clear();
            a.jahre.clear();
        }
        return a;
    };
    if (z.BooleanDateienKaputt || Jahre.isEmpty())
        return fertig();

    // What the backup file needs, read from the repaired tables.
    if (!oeffnen(TableKontenplan, paradox::dateiFinden(ordner, kontenplanDatei()), Tabelle::Modus::Lesen,
                 kKontenplanFelder, z, voran))
        return fertig();
    // After a repair without defect, the chart holds a row for every Finkto and Gegenkonto of the
    // bookings, including the rows the repair appended.
    const Kontenplanfelder k(TableKontenplan);
    for (TableKontenplan.erster(); !TableKontenplan.ende(); TableKontenplan.naechster()) {
        const AltKonto konto{TableKontenplan.zahl(k.Ktonr), TableKontenplan.text(k.Ktobez), TableKontenplan.text(k.Status),
                             TableKontenplan.position() + 1};
        if (!plausibel(konto.Ktonr)) {
            defekt(z, QStringLiteral("Die Tabelle %1 enthält eine ungültige Kontonummer.").arg(kontenplanDatei()));
            return fertig();
        }
        a.kontenplan << konto;
    }
    TableKontenplan.schliessen();

    for (const QString& jahr : Jahre) {
        AltJahr j{jahr, {}};
        // The financial accounts are read again for each year, in table order, which fixes the
        // order of j.buchungen.
        const auto konten = finanzkonten(ordner, jahr, z, voran);
        if (!konten)
            return fertig();
        for (const qint64 konto : *konten) {
            Tabelle TableBuchungen;
            // A missing table gives an empty path, and the open then fails; here, unlike in the
            // repair, that ends the reading.
            if (!oeffnen(TableBuchungen, paradox::dateiFinden(ordner, buchungsDatei(jahr, konto)), Tabelle::Modus::Lesen,
                         kBuchungsFelder, z, voran))
                return fertig();
            voran();
            const Buchungsfelder b(TableBuchungen);
            for (TableBuchungen.erster(); !TableBuchungen.ende(); TableBuchungen.naechster()) {
                voran();
                const auto zahl = [&](int feld) { return TableBuchungen.zahl(feld); };
                AltBuchung x;
                x.Belegnr = zahl(b.Belegnr);
                x.Datum = TableBuchungen.datum(b.Datum);
                x.Betrag = zahl(b.Betrag);
                x.Gegenkonto = zahl(b.Gegenkonto);
                x.Iant = zahl(b.Iant);
                x.Want = zahl(b.Want);
                x.Zant = zahl(b.Zant);
                x.Vant = zahl(b.Vant);
                x.Kontobez = TableBuchungen.text(b.Kontobez);
                x.Bemerkung = TableBuchungen.text(b.Bemerkung);
                x.Finkoref = zahl(b.Finkoref);
                x.Finkto = zahl(b.Finkto);
                x.Finktobez = TableBuchungen.text(b.Finktobez);
                x.tabelle = buchungsDatei(jahr, konto);
                x.satz = TableBuchungen.position() + 1;
                // Shares are bounded at ±100000 and the numbers at ±2147483647; e.g. a Betrag of
                // NaN or an Iant of 250000 makes the record a defect and ends the whole reading.
                bool zahlenOk = anteilPlausibel(x.Iant) && anteilPlausibel(x.Want) && anteilPlausibel(x.Zant)
                    && anteilPlausibel(x.Vant);
                for (double wert : {x.Belegnr, x.Betrag, x.Gegenkonto, x.Finkoref, x.Finkto})
                    zahlenOk = zahlenOk && plausibel(wert);
                if (!zahlenOk) {
                    defekt(z, QStringLiteral("Satz %1 der Tabelle %2 enthält eine ungültige Zahl.")
                                  .arg(TableBuchungen.position() + 1)
                                  .arg(buchungsDatei(jahr, konto)));
                    return fertig();
                }
                j.buchungen << x;
            }
        }
        a.jahre << j;
    }
    return fertig();
}

namespace {
// Written first by alsBytes and compared first by ausBytes, so bytes of any other kind are
// rejected.
constexpr quint32 kKennung = 0x51414c54;   // marks the bytes as ours
} // namespace

// In the namespace of the types, where the stream operators of QList look for them.

QDataStream& operator<<(QDataStream& s, const AltKonto& k) { return s << k.Ktonr << k.Ktobez << k.Status << qint32(k.satz); }
QDataStream& operator>>(QDataStream& s, AltKonto& k)
{
    // satz travels as qint32, so its width in the stream does not depend on the platform's int.
    qint32 satz = 0;
    s >> k.Ktonr >> k.Ktobez >> k.Status >> satz;
    k.satz = satz;
    return s;
}

QDataStream& operator<<(QDataStream& s, const AltBuchung& b)
{
    // The presence flag comes before the date and an empty QDate is written when there is none, so
    // the reader can restore nullopt instead of an invalid date.
    s << b.Belegnr << b.Datum.has_value() << b.Datum.value_or(QDate()) << b.Betrag << b.Gegenkonto << b.Iant << b.Want
      << b.Zant << b.Vant << b.Kontobez << b.Bemerkung << b.Finkoref << b.Finkto << b.Finktobez << b.tabelle << qint32(b.satz);
    return s;
}

QDataStream& operator>>(QDataStream& s, AltBuchung& b)
{
    bool mitDatum = false;
    QDate datum;
    qint32 satz = 0;
    // Fields are read in exactly the order operator<< writes them; a change to one side must be
    // mirrored on the other.
    s >> b.Belegnr >> mitDatum >> datum >> b.Betrag >> b.Gegenkonto >> b.Iant >> b.Want >> b.Zant >> b.Vant >> b.Kontobez
        >> b.Bemerkung >> b.Finkoref >> b.Finkto >> b.Finktobez >> b.tabelle >> satz;
    b.satz = satz;
    b.Datum = mitDatum ? std::optional<QDate>(datum) : std::nullopt;
    return s;
}

QDataStream& operator<<(QDataStream& s, const AltJahr& j) { return s << j.jahr << j.buchungen; }
QDataStream& operator>>(QDataStream& s, AltJahr& j) { return s >> j.jahr >> j.buchungen; }

QByteArray Altbestand::alsBytes() const
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // A fixed stream version, so the child and the parent encode doubles, strings and lists the
    // same way.
    s.setVersion(QDataStream::Qt_6_0);
    s << kKennung << BooleanDateienKaputt << qint32(IntegerVereinsbereiche) << kontenplan << jahre << gruende;
    return b;
}

std::optional<Altbestand> Altbestand::ausBytes(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 kennung = 0;
    qint32 bereiche = 0;
    Altbestand a;
    s >> kennung >> a.BooleanDateienKaputt >> bereiche >> a.kontenplan >> a.jahre >> a.gruende;
    // Rejects a read error, a wrong marker, trailing bytes or an area count other than 2 or 4;
    // e.g. empty bytes leave the stream past its end and give nullopt.
    if (s.status() != QDataStream::Ok || kennung != kKennung || !s.atEnd() || (bereiche != 2 && bereiche != 4))
        return std::nullopt;
    a.IntegerVereinsbereiche = bereiche;
    return a;
}

namespace {
const QString kAuftrag = QStringLiteral("alte-tabellen");
} // namespace

QByteArray altbestandAlsKind(const QStringList& argumente, const paradox::Voran& voran)
{
    // Expects the job name, the folder, then the years; any other list yields an empty byte array,
    // which ausBytes rejects.
    if (argumente.size() < 2 || argumente[0] != kAuftrag)
        return {};
    return altbestandBearbeiten(argumente[1], argumente.mid(2), voran).alsBytes();
}

Altbestand altbestandImKindprozess(const QString& ordner, const QStringList& Jahre, std::chrono::milliseconds stillstand,
                                   const std::function<void()>& beiFortschritt, const QString& leseprogramm)
{
    const paradox::Kindergebnis e =
        paradox::imKindprozess(leseprogramm, QStringList{kAuftrag, ordner} + Jahre, stillstand, beiFortschritt);
    // Decoded only when the child finished; bytes from a finished child that do not decode count
    // as incomplete.
    if (e.fertig())
        if (auto a = Altbestand::ausBytes(e.daten))
            return *a;
    // Every other outcome becomes a defective result with one reason, the child run's own reason
    // when it did not finish.
    Altbestand kaputt;
    kaputt.BooleanDateienKaputt = true;
    kaputt.gruende << (e.fertig() ? QStringLiteral("Das Ergebnis des Lesens ist unvollständig.") : e.grund);
    return kaputt;
}

} // namespace konvertierung
