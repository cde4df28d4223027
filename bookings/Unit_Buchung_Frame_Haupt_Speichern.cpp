// The booking frame's saving, change, reversal and deletion of bookings and the locking of the data.
#include "bookings/Unit_Buchung_Frame_Haupt.h"

#include "bookings/Buchen.h"
#include "bookings/Kontoansicht.h"
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "bookings/Unit_Buchung_Frame_Haupt_intern.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/base/Formate.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui_db/GridLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <utility>

using namespace buchungsrahmen;

// Leaves Token::Buchungsbestaetigung_Buchen in m_k.StringAbbruchSteuerung only when the booking
// was checked, confirmed and written. Every earlier return leaves
// Buchungsbestaetigung_Buchen_Abbrechen, so callers read the outcome from that field, since the
// method returns nothing.
void TForm_Buchung_Frame_Haupt::BuchungSpeichern(QObject*)
{
    // Runs before any edit is read, so whatever it updates enters both the check and the
    // confirmation.
    AnteilAktualisieren();
    // Preset to cancel, so that each early return below reports a cancelled booking.
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen_Abbrechen;
    const buchen::Eingabe eingabe{EditBeleg->text(),        EditDatum->text(),        EditBetrag->text(),
                                  EditGegenkonto->text(),   EditBemerkung->text(),    EditIdeellAnteil->text(),
                                  EditWirtschaftlichAnteil->text(), EditZweckAnteil->text(), EditVermoegenAnteil->text()};
    buchen::Buchung buchung;
    // BuchungPruefen turns the raw texts into buchung. When it fails, its message is shown and
    // neither the confirmation nor the write happens.
    if (const Ergebnis p = buchen::BuchungPruefen(m_dc, m_k, eingabe, buchung); !p) {
        ui::message(p.meldung());
        return;
    }

    // The confirmation form is filled only if it exists. Amounts get a " €" suffix and shares a "
    // %" suffix, so a share typed as 25 shows as "25 %".
    if (Form_Buchung_Buchungsbestaetigung) {
        const QString euro = QStringLiteral(" €");
        const QString prozent = QStringLiteral(" %");
        Form_Buchung_Buchungsbestaetigung->fuellen(
            {EditBeleg->text(), EditDatum->text(), EditBetrag->text() + euro, EditBemerkung->text(), EditGegenkonto->text(),
             EditKontenbezeichnung->text(), EditIdeellAnteil->text() + prozent, EditWirtschaftlichAnteil->text() + prozent,
             EditZweckAnteil->text() + prozent, EditVermoegenAnteil->text() + prozent, TextIdeellBetrag2->text() + euro,
             TextWirtschaftlichBetrag2->text() + euro, TextZweckBetrag2->text() + euro, TextVermogenBetrag2->text() + euro});
    }
    // The modal confirmation answers through StringAbbruchSteuerung, and any value other than
    // Buchungsbestaetigung_Buchen counts as cancel.
    dialoge::zeigeModal(m_k, Fenster::Form_Buchung_Buchungsbestaetigung);
    if (m_k.StringAbbruchSteuerung != Token::Buchungsbestaetigung_Buchen)
        return;
    // Reset at once, so that a failing write below still leaves the cancel token.
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen_Abbrechen;

    // The grid is detached for the write. The failure path and the new-booking path reattach it
    // with m_quelleAktiv, while after a successful change FinanzkontoWechseln follows instead.
    LinkGridTo1Buchungen->setActive(false);
    const bool aendern = m_k.StringVerarbeitungsStatus == QStringLiteral("ändern");
    if (const Ergebnis w = buchen::BuchungSchreiben(m_dc, m_k, buchung); !w) {
        // the grid shows what the database holds; the entry stays as typed
        Ergebnis neu;
        // Only a change reloads the account view and its sort index. An error of that reload is
        // shown after the write's own message, and melden stays silent when the reload succeeded.
        if (aendern) {
            neu = kontoansicht::kontoansichtLaden(m_dc, m_k);
            kontoansicht::sortindexSetzen(m_dc, m_k);
        }
        LinkGridTo1Buchungen->setActive(m_quelleAktiv);
        ui::message(w.meldung());
        melden(neu);
        return;
    }
    // The total balance text is taken from m_k.FloatFinKoTot only after a successful write.
    TextSaldoGesamt->setText(kontoansicht::textSaldoGesamt(m_k.FloatFinKoTot));
    if (aendern) {
        // enabled first: the reload gives the focus to the grid's last row, which a disabled grid cannot take
        StringGridBuch->setEnabled(true);
        BindNavigatorBuch->setEnabled(true);
        FinanzkontoWechseln();
    } else {
        // the mirror row belongs to the other account and leaves the grid
        if (buchung.Umbuchung())
            VerbuchungVorbereiten();
        LinkGridTo1Buchungen->setActive(m_quelleAktiv);
    }
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen;
}

