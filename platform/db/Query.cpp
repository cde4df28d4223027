/*
 * Implements Query, a dataset that holds all rows of one SQL statement on the client. open reads
 * every row into Row objects whose values are Cells in a store. view lists the rows shown under
 * the current filter and client index, in order, and cur points into view. Editing copies a row
 * into buffer; post turns buffer back into cells, keeps the stored state in original and enters
 * the row in log, the pending changes. Without cached updates post and remove write log at once;
 * with them applyUpdates writes it, then commitUpdates or cancelUpdates settles it. Listeners hear
 * of changes through notify.
 */
#include "platform/db/Query.h"

#include "platform/db/ConnectionImpl.h"
#include "platform/db/Convert.h"
#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/QueryImpl.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// Rows are numbered kGap apart in statement order, which leaves room for posBefore to put new rows
// between two neighbours without renumbering: between 1 << 20 and 2 << 20 the first insert gets
// 1572864.
constexpr qint64 kGap = qint64(1) << 20;
// Rows fetched or written between two questions to goOn.
constexpr std::size_t kGoOnRows = 256;
// The reason given when goOn answers false, both when reading and when writing.
const QString kStopped = QStringLiteral("Die Arbeit wurde abgebrochen.");

// Double-quotes an identifier and doubles any quote inside it, so a"b becomes "a""b".
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// A plain name (letters, digits, _ and $, not starting with a digit) is uppercased and quoted, so
// kunden becomes "KUNDEN"; anything else, such as an already quoted or qualified name, is used as
// given.
QString tableName(const QString& table)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return plain.match(table).hasMatch() ? quoted(table.toUpper()) : table;
}

// Decides which engine columns a defined field may read. Integer takes unscaled SMALLINT and
// INTEGER, LargeInt takes INTEGER and BIGINT, Money only BIGINT at scale -kDecimals, and Double
// also takes FLOAT. No field type takes BOOLEAN.
bool compatible(FieldType t, const engine::Column& c)
{
    using namespace Firebird;
    switch (t) {
    case FieldType::Integer: return (c.sqlType == SQL_SHORT || c.sqlType == SQL_LONG) && c.scale == 0;
    case FieldType::LargeInt: return (c.sqlType == SQL_INT64 || c.sqlType == SQL_LONG) && c.scale == 0;
    case FieldType::String:
    case FieldType::FixedChar: return c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING;
    case FieldType::Money: return c.sqlType == SQL_INT64 && c.scale == -Money::kDecimals;
    case FieldType::Single: return c.sqlType == SQL_FLOAT;
    case FieldType::Double: return c.sqlType == SQL_DOUBLE || c.sqlType == SQL_D_FLOAT || c.sqlType == SQL_FLOAT;
    case FieldType::Date: return c.sqlType == SQL_TYPE_DATE;
    case FieldType::Time: return c.sqlType == SQL_TYPE_TIME;
    case FieldType::Timestamp: return c.sqlType == SQL_TIMESTAMP;
    }
    return false;
}

// errorText for a failed write: a fixed sentence that nothing was stored, two CRs, then the
// reason.
QString failedApply(const QString& reason)
{
    return QStringLiteral("Die Änderungen konnten nicht gespeichert werden; es wurde nichts davon geschrieben.\r\rGrund: ") + reason;
}

// A row as filters see it.
class RowRecord : public Record {
public:
    // Lets a filter read any row, not only the current one.
    RowRecord(const Query::Impl& q, const Row& r) : m_q(q), m_r(r) {}
    Value value(const QString& field) const override
    {
        const int i = m_q.indexOf(field);
        if (i < 0)
            throw Error(QStringLiteral("Die Abfrage %1 hat kein Feld %2.").arg(m_q.name, field));
        // A filter sees the stored cells of the row, not the edit buffer.
        return m_q.store.value(m_r.values[std::size_t(i)]);
    }

private:
    const Query::Impl& m_q;
    const Row& m_r;
};

} // namespace

// --- Record ------------------------------------------------------------------------------

int Record::asInteger(const QString& f) const
{
    // The value is converted as an Integer field would convert it; NULL gives 0, and a value that
    // does not convert throws.
    const Value v = detail::toFieldType(value(f), FieldType::Integer, 0, f);
    return isNull(v) ? 0 : int(std::get<qint64>(v));
}

QString Record::asString(const QString& f) const
{
    const Value v = value(f);
    // Doubles are formatted as Double; every other value is passed to displayText as String.
    return detail::displayText(v, std::holds_alternative<double>(v) ? FieldType::Double : FieldType::String);
}

Money Record::asMoney(const QString& f) const
{
    const Value v = detail::toFieldType(value(f), FieldType::Money, 0, f);
    return isNull(v) ? Money() : std::get<Money>(v);
}

QDate Record::asDate(const QString& f) const
{
    const Value v = detail::toFieldType(value(f), FieldType::Date, 0, f);
    return isNull(v) ? QDate() : std::get<QDate>(v);
}

// --- Impl: presentation ---------------------------------------------------------------------

int Query::Impl::indexOf(const QString& field) const
{
    // fieldIndex is keyed by uppercased names (see buildFields), so the uppercase lookup makes
    // names match in any case; an unknown name gives -1.
    auto it = fieldIndex.find(field);
    if (it == fieldIndex.end())
        it = fieldIndex.find(field.toUpper());
    return it == fieldIndex.end() ? -1 : it->second;
}

// While a row is being written, its stored values are read, so callbacks see that row. Otherwise
// the current row is read, through the edit buffer when that row is being edited or inserted.
Value Query::Impl::valueAt(int field) const
{
    const auto i = std::size_t(field);
    if (applyRow)
        return store.value(applyRow->values[i]);
    Row* r = current();
    if (!r)
        return Value();
    // buffer belongs to editRow, so it is only used when the current row is that row.
    if (editRow == r && (state == DataSetState::Edit || state == DataSetState::Insert))
        return buffer[i];
    return store.value(r->values[i]);
}

bool Query::Impl::oldValueAt(int field, Value& old) const
{
    // New rows have no stored state, so the answer is false. original holds the stored state while
    // a change is pending; otherwise the values themselves are it.
    const Row* r = applyRow ? applyRow : current();
    if (!r || r->isNew)
        return false;
    old = store.value(r->original ? (*r->original)[std::size_t(field)] : r->values[std::size_t(field)]);
    return true;
}

