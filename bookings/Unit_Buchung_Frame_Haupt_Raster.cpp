// The booking frame's information band, the owner-painted booking grid and its navigator.
#include "bookings/Unit_Buchung_Frame_Haupt.h"

#include "bookings/Buchen.h"
#include "bookings/Unit_Buchung_Frame_Haupt_intern.h"
#include "core/Kontonummern.h"
#include "core/Unit_DataCon.h"
#include "platform/base/Formate.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

using namespace buchungsrahmen;

namespace {

// A linen band with a line at its top and bottom.
class TLinienband : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the whole widget with ui::Linen and draws one-pixel lines along the top and bottom
    // edges.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ui::Linen);
        p.setPen(QColor(0xC8, 0xB8, 0xA8));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

// The header of the booking grid, painted by the frame.
class TGitterKopf : public QHeaderView {
public:
    // Installs itself as the view's horizontal header, with fixed, non-clickable sections that do
    // not highlight.
    TGitterKopf(const TForm_Buchung_Frame_Haupt* rahmen, QTableView* view)
        : QHeaderView(Qt::Horizontal, view)
        , m_rahmen(rahmen)
    {
        setObjectName(QStringLiteral("StringGridBuchKopf"));
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        view->setHorizontalHeader(this);
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int spalte) const override
    {
        // All header drawing is left to the frame; invalid rectangles are skipped.
        if (r.isValid())
            m_rahmen->StringGridBuchDrawColumnHeader(p, r, spalte);
    }

private:
    const TForm_Buchung_Frame_Haupt* m_rahmen;
};

// The cells: background, lines and selection from the grid's style, the text by the frame.
class TGitterZelle : public QStyledItemDelegate {
public:
    TGitterZelle(const TForm_Buchung_Frame_Haupt* rahmen, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_rahmen(rahmen)
    {
    }

    // The text is taken out of the style option first. The style then paints only the background,
    // alternate rows and selection, and the frame draws the text into the same rectangle.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString wert = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        m_rahmen->StringGridBuchDrawColumnCell(p, opt.rect, index.column(), wert);
    }

    // A tooltip appears only when the frame says the cell shows a shortened text. Otherwise any
    // tooltip is hidden, and true is still returned so no default tooltip shows. Passing
    // option.rect ties the tooltip to the cell, so it goes when the mouse leaves it.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (e->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(e, view, option, index);
        const QString ganz = m_rahmen->Zellentooltip(option.rect, index.column(), index.data().toString());
        if (ganz.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(e->globalPos(), ganz, view->viewport(), option.rect);
        return true;
    }

private:
    const TForm_Buchung_Frame_Haupt* m_rahmen;
};

// Where the header and the cells write their texts: a little room at either side; a cell also
// leaves the grid's line at its right.
constexpr int kKopfrand = 2;
constexpr int kZellrandLinks = 2;
constexpr int kZellrandRechts = 3;
constexpr int kRasterlinie = 1;
QRect kopfraum(const QRect& r) { return r.adjusted(kKopfrand, 0, -kKopfrand, 0); }
QRect zellraum(const QRect& r) { return r.adjusted(kZellrandLinks, 0, -kZellrandRechts, 0); }
int kopfbreite(const QFontMetrics& fm, const QString& text) { return fm.horizontalAdvance(text) + 2 * kKopfrand; }
int zellbreite(const QFontMetrics& fm, const QString& text)
{
    // A cell needs its text width plus both margins and the grid line; a text 50 pixels wide needs
    // 56.
    return fm.horizontalAdvance(text) + kZellrandLinks + kZellrandRechts + kRasterlinie;
}

// The widths the account name and the text ask for when the grid has room.
constexpr int kKontenbezeichnungBreite = 200;
// The starting widths spaltenEinpassen gives the name and remark columns before sharing out less
// room.
constexpr int kBemerkungBreite = 240;

} // namespace

