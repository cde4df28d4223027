// The main window on a fresh copy of the empty database, with the data module and the
// fiscal-year routines, as after the program's start-up: the fixture of the main-window tests.
#pragma once

#include "app/Unit_Master.h"
#include "app/Unit_System_ProgrammEnde.h"
#include "app/tests/Mastersicht.h"
#include "bookings/tests/Rahmensicht.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Each main-window test builds on this fixture: a temporary data directory, a fresh database copy,
// the data module, and the main window with its child views. The tests seed rows through sql(),
// verein() and waehlen(), and read the tab state through aktiverReiter().
class MasterAufbau : public ::testing::Test {
protected:
    // The context and the key counter are reset here too, so tests that call TearDown and SetUp
    // inside a loop start each case clean.
    void SetUp() override
    {
        k = Kontext{};
        m_schluessel = 1;
        ASSERT_TRUE(m_dir.isValid());
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // The database file is a copy of the empty one, so each run starts from the same schema
        // without data.
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        Form_DataCon = new TForm_DataCon(k);
        Form_DataCon->Datenbankeinrichten_Schluessellesen();
        // A set flag would mean the database start failed, and nothing after it could work.
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        k.StringVorgerigeVersion = QStringLiteral("3570");
        ::Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*Form_DataCon, k);
        master = new TForm_Master(*Form_DataCon, k);
        fenster = Mastersicht(master);
        // sicht looks into the booking frame, where the band and the grid sit.
        sicht = Rahmensicht(fenster.FFrame_Buchung_Frame_Haupt);
        Form_System_Geduld = new TForm_System_Geduld(master);
    }

    // Master is deleted first; the end dialog is its child, so its global pointer is only cleared.
    // The fiscal-year object has no parent and is deleted here.
    void TearDown() override
    {
        delete master;
        master = nullptr;
        ::Form_System_ProgrammEnde = nullptr; // a child of the main window
        Form_System_Geduld = nullptr;
        delete ::Form_System_Wirtschaftsjahr;
        ::Form_System_Wirtschaftsjahr = nullptr;
        delete Form_DataCon;
        Form_DataCon = nullptr;
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    // Binds the named parameters and runs the statement on the shared help query; on failure the
    // engine's error is reported along with the test failure.
    bool sql(const QString& statement, const std::vector<std::pair<QString, db::Value>>& werte = {})
    {
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        h.setSQL(statement);
        for (const auto& [name, wert] : werte)
            h.setParam(name, wert);
        const bool ok = h.execSQL();
        EXPECT_TRUE(ok) << h.lastError().toStdString();
        return ok;
    }

    // Defaults: year 0 and account 0 mean none stored yet, and an empty GELADEN means no marker.
    void verein(const QString& nummer, const QString& name, int jahr = 0, int finko = 0, const QString& geladen = QString())
    {
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, "
                                       "AKT_JAHR, AKT_FINKO, AKT_SORT, GELADEN) VALUES (:N, '', '0', :NAME, :J, :F, :S, :G)"),
                        {{QStringLiteral("N"), nummer},
                         {QStringLiteral("NAME"), name},
                         {QStringLiteral("J"), qint64(jahr)},
                         {QStringLiteral("F"), qint64(finko)},
                         {QStringLiteral("S"), Sortierungen::Standard},
                         {QStringLiteral("G"), geladen}}));
    }

    // What the club choice leaves in the working context when it loads a club.
    void waehlen(const QString& nummer, const QString& name, int jahr, int finko)
    {
        k.StringAktVereinsNummer = nummer;
        k.StringAktVereinsname = name;
        k.StringAktSort = Sortierungen::Standard;
        k.IntegerAktJahr = jahr;
        k.IntegerAktFinKto = finko;
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
    }

    // The number of the one active tab header; -1 when more than one is active.
    int aktiverReiter() const
    {
        // Returns the position, 1 to 4, of the only active header, or 0 when none is active.
        // Example: if the first and the third are active, aktiv becomes 1 and then -1, and stays
        // -1 after that.
        int n = 0, aktiv = 0;
        for (TTabKopf* t : {fenster.RectTabButtonBuchungen, fenster.RectTabButtonJournale, fenster.RectTabButtonWechseln,
                            fenster.RectTabButtonDatensicherung}) {
            ++n;
            if (t->aktiv())
                aktiv = aktiv ? -1 : n;
        }
        return aktiv;
    }

    Kontext k;
    QTemporaryDir m_dir;
    // The next free key for seeded rows; each seed helper takes one key and advances it.
    int m_schluessel = 1;
    TForm_Master* master = nullptr;
    Mastersicht fenster;
    Rahmensicht sicht;
};
