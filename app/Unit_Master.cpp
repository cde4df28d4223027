#include "app/Unit_Master.h"

#include "app/Hilfe.h"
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
#include "core/Dateinamen.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/Vereinsaufruf.h"
#include "core/Wirtschaftsjahr.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/Unit_System_Update.h"
#include "datasafety/Update.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"
#include "reports/Unit_Journal_Drucken_Frei_1.h"
#include "reports/Unit_Journal_Finanz_Journal.h"
#include "reports/Unit_Journal_Finanz_Salden.h"
#include "reports/Unit_Journal_Frame_Haupt.h"
#include "reports/Unit_Journal_Sach_Journal.h"
#include "reports/Unit_Journal_Sach_Salden.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TForm_Master* Form_Master = nullptr;

QString Fenstertitel(const QString& version, const QString& vereinsname)
{
    return QStringLiteral("QOR - Kassenlotse ") + version.left(1) + QLatin1Char('.') + version.mid(1, 2)
           + QStringLiteral(" / Geladener Verein: ") + vereinsname;
}


namespace {

void faerben(QWidget* w, const QColor& hintergrund, const QColor& text = Qt::black)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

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
    void anpassen()
    {
        for (QObject* o : children())
            if (o->isWidgetType())
                static_cast<QWidget*>(o)->setGeometry(rect());
    }
};

} // namespace

TTabKopf::TTabKopf(const QString& name, const QString& textName, const QString& text, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFixedSize(190, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    m_text = ui::plainLabel(text, this, textName);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(ui::arial(8, true));
    l->addWidget(m_text);
    setAktiv(false);
}

void TTabKopf::setAktiv(bool aktiv)
{
    m_aktiv = aktiv;
    faerben(this, aktiv ? QColor(Qt::white) : ui::DarkRed, aktiv ? QColor(Qt::black) : QColor(Qt::white));
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, aktiv ? QColor(Qt::black) : QColor(Qt::white));
    m_text->setPalette(p);
}

void TTabKopf::mousePressEvent(QMouseEvent* e)
{
    QFrame::mousePressEvent(e);
    emit geklickt();
}

void TTabKopf::keyPressEvent(QKeyEvent* e)
{
    if (ui::drueckt(e->key()) && !e->isAutoRepeat())
        emit geklickt();
    else if (!ui::pfeilWeiter<TTabKopf>(this, e->key()))
        QFrame::keyPressEvent(e);
}

void TTabKopf::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (hasFocus()) {
        QPainter p(this);
        ui::fokusrahmen(this, p, m_aktiv ? QColor(Qt::black) : QColor(Qt::white));
    }
}

