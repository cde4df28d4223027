// The dialog that creates a new club.
#pragma once

#include "core/Ergebnis.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm_DataCon;
struct Kontext;

// Club creation: the club row, the first chart of accounts from the template of the chosen
// club type, and the new club as the current club. Answers "System_Registrier_Erfolgreich" or
// "System_Registrier_Abgebrochen".
class TForm_System_Registrier : public QDialog {
    Q_OBJECT
public:
    TForm_System_Registrier(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // The entries of ComboBoxVereinsart; the first one is the prompt.
    static const QStringList& Vereinsarten();

    void FormShow();
    void CornerButtonOKClick();
    void CornerButtonAbbrechenClick();

    // The chart of the club type Auswahl for the current club and the year Jahr (see
    // vereinsanlage::Kontenplanfuellen).
    Ergebnis Kontenplanfuellen(const QString& Auswahl, const QString& Vereinsnummer, int Jahr);

    // The no-password check value of a club; nullopt when the number has not the five leading
    // digits the value is made of.
    std::optional<int> KeinPasswortErstellen(const QString& VereinsName, const QString& Vereinsnummer) const;

    QLineEdit* EditVereinsname;
    QLineEdit* EditVereinsnummer;
    QLineEdit* EditJahr;
    QLabel* TextVereinsnameLaenge;   // "n/70" beside the name
    QLabel* TextVereinsnummerLaenge; // "n/10" beside the number
    QComboBox* ComboBoxVereinsart;
    QPushButton* CornerButtonOK;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_System_Registrier* Form_System_Registrier;
