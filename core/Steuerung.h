// The dialog-result tokens, in one place so that a dialog and its loop spell them alike.
#pragma once

#include <QString>

// The tokens of StringAbbruchSteuerung, the answer of the modal dialogs. Spelled exactly as
// they are compared (some with their historic typos).
namespace Token {

// A default-constructed QString, so Leer is null as well as empty; it still compares equal to any
// other empty text.
inline const QString Leer;
// Each value is compared exactly, so a token's text must stay byte for byte as written here. The
// identifier is only the C++ name and may spell it differently, as Konto_Auswaelen against
// "Konto_Auswälen".
inline const QString System_Registrier_Erfolgreich = QStringLiteral("System_Registrier_Erfolgreich");
inline const QString System_Registrier_Abgebrochen = QStringLiteral("System_Registrier_Abgebrochen");
inline const QString System_Update_Programm_Beenden = QStringLiteral("System_Update_Programm_Beenden");
// Only this value spells "wechseln"; the other club-change tokens read "wechslen", so none of them
// begins with this one's text.
inline const QString System_Verein_wechseln = QStringLiteral("System_Verein_wechseln");
inline const QString System_Verein_wechslen_Verein_laden = QStringLiteral("System_Verein_wechslen_Verein_laden");
inline const QString System_Verein_wechslen_Abbrechen = QStringLiteral("System_Verein_wechslen_Abbrechen");
inline const QString System_Verein_wechslen_Neuen_Verein_Registrieren = QStringLiteral("System_Verein_wechslen_Neuen_Verein_Registrieren");
inline const QString System_Verein_wechslen_Passwort_aendern = QStringLiteral("System_Verein_wechslen_Passwort_aendern");
// This value and FinKto_Wechsel_Kto_Eroeffnen carry umlauts in their text, though their
// identifiers use ae and oe; the file's encoding must keep those letters intact.
inline const QString FinKto_Wechsel_Finanzkonto_Auswaehlen = QStringLiteral("FinKto_Wechsel_Finanzkonto_Auswählen");
inline const QString FinKto_Wechsel_Kto_Bebuchen = QStringLiteral("FinKto_Wechsel_Kto_Bebuchen");
inline const QString FinKto_Wechsel_Kto_Eroeffnen = QStringLiteral("FinKto_Wechsel_Kto_Eröffnen");
inline const QString FinKto_Wechsel_Kontenplan_Anpassen = QStringLiteral("FinKto_Wechsel_Kontenplan_Anpassen");
inline const QString FinKto_Wechsel_Abbrechen = QStringLiteral("FinKto_Wechsel_Abbrechen");
// These three, and the year and deletion tokens below, use spaces instead of underscores.
inline const QString Kontenplan_anzeigen = QStringLiteral("Kontenplan anzeigen");
inline const QString Kontenplan_verwalten = QStringLiteral("Kontenplan verwalten");
inline const QString Kontenplan_verwalten_beenden = QStringLiteral("Kontenplan verwalten beenden");
// This text has ä and no e, while its three siblings spell "Auswaelen" and carry an umlaut later,
// so a prefix test on this token's text matches none of them.
inline const QString Konto_Auswaelen = QStringLiteral("Konto_Auswälen");
inline const QString Konto_Auswaelen_Kto_Uebernahme = QStringLiteral("Konto_Auswaelen_Kto_Übernahme");
inline const QString Konto_Auswaelen_Abbrechen = QStringLiteral("Konto_Auswaelen_Abbrechen");
inline const QString Konto_Auswaelen_Kto_Eroeffnen = QStringLiteral("Konto_Auswaelen_Kto_Eröffnen");
inline const QString Konto_Eroeffnen_Abbrechen = QStringLiteral("Konto_Eroeffnen_Abbrechen");
// Three distinct answers of the booking confirmation. Buchungsbestaetigung_Buchen is also the
// start of Buchungsbestaetigung_Buchen_Abbrechen, so compare whole strings, never prefixes.
inline const QString Buchungsbestaetigung_Buchen_Abbrechen = QStringLiteral("Buchungsbestätigung_Buchen_Abbrechen");
inline const QString Buchungsbestaetigung_Abgebrochen = QStringLiteral("Buchungsbestätigung_Abgebrochen");
inline const QString Buchungsbestaetigung_Buchen = QStringLiteral("Buchungsbestätigung_Buchen");
inline const QString Neues_Jahr_anlegen = QStringLiteral("Neues Jahr anlegen");
inline const QString Jahr_wechseln = QStringLiteral("Jahr wechseln");
inline const QString Jahr_Aufrufen = QStringLiteral("Jahr Aufrufen");
inline const QString Jahr_Abbrechen = QStringLiteral("Jahr Abbrechen");
inline const QString Verein_loeschen = QStringLiteral("Verein löschen");
inline const QString Jahr_loeschen = QStringLiteral("Jahr löschen");
// A general cancel word, separate from the dialog-specific _Abbrechen tokens.
inline const QString Abbruch = QStringLiteral("Abbruch");

// Report selectors: "X" with the area details, "0" without; "Einzel" the marked account,
// "Gesamt" all accounts; "_mit_Salden" with the period's opening and closing balances.
inline const QString Journal_Sach_X_Einzel = QStringLiteral("Journal_Sach_X_Einzel");
inline const QString Journal_Sach_X_Gesamt = QStringLiteral("Journal_Sach_X_Gesamt");
inline const QString Journal_Sach_0_Einzel = QStringLiteral("Journal_Sach_0_Einzel");
inline const QString Journal_Sach_0_Gesamt = QStringLiteral("Journal_Sach_0_Gesamt");
// Balance lists exist only as Gesamt; there is no per-account Salden selector.
inline const QString Salden_Sach_X_Gesamt = QStringLiteral("Salden_Sach_X_Gesamt");
inline const QString Salden_Sach_0_Gesamt = QStringLiteral("Salden_Sach_0_Gesamt");
inline const QString Journal_Finanz_X_Einzel = QStringLiteral("Journal_Finanz_X_Einzel");
inline const QString Journal_Finanz_X_Gesamt = QStringLiteral("Journal_Finanz_X_Gesamt");
// Only the financial-account journals have _mit_Salden variants; the Sach journals have none.
inline const QString Journal_Finanz_X_Einzel_mit_Salden = QStringLiteral("Journal_Finanz_X_Einzel_mit_Salden");
inline const QString Journal_Finanz_X_Gesamt_mit_Salden = QStringLiteral("Journal_Finanz_X_Gesamt_mit_Salden");
inline const QString Journal_Finanz_0_Einzel = QStringLiteral("Journal_Finanz_0_Einzel");
inline const QString Journal_Finanz_0_Gesamt = QStringLiteral("Journal_Finanz_0_Gesamt");
inline const QString Journal_Finanz_0_Einzel_mit_Salden = QStringLiteral("Journal_Finanz_0_Einzel_mit_Salden");
inline const QString Journal_Finanz_0_Gesamt_mit_Salden = QStringLiteral("Journal_Finanz_0_Gesamt_mit_Salden");
inline const QString Salden_Finanz_X_Gesamt = QStringLiteral("Salden_Finanz_X_Gesamt");
inline const QString Salden_Finanz_0_Gesamt = QStringLiteral("Salden_Finanz_0_Gesamt");

} // namespace Token