TSpeedButton::TSpeedButton(const QString& name, const QString& caption, const QIcon& icon, bool klein, QWidget* parent)
    : QToolButton(parent)
    , m_klein(klein)
{
    setObjectName(name);
    setText(caption);
    setIcon(icon);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setFont(ui::arial(9));
    setIconSize(klein ? QSize(16, 16) : QSize(32, 32));
    setToolButtonStyle(klein ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    setFixedSize(sizeHint());
}

QSize TSpeedButton::sizeHint() const
{
    const QFontMetrics fm(font());
    if (m_klein)
        return {qMax(190, fm.horizontalAdvance(text()) + 34), 28};
    // Wide enough for the longest word of the caption, at least 86.
    int breit = 0;
    for (const QString& wort : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        breit = qMax(breit, fm.horizontalAdvance(wort));
    return {qMax(86, breit + 16), 86};
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool an = isEnabled();
    QColor grund = Qt::white;
    if (an && isDown())
        grund = QColor(0xE8, 0xD8, 0xC8);
    else if (an && underMouse())
        grund = ui::Linen;
    p.fillRect(rect(), grund);
    const QIcon::Mode modus = an ? QIcon::Normal : QIcon::Disabled;
    p.setPen(an ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
    p.setFont(font());
    if (m_klein) {
        icon().paint(&p, QRect(4, (height() - 16) / 2, 16, 16), Qt::AlignCenter, modus);
        p.drawText(rect().adjusted(26, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    } else {
        icon().paint(&p, QRect((width() - 32) / 2, 6, 32, 32), Qt::AlignCenter, modus);
        p.drawText(rect().adjusted(3, 42, -3, -2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    }
    if (hasFocus())
        ui::fokusrahmen(this, p, ui::DarkRed);
}

void TSpeedButton::keyPressEvent(QKeyEvent* e)
{
    // Space presses the button as every button does; Enter too, as on the tab headers.
    if (!ui::leistentaste<TSpeedButton>(this, e->key(), e->isAutoRepeat()))
        QToolButton::keyPressEvent(e);
}


TForm_Master::TForm_Master(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_dc(dc)
    , m_k(k)
{
    setObjectName(QStringLiteral("Form_Master"));
    setWindowTitle(QStringLiteral("QOR Kassenlotse"));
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
    setMinimumSize(1, 1);
    resize(1, 1);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center());

    FFrame_Journal_Frame_Haupt = new TForm_Journal_Frame_Haupt(m_dc, m_k, Rect_Klient);
    FFrame_System_Frame_System = new TFrame_System_Frame_System(Rect_Klient);
    FFrame_System_Frame_Verwalten = new TForm_System_Frame_Verwalten(Rect_Klient);
    FFrame_Buchung_Frame_Haupt = new TForm_Buchung_Frame_Haupt(m_dc, m_k, Rect_Klient);
    for (QWidget* f : std::initializer_list<QWidget*>{FFrame_Journal_Frame_Haupt, FFrame_System_Frame_System,
                                                     FFrame_System_Frame_Verwalten, FFrame_Buchung_Frame_Haupt})
        f->setVisible(false);
    FFrame_Buchung_Frame_Haupt->RectBase->installEventFilter(this);
    FFrame_Buchung_Frame_Haupt->Finanzkontoschleife = [this] {
        schleifen::Finanzkontoschleife(m_k, [this] { FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln(); });
    };
    FFrame_Buchung_Frame_Haupt->Gegenkontoschleife = [this] {
        TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
        schleifen::Gegenkontoschleife(m_k, {[f](bool an) { f->GegenkontoGitterAktiv(an); }, [f] { f->VorKontenplan(); },
                                            [f] { f->NachKontenplan(); }});
    };

    m_k.BooleanFestschreibenProgrammEnde = true;
}

namespace {

// One toolbar button: its member and name, caption and icon, size and what a click does.
struct Knopf {
    TSpeedButton* TForm_Master::*feld;
    const char* name;
    const char* caption;
    QStyle::StandardPixmap icon;
    bool klein = false;
    void (TForm_Master::*klick)() = nullptr;
};
// A group of buttons over its part of the dark red strip; a column of several buttons is a
// stack of small ones.
struct Gruppe {
    const char* titel;
    std::vector<std::vector<Knopf>> spalten;
};
// A toolbar row of a tab.
struct Reihe {
    QWidget* TForm_Master::*feld;
    const char* name;
    int hoehe;
    std::vector<Gruppe> gruppen;
};

using M = TForm_Master;
constexpr bool klein = true;

const std::vector<Reihe>& leisten()
{
    static const std::vector<Reihe> reihen = {
        {&M::RectTabBuchungen, "RectTabBuchungen", 105,
         {{"Buchungen durchführen",
           {{{&M::SpeedButtonBuchen, "SpeedButtonBuchen", "Buchungen erfassen", QStyle::SP_FileIcon, false,
              &M::SpeedButtonBuchenClick}},
            {{&M::SpeedButtonBuchungAbbrechen, "SpeedButtonBuchungAbbrechen", "Erfassung beenden", QStyle::SP_DialogCancelButton, false,
              &M::SpeedButtonBuchungAbbrechenClick}},
            {{&M::SpeedButtonBuchungAendern, "SpeedButtonBuchungAendern", "Buchung ändern", QStyle::SP_FileDialogDetailedView, klein,
              &M::SpeedButtonBuchungAendernClick},
             {&M::SpeedButtonBuchungLoeschen, "SpeedButtonBuchungLoeschen", "Buchung löschen", QStyle::SP_TrashIcon, klein,
              &M::SpeedButtonBuchungLoeschenClick},
             {&M::SpeedButtonBuchungstornieren, "SpeedButtonBuchungstornieren", "Buchung stornieren", QStyle::SP_BrowserReload, klein,
              &M::SpeedButtonBuchungstornierenClick}}}},
          {"Konten verwalten",
           {{{&M::SpeedButtonFinanzkonto, "SpeedButtonFinanzkonto", "Finanzkonto wechseln", QStyle::SP_DirIcon, false,
              &M::SpeedButtonFinanzkontoClick}},
            {{&M::SpeedButtonKontenplan, "SpeedButtonKontenplan", "Kontenplan anpassen", QStyle::SP_FileDialogListView, klein,
              &M::SpeedButtonKontenplanClick},
             {&M::SpeedButtonBuchungenSortieren, "SpeedButtonBuchungenSortieren", "Buchungen sortieren", QStyle::SP_ArrowDown, klein,
              &M::SpeedButtonBuchungenSortierenClick},
             {&M::SpeedButtonFestschreiben, "SpeedButtonFestschreiben", "         Buchungen festschreiben", QStyle::SP_DialogApplyButton,
              klein, &M::SpeedButtonFestschreibenClick}}}},
          {"",
           {{{&M::SpeedButtonHelp, "SpeedButtonHelp", "Hilfe", QStyle::SP_DialogHelpButton, false, &M::SpeedButtonHelpClick}},
            {{&M::SpeedButtonBuchungenBeenden, "SpeedButtonBuchungenBeenden", "Programm beenden", QStyle::SP_DialogCloseButton, false,
              &M::SpeedButtonBuchungenBeendenClick}}}}}},
        {&M::RectTabJournale, "RectTabJournale", 103,
         {{"Jahresabschluss",
           {{{&M::SpeedButtonVermoegen, "SpeedButtonVermoegen", "Vermögens- aufstellung", QStyle::SP_FileDialogContentsView, false,
              &M::SpeedButtonVermoegenClick}},
            {{&M::SpeedButtonGuV, "SpeedButtonGuV", "Gewinn- und Verlustrechnung", QStyle::SP_FileDialogContentsView, false,
              &M::SpeedButtonGuVClick}}}},
          {"Finanzkonten",
           {{{&M::SpeedButtonFinSalden, "SpeedButtonFinSalden", "Finanzkonten Salden", QStyle::SP_FileDialogInfoView, false,
              &M::SpeedButtonFinSaldenClick}},
            {{&M::SpeedButtonFinJournale, "SpeedButtonFinJournale", "Finanzkonten Journale", QStyle::SP_FileDialogDetailedView, false,
              &M::SpeedButtonFinJournaleClick}}}},
          {"Sachkonten",
           {{{&M::SpeedButtonSaldenSalden, "SpeedButtonSaldenSalden", "Sachkonten Salden (EÜR)", QStyle::SP_FileDialogInfoView, false,
              &M::SpeedButtonSaldenSaldenClick}},
            {{&M::SpeedButtonJSachJournale, "SpeedButtonJSachJournale", "Sachkonten Journale", QStyle::SP_FileDialogDetailedView, false,
              &M::SpeedButtonJSachJournaleClick}}}},
          {"",
           {{{&M::SpeedButtonHauptbuch, "SpeedButtonHauptbuch", "Hauptbuch / GOBD", QStyle::SP_FileDialogListView, false,
              &M::SpeedButtonHauptbuchClick}},
            {{&M::SpeedButtonKontenplanDrucken, "SpeedButtonKontenplanDrucken", "Kontenplan drucken", QStyle::SP_FileDialogListView, false,
              &M::SpeedButtonKontenplanDruckenClick}},
            {{&M::SpeedButtonJournaleBeenden, "SpeedButtonJournaleBeenden", "Programm beenden", QStyle::SP_DialogCloseButton, false,
              &M::SpeedButtonBuchungenBeendenClick}}}}}},
        {&M::RectTabWechseln, "RectTabWechseln", 105,
         {{"Buchungsjahre verwalten",
           {{{&M::SpeedButtonBuchungsjahrNeu, "SpeedButtonBuchungsjahrNeu", "Neues Jahr anlegen", QStyle::SP_FileDialogNewFolder, false,
              &M::SpeedButtonBuchungsjahrNeuClick}},
            {{&M::SpeedButtonEroeffnungAktualisieren, "SpeedButtonEroeffnungAktualisieren", "Eröffnung aktualisieren",
              QStyle::SP_BrowserReload, false, &M::SpeedButtonEroeffnungAktualisierenClick}},
            {{&M::SpeedButtonBuchungsjahrWechseln, "SpeedButtonBuchungsjahrWechseln", " Jahr    wechseln", QStyle::SP_ArrowRight, false,
              &M::SpeedButtonBuchungsjahrWechselnClick}},
            {{&M::SpeedButton_Wirtschaftsjahr, "SpeedButton_Wirtschaftsjahr", "Abweichendes Wirtschaftsjahr",
              QStyle::SP_FileDialogInfoView, false, &M::SpeedButton_WirtschaftsjahrClick}}}},
          {"Vereine verwalten",
           {{{&M::SpeedButtonNeuerVerein, "SpeedButtonNeuerVerein", "Neuen Verein registrieren", QStyle::SP_DirHomeIcon, false,
              &M::SpeedButtonNeuerVereinClick}},
            {{&M::SpeedButtonVereinWechseln, "SpeedButtonVereinWechseln", "Verein wechseln", QStyle::SP_DirOpenIcon, false,
              &M::SpeedButtonVereinWechselnClick}}}},
          {"Jahre und Vereine löschen",
           {{{&M::SpeedButtonJahrLoeschen, "SpeedButtonJahrLoeschen", "Buchungsjahr löschen", QStyle::SP_TrashIcon, false,
              &M::SpeedButtonJahrLoeschenClick}},
            {{&M::SpeedButtonVereinLoeschen, "SpeedButtonVereinLoeschen", "Verein löschen", QStyle::SP_TrashIcon, false,
              &M::SpeedButtonVereinLoeschenClick}}}},
          {"",
           {{{&M::SpeedButtonVerwaltenBeenden, "SpeedButtonVerwaltenBeenden", "Programm beenden", QStyle::SP_DialogCloseButton, false,
              &M::SpeedButtonBuchungenBeendenClick}}}}}},
        {&M::RectTabDatensicherung, "RectTabDatensicherung", 105,
         {{"Datensicherung",
           {{{&M::SpeedButtonDatenSichern, "SpeedButtonDatenSichern", "Daten sichern", QStyle::SP_DialogSaveButton, false,
              &M::SpeedButtonDatenSichernClick}},
            {{&M::SpeedButtonWiederherstellen, "SpeedButtonWiederherstellen", "Daten wiederherstellen", QStyle::SP_DialogOpenButton, false,
              &M::SpeedButtonWiederherstellenClick}},
            {{&M::SpeedButtonExport, "SpeedButtonExport", "Buchungsdaten exportieren", QStyle::SP_DriveFDIcon, false,
              &M::SpeedButtonExportClick}}}},
          {"Extras",
           {{{&M::SpeedButtonUpdate, "SpeedButtonUpdate", "Update prüfen", QStyle::SP_BrowserReload, false,
              &M::SpeedButtonUpdateClick}},
            {{&M::SpeedButtonFernwartung, "SpeedButtonFernwartung", "Unterstützung Fernwartung", QStyle::SP_DriveNetIcon, false,
              &M::SpeedButtonFernwartungClick}}}},
          {"",
           {{{&M::SpeedButtonSystemBeenden, "SpeedButtonSystemBeenden", "Programm beenden", QStyle::SP_DialogCloseButton, false,
              &M::SpeedButtonBuchungenBeendenClick}}}}}},
    };
    return reihen;
}

} // namespace

void TForm_Master::bandBauen()
{
    RectTabMain = new QWidget(this);
    RectTabMain->setObjectName(QStringLiteral("RectTabMain"));
    faerben(RectTabMain, ui::DarkRed, Qt::white);
    auto* band = new QVBoxLayout(RectTabMain);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);

    Rect_Top = new QWidget(RectTabMain);
    Rect_Top->setObjectName(QStringLiteral("Rect_Top"));
    Rect_Top->setFixedHeight(9);
    band->addWidget(Rect_Top);

    Rect_Menu = new QWidget(RectTabMain);
    Rect_Menu->setObjectName(QStringLiteral("Rect_Menu"));
    Rect_Menu->setFixedHeight(40);
    auto* menu = new QHBoxLayout(Rect_Menu);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->setSpacing(0);
    const struct {
        TTabKopf* TForm_Master::*feld;
        const char* name;
        const char* textName;
        const char* text;
        void (TForm_Master::*klick)();
    } koepfe[] = {
        {&M::RectTabButtonBuchungen, "RectTabButtonBuchungen", "TextTabButtonBuchungen", "BUCHUNGEN DURCHFÜHREN",
         &M::RectTabButtonBuchungenClick},
        {&M::RectTabButtonJournale, "RectTabButtonJournale", "TextTabButtonJournale", "JOURNALE UND BERICHTE",
         &M::RectTabButtonJournaleClick},
        {&M::RectTabButtonWechseln, "RectTabButtonWechseln", "TextTabButtonWechseln", "BUCHUNGSJAHRE UND VEREINE VERWALTEN",
         &M::RectTabButtonWechselnClick},
        {&M::RectTabButtonDatensicherung, "RectTabButtonDatensicherung", "TextTabButtonDatensicherung",
         "DATENSICHERUNG UND SYSTEMFUNKTIONEN", &M::RectTabButtonDatensicherungClick},
    };
    for (const auto& kopf : koepfe) {
        TTabKopf* k = new TTabKopf(QString::fromLatin1(kopf.name), QString::fromLatin1(kopf.textName), QString::fromUtf8(kopf.text),
                                   Rect_Menu);
        this->*kopf.feld = k;
        menu->addWidget(k);
        ui::verbinden(k, &TTabKopf::geklickt, this, kopf.klick);
    }
    menu->addStretch(1);
    RectTabButtonBuchungen->setAktiv(true);
    band->addWidget(Rect_Menu);

    for (const Reihe& reihe : leisten()) {
        auto* r = new QWidget(RectTabMain);
        r->setObjectName(QString::fromLatin1(reihe.name));
        r->setFixedHeight(reihe.hoehe);
        faerben(r, Qt::white);
        auto* zeile = new QHBoxLayout(r);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(2);
        for (const Gruppe& g : reihe.gruppen) {
            auto* gw = new QWidget(r);
            auto* gl = new QVBoxLayout(gw);
            gl->setContentsMargins(0, 0, 0, 0);
            gl->setSpacing(0);
            auto* knoepfe = new QHBoxLayout;
            knoepfe->setContentsMargins(4, 0, 4, 0);
            knoepfe->setSpacing(2);
            for (const auto& spalte : g.spalten) {
                auto* stapel = spalte.size() > 1 ? new QVBoxLayout : nullptr;
                if (stapel)
                    stapel->setSpacing(1);
                for (const Knopf& k : spalte) {
                    auto* b = new TSpeedButton(QString::fromLatin1(k.name), QString::fromUtf8(k.caption), style()->standardIcon(k.icon),
                                               k.klein, gw);
                    this->*k.feld = b;
                    if (k.klick)
                        ui::verbinden(b, &QToolButton::clicked, this, k.klick);
                    if (stapel)
                        stapel->addWidget(b);
                    else
                        knoepfe->addWidget(b, 0, Qt::AlignTop);
                }
                if (stapel) {
                    stapel->addStretch(1);
                    knoepfe->addLayout(stapel);
                }
            }
            gl->addLayout(knoepfe, 1);
            QLabel* streifen = ui::plainLabel(QString::fromUtf8(g.titel), gw);
            streifen->setFixedHeight(18);
            streifen->setAlignment(Qt::AlignCenter);
            streifen->setFont(ui::arial(9, true));
            faerben(streifen, ui::DarkRed, Qt::white);
            gl->addWidget(streifen);
            zeile->addWidget(gw);
        }
        // The strip runs on to the right edge.
        auto* rest = new QWidget(r);
        auto* rl = new QVBoxLayout(rest);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->addStretch(1);
        auto* rs = new QWidget(rest);
        rs->setFixedHeight(18);
        faerben(rs, ui::DarkRed);
        rl->addWidget(rs);
        zeile->addWidget(rest, 1);
        band->addWidget(r);
        this->*reihe.feld = r;
        if (reihe.feld != &M::RectTabBuchungen)
            r->setVisible(false);
    }
}

void TForm_Master::willkommenBauen()
{
    Rect_Start = new QWidget(Rect_Klient);
    Rect_Start->setObjectName(QStringLiteral("Rect_Start"));
    faerben(Rect_Start, Qt::white);
    Rect_Start->setVisible(false);
    auto* aussen = new QGridLayout(Rect_Start);

    Rect_Move = new QWidget(Rect_Start);
    Rect_Move->setObjectName(QStringLiteral("Rect_Move"));
    Rect_Move->setFixedSize(841, 361);
    faerben(Rect_Move, Qt::white);
    aussen->addWidget(Rect_Move, 0, 0, Qt::AlignCenter);

    auto* l = new QVBoxLayout(Rect_Move);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    QLabel* kopf = ui::plainLabel(QStringLiteral("   Willkommen im QOR Kassenlotse"), Rect_Move, QStringLiteral("TextWillkommen"));
    kopf->setFont(ui::arial(16));
    kopf->setFixedHeight(40);
    faerben(kopf, ui::Linen, ui::DarkRed);
    l->addWidget(kopf);

    const QStringList texte = {
        QStringLiteral("Verbuchungen werden im QOR Kassenlotse auf Basis von Finanzkonten vorgenommen."),
        QStringLiteral("Beispiele für Finanzkonten sind: Ihr laufendes Konto bei der Hausbank, ein Sparbuch bei der Hausbank "
                       "oder die Barkasse (Hauptkasse) des Vereins."),
        QStringLiteral("Um ein Finanzkonto zu bebuchen muss dieses zuerst mit einem Saldo (Wert am Jahresanfang) eröffnet werden."),
        QStringLiteral("Klicken Sie unten auf den Button „Finanzkonto eröffnen“ um die entsprechende Eröffnung vorzunehmen. "
                       "Anschließend können Sie dann das eröffnete Finanzkonto bebuchen."),
        QStringLiteral("Hinweis: Wenn Sie die Datensicherung eines Vereins laden möchten, eröffnen Sie zuerst ein beliebiges "
                       "Finanzkonto und beginnen Sie, darauf zu buchen. Wählen Sie danach im Reiter „DATENSICHERUNG UND "
                       "SYSTEMFUNKTIONEN“ den Punkt „Daten wiederherstellen“."),
    };
    int n = 1;
    for (const QString& t : texte) {
        QLabel* lt = ui::plainLabel(t, Rect_Move, QStringLiteral("TextStart%1").arg(n++));
        lt->setWordWrap(true);
        lt->setFont(ui::arial(11));
        lt->setContentsMargins(12, 0, 12, 0);
        l->addWidget(lt);
    }
    l->addStretch(1);
    CornerButton_StartFiKo = ui::cornerButton(QStringLiteral("Finanzkonto eröffnen"), QStringLiteral("CornerButton_StartFiKo"), Rect_Move, 369);
    CornerButton_Abbrech_Start = ui::cornerButton(QStringLiteral("Abbrechen - Programm beenden"),
                                                  QStringLiteral("CornerButton_Abbrech_Start"), Rect_Move, 369);
    for (QPushButton* b : {CornerButton_StartFiKo, CornerButton_Abbrech_Start}) {
        b->setFixedHeight(29);
        b->setFont(ui::arial(14));
        l->addWidget(b, 0, Qt::AlignHCenter);
    }
    ui::verbinden(CornerButton_StartFiKo, &QPushButton::clicked, this, &TForm_Master::CornerButton_StartFiKoClick);
    ui::verbinden(CornerButton_Abbrech_Start, &QPushButton::clicked, this, &TForm_Master::CornerButton_Abbrech_StartClick);
}

namespace {

// The global instance is read when the dialog is due, so the order of creation does not matter.
template <class T>
dialoge::Anzeige modal(T* const* instanz)
{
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


namespace {

void geduldZeigen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->zeigen();
}

void geduldSchliessen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->close();
}

// The part of the working context that belongs to the loaded club.
struct Vereinskontext {
    QString nummer, name, finKtoBez, sort, monat;
    int jahr = 0, finKto = 0;
    bool vier = false;
    QDate beginn, ende;

    static Vereinskontext sichern(const Kontext& k)
    {
        return {k.StringAktVereinsNummer, k.StringAktVereinsname, k.StringAktFinKtoBez, k.StringAktSort, k.StringWirtschaftsJahrMonat,
                k.IntegerAktJahr, k.IntegerAktFinKto, k.BooelanVierBereiche, k.WirtschaftsJahresbegin, k.WirtschaftsJahresende};
    }
    void zurueck(Kontext& k) const
    {
        k.StringAktVereinsNummer = nummer;
        k.StringAktVereinsname = name;
        k.StringAktSort = sort;
        k.StringWirtschaftsJahrMonat = monat;
        k.IntegerAktJahr = jahr;
        AktFinKtoSetzen(k, finKto, finKtoBez);
        k.BooelanVierBereiche = vier;
        k.WirtschaftsJahresbegin = beginn;
        k.WirtschaftsJahresende = ende;
    }
};

} // namespace


void TForm_Master::jahresgrenzen()
{
    if (const Ergebnis r = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(m_dc, m_k); !r)
        ui::message(r.meldung());
}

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
    TForm_Buchung_Frame_Haupt* buchung = FFrame_Buchung_Frame_Haupt;
    ButtonSetzenBuchenAbschliessen();
    buchung->DisconnectFields();
    if (buchung->LinkGridTo1Buchungen)
        buchung->LinkGridTo1Buchungen->setActive(false);
    if (buchung->LinkControlToFieldFestgeschrieben)
        buchung->LinkControlToFieldFestgeschrieben->setActive(false);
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
        m_k.StringAbbruchSteuerung.clear();
        // The number of areas may have changed with the club or year.
        FormResize();
        break;
    case 2:
        FFrame_Journal_Frame_Haupt->setEnabled(true);
        FFrame_Journal_Frame_Haupt->setVisible(true);
        FFrame_Journal_Frame_Haupt->raise();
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
    return 0;
}

void TForm_Master::RectTabButtonBuchungenClick() { MenuControl(1); }
void TForm_Master::RectTabButtonJournaleClick() { MenuControl(2); }
void TForm_Master::RectTabButtonWechselnClick() { MenuControl(3); }
void TForm_Master::RectTabButtonDatensicherungClick() { MenuControl(4); }

void TForm_Master::FormResize()
{
    if (!FFrame_Buchung_Frame_Haupt)
        return;
    const int breite = Buchungsgitterbreite(FFrame_Buchung_Frame_Haupt->RectBase->width(), m_k.BooelanVierBereiche);
    FFrame_Buchung_Frame_Haupt->StringGridBuch->setFixedWidth(qMax(0, breite));
}

void TForm_Master::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

bool TForm_Master::eventFilter(QObject* watched, QEvent* e)
{
    if (FFrame_Buchung_Frame_Haupt) {
        if (watched == FFrame_Buchung_Frame_Haupt->RectBase && e->type() == QEvent::Resize)
            FormResize();
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (watched == FFrame_Buchung_Frame_Haupt->EditVermoegenAnteil)
                return Frame_Buchung_Frame_HauptEditVermoegenAnteilKeyDown(key);
            if (watched == FFrame_Buchung_Frame_Haupt->EditWirtschaftlichAnteil)
                return Frame_Buchung_Frame_HauptEditWirtschaftlichAnteilKeyDown(key);
        }
    }
    return QWidget::eventFilter(watched, e);
}


void TForm_Master::ButtonSetzenBuchenBeginnen()
{
    SpeedButtonBuchen->setText(QStringLiteral("Buchung speichern"));
    SpeedButtonBuchungAbbrechen->setEnabled(true);
    for (TSpeedButton* b : {SpeedButtonBuchungAendern, SpeedButtonBuchungLoeschen, SpeedButtonBuchungstornieren,
                            SpeedButtonFinanzkonto, SpeedButtonKontenplan, SpeedButtonBuchungenSortieren, SpeedButtonFestschreiben})
        b->setEnabled(false);
}

void TForm_Master::ButtonSetzenBuchenAbschliessen()
{
    SpeedButtonBuchen->setText(QStringLiteral("Buchungen erfassen"));
    SpeedButtonBuchungAbbrechen->setText(QStringLiteral("Erfassung beenden"));
    SpeedButtonBuchungAbbrechen->setEnabled(false);
    for (TSpeedButton* b : {SpeedButtonBuchen, SpeedButtonBuchungAendern, SpeedButtonBuchungLoeschen, SpeedButtonBuchungstornieren,
                            SpeedButtonFinanzkonto, SpeedButtonKontenplan, SpeedButtonBuchungenSortieren, SpeedButtonFestschreiben})
        b->setEnabled(true);
    if (!m_festgeschriebenHaken)
        m_festgeschriebenHaken = connect(FFrame_Buchung_Frame_Haupt->EditFestgeschrieben, &QLineEdit::textChanged, this,
                                         &TForm_Master::Frame_Buchung_Frame_HauptEditFestgeschriebenChange);
    Frame_Buchung_Frame_HauptEditFestgeschriebenChange();
}

void TForm_Master::Frame_Buchung_Frame_HauptEditFestgeschriebenChange()
{
    const bool fest = !FFrame_Buchung_Frame_Haupt->EditFestgeschrieben->text().isEmpty();
    SpeedButtonBuchungLoeschen->setEnabled(!fest);
    SpeedButtonBuchungstornieren->setEnabled(fest);
    FFrame_Buchung_Frame_Haupt->TextStatus1->setText(fest ? QStringLiteral("Buchungen anzeigen: Buchung festgeschrieben")
                                                          : QStringLiteral("Buchungen anzeigen: Buchung noch nicht festgeschrieben"));
}

namespace {

const QString MeldungGrau = QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden.");
const QString FrageEroeffnungKorrigieren = QStringLiteral(
    "Hinweis:\r\r"
    "Festbeschriebene Eröffnungsbuchungen können nicht mehr komplett gelöscht werden. Es ist nur möglich den Eröffnungswert "
    "zu korrigieren.\r\r"
    "Sofern Sie das Finanzkonto im aktuellen Jahr nicht mehr benötigen, können Sie den Eröffnungswert auf 0 € setzen.\r\r"
    "Bei der Korrektur einer festgeschriebenen Eröffnungsbuchung wird die Originalbuchung durch eine Stornobuchung "
    "ausgeglichen und es wird eine neue Eröffnungsbuchung mit dem neuen Eröffnungsbetrag eingebucht.\r\r"
    "Die stornierte Buchung und die dazugehörende Stornobuchung sind in der \"normalen Buchhaltung\" nicht sichtbar, sie "
    "werden ausschließlich im Journal \"Hauptbuch\" aufgeführt.\r\r"
    "Möchten Sie diese Eröffnungsbuchung korrigieren?\r");

bool istEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool istModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

bool TForm_Master::erfassungLaeuft() const { return SpeedButtonBuchungAbbrechen->isEnabled(); }

void TForm_Master::buchungSpeichernUndWeiter()
{
    TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
    f->BuchungSpeichern(this);
    if (m_k.StringAbbruchSteuerung != Token::Buchungsbestaetigung_Buchen)
        return;
    if (m_k.StringVerarbeitungsStatus == QStringLiteral("ändern"))
        ButtonSetzenBuchenAbschliessen();
    else
        f->NeueBuchung();
}

bool TForm_Master::Frame_Buchung_Frame_HauptEditVermoegenAnteilKeyDown(int key)
{
    if (istEnter(key)) {
        // in display mode the fields show a stored booking: nothing to save
        if (erfassungLaeuft())
            buchungSpeichernUndWeiter();
        return true;
    }
    if (!istModifier(key) && TForm_Buchung_Frame_Haupt::istGrau(FFrame_Buchung_Frame_Haupt->EditVermoegenAnteil)) {
        ui::message(MeldungGrau);
        return true;
    }
    return false;
}

bool TForm_Master::Frame_Buchung_Frame_HauptEditWirtschaftlichAnteilKeyDown(int key)
{
    if (istEnter(key)) {
        if (m_k.BooelanVierBereiche)
            FFrame_Buchung_Frame_Haupt->EditZweckAnteil->setFocus(Qt::TabFocusReason);
        else if (erfassungLaeuft())
            buchungSpeichernUndWeiter();
        return true;
    }
    if (!istModifier(key) && TForm_Buchung_Frame_Haupt::istGrau(FFrame_Buchung_Frame_Haupt->EditWirtschaftlichAnteil)) {
        ui::message(MeldungGrau);
        return true;
    }
    return false;
}

void TForm_Master::SpeedButtonBuchenClick()
{
    TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
    f->EditBeleg->setFocus();
    if (erfassungLaeuft()) {
        buchungSpeichernUndWeiter();
        return;
    }
    if (m_festgeschriebenHaken) {
        disconnect(m_festgeschriebenHaken);
        m_festgeschriebenHaken = {};
    }
    m_k.StringVerarbeitungsStatus = QStringLiteral("neu");
    f->VerbuchungVorbereiten();
    f->NeueBuchung();
    ButtonSetzenBuchenBeginnen();
}

void TForm_Master::SpeedButtonBuchungAbbrechenClick()
{
    ButtonSetzenBuchenAbschliessen();
    FFrame_Buchung_Frame_Haupt->VerbuchungAbschliessen();
}

void TForm_Master::eroeffnungsdialog(const QString& modus, bool trennen)
{
    TForm_Buchung_Frame_Haupt* f = FFrame_Buchung_Frame_Haupt;
    m_k.StringStatusEroeffnen = modus;
    if (Form_Buchung_Konto_Eroeffnen)
        Form_Buchung_Konto_Eroeffnen->AusBuchungFuellen();
    if (trennen) {
        f->DisconnectFields();
        f->LinkGridTo1Buchungen->setActive(false);
        f->LinkControlToFieldFestgeschrieben->setActive(false);
    }
    dialoge::zeigeModal(m_k, Fenster::Form_Buchung_Konto_Eroeffnen);
    f->FinanzkontoWechseln();
}

void TForm_Master::SpeedButtonBuchungAendernClick()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return;
    const bool fest = !m_dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->asString().trimmed().isEmpty();
    m_k.BooelanDatenFestgeschrieben = fest;
    if (m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger() != 999) {
        const QString frage =
            fest ? QStringLiteral("Hinweis:\r\rDie Buchung ist bereits festgeschrieben.\r\r"
                                  "Wenn Sie festgeschriebene Buchungen ändern, erstellt das Programm automatisch Stornobuchungen und "
                                  "bucht die geänderten Werte in einer neuen Buchung ein.\r\r"
                                  "Die stornierte Buchungen und die dazugehörende Stornobuchungen sind in der \"normalen "
                                  "Buchhaltung\" nicht sichtbar, sie werden ausschließlich im Journal \"Hauptbuch\" aufgeführt.\r\r"
                                  "Möchten Sie diese Buchung ändern?\r")
                 : QStringLiteral("Wollen Sie die gewählte Buchung ändern?");
        if (!ui::question(frage))
            return;
        ButtonSetzenBuchenBeginnen();
        SpeedButtonBuchungAbbrechen->setText(QStringLiteral("Änderung verwerfen"));
        SpeedButtonBuchen->setText(QStringLiteral("Änderung speichern"));
        m_k.StringVerarbeitungsStatus = QStringLiteral("ändern");
        FFrame_Buchung_Frame_Haupt->Buchung_Aendern();
        return;
    }
    if (!fest) {
        if (ui::question(QStringLiteral("Wollen Sie die Eröffnungsbuchung ändern?")))
            eroeffnungsdialog(QStringLiteral("Ändern"), false);
    } else if (ui::question(FrageEroeffnungKorrigieren)) {
        eroeffnungsdialog(QStringLiteral("Stornierung"), false);
    }
}

void TForm_Master::SpeedButtonBuchungLoeschenClick()
{
    if (FFrame_Buchung_Frame_Haupt->Buchung_Loeschen())
        schliessen();
}

void TForm_Master::SpeedButtonBuchungstornierenClick()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return;
    if (m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger() == 999) {
        if (ui::question(FrageEroeffnungKorrigieren))
            eroeffnungsdialog(QStringLiteral("Stornierung"), true);
        return;
    }
    if (!ui::question(QStringLiteral("Hinweis:\r\rBei einer Stornierung wird die Buchung komplett aus der \"normalen "
                                     "Buchhaltung\" entfernt. \r\rDie stornierte Buchung und die dazugehörende Stornobuchung "
                                     "werden ausschließlich im Journal \"Hauptbuch\" aufgeführt.\r\r"
                                     "Möchten Sie diese Buchung stornieren?\r")))
        return;
    FFrame_Buchung_Frame_Haupt->Buchung_Stornieren();
    FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln();
}

void TForm_Master::SpeedButtonFestschreibenClick()
{
    if (!ui::question(QStringLiteral("Hinweis:\r\rÄnderungen an festgeschriebenen Buchungen werden im Programm automatisch "
                                     "dokumentiert und sind im Journal \"Hauptbuch GOBD\" einsehbar.\r\r"
                                     "Möchten Sie Ihre Buchungsdaten jetzt festschreiben?\r")))
        return;
    const bool ok = FFrame_Buchung_Frame_Haupt->Daten_Festschreiben();
    FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln();
    // a failure has been reported; no success follows it
    if (ok)
        ui::message(QStringLiteral("Die Daten wurden erfolgreich festgeschrieben."));
}


void TForm_Master::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_gestartet) {
        m_gestartet = true;
        // After the show has been handled, so that the dialogs of the start open on a shown window.
        QTimer::singleShot(0, this, [this] { ui::ohneAusnahme([this] { FormShow(); }); });
    }
}

void TForm_Master::FormShow()
{
    m_gestartet = true;
    if (!m_k.BooleanAndereInstanzLaeuft && !m_k.BooleanDatenbanktreiberNachinstallieren) {
        QCoreApplication::processEvents();
        // A failed repair is told; what it found stays as it was.
        if (m_k.StringVorgerigeVersion.toInt() < 3400) {
            if (const Ergebnis r = m_dc.Finanzkontenumbuchungenkorregieren(); !r)
                ui::message(r.meldung());
        }
        if (const Ergebnis r = m_dc.DoppelanalgenKontenplanLiveLoeschen(); !r)
            ui::message(r.meldung());

        TForm_Buchung_Frame_Haupt* buchung = FFrame_Buchung_Frame_Haupt;
        buchung->DisconnectFields();
        if (buchung->LinkGridTo1Buchungen)
            buchung->LinkGridTo1Buchungen->setActive(false);
        if (buchung->LinkControlToFieldFestgeschrieben)
            buchung->LinkControlToFieldFestgeschrieben->setActive(false);
        m_dc.Query_BUCHUNGEN.setIndexesActive(false);
        buchung->setVisible(false);
        RectTabMain->setVisible(false);

        m_k.StringBenutzerName.clear();

        db::Query& stamm = m_dc.Query_VEREIN_STAMM;
        if (!m_dc.VereinsstammOeffnen()) {
            // without the club list the program cannot work: it ends as after a failed database start
            ui::message(QStringLiteral("Die registrierten Vereine konnten nicht gelesen werden.\r\r") + stamm.errorText()
                        + QStringLiteral("\r\rDas Programm wird beendet."));
            m_k.BooleanDatenbanktreiberNachinstallieren = true;
        } else {
            stamm.first();
            if (stamm.isEmpty() || m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString().isEmpty())
                dialoge::zeigeModal(m_k, Fenster::Form_System_Registrier);
            else
                m_k.StringAbbruchSteuerung = Token::System_Registrier_Erfolgreich;
        }

        if (m_k.StringAbbruchSteuerung == Token::System_Registrier_Erfolgreich) {
            QCoreApplication::processEvents();
            if (Updatepruefen) {
                switch (Updatepruefen()) {
                case 1:
                    geduldSchliessen();
                    dialoge::zeigeModal(m_k, Fenster::Form_System_Update);
                    break;
                case 3:
                    ui::message(QStringLiteral(
                        "Das Programm prüft beim Programmstart, ob ein neues Update zur Verfügung steht.\r\r"
                        "Diese Prüfung konnte nicht durchgeführt werden, da das Programm keinen Zugriff auf das Internet hat.\r\r"
                        "Bitte führen Sie in regelmäßigen Abständen eine manuelle Updateprüfung durch.\r\r"
                        "Die manuelle Updateprüfung wird über den Button \"Update prüfen\" im Reiter "
                        "\"DATENSICHERUNG UND SYSTEMFUNKTIONEN\" aufgerufen."));
                    break;
                default:
                    break;
                }
            }
            if (m_k.StringAbbruchSteuerung != Token::System_Update_Programm_Beenden) {
                m_k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
                schleifen::Vereinsschleife(m_k);
                if (m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Verein_laden) {
                    resize(900, 700);
                    if (const QScreen* sc = screen())
                        move(sc->availableGeometry().center() - QPoint(450, 350));
                    showMaximized();
                    RectTabMain->setFixedHeight(154);
                    setWindowTitle(QStringLiteral("QOR Kassenlotse"));
                    buchung->EditVermoegenAnteil->installEventFilter(this);
                    buchung->EditWirtschaftlichAnteil->installEventFilter(this);
                    geduldZeigen();
                    QCoreApplication::processEvents();
                    Verein_aufrufen();
                }
            }
        }

        if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen
            || m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Abbrechen)
            ui::message(QStringLiteral("Die Funktion wurde abgebrochen. \r\rDas Programm wird daher geschlossen. "));

        if (m_k.StringAbbruchSteuerung == Token::System_Registrier_Abgebrochen
            || m_k.StringAbbruchSteuerung == Token::System_Update_Programm_Beenden
            || m_k.StringAbbruchSteuerung == Token::System_Verein_wechslen_Abbrechen
            || m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen) {
            m_k.BooleanFestschreibenProgrammEnde = false;
            schliessen();
        }
    }

    if (m_k.BooleanAndereInstanzLaeuft) {
        ui::message(QStringLiteral("Das Progranmm läuft bereits auf Ihrem Rechner. Dieser Programmaufruf wird daher beendet."));
        m_k.BooleanFestschreibenProgrammEnde = false;
        schliessen();
    }
    if (m_k.BooleanDatenbanktreiberNachinstallieren) {
        m_k.BooleanFestschreibenProgrammEnde = false;
        schliessen();
    }
}

