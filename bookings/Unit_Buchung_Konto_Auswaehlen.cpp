/*
 * Dialog for picking a counter-account from Query_KONTENPLAN_LIVE. It neither loads nor writes the
 * chart: each show moves to the first row and presents the query as it stands. Every button ends
 * the dialog through schliessen, which leaves a token in m_k.StringAbbruchSteuerung for the
 * caller, and only cancel ends as Rejected. Taking over or opening an account first copies the
 * marked row's number and name into m_k through uebergeben, while managing and printing the chart
 * leave those fields untouched.
 */
#include "bookings/Unit_Buchung_Konto_Auswaehlen.h"

#include "bookings/Kontenliste.h"
#include "core/Eroeffnung.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"
#include "core/Kontonummern.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

TForm_Buchung_Konto_Auswaehlen* Form_Buchung_Konto_Auswaehlen = nullptr;

TForm_Buchung_Konto_Auswaehlen::TForm_Buchung_Konto_Auswaehlen(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_Buchung_Konto_Auswaehlen"), QSize(751, 432), QMargins(20, 16, 20, 16), 6);
    QWidget* links = frame.left;

    QLabel* liste = ui::plainLabel(QStringLiteral("Kontenliste"), links, QStringLiteral("Text_Liste_Konten"));
    liste->setFont(ui::arial(12));
    frame.column->addWidget(liste);
    StringGrid_Konten = kontenliste::gitter(links, QSize(405, 234));
    frame.column->addWidget(StringGrid_Konten);
    frame.column->addSpacing(6);

    CornerButtonKtoUebernehmen = ui::cornerButton(QStringLiteral("Gegenkonto übernehmen"), QStringLiteral("CornerButtonKtoUebernehmen"), links, 190);
    CornerButtonKontenVerwalten = ui::cornerButton(QStringLiteral("Kontenplan anpassen"), QStringLiteral("CornerButtonKontenVerwalten"), links, 190);
    CornerButtonFinKtoEroeffnen = ui::cornerButton(QStringLiteral("Finanzkonto eröffnen"), QStringLiteral("CornerButtonFinKtoEröffnen"), links, 190);
    CornerButtonDrucken = ui::cornerButton(QStringLiteral("Kontenplan drucken"), QStringLiteral("CornerButtonDrucken"), links, 190);
    // Abbrechen is 405 pixels wide, the grid's width, and spans both button columns in the last
    // row.
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 405);
    auto* knoepfe = new QGridLayout();
    knoepfe->setHorizontalSpacing(25);
    knoepfe->addWidget(CornerButtonKtoUebernehmen, 0, 0);
    knoepfe->addWidget(CornerButtonKontenVerwalten, 0, 1);
    knoepfe->addWidget(CornerButtonFinKtoEroeffnen, 1, 0);
    knoepfe->addWidget(CornerButtonDrucken, 1, 1);
    knoepfe->addWidget(CornerButtonAbbrechen, 2, 0, 1, 2);
    // Stretch in the empty third column keeps the buttons packed to the left.
    knoepfe->setColumnStretch(2, 1);
    for (QPushButton* b : {CornerButtonKtoUebernehmen, CornerButtonKontenVerwalten, CornerButtonFinKtoEroeffnen, CornerButtonDrucken,
                           CornerButtonAbbrechen}) {
        b->setFixedHeight(26);
        b->setFont(ui::arial(9));
    }
    frame.column->addLayout(knoepfe);
    // Enter in the list takes the marked account over.
    ui::hauptknopf(CornerButtonKtoUebernehmen);
    frame.column->addStretch(1);
    frame.row->addWidget(links, 1);
    // The tab chain runs Finanzkonto eröffnen, Gegenkonto übernehmen, Kontenplan anpassen,
    // Kontenplan drucken, Abbrechen, and then the grid.
    setTabOrder(CornerButtonFinKtoEroeffnen, CornerButtonKtoUebernehmen);
    setTabOrder(CornerButtonKtoUebernehmen, CornerButtonKontenVerwalten);
    setTabOrder(CornerButtonKontenVerwalten, CornerButtonDrucken);
    setTabOrder(CornerButtonDrucken, CornerButtonAbbrechen);
    setTabOrder(CornerButtonAbbrechen, StringGrid_Konten);

    auto* hilfe = new ui::HelpPanel(
        QStringLiteral("Gegenkonto auswählen"),
        {QStringLiteral("Im Rollbalken auf der linken Seite finden Sie diejenigen Konten, die Sie als Gegenkonto auswählen können."),
         QStringLiteral("Um ein Konto als Gegenkonto in die aktuelle Buchung zu übernehmen, markieren Sie bitte das entprechende "
                        "Konto im Rollbalken und klicken Sie auf den Button \"Gegenkonto übernehmen\"."),
         QStringLiteral("Sofern Sie als Gegenkonto ein Finanzkonto bebuchen möchten, das noch nicht eröffnet wurde, kann die "
                        "Eröffnung durch einen Klick auf den Button \"Finanzkonto eröffnen\" durchgeführt werden."),
         QStringLiteral("Mit Hilfe des Buttons \"Kontenplan anpassen\" können Bezeichnungen von bestehenden Konten geändert oder "
                        "neue Konten hinzugefügt werden.")},
        275, this);
    frame.row->addWidget(hilfe);

    LinkGridToDataSource_Konten = new ui::GridLink(m_dc.Query_KONTENPLAN_LIVE, this);
    LinkGridToDataSource_Konten->setObjectName(QStringLiteral("LinkGridToDataSource_Konten"));
    // The extra STATUS column shows the value that the take-over and opening checks compare
    // against the opened and not-opened states.
    LinkGridToDataSource_Konten->setSpalten(kontenliste::spalten(QStringLiteral("STATUS"), QStringLiteral(" Status"), 100));

    ui::verbinden(CornerButtonKtoUebernehmen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Auswaehlen::CornerButtonKtoUebernehmenClick);
    ui::verbinden(CornerButtonFinKtoEroeffnen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Auswaehlen::CornerButtonFinKtoEroeffnenClick);
    ui::verbinden(CornerButtonKontenVerwalten, &QPushButton::clicked, this, &TForm_Buchung_Konto_Auswaehlen::CornerButtonKontenVerwaltenClick);
    ui::verbinden(CornerButtonDrucken, &QPushButton::clicked, this, &TForm_Buchung_Konto_Auswaehlen::CornerButtonDruckenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Auswaehlen::CornerButtonAbbrechenClick);
    // FormCreate binds the grid with the link inactive, and FormShow activates it.
    FormCreate();
}

