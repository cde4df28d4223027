#include "reports/Unit_Journal_Frame_Haupt.h"

TForm_Journal_Frame_Haupt::TForm_Journal_Frame_Haupt(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QWidget(parent)
    , m_dc(dc)
    , m_k(k)
{
    setObjectName(QStringLiteral("FFrame_Journal_Frame_Haupt"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);
}

void TForm_Journal_Frame_Haupt::ConnectData() {}
void TForm_Journal_Frame_Haupt::DisconnectData() {}
void TForm_Journal_Frame_Haupt::Aufruf_Leer() {}
void TForm_Journal_Frame_Haupt::BuchungsdateiVervollstaendigen() {}
