/*
 * Deletes either one booking year of the loaded club or a whole registered club; which one is
 * decided by StringAbbruchSteuerung when the dialog is shown. Four pages share a QStackedWidget:
 * the year list, the year confirmation, the club list and the club confirmation. FormShow opens
 * the first page of the mode. The list buttons store the chosen year or club number and switch to
 * the matching confirmation page. The confirm buttons require that value to be typed again. They
 * then run loeschung::JahrLoeschen or VereinLoeschen inside a Geduldsarbeit and, on success, set
 * BooleanLoeschungDurchgefuehrt and accept. Every close passes through done, which detaches the
 * club grid and closes Query_VEREIN_STAMM.
 */
#include "clubs/Unit_System_loeschen_Verein_Jahr.h"

#include "clubs/Anmeldung.h"
#include "clubs/Buchungsjahre.h"
#include "clubs/Loeschung.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableView>

TForm_System_loeschen_Verein_Jahr* Form_System_loeschen_Verein_Jahr = nullptr;

namespace {

using ui::faerben;

// An empty dark red label with no word wrap; the callers set its text later, when a page is
// filled.
QLabel* warnung(QWidget* parent, const QString& name)
{
    QLabel* l = ui::textLabel(QString(), parent, name, 14);
    l->setWordWrap(false);
    ui::textfarbe(l, ui::DarkRed);
    return l;
}

// The validator accepts only digits, including the empty text, and maxLength caps the length. It
// is parented to the edit, so it is deleted with it.
QLineEdit* ziffernfeld(QWidget* parent, const QString& name, int laenge)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(160);
    e->setMaxLength(laenge);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// The frame of a confirmation: the dark red title box over the linen box with the warning.
QWidget* bestaetigungsrahmen(QWidget* parent, const QString& titel, QVBoxLayout*& spalte, QVBoxLayout*& kasten)
{
    auto* w = new QWidget(parent);
    spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(24, 18, 24, 18);
    spalte->setSpacing(6);
    QLabel* kopf = ui::plainLabel(QStringLiteral("  ") + titel, w);
    kopf->setFont(ui::arial(14));
    kopf->setFixedHeight(32);
    faerben(kopf, ui::DarkRed, Qt::white);
    spalte->addWidget(kopf);
    auto* box = new QFrame(w);
    faerben(box, ui::Linen, Qt::black);
    // Callers reach the box again through kasten->parentWidget() to parent their warning labels,
    // so kasten must stay the layout installed on box.
    kasten = new QVBoxLayout(box);
    kasten->setContentsMargins(8, 8, 8, 8);
    kasten->setSpacing(4);
    spalte->addWidget(box);
    return w;
}

// a: the panel's main button, which Enter in its list or its confirmation field presses.
void knoepfe(QVBoxLayout* spalte, QPushButton* a, QPushButton* b)
{
    ui::hauptknopf(a);
    auto* zeile = new QHBoxLayout();
    zeile->setSpacing(10);
    zeile->addWidget(a);
    zeile->addWidget(b);
    zeile->addStretch(1);
    spalte->addLayout(zeile);
}

} // namespace

