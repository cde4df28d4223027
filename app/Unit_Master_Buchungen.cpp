// The handlers of the bookings tab: entering, changing, deleting, cancelling and locking bookings.
#include "app/Unit_Master.h"

#include "app/Schleifen.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "core/Dialoge.h"
#include "core/Festschreibung.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/ui/Meldungen.h"


// Puts the toolbar into entry mode. The "Buchen" button becomes the save button and "Abbrechen" is
// enabled, and erfassungLaeuft reads that enabled state. Changing, deleting, cancelling, switching
// accounts, the chart of accounts, sorting and locking are all disabled until the entry ends.
void TForm_Master::ButtonSetzenBuchenBeginnen()
{
    SpeedButtonBuchen->setText(QStringLiteral("Buchung speichern"));
    SpeedButtonBuchungAbbrechen->setEnabled(true);
    for (TSpeedButton* b : {SpeedButtonBuchungAendern, SpeedButtonBuchungLoeschen, SpeedButtonBuchungstornieren,
                            SpeedButtonFinanzkonto, SpeedButtonKontenplan, SpeedButtonBuchungenSortieren, SpeedButtonFestschreiben})
        b->setEnabled(false);
}

// Leaves entry mode and restores both captions. Disabling "Abbrechen" is what makes
// erfassungLaeuft return false again. Every other toolbar button of the bookings tab is re-enabled
// here, and the delete and cancel buttons are then narrowed again by the locked state of the shown
// booking.
void TForm_Master::ButtonSetzenBuchenAbschliessen()
{
    SpeedButtonBuchen->setText(QStringLiteral("Buchungen erfassen"));
    SpeedButtonBuchungAbbrechen->setText(QStringLiteral("Erfassung beenden"));
    SpeedButtonBuchungAbbrechen->setEnabled(false);
    for (TSpeedButton* b : {SpeedButtonBuchen, SpeedButtonBuchungAendern, SpeedButtonBuchungLoeschen, SpeedButtonBuchungstornieren,
                            SpeedButtonFinanzkonto, SpeedButtonKontenplan, SpeedButtonBuchungenSortieren, SpeedButtonFestschreiben})
        b->setEnabled(true);
    // SpeedButtonBuchenClick drops this connection when an entry starts. The check re-creates it
    // only once, so repeated calls do not stack duplicate handlers.
    if (!m_festgeschriebenHaken)
        m_festgeschriebenHaken = connect(FFrame_Buchung_Frame_Haupt, &TForm_Buchung_Frame_Haupt::FestgeschriebenGeaendert, this,
                                         &TForm_Master::Frame_Buchung_Frame_HauptEditFestgeschriebenChange);
    // Runs the handler at once so that delete and cancel match the current booking rather than
    // both staying enabled by the loop above.
    Frame_Buchung_Frame_HauptEditFestgeschriebenChange();
}

// Delete and cancel are mutually exclusive. A locked booking can only be cancelled, and an
// unlocked one can only be deleted. The frame's status line repeats the state.
void TForm_Master::Frame_Buchung_Frame_HauptEditFestgeschriebenChange()
{
    const bool fest = FFrame_Buchung_Frame_Haupt->BuchungFestgeschrieben();
    SpeedButtonBuchungLoeschen->setEnabled(!fest);
    SpeedButtonBuchungstornieren->setEnabled(fest);
    FFrame_Buchung_Frame_Haupt->StatusSetzen(fest ? QStringLiteral("Buchungen anzeigen: Buchung festgeschrieben")
                                                  : QStringLiteral("Buchungen anzeigen: Buchung noch nicht festgeschrieben"));
}

