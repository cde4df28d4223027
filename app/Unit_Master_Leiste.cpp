// The main window's toolbar: the tab headers, the buttons and their keyboard, the rows of each tab and the welcome page.
#include "app/Unit_Master.h"

#include "core/Kontext.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using ui::faerben;

// A tab header is a fixed 190 by 40 frame with a centred, wrapping bold label. It can be reached
// with Tab and starts inactive; bandBauen then activates the bookings header.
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

// The active header is white with black text and the others dark red with white text. The label's
// own palette is set as well so its text follows. m_aktiv also picks the focus frame colour in
// paintEvent.
void TTabKopf::setAktiv(bool aktiv)
{
    m_aktiv = aktiv;
    faerben(this, aktiv ? QColor(Qt::white) : ui::DarkRed, aktiv ? QColor(Qt::black) : QColor(Qt::white));
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, aktiv ? QColor(Qt::black) : QColor(Qt::white));
    m_text->setPalette(p);
}

// Any mouse button press emits geklickt once, after the base handler has run.
void TTabKopf::mousePressEvent(QMouseEvent* e)
{
    QFrame::mousePressEvent(e);
    emit geklickt();
}

void TTabKopf::keyPressEvent(QKeyEvent* e)
{
    // A press key accepted by ui::drueckt emits one click per press, because auto-repeats are
    // ignored. Arrow keys handled by pfeilWeiter move focus among the headers, and all other keys
    // go to QFrame.
    if (ui::drueckt(e->key()) && !e->isAutoRepeat())
        emit geklickt();
    else if (!ui::pfeilWeiter<TTabKopf>(this, e->key()))
        QFrame::keyPressEvent(e);
}

void TTabKopf::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    // The focus frame is drawn over the frame's own painting, in black on the white active header
    // and in white on the dark red ones.
    if (hasFocus()) {
        QPainter p(this);
        ui::fokusrahmen(this, p, m_aktiv ? QColor(Qt::black) : QColor(Qt::white));
    }
}

// A small button puts a 16 pixel icon beside its text, and a large one puts a 32 pixel icon above
// wrapped text. The size is fixed once from sizeHint at construction, so a later setText keeps the
// width of the first caption.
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

// Small buttons are 28 high and as wide as the text plus 34, at least 190; a 200 pixel caption
// gives 234. Large buttons are 86 square or wider. For "Gewinn- und Verlustrechnung" the widest
// word, "Verlustrechnung", sets the width, since the caption wraps at spaces.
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

