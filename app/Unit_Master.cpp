// The main window: its construction, the dialogs it registers, the switching of tabs and the program end.
#include "app/Unit_Master.h"

#include "app/Schleifen.h"
#include "app/Unit_System_Frame_System.h"
#include "app/Unit_System_Frame_Verwalten.h"
#include "app/Unit_System_Hilfe.h"
#include "app/Unit_System_ProgrammEnde.h"
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/Unit_Buchung_Konto_Anpassen.h"
#include "bookings/Unit_Buchung_Konto_Auswaehlen.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "bookings/Unit_Buchung_Sortieren.h"
#include "clubs/Unit_System_Pass_aendern.h"
#include "clubs/Unit_System_Eroefnung_Aktualisieren.h"
#include "clubs/Unit_System_Jahr_wechseln.h"
#include "clubs/Unit_System_Neues_Jahr.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_loeschen_Verein_Jahr.h"
#include "clubs/Unit_System_Verein_wechseln.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/Wirtschaftsjahr.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/Unit_System_Update.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "reports/Unit_Journal_Drucken_Frei_1.h"
#include "reports/Unit_Journal_Frame_Haupt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

using ui::faerben;

// Set by the first main window constructed; the destructor clears it only when that same window
// goes.
TForm_Master* Form_Master = nullptr;

QString Fenstertitel(const QString& version, const QString& vereinsname)
{
    // The digits are cut by position: "3570" gives "3.57", while a one-character version such as
    // "3" gives "3." with nothing after the dot.
    return QStringLiteral("QOR - Kassenlotse ") + version.left(1) + QLatin1Char('.') + version.mid(1, 2)
           + QStringLiteral(" / Geladener Verein: ") + vereinsname;
}


