/*
 * Runs the opening-balance dialog: the constructor builds a white left column with the account
 * label, the amount edit and OK/Abbrechen, plus a help panel whose heading FormShow retitles by
 * mode. On each show requested by the program (not by the window system), the dialog centres
 * itself, fills itself from Kontext according to StringStatusEroeffnen, and selects the amount.
 * betragLesen parses the amount twice: once when the edit loses focus (deferred through
 * eventFilter) and again on OK. OK then calls the write that fits the mode and closes, even if
 * that write failed.
 */
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"

#include "bookings/Finanzkonten.h"
#include "core/Eroeffnung.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

TForm_Buchung_Konto_Eroeffnen* Form_Buchung_Konto_Eroeffnen = nullptr;

namespace {

// Compared with m_k.StringStatusEroeffnen. For a mode that matches none of these three, FormShow
// leaves heading and fields as they are and OK calls no write.
const QString kEroeffnung = QStringLiteral("Eröffnung");
const QString kAendern = QStringLiteral("Ändern");
const QString kStornierung = QStringLiteral("Stornierung");

} // namespace

TForm_Buchung_Konto_Eroeffnen::TForm_Buchung_Konto_Eroeffnen(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_Buchung_Konto_Eroeffnen"), QSize(574, 239), QMargins(20, 24, 20, 20), 6);
    QWidget* links = frame.left;
    // Without autoFillBackground the palette's Window colour set below would not be painted behind
    // the left column.
    links->setAutoFillBackground(true);
    QPalette weiss = links->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    links->setPalette(weiss);

    TextKontoNr = ui::plainLabel(QStringLiteral("Eröffnungssaldo für Konto:"), links, QStringLiteral("TextKontoNr"));
    TextKontoNr->setFont(ui::arial(11));
    TextKontoBezeichnung = ui::plainLabel(QString(), links, QStringLiteral("TextKontoBezeichnung"));
    TextKontoBezeichnung->setFont(ui::arial(11, true));
    TextKontoBezeichnung->setWordWrap(true);
    QLabel* betragText = ui::plainLabel(QStringLiteral("Eröffnungssaldo (in €)"), links, QStringLiteral("TextEroeffnungssaldo"));
    betragText->setFont(ui::arial(10));
    EditEroeffnungssaldo = new QLineEdit(links);
    EditEroeffnungssaldo->setObjectName(QStringLiteral("EditEroeffnungssaldo"));
    EditEroeffnungssaldo->setFixedWidth(150);
    EditEroeffnungssaldo->setAlignment(Qt::AlignRight);
    // Lets eventFilter see the edit's FocusOut, which checks the amount as soon as the field is
    // left.
    EditEroeffnungssaldo->installEventFilter(this);

    CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), links, 120);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 120);
    ui::hauptknopf(CornerButtonOK);

    frame.column->addWidget(TextKontoNr);
    frame.column->addWidget(TextKontoBezeichnung);
    frame.column->addSpacing(10);
    frame.column->addWidget(betragText);
    frame.column->addWidget(EditEroeffnungssaldo);
    frame.column->addStretch(1);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addWidget(CornerButtonOK);
    knoepfe->addWidget(CornerButtonAbbrechen);
    knoepfe->addStretch(1);
    frame.column->addLayout(knoepfe);
    frame.row->addWidget(links, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Eröffnungssaldo eingeben"),
        {QStringLiteral("Bitte geben Sie links den Wert ein, den das Konto am 1. Januar des aktuellen Buchungsjahres hatte. "),
         QStringLiteral("Bei der Eröffnung von Bankkonten sollten Sie den Saldo des Kontoauszuges zum 1. Januar eingeben.")},
        275, this);
    // Kept so FormShow can retitle the heading for each mode.
    Text34Topic = panel->heading();
    Text34Topic->setObjectName(QStringLiteral("Text34Topic"));
    frame.row->addWidget(panel);

    ui::verbinden(CornerButtonOK, &QPushButton::clicked, this, &TForm_Buchung_Konto_Eroeffnen::CornerButtonOKClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Eroeffnen::CornerButtonAbbrechenClick);
}

void TForm_Buchung_Konto_Eroeffnen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring the window.
    // Skipping them keeps a restore from resetting the typed amount to "0".
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
        EditEroeffnungssaldo->setFocus();
        EditEroeffnungssaldo->selectAll();
    }
}

