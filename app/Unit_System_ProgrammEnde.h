// The closing dialog of the main program: the last chance to back up and lock before it ends.
#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// Asked at program end: make a backup, lock the year's bookings. Both are "Nein" each time it
// is shown; the answer is in the radio buttons, however the dialog is closed.
class TForm_System_ProgrammEnde : public QDialog {
    Q_OBJECT
public:
    explicit TForm_System_ProgrammEnde(QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonAbbrechenClick();

    bool Sicherung() const;
    bool Festschreiben() const;

    QRadioButton* RadioButton_Sicherung_Ja;
    QRadioButton* RadioButton_Sicherung_Nein;
    QRadioButton* RadioButton_festschreiben_Ja;
    QRadioButton* RadioButton_festschreiben_Nein;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QButtonGroup* m_sicherung;
    QButtonGroup* m_festschreiben;
};

extern TForm_System_ProgrammEnde* Form_System_ProgrammEnde;
