/*
 * Catches every exception that leaves an event handler in notify and shows it as an abort message,
 * so the program continues; the constructor also sets up the keyboard handling.
 */
#include "platform/ui_db/Anwendung.h"

#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui_db/Grenze.h"

#include <exception>

TAnwendung::TAnwendung(int& argc, char** argv)
    : QApplication(argc, argv)
{
    ui::tastaturEinrichten();
}

bool TAnwendung::notify(QObject* receiver, QEvent* event)
{
    QString grund;
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error& e) {
        grund = e.message();
    } catch (const std::exception& e) {
        grund = QString::fromUtf8(e.what());
    } catch (...) {
        grund = QStringLiteral("Unbekannter Fehler.");
    }
    ui::message(ui::abbruchText(grund));
    // False reports the event as not handled after its handler failed.
    return false;
}
