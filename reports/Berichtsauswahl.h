// The common base of the report selection dialogs.
#pragma once

#include "reports/Aufbereitung.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class TForm_DataCon;
struct Kontext;

namespace db {
class Query;
}
namespace ui {
class GridLink;
}

// What the four selection dialogs of the journals and balance lists share: the period fields
// with their date completion, the detail option, the account list of the journal dialogs, and
// the end of a report button (the load's failure shown, the dialog left open; its success
// closes the dialog with the selector token in StringAbbruchSteuerung).
class TBerichtsauswahl : public QDialog {
    Q_OBJECT
public:
    // Entering and leaving the period fields. Exit: false when the field held no date of the
    // fiscal year; it then shows the date hint and gets the fiscal-year bound back.
    void EditZeitraumvonEnter();
    bool EditZeitraumvonExit();
    void EditZeitraumBisEnter();
    bool EditZeitraumBisExit();

    QLineEdit* EditZeitraumvon;
    QLineEdit* EditZeitraumBis;
    QRadioButton* RadioButtonMitDetail;
    QRadioButton* RadioButtonOhneDetail;

protected:
    struct Aussehen {
        QString name;
        QSize groesse;
        QString zeitraumTitel;
        QString startHinweis;      // not empty: the start field is read only and shows this when entered
        bool nurDatumszeichen = false;
        bool groessenveraenderbar = false;
        QString hilfeTitel;
        QStringList hilfe;
    };
    TBerichtsauswahl(TForm_DataCon& dc, Kontext& k, const Aussehen& a, QWidget* parent);

    QVBoxLayout* spalte() const { return m_spalte; }
    // The account list "Kontenauswahl" over query with its two columns.
    QTableView* kontenliste(db::Query& query, const QString& nummer, const QString& bezeichnung, ui::GridLink** link);

    // Start and end field := the fiscal-year bounds; StringAbbruchSteuerung := "Abbruch".
    void zeitraumVorbelegen();
    // Completes a field that is still being edited; false when one was rejected.
    bool felderAbschliessen();
    berichte::Zeitraum zeitraum() const;
    bool mitDetails() const;
    // A load's failure is shown and the dialog stays open; its success closes it.
    void abschluss(const berichte::Ergebnis& e);

    bool eventFilter(QObject* o, QEvent* e) override;

    TForm_DataCon& m_dc;
    Kontext& m_k;

private:
    bool verlassen(QLineEdit* feld, const QDate& grenze);
    void betreten(QLineEdit* feld);

    QVBoxLayout* m_spalte;
    QString m_startHinweis;
};
