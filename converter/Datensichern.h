// The writing side of the converter: the backup file that the main program then restores.
#pragma once

#include "converter/Altbestand.h"
#include "core/Uebergabedateien.h"
#include "core/format/Sicherungsdatei.h"

#include <QDateTime>
#include <functional>
#include <optional>

// The converter's backup file: the club's master record from the run, the old chart as every
// year's chart, every old booking split over the areas as the booking frame splits a new one
// (so that the areas add up to the amount), empty change logs.
namespace konvertierung {

inline const QString kUebernahme = QStringLiteral("Übernahme aus alter Version");

// The moment of writing; a test passes a fixed one.
using Uhr = std::function<QDateTime()>;

// An old number of euros in whole cents, half to even (the old tables keep binary doubles).
qint64 centAusEuro(double euro);
// An old share in percent as hundredths of a percent, half to even.
qint32 hundertstelAusProzent(double prozent);
sicherung::Sicherungsinhalt konvertierteSicherung(const Altbestand& alt, const QString& VereinsNummer,
                                                  const QString& VereinsName, const Uhr& uhr = {});

// The lines of the backup file, once the main program's reader accepts every year of them;
// nullopt with a German reason otherwise. A value the restore would refuse is named by its old
// table, record, field and value.
std::optional<QStringList> konvertierteZeilen(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                                              QString* fehler, const Uhr& uhr = {});

// Writes RueckmeldePfad + uebergabedateien::Sicherungsdatei anew (through a temporary file, so that a
// failure leaves no half file), once the main program's reader accepts every year of it.
// False with a German reason.
bool Datensichern(const Altbestand& alt, const QString& VereinsNummer, const QString& VereinsName,
                  const QString& RueckmeldePfad, QString* fehler, const Uhr& uhr = {});

} // namespace konvertierung