// Builds the band in three blocks. On the left sits a dark-red financial-account box with a hidden
// change button and the year label. The middle holds three centred status labels with stretch 1.
// The right holds the two balance rows.
void TForm_Buchung_Frame_Haupt::infobandBauen()
{
    RectSaldeninfo = new TLinienband(RectTop);
    RectSaldeninfo->setObjectName(QStringLiteral("RectSaldeninfo"));
    auto* band = new QHBoxLayout(RectSaldeninfo);
    band->setContentsMargins(8, 3, 8, 3);

    auto* links = new QVBoxLayout;
    links->setSpacing(2);
    Rect_Finkto = new QWidget(RectSaldeninfo);
    Rect_Finkto->setObjectName(QStringLiteral("Rect_Finkto"));
    // The fixed size keeps the box the same whatever the account text is.
    Rect_Finkto->setFixedSize(284, 30);
    faerben(Rect_Finkto, ui::DarkRed, Qt::white);
    auto* fl = new QHBoxLayout(Rect_Finkto);
    fl->setContentsMargins(6, 0, 4, 0);
    TextFinKto = ui::plainLabel(QString(), Rect_Finkto, QStringLiteral("TextFinKto"));
    TextFinKto->setFont(ui::arial(10, true));
    textfarbe(TextFinKto, Qt::white);
    fl->addWidget(TextFinKto, 1);
    Button_FinKtoWechsel = new QPushButton(QStringLiteral("X"), Rect_Finkto);
    Button_FinKtoWechsel->setObjectName(QStringLiteral("Button_FinKtoWechsel"));
    Button_FinKtoWechsel->setFixedSize(22, 22);
    Button_FinKtoWechsel->setVisible(false);
    fl->addWidget(Button_FinKtoWechsel);
    ui::verbinden(Button_FinKtoWechsel, &QPushButton::clicked, this, [this] { Button_FinKtoWechselClick(Button_FinKtoWechsel); });
    links->addWidget(Rect_Finkto);
    TextBuchungsjahr = ui::plainLabel(QString(), RectSaldeninfo, QStringLiteral("TextBuchungsjahr"));
    links->addWidget(TextBuchungsjahr);
    band->addLayout(links);

    auto* mitte = new QVBoxLayout;
    mitte->setSpacing(2);
    TextStatus1 = ui::plainLabel(QString(), RectSaldeninfo, QStringLiteral("TextStatus1"));
    TextStatus1->setFont(ui::arial(10, true));
    textfarbe(TextStatus1, Braunrot);
    TextStatus2 = ui::plainLabel(QString(), RectSaldeninfo, QStringLiteral("TextStatus2"));
    textfarbe(TextStatus2, ui::DarkRed);
    TextStatus2->setVisible(false);
    TextSortierung = ui::plainLabel(QString(), RectSaldeninfo, QStringLiteral("TextSortierung"));
    for (QLabel* l : {TextStatus1, TextStatus2, TextSortierung}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // the centre takes what the sides leave; a long status must not push them away
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        mitte->addWidget(l);
    }
    band->addLayout(mitte, 1);

    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(2);
    auto* zeile = new QHBoxLayout;
    TextSaldoZeile = ui::plainLabel(QStringLiteral("Saldo bis zur aktuellen Zeile:"), RectSaldeninfo, QStringLiteral("TextSaldoZeile"));
    TextSaldoZeileBetrag = ui::plainLabel(QString(), RectSaldeninfo, QStringLiteral("TextSaldoZeileBetrag"));
    TextSaldoZeileBetrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextSaldoZeileBetrag->setMinimumWidth(90);
    zeile->addWidget(TextSaldoZeile);
    zeile->addWidget(TextSaldoZeileBetrag);
    rechts->addLayout(zeile);
    TextSaldoGesamt = ui::plainLabel(QStringLiteral("Saldo über alle Buchungen: XXX"), RectSaldeninfo, QStringLiteral("TextSaldoGesamt"));
    TextSaldoGesamt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rechts->addWidget(TextSaldoGesamt);
    band->addLayout(rechts);
}

