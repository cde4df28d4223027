#pragma once

#include "core/Aufteilung.h"
#include "core/Ergebnis.h"

#include <QString>
#include <functional>
#include <optional>

// The rules for the counter account of a booking, without widgets: the frame asks them when
// the field is left, the booking check when it is saved. The verdict carries the question to
// ask and the area presets; asking and moving the focus stay with the frame.
namespace gegenkonto {

// The counter account's row in the chart of the current club and year.
struct Eintrag {
    QString Bezeichnung;
    QString Status;   // "eröffnet" / "nicht eröffnet" for financial accounts
    QString Bereich;  // VEREINSBEREICH_KURZ: "F", "I", "W", "Z", "V", ...
};

// Looks the account up; an empty eintrag when the chart has no such account.
using Nachschlagen = std::function<Ergebnis(int konto, std::optional<Eintrag>& eintrag)>;

enum class Art { Gueltig, KeinKonto, AktuellesKonto, NichtEroeffnet, Unbekannt, Konto999, Lesefehler };

// Leaving the field lets the untouched "0" stand and refuses only a financial account marked
// "nicht eröffnet"; saving needs an account above 0 and an opened financial account.
enum class Anlass { Verlassen, Speichern };

struct Urteil {
    Art art = Art::Gueltig;
    int Konto = 0;
    // Leaving the field: the Yes/No question (Yes: the list to choose from); Lesefehler: the
    // message with the engine's reason.
    QString Meldung;
    bool Gefunden = false;  // the chart row was read and its name and area taken
    QString Bezeichnung;
    QString Bereich = QStringLiteral("A");
    std::optional<aufteilung::Anteile> Vorgabe;  // the shares an "I", "W", "Z" or "V" account presets
    bool ok() const { return art == Art::Gueltig; }
};

// text is the counter-account field as the caller has it; aktFinKto the current financial
// account. The first rule broken decides.
Urteil Pruefen(const QString& text, int aktFinKto, const Nachschlagen& nachschlagen, Anlass anlass = Anlass::Verlassen);

} // namespace gegenkonto
