// The dialog that chooses the format of a report's export.
#pragma once

#include <QDialog>

class QPushButton;
struct Kontext;

// The chooser of the export format of the two report screens. Its answer is
// String_Export_Auswahl of the working context: "XML", "CSV", "RTF", "TXT", "JPG", "BMP" or
// "HTML"; "None" when it was closed with "Abbrechen" (every showing starts with "None").
class TForm_System_Bericht_Export : public QDialog {
    Q_OBJECT
public:
    explicit TForm_System_Bericht_Export(Kontext& k, QWidget* parent = nullptr);

    void FormShow();

    QPushButton* CornerButton1;              // XML
    QPushButton* CornerButtonAbbrechen;      // CSV (its historic name)
    QPushButton* CornerButton3;              // RTF
    QPushButton* CornerButton4;              // TXT
    QPushButton* CornerButton2;              // JPG
    QPushButton* CornerButton5;              // BMP
    QPushButton* CornerButton6;              // HTML
    QPushButton* CornerButton_Abbrechen_Geb; // cancel

protected:
    void showEvent(QShowEvent* e) override;

private:
    Kontext& m_k;
};

extern TForm_System_Bericht_Export* Form_System_Bericht_Export;
