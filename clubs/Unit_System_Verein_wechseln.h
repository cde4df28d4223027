// The dialog that loads a club, with the login, whenever the program needs one.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class TForm_DataCon;
struct Kontext;
class QTableView;
namespace ui {
class GridLink;
class FeldLink;
}

// The club choice and login: lists the clubs, asks for the user name and, for a protected
// club, its application password, and loads the chosen club into the working context.
// Answers through StringAbbruchSteuerung (the "System_Verein_wechslen_..." tokens).
class TForm_System_Verein_wechseln : public QDialog {
    Q_OBJECT
public:
    TForm_System_Verein_wechseln(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    // false: the close is refused and the dialog stays open.
    bool FormClose();
    void CornerButton_Verein_ladenClick();
    void CornerButton_AbbrechenClick();
    void CornerButton_Neuen_VereinClick();
    void CornerButton_PasswortClick();
    void CornerButtonHilfeClick();
    void MyDblClick();
    // The password field as the highlighted club needs it.
    void Edit_Bug_fix_on_ChangeChange();

    void Benutzerladen();
    void Benutzerschreiben();

    // Shows the help window modally; set by the program's start-up.
    std::function<void()> HilfeAnzeigen;

    // Load attempts since the dialog was last shown.
    int IntegerVerweinWechselEingabezahler = 0;

    QTableView* StringGrid_Vereine;
    ui::GridLink* LinkGridToDataSource_Verein_Stamm;
    ui::FeldLink* LinkControlToField_Bug_Fix_on_Change;
    QLineEdit* Edit_Benutzername;
    QLineEdit* Edit_Bug_fix_on_Change;
    QLineEdit* Edit_Anwednungspasswort;
    QPushButton* CornerButtonHilfe;
    QPushButton* CornerButton_Verein_laden;
    QPushButton* CornerButton_Neuen_Verein;
    QPushButton* CornerButton_Passwort;
    QPushButton* CornerButton_Abbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
    void schliessen();
    void vereinLaden();
    void bindung(bool an);

    bool m_passwortModus = false;
    // The number of the club whose login passed; only that club is loaded.
    QString m_angemeldet;
};

extern TForm_System_Verein_wechseln* Form_System_Verein_wechseln;
