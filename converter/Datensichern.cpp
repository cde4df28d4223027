#include "converter/Datensichern.h"

#include "core/Vereinsbereich.h"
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
    return divRoundHalfEven(__int128(std::llround(wert * 1000000.0)), 10000);
}

qint32 ganzzahl(double wert) { return qint32(std::llround(wert)); }

Vereinsbereich bereichVon(qint32 nummer, bool vier)
{
    if (nummer == 999)
        return {QStringLiteral("Sonderkonto"), QStringLiteral("S")};
    return VereinsbereichNachKontonummer(nummer, vier);
}

} // namespace

qint64 centAusEuro(double euro) { return hundertstelHalbGerade(euro); }

qint32 hundertstelAusProzent(double prozent) { return qint32(hundertstelHalbGerade(prozent)); }

Money bereichsbetrag(qint64 betragCent, qint32 anteilHundertstel)
{
    return Money::fromCents(betragCent).mulDivToCents(anteilHundertstel, 10000);
}

Sicherungsinhalt konvertierteSicherung(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                                       const Uhr& uhr)
{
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
        jahr.jahr = 2000 + altJahr.jahr.toInt();
        for (const AltKonto& k : alt.kontenplan) {
            KontenplanZeile z;
            z.KONTONUMMER = ganzzahl(k.Ktonr);
            // The main program needs a name; an old row without one is named like an added account.
            z.KONTENBEZEICHNUNG = k.Ktobez.isEmpty() ? kKontoNichtDefiniert : k.Ktobez;
            const Vereinsbereich bereich = bereichVon(z.KONTONUMMER, vier);
            z.VEREINSBEREICH_LANG = bereich.lang;
            z.VEREINSBEREICH_KURZ = bereich.kurz;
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
            z.DATUM = b.Datum.value_or(QDate());
            const qint64 cent = centAusEuro(b.Betrag);
            z.BETRAG = Money::fromCents(cent);
            z.BEMERKUNG = b.Bemerkung;
            z.FINANZKONTONUMMER = ganzzahl(b.Finkto);
            z.FINANZKONTO_BEZEICHNUNG = b.Finktobez;
            z.GEGENKONTONUMMER = ganzzahl(b.Gegenkonto);
            z.GEGENKONTOBEZEICHNUNG = b.Kontobez;
            const auto bereich = [&](double prozent, Anteil& anteil, Money& betrag) {
                anteil = Anteil::ausHundertsteln(hundertstelAusProzent(prozent));
                betrag = bereichsbetrag(cent, anteil.hundertstel());
            };
            bereich(b.Iant, z.I_ANTEIL, z.I_BETRAG);
            bereich(b.Want, z.W_ANTEIL, z.W_BETRAG);
            bereich(b.Zant, z.Z_ANTEIL, z.Z_BETRAG);
            bereich(b.Vant, z.V_ANTEIL, z.V_BETRAG);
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

std::optional<QStringList> konvertierteZeilen(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                                              QString* fehler, const Uhr& uhr)
{
    const Sicherungsinhalt inhalt = konvertierteSicherung(alt, VereinsNummer, VereinsName, uhr);
    auto zeilen = sicherungszeilen(inhalt, fehler);
    if (!zeilen)
        return std::nullopt;
    // "in Ordnung" promises a file the main program restores: every year is read back first.
    for (const Sicherungsjahr& j : inhalt.jahre) {
        const GelesenesJahr g = leseJahr(*zeilen, VereinsNummer, j.jahr);
        if (g.status != Lesestatus::Ok) {
            if (fehler)
                *fehler = QStringLiteral("Die alten Tabellen enthalten Angaben, die die neue Sicherung nicht aufnehmen kann.\r\r")
                    + g.meldung;
            return std::nullopt;
        }
    }
    return zeilen;
}

bool Datensichern(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                  const QString& RueckmeldePfad, QString* fehler, const Uhr& uhr)
{
    const auto zeilen = konvertierteZeilen(alt, VereinsNummer, VereinsName, fehler, uhr);
    return zeilen && textfile::writeLines(QDir(RueckmeldePfad).filePath(kDateiname), *zeilen, true, fehler);
}

} // namespace konvertierung