void TForm_Master::Verein_aufrufen()
{
    bool eroeffnet = false;
    Ergebnis r = vereinsaufruf::JahrundFinanzkontoPruefen(m_dc, m_k);
    // The number of areas is known before the welcome panel, so that the first booking of a
    // club without bookings is split over the right areas.
    if (r)
        r = vereinsaufruf::KontenplanLesen(m_dc, m_k, false);
    if (r)
        r = vereinsaufruf::Pruef_Verein_Eroeffnet(m_dc, m_k, eroeffnet);
    if (!r) {
        geduldSchliessen();
        ui::message(r.meldung());
        return;
    }

    if (!eroeffnet) {
        geduldSchliessen();
        RectTabMain->setVisible(false);
        for (QWidget* f : std::initializer_list<QWidget*>{FFrame_Journal_Frame_Haupt, FFrame_System_Frame_System,
                                                         FFrame_System_Frame_Verwalten, FFrame_Buchung_Frame_Haupt})
            f->setVisible(false);
        Rect_Start->setVisible(true);
        Rect_Start->lower();
        // A caption that names a club names the club of the working context, never the one
        // shown before.
        if (windowTitle() != QLatin1String("QOR Kassenlotse"))
            setWindowTitle(Fenstertitel(m_k.StringAktVersion, m_k.StringAktVereinsname));
        return;
    }
    RectTabMain->setVisible(true);
    Rect_Start->setVisible(false);

    if (m_k.IntegerAktFinKto < 100)
        schleifen::Finanzkontoschleife(m_k, [this] { FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln(); });
    if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen)
        return;

    geduldZeigen();
    QCoreApplication::processEvents();
    RectTabMain->setVisible(true);
    setWindowTitle(Fenstertitel(m_k.StringAktVersion, m_k.StringAktVereinsname));
    if (const Ergebnis konto = vereinsaufruf::KontenplanLesen(m_dc, m_k, true); !konto)
        ui::message(konto.meldung());
    MenuControl(1);
    if (const Ergebnis namen = m_dc.KontenbezeichnungenNachtragen(); !namen)
        ui::message(namen.meldung());
    FFrame_Buchung_Frame_Haupt->setVisible(true);
}

