/*
 * The main reports frame: the toolbar and the preview, built through Berichtsschirm with the
 * booking data set, and one entry per kind of report. Each entry loads what its template needs
 * through berichte, or it shows the failure as a message in place of the report. Otherwise it
 * loads the template from the report path. The booking and token entries switch Query_BUCHUNGEN's
 * client-side indexes back on at the end, whether or not a report was shown.
 */
#include "reports/Unit_Journal_Frame_Haupt.h"

#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "platform/report/Preview.h"
#include "platform/ui/Meldungen.h"
#include "reports/Aufbereitung.h"
#include "reports/Vorlagen.h"

#include <QVBoxLayout>

TForm_Journal_Frame_Haupt::TForm_Journal_Frame_Haupt(TForm_DataCon& dc, const Kontext& k, QWidget* parent)
    : QWidget(parent)
    , Berichtsschirm(dc, k, true, this)
{
    setObjectName(QStringLiteral("FFrame_Journal_Frame_Haupt"));
    RectangleJournalBase = this;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5)); // white smoke
    setPalette(pal);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(leisteBauen());
    l->addWidget(vorschauBauen(), 1);
    // The chart and club data sets stay off until ConnectData.
    datenquellen().verbinden(false);
}

void TForm_Journal_Frame_Haupt::ConnectData() { datenquellen().verbinden(true); }
void TForm_Journal_Frame_Haupt::DisconnectData() { datenquellen().verbinden(false); }

bool TForm_Journal_Frame_Haupt::BuchungsdateiVervollstaendigen()
{
    const berichte::Ergebnis e = berichte::BuchungsdateiVervollstaendigen(m_dc, m_k);
    if (!e)
        ui::message(e.fehler);
    return e.ok;
}

// The path is joined as it stands, so StringBerichtsPfad must end with a separator: "/x/Berichte/"
// plus the template name.
void TForm_Journal_Frame_Haupt::zeigen(const QString& vorlage) { ladenUndZeigen(m_k.StringBerichtsPfad + vorlage); }

void TForm_Journal_Frame_Haupt::Aufruf_Leer() { zeigen(vorlagen::Leer); }

// Unlike the booking reports, this entry leaves the indexes of Query_BUCHUNGEN as they are.
void TForm_Journal_Frame_Haupt::Aufruf_Kontenplan()
{
    const berichte::Ergebnis e = berichte::KontenplanLaden(m_dc, m_k);
    if (!e) {
        ui::message(e.fehler);
        return;
    }
    zeigen(vorlagen::Kontenplan);
}

namespace {

// The runners that reload the bookings switch the client-side indexes back on after showing.
template <class Laden, class Zeigen>
void buchungsbericht(TForm_DataCon& dc, Laden laden, Zeigen zeigen)
{
    const berichte::Ergebnis e = laden();
    if (!e)
        ui::message(e.fehler);
    else
        zeigen();
    // This runs after success and after failure alike, so a failed load does not leave the booking
    // view in the statement's order.
    dc.Query_BUCHUNGEN.setIndexesActive(true);
}

} // namespace

void TForm_Journal_Frame_Haupt::Aufruf_Hauptbuch()
{
    buchungsbericht(m_dc, [this] { return berichte::HauptbuchLaden(m_dc, m_k); }, [this] { zeigen(vorlagen::Hauptbuch); });
}

void TForm_Journal_Frame_Haupt::Aufruf_Abschluss_GUV()
{
    // The template depends on the four-area setting of the context.
    buchungsbericht(m_dc, [this] { return berichte::GuVLaden(m_dc, m_k); },
                    [this] { zeigen(vorlagen::GuV(m_k.BooelanVierBereiche)); });
}

void TForm_Journal_Frame_Haupt::Aufruf_Abschluss_Vermoegen()
{
    buchungsbericht(m_dc, [this] { return berichte::VermoegenLaden(m_dc, m_k); }, [this] { zeigen(vorlagen::Vermoegen); });
}

void TForm_Journal_Frame_Haupt::nachToken(const QStringList& tokens)
{
    // Only a token from this entry's own list shows a report. With Salden_Sach_0_Gesamt as the
    // token, Aufruf_Journal_SachKonto shows nothing, and so does a token for which
    // vorlagen::nachToken gives no template.
    if (tokens.contains(m_k.StringAbbruchSteuerung)) {
        if (const auto vorlage = vorlagen::nachToken(m_k.StringAbbruchSteuerung, m_k.BooelanVierBereiche))
            zeigen(*vorlage);
    }
    // The indexes go back on in every case, including when nothing was shown.
    m_dc.Query_BUCHUNGEN.setIndexesActive(true);
}

void TForm_Journal_Frame_Haupt::Aufruf_Journal_SachKonto()
{
    nachToken({Token::Journal_Sach_0_Einzel, Token::Journal_Sach_X_Einzel, Token::Journal_Sach_0_Gesamt, Token::Journal_Sach_X_Gesamt});
}

void TForm_Journal_Frame_Haupt::Aufruf_Salden_SachKonto() { nachToken({Token::Salden_Sach_0_Gesamt, Token::Salden_Sach_X_Gesamt}); }

void TForm_Journal_Frame_Haupt::Aufruf_Journal_FinanzKonto()
{
    // Eight tokens: single or whole, with or without areas, each with or without the period's
    // balances.
    nachToken({Token::Journal_Finanz_0_Einzel, Token::Journal_Finanz_0_Einzel_mit_Salden, Token::Journal_Finanz_X_Einzel,
               Token::Journal_Finanz_X_Einzel_mit_Salden, Token::Journal_Finanz_0_Gesamt, Token::Journal_Finanz_0_Gesamt_mit_Salden,
               Token::Journal_Finanz_X_Gesamt, Token::Journal_Finanz_X_Gesamt_mit_Salden});
}

void TForm_Journal_Frame_Haupt::Aufruf_Salden_FinanzKonto()
{
    nachToken({Token::Salden_Finanz_0_Gesamt, Token::Salden_Finanz_X_Gesamt});
}
