// The start of the main window: the checks on show, the club loop and the first choice of a financial account.
#include "app/Unit_Master.h"

#include "app/Schleifen.h"
#include "app/Unit_System_Frame_System.h"
#include "app/Unit_System_Frame_Verwalten.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/Vereinsaufruf.h"
#include "datasafety/Update.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui_db/Grenze.h"
#include "reports/Unit_Journal_Frame_Haupt.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>


void TForm_Master::showEvent(QShowEvent* e)
{
    // The base handler runs first. The flag then lets only the first show schedule the start, so
    // hiding and showing the window again never repeats it.
    QWidget::showEvent(e);
    if (!m_gestartet) {
        m_gestartet = true;
        // After the show has been handled, so that the dialogs of the start open on a shown window.
        QTimer::singleShot(0, this, [this] { ui::ohneAusnahme([this] { FormShow(); }); });
    }
}

void TForm_Master::FormShow()
{
    // This is set here as well, so that if FormShow is reached by any other path, a later first
    // show still cannot schedule the start a second time.
    m_gestartet = true;
    // The start runs only when no other instance was found and no driver reinstall is pending.
    // Either flag skips straight to the closing checks at the end of this method.
    if (!m_k.BooleanAndereInstanzLaeuft && !m_k.BooleanDatenbanktreiberNachinstallieren) {
        QCoreApplication::processEvents();
        // A failed repair is told; what it found stays as it was.
        if (m_k.StringVorgerigeVersion.toInt() < 3400) {
            // This runs only when the stored previous version, read as an integer, is below 3400.
            // A string that is not a number reads as 0 through toInt, so it runs then too.
            if (const Ergebnis r = m_dc.Finanzkontenumbuchungenkorregieren(); !r)
                ui::message(r.meldung());
        }
        // Unlike the check above, this cleanup runs at every start, whatever the previous version
        // was.
        if (const Ergebnis r = m_dc.DoppelanalgenKontenplanLiveLoeschen(); !r)
            ui::message(r.meldung());

        TForm_Buchung_Frame_Haupt* buchung = FFrame_Buchung_Frame_Haupt;
        // Until a club is loaded, the booking frame is detached from its display, the booking
        // query's indexes are off, and both the frame and the tab bar are hidden. Verein_aufrufen
        // shows the tab bar and the frame again once an account is chosen.
        buchung->AnzeigeTrennen();
        m_dc.Query_BUCHUNGEN.setIndexesActive(false);
        buchung->setVisible(false);
        RectTabMain->setVisible(false);

        // The user name is emptied before registration and the club loop run.
        m_k.StringBenutzerName.clear();

        db::Query& stamm = m_dc.Query_VEREIN_STAMM;
        if (!m_dc.VereinsstammOeffnen()) {
            // without the club list the program cannot work: it ends as after a failed database start
            ui::message(QStringLiteral("Die registrierten Vereine konnten nicht gelesen werden.\r\r") + stamm.errorText()
                        + QStringLiteral("\r\rDas Programm wird beendet."));
            // This flag sends the failure to the close at the end of FormShow, where the
            // BooleanFestschreibenProgrammEnde flag is turned off first.
            m_k.BooleanDatenbanktreiberNachinstallieren = true;
        } else {
            // The first record is made current so the number field is read from it. An empty table
            // or an empty number opens the registration dialog. Otherwise the token is set to
            // success directly, as after a finished registration.
            stamm.first();
            if (stamm.isEmpty() || m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString().isEmpty())
                dialoge::zeigeModal(m_k, Fenster::Form_System_Registrier);
            else
                m_k.StringAbbruchSteuerung = Token::System_Registrier_Erfolgreich;
        }

        if (m_k.StringAbbruchSteuerung == Token::System_Registrier_Erfolgreich) {
            QCoreApplication::processEvents();
            // The checker is called only when it is set. Result 1 closes the wait panel and opens
            // the update dialog, and 3 shows the notice about missing internet access. Every other
            // result goes on silently.
            if (Updatepruefen) {
                switch (Updatepruefen()) {
                case 1:
                    geduldSchliessen();
                    dialoge::zeigeModal(m_k, Fenster::Form_System_Update);
                    break;
                case 3:
                    ui::message(QStringLiteral(
                        "Das Programm prüft beim Programmstart, ob ein neues Update zur Verfügung steht.\r\r"
                        "Diese Prüfung konnte nicht durchgeführt werden, da das Programm keinen Zugriff auf das Internet hat.\r\r"
                        "Bitte führen Sie in regelmäßigen Abständen eine manuelle Updateprüfung durch.\r\r"
                        "Die manuelle Updateprüfung wird über den Button \"Update prüfen\" im Reiter "
                        "\"DATENSICHERUNG UND SYSTEMFUNKTIONEN\" aufgerufen."));
                    break;
                default:
                    break;
                }
            }
            // If the update dialog ended with the quit token, the club loop is skipped and the
            // close check below ends the program.
            if (m_k.StringAbbruchSteuerung != Token::System_Update_Programm_Beenden) {
                // The loop is seeded with the change-club token. Only the load-club result opens
                // the window for work.
                m_k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
                schleifen::Vereinsschleife(m_k);
                if (m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Verein_laden) {
                    // The window is sized to 900×700 and centred before it is maximized, so this
                    // is the normal geometry it returns to when un-maximized. For a work area of
                    // 1920×1040 at the origin, center() is (959,519), and subtracting half the
                    // size, (450,350), gives the top-left corner (509,169).
                    resize(900, 700);
                    if (const QScreen* sc = screen())
                        move(sc->availableGeometry().center() - QPoint(450, 350));
                    showMaximized();
                    RectTabMain->setFixedHeight(154);
                    setWindowTitle(programm::kName);
                    // Key presses in the two share fields of the booking frame are handed to the
                    // window's own handlers.
                    buchung->VermoegenAnteilTaste = [this](int key) {
                        return Frame_Buchung_Frame_HauptEditVermoegenAnteilKeyDown(key);
                    };
                    buchung->WirtschaftlichAnteilTaste = [this](int key) {
                        return Frame_Buchung_Frame_HauptEditWirtschaftlichAnteilKeyDown(key);
                    };
                    // The wait panel stays up while the club loads. Verein_aufrufen closes it
                    // itself when it stops early.
                    geduldZeigen();
                    QCoreApplication::processEvents();
                    Verein_aufrufen();
                }
            }
        }

        // Only the two cancel tokens get this notice, but all four tokens checked below close the
        // window.
        if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen
            || m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Abbrechen)
            ui::message(QStringLiteral("Die Funktion wurde abgebrochen. \r\rDas Programm wird daher geschlossen. "));

        if (m_k.StringAbbruchSteuerung == Token::System_Registrier_Abgebrochen
            || m_k.StringAbbruchSteuerung == Token::System_Update_Programm_Beenden
            || m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Abbrechen
            || m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen) {
            // BooleanFestschreibenProgrammEnde is cleared before each of the early closes, here
            // and in the two checks below.
            m_k.BooleanFestschreibenProgrammEnde = false;
            schliessen();
        }
    }

    // This check sits outside the start block, so it is still reached when the start was skipped
    // because of this flag.
    if (m_k.BooleanAndereInstanzLaeuft) {
        ui::message(QStringLiteral("Das Progranmm läuft bereits auf Ihrem Rechner. Dieser Programmaufruf wird daher beendet."));
        m_k.BooleanFestschreibenProgrammEnde = false;
        schliessen();
    }
    // This is also reached after a failed read of the club list, which set this flag.
    if (m_k.BooleanDatenbanktreiberNachinstallieren) {
        m_k.BooleanFestschreibenProgrammEnde = false;
        schliessen();
    }
}

