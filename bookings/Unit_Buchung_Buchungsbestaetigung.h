// The dialog that shows a booking once more before the booking frame writes it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TForm_DataCon;
struct Kontext;

// The confirmation of a booking before it is saved: what will be written, with "Buchen" and
// "Daten nochmals ändern". Its answer is the token in StringAbbruchSteuerung.
class TForm_Buchung_Buchungsbestaetigung : public QDialog {
    Q_OBJECT
public:
    TForm_Buchung_Buchungsbestaetigung(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // The texts as the frame shows them, amounts and shares with their units.
    struct Werte {
        QString Beleg, Datum, Betrag, Bemerkung, Gegenkonto, Kontenbezeichnung;
        QString IAnteil, WAnteil, ZAnteil, VAnteil;
        QString IBetrag, WBetrag, ZBetrag, VBetrag;
    };
    void fuellen(const Werte& w);

    // The token "Buchungsbestätigung_Abgebrochen"; the areas Z and V with four areas only.
    void FormShow();
    void CornerButtonBuchenClick();
    void CornerButtonKontoloeschenClick();
    // Enter books; a held Enter's repeats and every other key do nothing.
    void FormKeyDown(QKeyEvent* e);

    QLineEdit* EditBeleg;
    QLineEdit* EditDatum;
    QLineEdit* EditBetrag;
    QLineEdit* EditBemerkung;
    QLineEdit* EditGegenkonto;
    QLineEdit* EditKontenbezeichnung;
    QLineEdit* EditIdeellAnteil;
    QLineEdit* EditideellBetrag;
    QLineEdit* EditwirtschaftlichAnteil;
    QLineEdit* EditWirtschaftlichBetrag;
    QLineEdit* EditZweckAnteil;
    QLineEdit* EditZweckBetrag;
    QLineEdit* EditVermoegenAnteil;
    QLineEdit* EditVermoegenBetrag;
    QLabel* TextZweck;
    QLabel* TextVermoegen;
    QPushButton* CornerButtonBuchen;
    QPushButton* CornerButtonKontoloeschen;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_Buchung_Buchungsbestaetigung* Form_Buchung_Buchungsbestaetigung;
