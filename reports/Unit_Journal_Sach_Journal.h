// The selection dialog of the journal of the ledger accounts.
#pragma once

#include "reports/Berichtsauswahl.h"

class QPushButton;
class QTableView;

// The journal of the ledger accounts (counter accounts 200 to 998): the period, the detail
// option and the list of the ledger accounts booked in the year (reversed rows left out); over
// all of them or the marked one.
class TForm_Journal_Sach_Journal : public TBerichtsauswahl {
    Q_OBJECT
public:
    TForm_Journal_Sach_Journal(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();
    void CornerButtonMarkiertesKtoClick();
    void CornerButtonAlleKontenClick();
    void CornerButtonAbbrechenClick();

    QTableView* StringGrid_KontenAuswahl;
    ui::GridLink* LinkGridToDataSourceKonten = nullptr;
    QPushButton* CornerButtonMarkiertesKto;
    QPushButton* CornerButtonAlleKonten;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void listeLaden();
};

extern TForm_Journal_Sach_Journal* Form_Journal_Sach_Journal;
