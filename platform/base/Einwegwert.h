// Secrets stored so that they can be checked but not recovered.
#pragma once

#include <QString>

// The stored form of a secret that is only ever checked, never read back (a club's application
// password, the report designer's access code): "P", the cost in thousands of PBKDF2
// iterations, a random salt and a PBKDF2-HMAC-SHA-256 hash, all in hexadecimal digits.
namespace einweg {

// The cost travels inside each value, so raising it later leaves the older values valid.
inline constexpr int StandardKostenTausend = 600;
inline constexpr QChar Kennung = QLatin1Char('P');

// A new value with a fresh salt from OpenSSL's generator; empty when no random salt could be
// drawn (then nothing may be stored).
QString wert(const QString& geheimnis, int kostenTausend = StandardKostenTausend);
// The value begins with the marker.
bool istWert(const QString& gespeichert);
// The value has the marker, its length, hexadecimal digits and a cost of at least 1.
bool wohlgeformt(const QString& gespeichert);
// Recomputes the hash with the stored salt and cost and compares in constant time. A malformed
// value matches nothing.
bool pruefen(const QString& eingabe, const QString& gespeichert);

} // namespace einweg