// Reuses the cell in keep when the store finds it the same as the value, and makes a new one for
// column i otherwise, so a post keeps the cells of unchanged fields.
std::vector<Cell> Query::Impl::cellsOf(const std::vector<Value>& values, const std::vector<Cell>* keep)
{
    std::vector<Cell> cells(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        cells[i] = keep && i < keep->size() && store.same((*keep)[i], values[i]) ? (*keep)[i] : store.make(values[i], i);
    return cells;
}

std::vector<Value> Query::Impl::valuesOf(const std::vector<Cell>& cells) const
{
    std::vector<Value> values;
    values.reserve(cells.size());
    for (const Cell& c : cells)
        values.push_back(store.value(c));
    return values;
}

void Query::Impl::setValueAt(int field, const Value& v)
{
    // Setting a value outside Edit or Insert is a programming error and throws.
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        throw Error(QStringLiteral("Die Abfrage %1 ist nicht im Bearbeitungsmodus; das Feld %2 kann nicht gesetzt werden.")
                        .arg(name, fields[std::size_t(field)]->name()));
    const Field& f = *fields[std::size_t(field)];
    // A value that does not convert throws before buffer changes; text is cut to the field's size
    // here.
    buffer[std::size_t(field)] = detail::toFieldType(v, f.type(), f.size(), f.name());
    notify(QueryEvent::RowChanged);
}

// Orders rows by the index fields in turn and falls back to pos, the place in statement order;
// without an index only pos counts.
bool Query::Impl::less(const Row* a, const Row* b) const
{
    if (indexOn()) {
        for (int f : indexFields) {
            const int c = store.compare(a->values[std::size_t(f)], b->values[std::size_t(f)]);
            if (c != 0)
                return c < 0;
        }
    }
    return a->pos < b->pos;
}

bool Query::Impl::shown(const Row& r) const
{
    // Deleted rows are never shown; the filter is only asked when filtering is on and a filter is
    // set.
    if (r.deleted)
        return false;
    if (filtered && filter)
        return filter(RowRecord(*this, r));
    return true;
}

// Turns the active index's field list into field numbers; fields are separated by ';', trimmed and
// matched in upper case, so "Name; Ort" gives the numbers of NAME and ORT.
void Query::Impl::resolveIndex()
{
    indexFields.clear();
    if (indexName.isEmpty() || fields.empty())
        return;
    const auto it = indexes.find(indexName);
    // An index name that is not defined leaves indexFields empty, so rows stay in statement order.
    if (it == indexes.end())
        return;
    for (const QString& part : it->second.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto f = fieldIndex.find(part.trimmed().toUpper());
        if (f == fieldIndex.end())
            throw Error(QStringLiteral("Der Index %1 der Abfrage %2 nennt das unbekannte Feld %3.").arg(indexName, name, part.trimmed()));
        indexFields.push_back(f->second);
    }
}

// Rebuilds view from rows: shown rows, sorted when an index is on. keep stays current when it is
// still shown; otherwise the old position is clamped, so with cur 7, keep gone and 5 rows left,
// cur becomes 4.
void Query::Impl::rebuild(Row* keep)
{
    const int before = cur;
    view.clear();
    view.reserve(rows.size());
    for (const auto& r : rows)
        if (shown(*r))
            view.push_back(r.get());
    if (indexOn())
        std::sort(view.begin(), view.end(), [this](const Row* a, const Row* b) { return less(a, b); });
    cur = keep ? viewIndexOf(keep) : -1;
    if (cur < 0)
        cur = view.empty() ? -1 : std::clamp(before, 0, int(view.size()) - 1);
    // eof and bof are only set here by an empty view; a filled view resets both to false.
    eof = bof = view.empty();
}

int Query::Impl::viewIndexOf(const Row* r) const
{
    const auto it = std::find(view.begin(), view.end(), r);
    return it == view.end() ? -1 : int(it - view.begin());
}

// After a change of the row at view[at]: it is still shown and still between its neighbours.
bool Query::Impl::staysInPlace(std::size_t at) const
{
    const Row* r = view[at];
    if (!shown(*r))
        return false;
    if (!indexOn())
        return true;
    // The view is sorted, so checking the two neighbours is enough to know the row still stands in
    // order.
    return (at == 0 || !less(r, view[at - 1])) && (at + 1 == view.size() || !less(view[at + 1], r));
}

// The view is ordered by less(); a row that is not in it goes to its place.
void Query::Impl::placeInView(Row* r)
{
    // A row that is no longer shown only moves cur back into the view's range.
    if (!shown(*r)) {
        cur = view.empty() ? -1 : std::min(cur, int(view.size()) - 1);
        return;
    }
    // upper_bound puts the row after the rows that do not sort after it; cur follows it to its new
    // place.
    const auto it = std::upper_bound(view.begin(), view.end(), r, [this](const Row* a, const Row* b) { return less(a, b); });
    cur = int(view.insert(it, r) - view.begin());
}

// Destroys the given rows. Their pointers are sorted so that one pass over rows finds them by
// binary search. Callers take the rows out of view, log and editRow first, since those hold raw
// pointers.
void Query::Impl::eraseFromStorage(const std::vector<Row*>& gone)
{
    if (gone.empty())
        return;
    std::vector<Row*> sorted = gone;
    std::sort(sorted.begin(), sorted.end());
    std::erase_if(rows, [&](const std::unique_ptr<Row>& r) { return std::binary_search(sorted.begin(), sorted.end(), r.get()); });
}

// A place in the statement's order just before r (rows are renumbered when no room is left).
qint64 Query::Impl::posBefore(const Row* r)
{
    // rows is kept ordered by pos: open numbers rows in fetch order, append adds at the end, and
    // insert places by lower_bound. A binary search on pos therefore finds r.
    auto at = [&](const Row* x) {
        return std::lower_bound(rows.begin(), rows.end(), x->pos, [](const std::unique_ptr<Row>& a, qint64 p) { return a->pos < p; });
    };
    auto it = at(r);
    // Before the first row, the gap is taken as two kGaps, so the new row gets r->pos - kGap.
    const qint64 prev = it == rows.begin() ? r->pos - 2 * kGap : (*(it - 1))->pos;
    // Any gap of at least 2 has room: the middle is taken. With prev 1048576 and r at 2097152, the
    // result is 1572864.
    if (r->pos - prev >= 2)
        return prev + (r->pos - prev) / 2;
    // With no room left, all rows are renumbered kGap apart in their order, and the new place is
    // half a gap before r: with r now at 3·kGap, that is 2·kGap + kGap/2.
    qint64 p = 0;
    for (auto& x : rows)
        x->pos = (p += kGap);
    it = at(r);
    return it == rows.begin() ? r->pos - kGap : (*(it - 1))->pos + kGap / 2;
}

void Query::Impl::notify(QueryEvent e)
{
    // Events are dropped while controls are disabled, while an apply is writing, or when nobody
    // listens; enableControls makes up with one RowsChanged.
    if (disabled > 0 || applying || listeners.empty())
        return;
    // The loop runs over a copy because a listener may add or remove listeners; one removed during
    // the round is skipped by the count check.
    const auto copy = listeners;
    for (const auto& [id, l] : copy)
        if (listeners.count(id) && l)
            l(e);
}

void Query::Impl::checkActive(const char* what) const
{
    if (state == DataSetState::Inactive)
        throw Error(QStringLiteral("Die Abfrage %1 ist nicht geöffnet (%2).").arg(name, QLatin1String(what)));
}

// A pending edit is posted before a move. If the post fails, the query stays in edit, and the
// failure is thrown as an Error carrying lastError.
void Query::Impl::checkBrowse()
{
    if (state == DataSetState::Edit || state == DataSetState::Insert) {
        if (!self.post())
            throw Error(lastError);
    }
}

// NULL and empty text both count as missing; the first missing required field is named in
// lastError.
bool Query::Impl::requiredFilled()
{
    for (const auto& f : fields) {
        if (!f->required())
            continue;
        const Value& v = buffer[std::size_t(f->index())];
        const auto* s = std::get_if<QString>(&v);
        if (isNull(v) || (s && s->isEmpty())) {
            lastError = QStringLiteral("Das Feld \"%1\" muss einen Wert haben.").arg(f->name());
            return false;
        }
    }
    return true;
}

// lastError holds the bare reason, and errorText the full message meant for the user.
void Query::Impl::fail(const QString& reason, const QString& text)
{
    lastError = reason;
    errorText = text;
}

// Replaces every Field object with new ones numbered in list order; references to the old Field
// objects no longer refer to anything.
void Query::Impl::buildFields(const std::vector<FieldDef>& list)
{
    fields.clear();
    fieldIndex.clear();
    for (const FieldDef& d : list) {
        const int i = int(fields.size());
        fields.push_back(std::make_unique<Field>(self, i, d));
        fieldIndex.emplace(d.name.toUpper(), i);
    }
}

// Called when the connection closes; close throws while an apply is writing.
void Query::Impl::connectionClosing() { self.close(); }

void Query::Impl::detachConnection() { conn = nullptr; }

// --- Impl: writing ----------------------------------------------------------------------------

bool Query::Impl::writeRow(Row& r, UpdateKind kind, std::unordered_map<QString, std::unique_ptr<engine::Statement>>& cache,
                           void* txp, QString& error)
{
    // Writes one row of the log. Updates and deletes need the key fields, looked up trimmed and in
    // upper case; inserts write every field and need none.
    auto* tx = static_cast<Firebird::ITransaction*>(txp);
    std::vector<int> keys;
    if (kind != UpdateKind::Insert) {
        for (const QString& k : keyFields) {
            const auto it = fieldIndex.find(k.trimmed().toUpper());
            if (it == fieldIndex.end())
                throw Error(QStringLiteral("Das Schlüsselfeld %1 fehlt in der Abfrage %2.").arg(k, name));
            keys.push_back(it->second);
        }
        if (keys.empty())
            throw Error(QStringLiteral("Die Abfrage %1 hat keine Schlüsselfelder zum Schreiben.").arg(name));
    }
    // The stored state before the change; for a row without original the values are the stored
    // state.
    const std::vector<Cell>& oldCells = r.original ? *r.original : r.values;
    std::vector<int> changed;
    QString signature;
    static const QString insertSignature = QStringLiteral("I"), deleteSignature = QStringLiteral("D");
    if (kind == UpdateKind::Insert) {
        signature = insertSignature;
    } else if (kind == UpdateKind::Delete) {
        signature = deleteSignature;
    } else {
        // An update writes only the changed columns. The signature lists them, so rows with the
        // same set of changes share one prepared statement: with fields 2 and 5 changed it is
        // "U,2,5", and the statement reads UPDATE … SET "F2" = ?, "F5" = ? WHERE ….
        for (std::size_t i = 0; i < r.values.size(); ++i)
            if (!store.same(r.values[i], oldCells[i]))
                changed.push_back(int(i));
        if (changed.empty())
            return true; // changed and changed back: nothing to write
        signature = QStringLiteral("U");
        for (int i : changed)
            signature += QLatin1Char(',') + QString::number(i);
    }

    const std::vector<Value> values = valuesOf(r.values);
    const std::vector<Value> old = r.original ? valuesOf(*r.original) : std::vector<Value>();
    // The WHERE clause uses the old key values, so a row whose key field was changed is still
    // found.
    const std::vector<Value>& before = r.original ? old : values;
    std::vector<const Value*> params;
    params.reserve(r.values.size());
    // The first use of a signature creates an empty slot, which is filled below and kept for the
    // rest of the apply.
    auto& st = cache[signature];
    if (!st) {
        QString where;
        for (int k : keys)
            where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + quoted(fields[std::size_t(k)]->name())
                     + QStringLiteral(" = ?");
        QString text;
        if (kind == UpdateKind::Insert) {
            QStringList names, marks;
            for (const auto& f : fields) {
                names << quoted(f->name());
                marks << QStringLiteral("?");
            }
            text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tableName(updateTable), names.join(QStringLiteral(", ")),
                                                                          marks.join(QStringLiteral(", ")));
        } else if (kind == UpdateKind::Delete) {
            text = QStringLiteral("DELETE FROM %1%2").arg(tableName(updateTable), where);
        } else {
            QStringList sets;
            for (int i : changed)
                sets << quoted(fields[std::size_t(i)]->name()) + QStringLiteral(" = ?");
            text = QStringLiteral("UPDATE %1 SET %2%3").arg(tableName(updateTable), sets.join(QStringLiteral(", ")), where);
        }
        // The statement is prepared in the apply's transaction; a prepare failure leaves its text
        // in error.
        st = engine::Statement::prepare(conn->impl().att, tx, text, &error);
        if (!st)
            return false;
    }
    // Parameters follow the order of the marks: for an insert every field; otherwise the SET
    // columns first, then the keys. A delete has no changed columns, so it gets keys only.
    if (kind == UpdateKind::Insert) {
        for (const Value& v : values)
            params.push_back(&v);
    } else {
        for (int i : changed)
            params.push_back(&values[std::size_t(i)]);
        for (int k : keys)
            params.push_back(&before[std::size_t(k)]);
    }
    if (!st->execute(tx, params, &error))
        return false;
    quint64 affected = 0;
    // Inserts are not checked for affected rows; an update or delete that touches no row fails and
    // names the key.
    if (kind != UpdateKind::Insert && !st->affectedRows(affected, &error))
        return false;
    if (kind != UpdateKind::Insert && affected == 0) {
        QStringList key;
        for (int k : keys)
            key << detail::displayText(before[std::size_t(k)], fields[std::size_t(k)]->type());
        error = QStringLiteral("Die Zeile mit dem Schlüssel %1 ist in der Tabelle %2 nicht mehr vorhanden.")
                    .arg(key.join(QStringLiteral(", ")), updateTable);
        return false;
    }
    return true;
}

