/*
 * Adapts database queries to the report engine's data set interface. AbfrageDatenquelle walks a
 * query's rows for the report and maps each report column to a field index of the query,
 * converting types and values on the way; its second constructor picks and orders the columns by
 * name and can blank some of them. Berichtsdatenquellen builds the three data sets over the data
 * module's queries and registers them in one collection. It can read each query's active index
 * setting as an Ordnung and restore it later. Its constructor leaves Kontenplan and Vereinsdaten
 * disabled and not allowed to open until verbinden(true) is called.
 */
#include "reports/Datenquellen.h"

#include "core/Unit_DataCon.h"
#include "platform/base/Overloaded.h"

namespace {

// Whole-number kinds map to Integer and both floating kinds to Float; timestamps become Date.
// Strings, fixed chars and any value outside the listed cases fall through to Text.
report::FieldType typOf(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt: return report::FieldType::Integer;
    case db::FieldType::Money: return report::FieldType::Money;
    case db::FieldType::Single:
    case db::FieldType::Double: return report::FieldType::Float;
    case db::FieldType::Date:
    case db::FieldType::Timestamp: return report::FieldType::Date;
    case db::FieldType::Time: return report::FieldType::Time;
    case db::FieldType::String:
    case db::FieldType::FixedChar: break;
    }
    return report::FieldType::Text;
}

// A null database value gives an empty FieldValue, and a timestamp keeps only its date part,
// matching the Date type typOf gives it.
report::FieldValue wertOf(const db::Value& v)
{
    return std::visit(Overloaded{
                          [](std::monostate) { return report::FieldValue(); },
                          [](qint64 i) { return report::FieldValue(i); },
                          [](double d) { return report::FieldValue(d); },
                          [](const QString& s) { return report::FieldValue(s); },
                          [](Money m) { return report::FieldValue(m); },
                          [](const QDate& d) { return report::FieldValue(d); },
                          [](const QTime& t) { return report::FieldValue(t); },
                          [](const QDateTime& dt) { return report::FieldValue(dt.date()); },
                      },
                      v);
}

