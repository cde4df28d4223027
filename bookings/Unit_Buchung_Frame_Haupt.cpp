// The booking frame: construction, layout, display and entry mode, change of financial account.
#include "bookings/Unit_Buchung_Frame_Haupt.h"

#include "bookings/Buchen.h"
#include "bookings/Kontoansicht.h"
#include "bookings/Unit_Buchung_Frame_Haupt_intern.h"
#include "core/Festschreibung.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/base/Formate.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/Zeichenfilter.h"
#include "platform/ui_db/Grenze.h"
#include "platform/ui_db/GridLink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

using namespace buchungsrahmen;

namespace {

// The area panels stand at their places relative to the entry block as designed, 697 wide;
// the four of them are wider than it.
constexpr int kPanelbreite = 190;
// Left edges of the four area panels, measured from an origin that lies 67 into the entry block.
// The block is made 542 + 190 + 67 = 799 wide, so the first panel starts at the block's left edge
// and the last one ends at its right edge.
constexpr int kPanelVier[] = {-67, 136, 339, 542};
// With two areas, only the first two panels move to these offsets, and PrepareScreen hides the
// other two. The step 341 - 138 = 203 is the same as between neighbouring panels in the row of
// four.
constexpr int kPanelZwei[] = {138, 341};

// A null field gives an empty text rather than a formatted zero, so a missing value leaves the
// label or cell blank. Any other value goes to the given formatter as Money.
QString geld(const db::Field& f, QString (*form)(Money))
{
    return f.isNull() ? QString() : form(f.asMoney());
}

// These two formatters serve both as the field links' Anzeigeformat and as the format of the
// grid's amount columns.
QString mitVorzeichen(const db::Field& f) { return geld(f, kontoansicht::mitVorzeichen); }
QString mitTausenderpunkt(const db::Field& f) { return geld(f, kontoansicht::mitTausenderpunkt); }

} // namespace

// The order of these calls is required. bauen creates every widget; verbindungenBauen binds them
// and the grid to Query_BUCHUNGEN; PrepareScreen needs the grid link for its columns;
// ConnectFields leaves the new frame in display mode.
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

// RectBase fills the frame. Within it, RectTop is a fixed 305 high and holds the entry block,
// panels and information band, while RectGridBase takes all the remaining height (stretch 1). The
// frame filters both so it can relayout and report size changes.
void TForm_Buchung_Frame_Haupt::bauen()
{
    setFont(ui::arial(9));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RectBase = new QWidget(this);
    RectBase->setObjectName(QStringLiteral("RectBase"));
    faerben(RectBase, Qt::white);
    layout->addWidget(RectBase);
    RectBase->installEventFilter(this);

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
    // Set before anordnen and before any later resize handling. Until then, anordnen returns at
    // once and the viewport branch of eventFilter is skipped, so layout never reaches widgets that
    // are not created yet.
    m_gebaut = true;
    anordnen();
}

