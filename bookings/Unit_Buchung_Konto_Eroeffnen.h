// The dialog for the opening balance of a financial account: opening, changing, correcting.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TForm_DataCon;
struct Kontext;

// The opening-balance dialog. StringStatusEroeffnen, set by the caller, is its mode:
// "Eröffnung" opens IntegerUebergabeKto, "Ändern" changes the unlocked opening booking that is the
// current row of Query_BUCHUNGEN, "Stornierung" corrects the locked one. Leaves
// "Konto_Eroeffnen_Abbrechen" in StringAbbruchSteuerung.
class TForm_Buchung_Konto_Eroeffnen : public QDialog {
    Q_OBJECT
public:
    TForm_Buchung_Konto_Eroeffnen(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // Escape and the window's close leave the dialog as its cancel button does.
    void reject() override;

    void FormShow();
    // The amount as typed; false (after the message, with the edit cleared) when it is no number.
    bool EditEroeffnungssaldoExit();
    void CornerButtonOKClick();
    void CornerButtonAbbrechenClick();
    // Modes "Ändern" and "Stornierung": the amount and the account of the current booking of
    // Query_BUCHUNGEN into the dialog, before it is shown.
    void AusBuchungFuellen();

    QLabel* Text34Topic;
    QLabel* TextKontoNr;
    QLabel* TextKontoBezeichnung;
    QLineEdit* EditEroeffnungssaldo;
    QPushButton* CornerButtonOK;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The amount of the edit into FloatEroeffnungsbetrag; false when it is no number.
    bool betragLesen();

    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_Buchung_Konto_Eroeffnen* Form_Buchung_Konto_Eroeffnen;
