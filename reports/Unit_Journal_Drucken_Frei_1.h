// The report screen with the chart of accounts, opened from the dialogs.
#pragma once

#include "reports/Berichtsschirm.h"

#include <QDialog>

class TForm_DataCon;
struct Kontext;

// The chart of accounts of the current club and year in a window of its own, shown by the
// dialog loops whenever a dialog answered "Kontenplan anzeigen"; the toolbar of the reports
// frame and two close buttons. Its data sets are "Kontenplan" and "Vereinsdaten", switched on
// only while it is shown; "Vereinsdaten" stands on the current club's row.
class TForm_Journal_Drucken_Frei_1 : public QDialog, public Berichtsschirm {
    Q_OBJECT
public:
    TForm_Journal_Drucken_Frei_1(TForm_DataCon& dc, const Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void SpeedButtonCloseClick();
    void SpeedButtonAbbrechenClick();

    report::Report& frxReportMain() { return bericht(); }

    QWidget* RectangleJournalBase;
    TBerichtsknopf* SpeedButtonClose = nullptr;
    TBerichtsknopf* SpeedButtonAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
};

extern TForm_Journal_Drucken_Frei_1* Form_Journal_Drucken_Frei_1;
