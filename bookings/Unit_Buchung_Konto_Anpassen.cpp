/*
 * Dialog for maintaining the chart of accounts held in Query_KONTENPLAN_LIVE: a grid of the
 * accounts sits above a stacked area that switches between a page of buttons, a panel for a new
 * account and a panel for a new name. Each non-spontaneous show loads the chart through
 * kontenplan::Laden and sets the outcome token to Kontenplan_verwalten_beenden; only the print
 * button replaces it, with Kontenplan_anzeigen. Renaming, adding and deleting go through
 * kontenplan functions and the query's remove. Every way of closing passes done, whose FormClose
 * writes the chart with kontenplan::Schreiben.
 */
#include "bookings/Unit_Buchung_Konto_Anpassen.h"

#include "bookings/Kontenliste.h"
#include "bookings/Kontenplan.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableView>

TForm_Buchung_Konto_Anpassen* Form_Buchung_Konto_Anpassen = nullptr;

namespace {

// Builds a panel heading: white text on dark red, 30 pixels high. setAutoFillBackground is needed,
// otherwise the palette's Window colour is not painted behind the label.
QLabel* kopf(const QString& t, QWidget* parent, const QString& name)
{
    QLabel* l = ui::textLabel(t, parent, name, 12);
    l->setFixedHeight(30);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, ui::DarkRed);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setContentsMargins(8, 4, 8, 4);
    return l;
}

// Each panel has the fixed 467 by 205 size of the stacked area, so switching pages never changes
// the layout. autoFillBackground lets the linen palette show.
QWidget* panel(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setFixedSize(467, 205);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::Linen);
    w->setPalette(p);
    return w;
}

// The heading across the top, the rest with a margin.
QVBoxLayout* panelAufbau(QWidget* panel, QLabel* kopf)
{
    auto* aussen = new QVBoxLayout(panel);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(8);
    aussen->addWidget(kopf);
    // The inner layout gets stretch factor 1 so it takes all the room below the heading. It is
    // returned so that callers add their fields to it rather than to the outer layout.
    auto* innen = new QVBoxLayout();
    innen->setContentsMargins(10, 0, 10, 8);
    innen->setSpacing(8);
    aussen->addLayout(innen, 1);
    return innen;
}

// The leading stretch pushes both buttons to the right edge.
QHBoxLayout* knopfzeile(QPushButton* a, QPushButton* b)
{
    auto* z = new QHBoxLayout();
    z->addStretch(1);
    z->addWidget(a);
    z->addWidget(b);
    return z;
}

} // namespace

