/*
 * Builds and runs the dialog that sets or removes the application password of the club on the
 * current row of Query_VEREIN_STAMM. FormShow runs on each non-spontaneous show; it records the
 * club number in m_nummer and enables the current-password field only for a protected club. Both
 * action buttons first go through aktuellesPasswortPruefen. That check confirms the row still
 * holds the recorded club and, for a protected club, tests the typed password between the wait and
 * result calls of anmeldung. Only after that is a value written through
 * anmeldung::passwortwertSchreiben, and the dialog is accepted only when that write succeeds.
 */
#include "clubs/Unit_System_Pass_aendern.h"

#include "clubs/Anmeldung.h"
#include "clubs/Passwort.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_System_Pass_aendern* Form_System_Pass_aendern = nullptr;

namespace {

// A label in the smaller hint font, used for the remark beside the password caption.
QLabel* hinweisLabel(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* l = ui::plainLabel(text, parent, name);
    l->setFont(ui::arial(8));
    return l;
}

// A row can be read only when the query is open and holds at least one record; every read of the
// club fields below is guarded by this.
bool zeileDa(const db::Query& q)
{
    return q.active() && !q.isEmpty();
}

// true when the value was written; a failure with a reason has been shown.
bool gespeichertGemeldet(const Ergebnis& e)
{
    // A failure with an empty message is not shown but still returns false, so callers stop
    // without a second message.
    if (!e && !e.meldung().isEmpty())
        ui::message(e.meldung());
    return e.ok();
}

} // namespace

TForm_System_Pass_aendern::TForm_System_Pass_aendern(TForm_DataCon& dc, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Pass_aendern"), QSize(803, 366), QMargins(30, 30, 30, 30), 4);
    auto* zeile = frame.row;
    auto* links = frame.left;
    auto* spalte = frame.column;

    auto* verein = new QHBoxLayout();
    Text_Vereinsnummer = ui::plainLabel(QString(), links, QStringLiteral("Text_Vereinsnummer"));
    Text_Vereinsname = ui::plainLabel(QString(), links, QStringLiteral("Text_Vereinsname"));
    Text_Vereinsnummer->setFont(ui::arial(12, true));
    Text_Vereinsname->setFont(ui::arial(12, true));
    verein->addWidget(Text_Vereinsnummer);
    verein->addWidget(Text_Vereinsname, 1);
    spalte->addLayout(verein);
    spalte->addSpacing(14);

    spalte->addWidget(ui::plainLabel(QStringLiteral("Aktuelles Anwendungspasswort"), links, QStringLiteral("Label_AktuellesPasswort")));
    Edit_AktuellesPasswort = new QLineEdit(links);
    Edit_AktuellesPasswort->setObjectName(QStringLiteral("Edit_AktuellesPasswort"));
    Edit_AktuellesPasswort->setEchoMode(QLineEdit::Password);
    Edit_AktuellesPasswort->setFixedWidth(300);
    spalte->addWidget(Edit_AktuellesPasswort);
    spalte->addSpacing(10);

    auto* beschriftung = new QHBoxLayout();
    beschriftung->addWidget(ui::plainLabel(QStringLiteral("Anwendungspasswort"), links, QStringLiteral("Label_Anwendungspasswort")));
    beschriftung->addWidget(hinweisLabel(QStringLiteral("(sollte von Ihnen festgelegt werden)"), QStringLiteral("Label_Hinweis"), links));
    beschriftung->addStretch(1);
    spalte->addLayout(beschriftung);
    Edit_Anwednungspasswort = new QLineEdit(links);
    Edit_Anwednungspasswort->setObjectName(QStringLiteral("Edit_Anwednungspasswort"));
    Edit_Anwednungspasswort->setEchoMode(QLineEdit::Password);
    Edit_Anwednungspasswort->setFixedWidth(300);
    spalte->addWidget(Edit_Anwednungspasswort);
    spalte->addStretch(1);

    CornerButton_OK = ui::cornerButton(QStringLiteral("Anwendungspasswort speichern"), QStringLiteral("CornerButton_OK"), links, 300);
    CornerButton_Neuen_Verein = ui::cornerButton(QStringLiteral("Anwendungspasswort entfernen"),
                                                 QStringLiteral("CornerButton_Neuen_Verein"), links, 300);
    CornerButton_Abbrechen = ui::cornerButton(QStringLiteral("&Abbrechen"), QStringLiteral("CornerButton_Abbrechen"), links, 300);
    // Enter in the fields saves.
    ui::hauptknopf(CornerButton_OK);
    spalte->addWidget(CornerButton_OK);
    spalte->addWidget(CornerButton_Neuen_Verein);
    spalte->addWidget(CornerButton_Abbrechen);
    zeile->addWidget(links, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Passwort festlegen und verwalten"),
        {QStringLiteral("Mit Hilfe dieses Bildschirms legen Sie das Anwendungspasswort fest, welches bei jedem Programmstart "
                        "oder Vereinswechsel abgefragt wird."),
         QStringLiteral("Im unteren Eingabebildschirm können Sie ein eigenes Anwendungspasswort festlegen."),
         QStringLiteral("Sofern mehrere Vereine im Programm vorhanden sind, kann für jeden Verein ein extra "
                        "Anwendungspasswort vergeben werden."),
         QStringLiteral("Sollten Sie keinen Passwortschutz wünschen, klicken Sie auf den Button \"Anwendungspasswort "
                        "entfernen\". Sie können das Programm dann zukünftig ohne Passwort starten.")},
        377, this);
    panel->heading()->setFont(ui::arial(16));
    zeile->addWidget(panel);

    ui::verbinden(CornerButton_OK, &QPushButton::clicked, this, &TForm_System_Pass_aendern::CornerButton_OKClick);
    ui::verbinden(CornerButton_Neuen_Verein, &QPushButton::clicked, this, &TForm_System_Pass_aendern::CornerButton_Neuen_VereinClick);
    ui::verbinden(CornerButton_Abbrechen, &QPushButton::clicked, this, &TForm_System_Pass_aendern::CornerButton_AbbrechenClick);
}

