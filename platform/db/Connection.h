#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace db {

struct ColumnInfo {
    QString name;
    int position = 0;      // 0-based, order of the table
    QString sqlType;       // "INTEGER", "VARCHAR", "CHAR", "DECIMAL", "NUMERIC", "FLOAT", "DOUBLE PRECISION", "DATE", "TIME", "TIMESTAMP", "BIGINT", "SMALLINT"
    int length = 0;        // declared characters of text columns
    int precision = 0;     // of DECIMAL/NUMERIC
    int scale = 0;         // places after the point (positive: DECIMAL(14,4) gives 4)
    bool int64Storage = false; // a DECIMAL/NUMERIC/BIGINT stored as a 64-bit integer
    bool nullable = true;
};

// The one connection to an embedded Firebird database (Engine12 provider, in-process, no
// server), with UTF8 as the connection character set.
class Connection {
public:
    struct Params {
        Params(QString path = QString()) : database(std::move(path)) {} // open({path})
        QString database;                    // path of the database file
        QString user = QStringLiteral("SYSDBA");
        QString password;                    // not checked by the embedded engine
    };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // false: lastError() holds the engine's reason.
    [[nodiscard]] bool open(const Params& params);
    // Closes every query of the connection first (their rows and pending changes go) and
    // rolls back an open Transaction scope.
    void close();
    bool isOpen() const;
    const QString& databasePath() const;
    const QString& lastError() const;

    // Creates an empty database file (dialect 3, default character set WIN1252, page size
    // 8192), readable by its owner only.
    static bool createDatabase(const QString& path, QString* error = nullptr);

    // Runs a script of statements separated by ';' (no SET TERM) in one transaction; false
    // (lastError() names the statement) and the rest rolled back when one fails. The engine
    // knows a new table or column only after its commit, so outside a Transaction scope each
    // schema statement commits what ran up to it.
    [[nodiscard]] bool executeScript(const QString& script);

    // Metadata of the tables, from the system tables.
    std::optional<ColumnInfo> columnInfo(const QString& table, const QString& column);
    std::vector<ColumnInfo> columns(const QString& table);
    QStringList tables();

    // Sets FIREBIRD_LOCK to a folder of this user's (0700, in XDG_RUNTIME_DIR or the temporary
    // folder) when it is not set and the engine's default lock folder is not writable. Called
    // by open() and createDatabase().
    static void prepareEnvironment();

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// Groups every statement, open and apply of the connection between its creation and commit()
// into one database transaction. Nested scopes join the outermost one (an inner rollback fails
// the whole scope). A failing statement or apply inside marks the scope failed; from then on
// execSQL() and applyUpdates() inside it write nothing and fail as well, and commit() rolls
// back and returns false with error() naming the first failure. The destructor rolls back a
// scope that was not committed.
// After a rolled-back scope, the caches of queries that committed their change log inside it
// (an after-apply handler's commitUpdates()) no longer match the table: re-open them.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    [[nodiscard]] bool commit();
    void rollback();
    bool failed() const;
    QString error() const; // the engine's reason of the first failure

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace db
