/*
 * A dialog that brings the opening balances of the current booking year up to date from the
 * closing balances of the year before. The constructor builds the layout and connects the two
 * buttons. Every show the program starts refills the club and year texts from the shared Kontext.
 * "Durchführen" runs bestand::Bestanduebernahme for Kontext's current year, reports the outcome
 * and accepts; "Abbrechen" rejects. The data connection and the Kontext are held by reference and
 * are shared with the rest of the program.
 */
#include "clubs/Unit_System_Eroefnung_Aktualisieren.h"

#include "clubs/Bestandsuebernahme.h"
#include "core/Kontext.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

// Global instance pointer; it starts as null and nothing in this file assigns it.
TForm_System_Eroefnung_Aktualisieren* Form_System_Eroefnung_Aktualisieren = nullptr;

// dc and k are kept as references, so both must outlive the dialog. All the member pointers below
// are set here, before any slot can run.
TForm_System_Eroefnung_Aktualisieren::TForm_System_Eroefnung_Aktualisieren(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    // The frame supplies the left pane, its column layout and the row that holds the left pane and
    // the help panel; the rest of the constructor fills these.
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_System_Eroefnung_Aktualisieren"), QSize(640, 364), QMargins(20, 16, 20, 16), 4);
    QWidget* links = frame.left;
    auto* spalte = frame.column;
    // Builds a word-wrapped Arial label of the given point size in the left pane, so the longer
    // explanation lines break inside the column instead of widening it.
    const auto text = [links](const QString& t, const QString& name, int groesse) {
        QLabel* l = ui::plainLabel(t, links, name);
        l->setFont(ui::arial(groesse));
        l->setWordWrap(true);
        return l;
    };
    // The club and year labels start empty. FormShow fills them because the loaded club and year
    // can change between two shows of the same dialog.
    TextVerein = text(QString(), QStringLiteral("TextVerein"), 14);
    ui::textfarbe(TextVerein, ui::DarkRed);
    TextJahrAktuel = text(QString(), QStringLiteral("TextJahrAktuel"), 14);
    TextErkleuterungAktuell = text(QStringLiteral("(in diesem Jahr werden die Eröffnungsbestände korrigiert)"),
                                   QStringLiteral("TextErkleuterungAktuell"), 10);
    TextJahrVorjahr = text(QString(), QStringLiteral("TextJahrVorjahr"), 14);
    TextErleuterungVorjahr = text(QStringLiteral("(aus diesem Jahr werden die Schlussbestände ermittelt)"),
                                  QStringLiteral("TextErleuterungVorjahr"), 10);
    spalte->addWidget(TextVerein);
    spalte->addSpacing(18);
    spalte->addWidget(TextJahrAktuel);
    spalte->addWidget(TextErkleuterungAktuell);
    spalte->addSpacing(12);
    spalte->addWidget(TextJahrVorjahr);
    spalte->addWidget(TextErleuterungVorjahr);
    // The stretch takes up the spare height, so the two buttons sit at the foot of the column.
    spalte->addStretch(1);
    CornerButtonDurchfuehren = ui::cornerButton(QStringLiteral("Aktualisierung der Eröffnungswerte durchführen"),
                                                QStringLiteral("CornerButtonDurchfuehren"), links, 320);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 320);
    spalte->addWidget(CornerButtonDurchfuehren);
    spalte->addWidget(CornerButtonAbbrechen);
    // Stretch factor 1 gives any extra width to the left pane; the help panel keeps its own width.
    frame.row->addWidget(links, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Eröffnungswerte aktualisieren"),
        {QStringLiteral("Wenn Sie ein neues Buchungsjahr eröffnet haben und nachträglich noch Buchungen im alten Jahr vorgenommen "
                        "haben, können Sie mit dieser Funktion die Eröffnungswerte der Finanzkonten im neuen Jahr, auf Basis der "
                        "Schlussbestände des vorangegangenen Jahres, aktualisieren."),
         QStringLiteral("Noch nicht festgeschriebene Eröffnungswerte werden korrigiert. Sofern die Eröffnungsbuchungen im neuen Jahr "
                        "bereits festgeschrieben sind, werden die bisherigen Eröffnungsbuchungen automatisch storniert und mit den "
                        "neuen Werten erneut eingebucht."),
         QStringLiteral("Um die Buchhaltung übersichtlich zu halten, sind die stornierten Eröffnungsbuchungen und die dazugehörenden "
                        "Stornobuchungen ausschließlich im Journal \"Hauptbuch/GOBD\" einsehbar.")},
        275, this);
    // The panel heading gets the same object name, Text34Topic, that the other dialogs give their
    // help headings.
    panel->heading()->setObjectName(QStringLiteral("Text34Topic"));
    frame.row->addWidget(panel);

    ui::verbinden(CornerButtonDurchfuehren, &QPushButton::clicked, this, &TForm_System_Eroefnung_Aktualisieren::CornerButtonDurchfuehrenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Eroefnung_Aktualisieren::CornerButtonAbbrechenClick);
}

void TForm_System_Eroefnung_Aktualisieren::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only shows the program starts refill the texts.
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Eroefnung_Aktualisieren::FormShow()
{
    // a long name takes a smaller type first; what even that cuts shows whole as tooltip
    ui::gekuerzt(TextVerein, m_k.StringAktVereinsNummer + QLatin1Char(' ') + m_k.StringAktVereinsname, 10);
    // With IntegerAktJahr 2024 the labels read "Aktuelles Jahr: 2024" and "Vorangegangenes Jahr:
    // 2023".
    TextJahrAktuel->setText(QStringLiteral("Aktuelles Jahr: ") + QString::number(m_k.IntegerAktJahr));
    TextJahrVorjahr->setText(QStringLiteral("Vorangegangenes Jahr: ") + QString::number(m_k.IntegerAktJahr - 1));
}

void TForm_System_Eroefnung_Aktualisieren::CornerButtonDurchfuehrenClick()
{
    // The carry-over always runs for the current year of the Kontext. A true Ergebnis means
    // success; otherwise its meldung is shown. The dialog is accepted in both cases, so the dialog
    // result does not tell success from failure.
    const Ergebnis e = bestand::Bestanduebernahme(m_dc, m_k, m_k.IntegerAktJahr);
    ui::message(e ? QStringLiteral("Die Eröffnungswerte wurden erfolgreich aktualisiert.") : e.meldung());
    accept();
}

// Rejecting leaves every balance as it was.
void TForm_System_Eroefnung_Aktualisieren::CornerButtonAbbrechenClick() { reject(); }
