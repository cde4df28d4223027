// The operations behind the backup and the booking export.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <functional>

class TForm_DataCon;
struct Kontext;

// The files the program hands out for the loaded club: the backup, the slots of the rolling
// backup and the booking export. Each is made in two steps: a writer fills the temporary file
// in the data folder, then Dateikopieren moves it to its destination. Every file holding club
// data is readable by its owner only. Each step asks weiter again and again whether to go on;
// when it answers false, the step stops and fails: the destination keeps what it held and the
// temporary file is gone.
namespace datensicherung {

// The temporary file is the converter's backup file too: uebergabedateien::Sicherungsdatei.
inline constexpr int Backupplaetze = 25;

// The folder of the database file, with '/'.
QString datenordner(const Kontext& k);
QString temporaerdatei(const Kontext& k);

// The backup of the loaded club with every year that has bookings, newest first, into the
// temporary file. A club number without five leading digits is refused before anything is
// written.
Ergebnis Datensichern(TForm_DataCon& dc, const Kontext& k, const std::function<bool()>& weiter = {});

// Every booking of the current year, reversed ones included, as tab-separated text into the
// temporary file.
Ergebnis Datenexportieren(TForm_DataCon& dc, const Kontext& k, const std::function<bool()>& weiter = {});

// The temporary file to StringFileUebergabe, through a file beside it that is renamed over
// it; the temporary file goes in any case. A failed copy leaves the destination as it was.
Ergebnis Dateikopieren(const Kontext& k, const QString& StringFileUebergabe, const std::function<bool()>& weiter = {});
// What the user is told after a copy that worked (also after an export).
QString erfolgsmeldung();

// "Backup/<club number>_<n>" in the data folder, n from 1 to 25.
QString backupdatei(const Kontext& k, int platz);
// With all 25 slots present: the slot after the newest one, by modification time in the
// two-second steps of a DOS time stamp (equal times count as not older); slot 1 after slot 25.
int FileFind(const Kontext& k);
// The slot of the next rolling backup: the first one missing, otherwise FileFind's.
int naechsterBackupplatz(const Kontext& k);

// The rolling backup of the loaded club into its next slot; nothing at all when no club is
// loaded. A failure of the writer is returned; a failed copy to the slot is silent.
Ergebnis Backup(TForm_DataCon& dc, const Kontext& k, const std::function<bool()>& weiter = {});

} // namespace datensicherung
