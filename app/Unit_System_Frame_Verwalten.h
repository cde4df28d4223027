// The help panel of the main window's tab for booking years and clubs.
#pragma once

#include "app/Unit_System_Frame_Hilfe.h"

// The help panel of the tab "BUCHUNGSJAHRE UND VEREINE VERWALTEN" (a frame despite its name).
class TForm_System_Frame_Verwalten : public THilfeFrame {
    Q_OBJECT
public:
    explicit TForm_System_Frame_Verwalten(QWidget* parent = nullptr);
};