// Writes the change log in its order in one transaction (or a savepoint of the open scope).
// More than maxErrors failed rows: everything of it is undone. Returns the failed rows.
int Query::Impl::writeLog(int maxErrors, bool events)
{
    // An empty log writes nothing and starts no transaction.
    if (log.empty())
        return 0;
    // Without an open database every row of the log counts as failed.
    if (!conn || !conn->isOpen()) {
        fail(QStringLiteral("Die Datenbank ist nicht geöffnet."), failedApply(QStringLiteral("Die Datenbank ist nicht geöffnet.")));
        return int(log.size());
    }
    if (updateTable.isEmpty())
        throw Error(QStringLiteral("Für die Abfrage %1 ist keine Tabelle zum Schreiben festgelegt.").arg(name));
    Connection::Impl& c = conn->impl();
    if (c.inScope() && c.scopeFailed) {
        // the scope is rolled back as a whole; its first failure names the reason
        const QString reason = QStringLiteral("Nicht geschrieben, weil ein früherer Schritt fehlgeschlagen ist: ") + c.scopeError;
        fail(reason, failedApply(reason));
        return int(log.size());
    }
    Connection::Impl::Use use;
    QString error;
    // begin hands out either a transaction of this apply's own (use.own) or the open scope's
    // transaction.
    if (!c.begin(use, false, &error)) {
        fail(error, failedApply(error));
        return int(log.size());
    }
    QString savepoint;
    // Inside a scope a savepoint, numbered from the connection's counter, marks where this apply
    // starts: the third one is QOR_APPLY_3.
    if (!use.own) {
        savepoint = QStringLiteral("QOR_APPLY_%1").arg(++c.savepoints);
        if (!engine::executeImmediate(c.att, use.tx, QStringLiteral("SAVEPOINT ") + savepoint, &error)) {
            c.failScope(error);
            fail(error, failedApply(error));
            return int(log.size());
        }
    }
    // Undoes what this apply wrote inside the scope; the scope fails, so nothing of it is
    // committed even when the savepoint cannot be rolled back to.
    auto undoSavepoint = [&](const QString& reason) {
        QString undoError;
        if (!engine::executeImmediate(c.att, use.tx, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint, &undoError))
            c.failScope(reason + QStringLiteral(" (") + undoError + QLatin1Char(')'));
        c.failScope(reason);
    };

    // The prepared statements live only for this apply.
    std::unordered_map<QString, std::unique_ptr<engine::Statement>> cache;
    int failures = 0;
    QString firstError;
    bool stopped = false;
    std::size_t written = 0;
    applying = true;
    // The loop walks a copy, so changes to log made during the callbacks do not disturb it.
    const std::vector<Row*> order = log;
    try {
        for (Row* r : order) {
            // goOn is asked before every kGoOnRows-th row (the 256th, the 512th, …); an answer of
            // false stops the write.
            if (++written % kGoOnRows == 0 && self.goOn && !self.goOn()) {
                stopped = true;
                break;
            }
            // A new row is inserted, a deleted stored row is deleted, and any other row is
            // updated.
            const UpdateKind kind = r->isNew ? UpdateKind::Insert : (r->deleted ? UpdateKind::Delete : UpdateKind::Modify);
            // applyRow lets field reads and currentUpdateKind during the callbacks see the row
            // being written.
            applyRow = r;
            applyKind = kind;
            UpdateAction action = UpdateAction::Default;
            if (events && self.onUpdateRecord)
                self.onUpdateRecord(self, kind, action);
            // Applied means the callback stored the row itself, so it is skipped.
            if (action == UpdateAction::Applied)
                continue;
            QString rowError;
            bool ok = false;
            // Fail refuses the row without writing it; it still counts as a failure unless
            // onUpdateError answers Applied.
            if (action == UpdateAction::Fail)
                rowError = QStringLiteral("Die Änderung wurde vom Programm abgelehnt.");
            else
                ok = writeRow(*r, kind, cache, use.tx, rowError);
            if (ok)
                continue;
            UpdateAction onError = UpdateAction::Fail;
            if (events && self.onUpdateError)
                self.onUpdateError(self, rowError, onError);
            if (onError == UpdateAction::Applied)
                continue;
            if (firstError.isEmpty())
                firstError = rowError;
            // Failures beyond maxErrors end the loop; writeNow passes 0, so its first failure ends
            // it.
            if (++failures > maxErrors)
                break;
        }
    } catch (...) {
        applying = false;
        applyRow = nullptr;
        cache.clear();
        if (use.own)
            engine::rollback(use.tx);
        else
            undoSavepoint(QStringLiteral("Programmfehler beim Schreiben."));
        throw;
    }
    applying = false;
    applyRow = nullptr;
    cache.clear(); // statements go before their transaction ends

    if (stopped) {
        // Nothing of it is to stay: the scope fails and its rollback takes these rows with the
        // rest, which is quicker than going back to the savepoint first.
        if (use.own)
            engine::rollback(use.tx);
        else
            c.failScope(kStopped);
        fail(kStopped, failedApply(kStopped));
        return int(order.size());
    }
    // Too many failures: nothing of this apply stays, including the rows that were written.
    if (failures > maxErrors) {
        if (use.own)
            engine::rollback(use.tx);
        else
            undoSavepoint(firstError);
        fail(firstError, failedApply(firstError));
        return failures;
    }
    // A commit that fails also rolls back inside engine::commit; at least 1 is returned, so the
    // caller sees a failure even when every row was written.
    if (use.own) {
        if (!engine::commit(use.tx, &error)) {
            fail(error, failedApply(error));
            return std::max(failures, 1);
        }
    } else if (!engine::executeImmediate(c.att, use.tx, QStringLiteral("RELEASE SAVEPOINT ") + savepoint, &error)) {
        // the rows are in the scope's transaction, but it can no longer be trusted
        undoSavepoint(error);
        fail(error, failedApply(error));
        return std::max(failures, 1);
    }
    // Failures within maxErrors still commit the rows that were written; only the first reason is
    // reported, and the log itself is left as it is.
    if (failures > 0)
        fail(firstError, failedApply(firstError));
    return failures;
}

