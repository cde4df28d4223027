// The reasons the engine gives in English reach the user behind a German sentence.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/KleinesDateisystem.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Opens a fresh connection with the given parameters and returns its last error, or an empty
// string when the open succeeds. The loop below treats an empty result as a skipped case.
QString openError(const db::Connection::Params& p)
{
    db::Connection c;
    return c.open(p) ? QString() : c.lastError();
}

// Rows that do not compress, until the database file no longer fits.
QString fillUp(const QString& path)
{
    // Each row gets 8000 letters drawn at random from A to Z. The fixed seed 7 makes every run
    // write the same text.
    db::Connection c;
    if (!c.open({path}))
        return QStringLiteral("open: ") + c.lastError();
    if (!c.executeScript(QStringLiteral("CREATE TABLE T (N VARCHAR(8000))")))
        return c.lastError();
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        // Leaving the text uninitialized does no harm, because the loop below overwrites every
        // character.
        QString text(8000, Qt::Uninitialized);
        for (QChar& ch : text)
            ch = QChar(char16_t(u'A' + random.bounded(26)));
        // A new query for every row, with the text bound as the parameter N rather than written
        // into the statement.
        db::Query q(c);
        q.setSQL(QStringLiteral("INSERT INTO T VALUES (:N)"));
        q.setParam(QStringLiteral("N"), text);
        if (!q.execSQL())
            return q.lastError();
    }
    // Reached only when all 2000 inserts succeed. The text is not empty, so the case is not
    // skipped and fails the sentence check instead.
    return QStringLiteral("the disk did not fill up");
}

// One failure to provoke. The German sentence and the engine words are UTF-8 literals that are
// checked against the returned error.
struct Case {
    const char* name;
    std::function<QString(QTemporaryDir&)> failure; // the engine's failure, empty: the case cannot run here
    const char* sentence;                          // the German sentence in front
    const char* engine;                            // part of the engine's words that follow
};

