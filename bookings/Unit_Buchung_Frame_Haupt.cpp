#include "bookings/Unit_Buchung_Frame_Haupt.h"

#include "bookings/Aufteilung.h"
#include "bookings/Buchen.h"
#include "bookings/Gegenkonto.h"
#include "bookings/Kontoansicht.h"
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "core/Dialoge.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Formate.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/Zeichenfilter.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

const QColor Braunrot(0x5E, 0x03, 0x03);
const QColor Grau(0x80, 0x80, 0x80);

const QString HinweisErfassen = QStringLiteral("Klicken Sie auf \"Buchung erfassen\", um neue Buchungen einzugeben.");
const QString HinweisBeleg = QStringLiteral(
    "Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie die Belegnummer um eine Zahl. Mit der "
    "\"Pfeiltaste nach unten\" verringern Sie die Belegnummer um eine Zahl.   ");
const QString HinweisDatum = QStringLiteral(
    "Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie das Datum um einen Tag. Mit \"Pfeiltaste nach unten\" "
    "verringern Sie das Datum um einen Tag.   ");
const QString HinweisGegenkonto = QStringLiteral(
    "Hinweis: Klicken Sie auf das Kreuz rechts neben dem Eingabefeld für das Konto, um das Konto aus einer Liste auszuwählen.   ");
const QString HinweisEnter = QStringLiteral(
    "Hinweis: Zwischen den Eingabefeldern springen Sie am einfachsten mit der Entertaste. Das Programm führt Sie dann "
    "komplett durch den Buchungsvorgang.   ");
const QString MeldungDatum = wirtschaftsjahr::Datumshinweis();
const QString MeldungGrau = QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden.");

void faerben(QWidget* w, const QColor& hintergrund, const QColor& text = Qt::black)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

void textfarbe(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::Text, farbe);
    w->setPalette(p);
}

QString geld(const db::Field& f, QString (*form)(Money))
{
    return f.isNull() ? QString() : form(f.asMoney());
}

QString mitVorzeichen(const db::Field& f) { return geld(f, kontoansicht::mitVorzeichen); }
QString mitTausenderpunkt(const db::Field& f) { return geld(f, kontoansicht::mitTausenderpunkt); }

// A linen band with a line at its top and bottom.
class TLinienband : public QWidget {
public:
    using QWidget::QWidget;

protected:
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

private:
    const TForm_Buchung_Frame_Haupt* m_rahmen;
};

} // namespace