// Builds the entry block and the four area panels, all as children of RectTop. Widths and
// positions are first set to placeholders and then recomputed from the widest text each field must
// hold.
void TForm_Buchung_Frame_Haupt::eingabeblockBauen()
{
    RectBuchungen = new QWidget(RectTop);
    RectBuchungen->setObjectName(QStringLiteral("RectBuchungen"));
    // As wide as the row of four panels: the account name needs the room beside the fields.
    RectBuchungen->resize(kPanelVier[3] + kPanelbreite - kPanelVier[0], 281);

    // Every caption is 18 high; the caller gives its position and width.
    auto beschriftung = [](QWidget* parent, const QString& name, const QString& text, int x, int y, int breite) {
        QLabel* l = ui::plainLabel(text, parent, name);
        l->setGeometry(x, y, breite, 18);
        return l;
    };
    // Every edit has its caption 20 points above it.
    QHash<QLineEdit*, QLabel*> beschriftungen;
    // Every edit is 30 high in 13-point type with vertically centred text. A non-empty filter
    // restricts the keys it accepts. A non-empty caption is placed 20 above it at the same x and
    // width and recorded in beschriftungen so breiteSetzen can move it along. The frame filters
    // every edit, which is how eventFilter sees their focus and keys.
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
            beschriftungen.insert(e, beschriftung(parent, QString::fromLatin1(captionName), caption, x, y - 20, breite));
        e->installEventFilter(this);
        return e;
    };
    // A field is as wide as the widest text it shows, and its caption as the field or its text.
    auto breiteSetzen = [&](QLineEdit* e, int x, const QStringList& breiteste) {
        // Returns the field's new right edge, so the calls below can chain. A caption longer than
        // its field keeps its own width instead of being clipped.
        const int breite = ui::feldbreite(e, breiteste);
        e->setGeometry(x, e->y(), breite, e->height());
        if (QLabel* c = beschriftungen.value(e))
            c->setGeometry(x, c->y(), std::max(breite, c->sizeHint().width()), c->height());
        return x + breite;
    };
    const QString ziffern = QStringLiteral("1234567890");
    const Qt::Alignment rechts = Qt::AlignRight;
    const Qt::Alignment links = Qt::AlignLeft;
    // The x and width given here are placeholders; breiteSetzen below replaces both and keeps only
    // y = 28.
    EditBeleg = edit(RectBuchungen, "EditBeleg", QStringLiteral("Belegnummer"), "TextBeleg", 10, 28, 110, ziffern, rechts);
    EditDatum = edit(RectBuchungen, "EditDatum", QStringLiteral("Datum"), "TextDatum", 130, 28, 110,
                     QStringLiteral("1234567890."), rechts);
    // A typed thousands point is checked when the field is left: dropping it at once would read
    // "12.34" as 1234.
    EditBetrag = edit(RectBuchungen, "EditBetrag", QStringLiteral("Betrag"), "TextBetrag", 250, 28, 125,
                      QStringLiteral("1234567890,-+"), rechts, QStringLiteral("."));
    EditGegenkonto = edit(RectBuchungen, "EditGegenkonto", QStringLiteral("Gegenkonto"), "TextGegenkonto", 385, 28, 75,
                          QStringLiteral("0123456789"), rechts);
    // The row from the left: the voucher numbers the field takes, the last date of a year, the
    // largest amount with its sign (the field holds no thousands point), the last account.
    const int abstand = 10;
    // The fields are placed left to right, each 10 after the previous right edge. The voucher
    // field is sized for the largest int, which is 10 digits.
    int x = breiteSetzen(EditBeleg, abstand, {QString::number(std::numeric_limits<int>::max())}) + abstand;
    x = breiteSetzen(EditDatum, x, {formats::formatDate(QDate(2099, 12, 31))}) + abstand;
    x = breiteSetzen(EditBetrag, x, buchen::HoechstbetragTexte(false)) + abstand;
    x = breiteSetzen(EditGegenkonto, x, {QString::number(kontonummern::Eroeffnungskonto)});
    // The button stands 3 to the right of the counter-account field. Its y of 32 centres its 22
    // height on the field: 28 + (30 - 22) / 2 = 32.
    Button1Gegenkonto = new QPushButton(QStringLiteral("X"), RectBuchungen);
    Button1Gegenkonto->setObjectName(QStringLiteral("Button1Gegenkonto"));
    Button1Gegenkonto->setGeometry(x + 3, 32, 22, 22);
    Button1Gegenkonto->setFocusPolicy(Qt::NoFocus);
    // The account name takes the rest of the row; a long name takes a smaller type, and what
    // even that does not hold shows whole as the field's tooltip.
    x = Button1Gegenkonto->geometry().right() + 1 + 7;
    // The account name runs to 10 short of the block's right edge, whatever room the chained
    // fields leave for it.
    EditKontenbezeichnung = edit(RectBuchungen, "EditKontenbezeichnung", QStringLiteral("Kontenbezeichnung"),
                                 "TextKontenbezeichnung", x, 28, RectBuchungen->width() - abstand - x, QString(), links);
    // The account name is display only: it takes no focus, has no context menu and shows no text
    // cursor, and eventFilter swallows mouse clicks on it.
    EditKontenbezeichnung->setFocusPolicy(Qt::NoFocus);
    EditKontenbezeichnung->setContextMenuPolicy(Qt::NoContextMenu);
    EditKontenbezeichnung->setCursor(Qt::ArrowCursor);
    ui::einpassen(EditKontenbezeichnung, 10);
    // The remark field takes the full width of the second row, with a margin of 10 on each side.
    EditBemerkung = edit(RectBuchungen, "EditBemerkung", QStringLiteral("Bemerkung"), "TextBemerkung", abstand, 88,
                         RectBuchungen->width() - 2 * abstand, QString(), links);
    ui::vonVorneZeigen(EditKontenbezeichnung);
    // A hidden field without a caption that only carries the lock column of the current row.
    // BuchungFestgeschrieben reads its text, and every change of that text is forwarded as the
    // FestgeschriebenGeaendert signal.
    EditFestgeschrieben = edit(RectBuchungen, "EditFestgeschrieben", QString(), "", 10, 250, 100, QString(), links);
    EditFestgeschrieben->setVisible(false);
    connect(EditFestgeschrieben, &QLineEdit::textChanged, this, &TForm_Buchung_Frame_Haupt::FestgeschriebenGeaendert);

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
    // Collected per index and copied into the named members after the loop.
    QWidget* rects[4];
    QLabel* betraege[4];
    QLineEdit* anteile[4];
    for (int i = 0; i < 4; ++i) {
        const Panel& p = panels[i];
        auto* r = new QWidget(RectTop);
        r->setObjectName(QString::fromLatin1(p.name));
        r->resize(kPanelbreite, 81);
        faerben(r, ui::Linen);
        QLabel* titel = beschriftung(r, QString::fromLatin1(p.titelName), p.titel, 9, 3, 175);
        titel->setFont(ui::arial(9, true));
        // The caption's object name is the title name plus "Anteil", for example
        // "TextIdeellAnteil". The temporary byte array lives until edit has copied it with
        // fromLatin1.
        anteile[i] = edit(r, p.anteilName, QStringLiteral("Anteil %"),
                          (QString::fromLatin1(p.titelName) + QStringLiteral("Anteil")).toLatin1().constData(), 9, 44, 70,
                          ziffern, rechts);
        // The share holds 100 at most; the amount has the rest of the panel.
        const int betragX = breiteSetzen(anteile[i], 9, {QString::number(100)}) + 8;
        const int betragBreite = r->width() - 7 - betragX;
        beschriftung(r, QString::fromLatin1(p.titelName) + QStringLiteral("Betrag"), QStringLiteral("    Betrag"), betragX, 24,
                     betragBreite);
        QLabel* betrag = ui::plainLabel(QString(), r, QString::fromLatin1(p.betragName));
        betrag->setFont(ui::arial(13));
        betrag->setGeometry(betragX, 44, betragBreite, 30);
        betrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        betragZeigen(betrag, QStringLiteral("20"));
        rects[i] = r;
        betraege[i] = betrag;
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

    // Starts hidden, and ConnectFields hides it again on each return to display mode. anordnen
    // positions it relative to the panels.
    TextVerteilung = ui::plainLabel(QStringLiteral("noch zu verteilen: "), RectTop, QStringLiteral("TextVerteilung"));
    TextVerteilung->setFont(ui::arial(11));
    TextVerteilung->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textfarbe(TextVerteilung, Braunrot);
    TextVerteilung->setVisible(false);

    // The tab chain runs through the entry row, then the remark, then the four shares. The account
    // name, the lock field and the button take no focus and are left out of it.
    QWidget::setTabOrder(EditBeleg, EditDatum);
    QWidget::setTabOrder(EditDatum, EditBetrag);
    QWidget::setTabOrder(EditBetrag, EditGegenkonto);
    QWidget::setTabOrder(EditGegenkonto, EditBemerkung);
    QWidget::setTabOrder(EditBemerkung, EditIdeellAnteil);
    QWidget::setTabOrder(EditIdeellAnteil, EditWirtschaftlichAnteil);
    QWidget::setTabOrder(EditWirtschaftlichAnteil, EditZweckAnteil);
    QWidget::setTabOrder(EditZweckAnteil, EditVermoegenAnteil);

    // The button passes itself as the sender, in the same way the field handlers receive their
    // field.
    ui::verbinden(Button1Gegenkonto, &QPushButton::clicked, this, [this] { Button1GegenkontoClick(Button1Gegenkonto); });
}

