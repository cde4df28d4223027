// The window with the version history of the program.
#pragma once

#include <QWidget>

// The version history; created at start-up, not shown by any operation.
class TForm_System_Aenderungsprotokoll : public QWidget {
    Q_OBJECT
public:
    explicit TForm_System_Aenderungsprotokoll(QWidget* parent = nullptr);
};

extern TForm_System_Aenderungsprotokoll* Form_System_Aenderungsprotokoll;