TForm_Buchung_Frame_Haupt::TForm_Buchung_Frame_Haupt(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QWidget(parent)
    , m_dc(dc)
    , m_k(k)
{
    setObjectName(QStringLiteral("FFrame_Buchung_Frame_Haupt"));
    bauen();
    verbindungenBauen();
    PrepareScreen();
    ConnectFields();
}

TForm_Buchung_Frame_Haupt::~TForm_Buchung_Frame_Haupt() = default;

void TForm_Buchung_Frame_Haupt::bauen()
{
    setFont(ui::arial(9));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RectBase = new QWidget(this);
    RectBase->setObjectName(QStringLiteral("RectBase"));
    faerben(RectBase, Qt::white);
    layout->addWidget(RectBase);

    auto* base = new QVBoxLayout(RectBase);
    base->setContentsMargins(0, 0, 0, 0);
    base->setSpacing(0);
    RectTop = new QWidget(RectBase);
    RectTop->setObjectName(QStringLiteral("RectTop"));
    RectTop->setFixedHeight(305);
    RectTop->installEventFilter(this);
    base->addWidget(RectTop);
    RectGridBase = new QWidget(RectBase);
    RectGridBase->setObjectName(QStringLiteral("RectGridBase"));
    base->addWidget(RectGridBase, 1);

    eingabeblockBauen();
    infobandBauen();
    gitterBauen();
    m_gebaut = true;
    anordnen();
}

void TForm_Buchung_Frame_Haupt::eingabeblockBauen()
{
    RectBuchungen = new QWidget(RectTop);
    RectBuchungen->setObjectName(QStringLiteral("RectBuchungen"));
    RectBuchungen->resize(697, 281);

    auto beschriftung = [](QWidget* parent, const QString& name, const QString& text, int x, int y, int breite) {
        QLabel* l = ui::plainLabel(text, parent, name);
        l->setGeometry(x, y, breite, 18);
        return l;
    };
    // Every edit has its caption 20 points above it.
    auto edit = [&](QWidget* parent, const char* name, const QString& caption, const char* captionName, int x, int y,
                    int breite, const QString& filter, Qt::Alignment ausrichtung, const QString& getippt = QString()) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setFont(ui::arial(13));
        e->setGeometry(x, y, breite, 30);
        e->setAlignment(ausrichtung | Qt::AlignVCenter);
        if (!filter.isEmpty())
            ui::zeichenfilterSetzen(e, filter, getippt);
        if (!caption.isEmpty())
            beschriftung(parent, QString::fromLatin1(captionName), caption, x, y - 20, breite);
        e->installEventFilter(this);
        return e;
    };
    const QString ziffern = QStringLiteral("1234567890");
    const Qt::Alignment rechts = Qt::AlignRight;
    const Qt::Alignment links = Qt::AlignLeft;
    EditBeleg = edit(RectBuchungen, "EditBeleg", QStringLiteral("Belegnummer"), "TextBeleg", 10, 28, 110, ziffern, rechts);
    EditDatum = edit(RectBuchungen, "EditDatum", QStringLiteral("Datum"), "TextDatum", 130, 28, 110,
                     QStringLiteral("1234567890."), rechts);
    // A typed thousands point is checked when the field is left: dropping it at once would read
    // "12.34" as 1234.
    EditBetrag = edit(RectBuchungen, "EditBetrag", QStringLiteral("Betrag"), "TextBetrag", 250, 28, 125,
                      QStringLiteral("1234567890,-+"), rechts, QStringLiteral("."));
    EditGegenkonto = edit(RectBuchungen, "EditGegenkonto", QStringLiteral("Gegenkonto"), "TextGegenkonto", 385, 28, 75,
                          QStringLiteral("0123456789"), rechts);
    Button1Gegenkonto = new QPushButton(QStringLiteral("X"), RectBuchungen);
    Button1Gegenkonto->setObjectName(QStringLiteral("Button1Gegenkonto"));
    Button1Gegenkonto->setGeometry(463, 32, 22, 22);
    Button1Gegenkonto->setFocusPolicy(Qt::NoFocus);
    EditKontenbezeichnung = edit(RectBuchungen, "EditKontenbezeichnung", QStringLiteral("Kontenbezeichnung"),
                                 "TextKontenbezeichnung", 492, 28, 195, QString(), links);
    EditKontenbezeichnung->setFocusPolicy(Qt::NoFocus);
    EditKontenbezeichnung->setAttribute(Qt::WA_TransparentForMouseEvents);
    EditBemerkung = edit(RectBuchungen, "EditBemerkung", QStringLiteral("Bemerkung"), "TextBemerkung", 10, 88, 677,
                         QString(), links);
    ui::vonVorneZeigen(EditKontenbezeichnung);
    EditFestgeschrieben = edit(RectBuchungen, "EditFestgeschrieben", QString(), "", 10, 250, 100, QString(), links);
    EditFestgeschrieben->setVisible(false);

    // The area panels stand out of the entry block to its sides, so they belong to the band.
    struct Panel {
        const char* name;
        const char* titelName;
        QString titel;
        const char* betragName;
        const char* anteilName;
    };
    const Panel panels[] = {
        {"RectIdeell", "TextIdeell", QStringLiteral("Ideeller Bereich"), "TextIdeellBetrag2", "EditIdeellAnteil"},
        {"RectWirtschaftlich", "TextWirtschaftlich", QStringLiteral("Wirtschaftlicher Bereich"), "TextWirtschaftlichBetrag2",
         "EditWirtschaftlichAnteil"},
        {"RectZweck", "TextZweck", QStringLiteral("Zweckbetrieb"), "TextZweckBetrag2", "EditZweckAnteil"},
        {"RectVermoegen", "TextVermoegen", QStringLiteral("Vermögensverwaltung"), "TextVermogenBetrag2",
         "EditVermoegenAnteil"},
    };
    QWidget* rects[4];
    QLabel* betraege[4];
    QLineEdit* anteile[4];
    for (int i = 0; i < 4; ++i) {
        const Panel& p = panels[i];
        auto* r = new QWidget(RectTop);
        r->setObjectName(QString::fromLatin1(p.name));
        r->resize(190, 81);
        faerben(r, ui::Linen);
        QLabel* titel = beschriftung(r, QString::fromLatin1(p.titelName), p.titel, 9, 3, 175);
        titel->setFont(ui::arial(9, true));
        beschriftung(r, QString::fromLatin1(p.titelName) + QStringLiteral("Betrag"), QStringLiteral("    Betrag"), 88, 24, 95);
        QLabel* betrag = ui::plainLabel(QStringLiteral("20"), r, QString::fromLatin1(p.betragName));
        betrag->setFont(ui::arial(13));
        betrag->setGeometry(88, 44, 95, 30);
        betrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rects[i] = r;
        betraege[i] = betrag;
        anteile[i] = edit(r, p.anteilName, QStringLiteral("Anteil %"),
                          (QString::fromLatin1(p.titelName) + QStringLiteral("Anteil")).toLatin1().constData(), 9, 44, 70,
                          ziffern, rechts);
    }
    RectIdeell = rects[0];
    RectWirtschaftlich = rects[1];
    RectZweck = rects[2];
    RectVermoegen = rects[3];
    TextIdeellBetrag2 = betraege[0];
    TextWirtschaftlichBetrag2 = betraege[1];
    TextZweckBetrag2 = betraege[2];
    TextVermogenBetrag2 = betraege[3];
    EditIdeellAnteil = anteile[0];
    EditWirtschaftlichAnteil = anteile[1];
    EditZweckAnteil = anteile[2];
    EditVermoegenAnteil = anteile[3];

    TextVerteilung = ui::plainLabel(QStringLiteral("noch zu verteilen: "), RectTop, QStringLiteral("TextVerteilung"));
    TextVerteilung->setFont(ui::arial(11));
    TextVerteilung->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textfarbe(TextVerteilung, Braunrot);
    TextVerteilung->setVisible(false);

    QWidget::setTabOrder(EditBeleg, EditDatum);
    QWidget::setTabOrder(EditDatum, EditBetrag);
    QWidget::setTabOrder(EditBetrag, EditGegenkonto);
    QWidget::setTabOrder(EditGegenkonto, EditBemerkung);
    QWidget::setTabOrder(EditBemerkung, EditIdeellAnteil);
    QWidget::setTabOrder(EditIdeellAnteil, EditWirtschaftlichAnteil);
    QWidget::setTabOrder(EditWirtschaftlichAnteil, EditZweckAnteil);
    QWidget::setTabOrder(EditZweckAnteil, EditVermoegenAnteil);

    ui::verbinden(Button1Gegenkonto, &QPushButton::clicked, this, [this] { Button1GegenkontoClick(Button1Gegenkonto); });
}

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
    StringGridBuch = new QTableView(RectGridBase);
    StringGridBuch->setObjectName(QStringLiteral("StringGridBuch"));
    StringGridBuch->installEventFilter(this);
    StringGridBuch->setFont(ui::arial(10));
    new TGitterKopf(this, StringGridBuch);
    StringGridBuch->setItemDelegate(new TGitterZelle(this, StringGridBuch));
    StringGridBuch->verticalHeader()->setVisible(false);
    StringGridBuch->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    RectangleStatus->setFixedHeight(21);
    faerben(RectangleStatus, ui::Linen);
    auto* sl = new QHBoxLayout(RectangleStatus);
    sl->setContentsMargins(8, 0, 8, 0);
    TextStatus = ui::plainLabel(QStringLiteral("Hinweis: ") + HinweisErfassen, RectangleStatus, QStringLiteral("TextStatus"));
    TextStatus->setFont(ui::arial(11));
    TextStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sl->addWidget(TextStatus, 1);
}

