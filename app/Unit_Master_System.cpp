// The handlers of the reports, years and clubs, and backup and system tabs.
#include "app/Unit_Master.h"

#include "app/Hilfe.h"
#include "app/Schleifen.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "core/Dateinamen.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/Vereinsaufruf.h"
#include "core/Wirtschaftsjahr.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/Update.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Meldungen.h"
#include "reports/Unit_Journal_Finanz_Journal.h"
#include "reports/Unit_Journal_Finanz_Salden.h"
#include "reports/Unit_Journal_Frame_Haupt.h"
#include "reports/Unit_Journal_Sach_Journal.h"
#include "reports/Unit_Journal_Sach_Salden.h"

#include <QDir>
#include <QDate>


namespace {

// The part of the working context that belongs to the loaded club.
struct Vereinskontext {
    // The fields match Kontext members one to one. sichern fills them by aggregate initialisation
    // in declaration order, so reordering fields or arguments silently swaps values of the same
    // type: the five strings, the two ints or the two dates.
    QString nummer, name, finKtoBez, sort, monat;
    int jahr = 0, finKto = 0;
    bool vier = false;
    QDate beginn, ende;

    static Vereinskontext sichern(const Kontext& k)
    {
        return {k.StringAktVereinsNummer, k.StringAktVereinsname, k.StringAktFinKtoBez, k.StringAktSort, k.StringWirtschaftsJahrMonat,
                k.IntegerAktJahr, k.IntegerAktFinKto, k.BooelanVierBereiche, k.WirtschaftsJahresbegin, k.WirtschaftsJahresende};
    }
    // Every field is written back. The account number and its name go through AktFinKtoSetzen
    // together instead of being assigned separately.
    void zurueck(Kontext& k) const
    {
        k.StringAktVereinsNummer = nummer;
        k.StringAktVereinsname = name;
        k.StringAktSort = sort;
        k.StringWirtschaftsJahrMonat = monat;
        k.IntegerAktJahr = jahr;
        AktFinKtoSetzen(k, finKto, finKtoBez);
        k.BooelanVierBereiche = vier;
        k.WirtschaftsJahresbegin = beginn;
        k.WirtschaftsJahresende = ende;
    }
};

} // namespace

// The order is: master data written back, optional backup, context saved, loop seeded with the
// caller's token, then the club loaded.
void TForm_Master::vereinsschleifeVomMenue(const QString& saat, bool mitBackup)
{
    // a context that cannot be saved is told; the club change goes on
    if (const Ergebnis r = m_dc.StammdatenZurueckschreiben(); !r)
        ui::message(r.meldung());
    // A backup is made only when the caller asks for one and the backup callback is set. A failed
    // backup is shown, and the club change still goes on.
    if (mitBackup && Backup) {
        if (const Ergebnis r = Backup(); !r)
            ui::message(r.meldung());
    }
    // The context is saved before the loop changes it, so it still holds the club shown until now.
    const Vereinskontext vorher = Vereinskontext::sichern(m_k);
    m_k.StringAbbruchSteuerung = saat;
    schleifen::Vereinsschleife(m_k);
    Verein_aufrufen();
    // A cancelled account choice leaves the screen as it was: the club shown before comes back
    // into the working context and onto the screen.
    if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen) {
        // The token is cleared so that the second Verein_aufrufen starts without the cancel token.
        // If the restored account is still below the first account number, the chooser runs again.
        vorher.zurueck(m_k);
        m_k.StringAbbruchSteuerung.clear();
        Verein_aufrufen();
    }
}

namespace {

// A selection dialog of the reports; a dialog that is not there leaves "Abbruch".
template <class T>
bool auswahlGetroffen(Kontext& k, T* dialog)
{
    // The token is set to Abbruch before the dialog runs, so a dialog that closes without writing
    // another token counts as cancelled. A null dialog never runs, and the function returns false.
    k.StringAbbruchSteuerung = Token::Abbruch;
    if (dialog)
        dialog->exec();
    return k.StringAbbruchSteuerung != Token::Abbruch;
}

} // namespace

// These two reports start directly, with no selection dialog and no token check.
void TForm_Master::SpeedButtonVermoegenClick() { FFrame_Journal_Frame_Haupt->Aufruf_Abschluss_Vermoegen(); }
void TForm_Master::SpeedButtonGuVClick() { FFrame_Journal_Frame_Haupt->Aufruf_Abschluss_GUV(); }

void TForm_Master::SpeedButtonFinSaldenClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Finanz_Salden))
        FFrame_Journal_Frame_Haupt->Aufruf_Salden_FinanzKonto();
}

void TForm_Master::SpeedButtonFinJournaleClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Finanz_Journal))
        FFrame_Journal_Frame_Haupt->Aufruf_Journal_FinanzKonto();
}

void TForm_Master::SpeedButtonSaldenSaldenClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Sach_Salden))
        FFrame_Journal_Frame_Haupt->Aufruf_Salden_SachKonto();
}

void TForm_Master::SpeedButtonJSachJournaleClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Sach_Journal))
        FFrame_Journal_Frame_Haupt->Aufruf_Journal_SachKonto();
}

void TForm_Master::SpeedButtonHauptbuchClick()
{
    // The notice only informs the user; the report runs after it in every case.
    ui::message(QStringLiteral("Sie sollten diesen Bericht dem Finanzamt nur dann vorlegen, wenn Sie nach der GoBD- Fähigkeit "
                               "des Programms gefragt werden."));
    FFrame_Journal_Frame_Haupt->Aufruf_Hauptbuch();
}

void TForm_Master::SpeedButtonKontenplanDruckenClick() { FFrame_Journal_Frame_Haupt->Aufruf_Kontenplan(); }

// Changing club writes a backup first. Registering a new club, below, passes false and writes
// none.
void TForm_Master::SpeedButtonVereinWechselnClick() { vereinsschleifeVomMenue(Token::System_Verein_wechseln, true); }

void TForm_Master::SpeedButtonNeuerVereinClick()
{
    vereinsschleifeVomMenue(Token::System_Verein_wechslen_Neuen_Verein_Registrieren, false);
}

void TForm_Master::SpeedButtonBuchungsjahrNeuClick()
{
    // The seed token tells the year loop which mode to run. Afterwards both buttons are handled
    // alike.
    m_k.StringAbbruchSteuerung = Token::Neues_Jahr_anlegen;
    JahreAnlagenWechselnAufruf();
}

void TForm_Master::SpeedButtonBuchungsjahrWechselnClick()
{
    m_k.StringAbbruchSteuerung = Token::Jahr_wechseln;
    JahreAnlagenWechselnAufruf();
}

void TForm_Master::SpeedButtonEroeffnungAktualisierenClick()
{
    dialoge::zeigeModal(m_k, Fenster::Form_System_Eroefnung_Aktualisieren);
}

void TForm_Master::JahreAnlagenWechselnAufruf()
{
    // Only the Jahr_Aufrufen result loads the year. Any other result ends here with the screen
    // unchanged.
    schleifen::Jahresschleife(m_k);
    if (m_k.StringAbbruchSteuerung != Token::Jahr_Aufrufen)
        return;
    // The chart is read with a fourth argument of true, unlike at the club start. A failure stops
    // before the menu changes.
    if (const Ergebnis r = vereinsaufruf::KontenplanLesen(m_dc, m_k, false, true); !r) {
        ui::message(r.meldung());
        return;
    }
    MenuControl(1);
    // The new year opens with an account change, as if that button had been pressed on the booking
    // frame.
    FFrame_Buchung_Frame_Haupt->Button_FinKtoWechselClick(this);
}

void TForm_Master::loeschen(const QString& modus)
{
    // The mode is passed as the token. The done flag is reset first, so only a deletion made in
    // this dialog counts.
    m_k.StringAbbruchSteuerung = modus;
    m_k.BooleanLoeschungDurchgefuehrt = false;
    dialoge::zeigeModal(m_k, Fenster::Form_System_loeschen_Verein_Jahr);
    // If the long-running task was cancelled, the method ends here without touching the screen.
    if (geduldsarbeitAbgebrochen())
        return;
    // A deletion that was carried out closes the window.
    if (m_k.BooleanLoeschungDurchgefuehrt) {
        schliessen();
        return;
    }
    // A year made current without a financial account is loaded like a club: chooser or welcome panel.
    if (m_k.IntegerAktFinKto < kontonummern::ErstesFinanzkonto)
        Verein_aufrufen();
    else
        MenuControl(1);
}

void TForm_Master::SpeedButtonJahrLoeschenClick() { loeschen(Token::Jahr_loeschen); }
void TForm_Master::SpeedButtonVereinLoeschenClick() { loeschen(Token::Verein_loeschen); }