// Paints everything itself instead of the style. The background is white, beige while pressed and
// linen while hovered, but only when enabled. Disabled buttons get grey text and the icon's
// disabled mode.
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
        // The icon sits 4 pixels in and is vertically centred, and the text starts at 26 pixels on
        // one line.
        icon().paint(&p, QRect(4, (height() - 16) / 2, 16, 16), Qt::AlignCenter, modus);
        p.drawText(rect().adjusted(26, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    } else {
        // The icon is centred horizontally from y 6 to 38, and the text starts at y 42 and wraps
        // inside a 3 pixel margin.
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

namespace {

// One toolbar button: its member and name, caption and icon, size and what a click does.
struct Knopf {
    // Pointer-to-member where bandBauen stores the created button, so the table can fill the
    // window's named button fields.
    TSpeedButton* TForm_Master::*feld;
    const char* name;
    const char* caption;
    QStyle::StandardPixmap icon;
    bool klein = false;
    // When null, no click handler is connected.
    void (TForm_Master::*klick)() = nullptr;
};
// A group of buttons over its part of the dark red strip; a column of several buttons is a
// stack of small ones.
struct Gruppe {
    const char* titel;
    // Each inner vector is one column. A column with more than one button is laid out as a
    // vertical stack; a single button stands alone.
    std::vector<std::vector<Knopf>> spalten;
};
// A toolbar row of a tab.
struct Reihe {
    // Pointer-to-member that receives the row widget; bandBauen also compares it to decide which
    // row starts visible.
    QWidget* TForm_Master::*feld;
    const char* name;
    // Fixed pixel height of the row, including the 18 pixel title strip at its bottom.
    int hoehe;
    std::vector<Gruppe> gruppen;
};

using M = TForm_Master;
// Named constant so the small-button entries of the table read as such.
constexpr bool klein = true;

} // namespace

// Names the main window's private buttons, so it is the window's friend.
struct Leistentafel {
    // Returns the rows in the order bandBauen stacks them below the tab headers.
    static const std::vector<Reihe>& reihen();
};

const std::vector<Reihe>& Leistentafel::reihen()
{
    // A function-local static, built on the first call and reused afterwards. Several "Programm
    // beenden" buttons, one per row, all call SpeedButtonBuchungenBeendenClick.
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

void TForm_Master::bandBauen()
{
    // Builds the band in a fixed order: a 9 pixel top strip, a 40 pixel row of tab headers, then
    // one toolbar row per table entry, all on a dark red background with no spacing.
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
    // Each header entry gives its member, object name, label name, caption and click handler,
    // mirroring the Knopf table for buttons.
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
    // Each header is created, stored in its member through the pointer, added left to right and
    // connected to its handler. The stretch after the loop keeps the headers left-aligned.
    for (const auto& kopf : koepfe) {
        TTabKopf* k = new TTabKopf(QString::fromLatin1(kopf.name), QString::fromLatin1(kopf.textName), QString::fromUtf8(kopf.text),
                                   Rect_Menu);
        this->*kopf.feld = k;
        menu->addWidget(k);
        ui::verbinden(k, &TTabKopf::geklickt, this, kopf.klick);
    }
    menu->addStretch(1);
    // The bookings header starts active, matching the bookings row, which is the only row left
    // visible below.
    RectTabButtonBuchungen->setAktiv(true);
    band->addWidget(Rect_Menu);

    // Each row is a white strip holding its groups side by side, 2 pixels apart.
    for (const Reihe& reihe : Leistentafel::reihen()) {
        auto* r = new QWidget(RectTabMain);
        r->setObjectName(QString::fromLatin1(reihe.name));
        r->setFixedHeight(reihe.hoehe);
        faerben(r, Qt::white);
        auto* zeile = new QHBoxLayout(r);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(2);
        // Each group is a column of its buttons above an 18 pixel dark red title strip. Groups
        // with an empty title still get the strip, so the red band runs unbroken.
        for (const Gruppe& g : reihe.gruppen) {
            auto* gw = new QWidget(r);
            auto* gl = new QVBoxLayout(gw);
            gl->setContentsMargins(0, 0, 0, 0);
            gl->setSpacing(0);
            auto* knoepfe = new QHBoxLayout;
            knoepfe->setContentsMargins(4, 0, 4, 0);
            knoepfe->setSpacing(2);
            for (const auto& spalte : g.spalten) {
                // A stacked layout is made only for columns of more than one button.
                auto* stapel = spalte.size() > 1 ? new QVBoxLayout : nullptr;
                if (stapel)
                    stapel->setSpacing(1);
                for (const Knopf& k : spalte) {
                    // Icons come from the current style's standard set, so their look follows the
                    // platform style.
                    auto* b = new TSpeedButton(QString::fromLatin1(k.name), QString::fromUtf8(k.caption), style()->standardIcon(k.icon),
                                               k.klein, gw);
                    // Stores the button in the window member named by the table, which the
                    // handlers in the bookings file then use.
                    this->*k.feld = b;
                    // The button keeps the keyboard when its dialogs close; "Buchungen erfassen" and
                    // "Buchung speichern" hand it to the entry.
                    if (k.klick && k.feld == &M::SpeedButtonBuchen)
                        ui::verbinden(b, &QToolButton::clicked, this, k.klick);
                    else if (k.klick)
                        ui::verbinden(b, &QToolButton::clicked, this, [this, klick = k.klick] {
                            // The guard is created before the handler runs and destroyed when the
                            // lambda returns.
                            const ui::FokusZurueck fokus;
                            (this->*klick)();
                        });
                    // A stacked column keeps its buttons in the stack, while a lone button is
                    // added to the group row aligned to the top.
                    if (stapel)
                        stapel->addWidget(b);
                    else
                        knoepfe->addWidget(b, 0, Qt::AlignTop);
                }
                if (stapel) {
                    // The stretch pushes stacked small buttons to the top, leaving spare height
                    // below them.
                    stapel->addStretch(1);
                    knoepfe->addLayout(stapel);
                }
            }
            // Stretch factor 1 gives the buttons all the group's height above the fixed-height
            // title strip.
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
        // The filler takes all remaining width, so its red strip reaches the right edge.
        zeile->addWidget(rest, 1);
        band->addWidget(r);
        // The row is stored, and every row except the bookings row is hidden until its tab header
        // is clicked.
        this->*reihe.feld = r;
        if (reihe.feld != &M::RectTabBuchungen)
            r->setVisible(false);
    }
}

void TForm_Master::willkommenBauen()
{
    // The welcome page is a child of Rect_Klient and starts hidden. A grid layout centres the
    // fixed 841 by 361 panel however large the page is.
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
    // A 40 pixel linen title bar with dark red text sits at the top of the panel.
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
    // The text labels are numbered from 1, giving the object names TextStart1 to TextStart5 in
    // list order.
    int n = 1;
    for (const QString& t : texte) {
        QLabel* lt = ui::plainLabel(t, Rect_Move, QStringLiteral("TextStart%1").arg(n++));
        lt->setWordWrap(true);
        lt->setFont(ui::arial(11));
        lt->setContentsMargins(12, 0, 12, 0);
        l->addWidget(lt);
    }
    // The stretch pushes both buttons to the bottom of the panel, under the texts.
    l->addStretch(1);
    CornerButton_StartFiKo = ui::cornerButton(QStringLiteral("Finanzkonto eröffnen"), QStringLiteral("CornerButton_StartFiKo"), Rect_Move, 369);
    CornerButton_Abbrech_Start = ui::cornerButton(QStringLiteral("Abbrechen - Programm beenden"),
                                                  QStringLiteral("CornerButton_Abbrech_Start"), Rect_Move, 369);
    // Both buttons get the same 29 pixel height and 14 point font and are centred horizontally.
    for (QPushButton* b : {CornerButton_StartFiKo, CornerButton_Abbrech_Start}) {
        b->setFixedHeight(29);
        b->setFont(ui::arial(14));
        l->addWidget(b, 0, Qt::AlignHCenter);
    }
    ui::verbinden(CornerButton_StartFiKo, &QPushButton::clicked, this, &TForm_Master::CornerButton_StartFiKoClick);
    ui::verbinden(CornerButton_Abbrech_Start, &QPushButton::clicked, this, &TForm_Master::CornerButton_Abbrech_StartClick);
}
