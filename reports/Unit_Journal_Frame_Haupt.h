#pragma once

#include <QWidget>

class TForm_DataCon;
struct Kontext;

// The reports frame of the main window's second tab. Filled by the report work; until then it
// has the operations the main window's tab switch calls.
class TForm_Journal_Frame_Haupt : public QWidget {
    Q_OBJECT
public:
    TForm_Journal_Frame_Haupt(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    virtual void ConnectData();
    virtual void DisconnectData();
    virtual void Aufruf_Leer();
    virtual void BuchungsdateiVervollstaendigen();

protected:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};