TForm_System_loeschen_Verein_Jahr::TForm_System_loeschen_Verein_Jahr(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    // The frame gets zero margins and spacing because each page sets its own 24/18 margins.
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_loeschen_Verein_Jahr"), QSize(741, 470), QMargins(0, 0, 0, 0), 0);
    Panels = new QStackedWidget(frame.left);
    Panels->setObjectName(QStringLiteral("Panels"));
    frame.column->addWidget(Panels);
    frame.row->addWidget(frame.left, 1);

    // The builders assign the button, label and link members that the connect calls and FormCreate
    // use, so they must run first. Pages are switched by widget pointer, not by stack index.
    RectangleJahr1 = jahrListeBauen();
    RectangleJahr2 = jahrBestaetigungBauen();
    RectangleVerein1 = vereinListeBauen();
    RectangleVerein2 = vereinBestaetigungBauen();
    for (QWidget* p : {RectangleJahr1, RectangleJahr2, RectangleVerein1, RectangleVerein2})
        Panels->addWidget(p);

    ui::verbinden(CornerButtonJahrloeschen0, &QPushButton::clicked, this, &TForm_System_loeschen_Verein_Jahr::CornerButtonJahrloeschen0Click);
    ui::verbinden(CornerButtonLoeschenJahr, &QPushButton::clicked, this, &TForm_System_loeschen_Verein_Jahr::CornerButtonLoeschenJahrClick);
    ui::verbinden(CornerButtonVereinloeschen0, &QPushButton::clicked, this, &TForm_System_loeschen_Verein_Jahr::CornerButtonVereinloeschen0Click);
    ui::verbinden(CornerButtonloeschenVerein, &QPushButton::clicked, this, &TForm_System_loeschen_Verein_Jahr::CornerButtonloeschenVereinClick);
    // All four Abbrechen buttons reject; no page has its own cancel handling.
    for (QPushButton* b : {CornerButtonJahrAbbrechen0, CornerButtonAbbrechenJahr, CornerButtonAbbrechenVerein0, CornerButtonAbbrechenVerein})
        ui::verbinden(b, &QPushButton::clicked, this, &TForm_System_loeschen_Verein_Jahr::CornerButtonAbbrechenVereinClick);

    // FormCreate needs LinkGridToDataSourceVereine, which vereinListeBauen creates, so it must
    // come after the builders.
    FormCreate();
}

QWidget* TForm_System_loeschen_Verein_Jahr::jahrListeBauen()
{
    auto* w = new QWidget(Panels);
    w->setObjectName(QStringLiteral("RectangleJahr1"));
    auto* zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    auto* links = new QWidget(w);
    auto* spalte = new QVBoxLayout(links);
    spalte->setContentsMargins(24, 18, 24, 18);
    spalte->setSpacing(6);
    // FormShow fills this label with the club's number and name, shortened by ui::gekuerzt.
    TextJahr0Vereinsname = warnung(links, QStringLiteral("TextJahr0Vereinsname"));
    spalte->addWidget(TextJahr0Vereinsname);
    spalte->addWidget(ui::textLabel(QStringLiteral("Liste der Buchungsjahre"), links, QStringLiteral("TextJahr0Jahre")));
    ListBoxBuchungsjahre = new QListWidget(links);
    ListBoxBuchungsjahre->setObjectName(QStringLiteral("ListBoxBuchungsjahre"));
    ListBoxBuchungsjahre->setFixedWidth(200);
    ListBoxBuchungsjahre->setFont(ui::arial(11));
    spalte->addWidget(ListBoxBuchungsjahre, 1);
    CornerButtonJahrloeschen0 = ui::cornerButton(QStringLiteral("Markiertes Jahr löschen"), QStringLiteral("CornerButtonJahrloeschen0"), links, 200);
    CornerButtonJahrAbbrechen0 = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonJahrAbbrechen0"), links, 200);
    knoepfe(spalte, CornerButtonJahrloeschen0, CornerButtonJahrAbbrechen0);
    zeile->addWidget(links, 1);
    zeile->addWidget(new ui::HelpPanel(
        QStringLiteral("Buchungsjahre löschen"),
        {QStringLiteral("Im Rollbalken auf der linken Seite finden Sie alle Buchungsjahre, die beim aufgerufenen Verein angelegt sind."),
         QStringLiteral("Wählen Sie das zu löschende Buchungsjahr aus und klicken Sie anschließend auf den Button \"Markiertes "
                        "Jahr löschen\"."),
         QStringLiteral("Achtung: Diese Funktion kann nicht rückgängig gemacht werden. Sofern Sie eine Datensicherung angelegt "
                        "haben, können Sie die Daten hierüber später wieder herstellen.")},
        275, w));
    return w;
}

