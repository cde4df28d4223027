/*
 * Lets the user choose the sort order of the bookings with three radio buttons in one group box.
 * On each show requested by the program, FormShow ticks the button matching StringAktSort. Any
 * value other than Beleg or Datum ticks "Eingabereihenfolge". OK writes the chosen order back into
 * Kontext; Abbrechen, Escape and the window's close write nothing.
 */
#include "bookings/Unit_Buchung_Sortieren.h"

#include "core/Kontext.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TForm_Buchung_Sortieren* Form_Buchung_Sortieren = nullptr;

TForm_Buchung_Sortieren::TForm_Buchung_Sortieren(Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_k(k)
{
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_Buchung_Sortieren"), QSize(632, 266), QMargins(20, 20, 20, 20), 10);
    QWidget* links = frame.left;

    auto* gruppe = new QGroupBox(QStringLiteral("Sortierung"), links);
    gruppe->setObjectName(QStringLiteral("GroupBoxSortierung"));
    auto* radios = new QVBoxLayout(gruppe);
    RadioButtonBelegnummer = new QRadioButton(QStringLiteral("Sortierung nach Belegnummer"), gruppe);
    RadioButtonBelegnummer->setObjectName(QStringLiteral("RadioButtonBelegnummer"));
    RadioButtonDatum = new QRadioButton(QStringLiteral("Sortierung nach Datum"), gruppe);
    RadioButtonDatum->setObjectName(QStringLiteral("RadioButtonDatum"));
    RadioButtonSchluessel = new QRadioButton(QStringLiteral("Sortierung nach Eingabereihenfolge"), gruppe);
    RadioButtonSchluessel->setObjectName(QStringLiteral("RadioButtonSchluessel"));
    // Adding every button to the same group box makes them exclusive, so exactly one stays ticked.
    for (QRadioButton* r : {RadioButtonBelegnummer, RadioButtonDatum, RadioButtonSchluessel}) {
        r->setFont(ui::arial(10));
        radios->addWidget(r);
    }
    frame.column->addWidget(gruppe);
    frame.column->addStretch(1);

    CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), links, 140);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 140);
    ui::hauptknopf(CornerButtonOK);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addWidget(CornerButtonOK);
    knoepfe->addWidget(CornerButtonAbbrechen);
    knoepfe->addStretch(1);
    frame.column->addLayout(knoepfe);
    frame.row->addWidget(links, 1);

    frame.row->addWidget(new ui::HelpPanel(
        QStringLiteral("Sortierung der Buchungen festlegen"),
        {QStringLiteral("Über diese Funktion können Sie festlegen, nach welchem Kriterium die Buchungen sortiert werden sollen."),
         QStringLiteral("Wenn Sie die Sortierungsreihenfolge ändern, so hat dies Einfluss auf den Rollbalken in der "
                        "Buchungseingabe und auf die Reihenfolge der Daten in den Journalen und Berichten.")},
        275, this));

    ui::verbinden(CornerButtonOK, &QPushButton::clicked, this, &TForm_Buchung_Sortieren::CornerButtonOKClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Buchung_Sortieren::CornerButtonAbbrechenClick);
}

void TForm_Buchung_Sortieren::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Window-system shows such as a restore are skipped, so they do not overwrite a choice the
    // user has not yet confirmed.
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Buchung_Sortieren::FormShow()
{
    // The fallback is ticked first. Ticking a matching button then unticks it through the group's
    // exclusivity, so an unknown StringAktSort still shows a choice.
    RadioButtonSchluessel->setChecked(true);
    if (m_k.StringAktSort == Sortierungen::Beleg)
        RadioButtonBelegnummer->setChecked(true);
    else if (m_k.StringAktSort == Sortierungen::Datum)
        RadioButtonDatum->setChecked(true);
}

void TForm_Buchung_Sortieren::CornerButtonOKClick()
{
    // Schluessel is the default, kept when neither other button is ticked. Because the three
    // buttons are exclusive, OK always stores one of the three orders.
    m_k.StringAktSort = Sortierungen::Schluessel;
    if (RadioButtonBelegnummer->isChecked())
        m_k.StringAktSort = Sortierungen::Beleg;
    else if (RadioButtonDatum->isChecked())
        m_k.StringAktSort = Sortierungen::Datum;
    accept();
}

// Closes without touching StringAktSort, so the previous order stays in force.
void TForm_Buchung_Sortieren::CornerButtonAbbrechenClick() { reject(); }
