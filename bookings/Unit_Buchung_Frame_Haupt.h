// The window of the bookings subsystem in which the treasurer enters, changes and reverses
// bookings; the operations behind it are in Buchen.h and Kontoansicht.h.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableView;
class QToolButton;
class TForm_DataCon;
struct Kontext;
namespace ui {
class GridLink;
class FeldLink;
}

// The booking frame, the content of the main window's booking tab: the entry block for one
// booking with its split over the tax areas, the information band, and the grid of the current
// financial account's bookings. Display mode: the fields show the selected row. Entry mode:
// they are free for typing and nothing typed reaches the loaded rows.
class TForm_Buchung_Frame_Haupt : public QWidget {
    Q_OBJECT
public:
    TForm_Buchung_Frame_Haupt(TForm_DataCon& dc, Kontext& k, QWidget* parent = nullptr);
    ~TForm_Buchung_Frame_Haupt() override;

    // Two or four areas: the panels, the share fields and the grid's columns and width.
    virtual void PrepareScreen();
    // Entry mode
    virtual void DisconnectFields();
    // Display mode
    virtual void ConnectFields();
    // Entry mode is on while the voucher field's link is off.
    bool Eingabemodus() const;

    // Loads the view of the current financial account (with the fallback), its running
    // balances and labels; ends in display mode on the last row.
    virtual void FinanzkontoWechseln();
    // Entry: the grid narrowed to the latest rows, the next voucher number and date.
    virtual void VerbuchungVorbereiten();
    // The entry fields for the next booking, and the chart the counter-account check searches.
    virtual void NeueBuchung();
    // Leaves entry: the full view with fresh running balances, display mode.
    virtual void VerbuchungAbschliessen();
    // The financial-account loop, then FinanzkontoWechseln.
    virtual void Button_FinKtoWechselClick(QObject* sender = nullptr);
    // The counter-account loop; the picked account goes into EditGegenkonto.
    virtual void Button1GegenkontoClick(QObject* sender = nullptr);
    // The area amounts of the typed entry and the share still to distribute.
    void AnteilAktualisieren();
    // Checks the entry, asks for confirmation and saves it; the outcome is the token in
    // StringAbbruchSteuerung ("Buchungsbestätigung_Buchen" when saved).
    virtual void BuchungSpeichern(QObject* sender = nullptr);

    // The selected row into the entry fields for a change (entry mode).
    virtual void Buchung_Aendern();
    // Reverses the selected row and its transfer partner; the caller reloads the view.
    virtual void Buchung_Stornieren();
    // Asks, deletes the selected row (or transfer pair) and reloads; true when no financial
    // account is open any more and the program must close.
    virtual bool Buchung_Loeschen();
    // Locks every unlocked booking of the club and year; false (after the message) when that
    // failed. The caller reloads the view.
    virtual bool Daten_Festschreiben();

    // Handlers of the entry fields; the sender is the field.
    void EditBelegEnter(QObject* sender);
    void EditDatumEnter(QObject* sender);
    void EditGegenkontoEnter(QObject* sender);
    // Leaving the voucher, date or amount field.
    void EditBelegExit(QObject* sender);
    // The counter-account check with its questions and the area presets.
    void EditGegenkontoExit(QObject* sender);
    // The check of the four shares.
    void EditIdeellAnteilExit(QObject* sender);
    // Enter walk, arrow keys and the grey-share message; true when the key was used.
    bool EditBelegKeyDown(QObject* sender, int key);
    // A grey share field is fixed by the counter account.
    static bool istGrau(const QLineEdit* e);

    // The loops belong to the program, which sets these. Finanzkontoschleife runs
    // FinanzkontoWechseln after each visit of the chart dialog; Gegenkontoschleife calls the
    // three steps below around the dialogs.
    std::function<void()> Finanzkontoschleife;
    std::function<void()> Gegenkontoschleife;
    void GegenkontoGitterAktiv(bool an);
    void VorKontenplan();
    void NachKontenplan();

    // BindSourceDB_Buchungen: while off, none of the frame's controls follows the query.
    virtual void BindSourceDB_BuchungenAktiv(bool an);

    // The owner-painted grid: text and alignment of a header and of a cell.
    struct Zelltext {
        QString text;
        Qt::Alignment ausrichtung;
    };
    Zelltext Spaltenkopf(int spalte) const;
    Zelltext Zelle(int spalte, const QString& wert) const;
    void StringGridBuchDrawColumnHeader(QPainter* p, const QRect& r, int spalte) const;
    void StringGridBuchDrawColumnCell(QPainter* p, const QRect& r, int spalte, const QString& wert) const;
    // The whole text of a cell whose text is cut at the cell's width; empty when it stands whole.
    QString Zellentooltip(const QRect& r, int spalte, const QString& wert) const;

    // Area code of the counter account in EditGegenkonto; "A" when none is known.
    QString StringBereich = QStringLiteral("A");

    // Entry mode, and neither the grid nor the lock field follows the query any more.
    void AnzeigeTrennen();
    // The booking the fields show is locked.
    bool BuchungFestgeschrieben() const;
    // The first status line of the information band.
    void StatusSetzen(const QString& text);
    void BelegFokus();
    void ZweckAnteilFokus();
    bool VermoegenAnteilGrau() const;
    bool WirtschaftlichAnteilGrau() const;
    // Width of RectBase, and the booking grid's width within it.
    int Basisbreite() const;
    void GitterbreiteSetzen(int breite);

