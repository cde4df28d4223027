/*
 * Checks a chart of accounts. kontoPruefen looks at one account's number range and area code and
 * tags each problem with the account's list index and field. kontenplanPruefen runs it for every
 * account and adds a problem for each number that appears again.
 */
#include "core/Kontenregeln.h"
#include "core/Kontonummern.h"

#include <QSet>

namespace kontenregeln {

namespace {

// The seven allowed area codes. A code is matched by its single character.
const QString kKuerzel = QStringLiteral("FIWZVAS");

using kontonummern::istEroeffnungskonto;
using kontonummern::istFinanzkonto;

} // namespace

QList<Verstoss> kontoPruefen(const Konto& konto, int bereiche, qsizetype index)
{
    QList<Verstoss> v;
    const int n = konto.kontonummer;
    const QString& k = konto.kurz;
    auto kuerzel = [&](const QString& regel) { v.append({index, Feld::Kuerzel, regel}); };
    // A number outside 100 to 999 is reported, and the code is still checked afterwards.
    if (n < kontonummern::ErstesFinanzkonto)
        v.append({index, Feld::Kontonummer, QStringLiteral("Die Kontonummer %1 liegt unter 100.").arg(n)});
    // No account view, report or carry-over knows an account above 999: what is booked on one
    // would be in the balances but in no report.
    else if (n > kontonummern::Eroeffnungskonto)
        v.append({index, Feld::Kontonummer, QStringLiteral("Die Kontonummer %1 liegt über 999; Konten haben die Nummern 100 "
                                                           "bis 999.").arg(n)});
    // An empty code, a code longer than one character, or an unknown character ends the check
    // here, since the rules below assume a valid code.
    if (k.size() != 1 || !kKuerzel.contains(k[0])) {
        kuerzel(QStringLiteral("\"%1\" ist kein Kürzel eines Vereinsbereichs; erlaubt sind F, I, W, Z, V, A und S.").arg(k));
        return v;
    }
    // The else-if chain reports at most one code problem per account. Example: 150 with "S" only
    // reports the missing "F".
    if (istFinanzkonto(n) && k != QLatin1String("F"))
        kuerzel(QStringLiteral("Das Konto %1 ist ein Finanzkonto (100 bis 199) und trägt das Kürzel \"F\", nicht \"%2\".").arg(n).arg(k));
    else if (!istFinanzkonto(n) && n >= kontonummern::ErstesFinanzkonto && k == QLatin1String("F"))
        kuerzel(QStringLiteral("Das Kürzel \"F\" gehört nur zu Finanzkonten (100 bis 199), nicht zum Konto %1.").arg(n));
    else if (k == QLatin1String("S") && !istEroeffnungskonto(n))
        kuerzel(QStringLiteral("Das Kürzel \"S\" gehört nur zum Konto 999, nicht zum Konto %1.").arg(n));
    else if (istEroeffnungskonto(n) && k != QLatin1String("S"))
        // the start-up would remove such a row
        kuerzel(QStringLiteral("Das Konto 999 trägt das Kürzel \"S\", nicht \"%1\".").arg(k));
    else if (bereiche != 4 && (k == QLatin1String("Z") || k == QLatin1String("V")))
        kuerzel(QStringLiteral("Das Kürzel \"%1\" gibt es nur in Vereinen mit vier Vereinsbereichen.").arg(k));
    return v;
}

QList<Verstoss> kontenplanPruefen(const QList<Konto>& konten, int bereiche)
{
    QList<Verstoss> v;
    QSet<int> gesehen;
    for (qsizetype i = 0; i < konten.size(); ++i) {
        v += kontoPruefen(konten[i], bereiche, i);
        // The first time a number appears it passes; each later repeat gets its own problem.
        // Example: 104, 104, 104 gives problems at indices 1 and 2.
        if (gesehen.contains(konten[i].kontonummer))
            v.append({i, Feld::Kontonummer,
                      QStringLiteral("Das Konto %1 steht schon einmal in diesem Kontenplan.").arg(konten[i].kontonummer)});
        else
            gesehen.insert(konten[i].kontonummer);
    }
    return v;
}

} // namespace kontenregeln
