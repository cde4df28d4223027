// The dialog that chooses the order of the booking lists and reports.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;
struct Kontext;

// The sort order of the booking lists and reports: writes StringAktSort on "OK"; the caller
// reloads the booking view however the dialog was closed.
class TForm_Buchung_Sortieren : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Buchung_Sortieren(Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonOKClick();
    void CornerButtonAbbrechenClick();

    QRadioButton* RadioButtonBelegnummer;
    QRadioButton* RadioButtonDatum;
    QRadioButton* RadioButtonSchluessel;
    QPushButton* CornerButtonOK;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Kontext& m_k;
};

extern TForm_Buchung_Sortieren* Form_Buchung_Sortieren;