namespace {

// Shown when a key other than a modifier is typed into a share field that the frame reports as
// greyed.
const QString MeldungGrau = QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden.");
// Shared by the change and cancel handlers, because both route a locked opening booking into the
// same correction dialog.
const QString FrageEroeffnungKorrigieren = QStringLiteral(
    "Hinweis:\r\r"
    "Festbeschriebene Eröffnungsbuchungen können nicht mehr komplett gelöscht werden. Es ist nur möglich den Eröffnungswert "
    "zu korrigieren.\r\r"
    "Sofern Sie das Finanzkonto im aktuellen Jahr nicht mehr benötigen, können Sie den Eröffnungswert auf 0 € setzen.\r\r"
    "Bei der Korrektur einer festgeschriebenen Eröffnungsbuchung wird die Originalbuchung durch eine Stornobuchung "
    "ausgeglichen und es wird eine neue Eröffnungsbuchung mit dem neuen Eröffnungsbetrag eingebucht.\r\r"
    "Die stornierte Buchung und die dazugehörende Stornobuchung sind in der \"normalen Buchhaltung\" nicht sichtbar, sie "
    "werden ausschließlich im Journal \"Hauptbuch\" aufgeführt.\r\r"
    "Möchten Sie diese Eröffnungsbuchung korrigieren?\r");

bool istEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Modifier keys alone pass through, so pressing Shift or Control in a greyed field does not raise
// the message.
bool istModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

// Entry mode has no separate flag. It is the enabled state of "Abbrechen", switched on by
// ButtonSetzenBuchenBeginnen and off by ButtonSetzenBuchenAbschliessen.
bool TForm_Master::erfassungLaeuft() const { return SpeedButtonBuchungAbbrechen->isEnabled(); }

// Saves, then reads the outcome the frame left in m_k.StringAbbruchSteuerung. Any value other than
// Buchungsbestaetigung_Buchen leaves the form untouched. On success, a change ("ändern") ends
// entry mode, while a new booking clears the frame for the next one.
void TForm_Master::buchungSpeichernUndWeiter()
{
    TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
    f->BuchungSpeichern(this);
    if (m_k.StringAbbruchSteuerung != Token::Buchungsbestaetigung_Buchen)
        return;
    if (m_k.StringVerarbeitungsStatus == QStringLiteral("ändern"))
        ButtonSetzenBuchenAbschliessen();
    else
        f->NeueBuchung();
}

// Returns true when the key is consumed. Enter saves only during entry. Any other non-modifier key
// in a greyed field shows the message and is swallowed, so nothing is typed there.
bool TForm_Master::Frame_Buchung_Frame_HauptEditVermoegenAnteilKeyDown(int key)
{
    if (istEnter(key)) {
        // in display mode the fields show a stored booking: nothing to save
        if (erfassungLaeuft())
            buchungSpeichernUndWeiter();
        return true;
    }
    if (!istModifier(key) && FFrame_Buchung_Frame_Haupt->VermoegenAnteilGrau()) {
        ui::message(MeldungGrau);
        return true;
    }
    return false;
}

bool TForm_Master::Frame_Buchung_Frame_HauptEditWirtschaftlichAnteilKeyDown(int key)
{
    if (istEnter(key)) {
        // With four areas, Enter moves on to the purpose share field instead of saving, so the
        // save happens from the last share field.
        if (m_k.BooelanVierBereiche)
            FFrame_Buchung_Frame_Haupt->ZweckAnteilFokus();
        else if (erfassungLaeuft())
            buchungSpeichernUndWeiter();
        return true;
    }
    if (!istModifier(key) && FFrame_Buchung_Frame_Haupt->WirtschaftlichAnteilGrau()) {
        ui::message(MeldungGrau);
        return true;
    }
    return false;
}

// The same button both starts an entry and saves one. Focus goes to the document field first in
// either case.
void TForm_Master::SpeedButtonBuchenClick()
{
    TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
    f->BelegFokus();
    if (erfassungLaeuft()) {
        buchungSpeichernUndWeiter();
        return;
    }
    // While an entry runs, the locked-state signal is disconnected, so its handler cannot
    // re-enable the delete and cancel buttons that ButtonSetzenBuchenBeginnen disables.
    if (m_festgeschriebenHaken) {
        disconnect(m_festgeschriebenHaken);
        m_festgeschriebenHaken = {};
    }
    // "neu" is what buchungSpeichernUndWeiter checks against "ändern" to decide whether to clear
    // the frame after a save.
    m_k.StringVerarbeitungsStatus = QStringLiteral("neu");
    f->VerbuchungVorbereiten();
    f->NeueBuchung();
    ButtonSetzenBuchenBeginnen();
}

void TForm_Master::SpeedButtonBuchungAbbrechenClick()
{
    // The toolbar is reset first; that also restores the locked-state connection before the frame
    // ends its entry.
    ButtonSetzenBuchenAbschliessen();
    FFrame_Buchung_Frame_Haupt->VerbuchungAbschliessen();
}

// The mode is passed to the opening dialog through m_k. Only the cancel path asks the frame to
// separate its display first. The view is reloaded after the modal dialog however it was closed.
void TForm_Master::eroeffnungsdialog(const QString& modus, bool trennen)
{
    TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
    m_k.StringStatusEroeffnen = modus;
    if (Form_Buchung_Konto_Eroeffnen)
        Form_Buchung_Konto_Eroeffnen->AusBuchungFuellen();
    if (trennen) {
        f->AnzeigeTrennen();
    }
    dialoge::zeigeModal(m_k, Fenster::Form_Buchung_Konto_Eroeffnen);
    f->FinanzkontoWechseln();
}

// Needs an active, non-empty bookings query; otherwise nothing happens. Ordinary bookings are
// edited in the frame. Opening bookings go to the opening dialog instead, in "Ändern" mode when
// unlocked and "Stornierung" mode when locked.
void TForm_Master::SpeedButtonBuchungAendernClick()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return;
    const bool fest = festschreibung::istFestgeschrieben(m_dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->asString());
    // The locked flag is stored in the context before any dialog, for the code that performs the
    // change.
    m_k.BooelanDatenFestgeschrieben = fest;
    if (!kontonummern::istEroeffnungskonto(m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger())) {
        const QString frage =
            fest ? QStringLiteral("Hinweis:\r\rDie Buchung ist bereits festgeschrieben.\r\r"
                                  "Wenn Sie festgeschriebene Buchungen ändern, erstellt das Programm automatisch Stornobuchungen und "
                                  "bucht die geänderten Werte in einer neuen Buchung ein.\r\r"
                                  "Die stornierte Buchungen und die dazugehörende Stornobuchungen sind in der \"normalen "
                                  "Buchhaltung\" nicht sichtbar, sie werden ausschließlich im Journal \"Hauptbuch\" aufgeführt.\r\r"
                                  "Möchten Sie diese Buchung ändern?\r")
                 : QStringLiteral("Wollen Sie die gewählte Buchung ändern?");
        if (!ui::question(frage))
            return;
        ButtonSetzenBuchenBeginnen();
        // These captions overwrite those set by ButtonSetzenBuchenBeginnen, so they must come
        // after it.
        SpeedButtonBuchungAbbrechen->setText(QStringLiteral("Änderung verwerfen"));
        SpeedButtonBuchen->setText(QStringLiteral("Änderung speichern"));
        m_k.StringVerarbeitungsStatus = QStringLiteral("ändern");
        FFrame_Buchung_Frame_Haupt->Buchung_Aendern();
        return;
    }
    if (!fest) {
        if (ui::question(QStringLiteral("Wollen Sie die Eröffnungsbuchung ändern?")))
            eroeffnungsdialog(QStringLiteral("Ändern"), false);
    } else if (ui::question(FrageEroeffnungKorrigieren)) {
        eroeffnungsdialog(QStringLiteral("Stornierung"), false);
    }
}

