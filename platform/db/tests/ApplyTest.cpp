/*
 * Tests cached updates in db::Query. Edits, inserts and deletes are kept in a change log and the
 * cached rows until applyUpdates writes them in log order inside one transaction, calling the row,
 * error, before and after hooks on the way. A failing row beyond the error limit undoes the whole
 * apply, leaves cache, position and log as they were, and puts a German message with the engine's
 * reason into errorText. The log outlives a successful apply until commitUpdates clears it.
 * Further tests cover db::Transaction scopes across queries, writing at once without cached
 * updates, and the goOn callback that stops a fetch or an apply.
 */
#include "DbFixture.h"

using db::UpdateAction;
using db::UpdateKind;
using db::Value;

namespace {

// This is the start of errorText after a failed apply or immediate write; the engine's reason
// follows after the two carriage returns.
const QString kFailed = QStringLiteral("Die Änderungen konnten nicht gespeichert werden; es wurde nichts davon geschrieben.\r\rGrund: ");

// Fills K, NAME and CODE of the current row; the caller must first put the query into append or
// edit.
void setRow(db::Query& q, int k, const QString& name, const QString& code)
{
    q.field(QStringLiteral("K")).setInteger(k);
    q.field(QStringLiteral("NAME")).setString(name);
    q.field(QStringLiteral("CODE")).setString(code);
}

// Records one call of onUpdateRecord: the kind, NAME as written and NAME's old value, with "-"
// standing for a NULL old value.
struct Seen {
    UpdateKind kind;
    QString name;
    QString oldName;
    // Defaulted so that whole vectors of calls compare in EXPECT_EQ.
    friend bool operator==(const Seen&, const Seen&) = default;
};

} // namespace

TEST_F(DbTest, CachedChangesStayInvisibleUntilTheApplyAndAreWrittenInLogOrder)
{
    auto q = tableQuery();
    std::vector<Seen> seen;
    q->onUpdateRecord = [&](db::Query& self, UpdateKind kind, UpdateAction&) {
        db::Field& n = self.field(QStringLiteral("NAME"));
        seen.push_back({kind, n.asString(), db::isNull(n.oldValue()) ? QStringLiteral("-") : std::holds_alternative<QString>(n.oldValue()) ? std::get<QString>(n.oldValue()) : QString()});
    };
    ASSERT_TRUE(q->open());
    // CODE is unique: "A" can move to row 2 only after row 1 gave it up
    q->edit();
    q->field(QStringLiteral("CODE")).setString(QStringLiteral("X"));
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Eins neu"));
    // Moving on posts row 1's pending edit; the hooks later see it as the first Modify.
    q->next();
    q->edit();
    q->field(QStringLiteral("CODE")).setString(QStringLiteral("A"));
    EXPECT_TRUE(q->post());
    q->last();
    EXPECT_TRUE(q->remove()); // "Drei"
    q->append();
    setRow(*q, 9, QStringLiteral("Neun"), QStringLiteral("C")); // takes the code the deleted row held
    EXPECT_TRUE(q->post());
    // Two modifies, one delete and one insert make four: the log counts rows, not field changes.
    EXPECT_EQ(q->changeCount(), 4);
    // Only the cache has changed so far.
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));

    ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    // Hooks run in the order rows were first changed. Zwei shows an unchanged NAME because only
    // its CODE moved, and the insert's old NAME is NULL.
    EXPECT_EQ(seen, (std::vector<Seen>{{UpdateKind::Modify, QStringLiteral("Eins neu"), QStringLiteral("Eins")},
                                       {UpdateKind::Modify, QStringLiteral("Zwei"), QStringLiteral("Zwei")},
                                       {UpdateKind::Delete, QStringLiteral("Drei"), QStringLiteral("Drei")},
                                       {UpdateKind::Insert, QStringLiteral("Neun"), QStringLiteral("-")}}));
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins neu"), QStringLiteral("Zwei"), QStringLiteral("Neun")}));
    EXPECT_TRUE(q->errorText().isEmpty());
    // without an after-apply handler the log stays until it is committed
    EXPECT_EQ(q->changeCount(), 4);
    q->commitUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(q->recordCount(), 3);
}