// Every link created here reads from Query_BUCHUNGEN. StringGridBuch must already exist, which
// bauen guarantees through gitterBauen.
void TForm_Buchung_Frame_Haupt::verbindungenBauen()
{
    db::Query& q = m_dc.Query_BUCHUNGEN;
    LinkGridTo1Buchungen = new ui::GridLink(q, this);
    LinkGridTo1Buchungen->setObjectName(QStringLiteral("LinkGridTo1Buchungen"));
    LinkGridTo1Buchungen->anbinden(StringGridBuch);
    // a reset gives every column the width the link has for it; the texts are the frame's
    connect(LinkGridTo1Buchungen, &QAbstractItemModel::modelReset, this, &TForm_Buchung_Frame_Haupt::spaltenEinpassen);

    // Binds an edit to a column, with no formatting unless one is given.
    auto feld = [this, &q](const char* name, const char* spalte, QLineEdit* e, ui::Anzeigeformat format = {}) {
        auto* l = new ui::FeldLink(q, QString::fromLatin1(spalte), e, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFormat(std::move(format));
        return l;
    };
    // Binds a label to a column. By default the formatted text is set as the label's text, but a
    // caller can pass its own display function, as the amount labels do with betragZeigen.
    auto eigenschaft = [this, &q](const char* name, const char* spalte, QLabel* ziel, ui::Anzeigeformat format,
                                  void (*zeigen)(QLabel*, const QString&) = [](QLabel* l, const QString& t) { l->setText(t); }) {
        auto* l = new ui::FeldLink(q, QString::fromLatin1(spalte), ziel, [ziel, zeigen](const QString& t) { zeigen(ziel, t); }, this);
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
    LinkPropertyToFieldIdeellBetrag = eigenschaft("LinkPropertyToFieldIdeellBetrag", "I_BETRAG", TextIdeellBetrag2, mitVorzeichen, betragZeigen);
    LinkPropertyToFieldWirtschaftlichBetrag =
        eigenschaft("LinkPropertyToFieldWirtschaftlichBetrag", "W_BETRAG", TextWirtschaftlichBetrag2, mitVorzeichen, betragZeigen);
    LinkPropertyToFieldZweckBetrag = eigenschaft("LinkPropertyToFieldZweckBetrag", "Z_BETRAG", TextZweckBetrag2, mitVorzeichen, betragZeigen);
    LinkPropertyToFieldVermoegenBetrag =
        eigenschaft("LinkPropertyToFieldVermoegenBetrag", "V_BETRAG", TextVermogenBetrag2, mitVorzeichen, betragZeigen);
    LinkControlToFieldFestgeschrieben = feld("LinkControlToFieldFestgeschrieben", "FESTGESCHRIEBEN_VON", EditFestgeschrieben);
    // The running balance of the selected row, shown in the information band with thousands
    // points.
    LinkPropertyToFieldSaldoZeile = eigenschaft("LinkPropertyToFieldSaldoZeile", "TOT_LINE", TextSaldoZeileBetrag, mitTausenderpunkt);
}

// Every field link except the grid's. DisconnectFields, ConnectFields and
// BindSourceDB_BuchungenAktiv all switch links through this list, so a new link must be added here
// to follow mode changes.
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

// The ten edits whose read-only state follows the mode. EditFestgeschrieben is not among them and
// keeps its state.
QList<QLineEdit*> TForm_Buchung_Frame_Haupt::eingabefelder() const
{
    return {EditBeleg,        EditBemerkung,         EditBetrag,         EditDatum,
            EditGegenkonto,   EditIdeellAnteil,      EditKontenbezeichnung, EditVermoegenAnteil,
            EditWirtschaftlichAnteil, EditZweckAnteil};
}

// Centres the entry block in RectTop, with the left edge clamped to 0 when RectTop is narrower
// than 799. For example, a RectTop 1000 wide gives links 100 and origin x 167. Four panels then
// start at 100, 303, 506 and 709; with two areas they start at 305 and 508.
void TForm_Buchung_Frame_Haupt::anordnen()
{
    if (!m_gebaut)
        return;
    const int links = std::max(0, (RectTop->width() - RectBuchungen->width()) / 2);
    RectBuchungen->move(links, 0);
    // The panels stand relative to the block as designed, which begins as far into the wider
    // block as the first of four panels stands out of it.
    const int x = links - kPanelVier[0];
    const bool vier = m_vierBereiche;
    const int panelY = 128;
    RectIdeell->move(x + (vier ? kPanelVier[0] : kPanelZwei[0]), panelY);
    RectWirtschaftlich->move(x + (vier ? kPanelVier[1] : kPanelZwei[1]), panelY);
    RectZweck->move(x + kPanelVier[2], panelY);
    RectVermoegen->move(x + kPanelVier[3], panelY);
    // RectSaldeninfo covers the bottom 57 of RectTop, from y 248. The entry block is 281 high and
    // reaches into that strip, so raise keeps the band painted on top.
    TextVerteilung->setGeometry(x + 387, 214, 300, 24);
    RectSaldeninfo->setGeometry(0, RectTop->height() - 57, RectTop->width(), 57);
    RectSaldeninfo->raise();
    gitterAnordnen();
}

// The order of the checks matters. Mouse events on the account name are swallowed first. The
// program's key callbacks for the W and V shares come next. Then the field handlers run, and
// finally the layout is redone on resize.
bool TForm_Buchung_Frame_Haupt::eventFilter(QObject* watched, QEvent* e)
{
    // The account name is not clickable; the mouse only brings its tooltip.
    if (watched == EditKontenbezeichnung
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::MouseButtonDblClick))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // When a callback returns false, the key goes on to the default handling, not to
        // EditBelegKeyDown, because W and V are not in the gebunden list below.
        if (watched == EditVermoegenAnteil && VermoegenAnteilTaste && VermoegenAnteilTaste(key))
            return true;
        if (watched == EditWirtschaftlichAnteil && WirtschaftlichAnteilTaste && WirtschaftlichAnteilTaste(key))
            return true;
    }
    // The resize is only reported; the event still passes on.
    if (watched == RectBase && e->type() == QEvent::Resize)
        emit BasisGroesseGeaendert();
    auto* feld = qobject_cast<QLineEdit*>(watched);
    // Only edits inside this frame reach the Enter, Exit and key handlers.
    if (feld && feld->parentWidget() && isAncestorOf(feld)) {
        const QEvent::Type t = e->type();
        if (t == QEvent::FocusIn || t == QEvent::FocusOut) {
            // Another window coming up or going is no move between the fields.
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
            if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
                return QWidget::eventFilter(watched, e);
            // While m_zurueckIn is set, focus events of every other field pass through without
            // running their handlers, so only the returning field itself gets its Enter or Exit.
            if (m_zurueckIn && feld != m_zurueckIn)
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
            // The voucher, date and amount fields share one exit handler, and the four shares
            // share another. The remark field has no exit handler.
            if (feld == EditBeleg || feld == EditDatum || feld == EditBetrag)
                EditBelegExit(feld);
            else if (feld == EditGegenkonto)
                EditGegenkontoExit(feld);
            else if (feld == EditIdeellAnteil || feld == EditWirtschaftlichAnteil || feld == EditZweckAnteil
                     || feld == EditVermoegenAnteil)
                EditIdeellAnteilExit(feld);
        } else if (t == QEvent::KeyPress) {
            // The fields whose keys go to EditBelegKeyDown; the key is consumed only when that
            // handler returns true.
            const bool gebunden = feld == EditBeleg || feld == EditDatum || feld == EditBetrag || feld == EditGegenkonto
                                  || feld == EditBemerkung || feld == EditIdeellAnteil || feld == EditZweckAnteil;
            if (gebunden && EditBelegKeyDown(feld, static_cast<QKeyEvent*>(e)->key()))
                return true;
        }
    }
    // RectTop is relaid on show as well as on resize, because its width can change before the
    // first resize arrives.
    if (watched == RectTop && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        anordnen();
    if (watched == RectGridBase && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        gitterAnordnen();
    if (watched == StringGridBuch && e->type() == QEvent::Resize)
        gitterAnordnen();
    // The guard keeps column fitting from running while bauen is still creating the grid.
    if (m_gebaut && watched == StringGridBuch->viewport() && e->type() == QEvent::Resize)
        spaltenEinpassen();
    return QWidget::eventFilter(watched, e);
}

// Reads the area count from Kontext, shows or hides panels Z and V, relays the top and sets the
// grid width. It then rebuilds the grid's columns: 8 columns with two areas, 10 with four.
void TForm_Buchung_Frame_Haupt::PrepareScreen()
{
    m_vierBereiche = m_k.BooelanVierBereiche;
    for (QWidget* w : std::initializer_list<QWidget*>{RectZweck, RectVermoegen})
        w->setVisible(m_vierBereiche);
    anordnen();
    gitterbreiteSetzen();

    // The texts are laid out by the frame (spaltenEinpassen), the other columns hold their widest text.
    using S = ui::GridLink::Spalte;
    // The column index is the position in this vector, so istTextspalte and spaltenbreite must
    // count the columns in the same order, including the two area columns that appear only with
    // four areas.
    std::vector<S> spalten = {
        {QStringLiteral("BELEGNUMMER"), QString(), 0},
        {QStringLiteral("DATUM"), QString(), 0},
        {QStringLiteral("BETRAG"), QString(), 0, mitVorzeichen},
        {QStringLiteral("GEGENKONTONUMMER"), QString(), 0},
        {QStringLiteral("GEGENKONTOBEZEICHNUNG"), QString(), 0},
        {QStringLiteral("I_BETRAG"), QString(), 0, mitVorzeichen},
        {QStringLiteral("W_BETRAG"), QString(), 0, mitVorzeichen},
    };
    if (m_vierBereiche) {
        spalten.push_back({QStringLiteral("Z_BETRAG"), QString(), 0, mitVorzeichen});
        spalten.push_back({QStringLiteral("V_BETRAG"), QString(), 0, mitVorzeichen});
    }
    spalten.push_back({QStringLiteral("BEMERKUNG"), QString(), 0});
    // Only the non-text columns get a fixed width here. The text columns stay at 0 until
    // spaltenEinpassen hands them the room left over.
    for (int c = 0; c < int(spalten.size()); ++c)
        if (!istTextspalte(c))
            spalten[std::size_t(c)].breite = spaltenbreite(c);
    LinkGridTo1Buchungen->setSpalten(std::move(spalten));
    spaltenEinpassen();
    // Repaints the header so the owner-painted captions match the new column set.
    StringGridBuch->horizontalHeader()->viewport()->update();
}

// Because ConnectFields switches links to m_quelleAktiv, this also reports entry mode whenever the
// source is switched off.
bool TForm_Buchung_Frame_Haupt::Eingabemodus() const { return !LinkControlToFieldBeleg->active(); }

// DisconnectFields leaves the balance link running on purpose, so it has to be switched off
// separately here.
void TForm_Buchung_Frame_Haupt::AnzeigeTrennen()
{
    // the lock field's link is one of the display links
    DisconnectFields();
    LinkGridTo1Buchungen->setActive(false);
    // the query is read for other work now: its rows are not the view's
    LinkPropertyToFieldSaldoZeile->setActive(false);
}

// Decided from the text of the hidden lock field, which the link fills from FESTGESCHRIEBEN_VON.
bool TForm_Buchung_Frame_Haupt::BuchungFestgeschrieben() const { return festschreibung::istFestgeschrieben(EditFestgeschrieben->text()); }
// A long status takes a smaller type before it is cut: its end tells locked from not locked.
void TForm_Buchung_Frame_Haupt::StatusSetzen(const QString& text) { ui::gekuerzt(TextStatus1, text, 7); }
void TForm_Buchung_Frame_Haupt::BelegFokus() { EditBeleg->setFocus(); }
void TForm_Buchung_Frame_Haupt::ZweckAnteilFokus() { EditZweckAnteil->setFocus(Qt::TabFocusReason); }
bool TForm_Buchung_Frame_Haupt::VermoegenAnteilGrau() const { return istGrau(EditVermoegenAnteil); }
bool TForm_Buchung_Frame_Haupt::WirtschaftlichAnteilGrau() const { return istGrau(EditWirtschaftlichAnteil); }
int TForm_Buchung_Frame_Haupt::Basisbreite() const { return RectBase->width(); }
// A fixed width, so layout changes do not resize the grid.
void TForm_Buchung_Frame_Haupt::GitterbreiteSetzen(int breite) { StringGridBuch->setFixedWidth(breite); }

// The links go off before any field is written, and the fields are unlocked. The shares and the
// amount become 0, and the colours go back to black. The voucher, date, counter-account and remark
// fields keep the text they last showed until NeueBuchung or the caller fills them.
void TForm_Buchung_Frame_Haupt::DisconnectFields()
{
    // The running balance is no entry field: it goes on showing the selected row, which in
    // entry mode is the booking saved last.
    for (ui::FeldLink* l : anzeigeLinks())
        if (l != LinkPropertyToFieldSaldoZeile)
            l->setActive(false);
    for (QLineEdit* e : eingabefelder())
        e->setReadOnly(false);
    for (QLineEdit* e : {EditIdeellAnteil, EditKontenbezeichnung, EditVermoegenAnteil, EditWirtschaftlichAnteil, EditZweckAnteil})
        textfarbe(e, Qt::black);
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditZweckAnteil, EditVermoegenAnteil, EditBetrag})
        e->setText(QStringLiteral("0"));
    Button1Gegenkonto->setEnabled(true);
}

