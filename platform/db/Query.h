#pragma once

#include "platform/db/Field.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace db {

class Connection;
struct Row;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateKind { Insert, Modify, Delete };
// What a per-row update hook tells the apply: Default writes the row as usual, Applied counts
// it as written without writing it, Fail counts it as failed.
enum class UpdateAction { Default, Applied, Fail };

// Read-only access to one row, for filters.
class Record {
public:
    virtual ~Record() = default;
    virtual Value value(const QString& field) const = 0;
    int asInteger(const QString& f) const;
    QString asString(const QString& f) const;
    Money asMoney(const QString& f) const;
    QDate asDate(const QString& f) const;
};

// What bound grids and controls hear of a query.
enum class QueryEvent {
    Opened,       // after open
    Closed,       // after close
    Scrolled,     // the current row changed
    RowChanged,   // values of the current row changed (set, post, cancel)
    RowsChanged,  // rows added, removed or re-ordered
    StateChanged, // browse / edit / insert
};

// A query on the connection with cached updates, in the manner of the shared queries of the
// data module: the statement is replaced for each use; the rows are fetched at open; changes
// stay in the query's cache, with a change log in the order of each row's first change,
// until applyUpdates() writes them in one transaction.
class Query {
public:
    explicit Query(Connection& connection, QString name = QString());
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& name() const;
    Connection& connection() const;

    // --- statement -------------------------------------------------------------------
    // Replacing the statement closes the query and forgets the parameter values. Parameters
    // are written :NAME; values reach the engine only as bound parameters.
    void setSQL(const QString& sql);
    const QString& sql() const;
    void setParam(const QString& name, const Value& value); // throws db::Error for an unknown name
    QStringList paramNames() const;

    // --- fields ----------------------------------------------------------------------
    // With field definitions the query exposes exactly these fields; a statement that does
    // not deliver each of them under its name with a matching type fails to open (extra
    // columns are ignored). Without, the fields are the statement's columns.
    void defineFields(const std::vector<FieldDef>& defs);
    bool hasFieldDefs() const;
    int fieldCount() const;
    Field& fieldAt(int index);
    Field& field(const QString& name); // throws db::Error when there is none
    Field* findField(const QString& name);

    // Table and key columns that applied changes are written to: INSERT of every field,
    // UPDATE of the changed fields and DELETE, both WHERE the key fields equal their values
    // before the change. An UPDATE or DELETE that finds no row counts as a failed row.
    void setUpdateTable(const QString& table, const QStringList& keyFields);
    // Without cached updates, post() and remove() write at once; when the write fails, the
    // change is undone in the cache and post() returns false.
    void setCachedUpdates(bool on);
    bool cachedUpdates() const;

    // --- open and run ------------------------------------------------------------------
    // Fetches every row in a read-committed transaction of its own (or inside the open
    // Transaction). An open query stays as it is (re-open: close() first). Without field
    // definitions the fields are made anew at each open unless the columns stay the same.
    [[nodiscard]] bool open();                   // false: lastError(); the query stays closed
    [[nodiscard]] bool open(const QString& sql); // setSQL + open
    void close();                    // cancels an edit; forgets rows and pending changes
    bool active() const;
    [[nodiscard]] bool execSQL();    // a statement without result, written at once
    [[nodiscard]] bool execSQL(const QString& sql);
    int rowsAffected() const;
    // The layer never shows a message: a failed open, statement or apply leaves the engine's
    // reason in lastError() and the German message for the user, with that reason, in
    // errorText(); the caller shows it or a text of its own.
    const QString& lastError() const;
    const QString& errorText() const;

    // --- navigation ----------------------------------------------------------------------
    // Moving while editing posts the row first; a post that is refused (required field
    // empty) throws db::Error with the reason, as the move cannot take place.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;   // after next() on the last row, or when empty
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;   // rows shown (not deleted, passing the filter)
    int recNo() const;         // 1-based position of the current row, 0 when empty
    void setRecNo(int recNo);
    bool locate(const QStringList& fields, const std::vector<Value>& values, bool caseInsensitive = false);

