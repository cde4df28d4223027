/*
 * Builds the shared layout of the report selection dialogs: a period heading with start and end
 * date fields, a detail option made of two radio buttons, and a help panel on the right; a derived
 * dialog can add an account list below through kontenliste. The dialog filters the focus and key
 * events of both date fields. Entering a field rewrites its text through zeitraumfeld::betreten,
 * and leaving it checks the text through zeitraumfeld::verlassen against the shared context m_k.
 * Before a report is made, felderAbschliessen runs both exit checks, zeitraum reads the fields
 * back with the fiscal-year bounds as fallback, and abschluss either shows a load's error or
 * accepts the dialog.
 */
#include "reports/Berichtsauswahl.h"

#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Formate.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/GridLink.h"
#include "reports/Zeitraumfeld.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A plain label set in ui::arial(11, true), used for each section heading of the dialog.
QLabel* ueberschrift(const QString& text, QWidget* parent, const QString& name)
{
    QLabel* l = ui::plainLabel(text, parent, name);
    l->setFont(ui::arial(11, true));
    return l;
}

// Focus that moves because a message box or another window comes up is no entering or leaving.
bool nebenbei(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }

} // namespace

// dialogFrame supplies the left widget, its vertical column and the outer row; the help panel is
// appended to that row last, to the right of the left widget.
TBerichtsauswahl::TBerichtsauswahl(TForm_DataCon& dc, Kontext& k, const Aussehen& a, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
    , m_startHinweis(a.startHinweis)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, a.name, a.groesse, QMargins(20, 20, 16, 20), 6);
    setWindowTitle(QString());
    // Only a resizable look resets the flags to a plain dialog, opens the size limits to the full
    // range and applies the starting size again; otherwise the size set up by dialogFrame stays.
    if (a.groessenveraenderbar) {
        setWindowFlags(Qt::Dialog);
        setMinimumSize(QSize(0, 0));
        setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        resize(a.groesse);
    }
    QWidget* links = frame.left;
    m_spalte = frame.column;

    m_spalte->addWidget(ueberschrift(a.zeitraumTitel, links, QStringLiteral("TextZeitraum")));
    auto* felder = new QHBoxLayout;
    felder->setSpacing(12);
    // Each call adds one column holding a caption and a line edit 120 pixels wide that takes ten
    // characters at most, and returns the edit so it can be kept in its member.
    auto feld = [links, felder](const QString& beschriftung, const QString& labelName, const QString& name) {
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(2);
        spalte->addWidget(ui::plainLabel(beschriftung, links, labelName));
        auto* e = new QLineEdit(links);
        e->setObjectName(name);
        e->setFixedWidth(120);
        e->setMaxLength(10);
        spalte->addWidget(e);
        felder->addLayout(spalte);
        return e;
    };
    EditZeitraumvon = feld(QStringLiteral("Buchungen vom (Startdatum):"), QStringLiteral("LabelZeitraumvon"), QStringLiteral("EditZeitraumvon"));
    EditZeitraumBis = feld(QStringLiteral("Buchungen bis (Enddatum):"), QStringLiteral("LabelZeitraumBis"), QStringLiteral("EditZeitraumBis"));
    felder->addStretch(1);
    m_spalte->addLayout(felder);
    // A start hint makes the start field read only; entering it then shows the hint instead of
    // running the date completion.
    EditZeitraumvon->setReadOnly(!a.startHinweis.isEmpty());
    // Only the end field gets the validator: digits and dots in any number, so an empty text is
    // accepted too.
    if (a.nurDatumszeichen)
        EditZeitraumBis->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), EditZeitraumBis));
    // Without the filter, eventFilter would never see these fields' focus changes or their Enter
    // key.
    for (QLineEdit* e : {EditZeitraumvon, EditZeitraumBis})
        e->installEventFilter(this);

    m_spalte->addSpacing(8);
    m_spalte->addWidget(ueberschrift(QStringLiteral("Anzeigeoptionen zu den Vereinsbereichen"), links, QStringLiteral("TextAnzeigeoptionen")));
    RadioButtonMitDetail = new QRadioButton(QStringLiteral("Mit Details (Vereinsbereichen anzeigen)"), links);
    RadioButtonMitDetail->setObjectName(QStringLiteral("RadioButtonMitDetail"));
    RadioButtonOhneDetail = new QRadioButton(QStringLiteral("Ohne Details (Vereinsbereiche nicht anzeigen)"), links);
    RadioButtonOhneDetail->setObjectName(QStringLiteral("RadioButtonOhneDetail"));
    // Details are preselected, so mitDetails returns true until the other button is chosen.
    RadioButtonMitDetail->setChecked(true);
    m_spalte->addWidget(RadioButtonMitDetail);
    m_spalte->addWidget(RadioButtonOhneDetail);
    ui::pfeilwahl({RadioButtonMitDetail, RadioButtonOhneDetail});
    m_spalte->addSpacing(8);

    frame.row->addWidget(links, 1);
    frame.row->addWidget(new ui::HelpPanel(a.hilfeTitel, a.hilfe, 240, this));
}