TEST_F(DbTest, ChangesOfOneRowMergeIntoOneLogEntry)
{
    auto q = tableQuery();
    std::vector<UpdateKind> kinds;
    q->onUpdateRecord = [&](db::Query&, UpdateKind kind, UpdateAction&) { kinds.push_back(kind); };
    ASSERT_TRUE(q->open());

    // insert, then edit: one insert with the new values
    q->append();
    setRow(*q, 7, QStringLiteral("Sieben"), QStringLiteral("S"));
    EXPECT_TRUE(q->post());
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Sieben!"));
    EXPECT_TRUE(q->post());
    // insert, then delete: gone
    q->append();
    setRow(*q, 8, QStringLiteral("Acht"), QStringLiteral("H"));
    EXPECT_TRUE(q->post());
    EXPECT_TRUE(q->remove());
    // edit of the key, then delete: deletes the row by its original key
    q->first();
    q->edit();
    q->field(QStringLiteral("K")).setInteger(50);
    EXPECT_TRUE(q->post());
    EXPECT_TRUE(q->remove());
    // edited and edited back: stays in the log, writes nothing (the row is gone from the table,
    // so an UPDATE would fail)
    ASSERT_TRUE(conn().executeScript(QStringLiteral("DELETE FROM T WHERE K = 2")));
    ASSERT_TRUE(q->locate({QStringLiteral("K")}, {qint64(2)}));
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("anders"));
    EXPECT_TRUE(q->post());
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Zwei"));
    EXPECT_TRUE(q->post());
    // Three entries remain: the insert of 7, the delete by key 1 and the edited-back modify of row
    // 2. The insert and delete of 8 cancelled out.
    EXPECT_EQ(q->changeCount(), 3);

    ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    // The hook still runs for the modify that was edited back.
    EXPECT_EQ(kinds, (std::vector<UpdateKind>{UpdateKind::Insert, UpdateKind::Delete, UpdateKind::Modify}));
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Drei"), QStringLiteral("Sieben!")}));
}

TEST_F(DbTest, AFailingRowUndoesTheWholeApplyAndLeavesCacheAndLogAsTheyWere)
{
    auto q = tableQuery();
    int after = -1;
    q->afterApplyUpdates = [&](db::Query&, int errors) { after = errors; };
    QString hookError;
    q->onUpdateError = [&](db::Query&, const QString& e, UpdateAction&) { hookError = e; };
    ASSERT_TRUE(q->open());
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Eins neu"));
    EXPECT_TRUE(q->post());
    q->append();
    setRow(*q, 5, QStringLiteral("Fünf"), QStringLiteral("F"));
    EXPECT_TRUE(q->post());
    q->append();
    setRow(*q, 2, QStringLiteral("doppelt"), QStringLiteral("D")); // key 2 exists
    EXPECT_TRUE(q->post());
    // Sets the position so the test can check that the failed apply keeps it.
    q->setRecNo(2);

    // Key 2 already exists, so one error against a limit of zero stops the apply and rolls back
    // the modify and insert written before it.
    EXPECT_EQ(q->applyUpdates(0), 1);
    // The after-apply handler still runs and gets the error count.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
    EXPECT_EQ(q->changeCount(), 3);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Eins neu"), QStringLiteral("Zwei"), QStringLiteral("Drei"), QStringLiteral("Fünf"),
                                      QStringLiteral("doppelt")}));
    // the layer shows nothing: the caller gets the German message with the engine's reason
    EXPECT_TRUE(q->errorText().startsWith(kFailed)) << q->errorText().toStdString();
    EXPECT_TRUE(q->errorText().contains(QLatin1String("PRIMARY or UNIQUE KEY"))) << q->errorText().toStdString();
    EXPECT_TRUE(hookError.contains(QLatin1String("PRIMARY or UNIQUE KEY")));
    EXPECT_EQ(q->lastError(), hookError);

    // the same changes go through once the conflict is gone; undone ones never reach the table
    q->last();
    // Removing a cached insert drops it from the log, leaving the modify and the insert of 5.
    EXPECT_TRUE(q->remove());
    ASSERT_EQ(q->applyUpdates(0), 0) << q->lastError().toStdString();
    EXPECT_TRUE(q->errorText().isEmpty());
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins neu"), QStringLiteral("Zwei"), QStringLiteral("Drei"), QStringLiteral("Fünf")}));
    q->cancelUpdates(); // after a successful apply this shows the cache as before; re-open to see the table
    EXPECT_EQ(names(*q), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
}

