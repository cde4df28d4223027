// The dialog that sets the fiscal year of the loaded club.
#pragma once

#include "core/Ergebnis.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class TForm_DataCon;
struct Kontext;

// The fiscal-year dialog: the start month of the loaded club's booking year. Its operations
// JahresAnfang_JahresEnde_Setzen and DatumErmittlen call the fiscal-year routines of the core.
class TForm_System_Wirtschaftsjahr : public QDialog {
    Q_OBJECT
public:
    TForm_System_Wirtschaftsjahr(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    // Sets StringWirtschaftsJahrMonat and the bounds of the current club and year; an empty
    // stored month becomes "Januar" in the chart rows.
    Ergebnis JahresAnfang_JahresEnde_Setzen();
    // The typed day and month as a date of the current fiscal year, or 01.01.1901.
    QDate DatumErmittlen(const QString& StringTag, const QString& StringMonat) const;
    // Writes the month into every chart row of the current club and year. On failure nothing
    // is written.
    Ergebnis Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(const QString& StringMonat);
    // Re-dates the bookings of the current club and year into the current fiscal year.
    Ergebnis Jahr_in_Buchungshistorie_anpassen();

    void FormCreate();
    void CornerButtonOKClick();
    void CornerButtonAbbrechenClick();

    QComboBox* ComboBoxVereinsartJahr;
    QPushButton* CornerButtonOK;
    QPushButton* CornerButtonAbbrechen;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_System_Wirtschaftsjahr* Form_System_Wirtschaftsjahr;