void TForm_Master::SpeedButton_WirtschaftsjahrClick() { dialoge::zeigeModal(m_k, Fenster::Form_System_Wirtschaftsjahr); }


void TForm_Master::SpeedButtonBuchungenBeendenClick() { schliessen(); }

void TForm_Master::SpeedButtonUpdateClick()
{
    // A missing checker counts as 0, which falls to the default branch and its notice that no
    // update source is set up.
    switch (Updatepruefen ? Updatepruefen() : 0) {
    case 1:
        geduldSchliessen();
        dialoge::zeigeModal(m_k, Fenster::Form_System_Update);
        // Only a dialog that ended with the quit token closes the program, with
        // BooleanFestschreibenProgrammEnde off as at start-up.
        if (m_k.StringAbbruchSteuerung == Token::System_Update_Programm_Beenden) {
            m_k.BooleanFestschreibenProgrammEnde = false;
            schliessen();
        }
        break;
    case 2:
        ui::message(QStringLiteral("Es wurde eine Updateprüfung durchgeführt.\r\rEs liegt kein neues Update für den QOR "
                                   "Kassenlotse vor."));
        break;
    // Result 4 shows nothing.
    case 4:
        break;
    case 3: {
        QString text = QStringLiteral("Es konnte keine Internetverbindung zur Updateprüfung hergestellt werden.");
        // The download-area sentence is appended after a blank line only when the stored setup
        // yields a non-empty one.
        if (const QString satz = update::downloadbereichSatz(update::Einrichtung::lesen()); !satz.isEmpty())
            text += QStringLiteral("\r\r") + satz;
        ui::message(text);
        break;
    }
    default:
        ui::message(QStringLiteral("Für die Updateprüfung ist keine Updatequelle eingerichtet. Die Updateprüfung ist "
                                   "daher ausgeschaltet."));
        break;
    }
}

namespace {

// Asks for the destination of a backup or export and writes it there; a cancelled choice
// writes nothing.
void sichernNach(const QString& hinweis, const QString& vorschlag, bool (TForm_System_Datensicherung::*schreiben)())
{
    // The notice comes before the file dialog, and the suggested name is placed in the home
    // directory. An empty target or a missing backup form stops before anything is written.
    ui::message(hinweis);
    const QString ziel = ui::saveFile(programm::kName, QDir::home().filePath(vorschlag));
    if (ziel.isEmpty() || !Form_System_Datensicherung)
        return;
    // The member pointer picks backup or export. The copy to the chosen target runs only when that
    // step returned true.
    if ((Form_System_Datensicherung->*schreiben)())
        Form_System_Datensicherung->Dateikopieren(ziel, true);
}

} // namespace

void TForm_Master::SpeedButtonDatenSichernClick()
{
    // The suggested file name is built from the current club name.
    sichernNach(QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die Datensicherung fest."),
                dateinamen::sicherungsdatei(m_k.StringAktVereinsname), &TForm_System_Datensicherung::Datensichern);
}

void TForm_Master::SpeedButtonExportClick()
{
    sichernNach(QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die Exportdatei fest."),
                dateinamen::exportdatei(m_k.StringAktVereinsname), &TForm_System_Datensicherung::Datenexportieren);
}

void TForm_Master::SpeedButtonWiederherstellenClick()
{
    // The restore itself runs in the dialog. A cancelled task skips the year-bounds update below.
    dialoge::zeigeModal(m_k, Fenster::Form_System_Datensicherung);
    if (geduldsarbeitAbgebrochen())
        return;
    // A restored year may bring another fiscal-year start.
    jahresgrenzen();
}

void TForm_Master::SpeedButtonHelpClick() { dialoge::zeigeModal(m_k, Fenster::Form_System_Hilfe); }

void TForm_Master::SpeedButtonFernwartungClick()
{
    // Remote maintenance starts only after the user confirms, and a failure to start is shown.
    if (!ui::question(QStringLiteral("Diese Funktion bietet Ihnen eine Fernwartungsunterstützung durch den Progammhersteller. \r\r"
                                     "Bitte rufen Sie diese Funktion nur auf, wenn Sie von der Anwenderhotline des "
                                     "Programmherstellers dazu aufgefordert werden.\r\r"
                                     "Wollen Sie fortfahren?")))
        return;
    if (const Ergebnis e = hilfe::FernwartungStarten(m_k); !e)
        ui::message(e.meldung());
}