TEST_F(DbTest, AnUpdateOrDeleteThatFindsNoRowFailsTheApply)
{
    for (bool deleting : {false, true}) {
        auto q = tableQuery();
        ASSERT_TRUE(q->open());
        // Moves row 1 to key 11 outside the query, so the query's UPDATE or DELETE by key 1
        // matches no row.
        ASSERT_TRUE(conn().executeScript(QStringLiteral("UPDATE T SET K = K + 10 WHERE K = 1")));
        if (deleting) {
            EXPECT_TRUE(q->remove());
        } else {
            q->edit();
            q->field(QStringLiteral("NAME")).setString(QStringLiteral("weg"));
            EXPECT_TRUE(q->post());
        }
        // A statement that changes no row counts as one failed row, and the message names the
        // missing key.
        EXPECT_EQ(q->applyUpdates(0), 1);
        EXPECT_TRUE(q->errorText().startsWith(kFailed)) << q->errorText().toStdString();
        EXPECT_TRUE(q->errorText().contains(QStringLiteral("Schlüssel 1"))) << q->errorText().toStdString();
        EXPECT_EQ(count(), 3);
        // Moves the row back so the next pass starts from the same table.
        ASSERT_TRUE(conn().executeScript(QStringLiteral("UPDATE T SET K = K - 10 WHERE K = 11")));
    }
}

TEST_F(DbTest, UpdateHookDecidesPerRow)
{
    auto q = tableQuery();
    ASSERT_TRUE(q->open());
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Eins neu"));
    EXPECT_TRUE(q->post());
    q->append();
    setRow(*q, 6, QStringLiteral("Sechs"), QStringLiteral("G"));
    EXPECT_TRUE(q->post());

    // Applied: counted as written, nothing written, the log stays
    q->onUpdateRecord = [](db::Query&, UpdateKind, UpdateAction& a) { a = UpdateAction::Applied; };
    EXPECT_EQ(q->applyUpdates(0), 0);
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
    // Applied counts as done, yet both entries stay for the next apply.
    EXPECT_EQ(q->changeCount(), 2);

    // Fail on the insert: the apply stops, the modification before it is undone
    q->onUpdateRecord = [](db::Query& self, UpdateKind k, UpdateAction& a) {
        EXPECT_EQ(self.currentUpdateKind(), k);
        if (k == UpdateKind::Insert)
            a = UpdateAction::Fail;
    };
    // The insert fails after the modify was written; with no errors allowed, both are undone.
    EXPECT_EQ(q->applyUpdates(0), 1);
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
    EXPECT_TRUE(q->errorText().startsWith(kFailed)) << q->errorText().toStdString();

    // more errors allowed: the rows that can be written are
    EXPECT_EQ(q->applyUpdates(1), 1);
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins neu"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
}

TEST_F(DbTest, AfterApplyHandlersMayApplyOtherQueries)
{
    ASSERT_TRUE(conn().executeScript(QStringLiteral("CREATE TABLE LOG (K INTEGER NOT NULL PRIMARY KEY, TEXT VARCHAR(40))")));
    auto chart = tableQuery();
    db::Query audit(conn(), QStringLiteral("Query_LOG"));
    // Only the SQL is set here; the chart's before-apply handler reopens the audit query in each
    // audit pass.
    audit.setSQL(QStringLiteral("SELECT * FROM LOG"));
    audit.setUpdateTable(QStringLiteral("LOG"), {QStringLiteral("K")});
    audit.afterApplyUpdates = [](db::Query& a, int e) {
        if (e == 0)
            a.commitUpdates();
    };
    // Audit keys count up across hook calls: 1 for the Modify of Eins, 2 for the Delete of Drei.
    int key = 1;
    bool auditPass = true;
    chart->beforeApplyUpdates = [&](db::Query& c) {
        if (auditPass) {
            audit.close();
            EXPECT_TRUE(audit.open());
            // In the audit pass each chart row becomes a LOG row holding NAME's old value and is
            // marked Applied, so table T is left alone.
            c.onUpdateRecord = [&](db::Query& row, UpdateKind, UpdateAction& a) {
                audit.append();
                audit.field(QStringLiteral("K")).setInteger(key++);
                audit.field(QStringLiteral("TEXT")).setString(std::holds_alternative<QString>(row.field(QStringLiteral("NAME")).oldValue())
                                                                  ? std::get<QString>(row.field(QStringLiteral("NAME")).oldValue())
                                                                  : QString());
                EXPECT_TRUE(audit.post());
                a = UpdateAction::Applied;
            };
        } else {
            c.onUpdateRecord = nullptr;
        }
    };
    chart->afterApplyUpdates = [&](db::Query& c, int errors) {
        if (auditPass) {
            if (errors == 0) {
                // The audit apply runs nested inside the chart's after-apply handler and must
                // finish without errors.
                EXPECT_EQ(audit.applyUpdates(0), 0);
            }
            audit.close();
        } else if (errors == 0) {
            c.commitUpdates();
        }
    };
    ASSERT_TRUE(chart->open());
    chart->edit();
    chart->field(QStringLiteral("NAME")).setString(QStringLiteral("Eins neu"));
    EXPECT_TRUE(chart->post());
    chart->last();
    EXPECT_TRUE(chart->remove());

    ASSERT_EQ(chart->applyUpdates(0), 0);
    db::Query log(conn());
    ASSERT_TRUE(log.open(QStringLiteral("SELECT TEXT AS NAME FROM LOG ORDER BY K")));
    EXPECT_EQ(names(log), (QStringList{QStringLiteral("Eins"), QStringLiteral("Drei")}));
    // Applied entries with no commit keep both changes for the second pass.
    EXPECT_EQ(chart->changeCount(), 2);
    auditPass = false;
    // This pass has no row hook: it writes to T and the after-apply handler commits the log.
    ASSERT_EQ(chart->applyUpdates(0), 0);
    EXPECT_EQ(chart->changeCount(), 0);
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins neu"), QStringLiteral("Zwei")}));
}