void TForm_Buchung_Konto_Auswaehlen::FormCreate()
{
    LinkGridToDataSource_Konten->anbinden(StringGrid_Konten);
    LinkGridToDataSource_Konten->setActive(false);
}

void TForm_Buchung_Konto_Auswaehlen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only non-spontaneous shows centre the dialog and rerun FormShow, so restoring a minimised
    // window keeps the current row.
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Buchung_Konto_Auswaehlen::FormShow()
{
    // Moves to the first account only when the query is active, but the link is activated either
    // way.
    if (m_dc.Query_KONTENPLAN_LIVE.active())
        m_dc.Query_KONTENPLAN_LIVE.first();
    LinkGridToDataSource_Konten->setActive(true);
    StringGrid_Konten->setFocus();
}

// Copies the current row's number and name into m_k. It runs before schliessen, so the values are
// in place when the caller reads the token.
void TForm_Buchung_Konto_Auswaehlen::uebergeben()
{
    m_k.IntegerUebergabeKto = m_dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger();
    m_k.StringUebergabeKtoBezeichnung = m_dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString();
}

void TForm_Buchung_Konto_Auswaehlen::CornerButtonKtoUebernehmenClick()
{
    const db::Query& q = m_dc.Query_KONTENPLAN_LIVE;
    if (!q.active() || q.isEmpty())
        return;
    // A financial account whose status is NichtEroeffnet cannot be taken over. All other accounts,
    // including financial accounts already opened, pass on to the caller.
    if (kontonummern::istFinanzkonto(m_dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger())
        && m_dc.Query_KONTENPLAN_LIVESTATUS->asString() == eroeffnung::NichtEroeffnet) {
        ui::message(QStringLiteral("Beim ausgewählten Konto handelt es sich um ein Finanzkonto, das noch nicht eröffnet ist.\r\r"
                                   "Klicken Sie auf den Button \"Finanzkonto eröffnen\" um den Eröffnungsbestand des Kontos "
                                   "festzulegen.\r\rDanach kann das Konto bebucht werden."));
        return;
    }
    uebergeben();
    schliessen(Token::Konto_Auswaelen_Kto_Uebernahme);
}

