#pragma once

#include "reports/Berichtsauswahl.h"

class QPushButton;

// The balance list of the ledger accounts (counter accounts 200 to 998): from the fiscal-year
// start (fixed) to the end date, with or without the areas.
class TForm_Journal_Sach_Salden : public TBerichtsauswahl {
    Q_OBJECT
public:
    TForm_Journal_Sach_Salden(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonSaldenlisteClick();
    void CornerButtonAbbrechenClick();

    QPushButton* CornerButtonSaldenliste;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
};

extern TForm_Journal_Sach_Salden* Form_Journal_Sach_Salden;
