// The selection dialog of the balance list of the financial accounts.
#pragma once

#include "reports/Saldenauswahl.h"

// The balance list of the financial accounts: from the fiscal-year start (fixed) to the end
// date, with or without the areas.
class TForm_Journal_Finanz_Salden : public TSaldenauswahl {
    Q_OBJECT
public:
    TForm_Journal_Finanz_Salden(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);
};

extern TForm_Journal_Finanz_Salden* Form_Journal_Finanz_Salden;
