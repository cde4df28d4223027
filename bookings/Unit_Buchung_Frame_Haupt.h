#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;
class TForm_DataCon;
struct Kontext;
namespace ui {
class GridLink;
class FeldLink;
}

// The booking frame of the main window's first tab. Filled by the booking work; until then it
// has the controls and operations the main window drives.
class TForm_Buchung_Frame_Haupt : public QWidget {
    Q_OBJECT
public:
    TForm_Buchung_Frame_Haupt(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    virtual void PrepareScreen();
    virtual void DisconnectFields();
    virtual void ConnectFields();
    // Loads the view of the current financial account; closes the please-wait window.
    virtual void FinanzkontoWechseln();
    // The financial-account loop, then FinanzkontoWechseln.
    virtual void Button_FinKtoWechselClick(QObject* sender = nullptr);
    // Runs the financial-account loop with FinanzkontoWechseln after each visit of the chart
    // dialog; the loops belong to the program, which sets this.
    std::function<void()> Finanzkontoschleife;
    // BindSourceDB_Buchungen: the data source of the frame's bindings on or off.
    virtual void BindSourceDB_BuchungenAktiv(bool an);

    QWidget* RectBase;
    QTableView* StringGridBuch;
    QLineEdit* EditBeleg;
    QLineEdit* EditWirtschaftlichAnteil;
    QLineEdit* EditZweckAnteil;
    QLineEdit* EditVermoegenAnteil;
    QLineEdit* EditFestgeschrieben;
    QLabel* TextStatus1;
    // Bindings to Query_BUCHUNGEN; none until the booking view exists.
    ui::GridLink* LinkGridTo1Buchungen = nullptr;
    ui::FeldLink* LinkControlToFieldFestgeschrieben = nullptr;

protected:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};
