// The report screen of the main window's reports tab.
#pragma once

#include "reports/Berichtsschirm.h"

#include <QStringList>
#include <QWidget>

class TForm_DataCon;
struct Kontext;

// The reports frame of the main window's second tab: the toolbar, the embedded preview, the
// three data sets over the shared queries and the runners of the reports. A runner loads what
// its report needs (the four journals and balance lists were loaded by their dialog), picks the
// template and shows it; a load that fails is named in a message and the preview keeps what it
// showed.
class TForm_Journal_Frame_Haupt : public QWidget, public Berichtsschirm {
    Q_OBJECT
public:
    TForm_Journal_Frame_Haupt(TForm_DataCon& dc, const Kontext& k, QWidget* parent = nullptr);

    // "Kontenplan" and "Vereinsdaten" on (offered to the designer, allowed to open their
    // queries) when the tab opens, off at every tab change; "Buchungen" stays on.
    virtual void ConnectData();
    virtual void DisconnectData();
    // The derived columns of every booking of the club and year, then the club data on the
    // club's row; false after a failure, which has been shown.
    virtual bool BuchungsdateiVervollstaendigen();

    virtual void Aufruf_Leer();
    void Aufruf_Kontenplan();
    void Aufruf_Hauptbuch();
    void Aufruf_Abschluss_GUV();
    void Aufruf_Abschluss_Vermoegen();
    // By the selector token that the dialog left in StringAbbruchSteuerung.
    void Aufruf_Journal_SachKonto();
    void Aufruf_Salden_SachKonto();
    void Aufruf_Journal_FinanzKonto();
    void Aufruf_Salden_FinanzKonto();

    report::Report& FrxReportMain() { return bericht(); }

    QWidget* RectangleJournalBase;

private:
    void zeigen(const QString& vorlage);
    void nachToken(const QStringList& tokens);
};
