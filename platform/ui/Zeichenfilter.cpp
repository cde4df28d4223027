#include "platform/ui/Zeichenfilter.h"

#include <QLineEdit>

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

void zeichenfilterSetzen(QLineEdit* edit, const QString& erlaubt)
{
    // Runs before every later connection, so that they see the filtered text last.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, erlaubt](const QString& text) {
        const QString f = gefiltert(text, erlaubt);
        if (f == text)
            return;
        const int cursor = edit->cursorPosition();
        const int vorCursor = int(gefiltert(text.left(cursor), erlaubt).size());
        edit->setText(f);
        edit->setCursorPosition(vorCursor);
    });
    if (const QString f = gefiltert(edit->text(), erlaubt); f != edit->text())
        edit->setText(f);
}

} // namespace ui
