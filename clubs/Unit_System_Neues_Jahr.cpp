/*
 * A two-step wizard on a QStackedWidget that creates a new booking year for the loaded club.
 * FormShow loads the existing years in ascending order into m_jahre, proposes the newest year + 1
 * and shows step 1. Step 1's OK checks the typed year with buchungsjahre::NeuesJahrPruefen, stores
 * it in m_neuesJahr (0 until then) and switches to step 2. Step 2 either copies the chart of a
 * chosen year, with an optional carry-over of closing balances, or builds a fresh chart from a
 * template club type. The cancel token is preset on each show and becomes "Jahr wechseln" only
 * after a year has been created.
 */
#include "clubs/Unit_System_Neues_Jahr.h"

#include "clubs/Buchungsjahre.h"
#include "clubs/Unit_System_Registrier.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>

// Global instance pointer; it starts as null and nothing in this file assigns it.
TForm_System_Neues_Jahr* Form_System_Neues_Jahr = nullptr;

namespace {

// The "Ja" caption is this prefix, then a run of blanks, then the rest of the text. The year combo
// box is laid over the blank run. Its position is measured from this prefix and its width from 25
// blanks, so the prefix, the blank run and that measurement must change together.
const QString kVorJahr = QStringLiteral("Ja, Kontenplan aus dem Jahr: ");
const QString kJaText = kVorJahr + QStringLiteral("                         übernehmen (empfohlen)");

// Helper for the dark red 14-point headings of both steps. Each heading starts empty and gets its
// text later.
QLabel* ueberschrift(QWidget* parent, const QString& name)
{
    QLabel* l = ui::textLabel(QString(), parent, name, 14);
    ui::textfarbe(l, ui::DarkRed);
    return l;
}

} // namespace

