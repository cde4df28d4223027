/*
 * Catches any exception that escapes while an event is delivered, shows its reason in a message
 * and lets the program go on instead of ending.
 */
#include "app/Anwendung.h"

#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"

#include <exception>

TAnwendung::TAnwendung(int& argc, char** argv)
    : QApplication(argc, argv)
{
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
    ui::message(QStringLiteral("Bei der Verarbeitung ist ein Fehler aufgetreten, der Vorgang wurde abgebrochen.\r\rGrund: ")
                + grund);
    // The event counts as not handled after the failure.
    return false;
}
