#include "platform/ui/Zeichenfilter.h"

#include <QLineEdit>
#include <memory>

namespace ui {

QString gefiltert(const QString& text, const QString& erlaubt)
{
    QString aus;
    aus.reserve(text.size());
    for (const QChar c : text)
        if (erlaubt.contains(c))
            aus += c;
    return aus;
}

void zeichenfilterSetzen(QLineEdit* edit, const QString& erlaubt, const QString& getippt)
{
    // While the filter itself writes the cleaned text, what was typed stays typed.
    auto schreibt = std::make_shared<bool>(false);
    // Runs before every later connection, so that they see the filtered text last.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, erlaubt, getippt, schreibt](const QString& text) {
        // setText clears the modified flag; typing and pasting set it
        const bool vomBenutzer = !getippt.isEmpty() && (*schreibt || edit->isModified());
        const QString zeichen = vomBenutzer ? erlaubt + getippt : erlaubt;
        const QString f = gefiltert(text, zeichen);
        if (f == text)
            return;
        const int cursor = edit->cursorPosition();
        const int vorCursor = int(gefiltert(text.left(cursor), zeichen).size());
        *schreibt = vomBenutzer;
        edit->setText(f);
        *schreibt = false;
        edit->setModified(vomBenutzer);
        edit->setCursorPosition(vorCursor);
    });
    if (const QString f = gefiltert(edit->text(), erlaubt); f != edit->text())
        edit->setText(f);
}

} // namespace ui