void TForm_Buchung_Konto_Auswaehlen::CornerButtonFinKtoEroeffnenClick()
{
    const db::Query& q = m_dc.Query_KONTENPLAN_LIVE;
    if (!q.active() || q.isEmpty())
        return;
    // Both checks run before returning, so one account can trigger both messages. Only a financial
    // account not marked Eroeffnet gets through.
    bool nein = false;
    if (!kontonummern::istFinanzkonto(m_dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger())) {
        ui::message(QStringLiteral("Das aufgerufene Konto kann nicht eröffnet werden, da es sich um kein Finanzkonto handelt"));
        nein = true;
    }
    if (m_dc.Query_KONTENPLAN_LIVESTATUS->asString() == eroeffnung::Eroeffnet) {
        ui::message(QStringLiteral(
            "Das aufgerufene Konto kann nicht eröffnet werden, da es bereits eröffnet ist.\r\rWenn Sie den Eröffnungsbetrag "
            "anpassen möchten, rufen Sie das Finanzkonto auf und klicken Sie im Buchungsrollbalken auf die Eröffnungsbuchung "
            "(erste Buchung ganz oben) und wählen Sie anschließend den Punkt \"Buchung ändern\" bzw. \"Buchung stornieren\"."));
        nein = true;
    }
    if (nein)
        return;
    uebergeben();
    // The dialog does not open the account itself: it hands the account and the token
    // Konto_Auswaelen_Kto_Eroeffnen to the caller.
    schliessen(Token::Konto_Auswaelen_Kto_Eroeffnen);
}

// These buttons only leave their token; the caller then manages or prints the chart.
void TForm_Buchung_Konto_Auswaehlen::CornerButtonKontenVerwaltenClick() { schliessen(Token::Kontenplan_verwalten); }
void TForm_Buchung_Konto_Auswaehlen::CornerButtonDruckenClick() { schliessen(Token::Kontenplan_anzeigen); }
void TForm_Buchung_Konto_Auswaehlen::CornerButtonAbbrechenClick() { schliessen(Token::Konto_Auswaelen_Abbrechen); }
void TForm_Buchung_Konto_Auswaehlen::reject() { CornerButtonAbbrechenClick(); }

// Stores the token before done, so it is set when the dialog returns. Only
// Konto_Auswaelen_Abbrechen maps to Rejected.
void TForm_Buchung_Konto_Auswaehlen::schliessen(const QString& token)
{
    m_k.StringAbbruchSteuerung = token;
    done(token == Token::Konto_Auswaelen_Abbrechen ? QDialog::Rejected : QDialog::Accepted);
}

// Every close passes here, so FormClose runs before QDialog::done.
void TForm_Buchung_Konto_Auswaehlen::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// The chart query stays open for the booking frame.
void TForm_Buchung_Konto_Auswaehlen::FormClose() { LinkGridToDataSource_Konten->setActive(false); }