bool TForm_Master::JahrundFinanzkontoPruefen()
{
    const Ergebnis r = vereinsaufruf::JahrundFinanzkontoPruefen(m_dc, m_k);
    if (!r)
        ui::message(r.meldung());
    return r.ok();
}

bool TForm_Master::Pruef_Verein_Eroeffnet()
{
    bool eroeffnet = false;
    if (const Ergebnis r = vereinsaufruf::Pruef_Verein_Eroeffnet(m_dc, m_k, eroeffnet); !r)
        ui::message(r.meldung());
    return eroeffnet;
}


void TForm_Master::CornerButton_StartFiKoClick()
{
    schleifen::Finanzkontoschleife(m_k);
    if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Kto_Bebuchen) {
        RectTabMain->setVisible(true);
        MenuControl(1);
        FFrame_Buchung_Frame_Haupt->setVisible(true);
        FFrame_Buchung_Frame_Haupt->raise();
    }
}

void TForm_Master::CornerButton_Abbrech_StartClick() { schliessen(); }

void TForm_Master::SpeedButtonFinanzkontoClick()
{
    FFrame_Buchung_Frame_Haupt->DisconnectFields();
    FFrame_Buchung_Frame_Haupt->Button_FinKtoWechselClick(this);
    FFrame_Buchung_Frame_Haupt->ConnectFields();
}

