// The part the two report screens share: preview, toolbar and the data sets.
#pragma once

#include "platform/report/Report.h"
#include "reports/Datenquellen.h"

#include <QToolButton>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QMouseEvent;
class TForm_DataCon;
struct Kontext;

namespace report {
class Preview;
}

// A button of the report screens' toolbar: an icon above a two-line caption. A mouse-down with
// exactly Ctrl, Alt and the left button is handed to mausGedrueckt instead of pressing it.
// As on the main window's toolbar, Tab reaches it (a click takes no focus), the focus shows as
// a frame, Space or Enter presses it and the arrow keys move to the next button.
class TBerichtsknopf : public QToolButton {
    Q_OBJECT
public:
    TBerichtsknopf(const QString& name, const QString& caption, const QIcon& icon, QWidget* parent);
    std::function<void(Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers)> mausGedrueckt;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// What the reports frame and the chart preview share: the report object with its data sets,
// the embedded preview and the toolbar (print, PDF, export through the chooser, pages, zoom,
// the designer gesture on "drucken"). Both screens hold one each.
class Berichtsschirm {
public:
    Berichtsschirm(TForm_DataCon& dc, const Kontext& k, bool mitBuchungen, QWidget* fenster);
    virtual ~Berichtsschirm() = default;
    Berichtsschirm(const Berichtsschirm&) = delete;
    Berichtsschirm& operator=(const Berichtsschirm&) = delete;

    Berichtsdatenquellen& datenquellen() { return m_quellen; }
    report::Report& bericht() { return m_bericht; }

    // The load-and-show step: the template file (none: an empty report, no message) prepared
    // over the data sets and shown from its first page; whatever was shown before is gone.
    void ladenUndZeigen(const QString& pfad);

    void SpeedButtonDruckenClick();
    void SpeedButtonDruckenMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void SpeedButtonPDFClick();
    void SpeedButtonXPSClick();
    void SpeedButtonErsteClick();
    void SpeedButtonVorherigeClick();
    void SpeedButtonNaechsteClick();
    void SpeedButtonLetzteClick();
    void SpeedButton100ProzClick();
    void SpeedButtonGroesserClick();
    void SpeedButtonVerkleinernClick();
    void SpeedButtonGanzeSeiteClick();
    void SpeedButtonVolleBreiteClick();

    // Opens the designer on the report; replaced by tests.
    std::function<void(report::Report&, QWidget*)> DesignerOeffnen;

    QWidget* RectangleMenuBottom = nullptr;
    QWidget* RectangleMenuTop = nullptr;
    report::Preview* frxPreviewMain = nullptr;
    TBerichtsknopf* SpeedButtonDrucken = nullptr;
    TBerichtsknopf* SpeedButtonPDF = nullptr;
    TBerichtsknopf* SpeedButtonXPS = nullptr;
    TBerichtsknopf* SpeedButtonErste = nullptr;
    TBerichtsknopf* SpeedButtonVorherige = nullptr;
    TBerichtsknopf* SpeedButtonNaechste = nullptr;
    TBerichtsknopf* SpeedButtonLetzte = nullptr;
    TBerichtsknopf* SpeedButton100Proz = nullptr;
    TBerichtsknopf* SpeedButtonGroesser = nullptr;
    TBerichtsknopf* SpeedButtonVerkleinern = nullptr;
    TBerichtsknopf* SpeedButtonGanzeSeite = nullptr;
    TBerichtsknopf* SpeedButtonVolleBreite = nullptr;

protected:
    // The toolbar strip (a black line under a linen panel) with the buttons left to right; the
    // chart preview adds its close buttons after "Bericht exportieren" and at the end.
    using Zusatz = std::function<void(QWidget* panel, QHBoxLayout* reihe)>;
    QWidget* leisteBauen(const Zusatz& nachExport = {}, const Zusatz& amEnde = {});
    QWidget* vorschauBauen();
    TBerichtsknopf* knopf(QWidget* panel, const char* name, const QString& caption, int icon);

    TForm_DataCon& m_dc;
    const Kontext& m_k;

private:
    QString vorschlag(const QString& endung) const;

    QWidget* m_fenster;
    Berichtsdatenquellen m_quellen;
    report::Report m_bericht;
    Berichtsdatenquellen::Ordnung m_gezeigteOrdnung; // the order the shown report read its rows in
};
