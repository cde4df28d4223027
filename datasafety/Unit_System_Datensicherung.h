// The dialog of backup and restore.
#pragma once

#include "core/Ergebnis.h"

#include <QDialog>
#include <QString>
#include <chrono>
#include <functional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class TForm_DataCon;
struct Kontext;
namespace sicherung { struct Jahresliste; }

// The restore dialog: a backup file is picked, its booking years are listed, and the marked
// year is loaded back into the loaded club. It also carries the backup, the booking export and
// the rolling backup, which the main window calls without showing it.
class TForm_System_Datensicherung : public QDialog {
    Q_OBJECT
public:
    TForm_System_Datensicherung(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonDateiLadenClick();
    // Lists the years of the file and shows the year panel; a file that is no backup changes
    // nothing but the message. A table of an old-version backup goes to the converter, and
    // the years of the converted file are listed.
    void Inhaltladen(const QString& StringLadeFileUebergabe);
    void CornerButtonJahrWiederherstellenClick();
    // Restores the marked year from the file; the message says how it ended.
    void Datenherstellen(const QString& StringLadeFileUebergabe);
    void CornerButtonAbbrechen1Click();
    void CornerButtonAbbrechen2Click();

    // Without the dialog: each tells the user of a failure and returns whether it worked.
    bool Datensichern();
    bool Datenexportieren();
    // With Meldungen the user also hears of the success.
    bool Dateikopieren(const QString& StringFileUebergabe, bool Meldungen);
    // The rolling backup behind the please-wait window; the caller decides what to do with a
    // failure of the writer.
    Ergebnis Backup();

    // The file whose years are listed.
    QString StringDateiname;

    // How the converter is started and how long the dialog waits between two looks for its
    // answer; tests put their own.
    std::function<bool(const Kontext&)> Konvertierungstarten;
    std::chrono::milliseconds Abfrageabstand = std::chrono::seconds(1);

    QLabel* TextVerein;
    QFrame* RectangleSicherung1;
    QPushButton* CornerButtonDateiLaden;
    QPushButton* CornerButtonAbbrechen1;
    QFrame* RectangleSicherung2;
    QLabel* TextJahre;
    QListWidget* ListBox_Sicherungsauswahl;
    QPushButton* CornerButtonJahrWiederherstellen;
    QPushButton* CornerButtonAbbrechen2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void panelZeigen(bool jahre);
    // The window that takes no input while the work behind the please-wait window runs.
    QWidget* hauptfenster() const;
    // A writer behind the please-wait window; tells the user of a failure, unless the work was
    // stopped. Whether it worked.
    bool schreiben(const std::function<Ergebnis(const std::function<bool()>&)>& schreiber);
    void jahreZeigen(const sicherung::Jahresliste& liste);
    // Behind the please-wait window; false when the program is to end meanwhile.
    bool jahreslisteLesen(const QString& datei, sicherung::Jahresliste& liste);
    void Konvertieren(const QString& sicherungsordner);
    // One pause with the dialog disabled; false when the dialog was closed meanwhile.
    bool abwarten();

    TForm_DataCon& m_dc;
    Kontext& m_k;
};

extern TForm_System_Datensicherung* Form_System_Datensicherung;
