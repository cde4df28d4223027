#pragma once

#include <QFrame>
#include <QMetaObject>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <map>

class QLabel;
class QPushButton;
class TForm_Buchung_Frame_Haupt;
class TForm_Journal_Frame_Haupt;
class TForm_System_Frame_Verwalten;
class TFrame_System_Frame_System;
class TForm_DataCon;
struct Kontext;

// The instance names of the modal dialogs, as the dialog seam knows them.
namespace Fenster {
inline const QString Form_System_Registrier = QStringLiteral("Form_System_Registrier");
inline const QString Form_System_Update = QStringLiteral("Form_System_Update");
inline const QString Form_System_Verein_wechseln = QStringLiteral("Form_System_Verein_wechseln");
inline const QString Form_System_Pass_aendern = QStringLiteral("Form_System_Pass_aendern");
inline const QString Form_Buchung_Konto_Eroeffnen = QStringLiteral("Form_Buchung_Konto_Eroeffnen");
inline const QString Form_Buchung_Konto_Anpassen = QStringLiteral("Form_Buchung_Konto_Anpassen");
inline const QString Form_Buchung_FinKto_Wechsel = QStringLiteral("Form_Buchung_FinKto_Wechsel");
inline const QString Form_Buchung_Konto_Auswaehlen = QStringLiteral("Form_Buchung_Konto_Auswaehlen");
inline const QString Form_Journal_Drucken_Frei_1 = QStringLiteral("Form_Journal_Drucken_Frei_1");
inline const QString Form_System_Neues_Jahr = QStringLiteral("Form_System_Neues_Jahr");
inline const QString Form_System_Jahr_wechseln = QStringLiteral("Form_System_Jahr_wechseln");
inline const QString Form_System_Wirtschaftsjahr = QStringLiteral("Form_System_Wirtschaftsjahr");
} // namespace Fenster

// Every modal dialog of the loops is shown through here, by its instance name. A dialog that
// is not entered (not built yet, or not created) answers as if it had been shown and closed
// at once: with the default token it writes when it is shown.
namespace dialoge {

// Shows the dialog; false when it could not be shown.
using Anzeige = std::function<bool()>;

void zeigeModal(Kontext& k, const QString& instanz);
void eintragen(const QString& instanz, Anzeige anzeige); // an empty one removes the entry
bool vorhanden(const QString& instanz);
// The token a dialog leaves when it is closed without a choice; empty for dialogs that leave none.
QString standardAntwort(const QString& instanz);

// The title of a dialog that the loops set before and after showing it.
void titelEintragen(const QString& instanz, std::function<void(const QString&)> setzen);
void titelSetzen(const QString& instanz, const QString& titel);

// Keeps the entries as they are and puts them back when it ends (for tests that script dialogs).
class Ersetzung {
public:
    Ersetzung();
    ~Ersetzung();
    Ersetzung(const Ersetzung&) = delete;
    Ersetzung& operator=(const Ersetzung&) = delete;

private:
    std::map<QString, Anzeige> m_anzeigen;
    std::map<QString, std::function<void(const QString&)>> m_titel;
};

} // namespace dialoge

// The loops over StringAbbruchSteuerung. Each shows its dialogs until one of its final tokens
// is set; a pass in which no dialog answered with a token of the loop ends it as cancelled.
namespace schleifen {

// Seeded by the caller; ends on "System_Verein_wechslen_Verein_laden" or "..._Abbrechen".
void Vereinsschleife(Kontext& k);
// Seeds "FinKto_Wechsel_Finanzkonto_Auswählen"; ends on "FinKto_Wechsel_Kto_Bebuchen" or
// "FinKto_Wechsel_Abbrechen". nachKontenplan runs after every visit of the chart dialog.
void Finanzkontoschleife(Kontext& k, const std::function<void()>& nachKontenplan = {});

// The booking frame's steps around the dialogs of the counter-account loop.
struct Gegenkontoschritte {
    std::function<void(bool)> gitterAktiv;  // the grid link off before the opening dialog, on after it
    std::function<void()> vorKontenplan;    // before the chart dialog
    std::function<void()> nachKontenplan;   // after the chart dialog
};
// Seeds "Konto_Auswälen"; ends on "Konto_Auswaelen_Kto_Übernahme", "Konto_Auswaelen_Abbrechen"
// or "Kontenplan verwalten beenden".
void Gegenkontoschleife(Kontext& k, const Gegenkontoschritte& schritte = {});
// Seeds "Kontenplan verwalten"; ends on "Kontenplan verwalten beenden".
void Kontenplanschleife(Kontext& k, const std::function<void()>& nachKontenplan = {});
// Seeded by the caller; ends on "Jahr Aufrufen" or "Jahr Abbrechen".
void Jahresschleife(Kontext& k);

} // namespace schleifen

