// The start-up window shown before the main window.
#pragma once

#include <QWidget>

// The splash window, shown while the windows are created.
class TForm_System_Starten : public QWidget {
    Q_OBJECT
public:
    explicit TForm_System_Starten(QWidget* parent = nullptr);
};