QWidget* TForm_System_loeschen_Verein_Jahr::jahrBestaetigungBauen()
{
    QVBoxLayout* spalte = nullptr;
    QVBoxLayout* kasten = nullptr;
    QWidget* w = bestaetigungsrahmen(Panels, QStringLiteral("Buchungsjahr löschen"), spalte, kasten);
    w->setObjectName(QStringLiteral("RectangleJahr2"));
    QWidget* box = kasten->parentWidget();
    TextAchtungJahr0 = warnung(box, QStringLiteral("TextAchtungJahr0"));
    TextAchtungJahr0->setWordWrap(true); // it holds the club's name
    TextAchtungJahr1 = warnung(box, QStringLiteral("TextAchtungJahr1"));
    kasten->addWidget(TextAchtungJahr0);
    kasten->addWidget(TextAchtungJahr1);
    spalte->addWidget(ui::textLabel(QStringLiteral("Die Löschung dieses Buchungsjahres bedeutet, dass die gesamten Daten dieses Jahres "
                                          "unwiederruflich gelöscht werden. Bitte beachten Sie, dass diese Funktion nicht "
                                          "rückgängig gemacht werden kann."),
                           w));
    spalte->addWidget(ui::textLabel(QStringLiteral("Um den Löschvorgang nicht durchzuführen, klicken Sie bitte unten auf den Button "
                                          "\"Abbrechen\"."),
                           w));
    spalte->addWidget(ui::textLabel(QStringLiteral("Um zu vermeiden, dass das Buchungsjahr versehentlich gelöscht wird, bitten wir Sie im "
                                          "folgenden Eingabefeld das zu löschende Buchungsjahr einzugeben. "),
                           w));
    auto* feld = new QHBoxLayout();
    feld->addWidget(ui::textLabel(QStringLiteral("Buchungsjahr, das gelöscht werden soll (zur Bestätigung bitte eingeben):"), w));
    // Only digits are accepted, up to 10 of them; CornerButtonLoeschenJahrClick compares the text
    // with the stored year.
    EditjahrBestaetigung = ziffernfeld(w, QStringLiteral("EditjahrBestaetigung"), 10);
    feld->addWidget(EditjahrBestaetigung);
    spalte->addLayout(feld);
    spalte->addWidget(ui::textLabel(QStringLiteral("Nach Eingabe des Buchungsjahres klicken Sie auf den Button \"Jahr unwiederruflich "
                                          "löschen\", um das Jahr aus dem Kassenlotsen zu entfernen."),
                           w));
    spalte->addStretch(1);
    CornerButtonLoeschenJahr = ui::cornerButton(QStringLiteral("Jahr unwiederruflich löschen"), QStringLiteral("CornerButtonLoeschenJahr"), w, 240);
    CornerButtonAbbrechenJahr = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechenJahr"), w, 240);
    knoepfe(spalte, CornerButtonLoeschenJahr, CornerButtonAbbrechenJahr);
    return w;
}

