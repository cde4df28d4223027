/*
 * Keeps the current financial account's number and name in step, taking the name from the chart of
 * the current club and year, and replaces a stored sort clause that is not valid with the default.
 */
#include "core/Kontext.h"

#include "core/Ergebnis.h"
#include "core/Unit_DataCon.h"
#include "core/Kontonummern.h"

void AktFinKtoSetzen(AktuellerVerein& k, int konto, const QString& bezeichnung)
{
    // Example: 99 counts as no choice, so the number becomes 0 and the name is empty.
    const bool gewaehlt = konto >= kontonummern::ErstesFinanzkonto;
    k.IntegerAktFinKto = gewaehlt ? konto : 0;
    k.StringAktFinKtoBez = gewaehlt ? bezeichnung : QString();
}

Ergebnis AktFinKtoAusKontenplan(TForm_DataCon& dc, Kontext& k, int konto)
{
    // No database read is done when no account is chosen.
    if (konto < kontonummern::ErstesFinanzkonto) {
        AktFinKtoSetzen(k, 0, QString());
        return {};
    }
    // its own query: the callers may stand on rows of the shared ones
    db::Query q(dc.FDConnection_QORXQ, QStringLiteral("AktFinKto"));
    q.setSQL(QStringLiteral("SELECT KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER "
                            "AND JAHR = :JAHR AND KONTONUMMER = :KONTONUMMER"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.setParam(QStringLiteral("KONTONUMMER"), qint64(konto));
    if (!q.open()) {
        AktFinKtoSetzen(k, 0, QString());
        return Ergebnis::Fehler(QStringLiteral("Der Name des Finanzkontos %1 konnte nicht gelesen werden.\r\r").arg(konto)
                                + q.lastError());
    }
    // If the chart has no row for the account, the number is still set, with an empty name.
    AktFinKtoSetzen(k, konto, q.isEmpty() ? QString() : q.fieldAt(0).asString());
    return {};
}

namespace Sortierungen {
bool gueltig(const QString& s) { return s == Schluessel || s == Beleg || s == Datum; }
// Example: "KONTONUMMER" is not one of the three clauses, so the date order is used.
QString oderStandard(const QString& s) { return gueltig(s) ? s : Standard; }
} // namespace Sortierungen