// Puts the frame into change mode for the booking under the query's cursor. The grid and navigator
// stay disabled until BuchungSpeichern succeeds, and the booking's key is kept in
// IntegerAenderungsschluesselMerker. With an inactive or empty query the edits keep their
// contents, but the status is still switched.
void TForm_Buchung_Frame_Haupt::Buchung_Aendern()
{
    DisconnectFields();
    StringGridBuch->setEnabled(false);
    BindNavigatorBuch->setEnabled(false);
    // A failure loading the counter-accounts is only reported at the end, after the edits are
    // filled.
    const Ergebnis e = kontoansicht::gegenkontenLaden(m_dc, m_k);
    StringBereich = QStringLiteral("A");
    StatusSetzen(QStringLiteral("Buchung ändern"));
    EditBeleg->setFocus();
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (q.active() && !q.isEmpty()) {
        m_k.IntegerAenderungsschluesselMerker = m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
        EditBeleg->setText(m_dc.Query_BUCHUNGENBELEGNUMMER->asString());
        EditDatum->setText(formats::formatDate(m_dc.Query_BUCHUNGENDATUM->asDate()));
        EditBetrag->setText(m_dc.Query_BUCHUNGENBETRAG->asMoney().toString(false));
        EditBemerkung->setText(m_dc.Query_BUCHUNGENBEMERKUNG->asString());
        EditGegenkonto->setText(m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asString());
        EditKontenbezeichnung->setText(m_dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->asString());
        // The four area shares are shown as whole numbers, so a stored 25 becomes "25".
        const std::pair<QLineEdit*, db::Field*> anteile[] = {{EditIdeellAnteil, m_dc.Query_BUCHUNGENI_ANTEIL},
                                                              {EditWirtschaftlichAnteil, m_dc.Query_BUCHUNGENW_ANTEIL},
                                                              {EditZweckAnteil, m_dc.Query_BUCHUNGENZ_ANTEIL},
                                                              {EditVermoegenAnteil, m_dc.Query_BUCHUNGENV_ANTEIL}};
        for (const auto& [edit, feld] : anteile)
            edit->setText(QString::number(feld->asInteger()));
        const std::pair<QLabel*, db::Field*> betraege[] = {{TextIdeellBetrag2, m_dc.Query_BUCHUNGENI_BETRAG},
                                                            {TextWirtschaftlichBetrag2, m_dc.Query_BUCHUNGENW_BETRAG},
                                                            {TextZweckBetrag2, m_dc.Query_BUCHUNGENZ_BETRAG},
                                                            {TextVermogenBetrag2, m_dc.Query_BUCHUNGENV_BETRAG}};
        for (const auto& [text, feld] : betraege)
            text->setText(feld->asMoney().toString(true));
    }
    melden(e);
}

// Detaches the grid and the lock-state control link first, then reverses the booking under the
// cursor by its key. The result is shown only when the reversal failed.
void TForm_Buchung_Frame_Haupt::Buchung_Stornieren()
{
    LinkGridTo1Buchungen->setActive(false);
    LinkControlToFieldFestgeschrieben->setActive(false);
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return;
    melden(buchen::Buchung_Stornieren(m_dc, m_k, m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger()));
}

// Returns true only when the deletion demands that the program close. A declined question, an
// empty query and an ordinary deletion all return false.
bool TForm_Buchung_Frame_Haupt::Buchung_Loeschen()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return false;
    // The key is read before the question is asked and before the display is separated.
    const int schluessel = m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
    if (!ui::question(buchen::FrageLoeschen))
        return false;
    AnzeigeTrennen();
    const buchen::Loeschung l = buchen::Buchung_Loeschen(m_dc, m_k, schluessel);
    if (l.ProgrammSchliessen) {
        // no reload: it would open an account by itself
        ui::message(buchen::MeldungProgrammSchliessen);
        return true;
    }
    melden(l.ergebnis);
    // Runs after every deletion that does not close the program, whether or not that deletion
    // succeeded.
    FinanzkontoWechseln();
    return false;
}

// Returns true only when the locking ran to its end without error. A cancel returns false without
// any message.
bool TForm_Buchung_Frame_Haupt::Daten_Festschreiben()
{
    AnzeigeTrennen();
    m_dc.Query_BUCHUNGEN.setIndexesActive(false);
    Ergebnis e;
    {
        // Locking a year of many bookings takes a while; the end of the program may stop it.
        Geduldsarbeit arbeit(window());
        e = buchen::Daten_Festschreiben(m_dc, m_k, arbeit.frage());
        if (arbeit.abgebrochen())
            return false;
    }
    melden(e);
    return e.ok();
}