// dc and k are held by reference and must outlive the dialog. The two step pages are built first;
// the signals are connected last.
TForm_System_Neues_Jahr::TForm_System_Neues_Jahr(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    // The frame has zero margins because each step page sets its own margins.
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Neues_Jahr"), QSize(630, 325), QMargins(0, 0, 0, 0), 0);
    // Both step pages live in this stacked widget. FormShow and OK reach it again through each
    // page's parentWidget to switch between the steps.
    auto* schritte = new QStackedWidget(frame.left);
    frame.column->addWidget(schritte);
    frame.row->addWidget(frame.left, 1);

    // Step 1: the year
    RectangleNeuesjahr1 = new QWidget(schritte);
    // The step 1 page: club heading, year field, OK and Abbrechen buttons, and a help panel on the
    // right.
    RectangleNeuesjahr1->setObjectName(QStringLiteral("RectangleNeuesjahr1"));
    {
        auto* zeile = new QHBoxLayout(RectangleNeuesjahr1);
        zeile->setContentsMargins(0, 0, 0, 0);
        auto* links = new QWidget(RectangleNeuesjahr1);
        auto* spalte = new QVBoxLayout(links);
        spalte->setContentsMargins(20, 16, 20, 16);
        spalte->setSpacing(6);
        TextVerein2 = ueberschrift(links, QStringLiteral("TextVerein2"));
        spalte->addWidget(TextVerein2);
        spalte->addSpacing(20);
        spalte->addWidget(ui::textLabel(QStringLiteral("Neu zu eröffnendes Jahr"), links, QStringLiteral("LabelNeuesJahr")));
        EditNeuesJahr = new QLineEdit(links);
        EditNeuesJahr->setObjectName(QStringLiteral("EditNeuesJahr"));
        EditNeuesJahr->setFixedWidth(120);
        // The validator accepts digits only, at most 10 of them. The pattern "[0-9]*" also accepts
        // an empty field, so NeuesJahrPruefen must handle empty text.
        EditNeuesJahr->setMaxLength(10);
        EditNeuesJahr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditNeuesJahr));
        // The event filter runs the year check when the field loses focus.
        EditNeuesJahr->installEventFilter(this);
        spalte->addWidget(EditNeuesJahr);
        spalte->addStretch(1);
        auto* knoepfe = new QHBoxLayout();
        CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), links, 120);
        CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 120);
        knoepfe->addWidget(CornerButtonOK);
        knoepfe->addWidget(CornerButtonAbbrechen);
        ui::hauptknopf(CornerButtonOK);
        knoepfe->addStretch(1);
        spalte->addLayout(knoepfe);
        zeile->addWidget(links, 1);
        auto* panel = new ui::HelpPanel(QStringLiteral("Neues Jahr anlegen"),
                                        {QStringLiteral("Bitte geben Sie links im Eingabefeld das Buchungsjahr ein, welches Sie "
                                                        "eröffnen wollen.")},
                                        275, RectangleNeuesjahr1);
        panel->heading()->setObjectName(QStringLiteral("Text34Topic"));
        zeile->addWidget(panel);
    }
    schritte->addWidget(RectangleNeuesjahr1);

    // Step 2: chart and carry-over
    RectangleNeuesJahr2 = new QWidget(schritte);
    // The step 2 page has no help panel; it fills the whole width.
    RectangleNeuesJahr2->setObjectName(QStringLiteral("RectangleNeuesJahr2"));
    {
        auto* spalte = new QVBoxLayout(RectangleNeuesJahr2);
        spalte->setContentsMargins(20, 14, 20, 14);
        spalte->setSpacing(5);
        TextNeuesJahr = ueberschrift(RectangleNeuesJahr2, QStringLiteral("TextNeuesJahr"));
        spalte->addWidget(TextNeuesJahr);
        spalte->addWidget(ui::textLabel(QStringLiteral("Möchten Sie den Kontenplan aus dem Vorjahr übernehmen ?"), RectangleNeuesJahr2, QStringLiteral("Label7")));
        RadioButtonKontenplanJa = new QRadioButton(kJaText, RectangleNeuesJahr2);
        RadioButtonKontenplanJa->setObjectName(QStringLiteral("RadioButtonKontenplanJa"));
        RadioButtonKontenplanJa->setFont(ui::arial(10));
        RadioButtonKontenplanJa->setFixedHeight(28);
        // the year list sits in the blank run of the caption
        ComboBoxJahre = new QComboBox(RadioButtonKontenplanJa);
        ComboBoxJahre->setObjectName(QStringLiteral("ComboBoxJahre"));
        {
            const QFontMetrics fm(RadioButtonKontenplanJa->font());
            QStyle* st = RadioButtonKontenplanJa->style();
            // x is the indicator width plus the label spacing plus the width of the prefix. For
            // example, 13 + 4 + 180 places the box 197 pixels from the left edge of the radio
            // button.
            const int x = st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing)
                + fm.horizontalAdvance(kVorJahr);
            const int breite = fm.horizontalAdvance(QString(25, QLatin1Char(' ')));
            // The box sits 1 pixel down and is 26 high, inside the radio button's fixed height of
            // 28. The width is at least 70, even when 25 blanks measure narrower in the caption's
            // font.
            ComboBoxJahre->setGeometry(x, 1, qMax(breite, 70), 26);
        }
        // The filter catches a mouse press on the combo box so that the "Ja" radio button gets
        // selected.
        ComboBoxJahre->installEventFilter(this);
        spalte->addWidget(RadioButtonKontenplanJa);
        RadioButtonKontenplanNein = new QRadioButton(QStringLiteral("Nein, neuen Kontenplan anlegen (Kontenplan im folgenden Rollbalken auswählen)"),
                                                     RectangleNeuesJahr2);
        RadioButtonKontenplanNein->setObjectName(QStringLiteral("RadioButtonKontenplanNein"));
        RadioButtonKontenplanNein->setFont(ui::arial(10));
        spalte->addWidget(RadioButtonKontenplanNein);
        ComboBoxVereinsartJahr = new QComboBox(RectangleNeuesJahr2);
        ComboBoxVereinsartJahr->setObjectName(QStringLiteral("ComboBoxVereinsartJahr"));
        ComboBoxVereinsartJahr->setFixedWidth(300);
        // The same applies here: a press on the template list selects "Nein".
        ComboBoxVereinsartJahr->installEventFilter(this);
        auto* art = new QHBoxLayout();
        // The 24-pixel left margin indents the template list under the "Nein" radio button.
        art->setContentsMargins(24, 0, 0, 0);
        art->addWidget(ComboBoxVereinsartJahr);
        art->addStretch(1);
        spalte->addLayout(art);
        spalte->addSpacing(8);
        spalte->addWidget(ui::textLabel(QStringLiteral("Möchten Sie die Schlussbestände auf den Finanzkonten des Vorjahrs als "
                                              "Eröffnungsbestände im neuen Jahr übernehmen?"),
                               RectangleNeuesJahr2, QStringLiteral("Label2")));
        // The checkbox gets its text and state from saldenSchalter each time the choice or the
        // source year changes.
        CheckBoxSalden = new QCheckBox(RectangleNeuesJahr2);
        CheckBoxSalden->setObjectName(QStringLiteral("CheckBoxSalden"));
        CheckBoxSalden->setFont(ui::arial(10));
        spalte->addWidget(CheckBoxSalden);
        spalte->addStretch(1);
        auto* knoepfe = new QHBoxLayout();
        CornerButton1 = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButton1"), RectangleNeuesJahr2, 120);
        CornerButton2 = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButton2"), RectangleNeuesJahr2, 120);
        knoepfe->addWidget(CornerButton1);
        knoepfe->addWidget(CornerButton2);
        // On step 2 Enter presses this OK button.
        ui::hauptknopf(CornerButton1);
        knoepfe->addStretch(1);
        spalte->addLayout(knoepfe);
    }
    schritte->addWidget(RectangleNeuesJahr2);

    ui::verbinden(CornerButtonOK, &QPushButton::clicked, this, &TForm_System_Neues_Jahr::CornerButtonOKClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Neues_Jahr::CornerButtonAbbrechenClick);
    ui::verbinden(RadioButtonKontenplanJa, &QRadioButton::clicked, this, &TForm_System_Neues_Jahr::RadioButtonKontenplanJaClick);
    ui::verbinden(RadioButtonKontenplanNein, &QRadioButton::clicked, this, &TForm_System_Neues_Jahr::RadioButtonKontenplanNeinClick);
    // Each change of the source year re-evaluates the carry-over. FormShow and step 1's OK block
    // this signal while they refill or preselect.
    ui::verbinden(ComboBoxJahre, &QComboBox::currentIndexChanged, this, &TForm_System_Neues_Jahr::ComboBoxJahreChange);
    ui::verbinden(CornerButton1, &QPushButton::clicked, this, &TForm_System_Neues_Jahr::CornerButton1Click);
    ui::verbinden(CornerButton2, &QPushButton::clicked, this, &TForm_System_Neues_Jahr::CornerButton2Click);
}

