/*
 * Shows a dialog to restore a booking year from a backup file. It holds two panels in the same
 * grid cell: the load panel and the panel with the list of years, and panelZeigen shows one of
 * them. A chosen file is read for its year list under a please-wait window. If it is not a backup
 * but its folder holds old tables, the converter runs and its converted file is listed instead.
 * StringDateiname keeps the file the listed years come from, and the restore of the marked year
 * reads it. Backup, export, copy and automatic backup go through hauptfenster, so they also work
 * while the dialog is not shown.
 */
#include "datasafety/Unit_System_Datensicherung.h"

#include "core/Kontext.h"
#include "core/Unit_System_Geduld.h"
#include "core/format/Sicherungsdatei.h"
#include "datasafety/Datensicherung.h"
#include "datasafety/Ruecksicherung.h"
#include "datasafety/Uebergabe.h"
#include "platform/base/Einstellungen.h"
#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TForm_System_Datensicherung* Form_System_Datensicherung = nullptr;

namespace {

// The year is read back from the list text after this prefix, so display and parsing must keep it
// the same.
const QString kPraefix = QStringLiteral("Buchungsjahr: ");

// The panel gets a QVBoxLayout with no margins; the constructor casts layout() back to that type
// to fill it.
QFrame* panel(QWidget* parent, const QString& name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    return p;
}

// Only the text colour of this one label changes.
void rot(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ui::DarkRed);
    l->setPalette(p);
}

} // namespace

// Konvertierungstarten is a member initialised with the uebergabe function; it is tested before
// the call, so an empty one skips the start.
TForm_System_Datensicherung::TForm_System_Datensicherung(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , Konvertierungstarten(uebergabe::Konvertierungstarten)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_System_Datensicherung"), QSize(655, 345), QMargins(20, 20, 20, 20), 10);
    setAutoFillBackground(true);
    QPalette weiss = palette();
    weiss.setColor(QPalette::Window, Qt::white);
    setPalette(weiss);

    QVBoxLayout* col = frame.column;
    TextVerein = ui::plainLabel(QString(), frame.left, QStringLiteral("TextVerein"));
    TextVerein->setFont(ui::arial(12, true));
    TextVerein->setWordWrap(true);
    rot(TextVerein);
    col->addWidget(TextVerein);

    // Both panels go into cell 0,0 of this grid; only the visible one takes the space.
    auto* stapel = new QGridLayout;
    stapel->setContentsMargins(0, 0, 0, 0);
    col->addLayout(stapel, 1);

    RectangleSicherung1 = panel(frame.left, QStringLiteral("RectangleSicherung1"));
    CornerButtonDateiLaden = ui::cornerButton(QStringLiteral("Sicherungsdatei laden"), QStringLiteral("CornerButtonDateiLaden"),
                                              RectangleSicherung1, 300);
    CornerButtonAbbrechen1 =
        ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen1"), RectangleSicherung1, 300);
    auto* l1 = static_cast<QVBoxLayout*>(RectangleSicherung1->layout());
    l1->addStretch(1);
    l1->addWidget(CornerButtonDateiLaden);
    l1->addWidget(CornerButtonAbbrechen1);
    stapel->addWidget(RectangleSicherung1, 0, 0);

    RectangleSicherung2 = panel(frame.left, QStringLiteral("RectangleSicherung2"));
    TextJahre = ui::plainLabel(QStringLiteral("In Sicherungsdatei vorhandene Buchungsjahre"), RectangleSicherung2,
                               QStringLiteral("TextJahre"));
    ListBox_Sicherungsauswahl = new QListWidget(RectangleSicherung2);
    ListBox_Sicherungsauswahl->setObjectName(QStringLiteral("ListBox_Sicherungsauswahl"));
    ListBox_Sicherungsauswahl->setSelectionMode(QAbstractItemView::SingleSelection);
    CornerButtonJahrWiederherstellen = ui::cornerButton(QStringLiteral("Markiertes Jahr aus Sicherung laden"),
                                                        QStringLiteral("CornerButtonJahrWiederherstellen"), RectangleSicherung2, 300);
    CornerButtonAbbrechen2 =
        ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen2"), RectangleSicherung2, 300);
    auto* l2 = static_cast<QVBoxLayout*>(RectangleSicherung2->layout());
    l2->addWidget(TextJahre);
    l2->addWidget(ListBox_Sicherungsauswahl, 1);
    l2->addWidget(CornerButtonJahrWiederherstellen);
    l2->addWidget(CornerButtonAbbrechen2);
    stapel->addWidget(RectangleSicherung2, 0, 0);

    frame.row->addWidget(frame.left, 1);
    frame.row->addWidget(new ui::HelpPanel(
        QStringLiteral("Daten wiederherstellen"),
        {QStringLiteral("Mit Hilfe dieser Funktion können Sie Sicherungen von verschiedenen Buchungsjahren des oben "
                        "angegebenen Vereins in den QOR Kassenlotse laden."),
         QStringLiteral("Klicken Sie auf den Button \"Sicherungsdatei laden\" und legen Sie anschließend die Sicherungsdatei "
                        "fest, welche Sie in das Programm laden möchten."),
         QStringLiteral("Danach haben Sie die Möglichkeit, diejenigen Buchungsjahre auszuwählen, die in das Programm "
                        "zurückgeladen werden sollen."),
         QStringLiteral("Achtung: Wenn Sie ein Buchungsjahr zurückspeichern, werden die Daten des entsprechenden Jahres im "
                        "Programm überschrieben.")},
        290, this));

    ui::verbinden(CornerButtonDateiLaden, &QPushButton::clicked, this, &TForm_System_Datensicherung::CornerButtonDateiLadenClick);
    ui::verbinden(CornerButtonAbbrechen1, &QPushButton::clicked, this, &TForm_System_Datensicherung::CornerButtonAbbrechen1Click);
    ui::verbinden(CornerButtonJahrWiederherstellen, &QPushButton::clicked, this,
            &TForm_System_Datensicherung::CornerButtonJahrWiederherstellenClick);
    ui::verbinden(CornerButtonAbbrechen2, &QPushButton::clicked, this, &TForm_System_Datensicherung::CornerButtonAbbrechen2Click);
    // The dialog opens on the load panel.
    panelZeigen(false);
}

