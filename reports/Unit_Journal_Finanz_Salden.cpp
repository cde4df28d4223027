/*
 * The balance list of the financial accounts as a TSaldenauswahl: it gives only the dialog's look
 * (name, size, title, fixed-start note, help texts) and berichte::FinanzSaldenliste as the runner.
 * The base class calls that runner with the end date and the detail option when "Saldenliste
 * anzeigen" is clicked.
 */
#include "reports/Unit_Journal_Finanz_Salden.h"

TForm_Journal_Finanz_Salden* Form_Journal_Finanz_Salden = nullptr;

TForm_Journal_Finanz_Salden::TForm_Journal_Finanz_Salden(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : TSaldenauswahl(dc, k,
                     {QStringLiteral("Form_Journal_Finanz_Salden"), QSize(640, 350), QStringLiteral("Zeitraum für die Saldenliste festlegen"),
                      QStringLiteral("In den Finanzkonten Salden kann das Startdatum nicht geändert werden."), true, false,
                      QStringLiteral("Finanzkonten Saldenliste"),
                      {QStringLiteral("Die Saldenliste zeigt die Salden (die Summen der gebuchten Beträge) Ihrer Finanzkonten "
                                      "vom Beginn des Wirtschaftsjahres bis zum Enddatum, das Sie oben festlegen."),
                       QStringLiteral("„Saldenliste anzeigen“ zeigt die Liste; mit Details werden die Beträge zusätzlich nach "
                                      "den Vereinsbereichen aufgeteilt.")}},
                     &berichte::FinanzSaldenliste, parent)
{
}