void TForm_System_Neues_Jahr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

bool TForm_System_Neues_Jahr::eventFilter(QObject* o, QEvent* e)
{
    // Step 1's year check on leaving the edit field.
    if (o == EditNeuesJahr && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        // Leaving towards "Abbrechen", or because a message box opens, is no leaving of the field.
        const bool verlassen = grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason || grund == Qt::MouseFocusReason;
        // Only Tab, Backtab and mouse focus changes count. The check is also skipped once step 1
        // is hidden, because switching to step 2 takes the focus away as well.
        if (verlassen && QApplication::focusWidget() != CornerButtonAbbrechen && !RectangleNeuesjahr1->isHidden())
            EditNeuesJahrExit();
    }
    // A press on either combo box first selects its radio button. The event is not consumed, so
    // the combo box still opens.
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == ComboBoxJahre)
            ComboBoxJahreClick();
        else if (o == ComboBoxVereinsartJahr)
            ComboBoxVereinsartJahrClick();
    }
    return QDialog::eventFilter(o, e);
}

void TForm_System_Neues_Jahr::FormShow()
{
    // The token is preset as "Jahr Abbrechen". m_neuesJahr is reset, so step 2 cannot create a
    // year that was accepted during an earlier show.
    m_k.StringAbbruchSteuerung = Token::Jahr_Abbrechen;
    m_neuesJahr = 0;
    // Ascending order makes back() the newest year. With 2022 and 2023 the field proposes 2024;
    // with no years it stays empty. A failed read is only reported.
    if (Ergebnis e = buchungsjahre::Jahre(m_dc, m_k.StringAktVereinsNummer, buchungsjahre::Folge::Aufsteigend, m_jahre); !e)
        ui::message(e.meldung());
    EditNeuesJahr->setText(m_jahre.empty() ? QString() : QString::number(m_jahre.back() + 1));
    {
        // Signals are blocked so that refilling the combo box does not run saldenSchalter before a
        // year has been accepted.
        const QSignalBlocker still(ComboBoxJahre);
        ComboBoxJahre->clear();
        for (int j : m_jahre)
            ComboBoxJahre->addItem(QString::number(j));
    }
    ui::gekuerzt(TextVerein2, m_k.StringAktVereinsNummer + QLatin1Char(' ') + m_k.StringAktVereinsname);
    // Every show starts at step 1, even if the last one ended on step 2.
    static_cast<QStackedWidget*>(RectangleNeuesjahr1->parentWidget())->setCurrentWidget(RectangleNeuesjahr1);
    ComboBoxVereinsartJahr->clear();
    ComboBoxVereinsartJahr->addItems(TForm_System_Registrier::Vereinsarten());
    // Index -1 leaves no template preselected.
    ComboBoxVereinsartJahr->setCurrentIndex(-1);
    EditNeuesJahr->setFocus();
}

