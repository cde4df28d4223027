// The dialog in which the user picks the counter account of a booking.
#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
class TForm_DataCon;
struct Kontext;
namespace ui {
class GridLink;
}

// The counter-account picker over the rows the booking frame has loaded into
// Query_KONTENPLAN_LIVE. Answers through StringAbbruchSteuerung ("Konto_Auswaelen_...",
// "Kontenplan verwalten", "Kontenplan anzeigen") and IntegerUebergabeKto /
// StringUebergabeKtoBezeichnung; it sets no answer when it opens.
class TForm_Buchung_Konto_Auswaehlen : public QDialog {
    Q_OBJECT
public:
    TForm_Buchung_Konto_Auswaehlen(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // Escape and the window's close leave "Konto_Auswaelen_Abbrechen", as "Abbrechen" does.
    void reject() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void CornerButtonKtoUebernehmenClick();
    void CornerButtonFinKtoEroeffnenClick();
    void CornerButtonKontenVerwaltenClick();
    void CornerButtonDruckenClick();
    void CornerButtonAbbrechenClick();

    QTableView* StringGrid_Konten;
    ui::GridLink* LinkGridToDataSource_Konten;
    QPushButton* CornerButtonKtoUebernehmen;
    QPushButton* CornerButtonKontenVerwalten;
    QPushButton* CornerButtonFinKtoEroeffnen; // object name "CornerButtonFinKtoEröffnen"
    QPushButton* CornerButtonDrucken;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void schliessen(const QString& token);
    void uebergeben();

    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_Buchung_Konto_Auswaehlen* Form_Buchung_Konto_Auswaehlen;
