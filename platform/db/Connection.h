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
        QString database;                    // path of the database file
        QString user = QStringLiteral("SYSDBA");
        QString password;                    // not checked by the embedded engine
    };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // false: lastError() holds the engine's reason.
    bool open(const Params& params);
    void close();
    bool isOpen() const;
    const QString& databasePath() const;
    const QString& lastError() const;

    // Creates an empty database file (dialect 3, default character set WIN1252).
    static bool createDatabase(const QString& path, QString* error = nullptr);

    // Runs a script of statements separated by ';' (no SET TERM), each at once, in one
    // transaction; false and nothing written when one fails.
    bool executeScript(const QString& script);

    // Metadata of the tables, from the system tables.
    std::optional<ColumnInfo> columnInfo(const QString& table, const QString& column);
    std::vector<ColumnInfo> columns(const QString& table);
    QStringList tables();

    // Sets FIREBIRD_LOCK to a folder of this user's when the engine's default lock folder is
    // not writable. Called by open() and createDatabase().
    static void prepareEnvironment();

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// Groups every statement and apply of the connection between its creation and commit() into
// one database transaction. Nested scopes join the outermost one. A failing statement or
// apply inside marks the scope failed; commit() then rolls back and returns false. The
// destructor rolls back a scope that was not committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool commit();
    void rollback();
    bool failed() const;
    QString error() const; // the engine's reason of the first failure

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace db
