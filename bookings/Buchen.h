// The writing side of the bookings subsystem; the booking frame only gathers the entry and
// shows what these operations answer.
#pragma once

#include "core/Aufteilung.h"
#include "core/Ergebnis.h"
#include "platform/base/Money.h"
#include "core/Kontonummern.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TForm_DataCon;
struct Kontext;

// The booking operations of the booking frame, without widgets: checking an entry, writing a
// booking, a transfer pair or a change, reversing, deleting and locking. They work on the
// current club, year and financial account of the context; every write is one transaction,
// and a failure returns the German message with the engine's reason and leaves nothing
// written. The frame asks the questions and shows the messages.
namespace buchen {

// The entry as it stands in the frame's fields.
struct Eingabe {
    QString Beleg;      // voucher number
    QString Datum;      // dd.mm.yyyy, or day and month as DDMM
    QString Betrag;     // as typed into the amount field ("12,50", "12,5-")
    QString Gegenkonto;
    QString Bemerkung;
    QString IAnteil;
    QString WAnteil;
    QString ZAnteil;    // ignored with two areas
    QString VAnteil;    // ignored with two areas
};

// A checked booking on the current financial account.
struct Buchung {
    int Belegnummer = 0;
    QDate Datum;
    Money Betrag;                    // whole cents; positive a receipt, negative a payment
    int Gegenkonto = 0;
    QString Gegenkontobezeichnung;   // from the chart
    QString Bemerkung;               // at most 30 characters of Windows-1252
    aufteilung::Anteile Anteile;     // all 0 for a transfer
    bool Umbuchung() const { return kontonummern::istUmbuchung(Gegenkonto); }
};

// The largest amount a booking takes, either sign: what DECIMAL(14,4) holds in whole cents.
inline constexpr Money Hoechstbetrag = Money::fromCents(999'999'999'999);
// The largest amount with a plus and with a minus, with or without thousands points: the texts
// every field, panel and column that shows an amount must have room for.
QStringList HoechstbetragTexte(bool tausenderpunkte);

// Checks the entry, whatever the fields' own handlers did before: voucher number at least 1,
// a date in the fiscal year, an amount within the amount column, the counter account in the
// chart of the club and year, not 999, not the current account and opened when it is a
// financial account, the text, and shares of 0 to 100 adding up to 100 for ledger accounts.
// On success b holds the booking; otherwise the message to show (the first fault only).
Ergebnis BuchungPruefen(TForm_DataCon& dc, const Kontext& k, const Eingabe& e, Buchung& b);

// Writes a checked booking. A new booking (StringVerarbeitungsStatus not "ändern") is appended
// to Query_BUCHUNGEN as the frame has it loaded, so that the view shows it in its place, with
// TOT_LINE = FloatFinKoTot + amount; a transfer gets its mirror row on the counter account and
// both rows the booking row's key in FINGEGENKTO. In change mode the booking
// IntegerAenderungsschluesselMerker is read from the database first: unlocked, it and its
// transfer partner are deleted (never a locked row); locked, it is reversed with its partner
// (Buchung_Stornieren); then the new booking is added. All of it in one transaction. Success
// advances IntegerLetzteBelegnummer by one and sets DateLetztesBuchungsdatum and
// FloatFinKoTot; a failure leaves them (keys taken stay consumed). A new booking leaves
// Query_BUCHUNGEN on its last appended row; after a change it holds only the rows the change
// read, as stored, and the caller reloads the view.
Ergebnis BuchungSchreiben(TForm_DataCon& dc, Kontext& k, const Buchung& b);

// Reverses the booking with the key of the current club and year, and its transfer partner:
// each is marked reversed (STORNOSCHLUESSEL its own key, the change stamps) and gets a
// negated copy, locked at once, whose area amounts are the stored ones negated, so that the
// pair adds up to 0 in every area (the partner's copy carries no split). One transaction. Query_BUCHUNGEN then holds only the rows
// read for it: the caller reloads the view.
Ergebnis Buchung_Stornieren(TForm_DataCon& dc, Kontext& k, int schluessel);

// The frame asks this before Buchung_Loeschen, and goes on only on Yes.
inline const QString FrageLoeschen = QStringLiteral("Wollen Sie die gewählte Buchung löschen?");
// Shown when the deleted opening booking was the last opened financial account of the year.
inline const QString MeldungProgrammSchliessen =
    QStringLiteral("Das Programm wird geschlossen, da kein weiteres Finanzkonto geöffnet ist. Bitte starten Sie das "
                   "Programm erneut um weitere Finanzkonten zu öffnen.");

struct [[nodiscard]] Loeschung {
    Ergebnis ergebnis;  // not ok: refused or failed, nothing deleted; the text to show
    // The deleted opening booking was the last opened financial account: IntegerAktFinKto is
    // 0, the caller shows MeldungProgrammSchliessen and ends the program without reloading
    // the view (which would open an account by itself).
    bool ProgrammSchliessen = false;
};

// Deletes the booking with the key of the current club and year; a locked booking never (its
// lock is read from the database, and the statement excludes locked rows). A transfer row
// takes its partner along, found by the pairing key among the unlocked transfer rows; with a
// pairing key of 0, 1 or none the row goes alone; never more than two rows. An opening
// booking is refused while the account has other rows; deleting it sets the account to "nicht
// eröffnet" and makes the lowest opened account current. One transaction. Otherwise the
// caller reloads the view, also after a refusal.
Loeschung Buchung_Loeschen(TForm_DataCon& dc, Kontext& k, int schluessel);

// Locks every unlocked booking of the club and year (FESTGESCHRIEBEN_VON NULL, empty or blanks),
// reversed rows and copies included, with the user name, today and now; a user name of blanks or none
// becomes "System", in the context too. One transaction, written in parts; when weiter
// answers false between two, it is rolled back and no row is locked. The caller reloads the
// view.
Ergebnis Daten_Festschreiben(TForm_DataCon& dc, Kontext& k, const std::function<bool()>& weiter = {});

} // namespace buchen
