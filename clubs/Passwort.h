// The club's application password: how it is stored and how it is checked.
#pragma once

#include "platform/base/Bremse.h"
#include "platform/base/Einwegwert.h"

#include <QString>
#include <chrono>
#include <optional>

// The stored forms of a club's application password (column VERSION_RES):
// - the no-password check value: decimal digits derived from the club's name and number;
// - the reversible form of earlier versions: three decimal digits per character (read only);
// - the one-way check value: "P", the cost, a random salt and a PBKDF2-HMAC-SHA-256 hash,
//   all in hexadecimal digits.
namespace passwort {

// The no-password value of a club; nullopt when the first five characters of the number are
// not all decimal digits (the derivation needs them).
std::optional<int> keinPasswortWert(const QString& vereinsname, const QString& vereinsnummer);

// The club counts as unprotected exactly when its stored value is its no-password value.
bool ohnePasswort(const QString& gespeichert, const QString& vereinsname, const QString& vereinsnummer);

// The reversible form of earlier versions. nullopt for a number without its leading digits.
std::optional<QString> umkehrbarVerschluesseln(const QString& passwort, const QString& vereinsnummer);
// 1 when the typed text decodes from the stored reversible value, else 0. An empty or malformed
// stored value matches nothing.
int umkehrbarPruefen(const QString& eingabe, const QString& gespeichert, const QString& vereinsnummer);

// The one-way value of a password (platform/base/Einwegwert.h).
inline constexpr int StandardKostenTausend = einweg::StandardKostenTausend;
inline constexpr QChar EinwegKennung = einweg::Kennung;
inline QString einwegWert(const QString& passwort, int kostenTausend = StandardKostenTausend)
{
    return einweg::wert(passwort, kostenTausend);
}
inline bool istEinwegWert(const QString& gespeichert) { return einweg::istWert(gespeichert); }
inline bool einwegPruefen(const QString& eingabe, const QString& gespeichert) { return einweg::pruefen(eingabe, gespeichert); }

// The check of a protected club: a value with the marker is a one-way value, any other is
// checked in the reversible form.
bool pruefen(const QString& eingabe, const QString& gespeichert, const QString& vereinsnummer);
// After a successful check: the stored value is still in the reversible form and is to be
// stored anew as a one-way value.
bool mussErneuertWerden(const QString& gespeichert);

// Length of a new password in characters (code points): 5 to 15.
inline constexpr int MinLaenge = 5;
inline constexpr int MaxLaenge = 15;
int laenge(const QString& passwort);

// The brake of the password windows (platform/base/Bremse.h).
using Bremse = einweg::Bremse;

// The brake of the club passwords: every password check of the windows goes through it (the
// designer's access code has its own).
Bremse& anmeldebremse();

} // namespace passwort
