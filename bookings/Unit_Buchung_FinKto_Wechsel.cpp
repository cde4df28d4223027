/*
 * A modal chooser that shows the chart rows of `Query_KONTENPLAN_LIVE` in a table through a
 * `GridLink`, next to a help panel. Each program-initiated show reloads the accounts with
 * `Finanzkonten_Laden` and presets the cancel token. Choosing a row (button, double click or
 * Enter) either asks to open a not-yet-opened account or makes an opened one current. The other
 * buttons only set their token. Every close runs through `done`, which switches the link off and
 * closes the query, so the query is open only while the dialog is shown.
 */
#include "bookings/Unit_Buchung_FinKto_Wechsel.h"

#include "bookings/Finanzkonten.h"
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

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

TForm_Buchung_FinKto_Wechsel* Form_Buchung_FinKto_Wechsel = nullptr;

TForm_Buchung_FinKto_Wechsel::TForm_Buchung_FinKto_Wechsel(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    // The frame supplies the left column widget, its vertical layout and the row that also holds
    // the help panel.
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_Buchung_FinKto_Wechsel"), QSize(751, 427), QMargins(20, 16, 20, 16), 6);
    setWindowTitle(QString());
    QWidget* links = frame.left;

    Text_Liste_Konten = ui::plainLabel(QStringLiteral("Liste der Finanzkonten"), links, QStringLiteral("Text_Liste_Konten"));
    Text_Liste_Konten->setFont(ui::arial(12));
    frame.column->addWidget(Text_Liste_Konten);
    // The list comes from `kontenliste::gitter`; it only shows data once the link below is bound
    // and active.
    StringGrid_Konten = kontenliste::gitter(links, QSize(405, 266));
    frame.column->addWidget(StringGrid_Konten);
    frame.column->addSpacing(6);

    CornerButtonBebuchen = ui::cornerButton(QStringLiteral("Finanzkonto bebuchen / eröffnen"), QStringLiteral("CornerButtonBebuchen"), links, 195);
    CornerButtonKontenplanDrucken = ui::cornerButton(QStringLiteral("Kontenplan drucken"), QStringLiteral("CornerButtonKontenplanDrucken"), links, 195);
    CornerButtonKontenVerwalten = ui::cornerButton(QStringLiteral("Kontenplan anpassen"), QStringLiteral("CornerButtonKontenVerwalten"), links, 195);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 195);
    auto* knoepfe = new QGridLayout();
    knoepfe->setHorizontalSpacing(15);
    knoepfe->addWidget(CornerButtonBebuchen, 0, 0);
    knoepfe->addWidget(CornerButtonKontenplanDrucken, 0, 1);
    knoepfe->addWidget(CornerButtonKontenVerwalten, 1, 0);
    knoepfe->addWidget(CornerButtonAbbrechen, 1, 1);
    knoepfe->setColumnStretch(2, 1);
    for (QPushButton* b : {CornerButtonBebuchen, CornerButtonKontenplanDrucken, CornerButtonKontenVerwalten, CornerButtonAbbrechen}) {
        b->setFixedHeight(26);
        b->setFont(ui::arial(9));
    }
    // Enter in the list chooses the marked account, as a double click does.
    ui::hauptknopf(CornerButtonBebuchen);
    frame.column->addLayout(knoepfe);
    frame.column->addStretch(1);
    frame.row->addWidget(links, 1);
    // Tab walks the four buttons in grid order and then moves into the list.
    setTabOrder(CornerButtonBebuchen, CornerButtonKontenplanDrucken);
    setTabOrder(CornerButtonKontenplanDrucken, CornerButtonKontenVerwalten);
    setTabOrder(CornerButtonKontenVerwalten, CornerButtonAbbrechen);
    setTabOrder(CornerButtonAbbrechen, StringGrid_Konten);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Finanzkonten wechseln"),
        {QStringLiteral("Um Buchungen im Kassenlotse vorzunehmen, müssen Sie ein Finanzkonto auswählen, auf dem Sie die Buchungen "
                        "vornehmen möchten."),
         QStringLiteral("Im Rollbalken auf der linken Seite finden Sie eine Liste derjenigen Finanzkonten, die bebucht werden können."),
         QStringLiteral("Wählen Sie ein Finanzkonto im Rollbalken aus und klicken Sie auf den Button \"Finanzkonto bebuchen / "
                        "eröffnen\"."),
         QStringLiteral("Sofern das ausgewählte Finanzkonto noch nicht eröffnet ist, wird automatisch der "
                        "Konteneröffnungsbildschirm aufgerufen."),
         QStringLiteral("Sofern Sie die Bezeichnung eines Finanzkontos ändern oder ein neues Konto hinzufügen möchten, klicken Sie "
                        "bitte auf den Button \"Kontenplan anpassen\".")},
        275, this);
    TextTopic1 = panel->heading();
    TextTopic1->setObjectName(QStringLiteral("TextTopic1"));
    TextTopic1->setFixedHeight(41);
    frame.row->addWidget(panel);

    // The link is a child of the dialog and reads `Query_KONTENPLAN_LIVE`. Its columns are the
    // common account columns plus STATUS, 100 wide, which `CornerButtonBebuchenClick` checks.
    LinkGridToDataSource_Konten = new ui::GridLink(m_dc.Query_KONTENPLAN_LIVE, this);
    LinkGridToDataSource_Konten->setObjectName(QStringLiteral("LinkGridToDataSource_Konten"));
    LinkGridToDataSource_Konten->setSpalten(kontenliste::spalten(QStringLiteral("STATUS"), QStringLiteral(" Status"), 100));

    ui::verbinden(CornerButtonBebuchen, &QPushButton::clicked, this, &TForm_Buchung_FinKto_Wechsel::CornerButtonBebuchenClick);
    ui::verbinden(CornerButtonKontenplanDrucken, &QPushButton::clicked, this, &TForm_Buchung_FinKto_Wechsel::CornerButtonKontenplanDruckenClick);
    ui::verbinden(CornerButtonKontenVerwalten, &QPushButton::clicked, this, &TForm_Buchung_FinKto_Wechsel::CornerButtonKontenVerwaltenClick);
    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Buchung_FinKto_Wechsel::CornerButtonAbbrechenClick);
    // Runs last because it needs both the list and the link built above.
    FormCreate();
}

