#include "reports/Unit_Journal_Finanz_Salden.h"

#include "platform/ui/Widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_Journal_Finanz_Salden* Form_Journal_Finanz_Salden = nullptr;

TForm_Journal_Finanz_Salden::TForm_Journal_Finanz_Salden(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : TBerichtsauswahl(dc, k,
                       {QStringLiteral("Form_Journal_Finanz_Salden"), QSize(640, 350), QStringLiteral("Zeitraum für die Saldenliste festlegen"),
                        QStringLiteral("In den Finanzkonten Salden kann das Startdatum nicht geändert werden."), true, false,
                        QStringLiteral("Finanzkonten Saldenliste"),
                        {QStringLiteral("Die Saldenliste zeigt die Salden (die Summen der gebuchten Beträge) Ihrer Finanzkonten "
                                        "vom Beginn des Wirtschaftsjahres bis zum Enddatum, das Sie oben festlegen."),
                         QStringLiteral("„Saldenliste anzeigen“ zeigt die Liste; mit Details werden die Beträge zusätzlich nach "
                                        "den Vereinsbereichen aufgeteilt.")}},
                       parent)
{
    QWidget* links = EditZeitraumBis->parentWidget();
    spalte()->addStretch(1);
    CornerButtonSaldenliste = ui::cornerButton(QStringLiteral("Saldenliste anzeigen"), QStringLiteral("CornerButtonSaldenliste"), links, 300);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 300);
    spalte()->addWidget(CornerButtonSaldenliste);
    spalte()->addWidget(CornerButtonAbbrechen);
    connect(CornerButtonSaldenliste, &QPushButton::clicked, this, &TForm_Journal_Finanz_Salden::CornerButtonSaldenlisteClick);
    connect(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Journal_Finanz_Salden::CornerButtonAbbrechenClick);
}

void TForm_Journal_Finanz_Salden::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Journal_Finanz_Salden::FormShow()
{
    zeitraumVorbelegen();
    // not into the fixed start field, which would only tell that it is fixed
    CornerButtonSaldenliste->setFocus();
}

void TForm_Journal_Finanz_Salden::CornerButtonSaldenlisteClick()
{
    if (!felderAbschliessen())
        return;
    abschluss(berichte::FinanzSaldenliste(m_dc, m_k, zeitraum().bis, mitDetails()));
}

void TForm_Journal_Finanz_Salden::CornerButtonAbbrechenClick() { reject(); }
