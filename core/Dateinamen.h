// The file names the main window proposes when the user saves a backup or a booking export.
#pragma once

#include <QString>

// The file names proposed for a backup and for a booking export of a club.
namespace dateinamen {

// The club name without ".", "&" and "/" (all of them, nothing put in their place); "/" would
// make a folder of the name.
QString bereinigterVereinsname(const QString& vereinsname);
// "XQ Sicherungsdatei " + cleaned name + ".XQS"
QString sicherungsdatei(const QString& vereinsname);
// "XQ_Datenexport_" + cleaned name + ".TXT"
QString exportdatei(const QString& vereinsname);

} // namespace dateinamen
