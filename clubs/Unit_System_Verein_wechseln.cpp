/*
 * Builds and runs the club choice dialog: a list of registered clubs bound to Query_VEREIN_STAMM,
 * a user-name field and a password field. A hidden field linked to VEREINSNAME reports each change
 * of the current row; Edit_Bug_fix_on_ChangeChange then switches the password field between
 * password entry and a read-only hint. Every button sets a token in the context and goes through
 * schliessen to FormClose. FormClose checks the user name, confirms that the loaded club is still
 * the current row, loads it and unbinds the list. When it refuses, the dialog stays open with the
 * token back at Abbrechen. The count of load attempts ends the program after more than three wrong
 * passwords.
 */
#include "clubs/Unit_System_Verein_wechseln.h"

#include "clubs/Anmeldung.h"
#include "clubs/Benutzer.h"
#include "clubs/Passwort.h"
#include "clubs/Vereinsanlage.h"
#include "core/Benutzername.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Vereinsaufruf.h"
#include "platform/base/Win1252.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TForm_System_Verein_wechseln* Form_System_Verein_wechseln = nullptr;

namespace {

// The hint shown in the password field of an unprotected club. It is never used as a password: the
// load button passes an empty string instead when the field is not in password mode.
const QString kKeinPasswort = QStringLiteral(" Es wurde kein Passwort festgelegt");

QLabel* beschriftung(const QString& text, const QString& name, QWidget* parent, int groesse = 10)
{
    QLabel* l = ui::plainLabel(text, parent, name);
    l->setFont(ui::arial(groesse));
    return l;
}

// A row can be read only when the query is open and holds at least one record; every read of the
// club fields is guarded by this.
bool zeileDa(const db::Query& q)
{
    return q.active() && !q.isEmpty();
}

} // namespace