QWidget* TForm_System_loeschen_Verein_Jahr::vereinListeBauen()
{
    auto* w = new QWidget(Panels);
    w->setObjectName(QStringLiteral("RectangleVerein1"));
    auto* zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    auto* links = new QWidget(w);
    auto* spalte = new QVBoxLayout(links);
    spalte->setContentsMargins(24, 18, 24, 18);
    spalte->setSpacing(6);
    spalte->addWidget(ui::textLabel(QStringLiteral("Liste der registrierten Vereiene"), links, QStringLiteral("Text_Liste_Vereine"), 12));
    StringGridVereine = new QTableView(links);
    StringGridVereine->setObjectName(QStringLiteral("StringGridVereine"));
    StringGridVereine->setFixedWidth(362);
    StringGridVereine->setShowGrid(true);
    StringGridVereine->setAlternatingRowColors(true);
    // One whole row at a time can be selected, and the cells are read-only. The delete button acts
    // on the query's current record.
    StringGridVereine->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridVereine->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridVereine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons rather than walking its cells
    StringGridVereine->setTabKeyNavigation(false);
    StringGridVereine->setWordWrap(false);
    StringGridVereine->setFont(ui::arial(9));
    StringGridVereine->verticalHeader()->hide();
    StringGridVereine->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGridVereine->verticalHeader()->setDefaultSectionSize(21);
    new ui::ListenKopf(StringGridVereine);
    spalte->addWidget(StringGridVereine, 1);
    CornerButtonVereinloeschen0 = ui::cornerButton(QStringLiteral("Markierten Verein löschen"), QStringLiteral("CornerButtonVereinloeschen0"), links, 200);
    CornerButtonAbbrechenVerein0 = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechenVerein0"), links, 200);
    knoepfe(spalte, CornerButtonVereinloeschen0, CornerButtonAbbrechenVerein0);
    zeile->addWidget(links, 1);
    zeile->addWidget(new ui::HelpPanel(
        QStringLiteral("Vereine löschen"),
        {QStringLiteral("Im Rollbalken auf der linken Seite finden Sie alle derzeit im Programm registrierten Vereine."),
         QStringLiteral("Wählen Sie denjenigen Verein aus, den Sie löschen möchten und klicken Sie anschließend auf den Button "
                        "\"Markierten Verein löschen\"."),
         QStringLiteral("Achtung: Diese Funktion kann nicht rückgängig gemacht werden. Es ist allerdings möglich den Verein nach "
                        "der Löschung erneut zu registrieren und eine vorhandene Datensicherung in das Programm zurückzuladen.")},
        275, w));

    // The link reads m_dc.Query_VEREIN_STAMM and is owned by the dialog, not by the page. Its
    // columns are set in FormCreate, and it is activated only in club mode.
    LinkGridToDataSourceVereine = new ui::GridLink(m_dc.Query_VEREIN_STAMM, this);
    LinkGridToDataSourceVereine->setObjectName(QStringLiteral("LinkGridToDataSourceVereine"));
    return w;
}

QWidget* TForm_System_loeschen_Verein_Jahr::vereinBestaetigungBauen()
{
    QVBoxLayout* spalte = nullptr;
    QVBoxLayout* kasten = nullptr;
    QWidget* w = bestaetigungsrahmen(Panels, QStringLiteral("Verein löschen"), spalte, kasten);
    w->setObjectName(QStringLiteral("RectangleVerein2"));
    QWidget* box = kasten->parentWidget();
    kasten->addWidget(ui::textLabel(QStringLiteral("  Folgender Verein soll gelöscht werden:"), box));
    TextAchtungVerein1 = warnung(box, QStringLiteral("TextAchtungVerein1"));
    TextAchtungVerein2 = warnung(box, QStringLiteral("TextAchtungVerein2"));
    kasten->addWidget(TextAchtungVerein1);
    kasten->addWidget(TextAchtungVerein2);
    spalte->addWidget(ui::textLabel(QStringLiteral("Die Löschung dieses Vereins bedeutet, dass die Daten aller Buchungsjahre des Vereins "
                                          "unwiderruflich gelöscht werden. Bitte beachten Sie, dass diese Funktion nicht "
                                          "rückgängig gemacht werden kann."),
                           w));
    spalte->addWidget(ui::textLabel(QStringLiteral("Um den Löschvorgang nicht durchzuführen, klicken Sie bitte unten auf den Button "
                                          "\"Abbrechen\"."),
                           w));
    spalte->addWidget(ui::textLabel(QStringLiteral("Um zu vermeiden, dass der Verein versehentlich gelöscht wird, bitten wir Sie, im "
                                          "folgenden Eingabefeld die Vereinsnummer des zu löschenden Vereins einzugeben. Die "
                                          "entsprechende Vereinsnummer finden Sie in der oberen Bildschirmhälfte ."),
                           w));
    auto* felder = new QGridLayout();
    felder->addWidget(ui::textLabel(QStringLiteral("Vereinsnummer des zu löschenden Vereins (zur Bestätigung bitte eingeben):"), w), 0, 0);
    // The club number typed here must equal StringUebergabeLoeschVereinsNummer exactly.
    Edit_Vereinbestaetigung = ziffernfeld(w, QStringLiteral("Edit_Vereinbestaetigung"), 10);
    felder->addWidget(Edit_Vereinbestaetigung, 0, 1);
    // This label and the password field are shown or hidden per club by
    // CornerButtonVereinloeschen0Click, depending on PasswortNoetig.
    LabelVereinPasswort = ui::textLabel(QStringLiteral("Anwendungspasswort des zu löschenden Vereins:"), w, QStringLiteral("LabelVereinPasswort"));
    Edit_VereinPasswort = new QLineEdit(w);
    Edit_VereinPasswort->setObjectName(QStringLiteral("Edit_VereinPasswort"));
    Edit_VereinPasswort->setEchoMode(QLineEdit::Password);
    Edit_VereinPasswort->setFixedWidth(160);
    felder->addWidget(LabelVereinPasswort, 1, 0);
    felder->addWidget(Edit_VereinPasswort, 1, 1);
    spalte->addLayout(felder);
    spalte->addWidget(ui::textLabel(QStringLiteral("Nach Eingabe der Vereinsnummer klicken Sie auf den Button \"Verein unwiederruflich "
                                          "löschen\", um den Verein aus dem Programm zu entfernen."),
                           w));
    spalte->addStretch(1);
    CornerButtonloeschenVerein = ui::cornerButton(QStringLiteral("Verein unwiederruflich löschen"), QStringLiteral("CornerButtonloeschenVerein"), w, 240);
    CornerButtonAbbrechenVerein = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechenVerein"), w, 240);
    knoepfe(spalte, CornerButtonloeschenVerein, CornerButtonAbbrechenVerein);
    return w;
}