// The frame does the deleting and asks its own questions. The form closes only when it reports
// true.
void TForm_Master::SpeedButtonBuchungLoeschenClick()
{
    if (FFrame_Buchung_Frame_Haupt->Buchung_Loeschen())
        schliessen();
}

void TForm_Master::SpeedButtonBuchungstornierenClick()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return;
    // An opening booking is never cancelled directly here. It is corrected through the opening
    // dialog, with the display separated first.
    if (kontonummern::istEroeffnungskonto(m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger())) {
        if (ui::question(FrageEroeffnungKorrigieren))
            eroeffnungsdialog(QStringLiteral("Stornierung"), true);
        return;
    }
    if (!ui::question(QStringLiteral("Hinweis:\r\rBei einer Stornierung wird die Buchung komplett aus der \"normalen "
                                     "Buchhaltung\" entfernt. \r\rDie stornierte Buchung und die dazugehörende Stornobuchung "
                                     "werden ausschließlich im Journal \"Hauptbuch\" aufgeführt.\r\r"
                                     "Möchten Sie diese Buchung stornieren?\r")))
        return;
    FFrame_Buchung_Frame_Haupt->Buchung_Stornieren();
    // Reloads the account view so the cancelled booking leaves the normal list.
    FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln();
}

void TForm_Master::SpeedButtonFestschreibenClick()
{
    if (!ui::question(QStringLiteral("Hinweis:\r\rÄnderungen an festgeschriebenen Buchungen werden im Programm automatisch "
                                     "dokumentiert und sind im Journal \"Hauptbuch GOBD\" einsehbar.\r\r"
                                     "Möchten Sie Ihre Buchungsdaten jetzt festschreiben?\r")))
        return;
    // The result is kept so that success is reported only after the view has been reloaded.
    const bool ok = FFrame_Buchung_Frame_Haupt->Daten_Festschreiben();
    // stopped by the end of the program: nothing more starts
    if (geduldsarbeitAbgebrochen())
        return;
    FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln();
    // a failure has been reported; no success follows it
    if (ok)
        ui::message(QStringLiteral("Die Daten wurden erfolgreich festgeschrieben."));
}

void TForm_Master::SpeedButtonFinanzkontoClick()
{
    // The field connections are cut while the account changes, so the field handlers do not react
    // to values the frame loads.
    FFrame_Buchung_Frame_Haupt->DisconnectFields();
    FFrame_Buchung_Frame_Haupt->Button_FinKtoWechselClick(this);
    FFrame_Buchung_Frame_Haupt->ConnectFields();
}

void TForm_Master::SpeedButtonKontenplanClick()
{
    // Any running entry is ended before the chart-of-accounts loop, and the callback reloads the
    // account view.
    ButtonSetzenBuchenAbschliessen();
    schleifen::Kontenplanschleife(m_k, [this] { FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln(); });
}

// The view is read again in the order now set, also after "Abbrechen".
void TForm_Master::SpeedButtonBuchungenSortierenClick()
{
    dialoge::zeigeModal(m_k, Fenster::Form_Buchung_Sortieren);
    FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln();
}