void TForm_Buchung_Konto_Eroeffnen::FormShow()
{
    // Only "Eröffnung" fills the label and amount here. For "Ändern" and "Stornierung" they come
    // from AusBuchungFuellen, which must run before the dialog is shown.
    const QString& modus = m_k.StringStatusEroeffnen;
    if (modus == kEroeffnung) {
        Text34Topic->setText(QStringLiteral("Eröffnungssaldo eingeben"));
        TextKontoBezeichnung->setText(QString::number(m_k.IntegerUebergabeKto) + QLatin1Char(' ') + m_k.StringUebergabeKtoBezeichnung);
        EditEroeffnungssaldo->setText(QStringLiteral("0"));
    } else if (modus == kAendern) {
        Text34Topic->setText(QStringLiteral("Eröffnungssaldo ändern"));
    } else if (modus == kStornierung) {
        Text34Topic->setText(QStringLiteral("Eröffnungssaldo korrigieren"));
    }
    TextKontoNr->setText(QStringLiteral("Eröffnungssaldo für Konto:"));
    // Set at every show, so OK and every cancel path leave this token unless a called write
    // replaces it.
    m_k.StringAbbruchSteuerung = Token::Konto_Eroeffnen_Abbrechen;
}

void TForm_Buchung_Konto_Eroeffnen::AusBuchungFuellen()
{
    // Rounded to cents before it is shown, so the edit never starts with sub-cent digits.
    EditEroeffnungssaldo->setText(m_dc.Query_BUCHUNGENBETRAG->asMoney().roundedToCents().toKurzform());
    TextKontoBezeichnung->setText(QString::number(m_dc.Query_BUCHUNGENFINANZKONTONUMMER->asInteger()) + QLatin1Char(' ')
                                  + m_dc.Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG->asString());
}

bool TForm_Buchung_Konto_Eroeffnen::betragLesen()
{
    QString text = EditEroeffnungssaldo->text();
    // "150,75-" is written "-150,75"
    if (text.endsWith(QLatin1Char('-'))) {
        text = QLatin1Char('-') + text.chopped(1);
        // Written back before parsing, so the edit shows the moved sign even if the parse then
        // fails.
        EditEroeffnungssaldo->setText(text);
    }
    const std::optional<Money> betrag = Money::parseEingabe(text);
    if (!betrag) {
        ui::message(QLatin1Char('"') + text + QStringLiteral("\" ist kein gültiger Wert, bitte korregieren Sie Ihre Eingabe."));
        return false;
    }
    // On success Kontext gets the parsed amount and the edit its short form. On failure neither
    // Kontext nor the edit text changes here.
    m_k.FloatEroeffnungsbetrag = *betrag;
    EditEroeffnungssaldo->setText(betrag->toKurzform());
    return true;
}

bool TForm_Buchung_Konto_Eroeffnen::EditEroeffnungssaldoExit()
{
    if (betragLesen())
        return true;
    // Clearing empties the edit, so the next read meets an empty text rather than the rejected
    // one.
    EditEroeffnungssaldo->clear();
    return false;
}

bool TForm_Buchung_Konto_Eroeffnen::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == EditEroeffnungssaldo && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        const QWidget* ziel = QApplication::focusWidget();
        // Another window or a popup is no leaving of the field; a click on a button is handled
        // by the button (OK reads the amount itself, "Abbrechen" writes nothing).
        const bool knopf = grund == Qt::MouseFocusReason && (ziel == CornerButtonOK || ziel == CornerButtonAbbrechen);
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && !knopf) {
            // Deferred with a zero timer so the focus change finishes before a message box can
            // open. isVisible skips the check when the dialog has closed in the meantime. On
            // failure the focus goes back to the edit, so the user cannot leave the field with a
            // bad amount.
            QTimer::singleShot(0, this, [this] {
                ui::ohneAusnahme([this] {
                    if (isVisible() && !EditEroeffnungssaldoExit())
                        EditEroeffnungssaldo->setFocus();
                });
            });
        }
    }
    // The event is always passed on, never consumed, so the edit still gets its own FocusOut
    // handling.
    return QDialog::eventFilter(watched, e);
}

void TForm_Buchung_Konto_Eroeffnen::CornerButtonOKClick()
{
    // A bad amount keeps the dialog open with the cursor in the edit, and no write is attempted.
    if (!betragLesen()) {
        EditEroeffnungssaldo->setFocus();
        return;
    }
    Ergebnis r;
    const QString& modus = m_k.StringStatusEroeffnen;
    if (modus == kEroeffnung)
        r = Kontoeroeffnung(m_dc, m_k);
    else if (modus == kAendern)
        r = Eroeffnung_Aendern(m_dc, m_k);
    else if (modus == kStornierung)
        r = Eroeffnung_Stornieren(m_dc, m_k);
    // After a failed write the dialog closes all the same: the caller shows what is stored.
    if (!r)
        ui::message(r.meldung());
    accept();
}

void TForm_Buchung_Konto_Eroeffnen::CornerButtonAbbrechenClick()
{
    m_k.StringAbbruchSteuerung = Token::Konto_Eroeffnen_Abbrechen;
    // QDialog::reject is called directly, because the overridden reject below comes back here.
    QDialog::reject();
}

void TForm_Buchung_Konto_Eroeffnen::reject() { CornerButtonAbbrechenClick(); }
