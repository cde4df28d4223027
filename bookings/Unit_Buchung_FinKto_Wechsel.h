// The dialog in which the user chooses the financial account to book on.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TForm_DataCon;
struct Kontext;
namespace ui {
class GridLink;
}

// The financial-account chooser: lists the financial accounts of the club and year with their
// opening status (recomputed and written each time it opens) and answers through
// StringAbbruchSteuerung ("FinKto_Wechsel_..." and "Kontenplan anzeigen") and the context.
class TForm_Buchung_FinKto_Wechsel : public QDialog {
    Q_OBJECT
public:
    TForm_Buchung_FinKto_Wechsel(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // Escape and the window's close leave the dialog as its cancel button does.
    void reject() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void CornerButtonBebuchenClick();
    void MyOwnDblClick();
    void CornerButtonAbbrechenClick();
    void CornerButtonKontenVerwaltenClick();
    void CornerButtonKontenplanDruckenClick();

    QLabel* TextTopic1;
    QLabel* Text_Liste_Konten;
    QTableView* StringGrid_Konten;
    ui::GridLink* LinkGridToDataSource_Konten;
    QPushButton* CornerButtonBebuchen;
    QPushButton* CornerButtonKontenplanDrucken;
    QPushButton* CornerButtonKontenVerwalten;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void schliessen(const QString& token);

    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_Buchung_FinKto_Wechsel* Form_Buchung_FinKto_Wechsel;