    // Key-down of the share fields V and W for the program; true when it used the key.
    std::function<bool(int)> VermoegenAnteilTaste;
    std::function<bool(int)> WirtschaftlichAnteilTaste;

signals:
    // The lock field shows another value.
    void FestgeschriebenGeaendert();
    // RectBase has a new size.
    void BasisGroesseGeaendert();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

    TForm_DataCon& m_dc;
    Kontext& m_k;

private:
    QWidget* RectBase;
    QWidget* RectTop;
    QWidget* RectBuchungen;
    QWidget* RectGridBase;

    QLineEdit* EditBeleg;
    QLineEdit* EditDatum;
    QLineEdit* EditBetrag;
    QLineEdit* EditGegenkonto;
    QLineEdit* EditBemerkung;
    QLineEdit* EditIdeellAnteil;
    QLineEdit* EditWirtschaftlichAnteil;
    QLineEdit* EditZweckAnteil;
    QLineEdit* EditVermoegenAnteil;
    QLineEdit* EditKontenbezeichnung;
    QLineEdit* EditFestgeschrieben;
    QPushButton* Button1Gegenkonto;
    QLabel* TextVerteilung;

    QWidget* RectIdeell;
    QWidget* RectWirtschaftlich;
    QWidget* RectZweck;
    QWidget* RectVermoegen;
    QLabel* TextIdeellBetrag2;
    QLabel* TextWirtschaftlichBetrag2;
    QLabel* TextZweckBetrag2;
    QLabel* TextVermogenBetrag2;

    QWidget* RectSaldeninfo;
    QWidget* Rect_Finkto;
    QLabel* TextFinKto;
    QPushButton* Button_FinKtoWechsel;
    QLabel* TextBuchungsjahr;
    QLabel* TextStatus1;
    QLabel* TextStatus2;
    QLabel* TextSortierung;
    QLabel* TextSaldoZeile;
    QLabel* TextSaldoZeileBetrag;
    QLabel* TextSaldoGesamt;

    QTableView* StringGridBuch;
    QWidget* BindNavigatorBuch;
    QWidget* RectangleStatus;
    QLabel* TextStatus;

    // Bindings to Query_BUCHUNGEN
    ui::GridLink* LinkGridTo1Buchungen;
    ui::FeldLink* LinkControlToFieldBeleg;
    ui::FeldLink* LinkControlToFieldDatum;
    ui::FeldLink* LinkControlToFieldBetrag;
    ui::FeldLink* LinkControlToFieldGegenkonto;
    ui::FeldLink* LinkControlToFieldBemerkung;
    ui::FeldLink* LinkControlToFieldIdeellAnteil;
    ui::FeldLink* LinkControlToFieldWirtschaftlichAnteil;
    ui::FeldLink* LinkControlToFieldZweckAnteil;
    ui::FeldLink* LinkControlToFieldVermoegenAnteil;
    ui::FeldLink* LinkControlToFieldKontenbezeichnung;
    ui::FeldLink* LinkPropertyToFieldIdeellBetrag;
    ui::FeldLink* LinkPropertyToFieldWirtschaftlichBetrag;
    ui::FeldLink* LinkPropertyToFieldZweckBetrag;
    ui::FeldLink* LinkPropertyToFieldVermoegenBetrag;
    ui::FeldLink* LinkControlToFieldFestgeschrieben;
    ui::FeldLink* LinkPropertyToFieldSaldoZeile;

    void bauen();
    void eingabeblockBauen();
    void infobandBauen();
    void gitterBauen();
    void verbindungenBauen();
    void anordnen();
    void gitterbreiteSetzen();
    void gitterAnordnen();
    // The grid's columns: the account name and the text share what the others leave, each up
    // to its own width; the others are as wide as their widest text, header included.
    bool istTextspalte(int spalte) const;
    int spaltenbreite(int spalte) const;
    void spaltenEinpassen();
    // The text of a cell as painted, cut at its end when the column does not hold it; the
    // tooltip of the cell then holds the whole text.
    QString zellenanzeige(int spalte, const QString& wert, int breite, QFont& schrift) const;
    // The hint line at the foot; it takes a smaller type, then a second line, before it is cut
    // at its end. Returns the height the line needs at that width.
    void hinweisSetzen(const QString& text);
    int hinweisEinpassen(int breite);
    void letzteZeileZeigen();
    void anteileFaerben(bool grau);
    void gegenkontoLeeren();
    // The focus back into e with its text selected, so that the next keys replace it.
    void fokusZurueck(QLineEdit* e);
    QList<ui::FeldLink*> anzeigeLinks() const;
    QList<QLineEdit*> eingabefelder() const;

    QWidget* RectNavigator = nullptr;
    bool m_gebaut = false;
    bool m_vierBereiche = false;
    bool m_quelleAktiv = true;
    // Set while the focus goes back into this field: the field it had moved on to is neither
    // entered nor left then.
    QLineEdit* m_zurueckIn = nullptr;
    QString m_hinweis;
    int m_gemerkterSchluessel = 0;
};
