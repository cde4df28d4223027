#pragma once

// The compact form of the values a query keeps in its cache. Internal to platform/db.

#include "platform/db/Value.h"

#include <QHash>
#include <vector>

namespace db {

// One cached value in 16 bytes: numbers, amounts, dates and times in place; texts and
// timestamps as a reference into the query's store. The kind is the index the value has in
// Value, so that cells of different kinds order as their values do (NULL first).
struct Cell {
    enum Kind : quint8 { Null = 0, Int = 1, Float = 2, Text = 3, Amount = 4, Day = 5, Clock = 6, Stamp = 7 };
    union Payload {
        qint64 i;  // Int, Amount (raw), Day (Julian day), Clock (ms since midnight, -1 invalid)
        double d;  // Float
        quint32 ref; // Text, Stamp: place in the store
    };
    Payload u{0};
    Kind kind = Null;
};
static_assert(sizeof(Cell) == 16);
template <Cell::Kind K, class T> constexpr bool kindHolds = std::is_same_v<std::variant_alternative_t<K, Value>, T>;
static_assert(std::variant_size_v<Value> == 8 && kindHolds<Cell::Null, std::monostate> && kindHolds<Cell::Int, qint64>
                  && kindHolds<Cell::Float, double> && kindHolds<Cell::Text, QString> && kindHolds<Cell::Amount, Money>
                  && kindHolds<Cell::Day, QDate> && kindHolds<Cell::Clock, QTime> && kindHolds<Cell::Stamp, QDateTime>,
              "a cell's kind is the index of its value's alternative");

// The texts and timestamps of a query's cached rows. Equal texts of one column are mostly kept
// once (an account name on every booking of the account). Cleared with the cache.
class CellStore {
public:
    void clear();
    // Sized for the columns of the rows to come; forgets what equal texts were seen.
    void beginRows(std::size_t columns);

    Cell make(const Value& v, std::size_t column);
    Cell make(QString&& text, std::size_t column);
    Value value(const Cell& c) const;
    const QString& text(const Cell& c) const { return m_texts[c.u.ref]; }

    // As sameValue and detail::compareValues do it for the values of the cells.
    bool same(const Cell& a, const Cell& b) const;
    bool same(const Cell& a, const Value& b) const;
    int compare(const Cell& a, const Cell& b) const;

private:
    quint32 keep(QString&& text, std::size_t column);

    std::vector<QString> m_texts;
    std::vector<QDateTime> m_stamps;
    // per column: where each text seen so far is kept, until the column proves to hold mostly
    // distinct texts
    struct Seen {
        QHash<QString, quint32> where;
        quint32 texts = 0;
        bool off = false;
    };
    std::vector<Seen> m_seen;
};

} // namespace db
