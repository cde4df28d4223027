// The selection dialog of the journal of the financial accounts.
#pragma once

#include "reports/Berichtsauswahl.h"

class QPushButton;
class QTableView;

// The journal of the financial accounts: the period, the detail option and the account list;
// over all accounts or the marked one. A period that starts after the fiscal-year start gets
// each account's opening and closing balance of the period ("_mit_Salden").
class TForm_Journal_Finanz_Journal : public TBerichtsauswahl {
    Q_OBJECT
public:
    TForm_Journal_Finanz_Journal(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();
    void CornerButtonMarkiertesKtoClick();
    void CornerButtonAlleKontenClick();
    void CornerButtonAbbrechenClick();
    // The period's balances of one account on its rows of the period; false after a failure,
    // which has been shown.
    bool Eroeffnung_und_Schlussbestaende_berechnen(const QString& konto);

    QTableView* StringGrid_KontenAuswahl;
    ui::GridLink* LinkGridToDataSource1 = nullptr;
    QPushButton* CornerButtonMarkiertesKto;
    QPushButton* CornerButtonAlleKonten;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void listeLaden();
};

extern TForm_Journal_Finanz_Journal* Form_Journal_Finanz_Journal;