TForm_System_Verein_wechseln::TForm_System_Verein_wechseln(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Verein_wechseln"), QSize(944, 507), QMargins(24, 20, 24, 20), 4);
    auto* zeile = frame.row;
    auto* links = frame.left;
    auto* spalte = frame.column;

    spalte->addWidget(beschriftung(QStringLiteral("Liste der registrierten Vereine"), QStringLiteral("Text_Liste"), links, 12));
    StringGrid_Vereine = new QTableView(links);
    StringGrid_Vereine->setObjectName(QStringLiteral("StringGrid_Vereine"));
    StringGrid_Vereine->setFixedSize(360, 137);
    StringGrid_Vereine->setShowGrid(true);
    StringGrid_Vereine->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_Vereine->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_Vereine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_Vereine->setWordWrap(false);
    StringGrid_Vereine->setTabKeyNavigation(false); // Tab leaves the list for the name field
    StringGrid_Vereine->setFont(ui::arial(9));
    StringGrid_Vereine->verticalHeader()->hide();
    StringGrid_Vereine->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_Vereine->verticalHeader()->setDefaultSectionSize(21);
    // The header is attached to the list here; its columns come from the grid link in FormCreate.
    new ui::ListenKopf(StringGrid_Vereine);
    // the highlighted club stays visible while another control has the focus
    QPalette gp = StringGrid_Vereine->palette();
    gp.setColor(QPalette::Inactive, QPalette::Highlight, gp.color(QPalette::Active, QPalette::Highlight));
    gp.setColor(QPalette::Inactive, QPalette::HighlightedText, gp.color(QPalette::Active, QPalette::HighlightedText));
    StringGrid_Vereine->setPalette(gp);
    // the list's frame shows when it has the keyboard focus
    StringGrid_Vereine->setStyleSheet(QStringLiteral("QTableView#StringGrid_Vereine { border: 2px solid #C8C8C8; } "
                                                     "QTableView#StringGrid_Vereine:focus { border: 2px solid #8B0000; }"));
    // The list goes first in the column and gets the focus on each show.
    spalte->addWidget(StringGrid_Vereine);
    spalte->addSpacing(10);

    auto* nameZeile = new QHBoxLayout();
    nameZeile->addWidget(beschriftung(QStringLiteral("Benutzername"), QStringLiteral("Label_Benutzername"), links));
    nameZeile->addWidget(beschriftung(QStringLiteral("(geben Sie hier Ihren Vor- und Nachnamen ein)"),
                                      QStringLiteral("Label_Benutzername_Hinweis"), links, 8));
    nameZeile->addStretch(1);
    spalte->addLayout(nameZeile);
    auto* nameFeld = new QHBoxLayout();
    nameFeld->setSpacing(2);
    Edit_Benutzername = new QLineEdit(links);
    Edit_Benutzername->setObjectName(QStringLiteral("Edit_Benutzername"));
    Edit_Benutzername->setFixedWidth(300);
    Edit_Benutzername->setMaxLength(50); // the width of the columns it is stamped into
    // It only tells that the highlighted club changed: nobody is to see it beside the name.
    Edit_Bug_fix_on_Change = new QLineEdit(links);
    Edit_Bug_fix_on_Change->setObjectName(QStringLiteral("Edit_Bug_fix_on_Change"));
    Edit_Bug_fix_on_Change->setReadOnly(true);
    Edit_Bug_fix_on_Change->setFocusPolicy(Qt::NoFocus);
    Edit_Bug_fix_on_Change->setVisible(false);
    nameFeld->addWidget(Edit_Benutzername);
    nameFeld->addStretch(1);
    spalte->addLayout(nameFeld);
    spalte->addSpacing(6);

    spalte->addWidget(beschriftung(QStringLiteral("Anwendungspasswort"), QStringLiteral("Label_Anwendungspasswort"), links));
    Edit_Anwednungspasswort = new QLineEdit(links);
    Edit_Anwednungspasswort->setObjectName(QStringLiteral("Edit_Anwednungspasswort"));
    Edit_Anwednungspasswort->setFixedWidth(300);
    spalte->addWidget(Edit_Anwednungspasswort);
    spalte->addStretch(1);

    // The five buttons share one width and are added to the column in the order of the list below.
    CornerButtonHilfe = ui::cornerButton(QStringLiteral("Produktvideo, Handbuch und Hilfe"), QStringLiteral("CornerButtonHilfe"), links, 300);
    CornerButton_Verein_laden = ui::cornerButton(QStringLiteral("Markierten Verein laden"), QStringLiteral("CornerButton_Verein_laden"), links, 300);
    CornerButton_Verein_laden->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: #8B0000; }"));
    CornerButton_Neuen_Verein = ui::cornerButton(QStringLiteral("Neuen Verein registrieren"), QStringLiteral("CornerButton_Neuen_Verein"), links, 300);
    CornerButton_Passwort = ui::cornerButton(QStringLiteral("&Passwort festlegen / verwalten"), QStringLiteral("CornerButton_Passwort"), links, 300);
    CornerButton_Abbrechen = ui::cornerButton(QStringLiteral("&Abbrechen"), QStringLiteral("CornerButton_Abbrechen"), links, 300);
    for (QPushButton* b : {CornerButtonHilfe, CornerButton_Verein_laden, CornerButton_Neuen_Verein, CornerButton_Passwort, CornerButton_Abbrechen})
        spalte->addWidget(b);
    // Enter in the list and the fields loads the club, as a double click does.
    ui::hauptknopf(CornerButton_Verein_laden);
    zeile->addWidget(links, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Willkommen im QOR Kassenlotse"),
        {QStringLiteral("Sofern Sie das erste Mal mit dem QOR Kassenlotse arbeiten, empfehlen wir Ihnen das Video anzuschauen, "
                        "in dem die Funktionen des Programms erklärt werden. Klicken Sie hierzu auf den Button \"Produktvideo, "
                        "Handbuch und Hilfe\"."),
         QStringLiteral("Im Rollbalken auf der linken Seite sehen Sie sämtliche Vereine, die derzeit im QOR Kassenlotse "
                        "registriert sind. Um einen Einblick in die Funktionen des Programms zu erhalten, finden Sie dort "
                        "bereits zwei Demovereine vorinstalliert."),
         QStringLiteral("Einen Verein rufen Sie auf, in dem Sie diesen im Rollbalken auswählen, im Feld \"Benutzername\" Ihren "
                        "Namen eingeben und dann auf den Button \"Markierten Verein laden\", klicken."),
         QStringLiteral("Um einen Verein aus dem Programm zu löschen, rufen Sie im Menü \"Datensicherung und "
                        "Systemfunktionen\" den Punkt \"Verein löschen\" auf."),
         QStringLiteral("Sofern mehrere Personen mit Ihrem PC arbeiten, können Sie die Buchhaltungsdaten schützen, in dem Sie "
                        "ein Anwendungspasswort hinterlegen. Wenn Sie mehrere Vereine im Programm registriert haben, können "
                        "Sie unterschiedliche Passwörter je Verein festlegen. Das Anwendungspasswort wird dann vor dem Laden "
                        "des entsprechenden Vereins abgefragt.  "),
         QStringLiteral("Durch einen Klick auf den Button \"Passwort festlegen/verwalten\" kann ein Anwendungspasswort "
                        "erstmalig hinterlegt werden, bzw. auch nachträglich geändert werden.")},
        535, this);
    panel->heading()->setFont(ui::arial(16));
    zeile->addWidget(panel);

    // The grid link shows the rows of Query_VEREIN_STAMM in the list, and the field link puts
    // VEREINSNAME of the current row into the hidden field. Both start inactive until FormShow has
    // placed the cursor.
    LinkGridToDataSource_Verein_Stamm = new ui::GridLink(m_dc.Query_VEREIN_STAMM, this);
    LinkGridToDataSource_Verein_Stamm->setObjectName(QStringLiteral("LinkGridToDataSource_Verein_Stamm"));
    LinkControlToField_Bug_Fix_on_Change = new ui::FeldLink(m_dc.Query_VEREIN_STAMM, QStringLiteral("VEREINSNAME"), Edit_Bug_fix_on_Change, this);
    LinkControlToField_Bug_Fix_on_Change->setObjectName(QStringLiteral("LinkControlToField_Bug_Fix_on_Change"));

    ui::verbinden(CornerButtonHilfe, &QPushButton::clicked, this, &TForm_System_Verein_wechseln::CornerButtonHilfeClick);
    ui::verbinden(CornerButton_Verein_laden, &QPushButton::clicked, this, &TForm_System_Verein_wechseln::CornerButton_Verein_ladenClick);
    ui::verbinden(CornerButton_Neuen_Verein, &QPushButton::clicked, this, &TForm_System_Verein_wechseln::CornerButton_Neuen_VereinClick);
    ui::verbinden(CornerButton_Passwort, &QPushButton::clicked, this, &TForm_System_Verein_wechseln::CornerButton_PasswortClick);
    ui::verbinden(CornerButton_Abbrechen, &QPushButton::clicked, this, &TForm_System_Verein_wechseln::CornerButton_AbbrechenClick);
    // Each refresh of the hidden field, that is each move to another club row, restyles the
    // password field for the new row.
    ui::verbinden(LinkControlToField_Bug_Fix_on_Change, &ui::FeldLink::aktualisiert, this,
            &TForm_System_Verein_wechseln::Edit_Bug_fix_on_ChangeChange);

    // Runs after the links exist, because FormCreate gives the grid link its columns.
    FormCreate();
}