void TForm_Buchung_Frame_Haupt::verbindungenBauen()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    LinkGridTo1Buchungen = new ui::GridLink(q, this);
    LinkGridTo1Buchungen->setObjectName(QStringLiteral("LinkGridTo1Buchungen"));
    LinkGridTo1Buchungen->anbinden(StringGridBuch);

    auto feld = [this, &q](const char* name, const char* spalte, QLineEdit* e, ui::Anzeigeformat format = {}) {
        auto* l = new ui::FeldLink(q, QString::fromLatin1(spalte), e, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFormat(std::move(format));
        return l;
    };
    auto eigenschaft = [this, &q](const char* name, const char* spalte, QLabel* ziel, ui::Anzeigeformat format) {
        auto* l = new ui::FeldLink(q, QString::fromLatin1(spalte), ziel, [ziel](const QString& t) { ziel->setText(t); }, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFormat(std::move(format));
        return l;
    };
    LinkControlToFieldBeleg = feld("LinkControlToFieldBeleg", "BELEGNUMMER", EditBeleg);
    LinkControlToFieldDatum = feld("LinkControlToFieldDatum", "DATUM", EditDatum);
    LinkControlToFieldBetrag = feld("LinkControlToFieldBetrag", "BETRAG", EditBetrag, mitVorzeichen);
    LinkControlToFieldGegenkonto = feld("LinkControlToFieldGegenkonto", "GEGENKONTONUMMER", EditGegenkonto);
    LinkControlToFieldBemerkung = feld("LinkControlToFieldBemerkung", "BEMERKUNG", EditBemerkung);
    LinkControlToFieldIdeellAnteil = feld("LinkControlToFieldIdeellAnteil", "I_ANTEIL", EditIdeellAnteil);
    LinkControlToFieldWirtschaftlichAnteil = feld("LinkControlToFieldWirtschaftlichAnteil", "W_ANTEIL", EditWirtschaftlichAnteil);
    LinkControlToFieldZweckAnteil = feld("LinkControlToFieldZweckAnteil", "Z_ANTEIL", EditZweckAnteil);
    LinkControlToFieldVermoegenAnteil = feld("LinkControlToFieldVermoegenAnteil", "V_ANTEIL", EditVermoegenAnteil);
    LinkControlToFieldKontenbezeichnung = feld("LinkControlToFieldKontenbezeichnung", "GEGENKONTOBEZEICHNUNG", EditKontenbezeichnung);
    LinkPropertyToFieldIdeellBetrag = eigenschaft("LinkPropertyToFieldIdeellBetrag", "I_BETRAG", TextIdeellBetrag2, mitVorzeichen);
    LinkPropertyToFieldWirtschaftlichBetrag =
        eigenschaft("LinkPropertyToFieldWirtschaftlichBetrag", "W_BETRAG", TextWirtschaftlichBetrag2, mitVorzeichen);
    LinkPropertyToFieldZweckBetrag = eigenschaft("LinkPropertyToFieldZweckBetrag", "Z_BETRAG", TextZweckBetrag2, mitVorzeichen);
    LinkPropertyToFieldVermoegenBetrag =
        eigenschaft("LinkPropertyToFieldVermoegenBetrag", "V_BETRAG", TextVermogenBetrag2, mitVorzeichen);
    LinkControlToFieldFestgeschrieben = feld("LinkControlToFieldFestgeschrieben", "FESTGESCHRIEBEN_VON", EditFestgeschrieben);
    LinkPropertyToFieldSaldoZeile = eigenschaft("LinkPropertyToFieldSaldoZeile", "TOT_LINE", TextSaldoZeileBetrag, mitTausenderpunkt);
}

QList<ui::FeldLink*> TForm_Buchung_Frame_Haupt::anzeigeLinks() const
{
    return {LinkControlToFieldBeleg,
            LinkControlToFieldDatum,
            LinkControlToFieldBetrag,
            LinkControlToFieldGegenkonto,
            LinkControlToFieldBemerkung,
            LinkControlToFieldIdeellAnteil,
            LinkControlToFieldWirtschaftlichAnteil,
            LinkControlToFieldZweckAnteil,
            LinkControlToFieldVermoegenAnteil,
            LinkControlToFieldKontenbezeichnung,
            LinkPropertyToFieldIdeellBetrag,
            LinkPropertyToFieldWirtschaftlichBetrag,
            LinkPropertyToFieldZweckBetrag,
            LinkPropertyToFieldVermoegenBetrag,
            LinkControlToFieldFestgeschrieben,
            LinkPropertyToFieldSaldoZeile};
}

QList<QLineEdit*> TForm_Buchung_Frame_Haupt::eingabefelder() const
{
    return {EditBeleg,        EditBemerkung,         EditBetrag,         EditDatum,
            EditGegenkonto,   EditIdeellAnteil,      EditKontenbezeichnung, EditVermoegenAnteil,
            EditWirtschaftlichAnteil, EditZweckAnteil};
}

void TForm_Buchung_Frame_Haupt::anordnen()
{
    if (!m_gebaut)
        return;
    const int x = std::max(0, (RectTop->width() - RectBuchungen->width()) / 2);
    RectBuchungen->move(x, 0);
    // Positions of the panels are relative to the entry block.
    const bool vier = m_vierBereiche;
    const int panelY = 128;
    RectIdeell->move(x + (vier ? -67 : 138), panelY);
    RectWirtschaftlich->move(x + (vier ? 136 : 341), panelY);
    RectZweck->move(x + 339, panelY);
    RectVermoegen->move(x + 542, panelY);
    TextVerteilung->setGeometry(x + 387, 214, 300, 24);
    RectSaldeninfo->setGeometry(0, RectTop->height() - 57, RectTop->width(), 57);
    RectSaldeninfo->raise();
    gitterAnordnen();
}

void TForm_Buchung_Frame_Haupt::gitterAnordnen()
{
    if (!m_gebaut)
        return;
    const int w = RectGridBase->width();
    const int h = RectGridBase->height();
    const int unten = 36 + 21;
    StringGridBuch->setGeometry(std::max(0, (w - StringGridBuch->width()) / 2), 0, StringGridBuch->width(), std::max(0, h - unten));
    RectNavigator->setGeometry(0, h - unten, w, 36);
    RectangleStatus->setGeometry(0, h - 21, w, 21);
}

bool TForm_Buchung_Frame_Haupt::eventFilter(QObject* watched, QEvent* e)
{
    auto* feld = qobject_cast<QLineEdit*>(watched);
    if (feld && feld->parentWidget() && isAncestorOf(feld)) {
        const QEvent::Type t = e->type();
        if (t == QEvent::FocusIn || t == QEvent::FocusOut) {
            // Another window coming up or going is no move between the fields.
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
            if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
                return QWidget::eventFilter(watched, e);
        }
        if (t == QEvent::FocusIn) {
            if (feld == EditBeleg)
                EditBelegEnter(feld);
            else if (feld == EditDatum)
                EditDatumEnter(feld);
            else if (feld == EditGegenkonto)
                EditGegenkontoEnter(feld);
        } else if (t == QEvent::FocusOut) {
            if (feld == EditBeleg || feld == EditDatum || feld == EditBetrag)
                EditBelegExit(feld);
            else if (feld == EditGegenkonto)
                EditGegenkontoExit(feld);
            else if (feld == EditIdeellAnteil || feld == EditWirtschaftlichAnteil || feld == EditZweckAnteil
                     || feld == EditVermoegenAnteil)
                EditIdeellAnteilExit(feld);
        } else if (t == QEvent::KeyPress) {
            const bool gebunden = feld == EditBeleg || feld == EditDatum || feld == EditBetrag || feld == EditGegenkonto
                                  || feld == EditBemerkung || feld == EditIdeellAnteil || feld == EditZweckAnteil;
            if (gebunden && EditBelegKeyDown(feld, static_cast<QKeyEvent*>(e)->key()))
                return true;
        }
    }
    if (watched == RectTop && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        anordnen();
    if (watched == RectGridBase && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        gitterAnordnen();
    if (watched == StringGridBuch && e->type() == QEvent::Resize)
        gitterAnordnen();
    return QWidget::eventFilter(watched, e);
}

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

void TForm_Buchung_Frame_Haupt::PrepareScreen()
{
    m_vierBereiche = m_k.BooelanVierBereiche;
    for (QWidget* w : std::initializer_list<QWidget*>{RectZweck, RectVermoegen})
        w->setVisible(m_vierBereiche);
    anordnen();
    gitterbreiteSetzen();

    using S = ui::GridLink::Spalte;
    std::vector<S> spalten = {
        {QStringLiteral("BELEGNUMMER"), QString(), 100},
        {QStringLiteral("DATUM"), QString(), 80},
        {QStringLiteral("BETRAG"), QString(), 90, mitVorzeichen},
        {QStringLiteral("GEGENKONTONUMMER"), QString(), 80},
        {QStringLiteral("GEGENKONTOBEZEICHNUNG"), QString(), 200},
        {QStringLiteral("I_BETRAG"), QString(), 90, mitVorzeichen},
        {QStringLiteral("W_BETRAG"), QString(), 90, mitVorzeichen},
    };
    if (m_vierBereiche) {
        spalten.push_back({QStringLiteral("Z_BETRAG"), QString(), 90, mitVorzeichen});
        spalten.push_back({QStringLiteral("V_BETRAG"), QString(), 90, mitVorzeichen});
    }
    spalten.push_back({QStringLiteral("BEMERKUNG"), QString(), 240});
    LinkGridTo1Buchungen->setSpalten(std::move(spalten));
    StringGridBuch->horizontalHeader()->viewport()->update();
}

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

void TForm_Buchung_Frame_Haupt::StringGridBuchDrawColumnHeader(QPainter* p, const QRect& r, int spalte) const
{
    p->save();
    p->fillRect(r, ui::DarkRed);
    p->setPen(Qt::white);
    p->setFont(StringGridBuch->font());
    const Zelltext t = Spaltenkopf(spalte);
    p->drawText(r.adjusted(2, 0, -2, 0), int(t.ausrichtung | Qt::AlignVCenter | Qt::TextSingleLine), t.text);
    p->restore();
}

void TForm_Buchung_Frame_Haupt::StringGridBuchDrawColumnCell(QPainter* p, const QRect& r, int spalte, const QString& wert) const
{
    p->save();
    p->setPen(Qt::black);
    p->setFont(StringGridBuch->font());
    const Zelltext t = Zelle(spalte, wert);
    p->drawText(r.adjusted(2, 0, -3, 0), int(t.ausrichtung | Qt::AlignVCenter | Qt::TextSingleLine), t.text);
    p->restore();
}

bool TForm_Buchung_Frame_Haupt::Eingabemodus() const { return !LinkControlToFieldBeleg->active(); }

void TForm_Buchung_Frame_Haupt::DisconnectFields()
{
    for (ui::FeldLink* l : anzeigeLinks())
        l->setActive(false);
    for (QLineEdit* e : eingabefelder())
        e->setReadOnly(false);
    for (QLineEdit* e : {EditIdeellAnteil, EditKontenbezeichnung, EditVermoegenAnteil, EditWirtschaftlichAnteil, EditZweckAnteil})
        textfarbe(e, Qt::black);
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditZweckAnteil, EditVermoegenAnteil, EditBetrag})
        e->setText(QStringLiteral("0"));
    Button1Gegenkonto->setEnabled(true);
}

void TForm_Buchung_Frame_Haupt::ConnectFields()
{
    for (ui::FeldLink* l : anzeigeLinks())
        l->setActive(m_quelleAktiv);
    for (QLineEdit* e : eingabefelder())
        e->setReadOnly(true);
    Button1Gegenkonto->setEnabled(false);
    TextVerteilung->setVisible(false);
}

void TForm_Buchung_Frame_Haupt::BindSourceDB_BuchungenAktiv(bool an)
{
    m_quelleAktiv = an;
    if (!an) {
        LinkGridTo1Buchungen->setActive(false);
        for (ui::FeldLink* l : anzeigeLinks())
            l->setActive(false);
    }
}

namespace {

void geduldZeigen()
{
    if (Form_System_Geduld) {
        Form_System_Geduld->zeigen();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void geduldSchliessen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->close();
}

void melden(const Ergebnis& e)
{
    if (!e)
        ui::message(e.meldung());
}

} // namespace

void TForm_Buchung_Frame_Haupt::letzteZeileZeigen()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (q.active())
        q.last();
    LinkGridTo1Buchungen->setActive(m_quelleAktiv);
    StringGridBuch->setFocus();
    const int r = LinkGridTo1Buchungen->rowCount() - 1;
    if (r >= 0)
        StringGridBuch->scrollTo(LinkGridTo1Buchungen->index(r, 0));
}

void TForm_Buchung_Frame_Haupt::FinanzkontoWechseln()
{
    BindSourceDB_BuchungenAktiv(false);
    DisconnectFields();
    LinkGridTo1Buchungen->setActive(false);
    LinkControlToFieldFestgeschrieben->setActive(false);
    StringGridBuch->setVisible(false);
    geduldZeigen();

    const Ergebnis e = kontoansicht::FinanzkontoWechseln(m_dc, m_k);

    TextSaldoGesamt->setText(kontoansicht::textSaldoGesamt(m_k.FloatFinKoTot));
    TextBuchungsjahr->setText(kontoansicht::textBuchungsjahr(m_k));
    TextFinKto->setText(kontoansicht::textFinKto(m_k));
    TextSortierung->setText(kontoansicht::sortindex(m_k.StringAktSort).text);

    BindSourceDB_BuchungenAktiv(true);
    StringGridBuch->setVisible(true);
    ConnectFields();
    letzteZeileZeigen();
    geduldSchliessen();
    melden(e);
}

void TForm_Buchung_Frame_Haupt::VerbuchungVorbereiten()
{
    DisconnectFields();
    LinkGridTo1Buchungen->setActive(false);
    const Ergebnis e = kontoansicht::VerbuchungVorbereiten(m_dc, m_k);
    StringGridBuch->setEnabled(false);
    BindNavigatorBuch->setEnabled(false);
    letzteZeileZeigen();
    melden(e);
}

void TForm_Buchung_Frame_Haupt::NeueBuchung()
{
    EditBeleg->setText(QString::number(m_k.IntegerLetzteBelegnummer));
    EditBetrag->setText(QStringLiteral("0"));
    EditBemerkung->clear();
    EditDatum->setText(formats::formatDate(m_k.DateLetztesBuchungsdatum));
    EditKontenbezeichnung->clear();
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditZweckAnteil, EditVermoegenAnteil})
        e->setText(QStringLiteral("0"));
    EditGegenkonto->setText(QStringLiteral("0"));
    AnteilAktualisieren();
    EditBeleg->setFocus();
    TextStatus->setText(HinweisBeleg);
    const Ergebnis e = kontoansicht::gegenkontenLaden(m_dc, m_k);
    StringBereich = QStringLiteral("A");
    TextStatus1->setText(QStringLiteral("Neue Buchung erfassen"));
    melden(e);
}