void TForm_Buchung_Frame_Haupt::gitterBauen()
{
    // Placed by hand: the grid's width is set from the frame's, so it must not hold the frame open.
    RectGridBase->installEventFilter(this);
    // The grid, the navigator and the status strip are placed by gitterAnordnen, not by a layout.
    // The frame receives the events of the base, the grid and its viewport through its event
    // filter.
    StringGridBuch = new QTableView(RectGridBase);
    StringGridBuch->setObjectName(QStringLiteral("StringGridBuch"));
    StringGridBuch->installEventFilter(this);
    StringGridBuch->viewport()->installEventFilter(this);
    StringGridBuch->setFont(ui::arial(10));
    new TGitterKopf(this, StringGridBuch);
    StringGridBuch->setItemDelegate(new TGitterZelle(this, StringGridBuch));
    StringGridBuch->verticalHeader()->setVisible(false);
    StringGridBuch->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed 21 pixels high.
    StringGridBuch->verticalHeader()->setDefaultSectionSize(21);
    StringGridBuch->setAlternatingRowColors(true);
    StringGridBuch->setShowGrid(true);
    StringGridBuch->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridBuch->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridBuch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridBuch->setWordWrap(false);
    StringGridBuch->setTabKeyNavigation(false); // Tab leaves the grid for the band's headers
    QPalette p = StringGridBuch->palette();
    // The selection stays visible when the grid has no focus; black text must read on it.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Highlight, QColor(0xF2, 0xD4, 0xC8));
        p.setColor(g, QPalette::AlternateBase, QColor(0xFB, 0xF7, 0xF2));
        p.setColor(g, QPalette::Base, Qt::white);
    }
    StringGridBuch->setPalette(p);

    auto* navigatorband = new QWidget(RectGridBase);
    RectNavigator = navigatorband;
    navigatorband->setObjectName(QStringLiteral("RectNavigator"));
    navigatorband->setFixedHeight(36);
    faerben(navigatorband, Qt::white);
    auto* nl = new QHBoxLayout(navigatorband);
    nl->setContentsMargins(0, 4, 0, 4);
    BindNavigatorBuch = new QWidget(navigatorband);
    BindNavigatorBuch->setObjectName(QStringLiteral("BindNavigatorBuch"));
    auto* bl = new QHBoxLayout(BindNavigatorBuch);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(2);
    // Pairs each navigator button's name and standard icon with the db::Query member it calls.
    struct Knopf {
        const char* name;
        QStyle::StandardPixmap bild;
        void (db::Query::*schritt)();
    };
    const Knopf knoepfe[] = {{"BindNavigatorBuchFirst", QStyle::SP_MediaSkipBackward, &db::Query::first},
                             {"BindNavigatorBuchPrior", QStyle::SP_MediaSeekBackward, &db::Query::prior},
                             {"BindNavigatorBuchNext", QStyle::SP_MediaSeekForward, &db::Query::next},
                             {"BindNavigatorBuchLast", QStyle::SP_MediaSkipForward, &db::Query::last}};
    for (const Knopf& kn : knoepfe) {
        auto* b = new QToolButton(BindNavigatorBuch);
        b->setObjectName(QString::fromLatin1(kn.name));
        b->setIcon(style()->standardIcon(kn.bild));
        b->setFixedSize(40, 26);
        b->setFocusPolicy(Qt::NoFocus);
        const auto schritt = kn.schritt;
        // A click moves Query_BUCHUNGEN only while the source is active, the grid link and the
        // query are active, and the query is browsing. Otherwise the click is ignored. The buttons
        // take no focus, so an entry field keeps it.
        ui::verbinden(b, &QToolButton::clicked, this, [this, schritt] {
            db::Query& q = m_dc.Query_BUCHUNGEN;
            if (m_quelleAktiv && LinkGridTo1Buchungen->active() && q.active() && q.state() == db::DataSetState::Browse)
                (q.*schritt)();
        });
        bl->addWidget(b);
    }
    nl->addWidget(BindNavigatorBuch, 0, Qt::AlignCenter);

    RectangleStatus = new QWidget(RectGridBase);
    RectangleStatus->setObjectName(QStringLiteral("RectangleStatus"));
    faerben(RectangleStatus, ui::Linen);
    auto* sl = new QHBoxLayout(RectangleStatus);
    sl->setContentsMargins(8, 0, 8, 0);
    TextStatus = ui::plainLabel(QString(), RectangleStatus, QStringLiteral("TextStatus"));
    TextStatus->setFont(ui::arial(11));
    TextStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // its width is the strip's, whatever the text
    TextStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sl->addWidget(TextStatus, 1);
    // The strip starts with the general entry hint.
    hinweisSetzen(QStringLiteral("Hinweis: ") + HinweisErfassen);
}

