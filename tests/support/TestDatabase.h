// Test support: the database copies that tests work on.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>

// Database tests work on copies: of the shipped empty database, or of the fixture in the old
// form (money columns as DOUBLE PRECISION, no VERSION work column, club name 30 wide).
namespace testdb {

QString emptyDatabasePath();
QString oldDatabasePath();

// Copies the database to target (mode 0600); false when it cannot.
bool copyEmptyDatabase(const QString& target);
bool copyOldDatabase(const QString& target);

// A copy in a temporary folder of its own, with an open connection.
class TestDatabase {
public:
    enum class Form { Empty, Old };
    explicit TestDatabase(Form form = Form::Empty);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // false: error() says why
    bool isValid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    db::Connection& connection() { return m_connection; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
    db::Connection m_connection;
};

} // namespace testdb