void TForm_Buchung_Frame_Haupt::VerbuchungAbschliessen()
{
    geduldZeigen();
    LinkGridTo1Buchungen->setActive(false);
    Ergebnis e = kontoansicht::kontoansichtLaden(m_dc, m_k);
    // a back-dated booking changes the balances of the rows after it
    if (e)
        e = kontoansicht::laufendeSalden(m_dc, m_k);
    kontoansicht::sortindexSetzen(m_dc, m_k);
    TextSaldoGesamt->setText(kontoansicht::textSaldoGesamt(m_k.FloatFinKoTot));
    StringGridBuch->setEnabled(true);
    BindNavigatorBuch->setEnabled(true);
    ConnectFields();
    letzteZeileZeigen();
    TextStatus->setText(HinweisErfassen);
    geduldSchliessen();
    melden(e);
}

void TForm_Buchung_Frame_Haupt::Button_FinKtoWechselClick(QObject*)
{
    if (Finanzkontoschleife)
        Finanzkontoschleife();
    FinanzkontoWechseln();
}

void TForm_Buchung_Frame_Haupt::Button1GegenkontoClick(QObject*)
{
    if (Gegenkontoschleife)
        Gegenkontoschleife();
    if (m_k.StringAbbruchSteuerung == Token::Konto_Auswaelen_Kto_Uebernahme) {
        EditGegenkonto->setText(QString::number(m_k.IntegerUebergabeKto));
        EditKontenbezeichnung->setText(m_k.StringUebergabeKtoBezeichnung);
    }
    AnteilAktualisieren();
    EditGegenkonto->setFocus();
    EditBemerkung->setFocus();
}