    // --- editing -----------------------------------------------------------------------------
    DataSetState state() const;
    void edit();
    void append();    // a new row at the end; afterInsert runs; the row joins its index place at post
    void insert();    // the same, before the current row
    // Deletes the current row; false when the delete written at once (no cached updates) failed,
    // which leaves the row in place (lastError()).
    [[nodiscard]] bool remove();
    [[nodiscard]] bool post(); // false when a required field is empty (lastError())
    void cancel();

    // --- cached updates -------------------------------------------------------------------
    // Writes every pending change in change-log order in one transaction (or inside the
    // connection's open Transaction, under a savepoint). Stops when more than maxErrors rows
    // failed; then everything of this apply is rolled back, the cache and change log stay as
    // they were, and errorText() tells why. Returns the number of
    // failed rows. beforeApplyUpdates runs first, afterApplyUpdates last (after the commit
    // or rollback), on success and on failure; the log is cleared only by commitUpdates().
    // A Modify whose values all equal the original again stays in the log and writes nothing.
    // Hooks may apply other queries; those write in transactions of their own unless a
    // Transaction scope is open.
    [[nodiscard]] int applyUpdates(int maxErrors = 0);
    void commitUpdates(); // clears the change log: the cache is the written state
    void cancelUpdates(); // undoes every pending change in the cache
    bool updatesPending() const;
    int changeCount() const;

    // During applyUpdates, while onUpdateRecord or onUpdateError runs: the row of the change
    // in hand is the current row (for a deletion, the deleted row), and Field::oldValue()
    // gives its values before the change.
    UpdateKind currentUpdateKind() const;

    // --- client-side order ------------------------------------------------------------------
    // Index fields are written "A;B;C" (ascending). While indexes are active, the rows are
    // presented in the order of the selected index, rows of equal keys in fetch order.
    void addIndex(const QString& name, const QString& fields);
    void setIndexName(const QString& name);
    QString indexName() const;
    void setIndexesActive(bool on);
    bool indexesActive() const;

    // --- filter -------------------------------------------------------------------------------
    void setFilter(std::function<bool(const Record&)> predicate);
    void setFiltered(bool on);
    bool filtered() const;

    // --- events (each can be detached by assigning nullptr) -----------------------------
    std::function<void(Query&)> afterInsert;
    std::function<void(Query&)> beforeApplyUpdates;
    std::function<void(Query&, int errors)> afterApplyUpdates;
    std::function<void(Query&, UpdateKind, UpdateAction&)> onUpdateRecord;
    std::function<void(Query&, const QString& error, UpdateAction&)> onUpdateError;
    // Asked every few hundred rows while open() fetches and applyUpdates() writes, so that long
    // work can stop: when it answers false, open() fails and leaves the query closed, and the
    // apply fails as a whole (inside a Transaction scope: the scope fails; its rollback undoes
    // the rows), lastError() saying that it was stopped.
    std::function<bool()> goOn;

    // --- bound controls -------------------------------------------------------------------------
    int addListener(std::function<void(QueryEvent)> listener);
    void removeListener(int id);
    // While disabled (counted), listeners hear nothing; enableControls() sends RowsChanged.
    void disableControls();
    void enableControls();

    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    void beginInsert(Row* r);
    std::unique_ptr<Impl> m_impl;
};

// Gives the query goOn for as long as the object lives, then the one it had before.
class GoOnScope {
public:
    GoOnScope(Query& q, std::function<bool()> goOn) : m_q(q), m_before(std::move(q.goOn)) { q.goOn = std::move(goOn); }
    ~GoOnScope() { m_q.goOn = std::move(m_before); }
    GoOnScope(const GoOnScope&) = delete;
    GoOnScope& operator=(const GoOnScope&) = delete;

private:
    Query& m_q;
    std::function<bool()> m_before;
};

} // namespace db
