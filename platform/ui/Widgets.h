// The shared look of the windows and the widgets that carry it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <initializer_list>

class QPainter;

// The look shared by the windows: dark red bands, linen help panels, plain-text labels.
namespace ui {

inline const QColor DarkRed(0x8B, 0x00, 0x00);
inline const QColor Linen(0xFA, 0xF0, 0xE6);

// "Arial" is drawn with its metric twin Liberation Sans; call once at program start.
void installFonts();
QFont arial(int pointSize, bool bold = false);

// A label that never interprets its text as markup (club names and other data are shown as
// they are).
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr, const QString& objectName = QString());
// A plain label of the dialogs' texts: Arial of the size, wrapped at the width it gets.
QLabel* textLabel(const QString& text, QWidget* parent, const QString& objectName = QString(), int pointSize = 10);

// The linen help panel at the side of the dialogs: a dark red heading (white Arial 14) and
// paragraphs of text below it.
class HelpPanel : public QFrame {
    Q_OBJECT
public:
    HelpPanel(const QString& heading, const QStringList& paragraphs, int width, QWidget* parent = nullptr);
    QLabel* heading() const { return m_heading; }
    QList<QLabel*> paragraphs() const { return m_paragraphs; }

private:
    QLabel* m_heading;
    QList<QLabel*> m_paragraphs;
};

// The frame of the program's dialogs: a modal tool window "QOR Kassenlotse" of fixed size
// whose row holds a column of controls on the left; the help panel is added to the row after it.
// The size is the least one: where the texts need more room (larger fonts), the dialog grows
// to fit them, never beyond the screen.
struct DialogFrame {
    QHBoxLayout* row;
    QWidget* left;
    QVBoxLayout* column;
};
DialogFrame dialogFrame(QDialog* dialog, const QString& objectName, QSize size, QMargins margins, int spacing = 4);

// A small borderless notice window: white, the dark red bar "QOR Kassenlotse" at the top
// right and the dark red text (Arial 18) below it.
void hinweisfenster(QWidget* w, int width, int height, const QString& text, const QString& textName, Qt::Alignment align);
// Centres w on the window ueber when it is shown, otherwise on the screen.
void zentrieren(QWidget* w, const QWidget* ueber);

// Grows w (fixed size, at least `basis`) to what its layout needs for the texts it holds.
void anLayoutAnpassen(QWidget* w, QSize basis);

// Shows text on one line in l, cut with "…" to the label's width whenever it does not fit; the
// cut text carries the whole one as tooltip. With a smallest point size the text first takes a
// smaller type, down to that size. The label no longer asks its layout for the width of the text.
// The first call fixes the smallest size.
void gekuerzt(QLabel* l, const QString& text, int kleinstePunkte = 0);

// Text the program writes into the field while it has no focus shows from its start, as a
// long account name must (the cursor would stand at its end and show the tail).
void vonVorneZeigen(QLineEdit* edit);

// The width a line edit needs to show the widest of the texts whole in its font: the text with
// the frame, the margins and the cursor beside it.
int feldbreite(const QLineEdit* edit, const QStringList& texte);

// A field the program writes: a text wider than the field takes a smaller type, down to
// kleinstePunkte; what even that does not hold shows whole in the field's tooltip. The type the
// field has when this is called is its largest.
void einpassen(QLineEdit* edit, int kleinstePunkte);

// A small counter "n/max" beside a field with a maximum length, so that a character beyond it
// is never dropped unseen; it turns dark red when the field is full.
QLabel* zeichenzaehler(QLineEdit* edit, QWidget* parent, const QString& objectName);

// The flat buttons of the dialogs ("CornerButton").
QPushButton* cornerButton(const QString& caption, const QString& objectName, QWidget* parent = nullptr, int width = 0);

// The radio buttons of one choice, in their order: Tab enters the choice at the chosen button
// and leaves it with the next, every arrow key moves the choice, Up and Left to the one before,
// Down and Right to the one after (not round past the end), whether they stand one below the
// other or side by side.
void pfeilwahl(std::initializer_list<QRadioButton*> knoepfe);

// The keyboard of the painted toolbar buttons and tab headers: Tab reaches them, Space, Return
// and Enter press them, the arrow keys move to the next one of the same kind.
bool drueckt(int taste);
// The dotted frame of the widget that has the keyboard focus.
void fokusrahmen(QWidget* w, QPainter& p, const QColor& farbe);
// Gives a widget its own background and text colour.
void faerben(QWidget* w, const QColor& grund, const QColor& text = Qt::black);
// Gives a widget's text (labels and fields alike) its own colour.
void textfarbe(QWidget* w, const QColor& farbe);

// The arrow keys move the focus to the next (or previous) widget of the same kind in the
// focus chain, round past the end. false: no arrow key.
template <class T>
bool pfeilWeiter(QWidget* von, int taste)
{
    const bool vor = taste == Qt::Key_Right || taste == Qt::Key_Down;
    if (!vor && taste != Qt::Key_Left && taste != Qt::Key_Up)
        return false;
    for (QWidget* w = von;;) {
        w = vor ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == von)
            return true;
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->isEnabled() && (t->focusPolicy() & Qt::TabFocus)) {
            t->setFocus(vor ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

// A key on a focused toolbar button of kind T: Return and Enter click it (Space does so
// already), an arrow moves on. false: the key is the button's own.
template <class T>
bool leistentaste(QAbstractButton* b, int taste, bool wiederholt)
{
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        if (!wiederholt)
            b->click();
        return true;
    }
    return pfeilWeiter<T>(b, taste);
}

} // namespace ui
