// Helpers shared by the source files of the main window; not for use outside it.
#pragma once

#include "core/Unit_System_Geduld.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QWidget>

namespace master_intern {

using ui::faerben;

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
