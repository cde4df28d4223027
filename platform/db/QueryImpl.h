#pragma once

// The query's cache, change log and presentation. Internal to platform/db.

#include "platform/db/Cell.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace db {

namespace engine {
class Statement;
}

// One row of the cache, its values as cells of the query's store. A fetched row keeps its
// values as read in `original` from its first change until the change is committed or
// cancelled; a new row has none.
struct Row {
    std::vector<Cell> values;
    std::unique_ptr<std::vector<Cell>> original;
    qint64 pos = 0; // place in the statement's order
    bool isNew = false;
    bool deleted = false;
    bool inLog = false;
};

struct Query::Impl {
    explicit Impl(Query& q, Connection& c, QString n) : self(q), conn(&c), name(std::move(n)) {}

    Query& self;
    Connection* conn;
    QString name;

    QString sql;
    sqltext::Parsed parsed;
    std::map<QString, Value> params;

    bool hasDefs = false;
    std::vector<FieldDef> defs;
    std::vector<std::unique_ptr<Field>> fields;
    std::unordered_map<QString, int> fieldIndex; // upper-case name
    // -1 when the query has no such field; a name already in upper case needs no copy
    int indexOf(const QString& field) const;

    QString updateTable;
    QStringList keyFields;
    bool cached = true;

    DataSetState state = DataSetState::Inactive;
    QString lastError;
    QString errorText; // the German message of the last failure
    int rowsAffected = 0;

    CellStore store;
    std::vector<std::unique_ptr<Row>> rows; // by pos
    std::vector<Row*> view;                 // the rows shown, in the presented order
    int cur = -1;
    bool eof = true;
    bool bof = true;
    std::vector<Row*> log;

    Row* editRow = nullptr;
    std::vector<Value> buffer;

    bool applying = false;
    Row* applyRow = nullptr;
    UpdateKind applyKind = UpdateKind::Modify;

    std::map<QString, QString> indexes; // name -> "A;B;C"
    QString indexName;
    bool indexesActive = true;
    std::vector<int> indexFields;

    std::function<bool(const Record&)> filter;
    bool filtered = false;

    std::map<int, std::function<void(QueryEvent)>> listeners;
    int nextListener = 1;
    int disabled = 0;

    // --- used by Field and Connection
    Value valueAt(int field) const;
    // false for a new row and when there is none
    bool oldValueAt(int field, Value& old) const;
    void setValueAt(int field, const Value& v);
    void connectionClosing();
    // The cells of buffer, keeping those of the row that did not change.
    std::vector<Cell> cellsOf(const std::vector<Value>& values, const std::vector<Cell>* keep);
    std::vector<Value> valuesOf(const std::vector<Cell>& cells) const;
    void detachConnection();

    // --- inner workings
    Row* current() const { return cur >= 0 && cur < int(view.size()) ? view[std::size_t(cur)] : nullptr; }
    bool indexOn() const { return indexesActive && !indexFields.empty(); }
    bool less(const Row* a, const Row* b) const;
    bool shown(const Row& r) const;
    void resolveIndex();
    void rebuild(Row* keep);
    bool staysInPlace(std::size_t at) const;
    void placeInView(Row* r);
    int viewIndexOf(const Row* r) const;
    void eraseFromStorage(const std::vector<Row*>& gone);
    qint64 posBefore(const Row* r);
    void notify(QueryEvent e);
    void checkActive(const char* what) const;
    void checkBrowse();
    bool requiredFilled();
    void fail(const QString& reason, const QString& text);
    void buildFields(const std::vector<FieldDef>& list);

    int writeLog(int maxErrors, bool events);
    bool writeRow(Row& r, UpdateKind kind, std::unordered_map<QString, std::unique_ptr<engine::Statement>>& cache,
                  void* tx, QString& error);
    bool writeNow();
    void commitLog();
    void cancelLog();
};

} // namespace db
