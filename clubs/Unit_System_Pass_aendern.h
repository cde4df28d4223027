// The dialog that changes the club's application password.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TForm_DataCon;

// Sets or removes the application password of the club on the current row of
// Query_VEREIN_STAMM (the club choice leaves it there). Leaves no token.
class TForm_System_Pass_aendern : public QDialog {
    Q_OBJECT
public:
    explicit TForm_System_Pass_aendern(TForm_DataCon& dc, QWidget* parent = nullptr);

    // The reversible form of earlier versions: never written any more, still accepted. Empty
    // for a number without its five leading digits.
    QString AnwenderpasswortVerschl(const QString& Passw, const QString& VereinsNummer) const;
    int AnwenderpasswortPruef(const QString& PasswEing, const QString& PasswDB, const QString& VereinsNummer) const;

    void FormShow();
    void CornerButton_OKClick();
    void CornerButton_Neuen_VereinClick();
    void CornerButton_AbbrechenClick();

    QLabel* Text_Vereinsnummer;
    QLabel* Text_Vereinsname;
    QLineEdit* Edit_AktuellesPasswort;
    QLineEdit* Edit_Anwednungspasswort;
    QPushButton* CornerButton_OK;
    QPushButton* CornerButton_Neuen_Verein;
    QPushButton* CornerButton_Abbrechen;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm_DataCon& m_dc;
    // The shown club is still the current row; a protected club needs its current password.
    bool aktuellesPasswortPruefen();

    QString m_nummer;
};

extern TForm_System_Pass_aendern* Form_System_Pass_aendern;