void TForm_System_loeschen_Verein_Jahr::FormCreate()
{
    // There are two columns, number and name, with widths of 60 and 280; these fit inside the
    // grid's fixed 362 width.
    LinkGridToDataSourceVereine->setSpalten({
        {QStringLiteral("VEREINSNUMMER"), QStringLiteral(" Nr."), 60},
        {QStringLiteral("VEREINSNAME"), QStringLiteral(" Vereinsname"), 280},
    });
    LinkGridToDataSourceVereine->anbinden(StringGridVereine);
    // The link stays inactive until FormShow in club mode has opened the query. FormClose switches
    // it off again before the query is closed.
    LinkGridToDataSourceVereine->setActive(false);
}

void TForm_System_loeschen_Verein_Jahr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // As with the other dialogs, a window-system re-show does not reset the pages or the chosen
    // values.
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_loeschen_Verein_Jahr::zeigen(QWidget* panel)
{
    Panels->setCurrentWidget(panel);
}

void TForm_System_loeschen_Verein_Jahr::FormShow()
{
    // Each show clears the result flag and both stored choices, so a year or club chosen during an
    // earlier show cannot be confirmed now.
    m_k.BooleanLoeschungDurchgefuehrt = false;
    IntegerUebergabeloeschBuchungsjahr = 0;
    StringUebergabeLoeschVereinsNummer.clear();
    // In club-deletion mode only the club pages are used; any other token leads to the year pages
    // of the loaded club.
    if (m_k.StringAbbruchSteuerung == Token::Verein_loeschen) {
        zeigen(RectangleVerein1);
        Edit_Vereinbestaetigung->clear();
        Edit_VereinPasswort->clear();
        db::Query& q = m_dc.Query_VEREIN_STAMM;
        // If the query cannot be opened, the message shows its last error, and the page still
        // opens.
        if (!m_dc.VereinsstammOeffnen())
            ui::message(QStringLiteral("Die registrierten Vereine konnten nicht gelesen werden.\r\r") + q.lastError());
        // Moving to the first record gives a current row, whose fields
        // CornerButtonVereinloeschen0Click reads.
        q.first();
        StringGridVereine->setFocus();
        LinkGridToDataSourceVereine->setActive(true);
        return;
    }
    ui::gekuerzt(TextJahr0Vereinsname, m_k.StringAktVereinsNummer + QLatin1Char(' ') + m_k.StringAktVereinsname);
    EditjahrBestaetigung->clear();
    zeigen(RectangleJahr1);
    ListBoxBuchungsjahre->clear();
    std::vector<int> jahre;
    // The years come newest first. On failure the message is shown, and whatever jahre holds is
    // listed.
    if (Ergebnis e = buchungsjahre::Jahre(m_dc, m_k.StringAktVereinsNummer, buchungsjahre::Folge::NeuesteZuerst, jahre); !e)
        ui::message(e.meldung());
    for (int j : jahre)
        ListBoxBuchungsjahre->addItem(QString::number(j));
    ListBoxBuchungsjahre->setFocus();
    // The newest year is preselected. An empty list leaves no current item, and the delete button
    // then does nothing.
    if (ListBoxBuchungsjahre->count() > 0)
        ListBoxBuchungsjahre->setCurrentRow(0);
}