void TForm_System_Verein_wechseln::FormCreate()
{
    // The number column holds the longest number club creation takes; the name gives way.
    const int nummer = StringGrid_Vereine->fontMetrics().horizontalAdvance(QString(vereinsanlage::NummerLaenge, QLatin1Char('0'))) + 16;
    LinkGridToDataSource_Verein_Stamm->setSpalten({
        {QStringLiteral("VEREINSNUMMER"), QStringLiteral(" Nr."), std::max(50, nummer)},
        {QStringLiteral("VEREINSNAME"), QStringLiteral(" Vereinsname"), 354 - std::max(50, nummer)},
    });
    LinkGridToDataSource_Verein_Stamm->anbinden(StringGrid_Vereine);
    // The links stay off after construction; FormShow turns them on.
    bindung(false);
    ui::verbinden(StringGrid_Vereine, &QAbstractItemView::doubleClicked, this, &TForm_System_Verein_wechseln::MyDblClick);
}

// Turning both links off lets code move the query cursor without the list or the hidden field
// reacting to each step.
void TForm_System_Verein_wechseln::bindung(bool an)
{
    LinkGridToDataSource_Verein_Stamm->setActive(an);
    LinkControlToField_Bug_Fix_on_Change->setActive(an);
}

void TForm_System_Verein_wechseln::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Verein_wechseln::FormShow()
{
    // Each show starts a fresh count of load attempts and forgets any club accepted earlier.
    IntegerVerweinWechselEingabezahler = 0;
    m_angemeldet.clear();
    // Set first, so closing the window before any button was pressed answers Abbrechen.
    m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;

    bindung(false);
    db::Query& q = m_dc.Query_VEREIN_STAMM;
    if (!m_dc.VereinsstammOeffnen())
        ui::message(QStringLiteral("Die registrierten Vereine konnten nicht gelesen werden.\r\r") + q.errorText());
    if (q.active()) {
        bool gefunden = false;
        // Stops on the first row whose GELADEN field is not empty, leaving the cursor there. With
        // no such row it falls back to the last row. The links are off during this scan.
        for (q.first(); !q.eof(); q.next()) {
            if (!m_dc.Query_VEREIN_STAMMGELADEN->asString().isEmpty()) {
                gefunden = true;
                break;
            }
        }
        if (!gefunden)
            q.last();
    }

    // Reads the stored user name only when the context has none yet.
    if (benutzername::fehlt(m_k.StringBenutzerName))
        Benutzerladen();
    // The placeholder name benutzer::Erstregistrierung is shown as an empty field so a real name
    // gets typed.
    Edit_Benutzername->setText(m_k.StringBenutzerName == benutzer::Erstregistrierung ? QString() : m_k.StringBenutzerName);

    // Styles the password field for the row chosen above before the links are turned back on.
    Edit_Bug_fix_on_ChangeChange();
    StringGrid_Vereine->setFocus();
    bindung(true);
    // Lets pending events, such as the list's reaction to the links being turned on, run before
    // the dialog waits for input.
    QCoreApplication::processEvents();
}