void TForm_Buchung_Frame_Haupt::GegenkontoGitterAktiv(bool an) { LinkGridTo1Buchungen->setActive(an && m_quelleAktiv); }

void TForm_Buchung_Frame_Haupt::VorKontenplan()
{
    LinkGridTo1Buchungen->setActive(false);
    db::Query& q = m_dc.Query_BUCHUNGEN;
    m_gemerkterSchluessel = q.active() && !q.isEmpty() ? m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger() : 0;
}

void TForm_Buchung_Frame_Haupt::NachKontenplan()
{
    Ergebnis e = kontoansicht::gegenkontenLaden(m_dc, m_k);
    if (m_k.StringVerarbeitungsStatus == QStringLiteral("ändern")) {
        geduldZeigen();
        if (Ergebnis a = kontoansicht::kontoansichtLaden(m_dc, m_k); !a)
            e = a;
        kontoansicht::sortindexSetzen(m_dc, m_k);
        db::Query& q = m_dc.Query_BUCHUNGEN;
        if (q.active() && !q.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(m_gemerkterSchluessel))}))
            q.last();
        LinkGridTo1Buchungen->setActive(m_quelleAktiv);
        geduldSchliessen();
    } else {
        const QString betrag = EditBetrag->text();
        VerbuchungVorbereiten();
        EditBetrag->setText(betrag);
    }
    melden(e);
}

