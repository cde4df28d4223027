// The dialog in which the user switches to another booking year of the loaded club.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TForm_DataCon;
struct Kontext;

// The year switch: lists the booking years of the loaded club, newest first, and opens the
// chosen one or hands over to the new-year wizard. Every close chooses the financial account
// of the current year. Answers "Jahr Abbrechen", "Jahr Aufrufen" or "Neues Jahr anlegen".
class TForm_System_Jahr_wechseln : public QDialog {
    Q_OBJECT
public:
    TForm_System_Jahr_wechseln(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonJahroeffnenClick();
    void CornerButtonNeuesJahrAnlegenClick();
    void CornerButtonAbbrechenClick();
    void FormClose();

    QLabel* TextVerein;
    QLabel* TextGridTopic;
    QListWidget* ListBoxBuchungsjahre;
    QPushButton* CornerButtonJahroeffnen;
    QPushButton* CornerButtonNeuesJahrAnlegen;
    QPushButton* CornerButtonAbbrechen;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_System_Jahr_wechseln* Form_System_Jahr_wechseln;
