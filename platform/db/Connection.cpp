/*
 * Opens and closes one embedded Firebird attachment and runs scripts and system-table queries on
 * it. Every statement gets its transaction from Impl::begin: the shared transaction of an open
 * Transaction scope, or one of its own, which Impl::end commits or rolls back. A Transaction
 * counts nesting in scopeDepth; only the outermost one starts and ends scopeTx, and any failure is
 * recorded once in scopeFailed and scopeError. close tells the queries first, then rolls back an
 * open scope, then detaches.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionImpl.h"
#include "platform/db/Query.h"
#include "platform/db/QueryImpl.h"
#include "platform/db/SqlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <ibase.h>
#include <unistd.h>

using namespace Firebird;

namespace db {

namespace {

// Engine calls taking &st throw FbException on error, because operator& hands them the throwing
// wrapper; the status object is disposed when the Status goes out of scope.
class Status {
public:
    Status() : m_w(engine::master()->getStatus()) {}
    ~Status() { m_w.dispose(); }
    ThrowStatusWrapper* operator&() { return &m_w; }

private:
    ThrowStatusWrapper m_w;
};

// Parameters of the attachment: the embedded engine only, UTF8, dialect 3.
IXpbBuilder* attachParams(ThrowStatusWrapper* st, const Connection::Params& p, bool create)
{
    IXpbBuilder* dpb = engine::master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    dpb->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
    // An empty password is left out of the parameters entirely.
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(st, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    // Character set and page size are given only when a file is created.
    if (create) {
        dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(st, isc_dpb_page_size, 8192);
    }
    return dpb;
}

IAttachment* attach(const Connection::Params& p, bool create, QString* error)
{
    // Runs first so that FIREBIRD_LOCK is set before the engine is used.
    Connection::prepareEnvironment();
    Status st;
    IXpbBuilder* dpb = nullptr;
    IProvider* provider = nullptr;
    try {
        provider = engine::master()->getDispatcher();
        dpb = attachParams(&st, p, create);
        const QByteArray file = QFile::encodeName(p.database);
        IAttachment* att = create ? provider->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
                                  : provider->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // On success the builder and provider are freed here, and the caller owns the attachment
        // returned.
        dpb->dispose();
        provider->release();
        return att;
    } catch (const FbException& e) {
        // Any engine error lands here: the reason goes to *error when given, whatever was obtained
        // is freed, and the result is nullptr.
        if (error)
            *error = engine::statusText(e.getStatus());
        if (dpb)
            dpb->dispose();
        if (provider)
            provider->release();
        return nullptr;
    }
}

void detach(IAttachment*& att)
{
    if (!att)
        return;
    Status st;
    try {
        att->detach(&st);
    } catch (const FbException&) {
        att->release();
    }
    att = nullptr;
}

// An existing path must be a writable folder; a missing one counts when its parent folder is
// writable, so it could be made.
bool writable(const QString& folder)
{
    const QFileInfo fi(folder);
    if (fi.exists())
        return fi.isDir() && fi.isWritable();
    const QFileInfo parent(fi.absolutePath());
    return parent.isDir() && parent.isWritable();
}

QString notOpen() { return QStringLiteral("Die Datenbank ist nicht geöffnet."); }

} // namespace

bool Connection::Impl::begin(Use& use, bool readOnly, QString* error)
{
    if (!att) {
        if (error)
            *error = notOpen();
        return false;
    }
    // Inside a scope the scope's transaction is lent, with own false. If the scope has none
    // because its start failed, the scope's error is reported, or notOpen() when that is empty.
    if (inScope()) {
        if (!scopeTx) {
            if (error)
                *error = scopeError.isEmpty() ? notOpen() : scopeError;
            return false;
        }
        use = {scopeTx, false};
        return true;
    }
    // Outside a scope a new transaction is started, owned by the caller and ended by end.
    use.tx = engine::startTransaction(att, readOnly, error);
    use.own = true;
    return use.tx != nullptr;
}

bool Connection::Impl::end(Use& use, bool ok, const QString& failure, QString* error)
{
    // A borrowed transaction is never committed or rolled back here; a failure only marks the
    // scope, and the first reason is kept.
    if (!use.own) {
        if (!ok)
            failScope(failure);
        use.tx = nullptr;
        return true;
    }
    if (!ok) {
        engine::rollback(use.tx);
        // A rollback counts as success: false from end means only that the commit failed.
        return true;
    }
    return engine::commit(use.tx, error);
}

Connection::Connection() : m_impl(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    close();
    // queries that outlive the connection only ever see a closed one
    for (Query* q : std::set<Query*>(m_impl->queries))
        q->impl().detachConnection();
}

bool Connection::open(const Params& params)
{
    // Any earlier attachment is closed first, with all the query and scope effects of close.
    close();
    m_impl->lastError.clear();
    m_impl->att = attach(params, false, &m_impl->lastError);
    if (!m_impl->att)
        return false;
    m_impl->path = params.database;
    return true;
}

void Connection::close()
{
    Impl& d = *m_impl;
    // Queries are told while the attachment still exists.
    for (Query* q : std::set<Query*>(d.queries))
        q->impl().connectionClosing();
    if (d.scopeTx) {
        engine::rollback(d.scopeTx);
        // The scope is marked failed, so a pending Transaction::commit returns false with this
        // reason.
        d.failScope(QStringLiteral("Die Verbindung zur Datenbank wurde geschlossen."));
    }
    detach(d.att);
}

bool Connection::isOpen() const { return m_impl->att != nullptr; }
const QString& Connection::databasePath() const { return m_impl->path; }
const QString& Connection::lastError() const { return m_impl->lastError; }

bool Connection::createDatabase(const QString& path, QString* error)
{
    Params p;
    p.database = path;
    QString e;
    // A create attachment that is detached at once; only the file it made remains.
    IAttachment* att = attach(p, true, &e);
    if (!att) {
        if (error)
            *error = e;
        return false;
    }
    detach(att);
    // the file holds club data
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool Connection::executeScript(const QString& script)
{
    Impl& d = *m_impl;
    d.lastError.clear();
    Impl::Use use;
    if (!d.begin(use, false, &d.lastError))
        return false;
    bool ok = true;
    QString failure;
    for (const QString& sql : sqltext::splitScript(script)) {
        auto st = engine::Statement::prepare(d.att, use.tx, sql, &failure);
        // A failed prepare leaves st empty, and failure already holds the reason.
        ok = st && st->execute(use.tx, {}, &failure);
        // the engine knows a new table or column only after the change is committed
        if (ok && use.own && st->isSchemaChange())
            ok = engine::commitRetaining(use.tx, &failure);
        if (!ok) {
            // The failing statement, cut to 200 characters, follows the reason after a CR.
            failure = QStringLiteral("%1\r(%2)").arg(failure, sql.left(200));
            break;
        }
    }
    QString commitError;
    // A commit error takes the place of the statement's failure in lastError.
    if (!d.end(use, ok, failure, &commitError)) {
        d.lastError = commitError;
        return false;
    }
    if (!ok)
        d.lastError = failure;
    return ok;
}

std::vector<ColumnInfo> Connection::columns(const QString& table)
{
    std::vector<ColumnInfo> out;
    Query q(*this);
    q.setSQL(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS NAME, F.RDB$FIELD_TYPE AS FTYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0) AS SUBTYPE, "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0) AS CHARS, COALESCE(F.RDB$FIELD_PRECISION, 0) AS PREC, "
        "COALESCE(F.RDB$FIELD_SCALE, 0) AS SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NOTNULL "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = :TABLE ORDER BY RF.RDB$FIELD_POSITION"));
    // Unquoted names are stored in uppercase, so a table name given in lowercase still matches.
    q.setParam(QStringLiteral("TABLE"), table.toUpper());
    // A failed query and a table with no columns both return an empty vector; only the failure
    // sets lastError.
    if (!q.open()) {
        m_impl->lastError = q.lastError();
        return out;
    }
    for (q.first(); !q.eof(); q.next()) {
        ColumnInfo c;
        c.name = q.field(QStringLiteral("NAME")).asString();
        c.position = int(out.size());
        const int type = q.field(QStringLiteral("FTYPE")).asInteger();
        const int sub = q.field(QStringLiteral("SUBTYPE")).asInteger();
        c.length = q.field(QStringLiteral("CHARS")).asInteger();
        c.precision = q.field(QStringLiteral("PREC")).asInteger();
        // The engine stores the scale as a negative number. Example: DECIMAL(14,4) held as type 16
        // with subtype 2 and scale -4 gives sqlType DECIMAL, scale 4 and int64Storage true.
        c.scale = -q.field(QStringLiteral("SCALE")).asInteger();
        // The column's own NULL flag comes first, then the flag of its domain, and a missing flag
        // counts as nullable.
        c.nullable = q.field(QStringLiteral("NOTNULL")).asInteger() == 0;
        const bool integer = type == 7 || type == 8 || type == 16;
        switch (type) {
        case 7: c.sqlType = QStringLiteral("SMALLINT"); break;
        case 8: c.sqlType = QStringLiteral("INTEGER"); break;
        case 16: c.sqlType = QStringLiteral("BIGINT"); break;
        case 10: c.sqlType = QStringLiteral("FLOAT"); break;
        case 27: c.sqlType = QStringLiteral("DOUBLE PRECISION"); break;
        case 12: c.sqlType = QStringLiteral("DATE"); break;
        case 13: c.sqlType = QStringLiteral("TIME"); break;
        case 35: c.sqlType = QStringLiteral("TIMESTAMP"); break;
        case 14: c.sqlType = QStringLiteral("CHAR"); break;
        case 37: c.sqlType = QStringLiteral("VARCHAR"); break;
        case 23: c.sqlType = QStringLiteral("BOOLEAN"); break;
        case 261: c.sqlType = QStringLiteral("BLOB"); break;
        // A type code not listed keeps its number in the name, as in "TYPE 9".
        default: c.sqlType = QStringLiteral("TYPE %1").arg(type); break;
        }
        // For the three integer type codes, subtype 1 renames the column NUMERIC and subtype 2
        // renames it DECIMAL.
        if (integer && sub == 1)
            c.sqlType = QStringLiteral("NUMERIC");
        else if (integer && sub == 2)
            c.sqlType = QStringLiteral("DECIMAL");
        c.int64Storage = type == 16;
        out.push_back(c);
    }
    return out;
}

std::optional<ColumnInfo> Connection::columnInfo(const QString& table, const QString& column)
{
    // The first case-insensitive match wins; nullopt also covers a failed query.
    for (ColumnInfo& c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

QStringList Connection::tables()
{
    QStringList out;
    Query q(*this);
    // User tables only: system relations and views are left out, and names come back sorted.
    if (!q.open(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
        m_impl->lastError = q.lastError();
        return out;
    }
    for (q.first(); !q.eof(); q.next())
        out << q.fieldAt(0).asString();
    return out;
}

void Connection::prepareEnvironment()
{
    // A lock folder that is already set is never overridden.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    // the lock folder built into Debian's engine; it belongs to the server's user when the
    // server package is installed
    const QString standard = QStringLiteral("/run/firebird3.0");
    if (!standard.isEmpty() && writable(standard))
        return;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime location, the user id goes into the folder name inside the temporary
    // folder.
    const QString folder = base.isEmpty() ? QDir::tempPath() + QStringLiteral("/qor-firebird-%1").arg(::getuid())
                                          : base + QStringLiteral("/qor-firebird");
    QDir().mkpath(folder);
    const QFileInfo fi(folder);
    // a folder that someone else made is not ours to use
    if (!fi.isDir() || fi.isSymLink() || fi.ownerId() != ::getuid())
        return;
    // Owner-only access, 0700.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

// --- Transaction -------------------------------------------------------------------------

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    Connection::Impl& d = connection.impl();
    // Only the outermost scope resets the failure state and starts scopeTx; an inner one just
    // joins it.
    if (d.scopeDepth++ > 0)
        return;
    d.scopeFailed = false;
    d.scopeError.clear();
    if (!d.att) {
        d.failScope(notOpen());
        return;
    }
    QString error;
    d.scopeTx = engine::startTransaction(d.att, false, &error);
    if (!d.scopeTx)
        d.failScope(error);
}

Transaction::~Transaction()
{
    // A scope left without commit() or rollback() is rolled back.
    if (!m_done)
        rollback();
}

bool Transaction::commit()
{
    Connection::Impl& d = m_connection.impl();
    // A second call changes nothing and reports the scope's current state.
    if (m_done)
        return !d.scopeFailed;
    m_done = true;
    // An inner commit only leaves the scope; the outermost one commits or rolls back for all of
    // them.
    if (--d.scopeDepth > 0)
        return !d.scopeFailed;
    // A scope already marked failed is rolled back, and its first reason stays in error().
    if (d.scopeFailed) {
        engine::rollback(d.scopeTx);
        return false;
    }
    QString error;
    if (!engine::commit(d.scopeTx, &error)) {
        d.failScope(error);
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    Connection::Impl& d = m_connection.impl();
    if (m_done)
        return;
    m_done = true;
    if (--d.scopeDepth > 0) {
        // an inner scope cannot undo alone: the whole transaction goes
        d.failScope(QStringLiteral("Ein Teil des Vorgangs wurde abgebrochen."));
        return;
    }
    d.failScope(QStringLiteral("Der Vorgang wurde abgebrochen."));
    engine::rollback(d.scopeTx);
}

// The state is shared by the whole scope, so every nested Transaction object reports the same
// failure.
bool Transaction::failed() const { return m_connection.impl().scopeFailed; }

QString Transaction::error() const { return m_connection.impl().scopeError; }

} // namespace db