QString TForm_System_Pass_aendern::AnwenderpasswortVerschl(const QString& Passw, const QString& VereinsNummer) const
{
    // Returns an empty string when passwort::umkehrbarVerschluesseln yields no value.
    return passwort::umkehrbarVerschluesseln(Passw, VereinsNummer).value_or(QString());
}

int TForm_System_Pass_aendern::AnwenderpasswortPruef(const QString& PasswEing, const QString& PasswDB, const QString& VereinsNummer) const
{
    return passwort::umkehrbarPruefen(PasswEing, PasswDB, VereinsNummer);
}

// A spontaneous show, such as the window system restoring the dialog, does not run FormShow, so
// typed text is not cleared then.
void TForm_System_Pass_aendern::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Pass_aendern::FormShow()
{
    // Starts empty so that, with no readable row, the checks in aktuellesPasswortPruefen fail.
    m_nummer.clear();
    QString name;
    bool geschuetzt = false;
    if (zeileDa(m_dc.Query_VEREIN_STAMM)) {
        m_nummer = m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString();
        name = m_dc.Query_VEREIN_STAMMVEREINSNAME->asString();
        // A club whose stored value passwort::ohnePasswort accepts counts as unprotected; every
        // other value means a current password must be typed.
        geschuetzt = !passwort::ohnePasswort(m_dc.Query_VEREIN_STAMMVERSION_RES->asString(), name, m_nummer);
    }
    Text_Vereinsnummer->setText(m_nummer);
    ui::gekuerzt(Text_Vereinsname, name);
    Edit_AktuellesPasswort->clear();
    Edit_Anwednungspasswort->clear();
    // Without protection, the current-password field is disabled and the focus goes straight to
    // the new password.
    Edit_AktuellesPasswort->setEnabled(geschuetzt);
    (geschuetzt ? Edit_AktuellesPasswort : Edit_Anwednungspasswort)->setFocus();
}

