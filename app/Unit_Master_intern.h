// Helpers shared by the source files of the main window; not for use outside it.
#pragma once

#include "core/Unit_System_Geduld.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace master_intern {

inline void faerben(QWidget* w, const QColor& hintergrund, const QColor& text = Qt::black)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

inline void geduldZeigen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->zeigen();
}

inline void geduldSchliessen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->close();
}

} // namespace master_intern