// The published order of the club table's columns.
QStringList vereinsspalten()
{
    // These are 23 fixed names, followed by the numbered extra columns DEFCHAR1–5, DEFFLOAT1–5,
    // DEFFDATE1–3 and DEFINTEGER1–3, then GESPERRT: 40 names in all.
    QStringList s = {QStringLiteral("VEREINSNAME"), QStringLiteral("VEREINSNUMMER"), QStringLiteral("VERSION"),
                     QStringLiteral("VERSION_RES"), QStringLiteral("GELADEN"), QStringLiteral("AKT_JAHR"),
                     QStringLiteral("AKT_FINKO"), QStringLiteral("AKT_SORT"), QStringLiteral("AN_VORNAME"),
                     QStringLiteral("AN_NACHNAME"), QStringLiteral("AN_STRASSE"), QStringLiteral("AN_PLZ"),
                     QStringLiteral("AN_ORT"), QStringLiteral("AN_TEL"), QStringLiteral("AN_MOBIL"),
                     QStringLiteral("AN_EMAIL"), QStringLiteral("STEUERNUMMER"), QStringLiteral("ANGELEGT_VON"),
                     QStringLiteral("ANGELEGT_DATUM"), QStringLiteral("ANGELEGT_ZEIT"), QStringLiteral("GEAENDERT_VON"),
                     QStringLiteral("GEAENDERT_DATUM"), QStringLiteral("GEAENDERT_ZEIT")};
    for (int i = 1; i <= 5; ++i)
        s << QStringLiteral("DEFCHAR%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        s << QStringLiteral("DEFFLOAT%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        s << QStringLiteral("DEFFDATE%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        s << QStringLiteral("DEFINTEGER%1").arg(i);
    s << QStringLiteral("GESPERRT");
    return s;
}

} // namespace

AbfrageDatenquelle::AbfrageDatenquelle(QString name, db::Query& query)
    : report::DataSet(std::move(name))
    , m_query(&query)
{
    // The report columns map one to one onto the query's fields in the query's own order.
    for (int i = 0; i < query.fieldCount(); ++i) {
        const db::Field& f = query.fieldAt(i);
        m_index.push_back(i);
        m_infos.push_back({f.name(), typOf(f.type())});
    }
}

AbfrageDatenquelle::AbfrageDatenquelle(QString name, db::Query& query, const QStringList& felder, const QStringList& leer)
    : report::DataSet(std::move(name))
    , m_query(&query)
{
    // A name the query lacks is skipped, so the later columns move up one place; a name listed in
    // leer keeps its place but gets index -1 and type Text.
    for (const QString& n : felder) {
        const db::Field* f = query.findField(n);
        if (!f)
            continue;
        const bool verborgen = leer.contains(n);
        m_index.push_back(verborgen ? -1 : f->index());
        m_infos.push_back({f->name(), verborgen ? report::FieldType::Text : typOf(f->type())});
    }
}

void AbfrageDatenquelle::first()
{
    // On an inactive query, first and next do nothing, and eof then decides what the report sees.
    if (m_query->active())
        m_query->first();
}

void AbfrageDatenquelle::next()
{
    if (m_query->active())
        m_query->next();
}

bool AbfrageDatenquelle::eof() const { return m_query->eof(); }

report::FieldValue AbfrageDatenquelle::value(int field) const
{
    // An out-of-range column or a query past its last row gives an empty value; a blanked column
    // gives an empty string instead.
    if (field < 0 || field >= static_cast<int>(m_index.size()) || m_query->eof())
        return {};
    const int i = m_index[static_cast<std::size_t>(field)];
    if (i < 0)
        return QString();
    return wertOf(m_query->fieldAt(i).value());
}

// The mark is the 1-based row number, 0 for "behind the last row".
std::int64_t AbfrageDatenquelle::position() const { return m_query->eof() ? 0 : m_query->recNo(); }

// Reading position() and passing the result back here returns to the same row, including the eof
// case.
void AbfrageDatenquelle::setPosition(std::int64_t mark)
{
    // An inactive or empty query keeps its place.
    if (!m_query->active() || m_query->isEmpty())
        return;
    // Any mark outside 1..recordCount, including 0, moves behind the last row. Example: with 3
    // rows, mark 5 calls last then next, and position() then reports 0.
    if (mark <= 0 || mark > m_query->recordCount()) {
        m_query->last();
        m_query->next();
        return;
    }
    m_query->setRecNo(static_cast<int>(mark));
}

// Vereinsdaten uses the published column order with VERSION_RES blanked.
Berichtsdatenquellen::Berichtsdatenquellen(TForm_DataCon& dc, bool mitBuchungen)
    : Buchungen(QStringLiteral("Buchungen"), dc.Query_BUCHUNGEN)
    , Kontenplan(QStringLiteral("Kontenplan"), dc.Query_KONTENPLAN_LIVE)
    , Vereinsdaten(QStringLiteral("Vereinsdaten"), dc.Query_VEREIN_STAMM, vereinsspalten(), {QStringLiteral("VERSION_RES")})
{
    // The order of m_quellen (Buchungen if wanted, then Kontenplan, then Vereinsdaten) is the
    // order of every Ordnung.
    if (mitBuchungen)
        m_quellen.push_back(&Buchungen);
    m_quellen.push_back(&Kontenplan);
    m_quellen.push_back(&Vereinsdaten);
    for (AbfrageDatenquelle* d : m_quellen)
        m_alle.add(d);
    // The two lookup sets start disconnected; Buchungen is never switched by verbinden.
    verbinden(false);
}

Berichtsdatenquellen::Ordnung Berichtsdatenquellen::ordnung() const
{
    Ordnung o;
    // One entry per data set, in m_quellen order.
    for (const AbfrageDatenquelle* d : m_quellen)
        o.push_back(d->abfrage().indexesActive());
    return o;
}

void Berichtsdatenquellen::ordnungSetzen(const Ordnung& o)
{
    // An Ordnung of the wrong length is ignored, for example three entries from a screen with
    // Buchungen given to one without.
    if (o.size() != m_quellen.size())
        return;
    for (std::size_t i = 0; i < o.size(); ++i)
        m_quellen[i]->abfrage().setIndexesActive(o[i]);
}

void Berichtsdatenquellen::verbinden(bool an)
{
    for (AbfrageDatenquelle* d : {&Kontenplan, &Vereinsdaten}) {
        d->setEnabled(an);
        d->setOpenAllowed(an);
    }
}