void TForm_Master::Verein_aufrufen()
{
    bool eroeffnet = false;
    // The three steps run in order, and each runs only if the one before succeeded. The first
    // failure closes the wait panel, is shown to the user, and ends the call without changing the
    // screen.
    Ergebnis r = vereinsaufruf::JahrundFinanzkontoPruefen(m_dc, m_k);
    // The number of areas is known before the welcome panel, so that the first booking of a
    // club without bookings is split over the right areas.
    if (r)
        r = vereinsaufruf::KontenplanLesen(m_dc, m_k, false);
    if (r)
        r = vereinsaufruf::Pruef_Verein_Eroeffnet(m_dc, m_k, eroeffnet);
    if (!r) {
        geduldSchliessen();
        ui::message(r.meldung());
        return;
    }

    // A club that is not yet opened gets the welcome panel: all four frames and the tab bar are
    // hidden, and the panel is shown.
    if (!eroeffnet) {
        geduldSchliessen();
        RectTabMain->setVisible(false);
        for (QWidget* f : std::initializer_list<QWidget*>{FFrame_Journal_Frame_Haupt, FFrame_System_Frame_System,
                                                         FFrame_System_Frame_Verwalten, FFrame_Buchung_Frame_Haupt})
            f->setVisible(false);
        Rect_Start->setVisible(true);
        // lower() puts the panel at the bottom of its siblings, so that frames raised later cover
        // it.
        Rect_Start->lower();
        // A caption that names a club names the club of the working context, never the one
        // shown before.
        if (windowTitle() != QLatin1String("QOR Kassenlotse"))
            setWindowTitle(Fenstertitel(m_k.StringAktVersion, m_k.StringAktVereinsname));
        return;
    }
    RectTabMain->setVisible(true);
    Rect_Start->setVisible(false);

    // A context whose current account number is below the first financial account runs the account
    // loop. The callback makes the booking frame switch to the chosen account.
    if (m_k.IntegerAktFinKto < kontonummern::ErstesFinanzkonto)
        schleifen::Finanzkontoschleife(m_k, [this] { FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln(); });
    // On a cancelled choice the call returns with the cancel token still set.
    // vereinsschleifeVomMenue reads that token to bring back the club shown before.
    if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen)
        return;

    geduldZeigen();
    QCoreApplication::processEvents();
    RectTabMain->setVisible(true);
    setWindowTitle(Fenstertitel(m_k.StringAktVersion, m_k.StringAktVereinsname));
    // The chart is read again, now with true as the third argument. A failure is shown, but
    // loading goes on.
    if (const Ergebnis konto = vereinsaufruf::KontenplanLesen(m_dc, m_k, true); !konto)
        ui::message(konto.meldung());
    // The names first: the booking tab reads the view, which is to show them at once.
    if (const Ergebnis namen = m_dc.KontenbezeichnungenNachtragen(); !namen)
        ui::message(namen.meldung());
    // The booking menu and frame come last, after the account names have been filled in.
    MenuControl(1);
    FFrame_Buchung_Frame_Haupt->setVisible(true);
}


void TForm_Master::CornerButton_StartFiKoClick()
{
    // This loop runs without a callback. Only the book-account result brings up the booking
    // screen; any other result leaves the welcome panel as it is.
    schleifen::Finanzkontoschleife(m_k);
    if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Kto_Bebuchen) {
        RectTabMain->setVisible(true);
        MenuControl(1);
        FFrame_Buchung_Frame_Haupt->setVisible(true);
        FFrame_Buchung_Frame_Haupt->raise();
        // Covered by the booking frame, the welcome panel's buttons would still be Tab stops.
        Rect_Start->setVisible(false);
    }
}

// This close leaves BooleanFestschreibenProgrammEnde as it is, unlike the start-up closes.
void TForm_Master::CornerButton_Abbrech_StartClick() { schliessen(); }
