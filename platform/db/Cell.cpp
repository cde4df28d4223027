/*
 * Turns query values into 16-byte cells and back, keeping texts and timestamps in the store's
 * vectors and putting their index into the cell. Texts are looked up per column so that a repeated
 * text gets the index of its first copy, until that column proves to hold mostly distinct texts.
 * beginRows must size the per-column state before make is called, or texts of columns beyond it
 * are always appended. clear invalidates the index of every cell made before it.
 */
#include "platform/db/Cell.h"

#include "platform/base/Overloaded.h"

namespace db {

namespace {

// A three-way result built from operator< alone; two doubles where either is NaN give 0.
template <typename T> int order(const T& x, const T& y) { return x < y ? -1 : (y < x ? 1 : 0); }

// An invalid time maps to -1, below every valid millisecond count, so it sorts before all valid
// times and matches only another invalid one.
qint64 clock(const QTime& t) { return t.isValid() ? t.msecsSinceStartOfDay() : -1; }

} // namespace

void CellStore::clear()
{
    m_texts = {};
    m_stamps = {};
    m_seen = {};
}

void CellStore::beginRows(std::size_t columns)
{
    // Only grows, so the look-up state of existing columns is kept across calls.
    if (m_seen.size() < columns)
        m_seen.resize(columns);
}

quint32 CellStore::keep(QString&& text, std::size_t column)
{
    // an empty text is kept apart: a null and an empty QString count as equal keys
    if (column < m_seen.size() && !m_seen[column].off && !text.isEmpty()) {
        Seen& s = m_seen[column];
        // The count includes texts already seen, which is what the ratio below is measured
        // against.
        ++s.texts;
        const auto it = s.where.constFind(text);
        if (it != s.where.constEnd())
            return *it;
        // a column of mostly distinct texts (the booking texts) is not worth the look-up
        if (s.where.size() >= 64 && s.where.size() * 4 > qsizetype(s.texts)) {
            s.off = true;
            s.where = {};
        } else {
            s.where.insert(text, quint32(m_texts.size()));
        }
    }
    // An empty text, a column outside m_seen and a stopped column all take this path and get a new
    // index every time.
    m_texts.push_back(std::move(text));
    return quint32(m_texts.size() - 1);
}

Cell CellStore::make(QString&& text, std::size_t column)
{
    Cell c;
    c.kind = Cell::Text;
    c.u.ref = keep(std::move(text), column);
    return c;
}

// Numbers, amounts, dates and times are stored inside the cell; texts go through keep, and
// timestamps are appended without any sharing.
Cell CellStore::make(const Value& v, std::size_t column)
{
    Cell c;
    std::visit(Overloaded{
                   [&](std::monostate) { c.kind = Cell::Null; },
                   [&](qint64 i) {
                       c.kind = Cell::Int;
                       c.u.i = i;
                   },
                   [&](double d) {
                       c.kind = Cell::Float;
                       c.u.d = d;
                   },
                   [&](const QString& s) {
                       c.kind = Cell::Text;
                       // keep takes an rvalue, so the caller's text is copied first.
                       c.u.ref = keep(QString(s), column);
                   },
                   [&](Money m) {
                       c.kind = Cell::Amount;
                       c.u.i = m.raw();
                   },
                   [&](const QDate& d) {
                       c.kind = Cell::Day;
                       c.u.i = d.toJulianDay();
                   },
                   [&](const QTime& t) {
                       c.kind = Cell::Clock;
                       c.u.i = clock(t);
                   },
                   [&](const QDateTime& dt) {
                       c.kind = Cell::Stamp;
                       m_stamps.push_back(dt);
                       c.u.ref = quint32(m_stamps.size() - 1);
                   },
               },
               v);
    return c;
}

Value CellStore::value(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Null: return std::monostate{};
    case Cell::Int: return c.u.i;
    case Cell::Float: return c.u.d;
    case Cell::Text: return m_texts[c.u.ref];
    case Cell::Amount: return Money::fromRaw(c.u.i);
    case Cell::Day: return QDate::fromJulianDay(c.u.i);
    // The -1 of an invalid time is passed on to fromMSecsSinceStartOfDay unchanged.
    case Cell::Clock: return QTime::fromMSecsSinceStartOfDay(int(c.u.i));
    case Cell::Stamp: return m_stamps[c.u.ref];
    }
    // Reached only for a kind value outside the enum.
    return std::monostate{};
}

bool CellStore::same(const Cell& a, const Cell& b) const
{
    // Cells of different kinds never match, so Int 1 and Float 1.0 are not the same.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Cell::Null: return true;
    case Cell::Float: return a.u.d == b.u.d;
    // The same index is a shortcut. Otherwise the texts are compared, since equal texts are stored
    // twice when they come from different columns or after the look-up stopped.
    case Cell::Text: return a.u.ref == b.u.ref || m_texts[a.u.ref] == m_texts[b.u.ref];
    case Cell::Stamp: return m_stamps[a.u.ref] == m_stamps[b.u.ref];
    // Int, Amount, Day and Clock all compare their stored integer.
    default: return a.u.i == b.u.i;
    }
}

bool CellStore::same(const Cell& a, const Value& b) const
{
    // Compares against a Value directly, without making a cell or touching the stores.
    return std::visit(Overloaded{
                          [&](std::monostate) { return a.kind == Cell::Null; },
                          [&](qint64 i) { return a.kind == Cell::Int && a.u.i == i; },
                          [&](double d) { return a.kind == Cell::Float && a.u.d == d; },
                          [&](const QString& s) { return a.kind == Cell::Text && m_texts[a.u.ref] == s; },
                          [&](Money m) { return a.kind == Cell::Amount && a.u.i == m.raw(); },
                          [&](const QDate& d) { return a.kind == Cell::Day && a.u.i == d.toJulianDay(); },
                          [&](const QTime& t) { return a.kind == Cell::Clock && a.u.i == clock(t); },
                          [&](const QDateTime& dt) { return a.kind == Cell::Stamp && m_stamps[a.u.ref] == dt; },
                      },
                      b);
}

int CellStore::compare(const Cell& a, const Cell& b) const
{
    // Kinds order by their index, and Null is 0.
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1; // NULL first
    switch (a.kind) {
    case Cell::Null: return 0;
    case Cell::Float: return order(a.u.d, b.u.d);
    // QString::compare is case-sensitive and orders by UTF-16 code units.
    case Cell::Text: return a.u.ref == b.u.ref ? 0 : m_texts[a.u.ref].compare(m_texts[b.u.ref]);
    case Cell::Stamp: return order(m_stamps[a.u.ref], m_stamps[b.u.ref]);
    default: return order(a.u.i, b.u.i);
    }
}

} // namespace db
