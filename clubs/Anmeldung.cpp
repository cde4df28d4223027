/*
 * Implements the shared login pieces by handing the brake from passwort::anmeldebremse to the ui
 * helpers. It also writes a password value into the current club row: the value goes in between
 * edit() and post(), and applyUpdates then sends it on.
 */
#include "clubs/Anmeldung.h"

#include "clubs/Passwort.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Versuche.h"

namespace anmeldung {

// Passed on each call, so a replacement takes effect at the next try.
std::function<void(std::chrono::milliseconds)> warten;

void vorVersuchWarten(QWidget* fenster) { ui::vorVersuchWarten(passwort::anmeldebremse(), fenster, warten); }

void versuchErgebnis(bool erfolgreich) { ui::versuchErgebnis(passwort::anmeldebremse(), erfolgreich); }

Ergebnis passwortwertSchreiben(TForm_DataCon& dc, const QString& wert)
{
    if (wert.isEmpty())
        return Ergebnis::Fehler(QString());
    db::Query& q = dc.Query_VEREIN_STAMM;
    if (!q.active() || q.isEmpty())
        return Ergebnis::Fehler(QString());
    q.edit();
    dc.Query_VEREIN_STAMMVERSION_RES->setString(wert);
    if (!q.post()) {
        // Read before cancel(), so the message carries the post error.
        const QString grund = q.lastError();
        q.cancel();
        return Ergebnis::Fehler(QStringLiteral("Das Anwendungspasswort konnte nicht gespeichert werden.\r\r") + grund);
    }
    if (q.applyUpdates(0) != 0)
        return Ergebnis::Fehler(QStringLiteral("Das Anwendungspasswort konnte nicht gespeichert werden.\r\r") + q.errorText());
    return {};
}

} // namespace anmeldung
