// The converter for backups of the old version: interactive without argument, on behalf of the
// main program with the path of a hand-over file as its one argument.
#include "converter/Altbestand.h"
#include "converter/Unit_Form1.h"
#include "converter/Unit_Form3.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Uebersetzung.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Anwendung.h"

int main(int argc, char** argv)
{
    // Started by itself to read the old tables: a process of its own, without windows.
    if (const auto code = paradox::alsKindprozess(argc, argv, konvertierung::altbestandAlsKind))
        return *code;
    // The same application object as the main program: its last guard turns an exception
    // that escapes an event handler into a message.
    TAnwendung app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOR Kassenlotse Datenkonvertierung"));
    QApplication::setApplicationDisplayName(QStringLiteral("QOR Kassenlotse Datenkonvertierung"));
    ui::installFonts();
    ui::qtUebersetzungLaden(app);
    ui::tastaturEinrichten();

    const QStringList argumente = QApplication::arguments();
    const QString StringUebergabeDatei = argumente.size() > 1 ? argumente.at(1) : QString();

    Form3 = new TForm3(StringUebergabeDatei);
    Form1 = new TForm1(Form3);
    Form3->show();
    const int ergebnis = app.exec();
    const int code = Form3->exitCode();
    delete Form3;
    return ergebnis != 0 ? ergebnis : code;
}
