#include "core/Unit_System_Geduld.h"

#include "platform/ui/Widgets.h"

#include <QApplication>

TForm_System_Geduld* Form_System_Geduld = nullptr;

TForm_System_Geduld::TForm_System_Geduld(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_System_Geduld"));
    ui::hinweisfenster(this, 597, 92, QStringLiteral("Die Verarbeitung läuft, bitte haben Sie Geduld..."),
                       QStringLiteral("TextGeduld"), Qt::AlignLeft);
}

void TForm_System_Geduld::zeigen()
{
    ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
    show();
    raise();
    QApplication::processEvents();
}

void geduldZeigen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->zeigen();
}

void geduldSchliessen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->close();
}