void TForm_System_loeschen_Verein_Jahr::CornerButtonJahrloeschen0Click()
{
    const QListWidgetItem* gewaehlt = ListBoxBuchungsjahre->currentItem();
    // With no item selected, the click is ignored and the list page stays.
    if (!gewaehlt)
        return;
    // The list text is converted back to a number, for example "2023" to 2023; the confirmation
    // field must then hold exactly "2023".
    IntegerUebergabeloeschBuchungsjahr = gewaehlt->text().toInt();
    zeigen(RectangleJahr2);
    TextAchtungJahr0->setText(QStringLiteral("   Im Verein ") + m_k.StringAktVereinsname
                              + QStringLiteral(" soll folgendes Buchungsjahr gelöscht werden:"));
    TextAchtungJahr1->setText(QStringLiteral("   Zu löschendes Buchungsjahr: ") + QString::number(IntegerUebergabeloeschBuchungsjahr));
    EditjahrBestaetigung->setFocus();
}

void TForm_System_loeschen_Verein_Jahr::CornerButtonLoeschenJahrClick()
{
    const QString jahr = QString::number(IntegerUebergabeloeschBuchungsjahr);
    // The value 0 means no year was chosen, since FormShow resets it. The check is a string
    // comparison, so "02023" is refused for 2023.
    if (IntegerUebergabeloeschBuchungsjahr == 0 || EditjahrBestaetigung->text() != jahr) {
        ui::message(QStringLiteral("Die Bestätigungseingabe des Buchungsjahrs ist nicht korrekt. Um die Löschung durchzuführen, "
                                   "müssen Sie das Buchungsjahr ")
                    + jahr + QStringLiteral(" in das dafür vorgesehene Bestätigungsfeld eingeben. "));
        return;
    }
    bool vereinGeloescht = false;
    QString grenzenFehler;
    Ergebnis e;
    {
        Geduldsarbeit arbeit(this);
        // vereinGeloescht reports that the deleted year was the club's last one and the club went
        // with it. grenzenFehler collects a separate message, shown only after a successful
        // deletion.
        e = loeschung::JahrLoeschen(m_dc, m_k, IntegerUebergabeloeschBuchungsjahr, vereinGeloescht, &grenzenFehler, arbeit.frage());
        // the program ends now: nothing was deleted, and no message holds the end up
        if (arbeit.abgebrochen())
            return;
    }
    // On failure the dialog stays on the confirmation page, and the flag keeps the false value set
    // in FormShow.
    if (!e) {
        ui::message(e.meldung());
        return;
    }
    // For a year deletion, the flag is true only when the whole club was removed with the year;
    // the message below tells that the program then closes.
    m_k.BooleanLoeschungDurchgefuehrt = vereinGeloescht;
    if (vereinGeloescht)
        ui::message(QStringLiteral("Das Buchungsjahr wurde gelöscht. Im aufgerufenen Verein sind keine weiteren Buchungsjahre "
                                   "angelegt. Der Verein wird komplett gelöscht und das Programm wird geschlossen. Bitte starten "
                                   "Sie das Programm erneut um weiterzuarbeiten."));
    else
        ui::message(QStringLiteral("Das Buchungsjahr wurde gelöscht. Als Buchungsjahr wird das Jahr ")
                    + QString::number(m_k.IntegerAktJahr) + QStringLiteral(" aufgerufen."));
    // This second message appears only on the success path, after the main note.
    if (!grenzenFehler.isEmpty())
        ui::message(grenzenFehler);
    accept();
}

