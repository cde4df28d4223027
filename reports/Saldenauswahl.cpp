/*
 * Builds the shared part of the balance-list dialogs on top of the report selection. It adds the
 * two buttons below the period fields and makes the show button the default. On a click it hands
 * the end date and the detail option to the runner the subclass gave, and passes that runner's
 * result to abschluss.
 */
#include "reports/Saldenauswahl.h"

#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TSaldenauswahl::TSaldenauswahl(TForm_DataCon& dc, Kontext& k, const Aussehen& a, Lauf lauf, QWidget* parent)
    : TBerichtsauswahl(dc, k, a, parent), m_lauf(lauf)
{
    QWidget* links = EditZeitraumBis->parentWidget();
    // The stretch goes in before the buttons, so they sit at the bottom of the column.
    spalte()->addStretch(1);
    CornerButtonSaldenliste = ui::cornerButton(QStringLiteral("Saldenliste anzeigen"), QStringLiteral("CornerButtonSaldenliste"), links, 300);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 300);
    spalte()->addWidget(CornerButtonSaldenliste);
    spalte()->addWidget(CornerButtonAbbrechen);
    ui::hauptknopf(CornerButtonSaldenliste);
    ui::verbinden(CornerButtonSaldenliste, &QPushButton::clicked, this, &TSaldenauswahl::CornerButtonSaldenlisteClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TSaldenauswahl::CornerButtonAbbrechenClick);
}

void TSaldenauswahl::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events, such as restoring a minimised window, neither centre the dialog
    // again nor reset the period.
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TSaldenauswahl::FormShow()
{
    zeitraumVorbelegen();
    // not into the fixed start field, which would only tell that it is fixed
    CornerButtonSaldenliste->setFocus();
}

void TSaldenauswahl::CornerButtonSaldenlisteClick()
{
    // If the fields cannot be completed, no run starts and the dialog stays open.
    if (!felderAbschliessen())
        return;
    abschluss(m_lauf(m_dc, m_k, zeitraum().bis, mitDetails()));
}

void TSaldenauswahl::CornerButtonAbbrechenClick() { reject(); }
