// The main window of the program and the tab headers and toolbar buttons it is built from.
#pragma once

#include "core/Ergebnis.h"

#include <QFrame>
#include <QMetaObject>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TForm_Buchung_Frame_Haupt;
class TForm_Journal_Frame_Haupt;
class TForm_System_Frame_Verwalten;
class TFrame_System_Frame_System;
class TForm_DataCon;
struct Kontext;

// Width of the booking grid in a booking frame of the given width.
constexpr int Buchungsgitterbreite(int breite, bool vierBereiche)
{
    if (vierBereiche)
        return breite > 1190 ? 1180 : breite - 5;
    return breite > 1010 ? 1000 : breite - 5;
}

// "QOR - Kassenlotse 3.57 / Geladener Verein: " and the club's name, for version "3570".
QString Fenstertitel(const QString& version, const QString& vereinsname);

// A tab header: a click anywhere on it switches the tab. Tab reaches it (a click takes no
// focus), Space or Enter presses it, the arrow keys move to the next header.
class TTabKopf : public QFrame {
    Q_OBJECT
public:
    TTabKopf(const QString& name, const QString& textName, const QString& text, QWidget* parent);
    void setAktiv(bool aktiv);
    bool aktiv() const { return m_aktiv; }
    QLabel* text() const { return m_text; }

signals:
    void geklickt();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* m_text;
    bool m_aktiv = false;
};

// A toolbar button: icon above the caption, the caption wrapped onto two lines when needed.
// Tab reaches it (a click leaves the focus where it is, in the entry fields), Space or Enter
// presses it, the arrow keys move to the next button.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(const QString& name, const QString& caption, const QIcon& icon, bool klein, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_klein;
};

// The main window: the band with the four tab headers and toolbar rows, the frames of the
// tabs, the welcome panel, the start flow and the loading of a club.
class TForm_Master : public QWidget {
    Q_OBJECT
public:
    TForm_Master(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);
    ~TForm_Master() override;

    void FormCreate();
    // Switches to tab 1 to 4; always 0.
    int MenuControl(int StringTab);
    void FormResize();
    // The start sequence; runs once, when the window is first shown.
    void FormShow();
    // What is done when the window closes, in this order: entry mode ended, working context
    // saved, the program-end dialog (lock, then backup) when it is offered, the rolling backup
    // of the loaded club. Nothing at all after a failed database start, when another instance
    // runs or when the program ends on a signal.
    void FormClose();
    // The program ends on a signal: from now on nothing is written when the window closes.
    void DurchSignalBeenden() { m_durchSignal = true; }

    void Verein_aufrufen();
    void JahreAnlagenWechselnAufruf();

    void RectTabButtonBuchungenClick();
    void RectTabButtonJournaleClick();
    void RectTabButtonWechselnClick();
    void RectTabButtonDatensicherungClick();

    // Tab 2: the reports, those with a selection dialog only when it left no "Abbruch".
    void SpeedButtonVermoegenClick();
    void SpeedButtonGuVClick();
    void SpeedButtonFinSaldenClick();
    void SpeedButtonFinJournaleClick();
    void SpeedButtonSaldenSaldenClick();
    void SpeedButtonJSachJournaleClick();
    void SpeedButtonHauptbuchClick();
    void SpeedButtonKontenplanDruckenClick();

    void SpeedButtonBuchungsjahrNeuClick();
    void SpeedButtonBuchungsjahrWechselnClick();
    void SpeedButtonEroeffnungAktualisierenClick();
    void SpeedButton_WirtschaftsjahrClick();
    void SpeedButtonNeuerVereinClick();
    void SpeedButtonVereinWechselnClick();
    void SpeedButtonJahrLoeschenClick();
    void SpeedButtonVereinLoeschenClick();
    void SpeedButtonBuchungenBeendenClick();
    void SpeedButtonUpdateClick();
    void SpeedButtonDatenSichernClick();
    void SpeedButtonWiederherstellenClick();
    void SpeedButtonExportClick();
    void SpeedButtonHelpClick();
    void SpeedButtonFernwartungClick();

    // Tab 1: the financial-account loop of the booking frame, the chart loop, the sort order.
    void SpeedButtonFinanzkontoClick();
    void SpeedButtonKontenplanClick();
    void SpeedButtonBuchungenSortierenClick();

    void CornerButton_StartFiKoClick();
    void CornerButton_Abbrech_StartClick();

    // Toolbar of tab 1: entry mode on and off.
    void ButtonSetzenBuchenBeginnen();
    void ButtonSetzenBuchenAbschliessen();
    // Delete or reverse, as the current booking is locked or not.
    void Frame_Buchung_Frame_HauptEditFestgeschriebenChange();
    // Key-down of the share fields V and W; true when the key was used.
    bool Frame_Buchung_Frame_HauptEditVermoegenAnteilKeyDown(int key);
    bool Frame_Buchung_Frame_HauptEditWirtschaftlichAnteilKeyDown(int key);
    // The booking commands of tab 1.
    void SpeedButtonBuchenClick();
    void SpeedButtonBuchungAbbrechenClick();
    void SpeedButtonBuchungAendernClick();
    void SpeedButtonBuchungLoeschenClick();
    void SpeedButtonBuchungstornierenClick();
    void SpeedButtonFestschreibenClick();