namespace {

int ganzzahl(const QLineEdit* e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

bool TForm_Buchung_Frame_Haupt::istGrau(const QLineEdit* e) { return e->palette().color(QPalette::Text) == Grau; }

void TForm_Buchung_Frame_Haupt::anteileFaerben(bool grau)
{
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditZweckAnteil, EditVermoegenAnteil}) {
        textfarbe(e, grau ? Grau : QColor(Qt::black));
        e->setReadOnly(grau);
        if (grau)
            e->setText(QStringLiteral("0"));
    }
}

void TForm_Buchung_Frame_Haupt::gegenkontoLeeren()
{
    EditGegenkonto->setText(QStringLiteral("0"));
    EditKontenbezeichnung->clear();
}

void TForm_Buchung_Frame_Haupt::fokusZurueck(QLineEdit* e)
{
    e->setFocus(Qt::OtherFocusReason);
    // What is typed next replaces the "0"; when e is being left just now, its own leaving
    // clears the selection after this, so it is selected again once that is done.
    e->selectAll();
    QMetaObject::invokeMethod(
        e,
        [e] {
            if (e->hasFocus())
                e->selectAll();
        },
        Qt::QueuedConnection);
}

void TForm_Buchung_Frame_Haupt::AnteilAktualisieren()
{
    if (!Eingabemodus())
        return;
    const aufteilung::Anteile a{ganzzahl(EditIdeellAnteil), ganzzahl(EditWirtschaftlichAnteil), ganzzahl(EditZweckAnteil),
                                ganzzahl(EditVermoegenAnteil)};
    if (const auto rest = aufteilung::NochZuVerteilen(a)) {
        TextVerteilung->setText(QStringLiteral("Noch zu verteilen: %1 %").arg(*rest));
        TextVerteilung->setVisible(true);
    } else {
        TextVerteilung->setVisible(false);
    }
    // An emptied or unreadable amount shows the areas at 0; the save refuses it.
    const Money betrag = Money::parseEingabe(EditBetrag->text()).value_or(Money());
    const aufteilung::Aufteilung auf = aufteilung::Anzeigen(betrag, a);
    const std::pair<aufteilung::Bereich, std::pair<QLabel*, Money>> panels[] = {
        {aufteilung::Bereich::I, {TextIdeellBetrag2, auf.betraege.I}},
        {aufteilung::Bereich::W, {TextWirtschaftlichBetrag2, auf.betraege.W}},
        {aufteilung::Bereich::Z, {TextZweckBetrag2, auf.betraege.Z}},
        {aufteilung::Bereich::V, {TextVermogenBetrag2, auf.betraege.V}},
    };
    for (const auto& [bereich, panel] : panels)
        panel.first->setText(auf.restBei == bereich ? panel.second.toKurzform() : panel.second.toString(true));
}

void TForm_Buchung_Frame_Haupt::EditBelegEnter(QObject*)
{
    if (Eingabemodus())
        TextStatus->setText(HinweisBeleg);
}

void TForm_Buchung_Frame_Haupt::EditDatumEnter(QObject*)
{
    if (!Eingabemodus())
        return;
    const QString t = EditDatum->text();
    if (t.size() == 10 && t[2] == QLatin1Char('.') && t[5] == QLatin1Char('.'))
        EditDatum->setText(t.left(2) + t.mid(3, 2));
    TextStatus->setText(HinweisDatum);
}

void TForm_Buchung_Frame_Haupt::EditGegenkontoEnter(QObject*)
{
    if (Eingabemodus())
        TextStatus->setText(HinweisGegenkonto);
}

void TForm_Buchung_Frame_Haupt::EditBelegExit(QObject* sender)
{
    if (Eingabemodus()) {
        if (sender == EditDatum && !EditDatum->text().isEmpty()) {
            const QString t = EditDatum->text();
            const QDate d = wirtschaftsjahr::DatumErmittlen(m_k, t.left(2), t.mid(2, 2));
            if (d == wirtschaftsjahr::ungueltig() || !d.isValid()) {
                ui::message(MeldungDatum);
                EditDatum->clear();
                return;
            }
            EditDatum->setText(formats::formatDate(d));
        }
        if (sender == EditBeleg && !EditBeleg->text().isEmpty()) {
            bool ok = false;
            const qlonglong n = EditBeleg->text().toLongLong(&ok);
            if (!ok || n > INT_MAX || n < -qlonglong(INT_MAX)) {
                ui::message(QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben, die zwischen zwischen 1 und "
                                           "999.999 liegen."));
                EditBeleg->setText(QStringLiteral("0"));
                return;
            }
            EditBeleg->setText(QString::number(n < 0 ? -n : n));
        }
        if (sender == EditBetrag && !EditBetrag->text().isEmpty()) {
            const auto betrag = Money::parseEingabe(EditBetrag->text());
            if (!betrag) {
                ui::message(QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben."));
                EditBetrag->setText(QStringLiteral("0"));
                return;
            }
            EditBetrag->setText(betrag->toString(false));
        }
        EditIdeellAnteilExit(sender);
    }
    TextStatus->setText(HinweisEnter);
}

