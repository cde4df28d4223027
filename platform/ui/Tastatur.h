// The keyboard and the focus in every window of both programs: one rule, installed once.
#pragma once

#include <QPointer>

class QAbstractButton;
class QWidget;

namespace ui {

// Installs the rule on the application; a second call changes nothing.
// - Return and Enter press the focused push or tool button. Anywhere else in a window (a
//   field, a list, a check box or radio button) they press the window's main button, unless
//   the control takes the key itself (a field whose Enter moves on).
// - The control with the keyboard focus shows its focus frame, also when the focus was given
//   by the program or by the mouse; a list or grid shows it on its own frame.
// - When a window of the program closes, the window below it gets the keyboard back, so that
//   its focused control has the focus (and shows it) without the next Tab.
void tastaturEinrichten();

// Names b the main button of its window. A window with several panels names one per panel;
// the visible, enabled one counts.
void hauptknopf(QAbstractButton* b);
// The main button that Enter presses in w, or nullptr.
QAbstractButton* hauptknopfVon(const QWidget* w);

// Gives the keyboard focus back, when it ends, to the control that had it when it began, while
// that control is still shown and usable: the dialogs a button opens and the views they reload
// move the focus away from the button.
class FokusZurueck {
public:
    FokusZurueck();
    ~FokusZurueck();
    FokusZurueck(const FokusZurueck&) = delete;
    FokusZurueck& operator=(const FokusZurueck&) = delete;

private:
    QPointer<QWidget> m_fokus;
};

} // namespace ui
