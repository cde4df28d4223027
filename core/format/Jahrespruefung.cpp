#include "core/format/Jahrespruefung.h"

#include "core/Aufteilung.h"
#include "core/Festschreibung.h"
#include "core/Kontenregeln.h"
#include "core/Kontonummern.h"
#include "core/Umbuchungspaare.h"
#include "core/Wirtschaftsjahresgrenzen.h"
#include "platform/base/Formate.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <optional>

namespace sicherung {

namespace {

// The shares of the file are in hundredths of a percent.
constexpr qint32 kGanz = aufteilung::kHundertstelProzent;
constexpr qint32 kProzentpunkt = kGanz / aufteilung::kProzent;

struct Bereich {
    aufteilung::Bereich art;
    char kurz;
    Anteil anteil;
    Money betrag;
    Buchungsfeld anteilFeld;
    Buchungsfeld betragFeld;
};

std::array<Bereich, 4> bereicheVon(const BuchungZeile& b)
{
    using F = Buchungsfeld;
    using A = aufteilung::Bereich;
    return {{{A::I, 'I', b.I_ANTEIL, b.I_BETRAG, F::I_ANTEIL, F::I_BETRAG},
             {A::W, 'W', b.W_ANTEIL, b.W_BETRAG, F::W_ANTEIL, F::W_BETRAG},
             {A::Z, 'Z', b.Z_ANTEIL, b.Z_BETRAG, F::Z_ANTEIL, F::Z_BETRAG},
             {A::V, 'V', b.V_ANTEIL, b.V_BETRAG, F::V_ANTEIL, F::V_BETRAG}}};
}

// A club of two areas has no report that shows Z or V: what is booked there would be hidden.
void nurIundW(const std::array<Bereich, 4>& bereich, int zeile, QList<Feldfehler>& f)
{
    for (const Bereich& b : {bereich[2], bereich[3]}) {
        if (b.anteil.hundertstel() != 0)
            f.append(feldfehler(zeile, b.anteilFeld,
                                QStringLiteral("Der Verein bucht nur auf den Bereichen I und W; der Anteil %1 % im Bereich %2 "
                                               "erschiene in keinem seiner Berichte.")
                                    .arg(werttext::anteil(b.anteil))
                                    .arg(QLatin1Char(b.kurz))));
        if (!b.betrag.isZero())
            f.append(feldfehler(zeile, b.betragFeld,
                                QStringLiteral("Der Verein bucht nur auf den Bereichen I und W; der Betrag %1 im Bereich %2 "
                                               "erschiene in keinem seiner Berichte.")
                                    .arg(werttext::betrag(b.betrag))
                                    .arg(QLatin1Char(b.kurz))));
    }
}

// The area amounts of a booking whose shares are sound must be its amount split by them, each
// within the allowance of aufteilung::PasstZumAnteil, and the areas add up to the amount within
// a cent per area with a share (old files computed each area on its own).
void bereichsbetraegePruefen(const BuchungZeile& b, const std::array<Bereich, 4>& bereich, int zeile, QList<Feldfehler>& f)
{
    const auto prozent = [&](int a) { return bereich[std::size_t(a)].anteil.hundertstel() / kProzentpunkt; };
    const aufteilung::Anteile anteile = {prozent(0), prozent(1), prozent(2), prozent(3)};
    qint64 mitAnteil = 0;
    Money summe;
    for (const Bereich& a : bereich) {
        mitAnteil += a.anteil.hundertstel() != 0 ? 1 : 0;
        summe += a.betrag;
        if (aufteilung::PasstZumAnteil(b.BETRAG, anteile, a.art, a.betrag))
            continue;
        if (a.anteil.hundertstel() == 0)
            f.append(feldfehler(zeile, a.betragFeld,
                                QStringLiteral("Der Bereich %1 hat keinen Anteil, trägt aber den Betrag %2.")
                                    .arg(QLatin1Char(a.kurz))
                                    .arg(werttext::betrag(a.betrag))));
        else
            f.append(feldfehler(zeile, a.betragFeld,
                                QStringLiteral("Der Betrag %1 im Bereich %2 passt nicht zum Anteil %3 % am Betrag %4 der Buchung.")
                                    .arg(werttext::betrag(a.betrag))
                                    .arg(QLatin1Char(a.kurz))
                                    .arg(werttext::anteil(a.anteil), werttext::betrag(b.BETRAG))));
    }
    const qint64 rest = (summe - b.BETRAG).raw();
    if (mitAnteil > 0 && (rest > mitAnteil * Money::kRawPerCent || -rest > mitAnteil * Money::kRawPerCent))
        f.append({zeile, 0, QString(),
                  QStringLiteral("Die Beträge der Bereiche ergeben zusammen %1, die Buchung lautet über %2.")
                      .arg(werttext::betrag(summe), werttext::betrag(b.BETRAG))});
}

// An opening balance or a transfer belongs to no area: the journals would show it in an area
// that no income statement has.
void ohneBereichPruefen(const BuchungZeile& b, const std::array<Bereich, 4>& bereich, int zeile, QList<Feldfehler>& f)
{
    const QString art = kontonummern::istEroeffnungskonto(b.GEGENKONTONUMMER)
                            ? QStringLiteral("Eine Kontoeröffnung (Gegenkonto %1)").arg(kontonummern::Eroeffnungskonto)
                            : QStringLiteral("Eine Umbuchung (Gegenkonto %1)").arg(b.GEGENKONTONUMMER);
    const QString regel = art + QStringLiteral(" gehört zu keinem Bereich; hier trägt der Bereich %1 ");
    for (const Bereich& a : bereich) {
        if (a.anteil.hundertstel() != 0)
            f.append(feldfehler(zeile, a.anteilFeld,
                                regel.arg(QLatin1Char(a.kurz)) + QStringLiteral("den Anteil %1 %.").arg(werttext::anteil(a.anteil))));
        if (!a.betrag.isZero())
            f.append(feldfehler(zeile, a.betragFeld,
                                regel.arg(QLatin1Char(a.kurz)) + QStringLiteral("den Betrag %1.").arg(a.betrag.toKurzform())));
    }
}

// Whole shares that add up to 0 or 100 (100 on a ledger account, unless the amount is 0), none
// on Z and V in a club of two areas, and area amounts that fit them (when they are in cents).
void aufteilungPruefen(const BuchungZeile& b, const std::array<Bereich, 4>& bereich, int zeile, int bereiche, bool inCent,
                       QList<Feldfehler>& f)
{
    qint64 summe = 0;
    bool ganz = true;
    for (int a = 0; a < 4; ++a) {
        const qint32 h = bereich[a].anteil.hundertstel();
        summe += h;
        if (h % kProzentpunkt != 0 || h < 0 || h > kGanz) {
            ganz = false;
            f.append(feldfehler(zeile, bereich[a].anteilFeld,
                                QStringLiteral("Der Anteil %1 % ist keine ganze Zahl von 0 bis 100.")
                                    .arg(werttext::anteil(bereich[a].anteil))));
        }
    }
    if (ganz && summe != 0 && summe != kGanz)
        f.append({zeile, 0, QString(), QStringLiteral("Die Anteile der Bereiche ergeben zusammen %1 %; erlaubt sind 0 oder 100.")
                                           .arg(summe / kProzentpunkt)});
    // The income statement adds up the areas, the asset statement the amounts: a receipt or
    // payment in no area would be counted by the one and not by the other.
    if (ganz && summe == 0 && !b.BETRAG.isZero() && kontonummern::istSachkonto(b.GEGENKONTONUMMER))
        f.append({zeile, 0, QString(),
                  QStringLiteral("Die Buchung auf das Sachkonto %1 ist auf keinen Bereich verteilt (alle Anteile 0 %); ihr "
                                 "Betrag %2 erschiene in keinem Bereich der Gewinn- und Verlustrechnung.")
                      .arg(b.GEGENKONTONUMMER)
                      .arg(werttext::betrag(b.BETRAG))});
    if (bereiche != 4)
        nurIundW(bereich, zeile, f);
    if (inCent && ganz && (summe == 0 || summe == kGanz))
        bereichsbetraegePruefen(b, bereich, zeile, f);
}

// The rows of each reversal key, the keys in the order the file first names them.
std::vector<std::pair<qint32, QList<qsizetype>>> stornogruppen(const QList<BuchungZeile>& b)
{
    std::vector<std::pair<qint32, QList<qsizetype>>> gruppen;
    QHash<qint32, std::size_t> platz;
    for (qsizetype i = 0; i < b.size(); ++i)
        if (const auto& s = b[i].STORNOSCHLUESSEL) {
            auto it = platz.find(*s);
            if (it == platz.end()) {
                it = platz.insert(*s, gruppen.size());
                gruppen.push_back({*s, {}});
            }
            gruppen[*it].second.append(i);
        }
    return gruppen;
}

// A transfer by the one rule; a counter account below the accounts is refused as such, not
// checked as a transfer as well.
bool umbuchung(const BuchungZeile& b)
{
    return kontonummern::istKonto(b.GEGENKONTONUMMER) && kontonummern::istUmbuchung(b.GEGENKONTONUMMER);
}

// Whether a, not b, is the reversed booking of the two rows of one reversal key.
bool istStorniert(const BuchungZeile& a, const BuchungZeile& b)
{
    if (a.GEAENDERT_DATUM.has_value() != b.GEAENDERT_DATUM.has_value())
        return a.GEAENDERT_DATUM.has_value();
    const bool aGesperrt = festschreibung::istFestgeschrieben(a.FESTGESCHRIEBEN_VON);
    if (aGesperrt != festschreibung::istFestgeschrieben(b.FESTGESCHRIEBEN_VON))
        return !aGesperrt;
    if (a.ANGELEGT_DATUM && b.ANGELEGT_DATUM) {
        const auto angelegt = [](const BuchungZeile& z) { return std::pair(*z.ANGELEGT_DATUM, z.ANGELEGT_ZEIT.value_or(QTime(0, 0))); };
        if (angelegt(a) != angelegt(b))
            return angelegt(a) < angelegt(b);
    }
    return true;
}

// A reversed booking carries its own key as reversal key, its reversal the same key; the two
// stand on one financial account and one counter account and cancel each other. Any other use
// would take money out of every balance, or leave a key that points nowhere.
void stornopaarePruefen(const Jahresdaten& daten, QList<Feldfehler>& f)
{
    const QList<BuchungZeile>& b = daten.jahr.buchungen;
    auto zeile = [&](qsizetype i) { return daten.buchungenAb + int(i); };
    for (const auto& [s, z] : stornogruppen(b)) {
        if (z.size() == 1) {
            f.append(feldfehler(zeile(z[0]), Buchungsfeld::STORNOSCHLUESSEL,
                                QStringLiteral("Der Stornoschlüssel %1 nennt keine Buchung der Datei außer dieser: die "
                                               "stornierte Buchung oder ihre Stornobuchung fehlt.")
                                    .arg(s)));
            continue;
        }
        if (z.size() > 2) {
            f.append(feldfehler(zeile(z[2]), Buchungsfeld::STORNOSCHLUESSEL,
                                QStringLiteral("Der Stornoschlüssel %1 steht schon auf zwei Buchungen (Zeilen %2 und %3).")
                                    .arg(s)
                                    .arg(zeile(z[0]))
                                    .arg(zeile(z[1]))));
            continue;
        }
        const bool ersteStorniert = istStorniert(b[z[0]], b[z[1]]);
        const qsizetype storniert = ersteStorniert ? z[0] : z[1];
        const qsizetype storno = ersteStorniert ? z[1] : z[0];
        const BuchungZeile& o = b[storniert];
        const BuchungZeile& k = b[storno];
        if (k.FINANZKONTONUMMER != o.FINANZKONTONUMMER) {
            f.append(feldfehler(zeile(storno), Buchungsfeld::FINANZKONTONUMMER,
                                QStringLiteral("Die Stornobuchung steht auf dem Finanzkonto %1, die stornierte Buchung (Zeile %2) "
                                               "auf %3.")
                                    .arg(k.FINANZKONTONUMMER)
                                    .arg(zeile(storniert))
                                    .arg(o.FINANZKONTONUMMER)));
        } else if (k.GEGENKONTONUMMER != o.GEGENKONTONUMMER) {
            // the reversal is a negated copy: on the ledger it would undo another account's booking
            f.append(feldfehler(zeile(storno), Buchungsfeld::GEGENKONTONUMMER,
                                QStringLiteral("Die Stornobuchung steht auf dem Gegenkonto %1, die stornierte Buchung (Zeile %2) "
                                               "auf %3.")
                                    .arg(k.GEGENKONTONUMMER)
                                    .arg(zeile(storniert))
                                    .arg(o.GEGENKONTONUMMER)));
        } else if (!(k.BETRAG + o.BETRAG).isZero()) {
            f.append(feldfehler(zeile(storno), Buchungsfeld::BETRAG,
                                QStringLiteral("Die Stornobuchung über %1 hebt die stornierte Buchung (Zeile %2) über %3 nicht auf.")
                                    .arg(werttext::betrag(k.BETRAG))
                                    .arg(zeile(storniert))
                                    .arg(werttext::betrag(o.BETRAG))));
        }
    }
}

// A transfer is a pair of rows: what one financial account gives, the other gets on the same
// day. A row without its mirror would bring money into the club's balances, or take it out,
// from nowhere, and a reversal or deletion would act on it alone. The live rows are paired as
// the repair after the restore pairs them, keyed in the file's order as the restore keys them;
// a row it leaves alone is refused, and named with its mirror when only the text differs.
void umbuchungenPruefen(const Jahresdaten& daten, QList<Feldfehler>& f)
{
    const QList<BuchungZeile>& b = daten.jahr.buchungen;
    std::vector<qsizetype> zeileVon;
    std::vector<Umbuchungszeile> zeilen;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const BuchungZeile& z = b[i];
        if (z.STORNOSCHLUESSEL || !umbuchung(z) || z.GEGENKONTONUMMER == z.FINANZKONTONUMMER
            || !kontonummern::istFinanzkonto(z.FINANZKONTONUMMER))
            continue;
        zeileVon.push_back(i);
        zeilen.push_back({int(zeilen.size()) + 1, QString(), z.DATUM, z.BEMERKUNG, z.BETRAG.cents(), z.FINANZKONTONUMMER,
                          z.GEGENKONTONUMMER});
    }
    const std::vector<int> paar = umbuchungenPaaren(zeilen);
    std::vector<int> traeger(zeilen.size() + 1, 0);
    for (int p : paar)
        ++traeger[std::size_t(p)];