// Clears the field, shows the reason and puts the focus back into the field, so the user types the
// year again.
void TForm_System_Neues_Jahr::jahrAblehnen(const QString& meldung)
{
    EditNeuesJahr->clear();
    ui::message(meldung);
    EditNeuesJahr->setFocus();
}

// Returns true when NeuesJahrPruefen returns an empty message. The year it parses is dropped here;
// only step 1's OK stores it.
bool TForm_System_Neues_Jahr::EditNeuesJahrExit()
{
    int jahr = 0;
    const QString meldung = buchungsjahre::NeuesJahrPruefen(EditNeuesJahr->text(), m_jahre, jahr);
    if (meldung.isEmpty())
        return true;
    jahrAblehnen(meldung);
    return false;
}

void TForm_System_Neues_Jahr::CornerButtonOKClick()
{
    // All checks again, whatever the focus did: an existing year never reaches step 2.
    int jahr = 0;
    // The same check as on leaving the field. The parsed year is written to jahr only when the
    // message is empty.
    const QString meldung = buchungsjahre::NeuesJahrPruefen(EditNeuesJahr->text(), m_jahre, jahr);
    if (!meldung.isEmpty()) {
        jahrAblehnen(meldung);
        return;
    }
    // This is the only place that sets m_neuesJahr to a year, so step 2 can only act on a year
    // that passed the check.
    m_neuesJahr = jahr;
    TextNeuesJahr->setText(QStringLiteral("Buchungsjahr ") + QString::number(jahr) + QStringLiteral(" neu anlegen"));
    {
        const QSignalBlocker still(ComboBoxJahre);
        // The year before the new one is preselected; if it is missing, the last and newest year
        // is. With years 2019 to 2023 and new year 2025, 2023 is chosen. With no years, count - 1
        // is -1 and nothing is selected.
        const int vorjahr = ComboBoxJahre->findText(QString::number(jahr - 1));
        ComboBoxJahre->setCurrentIndex(vorjahr >= 0 ? vorjahr : ComboBoxJahre->count() - 1);
    }
    static_cast<QStackedWidget*>(RectangleNeuesJahr2->parentWidget())->setCurrentWidget(RectangleNeuesJahr2);
    // setChecked does not emit clicked, so the handler is called directly to set the enabled
    // states and the checkbox.
    RadioButtonKontenplanJa->setChecked(true);
    RadioButtonKontenplanJaClick();
}

void TForm_System_Neues_Jahr::CornerButtonAbbrechenClick() { reject(); }
void TForm_System_Neues_Jahr::CornerButton2Click() { reject(); }

// The carry-over is offered only when the chart is copied and the source year directly precedes
// the new year. New year 2024 with source 2023 enables and ticks the box; source 2022 disables it
// and clears it.
void TForm_System_Neues_Jahr::saldenSchalter()
{
    const bool angeboten = RadioButtonKontenplanJa->isChecked() && ComboBoxJahre->currentIndex() >= 0
        && ComboBoxJahre->currentText().toInt() + 1 == m_neuesJahr;
    CheckBoxSalden->setEnabled(angeboten);
    // The box is ticked whenever it becomes enabled, so every change of the source year re-ticks
    // it.
    CheckBoxSalden->setChecked(angeboten);
    CheckBoxSalden->setText(angeboten ? QStringLiteral("Ja, Eröffnungsbestände im neuen Jahr automatisch aus ") + ComboBoxJahre->currentText()
                                            + QStringLiteral(" übernehmen.")
                                      : QStringLiteral("Bestandsübernahme aus Vorjahr nur möglich, wenn Kontenplan aus dem Vorjahr "
                                                       "übernommen wird."));
}

