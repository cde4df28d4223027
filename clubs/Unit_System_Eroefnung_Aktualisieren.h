// The dialog that brings the opening balances of the current year up to date.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TForm_DataCon;
struct Kontext;

// Refreshes the opening balances of the current year from the closing balances of the year
// before, after late bookings in that year. Writes no dialog-result token.
class TForm_System_Eroefnung_Aktualisieren : public QDialog {
    Q_OBJECT
public:
    TForm_System_Eroefnung_Aktualisieren(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonDurchfuehrenClick();
    void CornerButtonAbbrechenClick();

    QLabel* TextVerein;
    QLabel* TextJahrAktuel;
    QLabel* TextErkleuterungAktuell;
    QLabel* TextJahrVorjahr;
    QLabel* TextErleuterungVorjahr;
    QPushButton* CornerButtonDurchfuehren;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_System_Eroefnung_Aktualisieren* Form_System_Eroefnung_Aktualisieren;
