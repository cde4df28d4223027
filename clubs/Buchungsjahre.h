// The operations on a club's booking years behind the year switch, the new-year wizard and the
// deletion dialog.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <functional>
#include <vector>

class TForm_DataCon;
struct Kontext;

// The booking years of a club: a year exists as its chart, so the years are the distinct JAHR
// values of the club's chart rows. Creating a year's chart and switching to a year.
namespace buchungsjahre {

enum class Folge { Aufsteigend, NeuesteZuerst };

// The years of the club vereinsnummer.
Ergebnis Jahre(TForm_DataCon& dc, const QString& vereinsnummer, Folge folge, std::vector<int>& jahre);

// The refusal of the typed text as a new year, empty when it may be created; then jahr holds
// it. Years are compared as numbers, so "02022" is 2022.
QString NeuesJahrPruefen(const QString& text, const std::vector<int>& vorhandene, int& jahr);

// The chart of the new year neuesJahr of the current club as a copy of the chart of quellJahr:
// accounts, names, area codes and area count; financial accounts "nicht eröffnet"; the start
// month of the context. With one change-log row per account, all in one transaction.
// IntegerAktFinKto becomes 0.
Ergebnis KontenplanKopieren(TForm_DataCon& dc, Kontext& k, int neuesJahr, int quellJahr);

// The new year as a copy of the chart of quellJahr (KontenplanKopieren) and, with uebernahme,
// the closing balances of neuesJahr - 1 carried over into it (bestand::Bestanduebernahme,
// which makes neuesJahr the current year): chart rows, change-log rows and opening bookings in
// one transaction, so that a failure anywhere leaves nothing of the new year and the context's
// year and account as they were. A refused carry-over keeps the year with its chart; its
// message is then in ablehnung and the result is ok. weiter is asked between the steps and
// while the bookings are read; when it answers false, nothing of the year is written.
Ergebnis JahrAusKopieAnlegen(TForm_DataCon& dc, Kontext& k, int neuesJahr, int quellJahr, bool uebernahme,
                             QString& ablehnung, const std::function<bool()>& weiter = {});

// Fills the chart of the current club for a year from the template of a club type, with its
// change-log rows; false when it failed (and has said why).
using Vorlagenfuellung = std::function<bool(const QString& vereinsart, const QString& vereinsnummer, int jahr)>;

// The chart of the new year from the template of vereinsart, through fuellen, in one
// transaction; a template without rows creates no year. IntegerAktFinKto becomes 0.
Ergebnis KontenplanAusVorlage(TForm_DataCon& dc, Kontext& k, int neuesJahr, const QString& vereinsart,
                              const Vorlagenfuellung& fuellen);

// Makes jahr the current year and computes its fiscal-year bounds.
Ergebnis JahrOeffnen(TForm_DataCon& dc, Kontext& k, int jahr);

// IntegerAktFinKto := the lowest financial account of the current year whose chart row is
// "eröffnet", or 0 when there is none.
Ergebnis ErstesEroeffnetesKonto(TForm_DataCon& dc, Kontext& k);

} // namespace buchungsjahre