    // The rows left alone, by their side without the text.
    const auto ohneText = [](Umbuchungsseite s) {
        s.bemerkung.clear();
        return s;
    };
    std::vector<std::size_t> allein;
    std::unordered_map<Umbuchungsseite, std::deque<std::size_t>, UmbuchungsseiteHash> offen;
    for (std::size_t k = 0; k < zeilen.size(); ++k)
        if (traeger[std::size_t(paar[k])] < 2) {
            allein.push_back(k);
            offen[ohneText(umbuchungsseite(zeilen[k]))].push_back(k);
        }
    std::vector<bool> genannt(zeilen.size(), false);
    for (std::size_t k : allein) {
        if (genannt[k])
            continue;
        genannt[k] = true;
        const BuchungZeile& z = b[zeileVon[k]];
        const int zeile = daten.buchungenAb + int(zeileVon[k]);
        std::optional<std::size_t> beinahe;
        if (auto it = offen.find(ohneText(spiegelseite(zeilen[k]))); it != offen.end())
            for (std::size_t m : it->second)
                if (!genannt[m]) {
                    beinahe = m;
                    break;
                }
        if (beinahe) {
            genannt[*beinahe] = true;
            f.append(feldfehler(zeile, Buchungsfeld::BEMERKUNG,
                                QStringLiteral("Die Gegenbuchung dieser Umbuchung (Zeile %1) hat den Text \"%2\", diese den Text "
                                               "\"%3\"; beide Buchungen einer Umbuchung tragen denselben Text.")
                                    .arg(daten.buchungenAb + int(zeileVon[*beinahe]))
                                    .arg(b[zeileVon[*beinahe]].BEMERKUNG, z.BEMERKUNG)));
            continue;
        }
        f.append(feldfehler(zeile, Buchungsfeld::BETRAG,
                            QStringLiteral("Zur Umbuchung über %1 vom %2 zwischen den Finanzkonten %3 und %4 fehlt die "
                                           "Gegenbuchung über %5 auf dem Finanzkonto %4.")
                                .arg(werttext::betrag(z.BETRAG), werttext::buchungsdatum(z.DATUM))
                                .arg(z.FINANZKONTONUMMER)
                                .arg(z.GEGENKONTONUMMER)
                                .arg(werttext::betrag(-z.BETRAG))));
    }
}

} // namespace

