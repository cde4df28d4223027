/*
 * Builds a frameless splash window with one centred notice line, placed through zentrieren with no
 * parent window.
 */
#include "app/Unit_System_Starten.h"

#include "platform/ui/Widgets.h"

TForm_System_Starten::TForm_System_Starten(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_System_Starten"));
    ui::hinweisfenster(this, 600, 96, QStringLiteral("Bitte haben Sie Geduld, das Programm wird gestartet..."),
                       QStringLiteral("TextStart"), Qt::AlignHCenter);
    ui::zentrieren(this, nullptr);
}
