// The dialog that creates a new booking year.
#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm_DataCon;
struct Kontext;

// The new-year wizard: step 1 asks for the year, step 2 for the source of its chart (a copy
// of a year of the club, or a club-type template) and whether the previous year's closing
// balances become its opening balances. Answers "Jahr Abbrechen" or, once the year is
// created, "Jahr wechseln".
class TForm_System_Neues_Jahr : public QDialog {
    Q_OBJECT
public:
    TForm_System_Neues_Jahr(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    // false: the year field was refused, cleared, and keeps the focus.
    bool EditNeuesJahrExit();
    void CornerButtonOKClick();
    void CornerButtonAbbrechenClick();
    void RadioButtonKontenplanJaClick();
    void RadioButtonKontenplanNeinClick();
    void ComboBoxJahreChange();
    void ComboBoxJahreClick();
    void ComboBoxVereinsartJahrClick();
    void CornerButton1Click();
    void CornerButton2Click();

    QWidget* RectangleNeuesjahr1;
    QLabel* TextVerein2;
    QLineEdit* EditNeuesJahr;
    QPushButton* CornerButtonOK;
    QPushButton* CornerButtonAbbrechen;

    QWidget* RectangleNeuesJahr2;
    QLabel* TextNeuesJahr;
    QRadioButton* RadioButtonKontenplanJa;
    QComboBox* ComboBoxJahre;
    QRadioButton* RadioButtonKontenplanNein;
    QComboBox* ComboBoxVereinsartJahr;
    QCheckBox* CheckBoxSalden;
    QPushButton* CornerButton1;
    QPushButton* CornerButton2;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
    std::vector<int> m_jahre;
    int m_neuesJahr = 0;
    void saldenSchalter();
    void jahrAblehnen(const QString& meldung);
};

extern TForm_System_Neues_Jahr* Form_System_Neues_Jahr;
