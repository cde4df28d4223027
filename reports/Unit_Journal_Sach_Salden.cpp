/*
 * Builds the ledger-account balance-list dialog by passing its name, size, title, fixed-start
 * hint, help text and the berichte::SachSaldenliste runner to TSaldenauswahl, which does all the
 * work.
 */
#include "reports/Unit_Journal_Sach_Salden.h"

TForm_Journal_Sach_Salden* Form_Journal_Sach_Salden = nullptr;

// The hint says that the start date cannot be changed. The runner receives only the end date and
// computes from the start of the fiscal year.
TForm_Journal_Sach_Salden::TForm_Journal_Sach_Salden(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : TSaldenauswahl(dc, k,
                     {QStringLiteral("Form_Journal_Sach_Salden"), QSize(640, 344), QStringLiteral("Zeitraum für die Saldenliste festlegen"),
                      QStringLiteral("In den Sachkonten Salden kann das Startdatum nicht geändert werden."), false, false,
                      QStringLiteral("Sachkonten Saldenliste"),
                      {QStringLiteral("Die Saldenliste zeigt die Salden (die Summen der gebuchten Beträge) Ihrer Sachkonten "
                                      "vom Beginn des Wirtschaftsjahres bis zum Enddatum, das Sie oben festlegen."),
                       QStringLiteral("„Saldenliste anzeigen“ zeigt die Liste; mit Details werden die Beträge zusätzlich nach "
                                      "den Vereinsbereichen aufgeteilt.")}},
                     &berichte::SachSaldenliste, parent)
{
}
