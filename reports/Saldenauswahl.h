// The common base of the two balance-list dialogs.
#pragma once

#include "reports/Berichtsauswahl.h"

class QPushButton;

// What the two balance-list dialogs share: the period from the fiscal-year start (fixed) to
// the end date, the detail option, and the buttons "Saldenliste anzeigen" and "Abbrechen".
class TSaldenauswahl : public TBerichtsauswahl {
    Q_OBJECT
public:
    void FormShow();
    void CornerButtonSaldenlisteClick();
    void CornerButtonAbbrechenClick();

    QPushButton* CornerButtonSaldenliste;
    QPushButton* CornerButtonAbbrechen;

protected:
    using Lauf = berichte::Ergebnis (*)(TForm_DataCon&, Kontext&, const QDate& bis, bool mitDetails);
    TSaldenauswahl(TForm_DataCon& dc, Kontext& k, const Aussehen& a, Lauf lauf, QWidget* parent);

    void showEvent(QShowEvent* e) override;

private:
    Lauf m_lauf;
};
