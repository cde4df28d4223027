/*
 * Fills the help panel of the backup and system tab with a heading and three sections: backup and
 * restore, export, and the update check. All layout and styling come from THilfeFrame.
 */
#include "app/Unit_System_Frame_System.h"

// The leading spaces of the heading indent it inside the heading bar.
TFrame_System_Frame_System::TFrame_System_Frame_System(QWidget* parent)
    : THilfeFrame(
          QStringLiteral("   Datensicherung und Systemfunktionen"),
          {{QStringLiteral("Daten sichern und Daten wiederherstellen"),
            {QStringLiteral("Eine Datensicherung enthält sämtliche Buchungsdaten des geladenen Vereins."),
             QStringLiteral("Mit einer Sicherungsdatei können Sie die Daten auch an andere Benutzer weitergeben, zum Beispiel "
                            "als Anhang einer E-Mail oder auf einem Wechseldatenträger wie einem USB-Stick."),
             QStringLiteral("Wir empfehlen Ihnen, regelmäßig Datensicherungen auf externen Datenträgern anzulegen.")}},
           {QStringLiteral("Buchungsdaten exportieren"),
            {QStringLiteral("Diese Funktion erstellt eine Exportdatei Ihrer Buchungen, zum Beispiel für eine Prüfung durch das "
                            "Finanzamt. Die Exportdatei kann mit einem Tabellenkalkulationsprogramm gelesen werden.")}},
           {QStringLiteral("Update prüfen"),
            {QStringLiteral("Mit dem Button „Update prüfen“ prüfen Sie, ob die neueste Version des QOR Kassenlotse auf Ihrem "
                            "Rechner installiert ist.")}}},
          parent)
{
    // The object name is set after the base constructor has built all the labels.
    setObjectName(QStringLiteral("FFrame_System_Frame_System"));
}
