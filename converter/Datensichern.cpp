#include "converter/Datensichern.h"

#include "core/Vereinsbereich.h"
#include "core/format/Jahrespruefung.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <algorithm>
#include <array>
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

std::array<qint32, 4> ganzeAnteile(const std::array<qint32, 4>& hundertstel)
{
    std::array<qint32, 4> ganz{};
    qint64 summe = 0;
    for (qint32 h : hundertstel)
        summe += h;
    const bool verteilbar = summe == 10000 && std::all_of(hundertstel.begin(), hundertstel.end(), [](qint32 h) { return h >= 0; });
    if (!verteilbar) {
        // nothing to keep: each on its own, and the restore names what is wrong
        for (std::size_t a = 0; a < 4; ++a)
            ganz[a] = qint32(divRoundHalfEven(__int128(hundertstel[a]), 100));
        return ganz;
    }
    // Whole percentages down, then the missing ones to the largest remainders (the first area on a tie).
    int fehlt = 100;
    for (std::size_t a = 0; a < 4; ++a) {
        ganz[a] = hundertstel[a] / 100;
        fehlt -= ganz[a];
    }
    std::array<std::size_t, 4> folge = {0, 1, 2, 3};
    std::stable_sort(folge.begin(), folge.end(),
                     [&](std::size_t x, std::size_t y) { return hundertstel[x] % 100 > hundertstel[y] % 100; });
    for (int i = 0; i < fehlt; ++i)
        ++ganz[folge[std::size_t(i)]];
    return ganz;
}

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
            // An old booking without a date goes to the first day of the year, so that it stays in it.
            z.DATUM = b.Datum.value_or(QDate(jahr.jahr, 1, 1));
            const qint64 cent = centAusEuro(b.Betrag);
            z.BETRAG = Money::fromCents(cent);
            z.BEMERKUNG = b.Bemerkung;
            z.FINANZKONTONUMMER = ganzzahl(b.Finkto);
            z.FINANZKONTO_BEZEICHNUNG = b.Finktobez;
            z.GEGENKONTONUMMER = ganzzahl(b.Gegenkonto);
            z.GEGENKONTOBEZEICHNUNG = b.Kontobez;
            // The main program books whole percentages; the area amounts keep the old split.
            const std::array<qint32, 4> genau = {hundertstelAusProzent(b.Iant), hundertstelAusProzent(b.Want),
                                                 hundertstelAusProzent(b.Zant), hundertstelAusProzent(b.Vant)};
            const std::array<qint32, 4> ganz = ganzeAnteile(genau);
            const std::array<std::pair<Anteil*, Money*>, 4> bereiche = {
                std::pair(&z.I_ANTEIL, &z.I_BETRAG), std::pair(&z.W_ANTEIL, &z.W_BETRAG),
                std::pair(&z.Z_ANTEIL, &z.Z_BETRAG), std::pair(&z.V_ANTEIL, &z.V_BETRAG)};
            for (std::size_t a = 0; a < 4; ++a) {
                *bereiche[a].first = Anteil::ausProzent(ganz[a]);
                *bereiche[a].second = bereichsbetrag(cent, genau[a]);
            }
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
    return zeilen && textfile::writeLines(QDir(RueckmeldePfad).filePath(kDateiname), *zeilen, true, fehler);
}

} // namespace konvertierung
