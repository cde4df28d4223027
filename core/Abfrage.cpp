/*
 * Binds named parameters and runs statements on a db::Query. setzen closes the query, sets the SQL
 * and binds every value. oeffnen and ausfuehren build on setzen, and zahl reads one integer with a
 * fallback.
 */
#include "core/Abfrage.h"

#include "core/Kontext.h"

namespace abfrage {

Werte vereinJahr(const QString& verein, qint64 jahr, const Werte& weitere)
{
    // Verein and Jahr come first, then the further values in their given order, so setzen binds
    // the further values after them.
    Werte w = {{Verein, verein}, {Jahr, jahr}};
    w.insert(w.end(), weitere.begin(), weitere.end());
    return w;
}

Werte vereinJahr(const Kontext& k, const Werte& weitere) { return vereinJahr(k.StringAktVereinsNummer, k.IntegerAktJahr, weitere); }

void setzen(db::Query& q, const QString& sql, const Werte& werte)
{
    q.close();
    q.setSQL(sql);
    for (const auto& [name, wert] : werte)
        q.setParam(name, wert);
}

bool oeffnen(db::Query& q, const QString& sql, const Werte& werte)
{
    setzen(q, sql, werte);
    return q.open();
}

bool ausfuehren(db::Query& q, const QString& sql, const Werte& werte)
{
    setzen(q, sql, werte);
    return q.execSQL();
}

bool zahl(db::Query& q, const QString& sql, const Werte& werte, qint64& ergebnis, qint64 ersatz)
{
    if (!oeffnen(q, sql, werte))
        return false;
    q.first();
    // An empty result or a NULL in the first column gives ersatz, as SUM over no rows returns
    // NULL; a failed open leaves ergebnis untouched.
    ergebnis = q.isEmpty() || q.fieldAt(0).isNull() ? ersatz : q.fieldAt(0).asLargeInt();
    q.close();
    return true;
}

} // namespace abfrage
