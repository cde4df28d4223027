/*
 * Builds and runs the selection dialog for the ledger-account journal: a table of the booked
 * ledger accounts fed from Query_BUCHUNGEN_SACHKONTO through a grid link, and three buttons below
 * it for the marked account, for all accounts and for cancel. Showing the dialog presets the
 * period, loads the list and focuses the table. Each run first completes the period fields,
 * switches the grid link off and passes the period, the account and the detail option to a
 * berichte runner. When the run fails, the list is reloaded so the dialog stays usable. Every way
 * of closing goes through done, which switches the link off and closes the shared query.
 */
#include "reports/Unit_Journal_Sach_Journal.h"

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TForm_Journal_Sach_Journal* Form_Journal_Sach_Journal = nullptr;

TForm_Journal_Sach_Journal::TForm_Journal_Sach_Journal(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : TBerichtsauswahl(dc, k,
                       {QStringLiteral("Form_Journal_Sach_Journal"), QSize(630, 505), QStringLiteral("Zeitraum für das Journal festlegen"),
                        QString(), false, false, QStringLiteral("Sachkontenjournale"),
                        {QStringLiteral("Hier lassen Sie sich die Buchungen auf Ihren Sachkonten anzeigen, den Einnahme- und "
                                        "Ausgabekonten Ihres Kontenplans, gleich von welchem Finanzkonto sie gebucht wurden."),
                         QStringLiteral("Oben legen Sie den Zeitraum fest; vorgegeben ist das ganze Buchungsjahr."),
                         QStringLiteral("„Journal zum markierten Konto anzeigen“ zeigt das in der Kontenauswahl markierte "
                                        "Sachkonto, „Journal über alle Sachkonten anzeigen“ alle Sachkonten nacheinander."),
                         QStringLiteral("Mit Details werden die Beträge zusätzlich nach den Vereinsbereichen aufgeteilt.")}},
                       parent)
{
    // kontenliste builds the table over the shared query with the number and name columns and
    // fills LinkGridToDataSourceKonten through its last argument. The link must exist before the
    // next line sets its name and before FormCreate uses it.
    StringGrid_KontenAuswahl = kontenliste(dc.Query_BUCHUNGEN_SACHKONTO, QStringLiteral("GEGENKONTONUMMER"),
                                           QStringLiteral("GEGENKONTOBEZEICHNUNG"), &LinkGridToDataSourceKonten);
    LinkGridToDataSourceKonten->setObjectName(QStringLiteral("LinkGridToDataSourceKonten"));
    // The buttons are parented to the widget that holds the table. They are added in this order to
    // the layout that spalte() returns.
    QWidget* links = StringGrid_KontenAuswahl->parentWidget();
    CornerButtonMarkiertesKto = ui::cornerButton(QStringLiteral("Journal zum markierten Konto anzeigen"), QStringLiteral("CornerButtonMarkiertesKto"), links, 300);
    CornerButtonAlleKonten = ui::cornerButton(QStringLiteral("Journal über alle Sachkonten anzeigen"), QStringLiteral("CornerButtonAlleKonten"), links, 300);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 300);
    for (QPushButton* b : {CornerButtonMarkiertesKto, CornerButtonAlleKonten, CornerButtonAbbrechen})
        spalte()->addWidget(b);
    // Enter in the account list shows the journal of the marked account.
    ui::hauptknopf(CornerButtonMarkiertesKto);
    ui::verbinden(CornerButtonMarkiertesKto, &QPushButton::clicked, this, &TForm_Journal_Sach_Journal::CornerButtonMarkiertesKtoClick);
    ui::verbinden(CornerButtonAlleKonten, &QPushButton::clicked, this, &TForm_Journal_Sach_Journal::CornerButtonAlleKontenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Journal_Sach_Journal::CornerButtonAbbrechenClick);
    // This runs last, once the link exists, so the table starts switched off until the dialog is
    // shown.
    FormCreate();
}

// The link stays off until listeLaden switches it on.
void TForm_Journal_Sach_Journal::FormCreate() { LinkGridToDataSourceKonten->setActive(false); }

void TForm_Journal_Sach_Journal::showEvent(QShowEvent* e)
{
    // The base handler runs first. Only non-spontaneous shows come from the program's own show
    // calls rather than from the window system re-exposing the window. Only these centre the
    // dialog and reload it, so restoring a minimised dialog keeps the period and the marked
    // account.
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        // The dialog is centred over the parent's top-level window, or without a reference window
        // when there is no parent.
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Journal_Sach_Journal::listeLaden()
{
    // A failed load is only shown as a message. The link is still switched on afterwards, so the
    // table shows whatever the query then holds.
    if (const berichte::Ergebnis e = berichte::SachkontenauswahlLaden(m_dc, m_k); !e)
        ui::message(e.fehler);
    LinkGridToDataSourceKonten->setActive(true);
}

void TForm_Journal_Sach_Journal::FormShow()
{
    // The period comes first, then the list, then the focus goes to the table, where Enter
    // triggers the default button.
    zeitraumVorbelegen();
    listeLaden();
    StringGrid_KontenAuswahl->setFocus();
}

void TForm_Journal_Sach_Journal::FormClose()
{
    // The link goes off before the shared query is closed.
    LinkGridToDataSourceKonten->setActive(false);
    m_dc.Query_BUCHUNGEN_SACHKONTO.close();
}

void TForm_Journal_Sach_Journal::done(int result)
{
    // Accept, reject and the window's close box all end in done, so the cleanup is not skipped on
    // any path.
    FormClose();
    QDialog::done(result);
}

void TForm_Journal_Sach_Journal::CornerButtonAlleKontenClick()
{
    // When the period fields cannot be completed, nothing runs and the dialog stays as it is.
    if (!felderAbschliessen())
        return;
    // The link is switched off before the runner reloads the shared queries. Only listeLaden
    // switches it on again, and only after a failure.
    LinkGridToDataSourceKonten->setActive(false);
    const berichte::Ergebnis e = berichte::SachJournalAlleKonten(m_dc, m_k, zeitraum(), mitDetails());
    if (!e)
        listeLaden(); // the dialog stays open with its list
    abschluss(e);
}

void TForm_Journal_Sach_Journal::CornerButtonMarkiertesKtoClick()
{
    if (!felderAbschliessen())
        return;
    db::Query& liste = m_dc.Query_BUCHUNGEN_SACHKONTO;
    // The account number is read from the current row before the link goes off. The account is 0
    // when the list is closed or has no rows, for example in a year without ledger bookings.
    const int konto = liste.active() && !liste.eof() ? m_dc.Query_BUCHUNGEN_SACHKONTOGEGENKONTONUMMER->asInteger() : 0;
    LinkGridToDataSourceKonten->setActive(false);
    const berichte::Ergebnis e = berichte::SachJournalKonto(m_dc, m_k, zeitraum(), konto, mitDetails());
    if (!e)
        listeLaden();
    abschluss(e);
}

void TForm_Journal_Sach_Journal::CornerButtonAbbrechenClick() { reject(); }