TEST_F(DbTest, TransactionScopeWritesAllOrNothingAcrossQueries)
{
    auto a = tableQuery();
    db::Query help(conn());
    // Runs once with duplicate key 1, which fails the apply, and once with the new key 4.
    for (bool fail : {true, false}) {
        ASSERT_TRUE(a->open(QStringLiteral("SELECT * FROM T ORDER BY K")));
        db::Transaction tx(conn());
        {
            db::Transaction inner(conn()); // joins the outer one
            EXPECT_TRUE(help.execSQL(QStringLiteral("UPDATE T SET NAME = 'geändert' WHERE K = 3")));
            // Committing the joined scope does not end the outer one; the second connection below
            // still reads Drei.
            EXPECT_TRUE(inner.commit());
        }
        a->append();
        setRow(*a, fail ? 1 : 4, QStringLiteral("Vier"), QStringLiteral("V"));
        EXPECT_TRUE(a->post());
        const int errors = a->applyUpdates(0);
        EXPECT_EQ(errors, fail ? 1 : 0);
        EXPECT_EQ(tx.failed(), fail);
        // not committed yet: another connection does not see it
        {
            // A separate connection sees only committed data, so K = 3 reads Drei in both passes.
            db::Connection other;
            ASSERT_TRUE(other.open({database.path()})) << other.lastError().toStdString();
            db::Query o(other);
            ASSERT_TRUE(o.open(QStringLiteral("SELECT NAME FROM T WHERE K = 3")));
            EXPECT_EQ(o.fieldAt(0).asString(), QStringLiteral("Drei"));
        }
        // after a failure nothing more is written inside the scope
        EXPECT_EQ(help.execSQL(QStringLiteral("UPDATE T SET NAME = 'noch mehr' WHERE K = 2")), !fail);
        // The commit fails after a failure, and nothing of the scope is kept, not even the
        // helper's update of row 3.
        EXPECT_EQ(tx.commit(), !fail);
        EXPECT_EQ(a->errorText().startsWith(kFailed), fail) << a->errorText().toStdString();
        if (fail) {
            EXPECT_TRUE(tx.error().contains(QLatin1String("PRIMARY or UNIQUE KEY")));
            EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
        } else {
            EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Eins"), QStringLiteral("noch mehr"), QStringLiteral("geändert"),
                                                 QStringLiteral("Vier")}));
        }
    }
    // a scope that is not committed rolls back
    {
        // The scope is destroyed without a commit, so the DELETE is rolled back and all four rows
        // stay.
        db::Transaction tx(conn());
        EXPECT_TRUE(help.execSQL(QStringLiteral("DELETE FROM T")));
    }
    EXPECT_EQ(count(), 4);
}

