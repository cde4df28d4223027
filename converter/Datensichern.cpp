/*
 * Turns a read Altbestand into the new backup format and writes it. konvertierteSicherung maps
 * every old year, chart row and booking to new rows, with amounts and shares in hundredths and
 * account numbers as integers. konvertierteZeilen then runs the restore's own checks on each
 * converted year, traces each refusal back to the old table, record and field, and produces text
 * lines only when there is none; it then parses those lines back year by year and checks them once
 * more. Datensichern writes the lines to the backup file in the return folder only when all of
 * this succeeded.
 */
#include "converter/Datensichern.h"

#include "core/Aufteilung.h"
#include "core/Kontonummern.h"
#include "core/Vereinsbereich.h"
#include "core/format/Jahrespruefung.h"
#include "core/format/Satzzeilen.h"
#include "platform/base/Formate.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <cmath>

namespace konvertierung {

using namespace sicherung;

namespace {

// Millionths first, so that a double just below a half (0.125 stored as 0.12499999...) still
// counts as the half it was typed as.
qint64 hundertstelHalbGerade(double wert)
{
    // Example: 0.125 gives 125000 millionths, and divided by 10000 that is 12.5, which rounds
    // half-even to 12; 0.135 gives 13.5 and rounds to 14.
    return divRoundHalfEven(__int128(std::llround(wert * 1000000.0)), 10000);
}

// Rounds to the nearest integer; the reading pass admits account and voucher numbers only within
// ±2147483647, which fit qint32.
qint32 ganzzahl(double wert) { return qint32(std::llround(wert)); }

Vereinsbereich bereichVon(qint32 nummer, bool vier)
{
    // Opening-balance accounts get their own special area before the number-based lookup, with two
    // areas as with four.
    if (kontonummern::istEroeffnungskonto(nummer))
        return {QStringLiteral("Sonderkonto"), QStringLiteral("S")};
    return VereinsbereichNachKontonummer(nummer, vier);
}

} // namespace

qint64 centAusEuro(double euro) { return hundertstelHalbGerade(euro); }

// E.g. 33.33 percent gives 3333; a share bounded at ±100000 percent gives at most ±10000000,
// within qint32.
qint32 hundertstelAusProzent(double prozent) { return qint32(hundertstelHalbGerade(prozent)); }

Sicherungsinhalt konvertierteSicherung(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                                       const Uhr& uhr)
{
    // Reads the clock again on each call, the given uhr when set, and cuts off the milliseconds to
    // match the whole-second Zeitform.
    const auto jetzt = [&]() {
        QDateTime t = uhr ? uhr() : QDateTime::currentDateTime();
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    };
    Sicherungsinhalt s;
    s.version = QStringLiteral("2100");
    s.zeitform = Zeitform::Sekunden;
    s.zeitpunkt = jetzt();

    s.stamm.VEREINSNUMMER = VereinsNummer;
    s.stamm.VEREINSNAME = VereinsName;
    s.stamm.VERSION = QStringLiteral("2100");
    s.stamm.AKT_SORT = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
    s.stamm.ANGELEGT_VON = kUebernahme;
    s.stamm.ANGELEGT_DATUM = jetzt().date();
    s.stamm.ANGELEGT_ZEIT = jetzt().time();

    const bool vier = alt.IntegerVereinsbereiche == 4;
    for (const AltJahr& altJahr : alt.jahre) {
        Sicherungsjahr jahr;
        // The two-digit year is taken as 20xx, e.g. "05" gives 2005.
        jahr.jahr = 2000 + altJahr.jahr.toInt();
        // The whole repaired chart goes into every year in the same order, which ablehnungen
        // relies on to map a line back to alt.kontenplan.
        for (const AltKonto& k : alt.kontenplan) {
            KontenplanZeile z;
            z.KONTONUMMER = ganzzahl(k.Ktonr);
            // The main program needs a name; an old row without one is named like an added account.
            z.KONTENBEZEICHNUNG = k.Ktobez.isEmpty() ? kKontoNichtDefiniert : k.Ktobez;
            const Vereinsbereich bereich = bereichVon(z.KONTONUMMER, vier);
            z.VEREINSBEREICH_LANG = bereich.lang;
            z.VEREINSBEREICH_KURZ = bereich.kurz;
            // Every chart row carries the area count as text, "2" or "4".
            z.ANZAHL_BEREICHE = QString::number(alt.IntegerVereinsbereiche);
            z.STATUS = k.Status;
            z.ANGELEGT_VON = kUebernahme;
            z.ANGELEGT_DATUM = jetzt().date();
            z.ANGELEGT_ZEIT = jetzt().time();
            jahr.kontenplan << z;
        }
        for (const AltBuchung& b : altJahr.buchungen) {
            BuchungZeile z;
            z.BELEGNUMMER = ganzzahl(b.Belegnr);
            // An old booking without a date goes to the first day of the year, so that it stays in it.
            z.DATUM = b.Datum.value_or(QDate(jahr.jahr, 1, 1));
            // E.g. 12.345 euro become 1234 cents by the half-even rule, and 12.355 become 1236.
            const qint64 cent = centAusEuro(b.Betrag);
            z.BETRAG = Money::fromCents(cent);
            z.BEMERKUNG = b.Bemerkung;
            z.FINANZKONTONUMMER = ganzzahl(b.Finkto);
            z.FINANZKONTO_BEZEICHNUNG = b.Finktobez;
            z.GEGENKONTONUMMER = ganzzahl(b.Gegenkonto);
            z.GEGENKONTOBEZEICHNUNG = b.Kontobez;
            // The main program books whole percentages; the area amounts keep the old split of
            // two decimals, with the booking frame's remainder, so that they add up to the amount.
            // Opening balances and transfers belong to no area, whatever the old shares say.
            const bool ohneBereich = kontonummern::istEroeffnungskonto(z.GEGENKONTONUMMER)
                                     || kontonummern::istUmbuchung(z.GEGENKONTONUMMER);
            // For an opening balance or a transfer all four shares are zero, so no area receives
            // any part of the amount.
            const aufteilung::Anteile genau =
                ohneBereich ? aufteilung::Anteile{}
                            : aufteilung::Anteile{hundertstelAusProzent(b.Iant), hundertstelAusProzent(b.Want),
                                                  hundertstelAusProzent(b.Zant), hundertstelAusProzent(b.Vant)};
            const aufteilung::Anteile ganz = aufteilung::GanzeAnteile(genau);
            const aufteilung::Betraege betraege = aufteilung::Aufteilen(z.BETRAG, genau, aufteilung::kHundertstelProzent).betraege;
            z.I_ANTEIL = Anteil::ausProzent(ganz.I);
            z.W_ANTEIL = Anteil::ausProzent(ganz.W);
            z.Z_ANTEIL = Anteil::ausProzent(ganz.Z);
            z.V_ANTEIL = Anteil::ausProzent(ganz.V);
            z.I_BETRAG = betraege.I;
            z.W_BETRAG = betraege.W;
            z.Z_BETRAG = betraege.Z;
            z.V_BETRAG = betraege.V;
            z.FINGEGENKTO = ganzzahl(b.Finkoref);
            z.ANGELEGT_VON = kUebernahme;
            z.ANGELEGT_DATUM = jetzt().date();
            z.ANGELEGT_ZEIT = jetzt().time();
            jahr.buchungen << z;
        }
        s.jahre << jahr;
    }
    return s;
}

namespace {

// An old field and its value, as a message names them.
struct AltesFeld {
    QString name;
    QString wert;
};

// 15 significant digits with a decimal comma, e.g. 1234.5 is shown as "1234,5".
QString zahltext(double x) { return QString::number(x, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString zitiert(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The old field a column of the new file was made from; none for what the converter adds.
std::optional<AltesFeld> altesFeld(const AltKonto& k, const QString& spalte)
{
    // The area columns are derived from the account number, so their faults are traced to Ktonr.
    if (spalte == QLatin1String("KONTONUMMER") || spalte == QLatin1String("VEREINSBEREICH_LANG")
        || spalte == QLatin1String("VEREINSBEREICH_KURZ"))
        return AltesFeld{QStringLiteral("Ktonr"), zahltext(k.Ktonr)};
    if (spalte == QLatin1String("KONTENBEZEICHNUNG"))
        return AltesFeld{QStringLiteral("Ktobez"), zitiert(k.Ktobez)};
    if (spalte == QLatin1String("STATUS"))
        return AltesFeld{QStringLiteral("Status"), zitiert(k.Status)};
    return std::nullopt;
}

// Maps a column of a converted booking back to the old field it came from, with the old value as
// the message shows it.
std::optional<AltesFeld> altesFeld(const AltBuchung& b, const QString& spalte)
{
    const auto zahl = [](const char* name, double wert) { return AltesFeld{QString::fromLatin1(name), zahltext(wert)}; };
    const auto text = [](const char* name, const QString& wert) { return AltesFeld{QString::fromLatin1(name), zitiert(wert)}; };
    // The record as a whole: the shares that do not add up.
    if (spalte.isEmpty())
        return AltesFeld{QStringLiteral("Iant, Want, Zant, Vant"),
                         QStringList{zahltext(b.Iant), zahltext(b.Want), zahltext(b.Zant), zahltext(b.Vant)}.join(QStringLiteral(" / "))};
    // A missing date is shown as "leer", since the converted row holds the first of January
    // instead.
    if (spalte == QLatin1String("DATUM"))
        return AltesFeld{QStringLiteral("Datum"), b.Datum ? formats::formatDate(*b.Datum) : QStringLiteral("leer")};
    if (spalte == QLatin1String("BELEGNUMMER"))
        return zahl("Belegnr", b.Belegnr);
    if (spalte == QLatin1String("BETRAG"))
        return zahl("Betrag", b.Betrag);
    if (spalte == QLatin1String("BEMERKUNG"))
        return text("Bemerkung", b.Bemerkung);
    if (spalte == QLatin1String("FINANZKONTONUMMER"))
        return zahl("Finkto", b.Finkto);
    if (spalte == QLatin1String("FINANZKONTO_BEZEICHNUNG"))
        return text("Finktobez", b.Finktobez);
    if (spalte == QLatin1String("GEGENKONTONUMMER"))
        return zahl("Gegenkonto", b.Gegenkonto);
    if (spalte == QLatin1String("GEGENKONTOBEZEICHNUNG"))
        return text("Kontobez", b.Kontobez);
    if (spalte == QLatin1String("FINGEGENKTO"))
        return zahl("Finkoref", b.Finkoref);
    // A share and the area amount made from it.
    struct Bereich {
        const char* praefix;
        const char* name;
        double wert;
    };
    // Each prefix matches both the share column and the amount column of an area, so either one is
    // traced to the old share.
    const Bereich bereiche[] = {{"I_", "Iant", b.Iant}, {"W_", "Want", b.Want}, {"Z_", "Zant", b.Zant}, {"V_", "Vant", b.Vant}};
    for (const Bereich& x : bereiche)
        if (spalte.startsWith(QLatin1String(x.praefix)))
            return zahl(x.name, x.wert);
    // Columns the converter fills itself, such as ANGELEGT_VON, have no old field.
    return std::nullopt;
}

QString ablehnung(const QString& tabelle, int satz, const std::optional<AltesFeld>& feld, const QString& grund)
{
    QString t = QStringLiteral("Tabelle %1, Satz %2").arg(tabelle).arg(satz);
    // The plural "Felder" is used when the name lists several fields, as for the four shares of a
    // whole record; e.g. "Tabelle S05101.DB, Satz 7, Feld Betrag (12,5): " followed by the reason.
    if (feld)
        t += (feld->name.contains(QLatin1Char(',')) ? QStringLiteral(", Felder %1 (%2)") : QStringLiteral(", Feld %1 (%2)"))
                 .arg(feld->name, feld->wert);
    return t + QStringLiteral(": ") + grund;
}

// What the restore of one converted year would refuse, each named by its old record. The
// chart's rows stand on lines 1 to n, the bookings after them.
QStringList ablehnungen(const Altbestand& alt, const AltJahr& altJahr, const VereinStammZeile& stamm,
                        const Sicherungsjahr& jahr, const std::optional<Feldschluessel>& schluessel)
{
    const int buchungenAb = int(jahr.kontenplan.size()) + 1;
    QList<Feldfehler> fehler;
    // Each record as the restore reads it back, then the year as a whole.
    if (schluessel) {
        for (qsizetype i = 0; i < jahr.kontenplan.size(); ++i)
            kontenplanAusZeile(satzzeile(wertetexte(jahr.kontenplan[i], Zeitform::Sekunden), *schluessel), int(i) + 1,
                               *schluessel, fehler);
        for (qsizetype i = 0; i < jahr.buchungen.size(); ++i)
            buchungAusZeile(satzzeile(wertetexte(jahr.buchungen[i], Zeitform::Sekunden), *schluessel),
                            buchungenAb + int(i), *schluessel, fehler);
    }
    fehler += jahrPruefen(Jahresdaten{stamm, jahr, 1, buchungenAb}, alt.IntegerVereinsbereiche);

    QStringList aus;
    for (const Feldfehler& f : fehler) {
        const qsizetype i = f.zeile - 1;
        // Chart lines map to alt.kontenplan by position, since every year holds the whole chart in
        // that order.
        if (i >= 0 && i < alt.kontenplan.size() && f.zeile < buchungenAb) {
            const AltKonto& k = alt.kontenplan[i];
            aus << ablehnung(kontenplanDatei(), k.satz, altesFeld(k, f.spalte), f.grund);
        } else if (const qsizetype b = f.zeile - buchungenAb; b >= 0 && b < altJahr.buchungen.size()) {
            const AltBuchung& x = altJahr.buchungen[b];
            aus << ablehnung(x.tabelle, x.satz, altesFeld(x, f.spalte), f.grund);
        } else {
            // An error outside both ranges, such as one about the year as a whole, is shown with
            // its reason alone.
            aus << f.grund;
        }
    }
    return aus;
}

QString ablehnungsmeldung(QStringList faelle)
{
    // The one chart stands in every year: its faults once.
    faelle.removeDuplicates();
    // At most ten cases are listed; e.g. 14 distinct cases show ten, then "… und 4 weitere.".
    constexpr qsizetype gezeigt = 10;
    const qsizetype mehr = faelle.size() - gezeigt;
    if (mehr > 0) {
        faelle = faelle.mid(0, gezeigt);
        faelle << QStringLiteral("… und %1 weitere.").arg(mehr);
    }
    // Lines of the message are separated by a carriage return alone.
    return QStringLiteral("Die alte Sicherung kann nicht konvertiert werden.\r\rDiese Angaben der alten Tabellen kann die "
                          "neue Sicherung nicht aufnehmen:\r")
        + faelle.join(QLatin1Char('\r'))
        + QStringLiteral("\r\rBitte berichtigen Sie diese Angaben in der alten Version, führen Sie dort erneut eine "
                         "Sicherung durch und starten Sie die Konvertierung erneut.");
}

} // namespace

std::optional<QStringList> konvertierteZeilen(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                                              QString* fehler, const Uhr& uhr)
{
    const Sicherungsinhalt inhalt = konvertierteSicherung(alt, VereinsNummer, VereinsName, uhr);
    const auto schluessel = Feldschluessel::ausVereinsnummer(VereinsNummer);
    QStringList faelle;
    // Runs to the shorter of the two lists; konvertierteSicherung makes one converted year per old
    // year, so their indices match.
    for (qsizetype j = 0; j < inhalt.jahre.size() && j < alt.jahre.size(); ++j)
        faelle += ablehnungen(alt, alt.jahre[j], inhalt.stamm, inhalt.jahre[j], schluessel);
    // The refusals of all years are gathered before any output, so the user sees every case in one
    // message.
    if (!faelle.isEmpty()) {
        if (fehler)
            *fehler = ablehnungsmeldung(faelle);
        return std::nullopt;
    }
    // When the lines cannot be produced, nullopt is passed on with whatever fehler holds.
    auto zeilen = sicherungszeilen(inhalt, fehler);
    if (!zeilen)
        return std::nullopt;
    // "in Ordnung" promises a file the main program restores: every year is read back first.
    for (const Sicherungsjahr& j : inhalt.jahre) {
        // Each year is parsed back from the produced lines and checked again, so lines are
        // returned only when the restore reads every year.
        const GelesenesJahr g = leseJahr(*zeilen, VereinsNummer, j.jahr);
        const QString meldung = g.status != Lesestatus::Ok ? g.meldung
                                                           : pruefmeldung(jahrPruefen(*g.daten, alt.IntegerVereinsbereiche));
        if (!meldung.isEmpty()) {
            if (fehler)
                *fehler = QStringLiteral("Die alten Tabellen enthalten Angaben, die die neue Sicherung nicht aufnehmen kann.\r\r")
                    + meldung;
            return std::nullopt;
        }
    }
    return zeilen;
}

bool Datensichern(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                  const QString& RueckmeldePfad, QString* fehler, const Uhr& uhr)
{
    const auto zeilen = konvertierteZeilen(alt, VereinsNummer, VereinsName, fehler, uhr);
    // Nothing is written when the conversion refuses; the file is
    // uebergabedateien::Sicherungsdatei inside RueckmeldePfad.
    return zeilen && textfile::writeLines(QDir(RueckmeldePfad).filePath(uebergabedateien::Sicherungsdatei), *zeilen, true, fehler);
}

} // namespace konvertierung
