/*
 * Selection dialog of the financial-account journal: the period, the detail option and a list of
 * financial accounts shown from Query_BUCHUNGEN_FINKTO through a grid link. The link is inactive
 * from construction until FormShow loads the list. It is switched off before each run and on again
 * only when the run failed, so the dialog stays usable. done switches the link off and closes the
 * query on every way out, and each run's result goes to abschluss.
 */
#include "reports/Unit_Journal_Finanz_Journal.h"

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

TForm_Journal_Finanz_Journal* Form_Journal_Finanz_Journal = nullptr;

TForm_Journal_Finanz_Journal::TForm_Journal_Finanz_Journal(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : TBerichtsauswahl(dc, k,
                       {QStringLiteral("Form_Journal_Finanz_Journal"), QSize(626, 515), QStringLiteral("Zeitraum für das Journal festlegen"),
                        QString(), false, true, QStringLiteral("Finanzkontenjournale"),
                        {QStringLiteral("Hier lassen Sie sich die Buchungen Ihrer Finanzkonten (Kontengruppe 100 bis 199) "
                                        "anzeigen, zum Beispiel der Barkasse oder des Girokontos."),
                         QStringLiteral("Oben legen Sie den Zeitraum fest; vorgegeben ist das ganze Buchungsjahr. Beginnt der "
                                        "Zeitraum später, zeigt das Journal zu jedem Konto den Anfangs- und den Endbestand "
                                        "des Zeitraums."),
                         QStringLiteral("Mit Details werden die Beträge zusätzlich nach den Vereinsbereichen aufgeteilt."),
                         QStringLiteral("„Journal zum markierten Konto anzeigen“ zeigt das in der Kontenauswahl markierte "
                                        "Konto, „Journal über alle Finanzkonten anzeigen“ alle Finanzkonten nacheinander.")}},
                       parent)
{
    // The grid link comes back through the last argument and is used on the next line, so it must
    // be set by the time kontenliste returns.
    StringGrid_KontenAuswahl = kontenliste(dc.Query_BUCHUNGEN_FINKTO, QStringLiteral("FINANZKONTONUMMER"),
                                           QStringLiteral("FINANZKONTO_BEZEICHNUNG"), &LinkGridToDataSource1);
    LinkGridToDataSource1->setObjectName(QStringLiteral("LinkGridToDataSource1"));
    QWidget* links = StringGrid_KontenAuswahl->parentWidget();
    CornerButtonMarkiertesKto = ui::cornerButton(QStringLiteral("Journal zum markierten Konto anzeigen"), QStringLiteral("CornerButtonMarkiertesKto"), links, 300);
    CornerButtonAlleKonten = ui::cornerButton(QStringLiteral("Journal über alle Finanzkonten anzeigen"), QStringLiteral("CornerButtonAlleKonten"), links, 300);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 300);
    // The column order here is the order on screen: marked account, all accounts, cancel.
    for (QPushButton* b : {CornerButtonMarkiertesKto, CornerButtonAlleKonten, CornerButtonAbbrechen})
        spalte()->addWidget(b);
    // Enter in the account list shows the journal of the marked account.
    ui::hauptknopf(CornerButtonMarkiertesKto);
    ui::verbinden(CornerButtonMarkiertesKto, &QPushButton::clicked, this, &TForm_Journal_Finanz_Journal::CornerButtonMarkiertesKtoClick);
    ui::verbinden(CornerButtonAlleKonten, &QPushButton::clicked, this, &TForm_Journal_Finanz_Journal::CornerButtonAlleKontenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Journal_Finanz_Journal::CornerButtonAbbrechenClick);
    // Called only now that the link exists; it keeps the grid inactive until FormShow.
    FormCreate();
}

void TForm_Journal_Finanz_Journal::FormCreate() { LinkGridToDataSource1->setActive(false); }

void TForm_Journal_Finanz_Journal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Journal_Finanz_Journal::listeLaden()
{
    // A failed load is only shown: the link is switched on all the same, so the grid shows
    // whatever the query holds.
    if (const berichte::Ergebnis e = berichte::FinanzkontenauswahlLaden(m_dc, m_k); !e)
        ui::message(e.fehler);
    LinkGridToDataSource1->setActive(true);
}

void TForm_Journal_Finanz_Journal::FormShow()
{
    zeitraumVorbelegen();
    // The period is filled in before the list is loaded, and the focus goes to the list so Enter
    // runs the marked account.
    listeLaden();
    StringGrid_KontenAuswahl->setFocus();
}

void TForm_Journal_Finanz_Journal::FormClose()
{
    // The link goes off before the query is closed, so the grid is never left on a closed query.
    LinkGridToDataSource1->setActive(false);
    m_dc.Query_BUCHUNGEN_FINKTO.close();
}

void TForm_Journal_Finanz_Journal::done(int result)
{
    FormClose();
    QDialog::done(result);
}

bool TForm_Journal_Finanz_Journal::Eroeffnung_und_Schlussbestaende_berechnen(const QString& konto)
{
    // The account text is turned into a number: "1010" becomes 1010, and a text that is not a
    // number becomes 0.
    const berichte::Ergebnis e = berichte::Eroeffnung_und_Schlussbestaende_berechnen(m_dc, m_k, konto.toInt(), zeitraum());
    if (!e)
        ui::message(e.fehler);
    // Failures have been shown already; the caller only needs the flag.
    return e.ok;
}

void TForm_Journal_Finanz_Journal::CornerButtonAlleKontenClick()
{
    if (!felderAbschliessen())
        return;
    LinkGridToDataSource1->setActive(false);
    const berichte::Ergebnis e = berichte::FinanzJournalAlleKonten(m_dc, m_k, zeitraum(), mitDetails());
    // On failure the list is loaded again, and abschluss still gets the failed result.
    if (!e)
        listeLaden(); // the dialog stays open with its list
    abschluss(e);
}

void TForm_Journal_Finanz_Journal::CornerButtonMarkiertesKtoClick()
{
    if (!felderAbschliessen())
        return;
    db::Query& liste = m_dc.Query_BUCHUNGEN_FINKTO;
    // The marked account is the current row of the query; when the query is inactive or has no
    // current row, account 0 is passed on as it is. A marked row 1200 gives konto 1200.
    const int konto = liste.active() && !liste.eof() ? m_dc.Query_BUCHUNGEN_FINKTOFINANZKONTONUMMER->asInteger() : 0;
    LinkGridToDataSource1->setActive(false);
    const berichte::Ergebnis e = berichte::FinanzJournalKonto(m_dc, m_k, zeitraum(), konto, mitDetails());
    if (!e)
        listeLaden();
    abschluss(e);
}

void TForm_Journal_Finanz_Journal::CornerButtonAbbrechenClick() { reject(); }
