// The remembered user name of the club choice and the club creation.
#pragma once

#include <QString>

// The user file "BENUTZER.XQS" beside the database: one line, the last user name, in
// Windows-1252 with CR LF.
namespace benutzer {

inline const QString Dateiname = QStringLiteral("BENUTZER.XQS");
// The creator name of a club's first chart; never offered as a user name.
inline const QString Erstregistrierung = QStringLiteral("Erstregistrierung");

// The file in the folder of the database file; empty while no database is known.
QString datei(const QString& datenbank);
// The name in the file's first line; empty when the file is missing or unreadable.
QString lesen(const QString& datenbank);
// Replaces the file with the one line; false (old file kept, *fehler a German reason) when the
// name cannot be encoded or the file cannot be written.
bool schreiben(const QString& datenbank, const QString& name, QString* fehler = nullptr);

} // namespace benutzer