void TForm_Buchung_Frame_Haupt::EditIdeellAnteilExit(QObject*)
{
    if (!Eingabemodus())
        return;
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditVermoegenAnteil, EditZweckAnteil}) {
        bool ok = false;
        const int n = e->text().trimmed().toInt(&ok);
        if (ok && (n < 0 || n > 100)) {
            ui::message(QStringLiteral("Sie haben einen falschen Betrag eingegeben. Der Betrag muss zwischen 0 und 100 liegen."));
            e->setText(QStringLiteral("0"));
        } else if (!ok) {
            ui::message(QStringLiteral("Sie haben einen falschen Betrag eingegeben. Es können nur ganze Zahlen (ohne Komma) mit "
                                       "einem Wert zwischen 0 und 100 eingetragen werden."));
            e->setText(QStringLiteral("0"));
        }
    }
    AnteilAktualisieren();
}

void TForm_Buchung_Frame_Haupt::EditGegenkontoExit(QObject*)
{
    if (!Eingabemodus())
        return;
    StringBereich = QStringLiteral("A");
    QString text = EditGegenkonto->text();
    if (text.size() > 3) {
        text = text.right(3);
        EditGegenkonto->setText(text);
    }
    // Yes: the list to choose from; No: the field is entered again. Either way it is cleared
    // and the check ends.
    const auto frage = [this](const QString& f) {
        const bool liste = ui::question(f);
        gegenkontoLeeren();
        if (liste)
            Button1GegenkontoClick(EditGegenkonto);
        else
            fokusZurueck(EditGegenkonto);
    };
    const gegenkonto::Urteil u =
        gegenkonto::Pruefen(text, m_k.IntegerAktFinKto, [this](int konto, std::optional<gegenkonto::Eintrag>& e) -> Ergebnis {
            db::Query& plan = m_dc.Query_KONTENPLAN_LIVE;
            if (!plan.active()) {
                // the chart was reloaded for something else meanwhile
                if (Ergebnis r = kontoansicht::gegenkontenLaden(m_dc, m_k); !r)
                    return r;
            }
            if (plan.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(konto))}))
                e = gegenkonto::Eintrag{m_dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString(),
                                        m_dc.Query_KONTENPLAN_LIVESTATUS->asString(),
                                        m_dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->asString()};
            return {};
        });
    if (u.art == gegenkonto::Art::Lesefehler) {
        ui::message(u.Meldung);
        gegenkontoLeeren();
        return;
    }
    if (u.Gefunden) {
        EditKontenbezeichnung->setText(u.Bezeichnung);
        StringBereich = u.Bereich;
    }
    if (!u.ok()) {
        frage(u.Meldung);
        return;
    }

    if (StringBereich == QLatin1String("F")) {
        anteileFaerben(true);
    } else {
        anteileFaerben(false);
        if (u.Vorgabe) {
            EditIdeellAnteil->setText(QString::number(u.Vorgabe->I));
            EditWirtschaftlichAnteil->setText(QString::number(u.Vorgabe->W));
            EditZweckAnteil->setText(QString::number(u.Vorgabe->Z));
            EditVermoegenAnteil->setText(QString::number(u.Vorgabe->V));
        }
    }
    AnteilAktualisieren();
    TextStatus->setText(HinweisEnter);
}

bool TForm_Buchung_Frame_Haupt::EditBelegKeyDown(QObject* sender, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QLineEdit* weiter = nullptr;
        if (sender == EditBeleg)
            weiter = EditDatum;
        else if (sender == EditDatum)
            weiter = EditBetrag;
        else if (sender == EditBetrag)
            weiter = EditGegenkonto;
        else if (sender == EditGegenkonto)
            weiter = EditBemerkung;
        else if (sender == EditBemerkung)
            weiter = EditIdeellAnteil;
        else if (sender == EditIdeellAnteil)
            weiter = EditWirtschaftlichAnteil;
        else if (sender == EditZweckAnteil && m_vierBereiche)
            weiter = EditVermoegenAnteil;
        if (!weiter)
            return false;
        weiter->setFocus(Qt::TabFocusReason);
        return true;
    }
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
                          || key == Qt::Key_AltGr;
    if ((sender == EditIdeellAnteil || sender == EditZweckAnteil) && istGrau(static_cast<QLineEdit*>(sender)) && !modifier) {
        ui::message(MeldungGrau);
        return true;
    }
    if (!Eingabemodus() || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    const int schritt = key == Qt::Key_Up ? 1 : -1;
    if (sender == EditBeleg) {
        bool ok = false;
        const qlonglong n = EditBeleg->text().toLongLong(&ok);
        // without a number there is nothing to count on
        if (ok)
            EditBeleg->setText(QString::number(std::clamp<qlonglong>(n + schritt, 0, INT_MAX)));
        return true;
    }
    if (sender == EditDatum && !EditDatum->text().isEmpty()) {
        const QString t = EditDatum->text();
        bool tagOk = false, monatOk = false;
        const int tag = t.left(2).toInt(&tagOk);
        const int monat = t.mid(2, 2).toInt(&monatOk);
        const QDate d = tagOk && monatOk && t.size() == 4 ? QDate(m_k.IntegerAktJahr, monat, tag) : QDate();
        if (!d.isValid()) {
            ui::message(MeldungDatum);
            EditDatum->clear();
            return true;
        }
        EditDatum->setText(d.addDays(schritt).toString(QStringLiteral("ddMM")));
        return true;
    }
    return false;
}