void TForm_Master::SpeedButtonKontenplanClick()
{
    ButtonSetzenBuchenAbschliessen();
    schleifen::Kontenplanschleife(m_k, [this] { FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln(); });
}

// The view is read again in the order now set, also after "Abbrechen".
void TForm_Master::SpeedButtonBuchungenSortierenClick()
{
    dialoge::zeigeModal(m_k, Fenster::Form_Buchung_Sortieren);
    FFrame_Buchung_Frame_Haupt->FinanzkontoWechseln();
}


void TForm_Master::vereinsschleifeVomMenue(const QString& saat, bool mitBackup)
{
    // a context that cannot be saved is told; the club change goes on
    if (const Ergebnis r = m_dc.StammdatenZurueckschreiben(); !r)
        ui::message(r.meldung());
    if (mitBackup && Backup) {
        if (const Ergebnis r = Backup(); !r)
            ui::message(r.meldung());
    }
    const Vereinskontext vorher = Vereinskontext::sichern(m_k);
    m_k.StringAbbruchSteuerung = saat;
    schleifen::Vereinsschleife(m_k);
    Verein_aufrufen();
    // A cancelled account choice leaves the screen as it was: the club shown before comes back
    // into the working context and onto the screen.
    if (m_k.StringAbbruchSteuerung == Token::FinKto_Wechsel_Abbrechen) {
        vorher.zurueck(m_k);
        m_k.StringAbbruchSteuerung.clear();
        Verein_aufrufen();
    }
}