// Stores the hint. Before the frame is built, it is only fitted to the strip's current width.
// After that the whole grid area is relaid out, because the strip's height may change.
void TForm_Buchung_Frame_Haupt::hinweisSetzen(const QString& text)
{
    m_hinweis = text;
    if (m_gebaut)
        gitterAnordnen();
    else
        hinweisEinpassen(RectangleStatus->width());
}

// Returns the strip height. The font shrinks from 11 towards 9 points until the hint fits one
// line. If it still does not fit, it wraps to two lines when they suffice, and otherwise it is cut
// with an ellipsis and the full hint goes to the tooltip. The 16 pixels are left free, so a width
// of 616 gives 600.
int TForm_Buchung_Frame_Haupt::hinweisEinpassen(int breite)
{
    // The start of a hint says what it is about: the text is never cut there.
    const int platz = std::max(0, breite - 16);
    QFont f = ui::arial(11);
    if (!RectGridBase->isVisible()) {
        // fitted when it is shown; until then it holds the whole text
        TextStatus->setFont(f);
        TextStatus->setWordWrap(false);
        TextStatus->setText(m_hinweis);
        TextStatus->setToolTip(QString());
        RectangleStatus->setFixedHeight(21);
        return 21;
    }
    const auto breiteIn = [this](const QFont& font) { return QFontMetrics(font).horizontalAdvance(m_hinweis); };
    while (f.pointSize() > 9 && breiteIn(f) > platz)
        f.setPointSize(f.pointSize() - 1);
    const QFontMetrics fm(f);
    const bool zweiZeilen = breiteIn(f) > platz;
    const QRect zwei = fm.boundingRect(QRect(0, 0, platz, 10000), Qt::TextWordWrap, m_hinweis);
    // Two wrapped lines fit when their bounding height is at most twice the line spacing.
    const bool passt = !zweiZeilen || zwei.height() <= 2 * fm.lineSpacing();
    TextStatus->setFont(f);
    TextStatus->setWordWrap(zweiZeilen && passt);
    TextStatus->setText(passt ? m_hinweis : fm.elidedText(m_hinweis, Qt::ElideRight, platz));
    TextStatus->setToolTip(passt ? QString() : m_hinweis);
    // One line uses 21 pixels; two lines use twice the line spacing plus 4.
    const int hoehe = zweiZeilen && passt ? 2 * fm.lineSpacing() + 4 : 21;
    RectangleStatus->setFixedHeight(hoehe);
    return hoehe;
}

// Stacks from the bottom: the hint strip, then the 36-pixel navigator, and the grid takes the
// rest, centred at its fixed width. For example, with w 1200, h 600, a 1180-wide grid and a
// 21-pixel hint, the grid sits at x 10 with height 543, the navigator at y 543 and the strip at y
// 579.
void TForm_Buchung_Frame_Haupt::gitterAnordnen()
{
    if (!m_gebaut)
        return;
    const int w = RectGridBase->width();
    const int h = RectGridBase->height();
    const int hinweis = hinweisEinpassen(w);
    const int unten = 36 + hinweis;
    StringGridBuch->setGeometry(std::max(0, (w - StringGridBuch->width()) / 2), 0, StringGridBuch->width(), std::max(0, h - unten));
    RectNavigator->setGeometry(0, h - unten, w, 36);
    RectangleStatus->setGeometry(0, h - hinweis, w, hinweis);
}

// With four areas, a base wider than 1190 gives 1180 and anything else the base less 5. With three
// areas the threshold is 1100 with 1000, so a base of 1050 gives 1045. Negative results become 0.
void TForm_Buchung_Frame_Haupt::gitterbreiteSetzen()
{
    const int breite = RectBase->width();
    int gitter;
    if (m_vierBereiche)
        gitter = breite > 1190 ? 1180 : breite - 5;
    else
        gitter = breite > 1100 ? 1000 : breite - 5;
    StringGridBuch->setFixedWidth(std::max(0, gitter));
}