// Makes the written log the stored state: deleted rows are destroyed, and the others lose isNew
// and original.
void Query::Impl::commitLog()
{
    std::vector<Row*> gone;
    for (Row* r : log) {
        r->inLog = false;
        if (r->deleted) {
            gone.push_back(r);
            continue;
        }
        r->isNew = false;
        r->original.reset();
    }
    log.clear();
    eraseFromStorage(gone);
}

// Undoes the log in memory: original values come back, deletions are undone, and new rows are
// destroyed. view is then rebuilt, keeping the current row when it survives.
void Query::Impl::cancelLog()
{
    std::vector<Row*> gone;
    for (Row* r : log) {
        r->inLog = false;
        if (r->isNew) {
            gone.push_back(r);
            continue;
        }
        if (r->original) {
            r->values = std::move(*r->original);
            r->original.reset();
        }
        r->deleted = false;
    }
    log.clear();
    Row* keep = current();
    if (keep && std::find(gone.begin(), gone.end(), keep) != gone.end())
        keep = nullptr;
    view.clear(); // holds pointers into the rows that go
    eraseFromStorage(gone);
    rebuild(keep);
}

// Without cached updates a posted or deleted row is written at once.
bool Query::Impl::writeNow()
{
    // maxErrors 0 makes any failure undo the whole write.
    const int errors = writeLog(0, true);
    if (errors == 0) {
        commitLog();
        return true;
    }
    // The message is saved and set again after cancelLog, whose work drops the pending change so
    // the row shows its stored state again.
    const QString error = lastError, text = errorText;
    cancelLog();
    fail(error, text);
    return false;
}

// --- Query -----------------------------------------------------------------------------------

Query::Query(Connection& connection, QString name) : m_impl(std::make_unique<Impl>(*this, connection, std::move(name)))
{
    // The connection knows its queries, so it can close them and detach them when it goes.
    connection.impl().queries.insert(this);
}