TEST_F(DbTest, WithoutCachedUpdatesPostAndRemoveWriteAtOnce)
{
    auto q = tableQuery();
    // Without cached updates, each post or remove writes straight to the table.
    q->setCachedUpdates(false);
    ASSERT_TRUE(q->open());
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("sofort"));
    EXPECT_TRUE(q->post());
    q->last();
    EXPECT_TRUE(q->remove());
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("sofort"), QStringLiteral("Zwei")}));
    q->append();
    setRow(*q, 2, QStringLiteral("doppelt"), QStringLiteral("Q"));
    // The duplicate key is refused at once, and the cache keeps its two rows.
    EXPECT_FALSE(q->post());
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_TRUE(q->errorText().startsWith(kFailed)) << q->errorText().toStdString();
    EXPECT_TRUE(q->lastError().contains(QLatin1String("PRIMARY or UNIQUE KEY"))) << q->lastError().toStdString();

    // A delete that is refused says so and leaves the row where it was.
    q->cancel();
    q->first();
    // Moves the first row's key outside the query, so its DELETE by the old key finds nothing.
    ASSERT_TRUE(conn().executeScript(QStringLiteral("UPDATE T SET K = K + 10 WHERE NAME = 'sofort'")));
    EXPECT_FALSE(q->remove());
    EXPECT_TRUE(q->errorText().startsWith(kFailed)) << q->errorText().toStdString();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_FALSE(q->updatesPending());
    // nothing deleted; the moved key orders it last
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Zwei"), QStringLiteral("sofort")}));
}

TEST_F(DbTest, GoOnStopsTheFetchAndTheApplyAndNothingOfTheApplyStays)
{
    db::Query help(conn());
    // Adds rows with keys 10 to 1009 through a recursive query over a one-row system table, giving
    // 1003 rows with the fixture's three.
    ASSERT_TRUE(help.execSQL(QStringLiteral("INSERT INTO T (K, NAME) WITH RECURSIVE R (I) AS (SELECT 10 FROM RDB$DATABASE "
                                            "UNION ALL SELECT I + 1 FROM R WHERE I < 1009) SELECT I, 'Zeile' FROM R")))
        << help.lastError().toStdString();
    auto q = tableQuery();
    // answers true the given number of times, then false
    int gefragt = 0;
    // Resets the counter and returns a callback that answers true for its first mal calls, then
    // false.
    const auto bis = [&gefragt](int mal) {
        gefragt = 0;
        return [&gefragt, mal] { return ++gefragt <= mal; };
    };

    q->goOn = bis(1000);
    ASSERT_TRUE(q->open());
    EXPECT_EQ(q->recordCount(), 1003);
    // One question per full 256 rows fetched: 1003 rows give 1003 / 256 = 3, all answered true.
    EXPECT_EQ(gefragt, 1003 / 256);
    q->close();
    q->goOn = bis(1);
    // The second question answers false, so the fetch stops, open fails and the query is left
    // inactive with an error.
    EXPECT_FALSE(q->open());
    EXPECT_EQ(gefragt, 2);
    EXPECT_FALSE(q->active());
    EXPECT_FALSE(q->lastError().isEmpty());

    // 1003 changed rows, stopped after 512 are written: alone and inside a scope
    for (const bool imRahmen : {false, true}) {
        SCOPED_TRACE(imRahmen);
        q->goOn = nullptr;
        q->close();
        ASSERT_TRUE(q->open());
        // Every one of the 1003 rows is edited, so the log holds 1003 modifies.
        for (q->first(); !q->eof(); q->next()) {
            q->edit();
            q->field(QStringLiteral("NAME")).setString(QStringLiteral("neu"));
            ASSERT_TRUE(q->post());
        }
        std::optional<db::Transaction> tx;
        if (imRahmen) {
            // Inside a scope, the helper's update of row 3 shares the transaction that the stopped
            // apply rolls back.
            tx.emplace(conn());
            ASSERT_TRUE(help.execSQL(QStringLiteral("UPDATE T SET CODE = 'Z' WHERE K = 3")));
        }
        q->goOn = bis(2);
        // The third question answers false; the apply stops and reports a positive error count.
        EXPECT_GT(q->applyUpdates(0), 0);
        EXPECT_EQ(gefragt, 3);
        EXPECT_FALSE(q->lastError().isEmpty());
        if (tx) {
            EXPECT_TRUE(tx->failed());
            EXPECT_FALSE(tx->commit());
        }
        EXPECT_EQ(count(QStringLiteral("WHERE NAME = 'neu' OR CODE = 'Z'")), 0);
        // The log keeps every change for a later apply.
        EXPECT_EQ(q->changeCount(), 1003);
    }
}
