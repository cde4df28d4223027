/*
 * A modal window for the chart of accounts, with the reports toolbar and two close buttons above
 * the preview. Its data sets are off from construction until FormShow has loaded the chart and
 * club data. They go off again in done, so they are on only while the window is shown. The chart
 * is loaded only when the control token asks for it. A failed load shows its message and an empty
 * preview.
 */
#include "reports/Unit_Journal_Drucken_Frei_1.h"

#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "platform/base/Programmname.h"
#include "platform/report/Preview.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "reports/Aufbereitung.h"
#include "reports/Vorlagen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TForm_Journal_Drucken_Frei_1* Form_Journal_Drucken_Frei_1 = nullptr;

TForm_Journal_Drucken_Frei_1::TForm_Journal_Drucken_Frei_1(TForm_DataCon& dc, const Kontext& k, QWidget* parent)
    : QDialog(parent)
    , Berichtsschirm(dc, k, false, this)
{
    setObjectName(QStringLiteral("Form_Journal_Drucken_Frei_1"));
    setWindowTitle(programm::kName);
    // no border icons: it closes through its two buttons
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(954, 522);
    RectangleJournalBase = this;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(leisteBauen(
        [this](QWidget* panel, QHBoxLayout* reihe) {
            SpeedButtonClose = knopf(panel, "SpeedButtonClose", QStringLiteral("Vorschau schließen"), QStyle::SP_DialogCloseButton);
            reihe->addWidget(SpeedButtonClose);
        },
        [this](QWidget* panel, QHBoxLayout* reihe) {
            SpeedButtonAbbrechen = knopf(panel, "SpeedButtonAbbrechen", QStringLiteral("Schließen"), QStyle::SP_DialogCancelButton);
            reihe->addWidget(SpeedButtonAbbrechen);
        }));
    l->addWidget(vorschauBauen(), 1);
    ui::verbinden(SpeedButtonClose, &QToolButton::clicked, this, &TForm_Journal_Drucken_Frei_1::SpeedButtonCloseClick);
    ui::verbinden(SpeedButtonAbbrechen, &QToolButton::clicked, this, &TForm_Journal_Drucken_Frei_1::SpeedButtonAbbrechenClick);
    // Off until FormShow, so the designer sees none of these data sets before the window is shown.
    datenquellen().verbinden(false);
}

void TForm_Journal_Drucken_Frei_1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
        FormShow();
    }
}

void TForm_Journal_Drucken_Frei_1::FormShow()
{
    // Under any other token the preview is left as it was, but the data sets are still switched on
    // below.
    if (m_k.StringAbbruchSteuerung == Token::Kontenplan_anzeigen) {
        berichte::Ergebnis e = berichte::KontenplanLaden(m_dc, m_k);
        // Read only: the club data stand on the current club, whoever moved the query before.
        if (e)
            e = berichte::VereinsdatenAufVerein(m_dc, m_k);
        // The report is cleared and its empty prepared form goes into the preview, so nothing from
        // an earlier chart stays visible.
        if (!e) {
            ui::message(e.fehler);
            bericht().clear();
            frxPreviewMain->setReport(bericht().prepared());
        } else {
            // The chart's template beside the database file, like the reports frame's.
            ladenUndZeigen(QFileInfo(m_k.StringDatenbank).absolutePath() + QStringLiteral("/Berichte/") + vorlagen::Kontenplan);
        }
    }
    // Switched on only after loading, so the designer gets data sets whose rows are already
    // loaded.
    datenquellen().verbinden(true);
}

void TForm_Journal_Drucken_Frei_1::FormClose() { datenquellen().verbinden(false); }

void TForm_Journal_Drucken_Frei_1::done(int result)
{
    // FormClose runs before QDialog::done, so every way out (both buttons, Escape, reject)
    // switches the data sets off.
    FormClose();
    QDialog::done(result);
}

void TForm_Journal_Drucken_Frei_1::SpeedButtonCloseClick() { reject(); }
void TForm_Journal_Drucken_Frei_1::SpeedButtonAbbrechenClick() { reject(); }