Query::~Query()
{
    m_impl->listeners.clear();
    // conn is null once the connection has detached the query, and there is then nothing to
    // unregister from.
    if (m_impl->conn)
        m_impl->conn->impl().queries.erase(this);
}

const QString& Query::name() const { return m_impl->name; }

Connection& Query::connection() const
{
    if (!m_impl->conn)
        throw Error(QStringLiteral("Die Verbindung der Abfrage %1 besteht nicht mehr.").arg(m_impl->name));
    return *m_impl->conn;
}

// Changing the statement closes the query, parses its named parameters into positional form, and
// forgets the parameter values set so far.
void Query::setSQL(const QString& sql)
{
    close();
    m_impl->sql = sql;
    m_impl->parsed = sqltext::parseParameters(sql);
    m_impl->params.clear();
}

const QString& Query::sql() const { return m_impl->sql; }

void Query::setParam(const QString& name, const Value& value)
{
    // Parameter names are matched in upper case and must occur in the statement, or db::Error is
    // thrown.
    const QString n = name.toUpper();
    if (!m_impl->parsed.names.contains(n))
        throw Error(QStringLiteral("Die Anweisung der Abfrage %1 hat keinen Parameter %2.").arg(m_impl->name, name));
    m_impl->params[n] = value;
}

// parsed.names has one entry per occurrence; each name is returned once, in the order it first
// appears.
QStringList Query::paramNames() const
{
    QStringList out;
    for (const QString& n : m_impl->parsed.names)
        if (!out.contains(n))
            out << n;
    return out;
}

// An empty list means the fields are taken from the statement's columns at each open.
void Query::defineFields(const std::vector<FieldDef>& defs)
{
    close();
    m_impl->defs = defs;
    m_impl->hasDefs = !defs.empty();
    m_impl->buildFields(defs);
}

bool Query::hasFieldDefs() const { return m_impl->hasDefs; }
int Query::fieldCount() const { return int(m_impl->fields.size()); }

Field& Query::fieldAt(int index)
{
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Die Abfrage %1 hat kein Feld Nummer %2.").arg(m_impl->name).arg(index));
    return *m_impl->fields[std::size_t(index)];
}

Field& Query::field(const QString& name)
{
    Field* f = findField(name);
    if (!f)
        throw Error(QStringLiteral("Die Abfrage %1 hat kein Feld %2.").arg(m_impl->name, name));
    return *f;
}

Field* Query::findField(const QString& name)
{
    const int i = m_impl->indexOf(name);
    return i < 0 ? nullptr : m_impl->fields[std::size_t(i)].get();
}

void Query::setUpdateTable(const QString& table, const QStringList& keyFields)
{
    m_impl->updateTable = table;
    m_impl->keyFields = keyFields;
}

void Query::setCachedUpdates(bool on) { m_impl->cached = on; }
bool Query::cachedUpdates() const { return m_impl->cached; }