// The display links follow m_quelleAktiv, so while the source is off they stay off. The grid link
// is not touched here; letzteZeileZeigen switches it on again.
void TForm_Buchung_Frame_Haupt::ConnectFields()
{
    for (ui::FeldLink* l : anzeigeLinks())
        l->setActive(m_quelleAktiv);
    for (QLineEdit* e : eingabefelder())
        e->setReadOnly(true);
    Button1Gegenkonto->setEnabled(false);
    TextVerteilung->setVisible(false);
}

// Switching on only records the flag; the links resume with the next ConnectFields,
// letzteZeileZeigen or GegenkontoGitterAktiv. Switching off stops the grid and every display link
// at once.
void TForm_Buchung_Frame_Haupt::BindSourceDB_BuchungenAktiv(bool an)
{
    m_quelleAktiv = an;
    if (!an) {
        LinkGridTo1Buchungen->setActive(false);
        for (ui::FeldLink* l : anzeigeLinks())
            l->setActive(false);
    }
}

// Moves an active query to its last row before the grid link resumes, then scrolls there. With an
// empty grid, r is -1 and no scrolling happens.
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

// Everything is detached and the grid hidden before the query is reloaded. Afterwards the labels
// are refilled from m_k, the frame is reattached and returns to display mode on the last row. This
// happens even when the load failed; its result is only reported at the end.
void TForm_Buchung_Frame_Haupt::FinanzkontoWechseln()
{
    BindSourceDB_BuchungenAktiv(false);
    AnzeigeTrennen();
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

// Enters entry mode with the grid link off during the load. The grid and navigator stay disabled
// until VerbuchungAbschliessen enables them again. letzteZeileZeigen makes the grid show the
// narrowed rows, but the entry fields stay unbound.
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

// Fills the fields from the last voucher number and date stored in m_k, and zeroes the counter
// account and shares. StringBereich goes back to "A" because no counter account is known yet.
// AnteilAktualisieren recomputes the panels from these zeros.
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
    hinweisSetzen(HinweisBeleg);
    const Ergebnis e = kontoansicht::gegenkontenLaden(m_dc, m_k);
    StringBereich = QStringLiteral("A");
    StatusSetzen(QStringLiteral("Neue Buchung erfassen"));
    melden(e);
}

