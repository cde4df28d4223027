/*
 * Builds and runs the dialog that registers a new club: name, number, current year and club type.
 * FormShow opens the club list, resets the fields and sets the answer token to the aborted value,
 * so every way out except a successful creation answers that. The OK button hands the four entries
 * to vereinsanlage::Pruefen, shows every refusal, and otherwise calls vereinsanlage::VereinAnlegen
 * with the year Pruefen produced. Only after that succeeds is the token switched to the success
 * value and the dialog accepted. The two public helpers forward to vereinsanlage and passwort.
 */
#include "clubs/Unit_System_Registrier.h"

#include "clubs/Passwort.h"
#include "clubs/Vereinsanlage.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_System_Registrier* Form_System_Registrier = nullptr;

namespace {

// Field captions share one font size so the four fields line up.
QLabel* feldLabel(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* l = ui::plainLabel(text, parent, name);
    l->setFont(ui::arial(11));
    return l;
}

} // namespace

// The list lives in vereinsanlage, so this combo box and the club creation read the same entries.
const QStringList& TForm_System_Registrier::Vereinsarten() { return vereinsanlage::Vereinsarten(); }

TForm_System_Registrier::TForm_System_Registrier(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Registrier"), QSize(817, 437), QMargins(30, 30, 30, 30), 4);
    auto* zeile = frame.row;
    auto* links = frame.left;
    auto* spalte = frame.column;

    EditVereinsname = new QLineEdit(links);
    EditVereinsname->setObjectName(QStringLiteral("EditVereinsname"));
    EditVereinsname->setFixedWidth(354);
    // Name and number are capped by the limits of vereinsanlage, and the counters show typed
    // length against them.
    EditVereinsname->setMaxLength(vereinsanlage::NameLaenge);
    EditVereinsnummer = new QLineEdit(links);
    EditVereinsnummer->setObjectName(QStringLiteral("EditVereinsnummer"));
    EditVereinsnummer->setFixedWidth(129);
    EditVereinsnummer->setMaxLength(vereinsanlage::NummerLaenge);
    EditJahr = new QLineEdit(links);
    EditJahr->setObjectName(QStringLiteral("EditJahr"));
    EditJahr->setFixedWidth(129);
    ComboBoxVereinsart = new QComboBox(links);
    ComboBoxVereinsart->setObjectName(QStringLiteral("ComboBoxVereinsart"));
    ComboBoxVereinsart->setFixedWidth(288);
    // Index 0 is the prompt entry; FormShow selects it again on each show.
    ComboBoxVereinsart->addItems(Vereinsarten());

    // Puts a caption, then the control, then a fixed gap into the column. When a counter label is
    // passed, the control and the counter share a row and a stretch keeps them left-aligned.
    const auto feld = [&](const QString& text, const QString& name, QWidget* w, QLabel* zaehler = nullptr) {
        spalte->addWidget(feldLabel(text, name, links));
        if (zaehler) {
            auto* reihe = new QHBoxLayout();
            reihe->setSpacing(6);
            reihe->addWidget(w);
            reihe->addWidget(zaehler);
            reihe->addStretch(1);
            spalte->addLayout(reihe);
        } else {
            spalte->addWidget(w);
        }
        spalte->addSpacing(10);
    };
    // The counters are made before the rows are built, because feld places them beside their
    // fields.
    TextVereinsnameLaenge = ui::zeichenzaehler(EditVereinsname, links, QStringLiteral("TextVereinsnameLaenge"));
    TextVereinsnummerLaenge = ui::zeichenzaehler(EditVereinsnummer, links, QStringLiteral("TextVereinsnummerLaenge"));
    feld(QStringLiteral("Vereinsname"), QStringLiteral("LabelVereinsname"), EditVereinsname, TextVereinsnameLaenge);
    feld(QStringLiteral("Vereinsnummer"), QStringLiteral("LabelVereinsnummer"), EditVereinsnummer, TextVereinsnummerLaenge);
    feld(QStringLiteral("Aktuelles Jahr"), QStringLiteral("LabelJahr"), EditJahr);
    feld(QStringLiteral("Vereinsart"), QStringLiteral("LabelVereinsart"), ComboBoxVereinsart);
    spalte->addStretch(1);

    auto* knoepfe = new QHBoxLayout();
    knoepfe->setSpacing(10);
    CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), links, 137);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 137);
    // Enter in the fields creates the club.
    ui::hauptknopf(CornerButtonOK);
    knoepfe->addWidget(CornerButtonOK);
    knoepfe->addWidget(CornerButtonAbbrechen);
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);
    zeile->addWidget(links, 1);

    // The help panel of this window carries the program's title band instead of a heading.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("HelpPanel"));
    panel->setFixedWidth(393);
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, ui::Linen);
    panel->setPalette(pp);
    auto* panelSpalte = new QVBoxLayout(panel);
    panelSpalte->setContentsMargins(0, 0, 0, 8);
    panelSpalte->setSpacing(12);

    auto* band = new QFrame(panel);
    band->setObjectName(QStringLiteral("RectTitel"));
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, ui::DarkRed);
    bp.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bp);
    auto* bandSpalte = new QVBoxLayout(band);
    bandSpalte->setContentsMargins(12, 10, 12, 10);
    QLabel* titel = ui::plainLabel(programm::kName, band, QStringLiteral("TextTitel"));
    titel->setFont(ui::arial(18));
    QLabel* untertitel = ui::plainLabel(QStringLiteral("Buchhaltungsprogramm für nicht\numsatzsteuerpflichtige Vereine"), band,
                                        QStringLiteral("TextUntertitel"));
    untertitel->setFont(ui::arial(14));
    bandSpalte->addWidget(titel);
    bandSpalte->addWidget(untertitel);
    panelSpalte->addWidget(band);

    QLabel* hinweis = ui::plainLabel(QStringLiteral("Des weiteren muss im Feld \"aktuelles Jahr\" das Jahr eingegeben werden, "
                                                    "für welches die Buchhaltung erstellt werden soll."),
                                     panel, QStringLiteral("TextHilfe1"));
    hinweis->setWordWrap(true);
    hinweis->setFont(ui::arial(10));
    hinweis->setContentsMargins(12, 0, 12, 0);
    panelSpalte->addWidget(hinweis);
    panelSpalte->addStretch(1);
    zeile->addWidget(panel);

    // Tab runs through the fields top to bottom and then across the two buttons.
    setTabOrder(EditVereinsname, EditVereinsnummer);
    setTabOrder(EditVereinsnummer, EditJahr);
    setTabOrder(EditJahr, ComboBoxVereinsart);
    setTabOrder(ComboBoxVereinsart, CornerButtonOK);
    setTabOrder(CornerButtonOK, CornerButtonAbbrechen);

    ui::verbinden(CornerButtonOK, &QPushButton::clicked, this, &TForm_System_Registrier::CornerButtonOKClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Registrier::CornerButtonAbbrechenClick);
}

