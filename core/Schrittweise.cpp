#include "core/Schrittweise.h"

namespace schrittweise {

namespace {

// A part takes a few tens of milliseconds on a quiet machine.
constexpr std::size_t kTeil = 2000;

void binden(db::Query& h, const Werte& werte)
{
    const QStringList namen = h.paramNames();
    for (const auto& [name, wert] : werte)
        if (namen.contains(name.toUpper()))
            h.setParam(name, wert);
}

} // namespace

bool ausfuehren(db::Query& h, const QString& tabelle, const QString& anweisung, const QString& bedingung, const Werte& werte,
                const std::function<bool()>& weiter)
{
    // By their keys the parts cost the same; a ROWS clause would pass over the rows done before
    // again in every part.
    std::vector<qint64> schluessel;
    {
        const db::GoOnScope halt(h, weiter);
        h.close();
        h.setSQL(QStringLiteral("SELECT SCHLUESSEL FROM %1 WHERE %2 ORDER BY SCHLUESSEL").arg(tabelle, bedingung));
        binden(h, werte);
        if (!h.open())
            return false;
        schluessel.reserve(std::size_t(h.recordCount()));
        for (h.first(); !h.eof(); h.next())
            schluessel.push_back(h.fieldAt(0).asLargeInt());
        h.close();
    }
    h.setSQL(anweisung + QStringLiteral(" WHERE (%1) AND SCHLUESSEL BETWEEN :SCHRITT_VON AND :SCHRITT_BIS").arg(bedingung));
    binden(h, werte);
    for (std::size_t i = 0; i < schluessel.size(); i += kTeil) {
        if (weiter && !weiter())
            return false;
        h.setParam(QStringLiteral("SCHRITT_VON"), schluessel[i]);
        h.setParam(QStringLiteral("SCHRITT_BIS"), schluessel[std::min(schluessel.size(), i + kTeil) - 1]);
        if (!h.execSQL())
            return false;
    }
    return true;
}

} // namespace schrittweise
