/*
 * Binds a db::Query to Qt widgets: GridLink copies the query's rows into a table model as display
 * strings, FeldLink copies one field of the current record into a target, and ListenKopf paints
 * the dark red column header. Both links add a listener to the query when built and remove it when
 * destroyed, so the query must outlive them. GridLink keeps the view's current row and the query's
 * record in step both ways; m_eigeneBewegung makes it ignore the events its own moves cause. While
 * the query is editing, a full reload is put off through m_veraltet until it browses again.
 */
#include "platform/ui_db/GridLink.h"

#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <typeinfo>

namespace ui {

namespace {

// Qt's cells with a tooltip of the whole text where the column cuts it.
class GanzerTextTipp : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only tooltip requests on a valid cell are taken over: the whole text shows when
    // gekuerzterZelltext reports the cell cut, otherwise any tip still showing is hidden; true
    // ends the handling in both cases.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (e->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(e, view, option, index);
        const QString ganz = gekuerzterZelltext(view, index);
        if (ganz.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(e->globalPos(), ganz, view->viewport(), option.rect);
        return true;
    }
};

} // namespace

// Returns the whole text only when it is wider than the room the cell leaves, and an empty string
// otherwise. Example: a cell 100 pixels wide with a focus frame margin of 3 gives rand 4 and platz
// 100 - 8 - 1 = 91; a text 95 pixels wide is returned, one 90 pixels wide is not.
QString gekuerzterZelltext(const QAbstractItemView* view, const QModelIndex& index)
{
    const QString text = index.data().toString();
    if (text.isEmpty())
        return QString();
    // the room Qt's cells leave beside their text, on either side, and the grid's line
    const QStyle* stil = view->style();
    const int rand = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int platz = view->visualRect(index).width() - 2 * rand - 1;
    return view->fontMetrics().horizontalAdvance(text) > platz ? text : QString();
}

// The listener sends every query event to ereignis; its handle is kept for the destructor.
GridLink::GridLink(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent)
    , m_query(query)
{
    m_listener = m_query.addListener([this](db::QueryEvent e) { ereignis(e); });
}

GridLink::~GridLink()
{
    m_query.removeListener(m_listener);
}

// The new columns go to neuLaden, which rebuilds the rows from them or puts that off while the
// query edits.
void GridLink::setSpalten(std::vector<Spalte> spalten)
{
    m_spalten = std::move(spalten);
    neuLaden();
}

void GridLink::anbinden(QTableView* view)
{
    m_view = view;
    // The view gets its selection model from setModel, so the connection to currentRowChanged
    // below must come after it.
    view->setModel(this);
    // a view that paints its cells itself shows its tooltips itself
    if (QAbstractItemDelegate* d = view->itemDelegate(); d && typeid(*d) == typeid(QStyledItemDelegate))
        view->setItemDelegate(new GanzerTextTipp(view));
    breitenSetzen();
    // moving the query posts the row in hand, which may be refused
    verbinden(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
              [this](const QModelIndex& aktuell, const QModelIndex&) { ansichtGewechselt(aktuell); });
    // a reset gives the view a fresh selection model only when the model changes; keep both in step
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        breitenSetzen();
        auswahlNachziehen();
    });
    // Selects the query's current record at once, since no query event has moved it yet.
    auswahlNachziehen();
}

// An unchanged state does nothing; otherwise neuLaden reads all rows when on and empties the grid
// when off, because it then reads nothing.
void GridLink::setActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    neuLaden();
}

int GridLink::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_zeilen.size());
}

int GridLink::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sichtbar.size());
}

// Only display text is served; a row with fewer strings than visible columns shows empty cells.
QVariant GridLink::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const QStringList& zeile = m_zeilen[index.row()];
    return index.column() < zeile.size() ? zeile[index.column()] : QString();
}

// The section goes through m_sichtbar to its column: with m_sichtbar {0, 2}, section 1 shows the
// third column's title.
QVariant GridLink::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QVariant();
    return m_spalten[m_sichtbar[section]].titel;
}