std::vector<qsizetype> stornierteBuchungen(const QList<BuchungZeile>& buchungen)
{
    std::vector<qsizetype> ziel(std::size_t(buchungen.size()), -1);
    for (const auto& [s, z] : stornogruppen(buchungen)) {
        if (z.size() != 2)
            continue;
        const qsizetype storniert = istStorniert(buchungen[z[0]], buchungen[z[1]]) ? z[0] : z[1];
        ziel[std::size_t(z[0])] = ziel[std::size_t(z[1])] = storniert;
    }
    return ziel;
}

QList<Feldfehler> jahrPruefen(const Jahresdaten& daten, int bereiche, const Weiter& weiter)
{
    QList<Feldfehler> f;
    const Sicherungsjahr& j = daten.jahr;

    QList<kontenregeln::Konto> konten;
    QSet<int> kontenplan;
    for (const KontenplanZeile& z : j.kontenplan) {
        konten.append({z.KONTONUMMER, z.VEREINSBEREICH_KURZ});
        kontenplan.insert(z.KONTONUMMER);
    }
    for (const kontenregeln::Verstoss& v : kontenregeln::kontenplanPruefen(konten, bereiche)) {
        const bool kuerzel = v.feld == kontenregeln::Feld::Kuerzel;
        f.append(feldfehler(daten.kontenplanAb + int(v.index),
                            kuerzel ? Kontenplanfeld::VEREINSBEREICH_KURZ : Kontenplanfeld::KONTONUMMER, v.regel));
    }
    // A year of two areas fits a club of four and, without Z and V (checked above and below),
    // one of four a club of two: the restored rows take the club's number.
    for (qsizetype i = 0; i < j.kontenplan.size(); ++i) {
        const QString& anzahl = j.kontenplan[i].ANZAHL_BEREICHE;
        if (anzahl != QLatin1String("2") && anzahl != QLatin1String("4"))
            f.append(feldfehler(daten.kontenplanAb + int(i), Kontenplanfeld::ANZAHL_BEREICHE,
                                QStringLiteral("\"%1\" ist keine Anzahl von Vereinsbereichen; möglich sind 2 und 4.").arg(anzahl)));
    }

    // The year's fiscal year as the program reads it: from the chart row of the lowest account
    // number; an empty text is January. Every other row that names a month names the same.
    qsizetype erste = 0;
    for (qsizetype i = 1; i < j.kontenplan.size(); ++i)
        if (j.kontenplan[i].KONTONUMMER < j.kontenplan[erste].KONTONUMMER)
            erste = i;
    const QString gespeichert = j.kontenplan.isEmpty() ? QString() : j.kontenplan[erste].GEAENDERT_VON;
    const QString monat = wirtschaftsjahr::monatOderStandard(gespeichert);
    std::optional<wirtschaftsjahr::Grenzen> g = wirtschaftsjahr::grenzen(monat, j.jahr);
    if (!g) {
        f.append(feldfehler(daten.kontenplanAb + int(erste), Kontenplanfeld::GEAENDERT_VON,
                            QStringLiteral("\"%1\" ist kein Monat, mit dem das Wirtschaftsjahr beginnen kann.").arg(gespeichert)));
        g = wirtschaftsjahr::grenzen(wirtschaftsjahr::standardMonat(), j.jahr);
    } else {
        for (qsizetype i = 0; i < j.kontenplan.size(); ++i) {
            const QString& anderer = j.kontenplan[i].GEAENDERT_VON;
            if (!anderer.isEmpty() && anderer != monat)
                f.append(feldfehler(daten.kontenplanAb + int(i), Kontenplanfeld::GEAENDERT_VON,
                                    QStringLiteral("Das Wirtschaftsjahr beginnt laut Konto %1 im %2, hier im Monat \"%3\".")
                                        .arg(j.kontenplan[erste].KONTONUMMER)
                                        .arg(monat, anderer)));
        }
    }
    const QDate beginn = g->beginn;
    const QDate ende = g->ende;

    for (qsizetype i = 0; i < j.buchungen.size(); ++i) {
        if (weiter && i % 500 == 499 && !weiter())
            return f;
        const BuchungZeile& b = j.buchungen[i];
        const int zeile = daten.buchungenAb + int(i);
        const std::array<Bereich, 4> bereich = bereicheVon(b);
        // Every writer stores whole cents: a third or fourth decimal would give one balance now
        // and another once the next backup has written the cents.
        bool inCent = true;
        const auto centPruefen = [&](Money m, Buchungsfeld feld) {
            if (m.isWholeCents())
                return;
            inCent = false;
            f.append(feldfehler(zeile, feld,
                                QStringLiteral("%1: mehr als zwei Nachkommastellen; Beträge stehen in ganzen Cent.")
                                    .arg(m.toKurzform())));
        };
        centPruefen(b.BETRAG, Buchungsfeld::BETRAG);
        for (const Bereich& a : bereich)
            centPruefen(a.betrag, a.betragFeld);
        if (kontonummern::istEroeffnungskonto(b.GEGENKONTONUMMER) || umbuchung(b))
            ohneBereichPruefen(b, bereich, zeile, f);
        else
            aufteilungPruefen(b, bereich, zeile, bereiche, inCent, f);
        if (!b.DATUM.isValid() || b.DATUM < beginn || b.DATUM > ende)
            f.append(feldfehler(zeile, Buchungsfeld::DATUM,
                                QStringLiteral("Das Datum %1 liegt nicht im Wirtschaftsjahr %2 (%3 bis %4).")
                                    .arg(werttext::buchungsdatum(b.DATUM))
                                    .arg(j.jahr)
                                    .arg(formats::formatDate(beginn), formats::formatDate(ende))));
        if (!kontonummern::istFinanzkonto(b.FINANZKONTONUMMER))
            f.append(feldfehler(zeile, Buchungsfeld::FINANZKONTONUMMER,
                                QStringLiteral("%1 ist kein Finanzkonto; Finanzkonten haben die Nummern %2 bis %3.")
                                    .arg(b.FINANZKONTONUMMER)
                                    .arg(kontonummern::ErstesFinanzkonto)
                                    .arg(kontonummern::LetztesFinanzkonto)));
        else if (!kontenplan.contains(b.FINANZKONTONUMMER))
            f.append(feldfehler(zeile, Buchungsfeld::FINANZKONTONUMMER,
                                QStringLiteral("Das Finanzkonto %1 steht nicht im Kontenplan des Jahres.").arg(b.FINANZKONTONUMMER)));
        if (b.GEGENKONTONUMMER < kontonummern::ErstesFinanzkonto)
            f.append(feldfehler(zeile, Buchungsfeld::GEGENKONTONUMMER,
                                QStringLiteral("Die Kontonummer %1 liegt unter %2.")
                                    .arg(b.GEGENKONTONUMMER)
                                    .arg(kontonummern::ErstesFinanzkonto)));
        else if (!kontonummern::istKonto(b.GEGENKONTONUMMER))
            f.append(feldfehler(zeile, Buchungsfeld::GEGENKONTONUMMER,
                                QStringLiteral("Die Kontonummer %1 liegt über %2; eine Buchung darauf zählte im Bestand des "
                                               "Finanzkontos, aber in keiner Gewinn- und Verlustrechnung und keiner "
                                               "Vermögensaufstellung.")
                                    .arg(b.GEGENKONTONUMMER)
                                    .arg(kontonummern::Eroeffnungskonto)));
        else if (!kontenplan.contains(b.GEGENKONTONUMMER))
            f.append(feldfehler(zeile, Buchungsfeld::GEGENKONTONUMMER,
                                QStringLiteral("Das Gegenkonto %1 steht nicht im Kontenplan des Jahres.").arg(b.GEGENKONTONUMMER)));
        else if (b.GEGENKONTONUMMER == b.FINANZKONTONUMMER && kontonummern::istFinanzkonto(b.GEGENKONTONUMMER))
            // the pairing would take the row for its own partner
            f.append(feldfehler(zeile, Buchungsfeld::GEGENKONTONUMMER,
                                QStringLiteral("Eine Umbuchung geht auf ein anderes Finanzkonto, hier ist das Gegenkonto das "
                                               "Finanzkonto %1 selbst.")
                                    .arg(b.GEGENKONTONUMMER)));
    }
    stornopaarePruefen(daten, f);
    umbuchungenPruefen(daten, f);
    std::stable_sort(f.begin(), f.end(), [](const Feldfehler& a, const Feldfehler& b) { return a.zeile < b.zeile; });
    return f;
}

QString pruefmeldung(const QList<Feldfehler>& fehler)
{
    if (fehler.isEmpty())
        return QString();
    return QStringLiteral("Die Sicherungsdatei kann nicht geladen werden.\r\rDiese Werte der Datei sind nicht möglich:\r")
        + feldfehlerListe(fehler);
}

} // namespace sicherung
