#pragma once

#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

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
// cut text carries the whole one as tooltip. The label no longer asks its layout for the width
// of the text.
void gekuerzt(QLabel* l, const QString& text);

// Text the program writes into the field while it has no focus shows from its start, as a
// long account name must (the cursor would stand at its end and show the tail).
void vonVorneZeigen(QLineEdit* edit);

// A small counter "n/max" beside a field with a maximum length, so that a character beyond it
// is never dropped unseen; it turns dark red when the field is full.
QLabel* zeichenzaehler(QLineEdit* edit, QWidget* parent, const QString& objectName);

// The flat buttons of the dialogs ("CornerButton").
QPushButton* cornerButton(const QString& caption, const QString& objectName, QWidget* parent = nullptr, int width = 0);

} // namespace ui