void TForm_System_Registrier::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Registrier::FormShow()
{
    // The query object is read only for its error text when opening fails; the dialog still opens.
    db::Query& q = m_dc.Query_VEREIN_STAMM;
    // the check of the typed values reads the list again when it is not open
    if (!m_dc.VereinsstammOeffnen())
        ui::message(q.errorText());
    // The year defaults to the current calendar year; the user may overwrite it.
    EditJahr->setText(QString::number(QDate::currentDate().year()));
    ComboBoxVereinsart->setCurrentIndex(0);
    // Set on every show, so Abbrechen, Escape or closing the window all answer the aborted token.
    m_k.StringAbbruchSteuerung = Token::System_Registrier_Abgebrochen;
    EditVereinsname->clear();
    EditVereinsnummer->clear();
    EditVereinsname->setFocus();
}

void TForm_System_Registrier::CornerButtonAbbrechenClick()
{
    reject();
}

void TForm_System_Registrier::CornerButtonOKClick()
{
    // Filled in by vereinsanlage::Pruefen from the year text; it is only used after an empty
    // refusal list.
    int jahr = 0;
    const vereinsanlage::Eingaben eingaben{EditVereinsname->text(), EditVereinsnummer->text(), EditJahr->text(),
                                           ComboBoxVereinsart->currentText()};
    // Each refusal appears as its own message box in list order, and any refusal stops before
    // anything is created.
    const QStringList refusal = vereinsanlage::Pruefen(m_dc, eingaben, jahr);
    for (const QString& text : refusal)
        ui::message(text);
    if (!refusal.isEmpty())
        return;

    // A creation failure is shown and the dialog stays open with the aborted token still set.
    if (const Ergebnis r = vereinsanlage::VereinAnlegen(m_dc, m_k, eingaben.name, eingaben.nummer, jahr, eingaben.art); !r) {
        ui::message(r.meldung());
        return;
    }
    // The success token is set only after the club was created, right before accept.
    m_k.StringAbbruchSteuerung = Token::System_Registrier_Erfolgreich;
    ui::message(QStringLiteral("Die Registrierung wurde erfolgreich durchgeführt. "));
    accept();
}

// Forwards to vereinsanlage::Kontenplanfuellen with this dialog's data connection and context.
Ergebnis TForm_System_Registrier::Kontenplanfuellen(const QString& Auswahl, const QString& Vereinsnummer, int Jahr)
{
    return vereinsanlage::Kontenplanfuellen(m_dc, m_k, Auswahl, Vereinsnummer, Jahr);
}

// Forwards to passwort::keinPasswortWert, the value the password dialog stores to remove a
// password.
std::optional<int> TForm_System_Registrier::KeinPasswortErstellen(const QString& VereinsName, const QString& Vereinsnummer) const
{
    return passwort::keinPasswortWert(VereinsName, Vereinsnummer);
}
