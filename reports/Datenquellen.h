// The bridge between the data module's queries and the report engine.
#pragma once

#include "platform/db/Query.h"
#include "platform/report/DataSet.h"

#include <QStringList>
#include <vector>

class TForm_DataCon;

// A shared query as a report data set: the report reads the query's rows in the query's
// order, puts its cursor back afterwards and never closes it. Amounts stay Money.
class AbfrageDatenquelle : public report::DataSet {
public:
    // Every field of the query under its own name, in the query's order.
    AbfrageDatenquelle(QString name, db::Query& query);
    // These fields of the query, in this order; the fields in leer are published as the empty text.
    AbfrageDatenquelle(QString name, db::Query& query, const QStringList& felder, const QStringList& leer);

    db::Query& abfrage() const { return *m_query; }

    std::vector<report::FieldInfo> fields() const override { return m_infos; }
    bool isOpen() const override { return m_query->active(); }
    bool open() override { return m_query->open(); }
    void first() override;
    void next() override;
    bool eof() const override;
    report::FieldValue value(int field) const override;
    std::int64_t position() const override;
    void setPosition(std::int64_t mark) override;

private:
    db::Query* m_query;
    std::vector<int> m_index; // field of the query, -1 for a field published as the empty text
    std::vector<report::FieldInfo> m_infos;
};

// The three data sets of the report screens over the data module's shared queries:
// "Buchungen" (Query_BUCHUNGEN), "Kontenplan" (Query_KONTENPLAN_LIVE) and "Vereinsdaten"
// (Query_VEREIN_STAMM, every column of the club table; the stored password form VERSION_RES
// never reaches a template or an export, it reads as the empty text). The chart preview has
// no "Buchungen".
class Berichtsdatenquellen {
public:
    explicit Berichtsdatenquellen(TForm_DataCon& dc, bool mitBuchungen = true);

    AbfrageDatenquelle Buchungen;
    AbfrageDatenquelle Kontenplan;
    AbfrageDatenquelle Vereinsdaten;

    // Where a report finds them by name, switched on or off.
    report::DataSets& alle() { return m_alle; }

    // "Kontenplan" and "Vereinsdaten" on (offered to the designer, allowed to open their
    // queries) or off; "Buchungen" stays on.
    void verbinden(bool an);

    // The order a report reads the rows in: whether the client-side indexes of each query are
    // on (the booking view's order) or off (the statement's order), in the order of alle().
    using Ordnung = std::vector<bool>;
    Ordnung ordnung() const;
    // Puts an order taken before back; one taken on other data sets (or none) changes nothing.
    void ordnungSetzen(const Ordnung& o);

private:
    report::DataSets m_alle;
    std::vector<AbfrageDatenquelle*> m_quellen; // those in m_alle
};