Qt::ItemFlags GridLink::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Events are ignored while the link is off or is itself moving the query. Changed rows reload
// everything only in browse state; during an edit just the current row is patched. A state change
// back to browse catches up a reload that was put off. Scrolling moves the selection and announces
// zeileGewechselt.
void GridLink::ereignis(db::QueryEvent e)
{
    if (!m_active || m_eigeneBewegung)
        return;
    const bool browse = m_query.state() == db::DataSetState::Browse;
    switch (e) {
    case db::QueryEvent::Opened:
    case db::QueryEvent::Closed:
        neuLaden();
        break;
    case db::QueryEvent::RowsChanged:
        if (browse)
            neuLaden();
        else
            aktuelleZeileNachtragen();
        break;
    case db::QueryEvent::RowChanged:
        aktuelleZeileNachtragen();
        break;
    case db::QueryEvent::StateChanged:
        if (browse && m_veraltet)
            neuLaden();
        break;
    case db::QueryEvent::Scrolled:
        auswahlNachziehen();
        emit zeileGewechselt();
        break;
    }
}

// A column whose field the query lacks stays visible with empty cells; only a field found and
// marked invisible hides it. Example: columns A, B, C with B invisible give m_sichtbar {0, 2}.
void GridLink::spaltenAufloesen()
{
    m_sichtbar.clear();
    for (std::size_t i = 0; i < m_spalten.size(); ++i) {
        const db::Field* f = m_query.findField(m_spalten[i].feld);
        if (!f || f->visible())
            m_sichtbar.push_back(static_cast<int>(i));
    }
}

// One string per visible column from the current record, through the column's format function when
// it has one.
QStringList GridLink::zeileLesen() const
{
    QStringList zeile;
    for (int i : m_sichtbar) {
        db::Field* f = m_query.findField(m_spalten[i].feld);
        if (!f)
            zeile << QString();
        else
            zeile << (m_spalten[i].format ? m_spalten[i].format(*f) : f->asString());
    }
    return zeile;
}

void GridLink::neuLaden()
{
    std::vector<QStringList> zeilen;
    const bool lesen = m_active && m_query.active();
    if (lesen && m_query.state() != db::DataSetState::Browse) {
        // walking the rows would post the row being edited; read it when the edit is over
        m_veraltet = true;
        return;
    }
    // The reset starts only after the early return, so a reload that is put off leaves the model
    // untouched.
    beginResetModel();
    spaltenAufloesen();
    if (lesen) {
        const int rec = m_query.recNo();
        // The walk below moves the query, which would reach ereignis and reload again; the flag
        // stops that.
        m_eigeneBewegung = true;
        m_query.disableControls();
        for (m_query.first(); !m_query.eof(); m_query.next())
            zeilen.push_back(zeileLesen());
        // A record number above 0 is restored after the walk, otherwise the query goes to its
        // first record.
        if (rec > 0)
            m_query.setRecNo(rec);
        else
            m_query.first();
        m_query.enableControls();
        m_eigeneBewegung = false;
    }
    m_zeilen = std::move(zeilen);
    m_veraltet = false;
    endResetModel();
    if (lesen)
        emit zeileGewechselt();
}

// Patches the model from the current record instead of walking all rows: with an unchanged count,
// row recNo - 1 is reread; with one more record at a position up to the old end, a row is inserted
// there; anything else reloads in browse state or is put off. Example: 10 rows and the query on
// record 4 of 11 insert row 3.
void GridLink::aktuelleZeileNachtragen()
{
    if (!m_query.active())
        return;
    const int r = m_query.recNo() - 1;
    const int n = m_query.recordCount();
    const int alt = static_cast<int>(m_zeilen.size());
    if (r >= 0 && r < alt && n == alt) {
        m_zeilen[r] = zeileLesen();
        emit dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)));
    } else if (r >= 0 && r <= alt && n == alt + 1) {
        beginInsertRows(QModelIndex(), r, r);
        m_zeilen.insert(m_zeilen.begin() + r, zeileLesen());
        endInsertRows();
        // The insert shifts the rows below, so the selection is set again to the query's record.
        auswahlNachziehen();
    } else if (m_query.state() == db::DataSetState::Browse) {
        neuLaden();
    } else {
        m_veraltet = true;
    }
}

