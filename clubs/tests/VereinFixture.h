// Test support: the club tests that drive the club windows.
#pragma once

#include "VereinBasis.h"
#include "clubs/Anmeldung.h"
#include "clubs/Unit_System_Pass_aendern.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_Verein_wechseln.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <vector>

// The club windows on top of the data module, as the program has them after its start-up.
class VereinFixture : public VereinBasis {
protected:
    // Starts the base test fixture, whose start-up already builds the windows through
    // fensterAnlegen. It then calls erfolg() on the shared login brake, here and again in
    // TearDown, so every test begins and ends with the same brake state.
    void SetUp() override
    {
        VereinBasis::SetUp();
        passwort::anmeldebremse().erfolg();
        // Swaps the login's wait hook for a recorder. Any delay the login asks for is appended to
        // gewartet and no time passes, so tests can check the delays without being slowed down.
        anmeldung::warten = [this](std::chrono::milliseconds ms) { gewartet.push_back(ms); };
    }

    void TearDown() override
    {
        // The base teardown runs first and removes the windows and the data module. Only after
        // that is the wait hook cleared.
        VereinBasis::TearDown();
        anmeldung::warten = nullptr;
        passwort::anmeldebremse().erfolg();
    }

    // Called from starten once the data module exists. Every window is built on that module. The
    // registration, club-switch and fiscal-year windows also get the shared context k.
    void fensterAnlegen() override
    {
        Form_System_Registrier = new TForm_System_Registrier(*Form_DataCon, k);
        Form_System_Verein_wechseln = new TForm_System_Verein_wechseln(*Form_DataCon, k);
        Form_System_Pass_aendern = new TForm_System_Pass_aendern(*Form_DataCon);
        Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*Form_DataCon, k);
    }

    void fensterEntfernen() override
    {
        // Windows are deleted in the reverse order of their creation, all before beenden deletes
        // the data module. Their pointers are nulled so that a later neuStarten starts from
        // nothing.
        delete Form_System_Wirtschaftsjahr;
        delete Form_System_Pass_aendern;
        delete Form_System_Verein_wechseln;
        delete Form_System_Registrier;
        Form_System_Wirtschaftsjahr = nullptr;
        Form_System_Pass_aendern = nullptr;
        Form_System_Verein_wechseln = nullptr;
        Form_System_Registrier = nullptr;
    }

    // Creation through the dialog's own handlers, as the user fills it in.
    void anlegenImDialog(const QString& name, const QString& nummer, const QString& jahr, int art)
    {
        // FormShow runs first so the dialog is prepared before its fields are filled. The OK
        // handler then does the whole creation, just as a click would.
        Form_System_Registrier->FormShow();
        Form_System_Registrier->EditVereinsname->setText(name);
        Form_System_Registrier->EditVereinsnummer->setText(nummer);
        Form_System_Registrier->EditJahr->setText(jahr);
        Form_System_Registrier->ComboBoxVereinsart->setCurrentIndex(art);
        Form_System_Registrier->CornerButtonOKClick();
    }

    // Delays requested through the wait hook, in call order. The list is not cleared by
    // neuStarten.
    std::vector<std::chrono::milliseconds> gewartet;
};
