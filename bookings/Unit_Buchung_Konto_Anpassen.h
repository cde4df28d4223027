// The dialog in which the treasurer maintains the chart of accounts of the current year.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QWidget;
class TForm_DataCon;
struct Kontext;
namespace ui {
class GridLink;
}

// The chart-of-accounts management: adds accounts, renames and deletes them in the chart
// query's cache and writes the changes with their change-log rows whenever it closes. Leaves
// "Kontenplan verwalten beenden" or "Kontenplan anzeigen" in StringAbbruchSteuerung.
class TForm_Buchung_Konto_Anpassen : public QDialog {
    Q_OBJECT
public:
    TForm_Buchung_Konto_Anpassen(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // Escape and the window's close end the dialog as "Beenden" does.
    void reject() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void CornerButtonAbbrechenClick();
    void CornerButtonKontenplandruckenClick();
    void CornerButtonKontoAendernClick();
    void CornerButtonBezeichnungAendernOKClick();
    void CornerButtonBezeichnungAendernAbbrechenClick();
    void CornerButtonKtoNeuesKontoClick();
    void CornerButtonNeuesKontoAbbrechenClick();
    void CornerButtonNeuesKontoSpeichernClick();
    void CornerButtonKontoloeschenClick();

    QTableView* StringGrid_Konten;
    ui::GridLink* LinkGridToDataSource_Konten;
    QPushButton* CornerButtonKtoNeuesKonto;
    QPushButton* CornerButtonKontoAendern;
    QPushButton* CornerButtonKontoloeschen;
    QPushButton* CornerButtonKontenplandrucken;
    QPushButton* CornerButtonAbbrechen;

    QWidget* PanelNeuesKonto;
    QLineEdit* EditNeuesKontoNummer;
    QLineEdit* EditNeuesKontoBezeichnung;
    QPushButton* CornerButtonNeuesKontoSpeichern;
    QPushButton* CornerButtonNeuesKontoAbbrechen;

    QWidget* PanelBezeichnungAendern;
    QLabel* LabelDetailBezeichnungAendern;
    QLineEdit* DBEditNeueBezeichnung;
    QPushButton* CornerButtonBezeichnungAendernOK;
    QPushButton* CornerButtonBezeichnungAendernAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void panelZeigen(QWidget* panel);

    TForm_DataCon& m_dc;
    Kontext& m_k;
    QStackedWidget* m_unten;
    QWidget* m_knoepfe;
};

extern TForm_Buchung_Konto_Anpassen* Form_Buchung_Konto_Anpassen;