// Only columns with a positive width are sized; the others keep the view's width.
void GridLink::breitenSetzen()
{
    if (!m_view)
        return;
    for (int c = 0; c < columnCount(); ++c)
        if (m_spalten[m_sichtbar[c]].breite > 0)
            m_view->setColumnWidth(c, m_spalten[m_sichtbar[c]].breite);
}

// Maps the 1-based record number to the 0-based row and selects it, or clears the selection when
// there is no such row. The flag stops the currentRowChanged this causes from moving the query
// back, and its earlier value is restored rather than cleared.
void GridLink::auswahlNachziehen()
{
    if (!m_view || !m_view->selectionModel())
        return;
    const int r = m_query.active() ? m_query.recNo() - 1 : -1;
    const bool vorher = m_eigeneBewegung;
    m_eigeneBewegung = true;
    if (r >= 0 && r < rowCount()) {
        const QModelIndex i = index(r, 0);
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(i);
    } else {
        m_view->selectionModel()->clearSelection();
    }
    m_eigeneBewegung = vorher;
}

// Moves the query only when the picked row differs from its record, so a change that came from the
// query itself goes no further.
void GridLink::ansichtGewechselt(const QModelIndex& aktuell)
{
    if (m_eigeneBewegung || !m_active || !aktuell.isValid() || !m_query.active())
        return;
    if (m_query.recNo() != aktuell.row() + 1)
        m_query.setRecNo(aktuell.row() + 1); // the query tells its listeners, this grid among them
}

FeldLink::FeldLink(db::Query& query, const QString& feld, QLineEdit* edit, QObject* parent)
    : FeldLink(query, feld, edit, [edit](const QString& t) { edit->setText(t); }, parent)
{
}

// m_ziel only has to be non-null; the text reaches the target through setzen. Every query event
// except StateChanged rewrites it.
FeldLink::FeldLink(db::Query& query, const QString& feld, QObject* ziel, std::function<void(const QString&)> setzen,
                   QObject* parent)
    : QObject(parent)
    , m_query(query)
    , m_feld(feld)
    , m_ziel(ziel)
    , m_setzen(std::move(setzen))
{
    m_listener = m_query.addListener([this](db::QueryEvent e) {
        if (e != db::QueryEvent::StateChanged)
            uebertragen();
    });
}

FeldLink::~FeldLink()
{
    m_query.removeListener(m_listener);
}

// Turning on writes the current value at once; turning off only stops updates and leaves the
// target as it is.
void FeldLink::setActive(bool on)
{
    m_active = on;
    if (on)
        uebertragen();
}

// A closed or empty query, or a missing field, writes an empty string; otherwise the value goes
// through m_format when one is set.
void FeldLink::uebertragen()
{
    if (!m_active || !m_ziel)
        return;
    db::Field* f = m_query.active() && !m_query.isEmpty() ? m_query.findField(m_feld) : nullptr;
    m_setzen(!f ? QString() : m_format ? m_format(*f) : f->asString());
    emit aktualisiert();
}

// Installs itself as the view's horizontal header, in the view's font at 13 points, with sections
// that neither react to clicks nor highlight.
ListenKopf::ListenKopf(QTableView* view)
    : QHeaderView(Qt::Horizontal, view)
{
    setObjectName(QStringLiteral("ListenKopf"));
    QFont f = view->font();
    f.setPointSize(13);
    setFont(f);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    view->setHorizontalHeader(this);
}

// Each section is painted here rather than by the style: a dark red fill and white text inset 2
// pixels on either side; save and restore keep the painter unchanged for the next section.
void ListenKopf::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, DarkRed);
    painter->setPen(Qt::white);
    painter->setFont(font());
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

} // namespace ui