bool Query::open()
{
    Impl& d = *m_impl;
    // An open query is not read again; close it first to fetch fresh rows.
    if (d.state != DataSetState::Inactive)
        return true;
    d.lastError.clear();
    d.errorText.clear();
    if (d.sql.trimmed().isEmpty())
        throw Error(QStringLiteral("Die Abfrage %1 hat keine Anweisung.").arg(d.name));
    auto fail = [&](const QString& error) {
        d.fail(error, QStringLiteral("Die Daten konnten nicht gelesen werden.\r\rGrund: ") + error);
        return false;
    };
    if (!d.conn || !d.conn->isOpen())
        return fail(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    Connection::Impl& c = d.conn->impl();
    Connection::Impl::Use use;
    QString error;
    // Reading uses a read-only transaction of its own, or the open scope's transaction.
    if (!c.begin(use, true, &error))
        return fail(error);

    std::vector<std::unique_ptr<Row>> rows;
    bool ok = false;
    {
        // The statement lives in this block, so it is freed before c.end finishes the transaction.
        auto st = engine::Statement::prepare(c.att, use.tx, d.parsed.positional, &error);
        std::vector<std::pair<int, int>> map; // field, column
        if (st && !st->hasResult())
            error = QStringLiteral("Die Anweisung liefert keine Zeilen.");
        else if (st) {
            const auto& cols = st->columns();
            ok = true;
            // Each defined field must find a column of the same name, in any case, with a
            // compatible type; columns without a field are not read.
            if (d.hasDefs) {
                for (const auto& f : d.fields) {
                    const auto it = std::find_if(cols.begin(), cols.end(), [&](const engine::Column& col) {
                        return col.name.compare(f->name(), Qt::CaseInsensitive) == 0;
                    });
                    if (it == cols.end()) {
                        error = QStringLiteral("Die Anweisung liefert das Feld %1 nicht, das die Abfrage %2 erwartet.").arg(f->name(), d.name);
                        ok = false;
                        break;
                    }
                    if (!compatible(f->type(), *it)) {
                        error = QStringLiteral("Das Feld %1 hat in der Datenbank den Typ %2; die Abfrage %3 erwartet %4.")
                                    .arg(f->name(), engine::sqlTypeName(*it), d.name, typeName(f->type()));
                        ok = false;
                        break;
                    }
                    map.emplace_back(f->index(), int(it - cols.begin()));
                }
            } else {
                std::vector<FieldDef> defs;
                // Without definitions each column becomes a field, in column order, with its
                // natural type.
                for (std::size_t i = 0; i < cols.size() && ok; ++i) {
                    FieldDef fd;
                    fd.name = cols[i].name;
                    if (!engine::naturalType(cols[i], fd.type)) {
                        error = QStringLiteral("Das Feld %1 hat den Typ %2, den die Abfrage nicht lesen kann.")
                                    .arg(cols[i].name, engine::sqlTypeName(cols[i]));
                        ok = false;
                    }
                    if (fd.type == FieldType::String || fd.type == FieldType::FixedChar)
                        fd.size = int(cols[i].length / 4); // UTF8: up to four bytes a character
                    defs.push_back(fd);
                    map.emplace_back(int(i), int(i));
                }
                // the same columns again keep their field objects (and what was set on them)
                bool same = ok && defs.size() == d.fields.size();
                for (std::size_t i = 0; same && i < defs.size(); ++i)
                    same = d.fields[i]->name() == defs[i].name && d.fields[i]->type() == defs[i].type;
                if (ok && !same)
                    d.buildFields(defs);
            }
            if (ok) {
                std::vector<const Value*> params;
                // A parameter that was never set is bound as NULL.
                static const Value null;
                for (const QString& n : d.parsed.names) {
                    const auto it = d.params.find(n);
                    params.push_back(it == d.params.end() ? &null : &it->second);
                }
                const std::size_t nf = d.fields.size();
                qint64 pos = 0;
                bool stopped = false;
                // The store is emptied and prepared for nf columns before any row is made.
                d.store.clear();
                d.store.beginRows(nf);
                ok = st->fetchAll(use.tx, params, [&](const unsigned char* m) {
                    auto r = std::make_unique<Row>();
                    r->values.resize(nf);
                    for (const auto& [f, col] : map)
                        r->values[std::size_t(f)] = d.store.make(engine::readColumn(cols[std::size_t(col)], m), std::size_t(f));
                    // Rows get positions kGap apart in fetch order, so rows stays sorted by pos.
                    r->pos = (pos += kGap);
                    rows.push_back(std::move(r));
                    // goOn is asked after every kGoOnRows rows; false ends the fetch, and the open
                    // then fails with kStopped.
                    stopped = rows.size() % kGoOnRows == 0 && goOn && !goOn();
                    return !stopped;
                }, &error);
                if (ok && stopped) {
                    ok = false;
                    error = kStopped;
                }
            }
        }
        if (!st)
            ok = false;
    }
    QString commitError;
    // end commits when ok and rolls back otherwise; a failing commit makes the open fail with its
    // message.
    if (!c.end(use, ok, error, &commitError)) {
        ok = false;
        error = commitError;
    }
    // A failed open leaves the query inactive and discards the rows read so far. Fields may
    // already have been rebuilt from the columns.
    if (!ok) {
        d.store.clear();
        return fail(error);
    }

    // Only now are the rows installed, the state set to Browse, and the view built in index order
    // with the first row current.
    d.rows = std::move(rows);
    d.log.clear();
    d.state = DataSetState::Browse;
    d.resolveIndex();
    d.rebuild(nullptr);
    d.cur = d.view.empty() ? -1 : 0;
    d.notify(QueryEvent::Opened);
    return true;
}

bool Query::open(const QString& sql)
{
    setSQL(sql);
    return open();
}

void Query::close()
{
    Impl& d = *m_impl;
    // Closing during an apply would destroy the row applyRow points to, so it throws instead.
    if (d.applying)
        throw Error(QStringLiteral("Die Abfrage %1 wird gerade geschrieben und kann nicht geschlossen werden.").arg(d.name));
    const bool wasOpen = d.state != DataSetState::Inactive;
    d.editRow = nullptr;
    d.buffer.clear();
    d.view.clear();
    d.log.clear();
    d.rows.clear();
    d.store.clear();
    d.cur = -1;
    d.eof = d.bof = true;
    d.state = DataSetState::Inactive;
    if (wasOpen)
        d.notify(QueryEvent::Closed);
}

bool Query::active() const { return m_impl->state != DataSetState::Inactive; }

bool Query::execSQL()
{
    Impl& d = *m_impl;
    d.lastError.clear();
    d.errorText.clear();
    d.rowsAffected = 0;
    if (d.sql.trimmed().isEmpty())
        throw Error(QStringLiteral("Die Abfrage %1 hat keine Anweisung.").arg(d.name));
    auto fail = [&](const QString& error) {
        d.fail(error, QStringLiteral("Die Anweisung konnte nicht ausgeführt werden; es wurde nichts davon geschrieben.\r\rGrund: ") + error);
        return false;
    };
    if (!d.conn || !d.conn->isOpen())
        return fail(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    Connection::Impl& c = d.conn->impl();
    // Once a step of the scope has failed, the statement is not run at all, and the first failure
    // is named.
    if (c.inScope() && c.scopeFailed)
        return fail(QStringLiteral("Nicht ausgeführt, weil ein früherer Schritt fehlgeschlagen ist: ") + c.scopeError);
    Connection::Impl::Use use;
    QString error;
    // begin gives a write transaction of its own, or the scope's transaction.
    if (!c.begin(use, false, &error))
        return fail(error);
    bool ok = false;
    {
        auto st = engine::Statement::prepare(c.att, use.tx, d.parsed.positional, &error);
        if (st) {
            std::vector<const Value*> params;
            static const Value null;
            for (const QString& n : d.parsed.names) {
                const auto it = d.params.find(n);
                params.push_back(it == d.params.end() ? &null : &it->second);
            }
            // Parameters are bound by name occurrence, as in open, with unset names as NULL.
            ok = st->execute(use.tx, params, &error);
            quint64 n = 0;
            if (ok)
                ok = st->affectedRows(n, &error);
            if (ok)
                d.rowsAffected = int(n);
        }
    }
    QString commitError;
    if (!c.end(use, ok, error, &commitError))
        return fail(commitError);
    if (!ok)
        return fail(error);
    return true;
}

bool Query::execSQL(const QString& sql)
{
    setSQL(sql);
    return execSQL();
}

int Query::rowsAffected() const { return m_impl->rowsAffected; }
const QString& Query::lastError() const { return m_impl->lastError; }
const QString& Query::errorText() const { return m_impl->errorText; }

// --- navigation --------------------------------------------------------------------------------

void Query::first()
{
    Impl& d = *m_impl;
    d.checkActive("first");
    d.checkBrowse();
    // first sets bof even on a filled view; eof is only true when the view is empty.
    d.cur = d.view.empty() ? -1 : 0;
    d.bof = true;
    d.eof = d.view.empty();
    d.notify(QueryEvent::Scrolled);
}

void Query::last()
{
    Impl& d = *m_impl;
    d.checkActive("last");
    d.checkBrowse();
    d.cur = int(d.view.size()) - 1;
    d.bof = d.eof = d.view.empty();
    d.notify(QueryEvent::Scrolled);
}

void Query::next()
{
    Impl& d = *m_impl;
    d.checkActive("next");
    d.checkBrowse();
    // At the last row next only sets eof; cur stays, and no event is sent.
    if (d.cur + 1 < int(d.view.size())) {
        ++d.cur;
        d.bof = false;
        d.eof = false;
        d.notify(QueryEvent::Scrolled);
    } else {
        d.eof = true;
    }
}

void Query::prior()
{
    Impl& d = *m_impl;
    d.checkActive("prior");
    d.checkBrowse();
    // At the first row prior only sets bof; cur stays, and no event is sent.
    if (d.cur > 0) {
        --d.cur;
        d.bof = false;
        d.eof = false;
        d.notify(QueryEvent::Scrolled);
    } else {
        d.bof = true;
    }
}

// An inactive query reports both ends whatever the flags hold.
bool Query::eof() const { return m_impl->state == DataSetState::Inactive || m_impl->eof; }
bool Query::bof() const { return m_impl->state == DataSetState::Inactive || m_impl->bof; }
bool Query::isEmpty() const { return m_impl->view.empty(); }
int Query::recordCount() const { return int(m_impl->view.size()); }
// Record numbers count from 1; an empty view gives 0.
int Query::recNo() const { return m_impl->view.empty() ? 0 : m_impl->cur + 1; }

void Query::setRecNo(int recNo)
{
    Impl& d = *m_impl;
    d.checkActive("recNo");
    d.checkBrowse();
    if (d.view.empty())
        return;
    // Out-of-range numbers are clamped: with 10 rows, setRecNo(15) makes the last row current and
    // setRecNo(0) the first.
    d.cur = std::clamp(recNo, 1, int(d.view.size())) - 1;
    d.eof = d.bof = false;
    d.notify(QueryEvent::Scrolled);
}

// Converts each value to its field's type first, so the text "12" searched in an Integer field
// compares as the number 12; values that do not convert throw. The view is searched from its
// start, and the first match becomes current. Without a match the cursor stays, and no event is
// sent.
bool Query::locate(const QStringList& fields, const std::vector<Value>& values, bool caseInsensitive)
{
    Impl& d = *m_impl;
    d.checkActive("locate");
    d.checkBrowse();
    if (std::size_t(fields.size()) != values.size())
        throw Error(QStringLiteral("locate: %1 Felder, aber %2 Werte.").arg(fields.size()).arg(values.size()));
    std::vector<int> idx;
    std::vector<Value> wanted;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        Field& f = field(fields[i]);
        idx.push_back(f.index());
        wanted.push_back(detail::toFieldType(values[std::size_t(i)], f.type(), 0, f.name()));
    }
    for (std::size_t r = 0; r < d.view.size(); ++r) {
        const Row& row = *d.view[r];
        bool match = true;
        for (std::size_t k = 0; k < idx.size() && match; ++k) {
            const Value have = d.store.value(row.values[std::size_t(idx[k])]);
            const auto* a = std::get_if<QString>(&have);
            const auto* b = std::get_if<QString>(&wanted[k]);
            // Case is ignored only when both the stored and the wanted value are text.
            if (caseInsensitive && a && b)
                match = a->compare(*b, Qt::CaseInsensitive) == 0;
            else
                match = sameValue(have, wanted[k]);
        }
        if (match) {
            d.cur = int(r);
            d.eof = d.bof = false;
            d.notify(QueryEvent::Scrolled);
            return true;
        }
    }
    return false;
}

// --- editing -------------------------------------------------------------------------------------

DataSetState Query::state() const { return m_impl->state; }

void Query::edit()
{
    Impl& d = *m_impl;
    d.checkActive("edit");
    // A query already in Edit or Insert stays as it is.
    if (d.state == DataSetState::Edit || d.state == DataSetState::Insert)
        return;
    Row* r = d.current();
    // With no current row, edit starts an insert at the end.
    if (!r) {
        append();
        return;
    }
    d.editRow = r;
    // Changes go into this copy; the row itself only changes on post.
    d.buffer = d.valuesOf(r->values);
    d.state = DataSetState::Edit;
    d.notify(QueryEvent::StateChanged);
}

void Query::append()
{
    Impl& d = *m_impl;
    d.checkActive("append");
    d.checkBrowse();
    auto row = std::make_unique<Row>();
    row->values.resize(d.fields.size());
    row->isNew = true;
    // The new row goes after the last row in statement order and at the end of the view, whatever
    // the index; post moves it to its place in the index.
    row->pos = (d.rows.empty() ? 0 : d.rows.back()->pos) + kGap;
    Row* r = row.get();
    d.rows.push_back(std::move(row));
    d.view.push_back(r);
    d.cur = int(d.view.size()) - 1;
    beginInsert(r);
}

void Query::insert()
{
    Impl& d = *m_impl;
    d.checkActive("insert");
    d.checkBrowse();
    Row* at = d.current();
    if (!at) {
        append();
        return;
    }
    auto row = std::make_unique<Row>();
    row->values.resize(d.fields.size());
    row->isNew = true;
    // The new row comes just before the current one, both in statement order and in the view,
    // where it becomes current at the same cur.
    row->pos = d.posBefore(at);
    Row* r = row.get();
    const auto place = std::lower_bound(d.rows.begin(), d.rows.end(), r->pos,
                                        [](const std::unique_ptr<Row>& a, qint64 p) { return a->pos < p; });
    d.rows.insert(place, std::move(row));
    d.view.insert(d.view.begin() + d.cur, r);
    beginInsert(r);
}

// The new row r stands at the current place; it is edited until post or cancel.
void Query::beginInsert(Row* r)
{
    Impl& d = *m_impl;
    // RowsChanged is sent before StateChanged; afterInsert runs last, in Insert state, so it may
    // set field values.
    d.eof = d.bof = false;
    d.editRow = r;
    d.buffer = d.valuesOf(r->values);
    d.state = DataSetState::Insert;
    d.notify(QueryEvent::RowsChanged);
    d.notify(QueryEvent::StateChanged);
    if (afterInsert)
        afterInsert(*this);
}

bool Query::remove()
{
    Impl& d = *m_impl;
    d.checkActive("remove");
    // Removing a row still being inserted only cancels the insert.
    if (d.state == DataSetState::Insert) {
        cancel();
        return true;
    }
    // A pending edit is dropped, not posted, before the row is deleted.
    if (d.state == DataSetState::Edit)
        cancel();
    Row* r = d.current();
    if (!r)
        throw Error(QStringLiteral("Die Abfrage %1 hat keine Zeile zum Löschen.").arg(d.name));
    d.view.erase(d.view.begin() + d.cur);
    // A new row was never written, so it leaves the log and is destroyed rather than deleted in
    // the database.
    if (r->isNew) {
        std::erase(d.log, r);
        d.eraseFromStorage({r});
    } else {
        if (r->original) {
            r->values = std::move(*r->original); // a deletion deletes what is stored
            r->original.reset();
        }
        // original keeps the stored values, so writeRow's WHERE finds the row by its stored key.
        r->original = std::make_unique<std::vector<Cell>>(r->values);
        r->deleted = true;
        if (!r->inLog) {
            r->inLog = true;
            d.log.push_back(r);
        }
    }
    // cur keeps its index, so the next row becomes current; at the end the last row does.
    d.cur = d.view.empty() ? -1 : std::min(d.cur, int(d.view.size()) - 1);
    d.eof = d.bof = d.view.empty();
    d.notify(QueryEvent::RowsChanged);
    d.notify(QueryEvent::Scrolled);
    // Without cached updates the deletion is written at once; on failure writeNow undoes the log
    // in memory and returns false.
    if (!d.cached)
        return d.writeNow();
    return true;
}

bool Query::post()
{
    Impl& d = *m_impl;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        return true;
    // A required field left empty keeps the query in edit and answers false, with the reason in
    // lastError.
    if (!d.requiredFilled())
        return false;
    Row* r = d.editRow;
    const bool inserting = d.state == DataSetState::Insert;
    // An insert always counts as a change; an edit counts only when some cell differs from the
    // buffer.
    bool changed = inserting;
    if (!inserting)
        for (std::size_t i = 0; i < r->values.size() && !changed; ++i)
            changed = !d.store.same(r->values[i], d.buffer[i]);
    if (changed) {
        // the row in hand is normally the current one; a search over the view for every post
        // would make a loop over all rows quadratic
        const int at = d.cur >= 0 && d.cur < int(d.view.size()) && d.view[std::size_t(d.cur)] == r ? d.cur : d.viewIndexOf(r);
        // Unchanged fields keep their cells.
        std::vector<Cell> cells = d.cellsOf(d.buffer, &r->values);
        // original is only set at the first change after the stored state, so later posts still
        // compare against what is stored.
        if (!r->isNew && !r->original)
            r->original = std::make_unique<std::vector<Cell>>(std::move(r->values));
        r->values = std::move(cells);
        if (!r->inLog) {
            r->inLog = true;
            d.log.push_back(r);
        }
        // The row stays where it is when it is still shown and still in order; otherwise it is
        // taken out and placed anew by placeInView.
        if (at >= 0 && d.staysInPlace(std::size_t(at))) {
            d.cur = at;
        } else {
            if (at >= 0) {
                d.view.erase(d.view.begin() + at);
                d.cur = at;
            }
            d.placeInView(r);
        }
    }
    d.buffer.clear();
    d.editRow = nullptr;
    d.state = DataSetState::Browse;
    d.eof = d.bof = d.view.empty();
    d.notify(QueryEvent::StateChanged);
    if (changed)
        d.notify(QueryEvent::RowsChanged);
    // Without cached updates the change is written at once; on failure it is undone in memory and
    // post answers false.
    if (changed && !d.cached)
        return d.writeNow();
    return true;
}

void Query::cancel()
{
    Impl& d = *m_impl;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        return;
    // The row itself never changed during the edit, so dropping the buffer undoes an edit.
    Row* r = d.editRow;
    const bool inserting = d.state == DataSetState::Insert;
    d.buffer.clear();
    d.editRow = nullptr;
    d.state = DataSetState::Browse;
    if (inserting) {
        const int at = d.viewIndexOf(r);
        if (at >= 0)
            d.view.erase(d.view.begin() + at);
        d.eraseFromStorage({r});
        // The next row takes the removed row's place as current; at the end the last row does.
        d.cur = d.view.empty() ? -1 : std::min(at < 0 ? d.cur : at, int(d.view.size()) - 1);
        d.eof = d.bof = d.view.empty();
        d.notify(QueryEvent::RowsChanged);
    }
    d.notify(QueryEvent::StateChanged);
    d.notify(QueryEvent::RowChanged);
}

// --- cached updates ---------------------------------------------------------------------------

int Query::applyUpdates(int maxErrors)
{
    Impl& d = *m_impl;
    // A callback that calls applyUpdates again while writing is a programming error and throws.
    if (d.applying)
        throw Error(QStringLiteral("Die Abfrage %1 wird bereits geschrieben.").arg(d.name));
    int errors = 0;
    d.lastError.clear();
    d.errorText.clear();
    if (d.state == DataSetState::Edit || d.state == DataSetState::Insert) {
        // A pending edit is posted first. If that fails, nothing is written, one error is
        // reported, and afterApplyUpdates still runs.
        if (!post()) {
            d.fail(d.lastError, failedApply(d.lastError));
            errors = 1;
        }
    }
    if (errors == 0) {
        if (beforeApplyUpdates)
            beforeApplyUpdates(*this);
        // The log stays pending after writing; commitUpdates or cancelUpdates settles it.
        errors = d.writeLog(maxErrors, true);
    }
    if (afterApplyUpdates)
        afterApplyUpdates(*this, errors);
    return errors;
}

void Query::commitUpdates()
{
    Impl& d = *m_impl;
    // A pending edit is posted first and throws when the post fails.
    if (d.state == DataSetState::Edit || d.state == DataSetState::Insert)
        d.checkBrowse();
    // Marks the log as stored without writing anything.
    d.commitLog();
}

void Query::cancelUpdates()
{
    Impl& d = *m_impl;
    // A pending edit or insert is dropped before the log is undone.
    cancel();
    if (d.log.empty())
        return;
    d.cancelLog();
    d.notify(QueryEvent::RowsChanged);
}

bool Query::updatesPending() const { return !m_impl->log.empty(); }
int Query::changeCount() const { return int(m_impl->log.size()); }

UpdateKind Query::currentUpdateKind() const
{
    // Only answers while writeLog is writing a row.
    if (!m_impl->applyRow)
        throw Error(QStringLiteral("Die Abfrage %1 wird gerade nicht geschrieben.").arg(m_impl->name));
    return m_impl->applyKind;
}

// --- client-side order ---------------------------------------------------------------------------

void Query::addIndex(const QString& name, const QString& fields)
{
    m_impl->indexes[name] = fields;
    // Redefining the index in use reorders the open query at once.
    if (name == m_impl->indexName && active())
        setIndexName(name);
}

void Query::setIndexName(const QString& name)
{
    Impl& d = *m_impl;
    // An empty name turns the client order off, back to statement order.
    if (!name.isEmpty() && !d.indexes.count(name))
        throw Error(QStringLiteral("Die Abfrage %1 hat keinen Index %2.").arg(d.name, name));
    // A pending edit is posted before the order changes, and a failed post throws.
    if (active())
        d.checkBrowse();
    d.indexName = name;
    if (active()) {
        d.resolveIndex();
        // The current row stays current in its new place when it is still shown.
        d.rebuild(d.current());
        d.notify(QueryEvent::RowsChanged);
    }
}

QString Query::indexName() const { return m_impl->indexName; }

void Query::setIndexesActive(bool on)
{
    Impl& d = *m_impl;
    if (d.indexesActive == on)
        return;
    // A pending edit is posted before the order changes, and a failed post throws.
    if (active())
        d.checkBrowse();
    d.indexesActive = on;
    if (active()) {
        d.resolveIndex();
        d.rebuild(d.current());
        d.notify(QueryEvent::RowsChanged);
    }
}

bool Query::indexesActive() const { return m_impl->indexesActive; }

// --- filter ------------------------------------------------------------------------------------------

void Query::setFilter(std::function<bool(const Record&)> predicate)
{
    Impl& d = *m_impl;
    if (active())
        d.checkBrowse();
    d.filter = std::move(predicate);
    // A new predicate only reorders the rows shown when filtering is on.
    if (active() && d.filtered) {
        d.rebuild(d.current());
        d.notify(QueryEvent::RowsChanged);
    }
}

void Query::setFiltered(bool on)
{
    Impl& d = *m_impl;
    if (d.filtered == on)
        return;
    // A pending edit is posted before the rows shown change, and a failed post throws.
    if (active())
        d.checkBrowse();
    d.filtered = on;
    if (active()) {
        d.rebuild(d.current());
        d.notify(QueryEvent::RowsChanged);
    }
}

bool Query::filtered() const { return m_impl->filtered; }

// --- bound controls ------------------------------------------------------------------------------

int Query::addListener(std::function<void(QueryEvent)> listener)
{
    // Ids count up from nextListener and are not handed out again, so removeListener with an old
    // id never hits a newer listener.
    const int id = m_impl->nextListener++;
    m_impl->listeners[id] = std::move(listener);
    return id;
}

void Query::removeListener(int id) { m_impl->listeners.erase(id); }

// Calls nest: each disableControls needs one enableControls.
void Query::disableControls() { ++m_impl->disabled; }

void Query::enableControls()
{
    // Only the last enableControls sends an event: one RowsChanged standing for every event
    // dropped meanwhile.
    if (m_impl->disabled > 0 && --m_impl->disabled == 0)
        m_impl->notify(QueryEvent::RowsChanged);
}

} // namespace db