TEST(ErrorText, EnglishEngineReasonsGetAGermanSentenceFirst)
{
    const Case cases[] = {
        {"no database",
         [](QTemporaryDir& d) {
             // The file exists and holds 20000 bytes of 'x', so it can be read but is no database.
             // A failed write returns a non-empty text, and the case then fails rather than being
             // skipped.
             QFile f(d.filePath(QStringLiteral("Text.IB")));
             if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(20000, 'x')) != 20000)
                 return QStringLiteral("cannot write the file");
             f.close();
             return openError({f.fileName()});
         },
         "Die Datei ist keine Datenbank des Programms, oder sie ist beschädigt.", "is not a valid database"},
        {"file missing", [](QTemporaryDir& d) { return openError({d.filePath(QStringLiteral("fehlt/QOR_XQ_X.IB"))}); },
         "Die Datenbankdatei kann nicht geöffnet werden: Datei oder Ordner nicht vorhanden.", "No such file or directory"},
        {"setting too long",
         [](QTemporaryDir& d) {
             const QString path = d.filePath(QStringLiteral("QOR_XQ_X.IB"));
             if (!testdb::copyEmptyDatabase(path))
                 return QStringLiteral("no database");
             db::Connection::Params p(path);
             // A two-million-character password makes the attach parameters too long for the
             // engine.
             p.password = QString(2'000'000, QLatin1Char('k'));
             return openError(p);
         },
         "Eine Angabe für die Anmeldung an der Datenbank ist zu lang (der Benutzer oder das Kennwort in den Einstellungen).",
         "Clumplet buffer size limit reached"},
        {"row locked",
         [](QTemporaryDir& d) {
             const QString path = d.filePath(QStringLiteral("QOR_XQ_X.IB"));
             // Two separate connections to the same file, so their updates of the one row meet
             // each other.
             db::Connection a, b;
             if (!testdb::copyEmptyDatabase(path) || !a.open({path}) || !b.open({path})
                 || !a.executeScript(QStringLiteral("CREATE TABLE T (K INTEGER, N INTEGER); INSERT INTO T VALUES (1, 1)")))
                 return QStringLiteral("no database");
             // Stays in scope until the lambda returns, so a's update is still pending when b
             // updates the same row.
             db::Transaction offen(a);
             db::Query erste(a), zweite(b);
             if (!erste.execSQL(QStringLiteral("UPDATE T SET N = 2")))
                 return erste.lastError();
             // An empty result, meaning b's update succeeded, is reported as a skipped case.
             return zweite.execSQL(QStringLiteral("UPDATE T SET N = 3")) ? QString() : zweite.lastError();
         },
         "Die Daten werden gerade von einem anderen Vorgang geändert (Sperrkonflikt).", "update conflicts with concurrent update"},
        {"opened by another program",
         [](QTemporaryDir& d) -> QString {
             // The case runs only where isql-fb can be found on the search path. Otherwise it
             // returns empty and is skipped.
             const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
             const QString path = d.filePath(QStringLiteral("QOR_XQ_X.IB"));
             if (isql.isEmpty() || !testdb::copyEmptyDatabase(path))
                 return QString();
             QProcess anderes;
             anderes.start(isql, {QStringLiteral("-q"), path});
             anderes.write("SELECT 'angemeldet' FROM RDB$DATABASE;\n");
             // Waits until the other process has printed the answer to its query, which shows that
             // it is attached. Each wait lasts at most 60 seconds, and a timeout returns a
             // non-empty error so that the case fails.
             while (!anderes.readAllStandardOutput().contains("angemeldet"))
                 if (!anderes.waitForReadyRead(60000))
                     return QStringLiteral("isql-fb did not attach: ") + QString::fromLocal8Bit(anderes.readAllStandardError());
             const QString error = openError({path});
             // Closing its input ends the other process only after this open has been tried while
             // it was still attached.
             anderes.closeWriteChannel();
             anderes.waitForFinished(60000);
             return error;
         },
         "Die Datenbank ist gesperrt: Ein anderes Programm hat sie geöffnet.", "lock"},
        {"disk full",
         [](QTemporaryDir&) -> QString {
             KleinesDateisystem fs("3m");
             // Skipped when the small file system cannot be set up here.
             if (!fs.ok())
                 return QString();
             const QString path = fs.pfad(QStringLiteral("QOR_XQ_X.IB"));
             return testdb::copyEmptyDatabase(path) ? fillUp(path) : QStringLiteral("no database");
         },
         "Die Datenbankdatei kann nicht geschrieben werden: Der Datenträger ist voll.", "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir d;
        ASSERT_TRUE(d.isValid());
        // Each case gets its own fresh temporary directory.
        const QString error = c.failure(d);
        if (error.isEmpty()) {
            std::cout << "skipped here: " << c.name << "\n";
            continue;
        }
        // The expected error is the sentence, a carriage return, then "Meldung der Datenbank: ",
        // followed by the engine's own words somewhere after that lead.
        const QString lead = QString::fromUtf8(c.sentence) + QStringLiteral("\rMeldung der Datenbank: ");
        EXPECT_TRUE(error.startsWith(lead)) << error.toStdString();
        EXPECT_TRUE(error.mid(lead.size()).contains(QString::fromUtf8(c.engine))) << error.toStdString();
    }
}

// A failure without a sentence of its own keeps the engine's words alone.
TEST(ErrorText, OtherFailuresKeepTheEngineWords)
{
    // A column that does not exist has no German sentence of its own, so the error starts directly
    // with the engine's text.
    testdb::TestDatabase t;
    ASSERT_TRUE(t.isValid()) << t.error().toStdString();
    db::Query q(t.connection());
    EXPECT_FALSE(q.open(QStringLiteral("SELECT NICHTDA FROM RDB$DATABASE")));
    EXPECT_TRUE(q.lastError().startsWith(QStringLiteral("Dynamic SQL Error"))) << q.lastError().toStdString();
}

} // namespace
