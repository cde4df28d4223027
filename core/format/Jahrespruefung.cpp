#include "core/format/Jahrespruefung.h"

#include "core/Kontenregeln.h"
#include "core/Wirtschaftsjahresgrenzen.h"
#include "platform/base/Formate.h"

#include <QSet>

namespace sicherung {

QList<Feldfehler> jahrPruefen(const Jahresdaten& daten, int bereiche)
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
        f.append({daten.kontenplanAb + int(v.index), kuerzel ? 4 : 1,
                  kuerzel ? QStringLiteral("VEREINSBEREICH_KURZ") : QStringLiteral("KONTONUMMER"), v.regel});
    }
    const QString anzahl = QString::number(bereiche);
    for (qsizetype i = 0; i < j.kontenplan.size(); ++i)
        if (j.kontenplan[i].ANZAHL_BEREICHE != anzahl)
            f.append({daten.kontenplanAb + int(i), 5, QStringLiteral("ANZAHL_BEREICHE"),
                      QStringLiteral("Der Verein bucht mit %1 Vereinsbereichen, die Datei nennt \"%2\".")
                          .arg(bereiche)
                          .arg(j.kontenplan[i].ANZAHL_BEREICHE)});

    // The year's fiscal year as its chart keeps it.
    // an empty text is January, as the chart rows have it
    const QString monat = j.kontenplan.isEmpty() ? QString() : j.kontenplan[0].GEAENDERT_VON;
    std::optional<wirtschaftsjahr::Grenzen> g = wirtschaftsjahr::grenzen(monat.isEmpty() ? QStringLiteral("Januar") : monat, j.jahr);
    if (!g) {
        f.append({daten.kontenplanAb, 10, QStringLiteral("GEAENDERT_VON"),
                  QStringLiteral("\"%1\" ist kein Monat, mit dem das Wirtschaftsjahr beginnen kann.").arg(monat)});
        g = wirtschaftsjahr::grenzen(QStringLiteral("Januar"), j.jahr);
    }
    const QDate beginn = g->beginn;
    const QDate ende = g->ende;

    for (qsizetype i = 0; i < j.buchungen.size(); ++i) {
        const BuchungZeile& b = j.buchungen[i];
        const int zeile = daten.buchungenAb + int(i);
        const std::pair<Anteil, const char*> anteile[] = {
            {b.I_ANTEIL, "I_ANTEIL"}, {b.W_ANTEIL, "W_ANTEIL"}, {b.Z_ANTEIL, "Z_ANTEIL"}, {b.V_ANTEIL, "V_ANTEIL"}};
        qint64 summe = 0;
        bool ganz = true;
        for (int a = 0; a < 4; ++a) {
            const qint32 h = anteile[a].first.hundertstel();
            summe += h;
            if (h % 100 != 0 || h < 0 || h > 10000) {
                ganz = false;
                f.append({zeile, 9 + 2 * a, QString::fromLatin1(anteile[a].second),
                          QStringLiteral("Der Anteil %1 % ist keine ganze Zahl von 0 bis 100.").arg(werttext::anteil(anteile[a].first))});
            }
        }
        if (ganz && summe != 0 && summe != 10000)
            f.append({zeile, 0, QString(), QStringLiteral("Die Anteile der Bereiche ergeben zusammen %1 %; erlaubt sind 0 oder 100.")
                                               .arg(summe / 100)});
        if (!b.DATUM.isValid() || b.DATUM < beginn || b.DATUM > ende)
            f.append({zeile, 2, QStringLiteral("DATUM"),
                      QStringLiteral("Das Datum %1 liegt nicht im Wirtschaftsjahr %2 (%3 bis %4).")
                          .arg(werttext::buchungsdatum(b.DATUM))
                          .arg(j.jahr)
                          .arg(formats::formatDate(beginn), formats::formatDate(ende))});
        if (b.FINANZKONTONUMMER < 100 || b.FINANZKONTONUMMER > 199)
            f.append({zeile, 5, QStringLiteral("FINANZKONTONUMMER"),
                      QStringLiteral("%1 ist kein Finanzkonto; Finanzkonten haben die Nummern 100 bis 199.").arg(b.FINANZKONTONUMMER)});
        else if (!kontenplan.contains(b.FINANZKONTONUMMER))
            f.append({zeile, 5, QStringLiteral("FINANZKONTONUMMER"),
                      QStringLiteral("Das Finanzkonto %1 steht nicht im Kontenplan des Jahres.").arg(b.FINANZKONTONUMMER)});
        if (b.GEGENKONTONUMMER < 100)
            f.append({zeile, 7, QStringLiteral("GEGENKONTONUMMER"),
                      QStringLiteral("Die Kontonummer %1 liegt unter 100.").arg(b.GEGENKONTONUMMER)});
        else if (!kontenplan.contains(b.GEGENKONTONUMMER))
            f.append({zeile, 7, QStringLiteral("GEGENKONTONUMMER"),
                      QStringLiteral("Das Gegenkonto %1 steht nicht im Kontenplan des Jahres.").arg(b.GEGENKONTONUMMER)});
    }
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
