#include "clubs/Anmeldung.h"

#include "clubs/Passwort.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace anmeldung {

namespace {

void ereignisseWarten(std::chrono::milliseconds dauer)
{
    QEventLoop schleife;
    QTimer::singleShot(dauer, &schleife, &QEventLoop::quit);
    schleife.exec();
}

} // namespace

std::function<void(std::chrono::milliseconds)> warten = ereignisseWarten;

void vorVersuchWarten(QWidget* fenster)
{
    const auto rest = passwort::anmeldebremse().restzeit(passwort::Bremse::Uhr::now());
    if (rest.count() <= 0)
        return;
    const bool aktiv = fenster && fenster->isEnabled();
    if (aktiv)
        fenster->setEnabled(false);
    warten(rest);
    if (aktiv)
        fenster->setEnabled(true);
}

void versuchErgebnis(bool erfolgreich)
{
    if (erfolgreich)
        passwort::anmeldebremse().erfolg();
    else
        passwort::anmeldebremse().fehlversuch(passwort::Bremse::Uhr::now());
}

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
