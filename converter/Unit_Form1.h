// The converter's dialog that asks which club the old data belong to.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The club dialog of the interactive run: club number (six digits, at least 100000) and club
// name (at least three characters) of the club the data are converted for.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    void FormActivate();
    void Button1Click();
    void Button2Click();

    bool BooleanKorrekt = false;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* MaskEdit1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TForm1* Form1;
