/*
 * Builds the German abort message, followed by the given reason.
 */
#include "platform/ui_db/Grenze.h"

namespace ui {

QString abbruchText(const QString& grund)
{
    return QStringLiteral("Bei der Verarbeitung ist ein Fehler aufgetreten, der Vorgang wurde abgebrochen.\r\rGrund: ") + grund;
}

} // namespace ui
