/*
 * Lets the user choose the month in which the loaded club's fiscal year begins, and applies that
 * choice through the wirtschaftsjahr core routines. The constructor builds a combo box with the
 * month names and a trailing empty entry, the OK and Abbrechen buttons, and a help panel. A
 * non-spontaneous show calls FormCreate, which preselects the month stored in the context. OK
 * passes the combo's current text to WirtschaftsjahrAendern. The four public operations only
 * forward to the core routines, with this dialog's data connection and context.
 */
#include "clubs/Unit_System_Wirtschaftsjahr.h"

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "clubs/Wirtschaftsjahraenderung.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_System_Wirtschaftsjahr* Form_System_Wirtschaftsjahr = nullptr;

TForm_System_Wirtschaftsjahr::TForm_System_Wirtschaftsjahr(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Wirtschaftsjahr"), QSize(639, 275), QMargins(40, 40, 40, 30), 8);
    auto* row = frame.row;
    auto* left = frame.left;
    auto* col = frame.column;
    QLabel* label = ui::plainLabel(QStringLiteral("Monat in dem das abweichende Wirtschaftsjahr beginnt"), left,
                                   QStringLiteral("TextMonat"));
    label->setWordWrap(true);
    col->addWidget(label);
    ComboBoxVereinsartJahr = new QComboBox(left);
    ComboBoxVereinsartJahr->setObjectName(QStringLiteral("ComboBoxVereinsartJahr"));
    ComboBoxVereinsartJahr->addItems(wirtschaftsjahr::monatsnamen());
    // Because of this empty item after the month names, an empty StringWirtschaftsJahrMonat finds
    // an exact match in FormCreate instead of leaving the first month selected.
    ComboBoxVereinsartJahr->addItem(QString());
    ComboBoxVereinsartJahr->setCurrentIndex(0);
    ComboBoxVereinsartJahr->setFixedWidth(272);
    col->addWidget(ComboBoxVereinsartJahr);
    col->addStretch(1);
    CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), left, 272);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), left, 272);
    col->addWidget(CornerButtonOK);
    col->addWidget(CornerButtonAbbrechen);
    ui::hauptknopf(CornerButtonOK);
    row->addWidget(left, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Einrichtung eines abweichenden Wirtschaftsjahres"),
        {QStringLiteral("Mit Hilfe dieser Funktion kann ein vom Kalenderjahr abweichendes Wirtschaftsjahr eingestellt werden."),
         QStringLiteral("Bitte wählen Sie auf der linken Seite aus, in welchem Monat das abweichende Wirtschaftsjahr beginnen "
                        "soll. Wenn Sie den Monat Januar auswählen, entspricht das Kalenderjahr dem Wirtschaftsjahr (kein "
                        "abweichendes Wirtschaftsjahr)."),
         QStringLiteral("Hinweis: Bitte klären Sie gegebenenfalls, ob Ihr Finanzamt ein vom Kalenderjahr abweichendes "
                        "Wirtschaftsjahr akzeptiert.")},
        275, this);
    row->addWidget(panel);

    ui::verbinden(CornerButtonOK, &QPushButton::clicked, this, &TForm_System_Wirtschaftsjahr::CornerButtonOKClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Wirtschaftsjahr::CornerButtonAbbrechenClick);
}

void TForm_System_Wirtschaftsjahr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows that the program requests reach FormCreate. When the window system re-shows the
    // dialog, for example after a restore, the user's pending choice is not reset to the stored
    // month.
    if (!e->spontaneous())
        FormCreate();
}

Ergebnis TForm_System_Wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen()
{
    return wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(m_dc, m_k);
}

Ergebnis TForm_System_Wirtschaftsjahr::Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(const QString& StringMonat)
{
    return wirtschaftsjahr::Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(m_dc, m_k, StringMonat);
}

QDate TForm_System_Wirtschaftsjahr::DatumErmittlen(const QString& StringTag, const QString& StringMonat) const
{
    return wirtschaftsjahr::DatumErmittlen(m_k, StringTag, StringMonat);
}

Ergebnis TForm_System_Wirtschaftsjahr::Jahr_in_Buchungshistorie_anpassen()
{
    return wirtschaftsjahr::Jahr_in_Buchungshistorie_anpassen(m_dc, m_k);
}

void TForm_System_Wirtschaftsjahr::FormCreate()
{
    // The match is exact and case-sensitive. If the stored month is not among the items, the combo
    // keeps its current index: 0 from the constructor, or the choice left from an earlier show.
    const int i = ComboBoxVereinsartJahr->findText(m_k.StringWirtschaftsJahrMonat, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        ComboBoxVereinsartJahr->setCurrentIndex(i);
}

void TForm_System_Wirtschaftsjahr::CornerButtonOKClick()
{
    // A failed Ergebnis tests false and its meldung is shown. A success shows a note that the
    // booking dates were adjusted.
    if (const Ergebnis r = wirtschaftsjahr::WirtschaftsjahrAendern(m_dc, m_k, ComboBoxVereinsartJahr->currentText()); !r)
        ui::message(r.meldung());
    else
        ui::message(QStringLiteral("Das Wirtschaftsjahr wurde erfolgreich geändert. \r\rAchtung: Die Daten der einzelnen "
                                   "Buchungen wurden entsprechend angepasst (z.B. das Datum in der Eröffnungsbuchungen)."));
    // accept runs on both branches, so a failed change also closes the dialog with the Accepted
    // result.
    accept();
}

// Nothing is written; the dialog just closes with the Rejected result.
void TForm_System_Wirtschaftsjahr::CornerButtonAbbrechenClick() { reject(); }