    // Services of other components, set when they exist. Updatepruefen: 1 a newer version is
    // offered, 2 none, 3 the check failed, 4 it was refused and the user told why, 0 no update
    // service is set up. Backup: the automatic rolling backup; a failure of its writer is
    // returned and shown by the main window.
    std::function<int()> Updatepruefen;
    std::function<Ergebnis()> Backup;

signals:
    // The window has closed: the program ends.
    void beendet();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The table the toolbar rows are built from.
    friend struct Leistentafel;

    // Frames of the client area
    TForm_Journal_Frame_Haupt* FFrame_Journal_Frame_Haupt = nullptr;
    TFrame_System_Frame_System* FFrame_System_Frame_System = nullptr;
    TForm_System_Frame_Verwalten* FFrame_System_Frame_Verwalten = nullptr;
    TForm_Buchung_Frame_Haupt* FFrame_Buchung_Frame_Haupt = nullptr;

    QWidget* RectTabMain;
    QWidget* Rect_Top;
    QWidget* Rect_Menu;
    TTabKopf* RectTabButtonBuchungen;
    TTabKopf* RectTabButtonJournale;
    TTabKopf* RectTabButtonWechseln;
    TTabKopf* RectTabButtonDatensicherung;
    QWidget* RectTabBuchungen;
    QWidget* RectTabJournale;
    QWidget* RectTabWechseln;
    QWidget* RectTabDatensicherung;
    QWidget* Rect_Klient;
    QWidget* Rect_Start;
    QWidget* Rect_Move;
    QPushButton* CornerButton_StartFiKo;
    QPushButton* CornerButton_Abbrech_Start;

    // Tab 1
    TSpeedButton* SpeedButtonBuchen;
    TSpeedButton* SpeedButtonBuchungAbbrechen;
    TSpeedButton* SpeedButtonBuchungAendern;
    TSpeedButton* SpeedButtonBuchungLoeschen;
    TSpeedButton* SpeedButtonBuchungstornieren;
    TSpeedButton* SpeedButtonFinanzkonto;
    TSpeedButton* SpeedButtonKontenplan;
    TSpeedButton* SpeedButtonBuchungenSortieren;
    TSpeedButton* SpeedButtonFestschreiben;
    TSpeedButton* SpeedButtonHelp;
    TSpeedButton* SpeedButtonBuchungenBeenden;
    // Tab 2
    TSpeedButton* SpeedButtonVermoegen;
    TSpeedButton* SpeedButtonGuV;
    TSpeedButton* SpeedButtonFinSalden;
    TSpeedButton* SpeedButtonFinJournale;
    TSpeedButton* SpeedButtonSaldenSalden;
    TSpeedButton* SpeedButtonJSachJournale;
    TSpeedButton* SpeedButtonHauptbuch;
    TSpeedButton* SpeedButtonKontenplanDrucken;
    TSpeedButton* SpeedButtonJournaleBeenden;
    // Tab 3
    TSpeedButton* SpeedButtonBuchungsjahrNeu;
    TSpeedButton* SpeedButtonEroeffnungAktualisieren;
    TSpeedButton* SpeedButtonBuchungsjahrWechseln;
    TSpeedButton* SpeedButton_Wirtschaftsjahr;
    TSpeedButton* SpeedButtonNeuerVerein;
    TSpeedButton* SpeedButtonVereinWechseln;
    TSpeedButton* SpeedButtonJahrLoeschen;
    TSpeedButton* SpeedButtonVereinLoeschen;
    TSpeedButton* SpeedButtonVerwaltenBeenden;
    // Tab 4
    TSpeedButton* SpeedButtonDatenSichern;
    TSpeedButton* SpeedButtonWiederherstellen;
    TSpeedButton* SpeedButtonExport;
    TSpeedButton* SpeedButtonUpdate;
    TSpeedButton* SpeedButtonFernwartung;
    TSpeedButton* SpeedButtonSystemBeenden;

    void bandBauen();
    void willkommenBauen();
    void dialogeEintragen();
    void kopfAktiv(int tab);
    // The fiscal-year bounds; a failure is shown.
    void jahresgrenzen();
    void vereinsschleifeVomMenue(const QString& saat, bool mitBackup);
    void loeschen(const QString& modus);
    void schliessen();
    // Entry mode is on while "Erfassung beenden" can be pressed.
    bool erfassungLaeuft() const;
    // Saves the entry; then the next booking, or the end of a change.
    void buchungSpeichernUndWeiter();
    // The opening-balance dialog on the current booking in the mode given, then the view anew.
    void eroeffnungsdialog(const QString& modus, bool trennen);
    // A club is loaded and still exists (the delete dialog may have removed it).
    bool vereinVorhanden();

    TForm_DataCon& m_dc;
    Kontext& m_k;
    bool m_gestartet = false;
    bool m_durchSignal = false;
    bool m_geschlossen = false;
    QMetaObject::Connection m_festgeschriebenHaken;
};

extern TForm_Master* Form_Master;