void TForm_System_Datensicherung::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as after a restore from minimised.
    // Centering and resetting happen only when the program itself shows the dialog.
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget());
        FormShow();
    }
}

void TForm_System_Datensicherung::panelZeigen(bool jahre)
{
    RectangleSicherung1->setVisible(!jahre);
    RectangleSicherung2->setVisible(jahre);
}

void TForm_System_Datensicherung::FormShow()
{
    ui::gekuerzt(TextVerein, m_k.StringAktVereinsNummer + QLatin1Char(' ') + m_k.StringAktVereinsname);
    panelZeigen(false);
}

void TForm_System_Datensicherung::CornerButtonDateiLadenClick()
{
    // The name is cleared first, so a cancelled file choice leaves no file from before.
    StringDateiname.clear();
    const QString datei = ui::openFile(QStringLiteral("Sicherungsdatei laden"));
    if (datei.isEmpty())
        return;
    StringDateiname = datei;
    Inhaltladen(datei);
}

bool TForm_System_Datensicherung::jahreslisteLesen(const QString& datei, sicherung::Jahresliste& liste)
{
    // Only the head of the file is read; a file without the line "Stammdaten" is read to its end.
    const Geduldsarbeit arbeit(this);
    // Returns false after the user stopped the please-wait; the caller then ignores liste.
    liste = sicherung::leseJahreslisteAusDatei(datei);
    return !arbeit.abgebrochen();
}

void TForm_System_Datensicherung::Inhaltladen(const QString& StringLadeFileUebergabe)
{
    sicherung::Jahresliste liste;
    if (!jahreslisteLesen(StringLadeFileUebergabe, liste))
        return;
    // Only when the chosen file is no backup at all is its folder checked for old tables; then the
    // conversion replaces the usual messages.
    if (liste.status == sicherung::Jahresliste::Status::KeineSicherungsdatei) {
        const QString ordner = paths::withSlash(QFileInfo(StringLadeFileUebergabe).absolutePath());
        if (uebergabe::alteSicherung(ordner)) {
            Konvertieren(ordner);
            return;
        }
    }
    jahreZeigen(liste);
}