namespace {

// The client area: every child fills it; which of them shows is a matter of visibility.
class TKlientbereich : public QWidget {
public:
    explicit TKlientbereich(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void resizeEvent(QResizeEvent*) override { anpassen(); }
    void showEvent(QShowEvent*) override { anpassen(); }

private:
    // Run on resize and on show, so frames made while the area was hidden still get its full size.
    void anpassen()
    {
        for (QObject* o : children())
            if (o->isWidgetType())
                static_cast<QWidget*>(o)->setGeometry(rect());
    }
};

} // namespace


// The order matters: bandBauen creates RectTabMain before it is added, and Rect_Klient must exist
// before FormCreate makes the frames as its children.
TForm_Master::TForm_Master(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_dc(dc)
    , m_k(k)
{
    setObjectName(QStringLiteral("Form_Master"));
    setWindowTitle(programm::kName);
    if (!Form_Master)
        Form_Master = this;
    faerben(this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window is 1 x 1 while the start flow runs; its content must not hold it open.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    bandBauen();
    layout->addWidget(RectTabMain);
    Rect_Klient = new TKlientbereich(this);
    Rect_Klient->setObjectName(QStringLiteral("Rect_Klient"));
    // Stretch 1: the client area takes all height the band leaves.
    layout->addWidget(Rect_Klient, 1);
    willkommenBauen();

    FormCreate();
    dialogeEintragen();
}

TForm_Master::~TForm_Master()
{
    if (Form_Master == this)
        Form_Master = nullptr;
}

void TForm_Master::FormCreate()
{
    // The window is kept at 1 x 1 and centred on the primary screen's available area; without a
    // primary screen it stays where it is.
    setMinimumSize(1, 1);
    resize(1, 1);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center());

    FFrame_Journal_Frame_Haupt = new TForm_Journal_Frame_Haupt(m_dc, m_k, Rect_Klient);
    FFrame_System_Frame_System = new TFrame_System_Frame_System(Rect_Klient);
    FFrame_System_Frame_Verwalten = new TForm_System_Frame_Verwalten(Rect_Klient);
    FFrame_Buchung_Frame_Haupt = new TForm_Buchung_Frame_Haupt(m_dc, m_k, Rect_Klient);
    // Every frame starts hidden; MenuControl shows one of them.
    for (QWidget* f : std::initializer_list<QWidget*>{FFrame_Journal_Frame_Haupt, FFrame_System_Frame_System,
                                                     FFrame_System_Frame_Verwalten, FFrame_Buchung_Frame_Haupt})
        f->setVisible(false);
    // A change of the booking frame's base size recomputes the grid width.
    connect(FFrame_Buchung_Frame_Haupt, &TForm_Buchung_Frame_Haupt::BasisGroesseGeaendert, this, &TForm_Master::FormResize);
    // The dialog loops are handed to the booking frame as callbacks; after every visit of the
    // chart dialog the frame reloads its financial-account view.
    FFrame_Buchung_Frame_Haupt->Finanzkontoschleife = [this] {
        schleifen::Finanzkontoschleife(m_k, [this] { FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln(); });
    };
    FFrame_Buchung_Frame_Haupt->Gegenkontoschleife = [this] {
        TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
        schleifen::Gegenkontoschleife(m_k, {[f](bool an) { f->GegenkontoGitterAktiv(an); }, [f] { f->VorKontenplan(); },
                                            [f] { f->NachKontenplan(); }});
    };

    // On by default, so FormClose offers the program-end dialog when a club is loaded.
    m_k.BooleanFestschreibenProgrammEnde = true;
}

namespace {

// The global instance is read when the dialog is due, so the order of creation does not matter.
template <class T>
dialoge::Anzeige modal(T* const* instanz)
{
    // The lambda keeps the address of the global pointer and reads it only when called; false when
    // the dialog has not been created, true after exec returns.
    return [instanz] {
        if (!*instanz)
            return false;
        (*instanz)->exec();
        return true;
    };
}

} // namespace

void TForm_Master::dialogeEintragen()
{
    dialoge::eintragen(Fenster::Form_System_Registrier, modal(&Form_System_Registrier));
    dialoge::eintragen(Fenster::Form_Journal_Drucken_Frei_1, modal(&Form_Journal_Drucken_Frei_1));
    dialoge::eintragen(Fenster::Form_System_Update, modal(&Form_System_Update));
    dialoge::eintragen(Fenster::Form_System_Verein_wechseln, modal(&Form_System_Verein_wechseln));
    dialoge::eintragen(Fenster::Form_System_Pass_aendern, modal(&Form_System_Pass_aendern));
    dialoge::eintragen(Fenster::Form_System_Wirtschaftsjahr, modal(&Form_System_Wirtschaftsjahr));
    dialoge::eintragen(Fenster::Form_Buchung_Konto_Eroeffnen, modal(&Form_Buchung_Konto_Eroeffnen));
    dialoge::eintragen(Fenster::Form_Buchung_Konto_Anpassen, modal(&Form_Buchung_Konto_Anpassen));
    dialoge::eintragen(Fenster::Form_Buchung_FinKto_Wechsel, modal(&Form_Buchung_FinKto_Wechsel));
    dialoge::eintragen(Fenster::Form_Buchung_Konto_Auswaehlen, modal(&Form_Buchung_Konto_Auswaehlen));
    dialoge::eintragen(Fenster::Form_Buchung_Sortieren, modal(&Form_Buchung_Sortieren));
    // Used by Finanzkontoschleife to switch the heading of the account dialog; ignored while the
    // dialog does not exist.
    dialoge::titelEintragen(Fenster::Form_Buchung_FinKto_Wechsel, [](const QString& titel) {
        if (Form_Buchung_FinKto_Wechsel)
            Form_Buchung_FinKto_Wechsel->TextTopic1->setText(titel);
    });
    dialoge::eintragen(Fenster::Form_System_Neues_Jahr, modal(&Form_System_Neues_Jahr));
    dialoge::eintragen(Fenster::Form_System_Jahr_wechseln, modal(&Form_System_Jahr_wechseln));
    dialoge::eintragen(Fenster::Form_System_Eroefnung_Aktualisieren, modal(&Form_System_Eroefnung_Aktualisieren));
    dialoge::eintragen(Fenster::Form_System_loeschen_Verein_Jahr, modal(&Form_System_loeschen_Verein_Jahr));
    dialoge::eintragen(Fenster::Form_System_Hilfe, modal(&Form_System_Hilfe));
    dialoge::eintragen(Fenster::Form_System_ProgrammEnde, modal(&Form_System_ProgrammEnde));
    dialoge::eintragen(Fenster::Form_Buchung_Buchungsbestaetigung, modal(&Form_Buchung_Buchungsbestaetigung));
    dialoge::eintragen(Fenster::Form_System_Datensicherung, modal(&Form_System_Datensicherung));
}


void TForm_Master::jahresgrenzen()
{
    // The result of setting the fiscal-year bounds is shown on failure and not passed on.
    if (const Ergebnis r = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(m_dc, m_k); !r)
        ui::message(r.meldung());
}

// Header and toolbar row stay in step; a tab number outside 1 to 4 deactivates every header and
// hides every row.
void TForm_Master::kopfAktiv(int tab)
{
    RectTabButtonBuchungen->setAktiv(tab == 1);
    RectTabButtonJournale->setAktiv(tab == 2);
    RectTabButtonWechseln->setAktiv(tab == 3);
    RectTabButtonDatensicherung->setAktiv(tab == 4);
    RectTabBuchungen->setVisible(tab == 1);
    RectTabJournale->setVisible(tab == 2);
    RectTabWechseln->setVisible(tab == 3);
    RectTabDatensicherung->setVisible(tab == 4);
}

int TForm_Master::MenuControl(int StringTab)
{
    // Every switch, even to the open tab, first ends entry mode and disconnects data and views,
    // then disables and hides all frames; a number outside 1 to 4 leaves them all hidden.
    TForm_Buchung_Frame_Haupt* buchung = FFrame_Buchung_Frame_Haupt;
    ButtonSetzenBuchenAbschliessen();
    buchung->AnzeigeTrennen();
    FFrame_Journal_Frame_Haupt->DisconnectData();
    buchung->BindSourceDB_BuchungenAktiv(false);
    for (QWidget* f : std::initializer_list<QWidget*>{FFrame_Journal_Frame_Haupt, FFrame_System_Frame_System,
                                                     FFrame_System_Frame_Verwalten, buchung}) {
        f->setEnabled(false);
        f->setVisible(false);
    }

    kopfAktiv(StringTab);
    switch (StringTab) {
    case 1:
        buchung->setEnabled(true);
        buchung->setVisible(true);
        buchung->raise();
        buchung->PrepareScreen();
        buchung->BindSourceDB_BuchungenAktiv(true);
        // After a year switch the year loop reloads the view itself.
        if (m_k.StringAbbruchSteuerung != Token::Jahr_Aufrufen)
            buchung->FinanzkontoWechseln();
        jahresgrenzen();
        // Cleared after use, so a later switch to tab 1 reloads the financial-account view again.
        m_k.StringAbbruchSteuerung.clear();
        // The number of areas may have changed with the club or year.
        FormResize();
        break;
    case 2:
        FFrame_Journal_Frame_Haupt->setEnabled(true);
        FFrame_Journal_Frame_Haupt->setVisible(true);
        FFrame_Journal_Frame_Haupt->raise();
        // The please-wait window is painted before the journal frame completes the booking data
        // and connects, which may take a while.
        geduldZeigen();
        QCoreApplication::processEvents();
        FFrame_Journal_Frame_Haupt->BuchungsdateiVervollstaendigen();
        FFrame_Journal_Frame_Haupt->ConnectData();
        FFrame_Journal_Frame_Haupt->Aufruf_Leer();
        jahresgrenzen();
        geduldSchliessen();
        break;
    case 3:
        FFrame_System_Frame_Verwalten->setEnabled(true);
        FFrame_System_Frame_Verwalten->setVisible(true);
        FFrame_System_Frame_Verwalten->raise();
        break;
    case 4:
        FFrame_System_Frame_System->setEnabled(true);
        FFrame_System_Frame_System->setVisible(true);
        FFrame_System_Frame_System->raise();
        break;
    default:
        break;
    }
    // Nothing else is returned.
    return 0;
}

void TForm_Master::RectTabButtonBuchungenClick() { MenuControl(1); }
void TForm_Master::RectTabButtonJournaleClick() { MenuControl(2); }
void TForm_Master::RectTabButtonWechselnClick() { MenuControl(3); }
void TForm_Master::RectTabButtonDatensicherungClick() { MenuControl(4); }

void TForm_Master::FormResize()
{
    // Until FormCreate has made the booking frame there is nothing to size.
    if (!FFrame_Buchung_Frame_Haupt)
        return;
    // For a base width of 1100: four areas give 1095, two give 1000; a base below 5 would give a
    // negative width, which qMax turns into 0.
    const int breite = Buchungsgitterbreite(FFrame_Buchung_Frame_Haupt->Basisbreite(), m_k.BooelanVierBereiche);
    FFrame_Buchung_Frame_Haupt->GitterbreiteSetzen(qMax(0, breite));
}

void TForm_Master::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

void TForm_Master::schliessen() { close(); }

bool TForm_Master::vereinVorhanden()
{
    if (m_k.StringAktVereinsNummer.isEmpty())
        return false;
    // Without a deletion in this run the loaded club is taken to exist, with no query.
    if (!m_k.BooleanLoeschungDurchgefuehrt)
        return true;
    // The delete dialog removed a club: the loaded one, or another one.
    db::Query& h = m_dc.Query_Help;
    h.close();
    h.setSQL(QStringLiteral("SELECT COUNT(*) FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :VEREINSNUMMER"));
    h.setParam(QStringLiteral("VEREINSNUMMER"), m_k.StringAktVereinsNummer);
    if (!h.open()) {
        // The end goes on as usual; its steps report for themselves.
        ui::message(QStringLiteral("Es kann nicht gelesen werden, ob der geladene Verein noch besteht.\r\rGrund: ") + h.lastError());
        // A failed read counts as present, so the end processing still runs.
        return true;
    }
    // Present when at least one master row carries the loaded club's number.
    const bool vorhanden = h.fieldAt(0).asInteger() > 0;
    h.close();
    return vorhanden;
}

void TForm_Master::closeEvent(QCloseEvent* e)
{
    // Close may arrive more than once; only the first runs the end processing, later ones are just
    // accepted.
    if (!m_geschlossen) {
        m_geschlossen = true;
        // the program ends even when the end processing fails
        const auto ende = qScopeGuard([this] { emit beendet(); });
        FormClose();
    }
    // The window closes whatever the end processing did.
    e->accept();
}

void TForm_Master::FormClose()
{
    // A failed database start, a second instance and a signal end without touching any data.
    if (m_k.BooleanDatenbanktreiberNachinstallieren || m_k.BooleanAndereInstanzLaeuft || m_durchSignal)
        return;
    // Entry mode or another tab: the half-entered booking is dropped without a question.
    if (FFrame_Buchung_Frame_Haupt->Eingabemodus())
        ui::ohneAusnahme([this] { ButtonSetzenBuchenAbschliessen(); });
    FFrame_Buchung_Frame_Haupt->DisconnectFields();
    // A club deleted in this run leaves nothing to save, lock or back up.
    const bool verein = vereinVorhanden();
    // A failed write-back is shown; the remaining steps still run.
    if (const Ergebnis r = m_dc.StammdatenZurueckschreiben(); !r)
        ui::message(r.meldung());

    if (m_k.BooleanFestschreibenProgrammEnde && verein) {
        dialoge::zeigeModal(m_k, Fenster::Form_System_ProgrammEnde);
        // Without a created program-end dialog neither lock nor backup is done.
        const bool festschreiben = Form_System_ProgrammEnde && Form_System_ProgrammEnde->Festschreiben();
        const bool sichern = Form_System_ProgrammEnde && Form_System_ProgrammEnde->Sicherung();
        // Locked first, so that the backup holds the locks; a failed lock has been reported
        // and no success follows it.
        if (festschreiben && FFrame_Buchung_Frame_Haupt->Daten_Festschreiben())
            ui::message(QStringLiteral("Die Buchungsdaten wurden erfolgreich festgeschrieben."));
        // A signal has stopped the lock or the backup: the program ends without the rest.
        if (geduldsarbeitAbgebrochen())
            return;
        if (sichern)
            SpeedButtonDatenSichernClick();
    }

    // The rolling backup runs only when a service is set, the club still exists and no signal
    // stopped please-wait work; its failure is shown.
    if (Backup && verein && !geduldsarbeitAbgebrochen()) {
        if (const Ergebnis r = Backup(); !r)
            ui::message(r.meldung());
    }
}
