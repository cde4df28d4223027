#include "clubs/Anmeldung.h"

#include "clubs/Passwort.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Versuche.h"

namespace anmeldung {

std::function<void(std::chrono::milliseconds)> warten;

void vorVersuchWarten(QWidget* fenster) { ui::vorVersuchWarten(passwort::anmeldebremse(), fenster, warten); }

void versuchErgebnis(bool erfolgreich) { ui::versuchErgebnis(passwort::anmeldebremse(), erfolgreich); }

bool passwortwertSchreiben(TForm_DataCon& dc, const QString& wert)
{
    if (wert.isEmpty())
        return false;
    db::Query& q = dc.Query_VEREIN_STAMM;
    if (!q.active() || q.isEmpty())
        return false;
    q.edit();
    dc.Query_VEREIN_STAMMVERSION_RES->setString(wert);
    if (!q.post()) {
        const QString grund = q.lastError();
        q.cancel();
        ui::message(QStringLiteral("Das Anwendungspasswort konnte nicht gespeichert werden.\r\r") + grund);
        return false;
    }
    if (q.applyUpdates(0) != 0) {
        ui::message(QStringLiteral("Das Anwendungspasswort konnte nicht gespeichert werden.\r\r") + q.errorText());
        return false;
    }
    return true;
}

} // namespace anmeldung
