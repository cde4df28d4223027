/*
 * Decides whether a counter-account text may stand, either when the field is left or when the
 * booking is saved. Pruefen parses the text and applies the checks that need no chart. It then
 * looks the account up through the caller's Nachschlagen and applies the status and existence
 * rules. It returns at the first rule broken, with the number, the question and, when found, the
 * chart name, the area and the area preset.
 */
#include "bookings/Gegenkonto.h"
#include "core/Kontonummern.h"

namespace gegenkonto {
namespace {

const QString FrageListe = QStringLiteral("Wollen Sie das Gegenkonto aus einer Liste auswählen?");

// Keeps what the verdict has gathered so far and sets only its kind and message.
Urteil urteil(Urteil u, Art art, const QString& meldung)
{
    u.art = art;
    u.Meldung = meldung;
    return u;
}

// A single-area account presets 100 percent for that area; any other code, including the default
// "A", gives no preset.
std::optional<aufteilung::Anteile> vorgabe(const QString& bereich)
{
    if (bereich == QLatin1String("I"))
        return aufteilung::Anteile{100, 0, 0, 0};
    if (bereich == QLatin1String("W"))
        return aufteilung::Anteile{0, 100, 0, 0};
    if (bereich == QLatin1String("Z"))
        return aufteilung::Anteile{0, 0, 100, 0};
    if (bereich == QLatin1String("V"))
        return aufteilung::Anteile{0, 0, 0, 100};
    return std::nullopt;
}

} // namespace

Urteil Pruefen(const QString& text, int aktFinKto, const Nachschlagen& nachschlagen, Anlass anlass)
{
    Urteil u;
    const bool speichern = anlass == Anlass::Speichern;
    const QString zitiert = QLatin1Char('"') + text + QLatin1Char('"');
    const QString unbekannt = zitiert + QStringLiteral(" ist kein gültiges Konto.\r\r") + FrageListe;
    const QString konto999 = QStringLiteral("Das Konto 999 kann nicht manuell bebucht werden.\r\r") + FrageListe;
    bool zahl = false;
    u.Konto = text.toInt(&zahl);
    if (!zahl)
        return urteil(u, Art::KeinKonto, zitiert + QStringLiteral(" ist kein gültiges Konto. \r\r") + FrageListe);
    // This check comes before the range rules, so the open financial account is refused with this
    // kind even when saving.
    if (u.Konto == aktFinKto)
        return urteil(u, Art::AktuellesKonto,
                      QStringLiteral("Sie können auf dieses Konto keine Buchung durchführen, da es sich um das aktuell "
                                     "geöffnete Finanzkonto handelt. \r\r")
                          + FrageListe);
    // Saving looks up only what could be booked.
    if (speichern && u.Konto <= 0)
        return urteil(u, Art::Unbekannt, unbekannt);
    if (speichern && kontonummern::istEroeffnungskonto(u.Konto))
        return urteil(u, Art::Konto999, konto999);

    std::optional<Eintrag> e;
    // A failed read ends the check with the lookup's own message.
    if (const Ergebnis r = nachschlagen(u.Konto, e); !r)
        return urteil(u, Art::Lesefehler, r.meldung());
    if (e) {
        const QString status = e->Status.trimmed();
        // Saving refuses a financial account whose trimmed status is anything but "eröffnet", an
        // empty status included. Leaving refuses only the exact "nicht eröffnet", so status "" on
        // account 120 passes on leaving but not on saving.
        if (speichern ? (kontonummern::istFinanzkonto(u.Konto) && status != QStringLiteral("eröffnet")) : status == QStringLiteral("nicht eröffnet"))
            return urteil(u, Art::NichtEroeffnet,
                          zitiert + QStringLiteral(" ist ein Finanzkonto welches noch nicht eröffnet ist.\r\r"
                                                   "Wollen Sie das Gegenkonto aus einer Liste auswählen ? \r\r"
                                                   "In dieser Liste können Sie das gewünschte Finanzkonto "
                                                   "ggf. auch eröffnen."));
        u.Gefunden = true;
        u.Bezeichnung = e->Bezeichnung;
        u.Bereich = e->Bereich;
    }
    // Only 0 may lack a chart row, which lets the untouched field pass on leaving; saving has
    // already refused 0.
    if (!e && u.Konto != 0)
        return urteil(u, Art::Unbekannt, unbekannt);
    // When leaving, the opening account is refused only here, so a read error reported by the
    // lookup comes first.
    if (kontonummern::istEroeffnungskonto(u.Konto))
        return urteil(u, Art::Konto999, konto999);
    u.Vorgabe = vorgabe(u.Bereich);
    return u;
}

} // namespace gegenkonto