void TForm_System_Datensicherung::jahreZeigen(const sicherung::Jahresliste& liste)
{
    // With KeineSicherungsdatei, list and panel stay as they were and only the messages show. Any
    // other status refills the list, but only Ok switches to the year panel and marks the first
    // year.
    if (liste.status != sicherung::Jahresliste::Status::KeineSicherungsdatei) {
        ListBox_Sicherungsauswahl->clear();
        for (int jahr : liste.jahre)
            ListBox_Sicherungsauswahl->addItem(kPraefix + QString::number(jahr));
        panelZeigen(liste.status == sicherung::Jahresliste::Status::Ok);
        if (liste.status == sicherung::Jahresliste::Status::Ok && ListBox_Sicherungsauswahl->count() > 0)
            ListBox_Sicherungsauswahl->setCurrentRow(0);
    }
    for (const QString& m : liste.meldungen)
        ui::message(m);
}

void TForm_System_Datensicherung::Konvertieren(const QString& sicherungsordner)
{
    // The hint comes before anything is written or started.
    ui::message(uebergabe::hinweis());
    if (const Ergebnis e = uebergabe::vorbereiten(m_k, sicherungsordner); !e) {
        ui::message(e.meldung());
        return;
    }
    // A converter that does not start ends like one that does not answer.
    if (Konvertierungstarten)
        Konvertierungstarten(m_k);
    // The please-wait window stays while the converter shows progress, however long that is.
    geduldZeigen();
    bool geschlossen = false;
    // Each poll first waits one Abfrageabstand in abwarten; a closed dialog stops the wait, and
    // nothing more is shown.
    const uebergabe::Antwort antwort = uebergabe::aufAntwortWarten(m_k, [&] {
        geschlossen = !abwarten();
        return !geschlossen;
    });
    geduldSchliessen();
    if (geschlossen)
        return;
    switch (antwort) {
    case uebergabe::Antwort::InOrdnung: {
        // The converted file becomes the current file, so the restore of a year reads from it.
        StringDateiname = datensicherung::temporaerdatei(m_k);
        sicherung::Jahresliste liste;
        if (jahreslisteLesen(StringDateiname, liste))
            jahreZeigen(liste);
        break;
    }
    case uebergabe::Antwort::DatenbankFehlt:
        // There is no driver to install here.
        if (ui::question(uebergabe::datenbankFehlt()))
            ui::message(uebergabe::keinTreiber());
        break;
    // The converter's own text is shown when it gave one, otherwise the general text.
    case uebergabe::Antwort::SicherungDefekt: {
        // The converter knows what it found; without its reason the general text.
        const QString grund = uebergabe::konvertermeldung(m_k);
        ui::message(grund.isEmpty() ? uebergabe::sicherungDefekt() : grund);
        break;
    }
    case uebergabe::Antwort::Keine:
        ui::message(uebergabe::keineAntwort());
        break;
    }
}

bool TForm_System_Datensicherung::abwarten()
{
    // The window keeps painting, but takes no input until the converter has answered.
    bool geschlossen = false;
    QEventLoop schleife;
    // The loop ends either when the dialog is finished or after Abfrageabstand; only the first
    // sets geschlossen.
    connect(this, &QDialog::finished, &schleife, [&] {
        geschlossen = true;
        schleife.quit();
    });
    QTimer::singleShot(Abfrageabstand, &schleife, &QEventLoop::quit);
    // The earlier enabled state is restored afterwards, so a dialog that was already disabled
    // stays disabled.
    const bool aktiv = isEnabled();
    setEnabled(false);
    schleife.exec();
    setEnabled(aktiv);
    return !geschlossen;
}

void TForm_System_Datensicherung::CornerButtonJahrWiederherstellenClick() { Datenherstellen(StringDateiname); }

