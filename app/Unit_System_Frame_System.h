// The help panel of the main window's system tab.
#pragma once

#include "app/Unit_System_Frame_Hilfe.h"

// The help panel of the tab "DATENSICHERUNG UND SYSTEMFUNKTIONEN".
class TFrame_System_Frame_System : public THilfeFrame {
    Q_OBJECT
public:
    explicit TFrame_System_Frame_System(QWidget* parent = nullptr);
};