// Builds the full view again. The running balances are recomputed only when the view loaded, so e
// holds the first failure. The sort index and total are set in either case, and display mode
// returns on the last row.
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
    hinweisSetzen(HinweisErfassen);
    geduldSchliessen();
    melden(e);
}

// The loop runs only if the program has set it, but the account change follows in any case.
void TForm_Buchung_Frame_Haupt::Button_FinKtoWechselClick(QObject*)
{
    if (Finanzkontoschleife)
        Finanzkontoschleife();
    FinanzkontoWechseln();
}

// The picked account and its name are taken over only when the loop ends with the take-over token;
// otherwise the fields keep their old values.
void TForm_Buchung_Frame_Haupt::Button1GegenkontoClick(QObject*)
{
    if (Gegenkontoschleife)
        Gegenkontoschleife();
    if (m_k.StringAbbruchSteuerung == Token::Konto_Auswaelen_Kto_Uebernahme) {
        EditGegenkonto->setText(QString::number(m_k.IntegerUebergabeKto));
        EditKontenbezeichnung->setText(m_k.StringUebergabeKtoBezeichnung);
    }
    AnteilAktualisieren();
    // Focus goes into the counter-account field and straight on to the remark. Leaving the
    // counter-account field runs EditGegenkontoExit through the event filter, which checks the
    // account just taken over.
    EditGegenkonto->setFocus();
    EditBemerkung->setFocus();
}