void TForm_Buchung_FinKto_Wechsel::FormCreate()
{
    // Bound but left inactive: the query is loaded only in `FormShow`.
    LinkGridToDataSource_Konten->anbinden(StringGrid_Konten);
    LinkGridToDataSource_Konten->setActive(false);
    // A double click on any cell chooses the row the query stands on; the clicked index is not
    // used.
    ui::verbinden(StringGrid_Konten, &QAbstractItemView::doubleClicked, this, &TForm_Buchung_FinKto_Wechsel::MyOwnDblClick);
}

void TForm_Buchung_FinKto_Wechsel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        // Centred over the parent's top-level window, or with a null reference when there is no
        // parent.
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Buchung_FinKto_Wechsel::FormShow()
{
    // The link is off while the query is reloaded and switched on again even when loading failed,
    // so the list shows whatever the query then holds after the message.
    LinkGridToDataSource_Konten->setActive(false);
    if (const Ergebnis r = Finanzkonten_Laden(m_dc, m_k); !r)
        ui::message(r.meldung());
    LinkGridToDataSource_Konten->setActive(true);
    // Any close that is not a choice reports the cancel token.
    m_k.StringAbbruchSteuerung = Token::FinKto_Wechsel_Abbrechen;
    StringGrid_Konten->setFocus();
}

void TForm_Buchung_FinKto_Wechsel::MyOwnDblClick() { CornerButtonBebuchenClick(); }

void TForm_Buchung_FinKto_Wechsel::CornerButtonBebuchenClick()
{
    db::Query& q = m_dc.Query_KONTENPLAN_LIVE;
    // With no loaded row there is nothing to choose, and the dialog stays open.
    if (!q.active() || q.isEmpty())
        return;
    const int nummer = m_dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger();
    const QString name = m_dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString();
    const QString status = m_dc.Query_KONTENPLAN_LIVESTATUS->asString();
    // A status other than the two compared here does nothing, and the dialog stays open.
    if (status == eroeffnung::NichtEroeffnet) {
        if (!ui::question(QStringLiteral("Das Konto \"") + QString::number(nummer) + QLatin1Char(' ') + name
                          + QStringLiteral("\" ist noch nicht eröffnet. Möchten Sie das Konto jetzt eröffnen?")))
            return;
        // For an unopened account only the handover fields are set; it does not become the current
        // account here.
        m_k.StringStatusEroeffnen = QStringLiteral("Eröffnung");
        m_k.IntegerUebergabeKto = nummer;
        m_k.StringUebergabeKtoBezeichnung = name;
        schliessen(Token::FinKto_Wechsel_Kto_Eroeffnen);
    } else if (status == eroeffnung::Eroeffnet) {
        // An opened account becomes current at once, before the dialog closes.
        AktFinKtoSetzen(m_k, nummer, name);
        schliessen(Token::FinKto_Wechsel_Kto_Bebuchen);
    }
}

void TForm_Buchung_FinKto_Wechsel::CornerButtonAbbrechenClick() { schliessen(Token::FinKto_Wechsel_Abbrechen); }
void TForm_Buchung_FinKto_Wechsel::CornerButtonKontenVerwaltenClick() { schliessen(Token::FinKto_Wechsel_Kontenplan_Anpassen); }
void TForm_Buchung_FinKto_Wechsel::CornerButtonKontenplanDruckenClick() { schliessen(Token::Kontenplan_anzeigen); }

// The token is stored before closing, and only the cancel token closes with `Rejected`; every
// other token closes with `Accepted`.
void TForm_Buchung_FinKto_Wechsel::schliessen(const QString& token)
{
    m_k.StringAbbruchSteuerung = token;
    done(token == Token::FinKto_Wechsel_Abbrechen ? QDialog::Rejected : QDialog::Accepted);
}

// Escape and the window's close thus set the cancel token and still pass through `done`, which
// closes the query.
void TForm_Buchung_FinKto_Wechsel::reject() { CornerButtonAbbrechenClick(); }

// `FormClose` runs before `QDialog::done`, so the link is switched off and the query closed on
// every way the dialog ends.
void TForm_Buchung_FinKto_Wechsel::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TForm_Buchung_FinKto_Wechsel::FormClose()
{
    // The link goes off before the query closes, so the list is detached first.
    LinkGridToDataSource_Konten->setActive(false);
    m_dc.Query_KONTENPLAN_LIVE.close();
}