// Width of the booking grid in a booking frame of the given width.
constexpr int Buchungsgitterbreite(int breite, bool vierBereiche)
{
    if (vierBereiche)
        return breite > 1190 ? 1180 : breite - 5;
    return breite > 1010 ? 1000 : breite - 5;
}

// "QOR - Kassenlotse 3.57 / Geladener Verein: " and the club's name, for version "3570".
QString Fenstertitel(const QString& version, const QString& vereinsname);

// A tab header: a click anywhere on it switches the tab.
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

private:
    QLabel* m_text;
    bool m_aktiv = false;
};

// A toolbar button: icon above the caption, the caption wrapped onto two lines when needed.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(const QString& name, const QString& caption, const QIcon& icon, bool klein, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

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
    // What is done when the window closes; nothing after a failed database start or when
    // another instance runs.
    void FormClose();

    void Verein_aufrufen();
    void JahrundFinanzkontoPruefen();
    bool Pruef_Verein_Eroeffnet();
    void JahreAnlagenWechselnAufruf();

    void RectTabButtonBuchungenClick();
    void RectTabButtonJournaleClick();
    void RectTabButtonWechselnClick();
    void RectTabButtonDatensicherungClick();

    void SpeedButtonBuchungsjahrNeuClick();
    void SpeedButtonBuchungsjahrWechselnClick();
    void SpeedButton_WirtschaftsjahrClick();
    void SpeedButtonNeuerVereinClick();
    void SpeedButtonVereinWechselnClick();
    void SpeedButtonBuchungenBeendenClick();

    void CornerButton_StartFiKoClick();
    void CornerButton_Abbrech_StartClick();

    // Toolbar of tab 1: entry mode on and off.
    void ButtonSetzenBuchenBeginnen();
    void ButtonSetzenBuchenAbschliessen();
    // Delete or reverse, as the current booking is locked or not.
    void Frame_Buchung_Frame_HauptEditFestgeschriebenChange();
    // Key-down of the share fields V and W; true when the key was used. Filled with the
    // booking commands.
    bool Frame_Buchung_Frame_HauptEditVermoegenAnteilKeyDown(int key);
    bool Frame_Buchung_Frame_HauptEditWirtschaftlichAnteilKeyDown(int key);

    // Services of other components, set when they exist. Updatepruefen: 1 a newer version is
    // offered, 2 none, 3 the check failed. Backup: the automatic rolling backup.
    std::function<int()> Updatepruefen;
    std::function<void()> Backup;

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

signals:
    // The window has closed: the program ends.
    void beendet();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void bandBauen();
    void willkommenBauen();
    void dialogeEintragen();
    void kopfAktiv(int tab);
    // The number of areas from the first chart row of the club and year; with mitKonto also
    // the name of the current financial account.
    void kontenplanLesen(bool mitKonto);
    void vereinsschleifeVomMenue(const QString& saat, bool mitBackup);
    void schliessen();

    TForm_DataCon& m_dc;
    Kontext& m_k;
    bool m_gestartet = false;
    bool m_geschlossen = false;
    QMetaObject::Connection m_festgeschriebenHaken;
};

extern TForm_Master* Form_Master;
