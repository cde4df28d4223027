// The please-wait window, shared by all subsystems.
#pragma once

#include <QWidget>

// The please-wait window around long work; shown without being modal. Windows of every
// subsystem show it through its global instance.
class TForm_System_Geduld : public QWidget {
    Q_OBJECT
public:
    explicit TForm_System_Geduld(QWidget* parent = nullptr);
    // Shows the window centred on the main window and paints it at once.
    void zeigen();
};

extern TForm_System_Geduld* Form_System_Geduld;

// Show and close the global window, where there is one (tests and the converter run without).
void geduldZeigen();
void geduldSchliessen();
