// The dialog that deletes a booking year or a whole club.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class TForm_DataCon;
struct Kontext;
namespace ui {
class GridLink;
}

// Deleting a booking year of the loaded club ("Jahr löschen") or a whole club ("Verein
// löschen"), as StringAbbruchSteuerung says when it is shown: a list, then a confirmation in
// which the user types the year or the club number again. BooleanLoeschungDurchgefuehrt tells
// the caller that a club was deleted and the program ends.
class TForm_System_loeschen_Verein_Jahr : public QDialog {
    Q_OBJECT
public:
    TForm_System_loeschen_Verein_Jahr(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();
    void CornerButtonJahrloeschen0Click();
    void CornerButtonLoeschenJahrClick();
    void CornerButtonVereinloeschen0Click();
    void CornerButtonloeschenVereinClick();
    void CornerButtonAbbrechenVereinClick();

    int IntegerUebergabeloeschBuchungsjahr = 0;
    QString StringUebergabeLoeschVereinsNummer;

    QStackedWidget* Panels;
    QWidget* RectangleJahr1;
    QWidget* RectangleJahr2;
    QWidget* RectangleVerein1;
    QWidget* RectangleVerein2;

    QLabel* TextJahr0Vereinsname;
    QListWidget* ListBoxBuchungsjahre;
    QPushButton* CornerButtonJahrloeschen0;
    QPushButton* CornerButtonJahrAbbrechen0;

    QLabel* TextAchtungJahr0;
    QLabel* TextAchtungJahr1;
    QLineEdit* EditjahrBestaetigung;
    QPushButton* CornerButtonLoeschenJahr;
    QPushButton* CornerButtonAbbrechenJahr;

    QTableView* StringGridVereine;
    ui::GridLink* LinkGridToDataSourceVereine;
    QPushButton* CornerButtonVereinloeschen0;
    QPushButton* CornerButtonAbbrechenVerein0;

    QLabel* TextAchtungVerein1;
    QLabel* TextAchtungVerein2;
    QLineEdit* Edit_Vereinbestaetigung;
    // Only for another club that is protected by its application password.
    QLabel* LabelVereinPasswort;
    QLineEdit* Edit_VereinPasswort;
    QPushButton* CornerButtonloeschenVerein;
    QPushButton* CornerButtonAbbrechenVerein;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
    QWidget* jahrListeBauen();
    QWidget* jahrBestaetigungBauen();
    QWidget* vereinListeBauen();
    QWidget* vereinBestaetigungBauen();
    void zeigen(QWidget* panel);
    bool m_passwortNoetig = false;
};

extern TForm_System_loeschen_Verein_Jahr* Form_System_loeschen_Verein_Jahr;
