// Colours, hints and small helpers shared by the source files of the booking frame.
#pragma once

#include "core/Ergebnis.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace buchungsrahmen {

inline const QColor Braunrot(0x5E, 0x03, 0x03);

inline const QString HinweisErfassen = QStringLiteral("Klicken Sie auf \"Buchung erfassen\", um neue Buchungen einzugeben.");
inline const QString HinweisBeleg = QStringLiteral(
    "Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie die Belegnummer um eine Zahl. Mit der "
    "\"Pfeiltaste nach unten\" verringern Sie die Belegnummer um eine Zahl.   ");

using ui::faerben;
using ui::textfarbe;

// An area amount: one that its panel does not hold takes a smaller type; the largest amount
// a booking takes still stands whole.
inline void betragZeigen(QLabel* l, const QString& text) { ui::gekuerzt(l, text, 8); }

inline void melden(const Ergebnis& e)
{
    if (!e)
        ui::message(e.meldung());
}

} // namespace buchungsrahmen
