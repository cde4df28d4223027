// The help dialog of the main window: one button for each help offer.
#pragma once

#include <QDialog>

struct Kontext;
class QLabel;
class QPushButton;

// The help window: the video page, the two first-steps documents and the manual.
class TForm_System_Hilfe : public QDialog {
    Q_OBJECT
public:
    explicit TForm_System_Hilfe(const Kontext& k, QWidget* parent = nullptr);

    void CornerButtonVideoClick();
    void CornerButtonBuchungsverarbeitungClick();
    void CornerButtonKontenplanClick();
    void CornerButtonHandbuchClick();
    void CornerButtonBeendenClick();

    QLabel* TextUeberschrift;
    QPushButton* CornerButtonVideo;
    QPushButton* CornerButtonBuchungsverarbeitung;
    QPushButton* CornerButtonKontenplan;
    QPushButton* CornerButtonHandbuch;
    QPushButton* CornerButtonBeenden;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void dokument(const QString& datei);
    const Kontext& m_k;
};

extern TForm_System_Hilfe* Form_System_Hilfe;
