// The main program's entry: it makes the working context, the data module, the main window
// and every window's global instance, enters the dialogs and runs the event loop.
#include "platform/ui_db/Anwendung.h"
#include "app/Signale.h"
#include "app/Unit_Master.h"
#include "app/Unit_System_Aenderungsprotokoll.h"
#include "app/Unit_System_Hilfe.h"
#include "app/Unit_System_ProgrammEnde.h"
#include "app/Unit_System_Starten.h"
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "bookings/Unit_Buchung_Konto_Anpassen.h"
#include "bookings/Unit_Buchung_Konto_Auswaehlen.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "bookings/Unit_Buchung_Sortieren.h"
#include "clubs/Unit_System_Pass_aendern.h"
#include "clubs/Unit_System_Eroefnung_Aktualisieren.h"
#include "clubs/Unit_System_Jahr_wechseln.h"
#include "clubs/Unit_System_Neues_Jahr.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_loeschen_Verein_Jahr.h"
#include "clubs/Unit_System_Verein_wechseln.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "datasafety/Datensicherung.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/Unit_System_Update.h"
#include "datasafety/Update.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Uebersetzung.h"
#include "platform/ui/Widgets.h"
#include "reports/Designerzugang.h"
#include "reports/Unit_Journal_Drucken_Frei_1.h"
#include "reports/Unit_Journal_Finanz_Journal.h"
#include "reports/Unit_Journal_Finanz_Salden.h"
#include "reports/Unit_Journal_Sach_Journal.h"
#include "reports/Unit_Journal_Sach_Salden.h"
#include "reports/Unit_System_Bericht_Export.h"

#include <QApplication>
#include <QThread>