// The columns depend on m_vierBereiche. With four areas, 7 and 8 are Z and V and 9 is the remark.
// With three areas, 7 is the remark and 8 and 9 are empty.
TForm_Buchung_Frame_Haupt::Zelltext TForm_Buchung_Frame_Haupt::Spaltenkopf(int spalte) const
{
    const Qt::Alignment links = Qt::AlignLeft;
    const Qt::Alignment rechts = Qt::AlignRight;
    switch (spalte) {
    case 0: return {QStringLiteral(" Belegnummer"), links};
    case 1: return {QStringLiteral(" Datum"), links};
    case 2: return {QStringLiteral("Betrag"), rechts};
    case 3: return {QStringLiteral("Konto"), Qt::AlignHCenter};
    case 4: return {QStringLiteral(" Kontenbezeichnung"), links};
    case 5: return {QStringLiteral("I (Betrag)"), rechts};
    case 6: return {QStringLiteral("W (Betrag)"), rechts};
    case 7: return m_vierBereiche ? Zelltext{QStringLiteral("Z (Betrag)"), rechts} : Zelltext{QStringLiteral("    Bemerkung"), links};
    case 8: return m_vierBereiche ? Zelltext{QStringLiteral("V (Betrag)"), rechts} : Zelltext{QString(), links};
    case 9: return m_vierBereiche ? Zelltext{QStringLiteral("    Bemerkung"), links} : Zelltext{QString(), links};
    default: return {QString(), links};
    }
}

TForm_Buchung_Frame_Haupt::Zelltext TForm_Buchung_Frame_Haupt::Zelle(int spalte, const QString& wert) const
{
    const Qt::Alignment links = Qt::AlignLeft;
    const Qt::Alignment rechts = Qt::AlignRight;
    const QString blank = QStringLiteral(" ");
    const QString vierBlanks = QStringLiteral("    ");
    switch (spalte) {
    case 0:
    case 1:
    // Voucher, date and account name get one leading blank, and the remark four, matching the
    // padding of their headers.
    case 4: return {blank + wert, links};
    case 2:
    case 5:
    case 6: return {wert, rechts};
    case 3: return {wert, Qt::AlignHCenter};
    case 7: return m_vierBereiche ? Zelltext{wert, rechts} : Zelltext{vierBlanks + wert, links};
    case 8: return m_vierBereiche ? Zelltext{wert, rechts} : Zelltext{QString(), links};
    case 9: return m_vierBereiche ? Zelltext{vierBlanks + wert, links} : Zelltext{QString(), links};
    default: return {QString(), links};
    }
}

// Only the account name and the remark are text columns. Only these are shortened with an ellipsis
// and share the spare room.
bool TForm_Buchung_Frame_Haupt::istTextspalte(int spalte) const
{
    return spalte == 4 || spalte == (m_vierBereiche ? 9 : 7);
}

// The width is the largest of the header and each sample value's cell width. Columns without
// samples, such as the text columns, get only their header width.
int TForm_Buchung_Frame_Haupt::spaltenbreite(int spalte) const
{
    // the widest value of each column: the voucher numbers the field takes, the last date of a
    // year, the last account, the largest amount with its sign
    const bool betrag = spalte == 2 || spalte == 5 || spalte == 6 || (m_vierBereiche && (spalte == 7 || spalte == 8));
    QStringList werte;
    if (betrag)
        werte = buchen::HoechstbetragTexte(true);
    else if (spalte == 0)
        werte = {QString::number(std::numeric_limits<int>::max())};
    else if (spalte == 1)
        werte = {formats::formatDate(QDate(2099, 12, 31))};
    else if (spalte == 3)
        werte = {QString::number(kontonummern::Eroeffnungskonto)};
    const QFontMetrics fm(StringGridBuch->font());
    int breite = kopfbreite(fm, Spaltenkopf(spalte).text);
    for (const QString& w : werte)
        breite = std::max(breite, zellbreite(fm, Zelle(spalte, w).text));
    return breite;
}

