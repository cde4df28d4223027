/*
 * A dialog that switches the loaded club to another of its booking years. FormShow lists the years
 * newest first and presets the cancel token in Kontext::StringAbbruchSteuerung. With that preset,
 * any close without a choice reports "Jahr Abbrechen" to the caller. Opening a year calls
 * buchungsjahre::JahrOeffnen and sets "Jahr Aufrufen". "Neues Buchungsjahr anlegen" only sets its
 * token and leaves the work to the caller. The done override runs FormClose before the dialog
 * closes, so buchungsjahre::ErstesEroeffnetesKonto runs on accept, on reject and on a window close
 * alike.
 */
#include "clubs/Unit_System_Jahr_wechseln.h"

#include "clubs/Buchungsjahre.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

// Global instance pointer; it starts as null and nothing in this file assigns it.
TForm_System_Jahr_wechseln* Form_System_Jahr_wechseln = nullptr;

// dc and k are held by reference and must outlive the dialog.
TForm_System_Jahr_wechseln::TForm_System_Jahr_wechseln(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Jahr_wechseln"), QSize(640, 321), QMargins(20, 16, 20, 16), 6);
    auto* spalte = frame.column;
    QWidget* links = frame.left;

    TextVerein = ui::plainLabel(QString(), links, QStringLiteral("TextVerein"));
    TextVerein->setFont(ui::arial(14));
    ui::textfarbe(TextVerein, ui::DarkRed);
    spalte->addWidget(TextVerein);
    TextGridTopic = ui::plainLabel(QStringLiteral("Vorhandene Buchungsjahre"), links, QStringLiteral("TextGridTopic"));
    TextGridTopic->setFont(ui::arial(10));
    spalte->addWidget(TextGridTopic);
    // The list has a fixed width of 200 and stretch factor 1 in the column, so it takes the spare
    // height above the buttons.
    ListBoxBuchungsjahre = new QListWidget(links);
    ListBoxBuchungsjahre->setObjectName(QStringLiteral("ListBoxBuchungsjahre"));
    ListBoxBuchungsjahre->setFixedWidth(200);
    ListBoxBuchungsjahre->setFont(ui::arial(11));
    spalte->addWidget(ListBoxBuchungsjahre, 1);

    CornerButtonJahroeffnen = ui::cornerButton(QStringLiteral("ausgewähltes Jahr öffnen"), QStringLiteral("CornerButtonJahroeffnen"), links, 300);
    CornerButtonNeuesJahrAnlegen =
        ui::cornerButton(QStringLiteral("Neues Buchungsjahr anlegen"), QStringLiteral("CornerButtonNeuesJahrAnlegen"), links, 300);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 300);
    // The buttons are added in the order open, new year, cancel, below the list.
    for (QPushButton* b : {CornerButtonJahroeffnen, CornerButtonNeuesJahrAnlegen, CornerButtonAbbrechen})
        spalte->addWidget(b);
    // Enter in the list opens the marked year, as a double click does.
    ui::hauptknopf(CornerButtonJahroeffnen);
    // Stretch factor 1 gives any extra width to the left pane beside the help panel.
    frame.row->addWidget(links, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Buchungsjahr wechseln"),
        {QStringLiteral("Die Liste auf der linken Seite enthält alle angelegten Buchhaltungsjahre des aktuell geladenen Vereins."),
         QStringLiteral("Wählen Sie das Buchungsjahr aus, in das Sie wechseln wollen und klicken Sie auf \"ausgewähltes Jahr "
                        "öffnen\", um das entsprechende Jahr aufzurufen."),
         QStringLiteral("Um ein neues Buchungsjahr anzulegen, klicken Sie auf den Button \"Neues Jahr anlegen\".")},
        275, this);
    panel->heading()->setObjectName(QStringLiteral("Text34Topic"));
    frame.row->addWidget(panel);

    ui::verbinden(CornerButtonJahroeffnen, &QPushButton::clicked, this, &TForm_System_Jahr_wechseln::CornerButtonJahroeffnenClick);
    ui::verbinden(CornerButtonNeuesJahrAnlegen, &QPushButton::clicked, this, &TForm_System_Jahr_wechseln::CornerButtonNeuesJahrAnlegenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Jahr_wechseln::CornerButtonAbbrechenClick);
    // A double click goes to the same slot as the open button. That slot reads the list's current
    // item rather than the clicked item; the click has already made the clicked item current.
    ui::verbinden(ListBoxBuchungsjahre, &QListWidget::itemDoubleClicked, this, &TForm_System_Jahr_wechseln::CornerButtonJahroeffnenClick);
}

void TForm_System_Jahr_wechseln::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows the program starts refill the list. A show from the window system keeps the
    // user's selection.
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Jahr_wechseln::FormShow()
{
    // Preset first, so that cancel, Esc or closing the window all report "Jahr Abbrechen".
    m_k.StringAbbruchSteuerung = Token::Jahr_Abbrechen;
    // a long name takes a smaller type first; what even that cuts shows whole as tooltip
    ui::gekuerzt(TextVerein, QStringLiteral("Verein: ") + m_k.StringAktVereinsname, 10);
    // The list is cleared first, so a second show does not list the years twice.
    ListBoxBuchungsjahre->clear();
    std::vector<int> jahre;
    // A failed read is only reported. The loop then lists whatever jahre holds, and the dialog
    // still opens.
    if (Ergebnis e = buchungsjahre::Jahre(m_dc, m_k.StringAktVereinsNummer, buchungsjahre::Folge::NeuesteZuerst, jahre); !e)
        ui::message(e.meldung());
    for (int j : jahre)
        ListBoxBuchungsjahre->addItem(QString::number(j));
    // Row 0 is the newest year. With no years there is no current item, and the open button then
    // does nothing.
    if (ListBoxBuchungsjahre->count() > 0)
        ListBoxBuchungsjahre->setCurrentRow(0);
    // Focus goes to the list, so Enter presses the main button and opens the marked year.
    ListBoxBuchungsjahre->setFocus();
}

void TForm_System_Jahr_wechseln::CornerButtonJahroeffnenClick()
{
    // Without a current item the dialog stays open, and the token stays "Jahr Abbrechen".
    const QListWidgetItem* gewaehlt = ListBoxBuchungsjahre->currentItem();
    if (!gewaehlt)
        return;
    // the year is opened even when its bounds cannot be read; the user is told why
    if (const Ergebnis r = buchungsjahre::JahrOeffnen(m_dc, m_k, gewaehlt->text().toInt()); !r)
        ui::message(r.meldung());
    // The item texts are the numbers FormShow wrote, so toInt gives the year back.
    m_k.StringAbbruchSteuerung = Token::Jahr_Aufrufen;
    accept();
}

void TForm_System_Jahr_wechseln::CornerButtonNeuesJahrAnlegenClick()
{
    // No year is created here; the caller reads this token and starts the new-year step itself.
    m_k.StringAbbruchSteuerung = Token::Neues_Jahr_anlegen;
    accept();
}

void TForm_System_Jahr_wechseln::CornerButtonAbbrechenClick() { reject(); }

// accept, reject, Esc and closing the window all end up here, so FormClose runs once on every way
// out, before QDialog::done hides the dialog.
void TForm_System_Jahr_wechseln::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TForm_System_Jahr_wechseln::FormClose()
{
    // A failure is only reported; the dialog still closes.
    if (Ergebnis e = buchungsjahre::ErstesEroeffnetesKonto(m_dc, m_k); !e)
        ui::message(e.meldung());
}