// The pages of m_unten, in the order they are added, are the button page, the new-account panel
// and the rename panel, and panelZeigen selects among them. The connections are made before
// FormCreate binds the grid.
TForm_Buchung_Konto_Anpassen::TForm_Buchung_Konto_Anpassen(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_Buchung_Konto_Anpassen"), QSize(769, 498), QMargins(12, 14, 12, 12), 6);
    QWidget* links = frame.left;

    frame.column->addWidget(ui::textLabel(QStringLiteral("Liste der Konten"), links, QStringLiteral("Text_Liste_Konten"), 12));
    StringGrid_Konten = kontenliste::gitter(links, QSize(451, 234));
    frame.column->addWidget(StringGrid_Konten);
    frame.column->addSpacing(4);

    m_unten = new QStackedWidget(links);
    m_unten->setFixedSize(467, 205);
    frame.column->addWidget(m_unten);
    frame.column->addStretch(1);

    // Two rows of two buttons, with Beenden spanning both columns below them. The stretch of row 3
    // keeps the buttons at the top of the page.
    m_knoepfe = new QWidget(m_unten);
    auto* raster = new QGridLayout(m_knoepfe);
    raster->setContentsMargins(0, 4, 16, 0);
    raster->setSpacing(8);
    CornerButtonKtoNeuesKonto = ui::cornerButton(QStringLiteral("Neues Konto anlegen"), QStringLiteral("CornerButtonKtoNeuesKonto"), m_knoepfe);
    CornerButtonKontoAendern = ui::cornerButton(QStringLiteral("Kontenbezeichnung ändern"), QStringLiteral("CornerButtonKontoAendern"), m_knoepfe);
    CornerButtonKontoloeschen = ui::cornerButton(QStringLiteral("Konto löschen"), QStringLiteral("CornerButtonKontoloeschen"), m_knoepfe);
    CornerButtonKontenplandrucken = ui::cornerButton(QStringLiteral("Kontenplan drucken"), QStringLiteral("CornerButtonKontenplandrucken"), m_knoepfe);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Beenden"), QStringLiteral("CornerButtonAbbrechen"), m_knoepfe);
    raster->addWidget(CornerButtonKtoNeuesKonto, 0, 0);
    raster->addWidget(CornerButtonKontoAendern, 0, 1);
    raster->addWidget(CornerButtonKontoloeschen, 1, 0);
    raster->addWidget(CornerButtonKontenplandrucken, 1, 1);
    raster->addWidget(CornerButtonAbbrechen, 2, 0, 1, 2);
    raster->setRowStretch(3, 1);
    for (QPushButton* b : {CornerButtonKtoNeuesKonto, CornerButtonKontoAendern, CornerButtonKontoloeschen,
                           CornerButtonKontenplandrucken, CornerButtonAbbrechen})
        b->setFixedHeight(26);
    m_unten->addWidget(m_knoepfe);

    PanelNeuesKonto = panel(m_unten, QStringLiteral("PanelNeuesKonto"));
    {
        QVBoxLayout* l = panelAufbau(PanelNeuesKonto, kopf(QStringLiteral("Neues Konto anlegen"), PanelNeuesKonto,
                                                           QStringLiteral("TextNeuesKonto")));
        l->addWidget(ui::textLabel(QStringLiteral("Bitte geben Sie die Kontonummer und die Bezeichnung des neuen Kontos ein."),
                          PanelNeuesKonto, QStringLiteral("TextNeuesKontoHinweis")));
        EditNeuesKontoNummer = new QLineEdit(PanelNeuesKonto);
        EditNeuesKontoNummer->setObjectName(QStringLiteral("EditNeuesKontoNummer"));
        // The pattern admits digits only, but it also admits an empty text, so NeuesKonto can
        // receive an empty number.
        EditNeuesKontoNummer->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditNeuesKontoNummer));
        EditNeuesKontoNummer->setFixedWidth(80);
        EditNeuesKontoBezeichnung = new QLineEdit(PanelNeuesKonto);
        EditNeuesKontoBezeichnung->setObjectName(QStringLiteral("EditNeuesKontoBezeichnung"));
        auto* felder = new QFormLayout();
        felder->addRow(ui::textLabel(QStringLiteral("Kontonr."), PanelNeuesKonto, QStringLiteral("LabelNeuesKontoNummer")), EditNeuesKontoNummer);
        felder->addRow(ui::textLabel(QStringLiteral("Bezeichnung"), PanelNeuesKonto, QStringLiteral("LabelNeuesKontoBezeichnung")),
                       EditNeuesKontoBezeichnung);
        l->addLayout(felder);
        CornerButtonNeuesKontoSpeichern =
            ui::cornerButton(QStringLiteral("Neues Konto speichern"), QStringLiteral("CornerButtonNeuesKontoSpeichern"), PanelNeuesKonto, 190);
        CornerButtonNeuesKontoAbbrechen =
            ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonNeuesKontoAbbrechen"), PanelNeuesKonto, 190);
        l->addLayout(knopfzeile(CornerButtonNeuesKontoSpeichern, CornerButtonNeuesKontoAbbrechen));
        ui::hauptknopf(CornerButtonNeuesKontoSpeichern);
        l->addStretch(1);
    }
    m_unten->addWidget(PanelNeuesKonto);

    PanelBezeichnungAendern = panel(m_unten, QStringLiteral("PanelBezeichnungAendern"));
    {
        QVBoxLayout* l = panelAufbau(PanelBezeichnungAendern, kopf(QStringLiteral("Kontenbezeichung ändern"), PanelBezeichnungAendern,
                                                                   QStringLiteral("TextBezeichnungAendern")));
        LabelDetailBezeichnungAendern = ui::textLabel(QString(), PanelBezeichnungAendern, QStringLiteral("LabelDetailBezeichnungAendern"));
        l->addWidget(LabelDetailBezeichnungAendern);
        DBEditNeueBezeichnung = new QLineEdit(PanelBezeichnungAendern);
        DBEditNeueBezeichnung->setObjectName(QStringLiteral("DBEditNeueBezeichnung"));
        auto* felder = new QFormLayout();
        felder->addRow(ui::textLabel(QStringLiteral("Bezeichnung"), PanelBezeichnungAendern, QStringLiteral("LabelNeueBezeichnung")),
                       DBEditNeueBezeichnung);
        l->addLayout(felder);
        CornerButtonBezeichnungAendernOK = ui::cornerButton(QStringLiteral("Neue Bezeichnung speichern"),
                                                            QStringLiteral("CornerButtonBezeichnungAendernOK"), PanelBezeichnungAendern, 190);
        CornerButtonBezeichnungAendernAbbrechen = ui::cornerButton(
            QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonBezeichnungAendernAbbrechen"), PanelBezeichnungAendern, 190);
        l->addLayout(knopfzeile(CornerButtonBezeichnungAendernOK, CornerButtonBezeichnungAendernAbbrechen));
        ui::hauptknopf(CornerButtonBezeichnungAendernOK);
        l->addStretch(1);
    }
    m_unten->addWidget(PanelBezeichnungAendern);
    frame.row->addWidget(links, 1);

    auto* hilfe = new ui::HelpPanel(
        QStringLiteral("Kontenplan verwalten"),
        {QStringLiteral("In diesem Bildschirm haben Sie die Möglichkeit, neue Konten anzulegen (Button \"Neues Konto anlegen\") "
                        "und bestehende Konten umzubenennen (Button \"Kontenbezeichnung ändern\")."),
         QStringLiteral("Sofern ein Konto im entsprechenden Jahr noch nicht bebucht wurde, so kann dieses durch einen Klick auf "
                        "den Button \"Konto löschen\" aus dem Kontenplan entfernt werden."),
         QStringLiteral("Wählen Sie ein Konto im linken Rollbalken aus und klicken Sie auf den entsprechenden Button, um die "
                        "gewünschte Funktion durchzuführen."),
         QStringLiteral("Klicken Sie auf den Button \"Kontenplan drucken\", um den Kontenplan auf Papier auszudrucken.")},
        275, this);
    frame.row->addWidget(hilfe);

    // The link's extra column shows VEREINSBEREICH_LANG under " Bereich", 150 pixels wide.
    LinkGridToDataSource_Konten = new ui::GridLink(m_dc.Query_KONTENPLAN_LIVE, this);
    LinkGridToDataSource_Konten->setObjectName(QStringLiteral("LinkGridToDataSource_Konten"));
    LinkGridToDataSource_Konten->setSpalten(kontenliste::spalten(QStringLiteral("VEREINSBEREICH_LANG"), QStringLiteral(" Bereich"), 150));

    ui::verbinden(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonAbbrechenClick);
    ui::verbinden(CornerButtonKontenplandrucken, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonKontenplandruckenClick);
    ui::verbinden(CornerButtonKontoAendern, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonKontoAendernClick);
    ui::verbinden(CornerButtonBezeichnungAendernOK, &QPushButton::clicked, this,
            &TForm_Buchung_Konto_Anpassen::CornerButtonBezeichnungAendernOKClick);
    ui::verbinden(CornerButtonBezeichnungAendernAbbrechen, &QPushButton::clicked, this,
            &TForm_Buchung_Konto_Anpassen::CornerButtonBezeichnungAendernAbbrechenClick);
    ui::verbinden(CornerButtonKtoNeuesKonto, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonKtoNeuesKontoClick);
    ui::verbinden(CornerButtonNeuesKontoAbbrechen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonNeuesKontoAbbrechenClick);
    ui::verbinden(CornerButtonNeuesKontoSpeichern, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonNeuesKontoSpeichernClick);
    ui::verbinden(CornerButtonKontoloeschen, &QPushButton::clicked, this, &TForm_Buchung_Konto_Anpassen::CornerButtonKontoloeschenClick);
    // FormCreate binds the grid but leaves the link inactive. FormShow activates it once the chart
    // is loaded.
    FormCreate();
}