void TForm_System_Datensicherung::Datenherstellen(const QString& StringLadeFileUebergabe)
{
    const QListWidgetItem* markiert = ListBox_Sicherungsauswahl->currentItem();
    // The current item alone is not enough; it must also be selected.
    if (!markiert || !markiert->isSelected()) {
        ui::message(QStringLiteral("Bitte markieren Sie zuerst das Buchungsjahr, das zurückgeladen werden soll."));
        return;
    }
    // Example: "Buchungsjahr: 2023": the prefix has 14 characters, mid(14, 4) gives "2023", and
    // the year is 2023.
    const int jahr = markiert->text().mid(kPraefix.size(), 4).toInt();
    Ergebnis e;
    bool abgebrochen = false;
    {
        // The block closes the please-wait window before any message.
        Geduldsarbeit arbeit(this);
        e = datensicherung::Datenherstellen(m_dc, m_k, StringLadeFileUebergabe, jahr, arbeit.frage());
        abgebrochen = arbeit.abgebrochen();
    }
    // The program ends now; no message holds it up.
    if (abgebrochen)
        return;
    // An empty Ergebnis counts as success.
    ui::message(e ? datensicherung::erfolgsmeldung(jahr) : e.meldung());
}

void TForm_System_Datensicherung::CornerButtonAbbrechen1Click() { accept(); }
void TForm_System_Datensicherung::CornerButtonAbbrechen2Click() { accept(); }

QWidget* TForm_System_Datensicherung::hauptfenster() const
{
    // Called without the dialog: the window of the caller takes no input meanwhile.
    return isVisible() ? const_cast<TForm_System_Datensicherung*>(this) : parentWidget();
}

// The common frame for writing: the writer gets the please-wait's stop question. A stop gives
// false with no message, a failure shows its message, and the result is e.ok().
bool TForm_System_Datensicherung::schreiben(const std::function<Ergebnis(const std::function<bool()>&)>& schreiber)
{
    Ergebnis e;
    {
        Geduldsarbeit arbeit(hauptfenster());
        e = schreiber(arbeit.frage());
        // The program ends now; no message holds it up.
        if (arbeit.abgebrochen())
            return false;
    }
    if (!e)
        ui::message(e.meldung());
    return e.ok();
}

bool TForm_System_Datensicherung::Datensichern()
{
    return schreiben([this](const std::function<bool()>& weiter) { return datensicherung::Datensichern(m_dc, m_k, weiter); });
}

bool TForm_System_Datensicherung::Datenexportieren()
{
    return schreiben([this](const std::function<bool()>& weiter) { return datensicherung::Datenexportieren(m_dc, m_k, weiter); });
}

// Meldungen switches both the success and the failure message; a stop gives false either way.
bool TForm_System_Datensicherung::Dateikopieren(const QString& StringFileUebergabe, bool Meldungen)
{
    Ergebnis e;
    {
        Geduldsarbeit arbeit(hauptfenster());
        e = datensicherung::Dateikopieren(m_k, StringFileUebergabe, arbeit.frage());
        if (arbeit.abgebrochen())
            return false;
    }
    if (Meldungen)
        ui::message(e ? datensicherung::erfolgsmeldung() : e.meldung());
    return e.ok();
}

Ergebnis TForm_System_Datensicherung::Backup()
{
    // With no club loaded there is nothing to save, and the result is an empty Ergebnis.
    if (m_k.StringAktVereinsNummer.isEmpty())
        return {};
    Geduldsarbeit arbeit(hauptfenster());
    Ergebnis e;
    // A db::Error from the backup becomes a failure with a fixed heading before its message.
    try {
        e = datensicherung::Backup(m_dc, m_k, arbeit.frage());
    } catch (const db::Error& fehler) {
        e = Ergebnis::Fehler(QStringLiteral("Die automatische Sicherung kann nicht geschrieben werden.\r\r") + fehler.message());
    }
    // stopped, the slot keeps its file; the program ends without a word of it
    if (arbeit.abgebrochen())
        return {};
    return e;
}