namespace {

// A selection dialog of the reports; a dialog that is not there leaves "Abbruch".
template <class T>
bool auswahlGetroffen(Kontext& k, T* dialog)
{
    k.StringAbbruchSteuerung = Token::Abbruch;
    if (dialog)
        dialog->exec();
    return k.StringAbbruchSteuerung != Token::Abbruch;
}

} // namespace

void TForm_Master::SpeedButtonVermoegenClick() { FFrame_Journal_Frame_Haupt->Aufruf_Abschluss_Vermoegen(); }
void TForm_Master::SpeedButtonGuVClick() { FFrame_Journal_Frame_Haupt->Aufruf_Abschluss_GUV(); }

void TForm_Master::SpeedButtonFinSaldenClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Finanz_Salden))
        FFrame_Journal_Frame_Haupt->Aufruf_Salden_FinanzKonto();
}

void TForm_Master::SpeedButtonFinJournaleClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Finanz_Journal))
        FFrame_Journal_Frame_Haupt->Aufruf_Journal_FinanzKonto();
}

void TForm_Master::SpeedButtonSaldenSaldenClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Sach_Salden))
        FFrame_Journal_Frame_Haupt->Aufruf_Salden_SachKonto();
}

void TForm_Master::SpeedButtonJSachJournaleClick()
{
    if (auswahlGetroffen(m_k, Form_Journal_Sach_Journal))
        FFrame_Journal_Frame_Haupt->Aufruf_Journal_SachKonto();
}

