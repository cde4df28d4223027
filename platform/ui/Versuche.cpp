/*
 * Applies a login brake to a window: before a try, a positive remaining time disables the window
 * while waiting, and versuchErgebnis reports each try's outcome to the brake.
 */
#include "platform/ui/Versuche.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

void ereignisseWarten(std::chrono::milliseconds dauer)
{
    QEventLoop schleife;
    QTimer::singleShot(dauer, &schleife, &QEventLoop::quit);
    schleife.exec();
}

} // namespace

void vorVersuchWarten(einweg::Bremse& bremse, QWidget* fenster, const Warten& warten)
{
    const auto rest = bremse.restzeit(einweg::Bremse::Uhr::now());
    if (rest.count() <= 0)
        return;
    // disabled, so that no second try starts while this one waits
    const bool aktiv = fenster && fenster->isEnabled();
    // Only a window that was enabled is enabled again afterwards, so one the caller disabled stays
    // disabled.
    if (aktiv)
        fenster->setEnabled(false);
    if (warten)
        warten(rest);
    else
        ereignisseWarten(rest);
    if (aktiv)
        fenster->setEnabled(true);
}

void versuchErgebnis(einweg::Bremse& bremse, bool erfolgreich)
{
    if (erfolgreich)
        bremse.erfolg();
    else
        bremse.fehlversuch(einweg::Bremse::Uhr::now());
}

} // namespace ui
