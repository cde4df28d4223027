// Test support: the base fixture of the tests that need the data module.
#pragma once

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A data folder of its own with a copy of the shipped empty database (or the old-form one),
// and the data module after its database start-up.
class DataConTest : public ::testing::Test {
protected:
    // This is the context handed to the data module in starten. vorbereiten resets it before each
    // copy of the database.
    Kontext k;
    // The temporary folder holds the copied database and is removed together with the fixture.
    QTemporaryDir ordner;
    ui::ScriptedMessages meldungen;
    // The fixture owns the module. The global Form_DataCon points at it only between starten and
    // beenden.
    std::unique_ptr<TForm_DataCon> dc;

    void SetUp() override { vorbereiten(testdb::TestDatabase::Form::Empty); }

    // A failed ASSERT inside this void helper returns only from the helper; gtest still records
    // the failure.
    void vorbereiten(testdb::TestDatabase::Form form)
    {
        k = Kontext{};
        ASSERT_TRUE(ordner.isValid());
        // The data folder variable must point at the temporary folder before starten creates the
        // module.
        qputenv("QOR_XQ_DATA_DIR", ordner.path().toLocal8Bit());
        k.StringDatenbank = ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // The form decides whether the shipped empty database or the old-form one is copied to the
        // path stored in the context.
        ASSERT_TRUE(form == testdb::TestDatabase::Form::Empty ? testdb::copyEmptyDatabase(k.StringDatenbank)
                                                              : testdb::copyOldDatabase(k.StringDatenbank));
    }

    // The database part of the start-up.
    void starten()
    {
        dc = std::make_unique<TForm_DataCon>(k);
        // Code that goes through the global Form_DataCon then sees this instance.
        Form_DataCon = dc.get();
        dc->Datenbankeinrichten_Schluessellesen();
        // After the database start-up the driver reinstall flag must be false. If it is not, the
        // last scripted message explains why.
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren) << meldungen->lastText().toStdString();
    }

    void beenden()
    {
        // The global is cleared before the module is destroyed, so it never points at a freed
        // object.
        Form_DataCon = nullptr;
        dc.reset();
    }

    void TearDown() override
    {
        beenden();
        // The environment variable is removed, so the next fixture sets its own folder.
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    bool sql(const QString& statement)
    {
        // The helper query is closed first so it is free for the statement. The result of execSQL
        // is returned.
        dc->Query_Help.close();
        return dc->Query_Help.execSQL(statement);
    }

    // The first column of the first row, as text ("" for NULL or no row).
    QString wert(const QString& select)
    {
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(select)) << q.lastError().toStdString();
        const QString v = q.isEmpty() ? QString() : q.fieldAt(0).asString();
        q.close();
        return v;
    }

    // Any select is wrapped in a count over a derived table, which gets the alias X.
    int anzahl(const QString& select) { return wert(QStringLiteral("SELECT COUNT(*) FROM (") + select + QStringLiteral(") X")).toInt(); }

    // A chart row through the chart query's insert handler, as the dialogs append them.
    void kontoAnhaengen(int jahr, int nummer, const QString& name, const QString& kurz = QStringLiteral("A"))
    {
        db::Query& q = dc->Query_KONTENPLAN_LIVE;
        // append runs the chart insert handler. The helper then fills in year, number, name, area
        // and area count, and post keeps the row in the open query until the chart is saved.
        q.append();
        dc->Query_KONTENPLAN_LIVEJAHR->setInteger(jahr);
        dc->Query_KONTENPLAN_LIVEKONTONUMMER->setInteger(nummer);
        dc->Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(name);
        dc->Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->setString(kurz);
        dc->Query_KONTENPLAN_LIVEANZAHL_BEREICHE->setString(QStringLiteral("2"));
        ASSERT_TRUE(q.post()) << q.lastError().toStdString();
    }

    void buchung(int key, const char* verein, int jahr, const char* datum, int fin, int gegen, const char* betrag,
                 const char* text = "Umbuchung", const char* fingegen = "NULL", const char* fest = "NULL")
    {
        // Both the key and the document number take the value of key. betrag, fingegen and fest go
        // in as SQL literals, so "NULL" stays NULL and amounts use a dot.
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, "
                                       "BEMERKUNG, FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG, FINGEGENKTO, FESTGESCHRIEBEN_VON) "
                                       "VALUES (%1, '%2', %3, %1, '%4', '%5', %6, %7, %8, %9, %10)")
                            .arg(key).arg(QLatin1String(verein)).arg(jahr).arg(QLatin1String(datum))
                            .arg(QString::fromUtf8(text)).arg(fin).arg(gegen).arg(QLatin1String(betrag))
                            .arg(QLatin1String(fingegen)).arg(QLatin1String(fest))));
    }

    void konto(int key, int jahr, int nummer, const char* name, const char* monat = "")
    {
        // The club is fixed to 123456, and monat is stored in GEAENDERT_VON.
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                       "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, GEAENDERT_VON) "
                                       "VALUES (%1, '123456', %2, %3, '%4', 'A', '2', '%5')")
                            .arg(key).arg(jahr).arg(nummer).arg(QString::fromUtf8(name)).arg(QString::fromUtf8(monat))));
    }

    QString datum(int key) { return wert(QStringLiteral("SELECT DATUM FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(key)); }

    void kontenplanOeffnen()
    {
        // The query is reopened ordered by key, so the saved rows can be located and walked.
        db::Query& q = dc->Query_KONTENPLAN_LIVE;
        q.close();
        ASSERT_TRUE(q.open(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE ORDER BY SCHLUESSEL")));
    }
};