void TForm_Buchung_Konto_Anpassen::FormCreate()
{
    LinkGridToDataSource_Konten->anbinden(StringGrid_Konten);
    LinkGridToDataSource_Konten->setActive(false);
}

// Only shows that come from the program run the code below; spontaneous ones from the window
// system, such as restoring a minimised window, do not. So a restore neither recentres the dialog
// nor reloads the chart.
void TForm_Buchung_Konto_Anpassen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

// A null panel stands for the button page.
void TForm_Buchung_Konto_Anpassen::panelZeigen(QWidget* panel) { m_unten->setCurrentWidget(panel ? panel : m_knoepfe); }

// The link is inactive while kontenplan::Laden runs. It is reactivated even when loading failed,
// after that failure's message.
void TForm_Buchung_Konto_Anpassen::FormShow()
{
    panelZeigen(nullptr);
    LinkGridToDataSource_Konten->setActive(false);
    if (const Ergebnis r = kontenplan::Laden(m_dc, m_k); !r)
        ui::message(r.meldung());
    LinkGridToDataSource_Konten->setActive(true);
    StringGrid_Konten->setEnabled(true);
    StringGrid_Konten->setFocus();
    // This is the outcome of every close except the print button.
    m_k.StringAbbruchSteuerung = Token::Kontenplan_verwalten_beenden;
}

void TForm_Buchung_Konto_Anpassen::CornerButtonAbbrechenClick() { done(QDialog::Rejected); }

// Escape and the close box take the same path as Beenden, and with it FormClose.
void TForm_Buchung_Konto_Anpassen::reject() { CornerButtonAbbrechenClick(); }

