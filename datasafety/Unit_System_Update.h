// The update dialog of the main program.
#pragma once

#include <QDialog>

struct Kontext;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
namespace ui {
class HelpPanel;
}

// Offers a newer version and downloads, checks and starts its setup program. Leaves
// "System_Update_Programm_Beenden" when the setup program was started, otherwise the token
// as it was.
class TForm_System_Update : public QDialog {
    Q_OBJECT
public:
    explicit TForm_System_Update(Kontext& k, QWidget* parent = nullptr);

    void FormShow();
    void CornerButtonInstallierenClick();
    void CornerButtonAbbrechenClick();
    void CornerButton_AbbrechenClick();
    // The progress of the download; IdHTTP1Work returns false once the download is cancelled.
    void IdHTTP1WorkBegin(qint64 erwartet);
    bool IdHTTP1Work(qint64 bisher);
    void IdHTTP1WorkEnd();
    void DownloadUpdate();

    // Offer panel
    QFrame* RectangleBackground1;
    QLabel* TextAngebot;
    QPushButton* CornerButtonInstallieren;
    QPushButton* CornerButtonAbbrechen;
    // Progress panel
    QFrame* RectangleBackground2;
    QLabel* TextDownload;
    QProgressBar* ProgressBarUpdate;
    QPushButton* CornerButton_Abbrechen;
    ui::HelpPanel* PanelHilfe;

public slots:
    // Escape or the window's close during the download cancel it.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Kontext& m_k;
    bool m_laedt = false;
    bool m_abgebrochen = false;
    qint64 m_teiler = 1; // keeps large sizes within the bar's int range
};

extern TForm_System_Update* Form_System_Update;