void TForm_System_Verein_wechseln::Edit_Bug_fix_on_ChangeChange()
{
    bool geschuetzt = false;
    if (zeileDa(m_dc.Query_VEREIN_STAMM))
        geschuetzt = !passwort::ohnePasswort(m_dc.Query_VEREIN_STAMMVERSION_RES->asString(),
                                             m_dc.Query_VEREIN_STAMMVEREINSNAME->asString(),
                                             m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString());
    // Remembered so the load button knows whether the field holds a typed password or only the
    // hint text.
    m_passwortModus = geschuetzt;
    QFont f = Edit_Anwednungspasswort->font();
    f.setItalic(!geschuetzt);
    Edit_Anwednungspasswort->setFont(f);
    QPalette p = Edit_Anwednungspasswort->palette();
    // Opaque black text for a password and grey text for the hint.
    p.setColor(QPalette::Text, geschuetzt ? QColor(0xFF000000u) : QColor(0xFF808080u));
    Edit_Anwednungspasswort->setPalette(p);
    Edit_Anwednungspasswort->setEchoMode(geschuetzt ? QLineEdit::Password : QLineEdit::Normal);
    Edit_Anwednungspasswort->setText(geschuetzt ? QString() : kKeinPasswort);
    Edit_Anwednungspasswort->setReadOnly(!geschuetzt);
    // the read-only hint of a club without password is no Tab stop
    Edit_Anwednungspasswort->setFocusPolicy(geschuetzt ? Qt::StrongFocus : Qt::NoFocus);
}