void TForm_System_loeschen_Verein_Jahr::CornerButtonVereinloeschen0Click()
{
    db::Query& q = m_dc.Query_VEREIN_STAMM;
    // Without an open, non-empty club query there is no current club, and the click is ignored.
    if (!q.active() || q.isEmpty())
        return;
    // The number and name come from the query's current record, which is the row selected in the
    // grid.
    StringUebergabeLoeschVereinsNummer = m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString();
    TextAchtungVerein1->setText(QStringLiteral("   Vereinsnummer: ") + StringUebergabeLoeschVereinsNummer);
    ui::gekuerzt(TextAchtungVerein2, QStringLiteral("   Vereinsname: ") + m_dc.Query_VEREIN_STAMMVEREINSNAME->asString());
    // The flag starts false, so unless PasswortNoetig sets it, the password row stays hidden. A
    // failed check is reported, and the confirmation page opens anyway.
    m_passwortNoetig = false;
    if (Ergebnis e = loeschung::PasswortNoetig(m_dc, m_k, StringUebergabeLoeschVereinsNummer, m_passwortNoetig); !e)
        ui::message(e.meldung());
    LabelVereinPasswort->setVisible(m_passwortNoetig);
    Edit_VereinPasswort->setVisible(m_passwortNoetig);
    Edit_VereinPasswort->clear();
    zeigen(RectangleVerein2);
    Edit_Vereinbestaetigung->setFocus();
}

void TForm_System_loeschen_Verein_Jahr::CornerButtonloeschenVereinClick()
{
    const QString nummer = StringUebergabeLoeschVereinsNummer;
    // An empty number means no club was chosen. The typed number must match character for
    // character.
    if (nummer.isEmpty() || Edit_Vereinbestaetigung->text() != nummer) {
        ui::message(QStringLiteral("Die Bestätigungseingabe des zu löschenden Vereins ist nicht korrekt. Um die Löschung "
                                   "durchzuführen, müssen Sie die Vereinsnummer ")
                    + nummer + QStringLiteral(" in das dafür vorgesehene Bestätigungsfeld eingeben. "));
        return;
    }
    // The wait before the attempt applies only to clubs with an application password.
    if (m_passwortNoetig)
        anmeldung::vorVersuchWarten(this);
    bool passwortFalsch = false;
    Ergebnis e;
    {
        Geduldsarbeit arbeit(this);
        // passwortFalsch reports a wrong application password, apart from other failures of the
        // deletion.
        e = loeschung::VereinLoeschen(m_dc, m_k, nummer, Edit_VereinPasswort->text(), passwortFalsch, arbeit.frage());
        if (arbeit.abgebrochen())
            return;
    }
    // A login attempt is recorded only for a password-protected club, and only if the deletion
    // succeeded or failed on the password. Other failures are not counted as attempts.
    if (m_passwortNoetig && (e || passwortFalsch))
        anmeldung::versuchErgebnis(!passwortFalsch);
    if (!e) {
        ui::message(e.meldung());
        // After any failure, the password must be typed again.
        Edit_VereinPasswort->clear();
        return;
    }
    ui::message(QStringLiteral("Der Verein wurde gelöscht. Das Programm wird nun geschlossen. Bitte starten Sie das Programm "
                               "erneut um weiterzuarbeiten."));
    // After a club deletion the flag is always set, and the message says the program closes.
    m_k.BooleanLoeschungDurchgefuehrt = true;
    accept();
}

void TForm_System_loeschen_Verein_Jahr::CornerButtonAbbrechenVereinClick() { reject(); }

// Accept, reject and Escape all end here, so FormClose runs on every close before the dialog
// finishes.
void TForm_System_loeschen_Verein_Jahr::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// The grid is detached from Query_VEREIN_STAMM first, then the query opened by FormShow is closed.
// The next show in club mode reopens it.
void TForm_System_loeschen_Verein_Jahr::FormClose()
{
    LinkGridToDataSourceVereine->setActive(false);
    m_dc.Query_VEREIN_STAMM.close();
}
