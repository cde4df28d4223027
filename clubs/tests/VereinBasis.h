// Test support: the common start of the club tests.
#pragma once

#include "clubs/Passwort.h"
#include "clubs/Vereinsanlage.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Readable texts in the failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A fresh copy of the empty database with the shipped chart templates and the data module, as
// the program has them after its start-up; no window.
class VereinBasis : public ::testing::Test {
protected:
    void SetUp() override
    {
        k = Kontext{};
        ASSERT_TRUE(m_dir.isValid());
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("QOR_TEST_SOURCE_DIR")) + QStringLiteral("/core/data/KONTENVORLAGE.XQS"),
                                m_dir.filePath(QStringLiteral("KONTENVORLAGE.XQS"))));
        starten();
    }

    void TearDown() override
    {
        beenden();
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    // The program's start-up: data module with the database and templates, then the windows.
    void starten()
    {
        Form_DataCon = new TForm_DataCon(k);
        Form_DataCon->Datenbankeinrichten_Schluessellesen();
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        fensterAnlegen();
    }

    // The end of the process: the windows go before the data module their links listen to.
    void beenden()
    {
        fensterEntfernen();
        delete Form_DataCon;
        Form_DataCon = nullptr;
    }

    virtual void fensterAnlegen() {}
    virtual void fensterEntfernen() {}

    // A new run of the program on the same data folder.
    void neuStarten()
    {
        beenden();
        const QString db = k.StringDatenbank;
        k = Kontext{};
        k.StringDatenbank = db;
        starten();
    }

    // No club loaded, as before the first club choice of a run.
    void nichtsGeladen()
    {
        k.StringAktVereinsNummer.clear();
        k.StringAktVereinsname.clear();
        k.IntegerAktJahr = 0;
        k.IntegerAktFinKto = 0;
        k.StringAktSort.clear();
    }

    db::Query& hilfe() { return Form_DataCon->Query_Help; }

    qint64 zahl(const QString& sql, const std::vector<std::pair<QString, db::Value>>& params = {})
    {
        db::Query& q = hilfe();
        q.close();
        q.setSQL(sql);
        for (const auto& [n, v] : params)
            q.setParam(n, v);
        EXPECT_TRUE(q.open()) << sql.toStdString() << ": " << q.lastError().toStdString();
        const qint64 n = q.isEmpty() ? -1 : q.fieldAt(0).asLargeInt();
        q.close();
        return n;
    }

    QString text(const QString& sql, const std::vector<std::pair<QString, db::Value>>& params = {})
    {
        db::Query& q = hilfe();
        q.close();
        q.setSQL(sql);
        for (const auto& [n, v] : params)
            q.setParam(n, v);
        EXPECT_TRUE(q.open()) << sql.toStdString() << ": " << q.lastError().toStdString();
        const QString t = q.isEmpty() ? QStringLiteral("<keine Zeile>") : q.fieldAt(0).asString();
        q.close();
        return t;
    }

    void ausfuehren(const QString& sql, const std::vector<std::pair<QString, db::Value>>& params = {})
    {
        db::Query& q = hilfe();
        q.close();
        q.setSQL(sql);
        for (const auto& [n, v] : params)
            q.setParam(n, v);
        ASSERT_TRUE(q.execSQL()) << sql.toStdString() << ": " << q.lastError().toStdString();
    }

    qint64 vereine() { return zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_VEREIN_STAMM")); }
    qint64 kontenplanZeilen() { return zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE")); }
    qint64 auditZeilen() { return zahl(QStringLiteral("SELECT COUNT(*) FROM QORXQ_AUDITLOG")); }

    struct Verein {
        QString nummer;
        QString name;
        QString versionRes;  // empty: the no-password value
        QString geladen;
        db::Value jahr = qint64(2024);
        db::Value finKo = qint64(0);
        QString sort = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
    };

    // A club row as an earlier run of the program left it.
    void vereinEinfuegen(const Verein& v)
    {
        const QString res = v.versionRes.isNull() ? QString::number(*passwort::keinPasswortWert(v.name, v.nummer)) : v.versionRes;
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, GELADEN, AKT_JAHR, "
                                  "AKT_FINKO, AKT_SORT, VEREINSNAME) VALUES (:NR, '', :RES, :GEL, :JAHR, :FINKO, :SORT, :NAME)"),
                   {{QStringLiteral("NR"), v.nummer},
                    {QStringLiteral("RES"), res},
                    {QStringLiteral("GEL"), v.geladen},
                    {QStringLiteral("JAHR"), v.jahr},
                    {QStringLiteral("FINKO"), v.finKo},
                    {QStringLiteral("SORT"), v.sort},
                    {QStringLiteral("NAME"), v.name}});
    }

    QString gespeicherterWert(const QString& nummer)
    {
        return text(QStringLiteral("SELECT VERSION_RES FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :NR"),
                    {{QStringLiteral("NR"), nummer}});
    }

    // What the creation gives for the typed values: the refusals or the failure the dialog
    // would show, and whether the club was created.
    struct Anlage {
        QStringList meldungen;
        bool angelegt = false;
    };
    Anlage anlegen(const QString& name, const QString& nummer, const QString& jahr, int art)
    {
        int j = 0;
        const vereinsanlage::Eingaben e{name, nummer, jahr, vereinsanlage::Vereinsarten()[art]};
        const QStringList refusal = vereinsanlage::Pruefen(*Form_DataCon, e, j);
        if (!refusal.isEmpty())
            return {refusal, false};
        const Ergebnis r = vereinsanlage::VereinAnlegen(*Form_DataCon, k, name, nummer, j, e.art);
        return {r ? QStringList() : QStringList{r.meldung()}, r.ok()};
    }

    // Highlights the club of that number in the club choice's query.
    bool markieren(const QString& nummer)
    {
        return Form_DataCon->Query_VEREIN_STAMM.locate({QStringLiteral("VEREINSNUMMER")}, {db::Value(nummer)});
    }

    Kontext k;
    QTemporaryDir m_dir;
    ui::ScriptedMessages meldungen;
};