void TForm_System_Verein_wechseln::CornerButton_Verein_ladenClick()
{
    // Counts every press and double click, including ones on an unprotected club or with no rows
    // at all.
    ++IntegerVerweinWechselEingabezahler;
    if (!zeileDa(m_dc.Query_VEREIN_STAMM)) {
        ui::message(QStringLiteral("Es ist kein Verein registriert, der geladen werden könnte."));
        return;
    }
    const QString nummer = m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString();
    const QString name = m_dc.Query_VEREIN_STAMMVEREINSNAME->asString();
    const QString gespeichert = m_dc.Query_VEREIN_STAMMVERSION_RES->asString();

    // Protection is decided by the stored value of this very row, not by the field's state.
    bool angenommen = passwort::ohnePasswort(gespeichert, name, nummer);
    // A failed check below also restyles the field, which clears any typed password.
    if (!angenommen) {
        // In hint mode the field's text is the hint, so an empty string is checked instead.
        const QString eingabe = m_passwortModus ? Edit_Anwednungspasswort->text() : QString();
        anmeldung::vorVersuchWarten(this);
        angenommen = passwort::pruefen(eingabe, gespeichert, nummer);
        anmeldung::versuchErgebnis(angenommen);
        // After a correct password, a stored value that passwort::mussErneuertWerden flags is
        // rewritten in its one-way form. A failed write is only reported and the load still goes
        // ahead.
        if (angenommen && passwort::mussErneuertWerden(gespeichert)) {
            const Ergebnis e = anmeldung::passwortwertSchreiben(m_dc, passwort::einwegWert(eingabe));
            if (!e && !e.meldung().isEmpty())
                ui::message(e.meldung());
        }
        if (!angenommen)
            Edit_Bug_fix_on_ChangeChange();
    }

    // m_angemeldet records which club passed, so FormClose can confirm the current row is still
    // that club before loading it.
    if (angenommen) {
        m_angemeldet = nummer;
        m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Verein_laden;
        schliessen();
        return;
    }
    // Example: the first three presses with a wrong password (count 1 to 3) only warn and return
    // the focus to the field. The fourth wrong press (count 4) ends the dialog with Abbrechen.
    if (IntegerVerweinWechselEingabezahler <= 3) {
        ui::message(QStringLiteral("Das eingegebene Passwort ist falsch. Falls Sie das Anwendungspasswort vergessen haben, "
                                   "können Sie es mit der Funktion \"Passwort festlegen/ verwalten\" zurücksetzen."));
        Edit_Anwednungspasswort->setFocus();
        return;
    }
    ui::message(QStringLiteral("Das eingegebene Passwort ist falsch. \rDas Passwort wurde mehrmals falsch eingegeben.\r"
                               "Das Programm wird beendet."));
    // With the Abbrechen token, FormClose skips the user-name check, so this exit cannot be held
    // open by an empty name.
    m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
    schliessen();
}

void TForm_System_Verein_wechseln::MyDblClick()
{
    CornerButton_Verein_ladenClick();
}

void TForm_System_Verein_wechseln::CornerButton_AbbrechenClick()
{
    m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
    schliessen();
}

// Escape and the window's close button take the same path as the Abbrechen button, so the token is
// always set before closing.
void TForm_System_Verein_wechseln::reject()
{
    CornerButton_AbbrechenClick();
}

// Only sets the token; the registration itself happens after this dialog has closed, and FormClose
// still requires a user name.
void TForm_System_Verein_wechseln::CornerButton_Neuen_VereinClick()
{
    m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Neuen_Verein_Registrieren;
    schliessen();
}

// With this token, FormClose leaves Query_VEREIN_STAMM open on the current row, which the password
// dialog reads.
void TForm_System_Verein_wechseln::CornerButton_PasswortClick()
{
    m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Passwort_aendern;
    schliessen();
}