QTableView* TBerichtsauswahl::kontenliste(db::Query& query, const QString& nummer, const QString& bezeichnung, ui::GridLink** link)
{
    // No member keeps the left widget, so it is recovered as the start field's parent; it is the
    // same parent the constructor gave both fields.
    QWidget* links = EditZeitraumvon->parentWidget();
    m_spalte->addWidget(ueberschrift(QStringLiteral("Kontenauswahl"), links, QStringLiteral("TextKontenauswahl")));
    auto* grid = new QTableView(links);
    grid->setObjectName(QStringLiteral("StringGrid_KontenAuswahl"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->setFont(ui::arial(9));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(21);
    // The width is the two column widths passed to setSpalten below, 65 and 215, plus 22, giving
    // 302 pixels.
    grid->setFixedWidth(65 + 215 + 22);
    new ui::ListenKopf(grid);
    // the marked account stays visible while a button has the focus
    QPalette gp = grid->palette();
    // Copying the active highlight colours into the inactive group keeps the selected row coloured
    // the same when the grid loses focus.
    gp.setColor(QPalette::Inactive, QPalette::Highlight, gp.color(QPalette::Active, QPalette::Highlight));
    gp.setColor(QPalette::Inactive, QPalette::HighlightedText, gp.color(QPalette::Active, QPalette::HighlightedText));
    grid->setPalette(gp);
    // With stretch factor 1 the grid takes the column's spare height.
    m_spalte->addWidget(grid, 1);
    *link = new ui::GridLink(query, this);
    (*link)->setSpalten({{nummer, QStringLiteral(" Nr."), 65}, {bezeichnung, QStringLiteral(" Bezeichnung"), 215}});
    (*link)->anbinden(grid);
    (*link)->setActive(false);
    // The link comes back through the out parameter, so link must point at writable storage; the
    // link is created inactive, and the caller decides when it shows rows.
    return grid;
}

void TBerichtsauswahl::zeitraumVorbelegen()
{
    // Both fields start at the fiscal-year bounds in the shared context, the same values zeitraum
    // falls back to.
    EditZeitraumvon->setText(formats::formatDate(m_k.WirtschaftsJahresbegin));
    EditZeitraumBis->setText(formats::formatDate(m_k.WirtschaftsJahresende));
    // The cancel token is written into the shared context here, so code reading
    // StringAbbruchSteuerung after the dialog sees Abbruch unless something replaces it first.
    m_k.StringAbbruchSteuerung = Token::Abbruch;
}

void TBerichtsauswahl::betreten(QLineEdit* feld)
{
    // The completed text replaces the field's text and is selected at once; the zero-delay timer
    // below selects it a second time.
    feld->setText(zeitraumfeld::betreten(feld->text()));
    feld->selectAll();
    // A click into the field places the cursor after the focus came; what is typed then is
    // to replace the four digits, not to follow them.
    QTimer::singleShot(0, feld, [feld] {
        // If the focus has already moved on when the timer fires, the selection is left alone.
        if (feld->hasFocus())
            feld->selectAll();
    });
}

bool TBerichtsauswahl::verlassen(QLineEdit* feld, const QDate& grenze)
{
    // An empty result means the text was rejected; otherwise the returned date is written back in
    // the standard date format.
    const std::optional<QDate> d = zeitraumfeld::verlassen(m_k, feld->text());
    if (!d) {
        // the bound first, so that the field never holds a half-typed date behind the message
        feld->setText(formats::formatDate(grenze));
        // Example: leaving the end field with a rejected text puts
        // formatDate(WirtschaftsJahresende) into it, shows the date hint and returns false.
        ui::message(wirtschaftsjahr::Datumshinweis());
        return false;
    }
    feld->setText(formats::formatDate(*d));
    return true;
}

void TBerichtsauswahl::EditZeitraumvonEnter()
{
    // With a hint set, the read-only start field only shows the message and its text is not
    // touched.
    if (!m_startHinweis.isEmpty()) {
        ui::message(m_startHinweis);
        return;
    }
    betreten(EditZeitraumvon);
}

bool TBerichtsauswahl::EditZeitraumvonExit()
{
    // A fixed start field is never checked, so it always counts as accepted.
    if (!m_startHinweis.isEmpty())
        return true;
    return verlassen(EditZeitraumvon, m_k.WirtschaftsJahresbegin);
}

void TBerichtsauswahl::EditZeitraumBisEnter() { betreten(EditZeitraumBis); }

bool TBerichtsauswahl::EditZeitraumBisExit() { return verlassen(EditZeitraumBis, m_k.WirtschaftsJahresende); }

// Only the two date fields are handled here; every other object and event goes on to QDialog.
bool TBerichtsauswahl::eventFilter(QObject* o, QEvent* e)
{
    if (o == EditZeitraumvon || o == EditZeitraumBis) {
        const bool start = o == EditZeitraumvon;
        switch (e->type()) {
        case QEvent::FocusIn:
            // Focus changes caused by a popup or by window activation are ignored, so a message
            // box shown by verlassen does not set off a second enter or exit on the same field.
            if (!nebenbei(static_cast<QFocusEvent*>(e)->reason()))
                start ? EditZeitraumvonEnter() : EditZeitraumBisEnter();
            break;
        case QEvent::FocusOut:
            // The exit result is discarded here: a rejection has already shown its message and put
            // the bound back.
            if (!nebenbei(static_cast<QFocusEvent*>(e)->reason()))
                start ? EditZeitraumvonExit() : EditZeitraumBisExit();
            break;
        case QEvent::KeyPress: {
            // Enter moves on to the next field, as Tab does.
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true keeps Enter and Return away from the field and from the dialog,
                // so the key moves focus and no default button fires.
                focusNextChild();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TBerichtsauswahl::felderAbschliessen()
{
    // What was typed and not yet left is completed now; a complete date of the year stays.
    const bool start = EditZeitraumvonExit();
    // The start check is stored before the && so that both fields are always checked, even when
    // the start field fails. Example: start rejected, end accepted gives false with one message.
    return EditZeitraumBisExit() && start;
}

berichte::Zeitraum TBerichtsauswahl::zeitraum() const
{
    // A field whose text does not parse yields its fiscal-year bound instead.
    return {formats::parseDate(EditZeitraumvon->text()).value_or(m_k.WirtschaftsJahresbegin),
            formats::parseDate(EditZeitraumBis->text()).value_or(m_k.WirtschaftsJahresende)};
}

bool TBerichtsauswahl::mitDetails() const { return RadioButtonMitDetail->isChecked(); }

void TBerichtsauswahl::abschluss(const berichte::Ergebnis& e)
{
    // A failed result shows its error text and leaves the dialog open for another try.
    if (!e) {
        ui::message(e.fehler);
        return;
    }
    accept();
}