void TForm_Master::SpeedButtonHauptbuchClick()
{
    ui::message(QStringLiteral("Sie sollten diesen Bericht dem Finanzamt nur dann vorlegen, wenn Sie nach der GoBD- Fähigkeit "
                               "des Programms gefragt werden."));
    FFrame_Journal_Frame_Haupt->Aufruf_Hauptbuch();
}

void TForm_Master::SpeedButtonKontenplanDruckenClick() { FFrame_Journal_Frame_Haupt->Aufruf_Kontenplan(); }

void TForm_Master::SpeedButtonVereinWechselnClick() { vereinsschleifeVomMenue(Token::System_Verein_wechseln, true); }

void TForm_Master::SpeedButtonNeuerVereinClick()
{
    vereinsschleifeVomMenue(Token::System_Verein_wechslen_Neuen_Verein_Registrieren, false);
}

void TForm_Master::SpeedButtonBuchungsjahrNeuClick()
{
    m_k.StringAbbruchSteuerung = Token::Neues_Jahr_anlegen;
    JahreAnlagenWechselnAufruf();
}

void TForm_Master::SpeedButtonBuchungsjahrWechselnClick()
{
    m_k.StringAbbruchSteuerung = Token::Jahr_wechseln;
    JahreAnlagenWechselnAufruf();
}

void TForm_Master::SpeedButtonEroeffnungAktualisierenClick()
{
    dialoge::zeigeModal(m_k, Fenster::Form_System_Eroefnung_Aktualisieren);
}

