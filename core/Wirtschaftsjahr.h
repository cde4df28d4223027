// The fiscal-year arithmetic and its storage, used wherever a date is typed or checked.
#pragma once

#include "core/Ergebnis.h"
#include "core/Wirtschaftsjahresgrenzen.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TForm_DataCon;
struct Kontext;

// The fiscal year: twelve months from the first day of a start month; the booking year J is
// the calendar year in which it starts.
namespace wirtschaftsjahr {

// The marker for "no valid date": 01.01.1901.
QDate ungueltig();

// The date with the typed day and month inside the fiscal year that starts on beginn, booking
// year J; ungueltig() when day or month are not one or two decimal digits or form no date.
QDate datumErmitteln(const QString& tag, const QString& monat, const QDate& beginn, int jahr);

// The hint shown when a typed day and month give no date of the fiscal year.
QString Datumshinweis();

// The fiscal year of the current club and year, kept in the chart rows and in the context.
// Every change of club or booking year is followed by JahresAnfang_JahresEnde_Setzen.

// Sets StringWirtschaftsJahrMonat and the bounds from the stored month of the current club and
// year; an empty stored month becomes "Januar" in the chart rows. A name that is no month
// leaves the bounds as they were; so does a chart that cannot be read (the failure).
Ergebnis JahresAnfang_JahresEnde_Setzen(TForm_DataCon& dc, Kontext& k);
// The typed day and month as a date of the current fiscal year, or 01.01.1901.
QDate DatumErmittlen(const Kontext& k, const QString& StringTag, const QString& StringMonat);
// Writes the month into every chart row of the current club and year and into the context.
// On failure nothing is written.
Ergebnis Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(TForm_DataCon& dc, Kontext& k, const QString& StringMonat);

} // namespace wirtschaftsjahr