void TForm_Buchung_Frame_Haupt::BuchungSpeichern(QObject*)
{
    AnteilAktualisieren();
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen_Abbrechen;
    const buchen::Eingabe eingabe{EditBeleg->text(),        EditDatum->text(),        EditBetrag->text(),
                                  EditGegenkonto->text(),   EditBemerkung->text(),    EditIdeellAnteil->text(),
                                  EditWirtschaftlichAnteil->text(), EditZweckAnteil->text(), EditVermoegenAnteil->text()};
    buchen::Buchung buchung;
    if (const Ergebnis p = buchen::BuchungPruefen(m_dc, m_k, eingabe, buchung); !p) {
        ui::message(p.meldung());
        return;
    }

    if (Form_Buchung_Buchungsbestaetigung) {
        const QString euro = QStringLiteral(" €");
        const QString prozent = QStringLiteral(" %");
        Form_Buchung_Buchungsbestaetigung->fuellen(
            {EditBeleg->text(), EditDatum->text(), EditBetrag->text() + euro, EditBemerkung->text(), EditGegenkonto->text(),
             EditKontenbezeichnung->text(), EditIdeellAnteil->text() + prozent, EditWirtschaftlichAnteil->text() + prozent,
             EditZweckAnteil->text() + prozent, EditVermoegenAnteil->text() + prozent, TextIdeellBetrag2->text() + euro,
             TextWirtschaftlichBetrag2->text() + euro, TextZweckBetrag2->text() + euro, TextVermogenBetrag2->text() + euro});
    }
    dialoge::zeigeModal(m_k, Fenster::Form_Buchung_Buchungsbestaetigung);
    if (m_k.StringAbbruchSteuerung != Token::Buchungsbestaetigung_Buchen)
        return;
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen_Abbrechen;

    LinkGridTo1Buchungen->setActive(false);
    const bool aendern = m_k.StringVerarbeitungsStatus == QStringLiteral("ändern");
    if (const Ergebnis w = buchen::BuchungSchreiben(m_dc, m_k, buchung); !w) {
        // the grid shows what the database holds; the entry stays as typed
        Ergebnis neu;
        if (aendern) {
            neu = kontoansicht::kontoansichtLaden(m_dc, m_k);
            kontoansicht::sortindexSetzen(m_dc, m_k);
        }
        LinkGridTo1Buchungen->setActive(m_quelleAktiv);
        ui::message(w.meldung());
        melden(neu);
        return;
    }
    TextSaldoGesamt->setText(kontoansicht::textSaldoGesamt(m_k.FloatFinKoTot));
    if (aendern) {
        // enabled first: the reload gives the focus to the grid's last row, which a disabled grid cannot take
        StringGridBuch->setEnabled(true);
        BindNavigatorBuch->setEnabled(true);
        FinanzkontoWechseln();
    } else {
        // the mirror row belongs to the other account and leaves the grid
        if (buchung.Umbuchung())
            VerbuchungVorbereiten();
        LinkGridTo1Buchungen->setActive(m_quelleAktiv);
    }
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen;
}

void TForm_Buchung_Frame_Haupt::Buchung_Aendern()
{
    DisconnectFields();
    StringGridBuch->setEnabled(false);
    BindNavigatorBuch->setEnabled(false);
    const Ergebnis e = kontoansicht::gegenkontenLaden(m_dc, m_k);
    StringBereich = QStringLiteral("A");
    TextStatus1->setText(QStringLiteral("Buchung ändern"));
    EditBeleg->setFocus();
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (q.active() && !q.isEmpty()) {
        m_k.IntegerAenderungsschluesselMerker = m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
        EditBeleg->setText(m_dc.Query_BUCHUNGENBELEGNUMMER->asString());
        EditDatum->setText(formats::formatDate(m_dc.Query_BUCHUNGENDATUM->asDate()));
        EditBetrag->setText(m_dc.Query_BUCHUNGENBETRAG->asMoney().toString(false));
        EditBemerkung->setText(m_dc.Query_BUCHUNGENBEMERKUNG->asString());
        EditGegenkonto->setText(m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asString());
        EditKontenbezeichnung->setText(m_dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->asString());
        const std::pair<QLineEdit*, db::Field*> anteile[] = {{EditIdeellAnteil, m_dc.Query_BUCHUNGENI_ANTEIL},
                                                              {EditWirtschaftlichAnteil, m_dc.Query_BUCHUNGENW_ANTEIL},
                                                              {EditZweckAnteil, m_dc.Query_BUCHUNGENZ_ANTEIL},
                                                              {EditVermoegenAnteil, m_dc.Query_BUCHUNGENV_ANTEIL}};
        for (const auto& [edit, feld] : anteile)
            edit->setText(QString::number(feld->asInteger()));
        const std::pair<QLabel*, db::Field*> betraege[] = {{TextIdeellBetrag2, m_dc.Query_BUCHUNGENI_BETRAG},
                                                            {TextWirtschaftlichBetrag2, m_dc.Query_BUCHUNGENW_BETRAG},
                                                            {TextZweckBetrag2, m_dc.Query_BUCHUNGENZ_BETRAG},
                                                            {TextVermogenBetrag2, m_dc.Query_BUCHUNGENV_BETRAG}};
        for (const auto& [text, feld] : betraege)
            text->setText(feld->asMoney().toString(true));
    }
    melden(e);
}

void TForm_Buchung_Frame_Haupt::Buchung_Stornieren()
{
    LinkGridTo1Buchungen->setActive(false);
    LinkControlToFieldFestgeschrieben->setActive(false);
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return;
    melden(buchen::Buchung_Stornieren(m_dc, m_k, m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger()));
}

bool TForm_Buchung_Frame_Haupt::Buchung_Loeschen()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    if (!q.active() || q.isEmpty())
        return false;
    const int schluessel = m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
    if (!ui::question(buchen::FrageLoeschen))
        return false;
    DisconnectFields();
    LinkGridTo1Buchungen->setActive(false);
    LinkControlToFieldFestgeschrieben->setActive(false);
    const buchen::Loeschung l = buchen::Buchung_Loeschen(m_dc, m_k, schluessel);
    if (l.ProgrammSchliessen) {
        // no reload: it would open an account by itself
        ui::message(buchen::MeldungProgrammSchliessen);
        return true;
    }
    melden(l.ergebnis);
    FinanzkontoWechseln();
    return false;
}

bool TForm_Buchung_Frame_Haupt::Daten_Festschreiben()
{
    DisconnectFields();
    LinkGridTo1Buchungen->setActive(false);
    LinkControlToFieldFestgeschrieben->setActive(false);
    m_dc.Query_BUCHUNGEN.setIndexesActive(false);
    const Ergebnis e = buchen::Daten_Festschreiben(m_dc, m_k);
    melden(e);
    return e.ok();
}
