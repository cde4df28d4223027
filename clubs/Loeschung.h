// The operations behind the deletion dialog.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <functional>

class TForm_DataCon;
struct Kontext;

// Deleting a booking year of the loaded club, or a whole club. Each deletion is one
// transaction: all of its rows go, or none. weiter is asked between parts of the deletion;
// when it answers false, nothing is deleted.
namespace loeschung {

// Deletes the bookings, chart rows and change-log rows of jahr of the loaded club. When the
// club keeps other years, the latest one with an opening booking (without one: the latest
// year) becomes current, with its fiscal year, its number of areas and the lowest financial
// account booked in it (0 when none). When it was the club's last year the whole club goes:
// vereinGeloescht, and the context no longer names a club.
// grenzenFehler: why the bounds of the year made current could not be read (the deletion stands).
Ergebnis JahrLoeschen(TForm_DataCon& dc, Kontext& k, int jahr, bool& vereinGeloescht, QString* grenzenFehler = nullptr,
                      const std::function<bool()>& weiter = {});

// noetig: the club vereinsnummer is another than the loaded one and protected by its
// application password, so that deleting it needs that password.
Ergebnis PasswortNoetig(TForm_DataCon& dc, const Kontext& k, const QString& vereinsnummer, bool& noetig);

// Deletes the bookings, chart rows, club row and change-log rows of the club vereinsnummer.
// Another protected club goes only with its password (passwortFalsch otherwise, and nothing is
// deleted). When it is the loaded club, the context no longer names a club and the program end
// offers no end dialog.
Ergebnis VereinLoeschen(TForm_DataCon& dc, Kontext& k, const QString& vereinsnummer, const QString& passwort,
                        bool& passwortFalsch, const std::function<bool()>& weiter = {});

// The context after its club has gone: no club, year or account, no end dialog.
void VereinVergessen(Kontext& k);

} // namespace loeschung
