// Test support: the base fixture of the database layer's tests.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

// A copy of the empty database with small tables of the test's own.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isValid()) << database.error().toStdString();
        ASSERT_TRUE(conn().executeScript(QStringLiteral(
            "CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), CODE VARCHAR(5) UNIQUE, "
            "  BETRAG DECIMAL(14,4), DATUM DATE);"
            "INSERT INTO T VALUES (1, 'Eins', 'A', 1.5, '2024-01-10');"
            "INSERT INTO T VALUES (2, 'Zwei', 'B', -0.01, '2024-01-05');"
            "INSERT INTO T VALUES (3, 'Drei', 'C', NULL, NULL);")))
            << conn().lastError().toStdString();
    }

    db::Connection& conn() { return database.connection(); }

    // A query on T with cached updates.
    std::unique_ptr<db::Query> tableQuery(const QString& sql = QStringLiteral("SELECT * FROM T ORDER BY K"))
    {
        auto q = std::make_unique<db::Query>(conn(), QStringLiteral("Query_T"));
        q->setSQL(sql);
        q->setUpdateTable(QStringLiteral("T"), {QStringLiteral("K")});
        q->setCachedUpdates(true);
        return q;
    }

    // The first column of the first row of a statement, read through a fresh query.
    db::Value scalar(const QString& sql)
    {
        db::Query q(conn());
        if (!q.open(sql))
            return QStringLiteral("Fehler: ") + q.lastError();
        return q.isEmpty() ? db::Value() : q.fieldAt(0).value();
    }
    qint64 count(const QString& where = QString())
    {
        const db::Value v = scalar(QStringLiteral("SELECT COUNT(*) FROM T ") + where);
        return std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : -1;
    }
    QStringList names(db::Query& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("NAME")).asString();
        return out;
    }
    QStringList tableNames() // in key order, as stored
    {
        db::Query q(conn());
        if (!q.open(QStringLiteral("SELECT NAME FROM T ORDER BY K")))
            return {QStringLiteral("Fehler: ") + q.lastError()};
        return names(q);
    }

    testdb::TestDatabase database;
};
