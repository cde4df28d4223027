/*
 * Builds the dialog shown when the program ends: a question, two Ja/Nein group boxes for backup
 * and for locking bookings, an OK button, and a help panel on the right. On each show, showEvent
 * centres the dialog, resets both answers to Nein through FormShow and puts the focus on the
 * backup Nein. The button only accepts the dialog. The caller then reads the choices through
 * Sicherung and Festschreiben, which look only at the Ja buttons.
 */
#include "app/Unit_System_ProgrammEnde.h"

#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

// The global instance is null until it is created elsewhere; the constructor does not set it.
TForm_System_ProgrammEnde* Form_System_ProgrammEnde = nullptr;

namespace {

// A group box with the radio buttons "Ja" and "Nein" side by side.
QGroupBox* jaNein(const QString& titel, const QString& name, QWidget* parent, QRadioButton*& ja, QRadioButton*& nein,
                  const QString& jaName, const QString& neinName, QButtonGroup*& gruppe, const QString& gruppenName)
{
    // ja, nein and gruppe are output parameters that set the caller's members. The group belongs
    // to parent, not to the box, and keeps Ja and Nein mutually exclusive.
    auto* box = new QGroupBox(titel, parent);
    box->setObjectName(name);
    box->setFont(ui::arial(12));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(16, 8, 16, 8);
    ja = new QRadioButton(QStringLiteral("Ja"), box);
    ja->setObjectName(jaName);
    nein = new QRadioButton(QStringLiteral("Nein"), box);
    nein->setObjectName(neinName);
    for (QRadioButton* r : {ja, nein}) {
        r->setFont(ui::arial(12));
        l->addWidget(r);
    }
    l->addStretch(1);
    ui::pfeilwahl({ja, nein});
    gruppe = new QButtonGroup(parent);
    gruppe->setObjectName(gruppenName);
    gruppe->addButton(ja);
    gruppe->addButton(nein);
    return box;
}

} // namespace

TForm_System_ProgrammEnde::TForm_System_ProgrammEnde(QWidget* parent)
    : QDialog(parent)
{
    // f.left is the left part, filled through f.column; f.row holds f.left and, further down, the
    // help panel.
    ui::DialogFrame f = ui::dialogFrame(this, QStringLiteral("Form_System_ProgrammEnde"), QSize(832, 441), QMargins(20, 20, 20, 20), 14);
    // A tool window with an empty caption; its close box answers like the button.
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QLabel* frage = ui::plainLabel(
        QStringLiteral("Bitte legen Sie fest, welche Aktionen beim Beenden des Programms durchgeführt werden sollen."), f.left,
        QStringLiteral("TextFrage"));
    frage->setFont(ui::arial(14, true));
    frage->setWordWrap(true);
    f.column->addWidget(frage);
    f.column->addSpacing(10);

    // jaNein fills the backup radio members and m_sicherung here, so nothing may use them before
    // this call. The call below does the same for the locking members.
    f.column->addWidget(jaNein(QStringLiteral("Datensicherung durchführen?"), QStringLiteral("GroupBoxSicherung"), f.left,
                               RadioButton_Sicherung_Ja, RadioButton_Sicherung_Nein, QStringLiteral("RadioButton_Sicherung_Ja"),
                               QStringLiteral("RadioButton_Sicherung_Nein"), m_sicherung, QStringLiteral("Sicherung")));
    f.column->addWidget(jaNein(QStringLiteral("Buchungen festschreiben?"), QStringLiteral("GroupBoxFestschreiben"), f.left,
                               RadioButton_festschreiben_Ja, RadioButton_festschreiben_Nein,
                               QStringLiteral("RadioButton_festschreiben_Ja"), QStringLiteral("RadioButton_festschreiben_Nein"),
                               m_festschreiben, QStringLiteral("festschreiben")));
    f.column->addStretch(1);
    // Despite its name, this button ends the program: its caption says so and its click accepts
    // the dialog.
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("OK / Programm beenden"), QStringLiteral("CornerButtonAbbrechen"), f.left, 300);
    CornerButtonAbbrechen->setFont(ui::arial(13));
    CornerButtonAbbrechen->setFixedHeight(32);
    // Return and Enter end the program as Space on the button does, wherever the focus is.
    ui::hauptknopf(CornerButtonAbbrechen);
    f.column->addWidget(CornerButtonAbbrechen);
    // A stretch of 1 gives the left column all the width the 380-wide help panel leaves.
    f.row->addWidget(f.left, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Programm beenden / Datensicherung und Buchungen festschreiben"),
        {QStringLiteral("Datensicherung"),
         QStringLiteral("Die Daten des QOR Kassenlotsen werden ausschließlich auf der Festplatte Ihres Rechners gespeichert. "
                        "Fällt die Festplatte aus, sind auch die Daten verloren. Wir empfehlen Ihnen daher, von Zeit zu Zeit "
                        "eine Datensicherung auf einem externen Datenträger (z. B. einem USB-Stick) anzulegen. Wählen Sie dazu "
                        "unter \"Datensicherung durchführen?\" den Punkt \"Ja\"."),
         QStringLiteral("Buchungen festschreiben"),
         QStringLiteral("Auch festgeschriebene Buchungen können noch geändert und gelöscht werden; jede solche Änderung wird "
                        "durch Stornobuchungen und neue Buchungen dokumentiert. Die veröffentlichten Grundsätze der GoBD "
                        "verlangen, dass Buchungen zeitnah festgeschrieben werden. Die automatischen Stornobuchungen erscheinen "
                        "ausschließlich im Bericht \"GOBD / Hauptbuch\". Wählen Sie unter \"Buchungen festschreiben?\" den "
                        "Punkt \"Ja\", um die Buchungen jetzt festzuschreiben.")},
        380, this);
    // Indices 0 and 2 are the two headings in the list passed above. Reordering that list means
    // changing these indices.
    for (int i : {0, 2})
        panel->paragraphs()[i]->setFont(ui::arial(11, true));
    f.row->addWidget(panel);

    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_ProgrammEnde::CornerButtonAbbrechenClick);
}

void TForm_System_ProgrammEnde::showEvent(QShowEvent* e)
{
    ui::zentrieren(this, parentWidget());
    // FormShow runs before the focus is set, so the focused Nein is already checked when the user
    // first sees it.
    FormShow();
    // the keyboard starts on the first question's answer; Enter ends the program with it
    RadioButton_Sicherung_Nein->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(e);
}

void TForm_System_ProgrammEnde::FormShow()
{
    // Nothing is done unless the user chooses it.
    RadioButton_Sicherung_Nein->setChecked(true);
    RadioButton_festschreiben_Nein->setChecked(true);
}

void TForm_System_ProgrammEnde::CornerButtonAbbrechenClick() { accept(); }

// Both answers are reset to Nein on every show, so each getter is false unless the user picked Ja
// this time.
bool TForm_System_ProgrammEnde::Sicherung() const { return RadioButton_Sicherung_Ja->isChecked(); }
bool TForm_System_ProgrammEnde::Festschreiben() const { return RadioButton_festschreiben_Ja->isChecked(); }