void TForm_System_Verein_wechseln::CornerButtonHilfeClick()
{
    // The callback may be empty, in which case the button only restores the focus and the links.
    if (HilfeAnzeigen)
        HilfeAnzeigen();
    StringGrid_Vereine->setFocus();
    // The help may have moved or unbound the query, so the links are turned on again and the
    // password field is restyled for the current row.
    bindung(true);
    Edit_Bug_fix_on_ChangeChange();
}

void TForm_System_Verein_wechseln::schliessen()
{
    // The dialog ends only when FormClose agrees; loading a club is the only result reported as
    // Accepted.
    if (FormClose())
        done(m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Verein_laden ? QDialog::Accepted : QDialog::Rejected);
}

bool TForm_System_Verein_wechseln::FormClose()
{
    const bool abbruch = m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Abbrechen;
    if (!abbruch) {
        // For every token except Abbrechen, a user name must be present and encodable in
        // Windows-1252, or the dialog stays open.
        const QString name = Edit_Benutzername->text();
        QString refusal;
        if (benutzername::fehlt(name))
            refusal = QStringLiteral("Es wurde kein Benutzername eingegeben, bitte geben Sie Ihren Namen im Feld Beutzername ein.");
        else if (const QString c = win1252::firstUnencodable(name); !c.isEmpty())
            refusal = QStringLiteral("Der Benutzername enthält das Zeichen \"") + c
                + QStringLiteral("\", das nicht gespeichert werden kann. Bitte korrigieren Sie Ihre Eingabe.");
        if (!refusal.isEmpty()) {
            ui::message(refusal);
            // nothing is decided while the dialog stays open
            m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
            m_angemeldet.clear();
            Edit_Benutzername->setFocus();
            return false;
        }
        // The name file is written only when the name differs from the one in the context.
        if (name != m_k.StringBenutzerName)
            Benutzerschreiben();
    }

    if (m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Verein_laden) {
        // Refuses when the current row is no longer the club accepted by the password check, or
        // when no club was accepted. The dialog then stays open with the token at Abbrechen.
        if (!zeileDa(m_dc.Query_VEREIN_STAMM) || m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString() != m_angemeldet
            || m_angemeldet.isEmpty()) {
            m_k.StringAbbruchSteuerung = Token::System_Verein_wechslen_Abbrechen;
            m_angemeldet.clear();
            return false;
        }
        vereinLaden();
    }

    // The links are turned off before the query may be closed, so neither reacts to the close.
    bindung(false);
    if (m_k.StringAbbruchSteuerung != Token::System_Verein_wechslen_Passwort_aendern)
        m_dc.Query_VEREIN_STAMM.close();
    return true;
}

void TForm_System_Verein_wechseln::vereinLaden()
{
    const vereinsaufruf::Vereinsladung l = vereinsaufruf::VereinLaden(m_dc, m_k);
    // Each failed part of loading the club, the business year or the finance account, is shown on
    // its own, and closing goes on either way.
    for (const Ergebnis* r : {&l.Wirtschaftsjahr, &l.Finanzkonto})
        if (!*r)
            ui::message(r->meldung());
}

void TForm_System_Verein_wechseln::Benutzerladen()
{
    // Reads the name from the user file that belongs to the current database.
    m_k.StringBenutzerName = benutzer::lesen(m_k.StringDatenbank);
}

void TForm_System_Verein_wechseln::Benutzerschreiben()
{
    const QString name = Edit_Benutzername->text();
    QString fehler;
    if (!benutzer::schreiben(m_k.StringDatenbank, name, &fehler))
        ui::message(QStringLiteral("Der Benutzername konnte nicht in der Datei \"BENUTZER.XQS\" gespeichert werden.\r\r")
                    + fehler);
    // The context takes the new name even when writing the file failed, so the rest of the session
    // uses what was typed.
    m_k.StringBenutzerName = name;
}