bool TForm_System_Pass_aendern::aktuellesPasswortPruefen()
{
    // Refuses when the current row is no longer the club recorded by FormShow, so a password is
    // never written to a different club than the one shown.
    if (!zeileDa(m_dc.Query_VEREIN_STAMM) || m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString() != m_nummer) {
        ui::message(QStringLiteral("Es ist kein Verein ausgewählt. Bitte markieren Sie den Verein in der Liste der "
                                   "registrierten Vereine."));
        return false;
    }
    // decided by the stored value of this row, whatever the field shows
    const QString gespeichert = m_dc.Query_VEREIN_STAMMVERSION_RES->asString();
    const QString name = m_dc.Query_VEREIN_STAMMVEREINSNAME->asString();
    // An unprotected club passes without reading the current-password field.
    if (passwort::ohnePasswort(gespeichert, name, m_nummer))
        return true;

    // The wait runs before the check and the result is reported after it; this order is kept at
    // every password check in this dialog.
    anmeldung::vorVersuchWarten(this);
    const bool ok = passwort::pruefen(Edit_AktuellesPasswort->text(), gespeichert, m_nummer);
    anmeldung::versuchErgebnis(ok);
    if (!ok) {
        ui::message(QStringLiteral("Das eingegebene aktuelle Anwendungspasswort ist falsch. Das Anwendungspasswort wurde "
                                   "nicht geändert."));
        Edit_AktuellesPasswort->clear();
        Edit_AktuellesPasswort->setFocus();
    }
    return ok;
}

void TForm_System_Pass_aendern::CornerButton_OKClick()
{
    // The identity check comes first, so a length complaint is only shown to someone who has
    // proved the current password.
    if (!aktuellesPasswortPruefen())
        return;
    const QString neu = Edit_Anwednungspasswort->text();
    const int n = passwort::laenge(neu);
    // Example: a length of 3 is below passwort::MinLaenge and gets the first message; an over-long
    // entry gets the second. The dialog stays open either way.
    if (n < passwort::MinLaenge || n > passwort::MaxLaenge) {
        ui::message(n < passwort::MinLaenge
                        ? QStringLiteral("Das Anwendungspasswort muss aus mindestens 5 Zeichen bestehen, bitte korrigieren Sie "
                                         "Ihre Eingabe.")
                        : QStringLiteral("Das Anwendungspasswort darf aus nicht mehr als 15 Zeichen bestehen, bitte "
                                         "korrigieren Sie Ihre Eingabe."));
        // the old password has just been checked: a value of the earlier form is replaced by its one-way form
        const QString gespeichert = m_dc.Query_VEREIN_STAMMVERSION_RES->asString();
        const QString name = m_dc.Query_VEREIN_STAMMVEREINSNAME->asString();
        // Runs only for a protected club whose stored value passwort::mussErneuertWerden flags.
        // The verified current password is then stored again in its one-way form, even though the
        // new password was refused.
        if (!passwort::ohnePasswort(gespeichert, name, m_nummer) && passwort::mussErneuertWerden(gespeichert))
            gespeichertGemeldet(anmeldung::passwortwertSchreiben(m_dc, passwort::einwegWert(Edit_AktuellesPasswort->text())));
        return;
    }
    // An empty one-way value means no random value could be made; nothing is written and the
    // dialog stays open.
    const QString wert = passwort::einwegWert(neu);
    if (wert.isEmpty()) {
        ui::message(QStringLiteral("Das Anwendungspasswort konnte nicht gespeichert werden, da kein Zufallswert erzeugt "
                                   "werden konnte. Es wurde nichts geändert."));
        return;
    }
    // The success message and accept only follow a write that succeeded; a failed write keeps the
    // dialog open.
    if (!gespeichertGemeldet(anmeldung::passwortwertSchreiben(m_dc, wert)))
        return;
    ui::message(QStringLiteral("Das Passwort wurde erfolgreich eingerichtet."));
    accept();
}

void TForm_System_Pass_aendern::CornerButton_Neuen_VereinClick()
{
    if (!aktuellesPasswortPruefen())
        return;
    // keinPasswortWert gives no value when the club number lacks the five leading digits it is
    // built from; the message below says so.
    const auto kein = passwort::keinPasswortWert(m_dc.Query_VEREIN_STAMMVEREINSNAME->asString(), m_nummer);
    if (!kein) {
        ui::message(QStringLiteral("Das Anwendungspasswort kann nicht entfernt werden, da die Vereinsnummer nicht mit "
                                   "5 Ziffern beginnt."));
        return;
    }
    // The no-password marker is stored as the decimal text of that value. FormShow and the club
    // choice test for it through passwort::ohnePasswort.
    if (!gespeichertGemeldet(anmeldung::passwortwertSchreiben(m_dc, QString::number(*kein))))
        return;
    ui::message(QStringLiteral("Das Passwort wurde erfolgreich entfernt."));
    accept();
}

// Plain reject; nothing has been written up to this point.
void TForm_System_Pass_aendern::CornerButton_AbbrechenClick()
{
    reject();
}
