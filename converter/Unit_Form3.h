// The converter's main window, which only carries the run.
#pragma once

#include "converter/Lauf.h"

#include <QWidget>

// The converter's main window: empty and borderless; its first activation performs the whole
// run, after which it closes and the program ends.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(const QString& StringUebergabeDatei, QWidget* parent = nullptr);

    void FormActivate();
    int exitCode() const { return m_exitCode; }

    konvertierung::Laufdaten Lauf;
    konvertierung::Laufumgebung Umgebung;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_uebergabe;
    bool m_gelaufen = false;
    int m_exitCode = 0;
};

extern TForm3* Form3;
