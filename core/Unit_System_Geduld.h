// The please-wait window, shared by all subsystems.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>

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

// Long work that the end of the program may stop. While the object lives, the please-wait
// window is shown and gesperrt (the window the work runs for) takes no input. The work calls
// weiter() often: it lets the windows paint and the system's events through, at most ten
// times a second, and returns false once the end of the program has asked the work to stop;
// the work then undoes what it began and returns.
class Geduldsarbeit {
public:
    explicit Geduldsarbeit(QWidget* gesperrt = nullptr);
    ~Geduldsarbeit();
    Geduldsarbeit(const Geduldsarbeit&) = delete;
    Geduldsarbeit& operator=(const Geduldsarbeit&) = delete;

    bool weiter();
    // The end of the program has asked the work to stop.
    bool abgebrochen() const;
    // weiter() as a "go on?" question for the layers below, which know no window.
    std::function<bool()> frage();

    // Called at every weiter() of running work; tests learn from it how far the work is.
    static inline std::function<void()> beiFrage;

private:
    QPointer<QWidget> m_gesperrt;
    bool m_warAktiv = true;
    QElapsedTimer m_seit;
};

// For the end of the program: asks running work to stop at its next weiter(). True while such
// work runs: the end waits until it has returned. Once asked, every later work stops at once.
bool geduldsarbeitAbbrechen();
// The end of the program has asked work to stop: what was stopped returns, and its callers
// start nothing more.
bool geduldsarbeitAbgebrochen();
