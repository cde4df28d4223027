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

class MasterAufbau : public ::testing::Test {
protected:
    void SetUp() override
    {
        k = Kontext{};
        m_schluessel = 1;
        ASSERT_TRUE(m_dir.isValid());
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        Form_DataCon = new TForm_DataCon(k);
        Form_DataCon->Datenbankeinrichten_Schluessellesen();
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        k.StringVorgerigeVersion = QStringLiteral("3570");
        ::Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*Form_DataCon, k);
        master = new TForm_Master(*Form_DataCon, k);
        fenster = Mastersicht(master);
        sicht = Rahmensicht(fenster.FFrame_Buchung_Frame_Haupt);
        Form_System_Geduld = new TForm_System_Geduld(master);
    }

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

    // The number of the one active tab header; -1 when more than one is active.
    int aktiverReiter() const
    {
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
    int m_schluessel = 1;
    TForm_Master* master = nullptr;
    Mastersicht fenster;
    Rahmensicht sicht;
};