// The grid follows the query only when both this request and the source flag are on.
void TForm_Buchung_Frame_Haupt::GegenkontoGitterAktiv(bool an) { LinkGridTo1Buchungen->setActive(an && m_quelleAktiv); }

// Stops the grid and remembers the key of the current row so NachKontenplan can return to it. The
// key is 0 when the query is inactive or empty.
void TForm_Buchung_Frame_Haupt::VorKontenplan()
{
    LinkGridTo1Buchungen->setActive(false);
    db::Query& q = m_dc.Query_BUCHUNGEN;
    m_gemerkterSchluessel = q.active() && !q.isEmpty() ? m_dc.Query_BUCHUNGENSCHLUESSEL->asInteger() : 0;
}

// Reloads the chart first. In change status, the view is reloaded and the remembered row selected
// again; when locate does not find it, the last row is used. Otherwise entry is prepared again.
void TForm_Buchung_Frame_Haupt::NachKontenplan()
{
    Ergebnis e = kontoansicht::gegenkontenLaden(m_dc, m_k);
    if (m_k.StringVerarbeitungsStatus == QStringLiteral("ändern")) {
        geduldZeigen();
        // A failing view load replaces the chart's result, even if that result had failed too.
        if (Ergebnis a = kontoansicht::kontoansichtLaden(m_dc, m_k); !a)
            e = a;
        kontoansicht::sortindexSetzen(m_dc, m_k);
        db::Query& q = m_dc.Query_BUCHUNGEN;
        if (q.active() && !q.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(m_gemerkterSchluessel))}))
            q.last();
        LinkGridTo1Buchungen->setActive(m_quelleAktiv);
        geduldSchliessen();
    } else {
        // VerbuchungVorbereiten resets the amount to 0 through DisconnectFields, so the typed
        // amount is saved here and put back afterwards.
        const QString betrag = EditBetrag->text();
        VerbuchungVorbereiten();
        EditBetrag->setText(betrag);
    }
    melden(e);
}