// The dialog itself prints nothing: it ends with the token Kontenplan_anzeigen, and FormClose
// still writes the chart first.
void TForm_Buchung_Konto_Anpassen::CornerButtonKontenplandruckenClick()
{
    m_k.StringAbbruchSteuerung = Token::Kontenplan_anzeigen;
    done(QDialog::Accepted);
}

// Does nothing with an inactive or empty chart. The grid is disabled while the rename panel is
// open, so the selected row cannot change under it. The edit starts with the current name.
void TForm_Buchung_Konto_Anpassen::CornerButtonKontoAendernClick()
{
    db::Query& q = m_dc.Query_KONTENPLAN_LIVE;
    if (!q.active() || q.isEmpty())
        return;
    StringGrid_Konten->setEnabled(false);
    LabelDetailBezeichnungAendern->setText(QStringLiteral("Bitte legen Sie die neue Bezeichnung für das Konto ")
                                           + QString::number(m_dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger())
                                           + QStringLiteral(" fest."));
    DBEditNeueBezeichnung->setText(m_dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString());
    panelZeigen(PanelBezeichnungAendern);
    DBEditNeueBezeichnung->setFocus();
}

void TForm_Buchung_Konto_Anpassen::CornerButtonBezeichnungAendernOKClick()
{
    // Umbenennen receives only the new text. On failure the panel stays open with the focus back
    // in the edit.
    if (const Ergebnis r = kontenplan::Umbenennen(m_dc, DBEditNeueBezeichnung->text()); !r) {
        ui::message(r.meldung());
        DBEditNeueBezeichnung->setFocus();
        return;
    }
    // Success leaves the same way as cancel: the button page shows, and the grid is enabled and
    // focused.
    CornerButtonBezeichnungAendernAbbrechenClick();
}

void TForm_Buchung_Konto_Anpassen::CornerButtonBezeichnungAendernAbbrechenClick()
{
    panelZeigen(nullptr);
    StringGrid_Konten->setEnabled(true);
    StringGrid_Konten->setFocus();
}

// Starts each new account with an empty name and the number "0". Unlike renaming, the grid stays
// enabled.
void TForm_Buchung_Konto_Anpassen::CornerButtonKtoNeuesKontoClick()
{
    EditNeuesKontoBezeichnung->clear();
    EditNeuesKontoNummer->setText(QStringLiteral("0"));
    panelZeigen(PanelNeuesKonto);
    EditNeuesKontoNummer->setFocus();
}

void TForm_Buchung_Konto_Anpassen::CornerButtonNeuesKontoAbbrechenClick()
{
    panelZeigen(nullptr);
    StringGrid_Konten->setFocus();
}

void TForm_Buchung_Konto_Anpassen::CornerButtonNeuesKontoSpeichernClick()
{
    // The Anlage result drives three independent steps: resetting the number to "0", showing a
    // non-empty message, and closing the panel only when angelegt is set. A refused number can
    // thus be reset and reported while the panel stays open.
    const kontenplan::Anlage a =
        kontenplan::NeuesKonto(m_dc, m_k, EditNeuesKontoNummer->text(), EditNeuesKontoBezeichnung->text());
    if (a.nummerZuruecksetzen)
        EditNeuesKontoNummer->setText(QStringLiteral("0"));
    if (!a.meldung.isEmpty())
        ui::message(a.meldung);
    if (a.angelegt)
        CornerButtonNeuesKontoAbbrechenClick();
}

// Loeschbar is asked first, and its message ends the attempt. Only after a yes does the query
// remove the current row, and a failed remove shows the query's error text.
void TForm_Buchung_Konto_Anpassen::CornerButtonKontoloeschenClick()
{
    db::Query& q = m_dc.Query_KONTENPLAN_LIVE;
    if (!q.active() || q.isEmpty())
        return;
    if (const Ergebnis r = kontenplan::Loeschbar(m_dc, m_k); !r) {
        ui::message(r.meldung());
        return;
    }
    if (ui::question(QStringLiteral("Möchten Sie das Konto ") + QString::number(m_dc.Query_KONTENPLAN_LIVEKONTONUMMER->asInteger())
                     + QStringLiteral(" löschen?"))
        && !q.remove())
        ui::message(q.errorText());
}

// Every close passes here, so FormClose runs before QDialog::done whichever button or key ended
// the dialog.
void TForm_Buchung_Konto_Anpassen::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// The grid is detached before kontenplan::Schreiben runs. A write failure is shown, but the dialog
// closes anyway.
void TForm_Buchung_Konto_Anpassen::FormClose()
{
    LinkGridToDataSource_Konten->setActive(false);
    if (const Ergebnis r = kontenplan::Schreiben(m_dc, m_k); !r)
        ui::message(r.meldung());
}