// Columns that are not text keep their widths; the account name and the remark share what is left
// of the viewport. It returns early when the model has no remark column, so those widths stay as
// they are.
void TForm_Buchung_Frame_Haupt::spaltenEinpassen()
{
    const int spalten = LinkGridTo1Buchungen->columnCount();
    int fest = 0;
    for (int c = 0; c < spalten; ++c)
        if (!istTextspalte(c))
            fest += StringGridBuch->columnWidth(c);
    const int bemerkung = m_vierBereiche ? 9 : 7;
    if (spalten <= bemerkung)
        return;
    // Both give way in proportion, never below their header; below that the grid scrolls.
    const int rest = std::max(0, StringGridBuch->viewport()->width() - fest);
    const int gewuenscht = kKontenbezeichnungBreite + kBemerkungBreite;
    const QFontMetrics fm(StringGridBuch->font());
    const int kleinsteName = kopfbreite(fm, Spaltenkopf(4).text);
    const int kleinsteText = kopfbreite(fm, Spaltenkopf(bemerkung).text);
    int name = kKontenbezeichnungBreite;
    int text = kBemerkungBreite;
    // For example, a rest of 300 against the wanted 440 gives the name 200*300/440 = 136 and the
    // remark 164. The name is then recomputed as 300 - 164 = 136, unless a header minimum is
    // larger.
    if (rest < gewuenscht) {
        name = std::max(kleinsteName, kKontenbezeichnungBreite * rest / gewuenscht);
        text = std::max(kleinsteText, rest - name);
        name = std::max(kleinsteName, rest - text);
    }
    StringGridBuch->setColumnWidth(4, name);
    StringGridBuch->setColumnWidth(bemerkung, text);
}

// schrift is changed in place, and the caller paints with it. A text column is cut with an
// ellipsis, while a figure keeps its text and its font shrinks a point at a time down to 6.
QString TForm_Buchung_Frame_Haupt::zellenanzeige(int spalte, const QString& wert, int breite, QFont& schrift) const
{
    const QString text = Zelle(spalte, wert).text;
    QFontMetrics fm(schrift);
    if (fm.horizontalAdvance(text) <= breite)
        return text;
    if (istTextspalte(spalte))
        return fm.elidedText(text, Qt::ElideRight, breite);
    // a figure is never cut: one wider than its column (an opening balance beyond what a
    // booking takes) takes a smaller type
    while (schrift.pointSize() > 6 && QFontMetrics(schrift).horizontalAdvance(text) > breite)
        schrift.setPointSize(schrift.pointSize() - 1);
    return text;
}

void TForm_Buchung_Frame_Haupt::StringGridBuchDrawColumnHeader(QPainter* p, const QRect& r, int spalte) const
{
    p->save();
    p->fillRect(r, ui::DarkRed);
    p->setPen(Qt::white);
    p->setFont(StringGridBuch->font());
    const Zelltext t = Spaltenkopf(spalte);
    // The header has a dark-red background and white, single-line text in the grid's font,
    // vertically centred.
    p->drawText(kopfraum(r), int(t.ausrichtung | Qt::AlignVCenter | Qt::TextSingleLine), t.text);
    p->restore();
}

void TForm_Buchung_Frame_Haupt::StringGridBuchDrawColumnCell(QPainter* p, const QRect& r, int spalte, const QString& wert) const
{
    p->save();
    p->setPen(Qt::black);
    QFont schrift = StringGridBuch->font();
    const QRect raum = zellraum(r);
    // The font may come back smaller from zellenanzeige, so it is set only afterwards.
    const QString text = zellenanzeige(spalte, wert, raum.width(), schrift);
    p->setFont(schrift);
    p->drawText(raum, int(Zelle(spalte, wert).ausrichtung | Qt::AlignVCenter | Qt::TextSingleLine), text);
    p->restore();
}

// Returns the raw value only when the shown text differs from the full one. A figure that was only
// set in a smaller font keeps its text, so it gets no tooltip, and only shortened text columns do.
QString TForm_Buchung_Frame_Haupt::Zellentooltip(const QRect& r, int spalte, const QString& wert) const
{
    QFont schrift = StringGridBuch->font();
    const QString text = zellenanzeige(spalte, wert, zellraum(r).width(), schrift);
    return text == Zelle(spalte, wert).text ? QString() : wert;
}
