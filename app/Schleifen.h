// The dialog loops that the main window runs, for itself and for the booking frame: which modal
// dialog follows which, driven by the token each one leaves.
#pragma once

#include <QString>
#include <functional>

struct Kontext;

// The loops over StringAbbruchSteuerung. Each shows its dialogs until one of its final tokens
// is set; a pass in which no dialog answered with a token of the loop ends it as cancelled.
namespace schleifen {

// Seeded by the caller; ends on "System_Verein_wechslen_Verein_laden" or "..._Abbrechen".
void Vereinsschleife(Kontext& k);
// Seeds "FinKto_Wechsel_Finanzkonto_Auswählen"; ends on "FinKto_Wechsel_Kto_Bebuchen" or
// "FinKto_Wechsel_Abbrechen". nachKontenplan runs after every visit of the chart dialog.
void Finanzkontoschleife(Kontext& k, const std::function<void()>& nachKontenplan = {});

// The booking frame's steps around the dialogs of the counter-account loop.
struct Gegenkontoschritte {
    std::function<void(bool)> gitterAktiv;  // the grid link off before the opening dialog, on after it
    std::function<void()> vorKontenplan;    // before the chart dialog
    std::function<void()> nachKontenplan;   // after the chart dialog
};
// Seeds "Konto_Auswälen"; ends on "Konto_Auswaelen_Kto_Übernahme", "Konto_Auswaelen_Abbrechen"
// or "Kontenplan verwalten beenden".
void Gegenkontoschleife(Kontext& k, const Gegenkontoschritte& schritte = {});
// Seeds "Kontenplan verwalten"; ends on "Kontenplan verwalten beenden".
void Kontenplanschleife(Kontext& k, const std::function<void()>& nachKontenplan = {});
// Seeded by the caller; ends on "Jahr Aufrufen" or "Jahr Abbrechen".
void Jahresschleife(Kontext& k);

} // namespace schleifen