void TForm_Master::JahreAnlagenWechselnAufruf()
{
    schleifen::Jahresschleife(m_k);
    if (m_k.StringAbbruchSteuerung != Token::Jahr_Aufrufen)
        return;
    if (const Ergebnis r = vereinsaufruf::KontenplanLesen(m_dc, m_k, false, true); !r) {
        ui::message(r.meldung());
        return;
    }
    MenuControl(1);
    FFrame_Buchung_Frame_Haupt->Button_FinKtoWechselClick(this);
}

void TForm_Master::loeschen(const QString& modus)
{
    m_k.StringAbbruchSteuerung = modus;
    m_k.BooleanLoeschungDurchgefuehrt = false;
    dialoge::zeigeModal(m_k, Fenster::Form_System_loeschen_Verein_Jahr);
    if (m_k.BooleanLoeschungDurchgefuehrt) {
        schliessen();
        return;
    }
    // A year made current without a financial account is loaded like a club: chooser or welcome panel.
    if (m_k.IntegerAktFinKto < 100)
        Verein_aufrufen();
    else
        MenuControl(1);
}

void TForm_Master::SpeedButtonJahrLoeschenClick() { loeschen(Token::Jahr_loeschen); }
void TForm_Master::SpeedButtonVereinLoeschenClick() { loeschen(Token::Verein_loeschen); }

void TForm_Master::SpeedButton_WirtschaftsjahrClick() { dialoge::zeigeModal(m_k, Fenster::Form_System_Wirtschaftsjahr); }


void TForm_Master::SpeedButtonBuchungenBeendenClick() { schliessen(); }

void TForm_Master::SpeedButtonUpdateClick()
{
    switch (Updatepruefen ? Updatepruefen() : 0) {
    case 1:
        geduldSchliessen();
        dialoge::zeigeModal(m_k, Fenster::Form_System_Update);
        if (m_k.StringAbbruchSteuerung == Token::System_Update_Programm_Beenden) {
            m_k.BooleanFestschreibenProgrammEnde = false;
            schliessen();
        }
        break;
    case 2:
        ui::message(QStringLiteral("Es wurde eine Updateprüfung durchgeführt.\r\rEs liegt kein neues Update für den QOR "
                                   "Kassenlotse vor."));
        break;
    case 4:
        break;
    case 3: {
        QString text = QStringLiteral("Es konnte keine Internetverbindung zur Updateprüfung hergestellt werden.");
        if (const QString satz = update::downloadbereichSatz(update::Einrichtung::lesen()); !satz.isEmpty())
            text += QStringLiteral("\r\r") + satz;
        ui::message(text);
        break;
    }
    default:
        ui::message(QStringLiteral("Für die Updateprüfung ist keine Updatequelle eingerichtet. Die Updateprüfung ist "
                                   "daher ausgeschaltet."));
        break;
    }
}

namespace {

// Asks for the destination of a backup or export and writes it there; a cancelled choice
// writes nothing.
void sichernNach(const QString& hinweis, const QString& vorschlag, bool (TForm_System_Datensicherung::*schreiben)())
{
    ui::message(hinweis);
    const QString ziel = ui::saveFile(QStringLiteral("QOR Kassenlotse"), QDir::home().filePath(vorschlag));
    if (ziel.isEmpty() || !Form_System_Datensicherung)
        return;
    if ((Form_System_Datensicherung->*schreiben)())
        Form_System_Datensicherung->Dateikopieren(ziel, true);
}

} // namespace

void TForm_Master::SpeedButtonDatenSichernClick()
{
    sichernNach(QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die Datensicherung fest."),
                dateinamen::sicherungsdatei(m_k.StringAktVereinsname), &TForm_System_Datensicherung::Datensichern);
}

void TForm_Master::SpeedButtonExportClick()
{
    sichernNach(QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die Exportdatei fest."),
                dateinamen::exportdatei(m_k.StringAktVereinsname), &TForm_System_Datensicherung::Datenexportieren);
}

void TForm_Master::SpeedButtonWiederherstellenClick()
{
    dialoge::zeigeModal(m_k, Fenster::Form_System_Datensicherung);
    // A restored year may bring another fiscal-year start.
    if (const Ergebnis r = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(m_dc, m_k); !r)
        ui::message(r.meldung());
}

void TForm_Master::SpeedButtonHelpClick() { dialoge::zeigeModal(m_k, Fenster::Form_System_Hilfe); }

void TForm_Master::SpeedButtonFernwartungClick()
{
    if (!ui::question(QStringLiteral("Diese Funktion bietet Ihnen eine Fernwartungsunterstützung durch den Progammhersteller. \r\r"
                                     "Bitte rufen Sie diese Funktion nur auf, wenn Sie von der Anwenderhotline des "
                                     "Programmherstellers dazu aufgefordert werden.\r\r"
                                     "Wollen Sie fortfahren?")))
        return;
    if (const Ergebnis e = hilfe::FernwartungStarten(m_k); !e)
        ui::message(e.meldung());
}

void TForm_Master::schliessen() { close(); }

bool TForm_Master::vereinVorhanden()
{
    if (m_k.StringAktVereinsNummer.isEmpty())
        return false;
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
        return true;
    }
    const bool vorhanden = h.fieldAt(0).asInteger() > 0;
    h.close();
    return vorhanden;
}

void TForm_Master::closeEvent(QCloseEvent* e)
{
    if (!m_geschlossen) {
        m_geschlossen = true;
        // the program ends even when the end processing fails
        const auto ende = qScopeGuard([this] { emit beendet(); });
        FormClose();
    }
    e->accept();
}

void TForm_Master::FormClose()
{
    // A failed database start, a second instance and a signal end without touching any data.
    if (m_k.BooleanDatenbanktreiberNachinstallieren || m_k.BooleanAndereInstanzLaeuft || m_durchSignal)
        return;
    // Entry mode or another tab: the half-entered booking is dropped without a question.
    const ui::FeldLink* beleg = FFrame_Buchung_Frame_Haupt->LinkControlToFieldBeleg;
    if (!beleg || !beleg->active())
        ui::ohneAusnahme([this] { ButtonSetzenBuchenAbschliessen(); });
    FFrame_Buchung_Frame_Haupt->DisconnectFields();
    // A club deleted in this run leaves nothing to save, lock or back up.
    const bool verein = vereinVorhanden();
    if (const Ergebnis r = m_dc.StammdatenZurueckschreiben(); !r)
        ui::message(r.meldung());

    if (m_k.BooleanFestschreibenProgrammEnde && verein) {
        dialoge::zeigeModal(m_k, Fenster::Form_System_ProgrammEnde);
        const bool festschreiben = Form_System_ProgrammEnde && Form_System_ProgrammEnde->Festschreiben();
        const bool sichern = Form_System_ProgrammEnde && Form_System_ProgrammEnde->Sicherung();
        // Locked first, so that the backup holds the locks; a failed lock has been reported
        // and no success follows it.
        if (festschreiben && FFrame_Buchung_Frame_Haupt->Daten_Festschreiben())
            ui::message(QStringLiteral("Die Buchungsdaten wurden erfolgreich festgeschrieben."));
        if (sichern)
            SpeedButtonDatenSichernClick();
    }

    if (Backup && verein) {
        if (const Ergebnis r = Backup(); !r)
            ui::message(r.meldung());
    }
}