int main(int argc, char** argv)
{
    // Prints the settings line of the designer's access code (as its one-way value) and ends.
    if (argc == 2 && qstrcmp(argv[1], "--designer-zugangscode") == 0) {
        QCoreApplication konsole(argc, argv);
        return designerzugang::einrichtenAufKonsole();
    }
    TAnwendung app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kassenlotse"));
    // The main window's close ends the program; the dialogs and the splash do not.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::installFonts();
    ui::qtUebersetzungLaden(app);

    auto* splash = new TForm_System_Starten;
    splash->show();
    QApplication::processEvents();
    QApplication::processEvents();
    QThread::msleep(10);

    // The one working context of the program.
    Kontext kontext;

    // Every window once, in this order; the dialogs centre on the main window. The data
    // module's object comes first so that the windows can hold it; its start-up runs after
    // the main window's creation.
    Form_DataCon = new TForm_DataCon(kontext);
    Form_Master = new TForm_Master(*Form_DataCon, kontext);
    const auto signalende = [](int signal) {
        signale::beenden(*Form_DataCon, signal, [] { Form_Master->DurchSignalBeenden(); });
    };
    QString fehler;
    if (!signale::installieren(signalende, &fehler))
        ui::message(QStringLiteral("Das Programm kann auf Signale zum Beenden nicht reagieren.\r\rGrund: ") + fehler);
    Form_DataCon->FormCreate();
    // What a killed run left in the data folder goes; a second instance leaves the first one's.
    if (!kontext.BooleanAndereInstanzLaeuft && !kontext.StringDatenbank.isEmpty())
        datensicherung::ResteEntfernen(kontext);
    // the engine has put its own handlers in place at the attach
    if (!signale::installieren(signalende, &fehler))
        ui::message(QStringLiteral("Das Programm kann auf Signale zum Beenden nicht reagieren.\r\rGrund: ") + fehler);
    Form_System_Geduld = new TForm_System_Geduld(Form_Master);
    Form_System_Registrier = new TForm_System_Registrier(*Form_DataCon, kontext, Form_Master);
    Form_System_Update = new TForm_System_Update(kontext, Form_Master);
    Form_System_Verein_wechseln = new TForm_System_Verein_wechseln(*Form_DataCon, kontext, Form_Master);
    Form_System_Pass_aendern = new TForm_System_Pass_aendern(*Form_DataCon, Form_Master);
    Form_Buchung_Konto_Eroeffnen = new TForm_Buchung_Konto_Eroeffnen(*Form_DataCon, kontext, Form_Master);
    Form_Buchung_Konto_Anpassen = new TForm_Buchung_Konto_Anpassen(*Form_DataCon, kontext, Form_Master);
    Form_Buchung_FinKto_Wechsel = new TForm_Buchung_FinKto_Wechsel(*Form_DataCon, kontext, Form_Master);
    Form_Buchung_Konto_Auswaehlen = new TForm_Buchung_Konto_Auswaehlen(*Form_DataCon, kontext, Form_Master);
    Form_Journal_Drucken_Frei_1 = new TForm_Journal_Drucken_Frei_1(*Form_DataCon, kontext, Form_Master);
    Form_Buchung_Sortieren = new TForm_Buchung_Sortieren(kontext, Form_Master);
    Form_System_Neues_Jahr = new TForm_System_Neues_Jahr(*Form_DataCon, kontext, Form_Master);
    Form_System_Jahr_wechseln = new TForm_System_Jahr_wechseln(*Form_DataCon, kontext, Form_Master);
    Form_System_Eroefnung_Aktualisieren = new TForm_System_Eroefnung_Aktualisieren(*Form_DataCon, kontext, Form_Master);
    Form_System_loeschen_Verein_Jahr = new TForm_System_loeschen_Verein_Jahr(*Form_DataCon, kontext, Form_Master);
    Form_System_Datensicherung = new TForm_System_Datensicherung(*Form_DataCon, kontext, Form_Master);
    Form_Journal_Sach_Journal = new TForm_Journal_Sach_Journal(*Form_DataCon, kontext, Form_Master);
    Form_Journal_Sach_Salden = new TForm_Journal_Sach_Salden(*Form_DataCon, kontext, Form_Master);
    Form_Journal_Finanz_Journal = new TForm_Journal_Finanz_Journal(*Form_DataCon, kontext, Form_Master);
    Form_Journal_Finanz_Salden = new TForm_Journal_Finanz_Salden(*Form_DataCon, kontext, Form_Master);
    Form_System_Hilfe = new TForm_System_Hilfe(kontext, Form_Master);
    Form_System_ProgrammEnde = new TForm_System_ProgrammEnde(Form_Master);
    Form_System_Aenderungsprotokoll = new TForm_System_Aenderungsprotokoll(Form_Master);
    Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*Form_DataCon, kontext, Form_Master);
    Form_Buchung_Buchungsbestaetigung = new TForm_Buchung_Buchungsbestaetigung(*Form_DataCon, kontext, Form_Master);
    Form_System_Bericht_Export = new TForm_System_Bericht_Export(kontext, Form_Master);

    Form_System_Verein_wechseln->HilfeAnzeigen = [&kontext] { dialoge::zeigeModal(kontext, Fenster::Form_System_Hilfe); };
    // Without the settings of the update service there is no check at all.
    Form_Master->Updatepruefen = [&kontext] { return UpdateEingerichtet() ? Updatepruefen(kontext) : 0; };
    Form_Master->Backup = [] { return Form_System_Datensicherung ? Form_System_Datensicherung->Backup() : Ergebnis(); };
    QObject::connect(Form_Master, &TForm_Master::beendet, &app, &QApplication::quit, Qt::QueuedConnection);
    Form_Master->show();
    // a signal during the start-up has ended the program already
    const int ergebnis = signale::ergebnis() != 0 ? signale::ergebnis() : app.exec();

    splash->close();
    delete splash;
    // The windows go first: their bindings still reach into the data module's queries.
    delete Form_Master;
    delete Form_DataCon;
    return ergebnis;
}
