#pragma once

#include <QWidget>

// The splash window, shown while the windows are created.
class TForm_System_Starten : public QWidget {
    Q_OBJECT
public:
    explicit TForm_System_Starten(QWidget* parent = nullptr);
};

// The please-wait window around long work; shown without being modal.
class TForm_System_Geduld : public QWidget {
    Q_OBJECT
public:
    explicit TForm_System_Geduld(QWidget* parent = nullptr);
    // Shows the window centred on the main window and paints it at once.
    void zeigen();
};

// The version history; created at start-up, not shown by any operation.
class TForm_System_Aenderungsprotokoll : public QWidget {
    Q_OBJECT
public:
    explicit TForm_System_Aenderungsprotokoll(QWidget* parent = nullptr);
};

extern TForm_System_Geduld* Form_System_Geduld;
extern TForm_System_Aenderungsprotokoll* Form_System_Aenderungsprotokoll;
