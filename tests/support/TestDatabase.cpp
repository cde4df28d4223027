/*
 * Provides the database copies tests work on. A copy helper replaces the target and limits it to
 * owner read and write. TestDatabase copies the chosen form into a fresh temporary folder and
 * opens a connection to it, keeping the first failure as its error. Its destructor closes the
 * connection before the folder member is destroyed.
 */
#include "tests/support/TestDatabase.h"

#include "qor_test_paths.h"

#include <QFile>

namespace testdb {

namespace {

bool copy(const QString& from, const QString& target)
{
    // QFile::copy does not overwrite an existing file, so a leftover target is removed first.
    QFile::remove(target);
    if (!QFile::copy(from, target))
        return false;
    return QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString emptyDatabasePath() { return QStringLiteral(QOR_TEST_EMPTY_DB); }
QString oldDatabasePath() { return QStringLiteral(QOR_TEST_OLD_DB); }

bool copyEmptyDatabase(const QString& target) { return copy(emptyDatabasePath(), target); }
bool copyOldDatabase(const QString& target) { return copy(oldDatabasePath(), target); }

TestDatabase::TestDatabase(Form form)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
    const QString from = form == Form::Empty ? emptyDatabasePath() : oldDatabasePath();
    if (!copy(from, m_path)) {
        m_error = QStringLiteral("cannot copy %1").arg(from);
        return;
    }
    // The connection is opened only after a successful copy.
    if (!m_connection.open({m_path}))
        m_error = m_connection.lastError();
}

TestDatabase::~TestDatabase() { m_connection.close(); }

} // namespace testdb