// Copy mode enables the year list and disables the template list.
void TForm_System_Neues_Jahr::RadioButtonKontenplanJaClick()
{
    ComboBoxJahre->setEnabled(true);
    ComboBoxVereinsartJahr->setEnabled(false);
    saldenSchalter();
}

// Template mode does the reverse. The carry-over then switches off, because "Ja" is unchecked.
void TForm_System_Neues_Jahr::RadioButtonKontenplanNeinClick()
{
    ComboBoxVereinsartJahr->setEnabled(true);
    ComboBoxJahre->setEnabled(false);
    saldenSchalter();
}

void TForm_System_Neues_Jahr::ComboBoxJahreChange() { saldenSchalter(); }

// Called from the filter's mouse press; it switches to copy mode unless that mode is already on.
void TForm_System_Neues_Jahr::ComboBoxJahreClick()
{
    if (!RadioButtonKontenplanJa->isChecked()) {
        RadioButtonKontenplanJa->setChecked(true);
        RadioButtonKontenplanJaClick();
    }
}

// Called from the filter's mouse press; it switches to template mode unless that mode is already
// on.
void TForm_System_Neues_Jahr::ComboBoxVereinsartJahrClick()
{
    if (!RadioButtonKontenplanNein->isChecked()) {
        RadioButtonKontenplanNein->setChecked(true);
        RadioButtonKontenplanNeinClick();
    }
}

// Without a year accepted in step 1 nothing happens.
void TForm_System_Neues_Jahr::CornerButton1Click()
{
    if (m_neuesJahr == 0)
        return;
    if (RadioButtonKontenplanNein->isChecked()) {
        // Template mode needs a selected entry in the template list.
        if (ComboBoxVereinsartJahr->currentIndex() <= 0) {
            ui::message(QStringLiteral("Bitte wählen Sie einen Kontenplan im Rollbalken aus"));
            return;
        }
        // KontenplanAusVorlage creates the year with a chart filled by the registration form's
        // Kontenplanfuellen. The callback reports false when that form does not exist. This path
        // carries no balances over.
        const Ergebnis e = buchungsjahre::KontenplanAusVorlage(
            m_dc, m_k, m_neuesJahr, ComboBoxVereinsartJahr->currentText(), [](const QString& art, const QString& nummer, int jahr) {
                return Form_System_Registrier && Form_System_Registrier->Kontenplanfuellen(art, nummer, jahr);
            });
        // On failure the dialog stays on step 2, so the user can choose again.
        if (!e) {
            ui::message(e.meldung());
            return;
        }
        // "Jahr wechseln" tells the caller to switch to the new year.
        m_k.StringAbbruchSteuerung = Token::Jahr_wechseln;
        ui::message(QStringLiteral("Das neue Buchungsjahr wurde angelegt."));
        accept();
        return;
    }

    // Copy mode needs a source year.
    if (ComboBoxJahre->currentIndex() < 0) {
        ui::message(QStringLiteral("Bitte wählen Sie das Jahr aus, dessen Kontenplan übernommen werden soll."));
        return;
    }
    // The chart and the carry-over are written together: a failure leaves no half year; a
    // refused carry-over keeps the year with its chart.
    QString ablehnung;
    // The combo box texts are the year numbers FormShow wrote.
    const int quelle = ComboBoxJahre->currentText().toInt();
    // read before the window is disabled for the work
    const bool uebernahme = CheckBoxSalden->isEnabled() && CheckBoxSalden->isChecked();
    Ergebnis e;
    {
        // arbeit shows the please-wait window until this block ends. Its frage() is passed into
        // the copy, and abgebrochen() is checked right after it.
        Geduldsarbeit arbeit(this);
        e = buchungsjahre::JahrAusKopieAnlegen(m_dc, m_k, m_neuesJahr, quelle, uebernahme, ablehnung, arbeit.frage());
        // the program ends now: no year was made, and no message holds the end up
        if (arbeit.abgebrochen())
            return;
        // a refused carry-over is told while the please-wait window is still up
        if (e && !ablehnung.isEmpty())
            ui::message(ablehnung);
    }
    // On failure the dialog stays open on step 2.
    if (!e) {
        ui::message(e.meldung());
        return;
    }
    // Set only after a successful copy. A refused carry-over still ends here, because the year and
    // its chart exist.
    m_k.StringAbbruchSteuerung = Token::Jahr_wechseln;
    ui::message(QStringLiteral("Das neue Buchungsjahr wurde angelegt."));
    accept();
}
