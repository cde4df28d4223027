#pragma once

#include <QWidget>

// The reports frame of the main window's second tab. Filled by the report work; until then it
// has the operations the main window's tab switch calls.
class TForm_Journal_Frame_Haupt : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Journal_Frame_Haupt(QWidget* parent = nullptr);

    virtual void ConnectData();
    virtual void DisconnectData();
    virtual void Aufruf_Leer();
    virtual void BuchungsdateiVervollstaendigen();
};
