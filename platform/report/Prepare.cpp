/*
 * Turns a template and its data sets into prepared pages in two stages. compile binds every field
 * name to a column of a Slot, gives each expression a type, registers each aggregate in m_aggs and
 * collects German errors without stopping; check ends there. run then reads the named fields of
 * every data set, arranges each data band (filter, sort, group ranges), paginates the bands into
 * Instances per page, and only then evaluates the texts, so page counts and sums are known by
 * then. Running sums, sums and fitted font sizes are computed lazily and cached inside the Engine.
 */
#include "platform/report/Prepare.h"

#include "platform/base/Formate.h"
#include "platform/base/Overloaded.h"
#include "platform/report/Textlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace report {

namespace {

using expr::Op;

// Types of compiled expressions; Bool exists only at compile time, since comparisons and logic
// yield qint64 1 or 0 at run time.
enum class T { Null, Int, Money, Float, Text, Date, Time, Bool };

// German names of the types, for the error messages.
QString typeText(T t)
{
    switch (t) {
    case T::Null: return QStringLiteral("leer");
    case T::Int: return QStringLiteral("Ganzzahl");
    case T::Money: return QStringLiteral("Betrag");
    case T::Float: return QStringLiteral("Kommazahl");
    case T::Text: return QStringLiteral("Text");
    case T::Date: return QStringLiteral("Datum");
    case T::Time: return QStringLiteral("Uhrzeit");
    case T::Bool: return QStringLiteral("Bedingung");
    }
    return QString();
}

// FieldType has no Bool, so no field is typed Bool.
T typeOfField(FieldType f)
{
    switch (f) {
    case FieldType::Text: return T::Text;
    case FieldType::Integer: return T::Int;
    case FieldType::Money: return T::Money;
    case FieldType::Float: return T::Float;
    case FieldType::Date: return T::Date;
    case FieldType::Time: return T::Time;
    }
    return T::Null;
}

// The type of a run-time value; a qint64 shows as Int even when it came from a comparison.
T typeOfValue(const FieldValue& v)
{
    return std::visit(Overloaded{
                          [](std::monostate) { return T::Null; },
                          [](qint64) { return T::Int; },
                          [](Money) { return T::Money; },
                          [](double) { return T::Float; },
                          [](const QString&) { return T::Text; },
                          [](const QDate&) { return T::Date; },
                          [](const QTime&) { return T::Time; },
                      },
                      v);
}

// A Bool result is an integer 0 or 1, so it takes part in arithmetic and sums as one: (a > b) + 1
// is an Int.
bool isIntLike(T t) { return t == T::Int || t == T::Bool; }

FieldValue zeroOf(T t)
{
    switch (t) {
    case T::Int:
    case T::Bool: return qint64(0);
    case T::Money: return Money();
    case T::Float: return 0.0;
    case T::Text: return QString();
    default: return {};
    }
}

// A compiled expression: names bound to the read rows, types known.
struct CNode {
    Op op = Op::Literal;
    T type = T::Null;
    FieldValue literal;
    int slot = -1, col = -1; // Field
    int agg = -1;            // aggregates: index into Engine::m_aggs
    // For IIF the operands are condition, then-branch and else-branch, in that order.
    std::vector<CNode> args;
};

// A piece of an object text: either a literal or a compiled expression with its format.
struct CPiece {
    QString literal;
    bool isExpr = false;
    CNode node;
    expr::Format format = expr::Format::Default;
};

struct CObject {
    const Object* obj = nullptr;
    std::vector<CPiece> pieces;
    // Index into m_styles; equal styles of several objects share one index.
    int style = 0;
};

struct CBand {
    const Band* band = nullptr;
    std::vector<CObject> objects;
    bool grows = false; // a text of it may make it taller
};

struct CGroup {
    CNode key;
    // outlined and outline decide whether a group header adds an outline entry and with which
    // text.
    bool outlined = true;
    std::vector<CPiece> outline;
    CBand header;
    std::optional<CBand> footer;
};

// A half-open range of positions: {2, 5} covers positions 2, 3 and 4.
struct Range {
    int begin = 0, end = 0; // positions in the data band's order
};

struct CData {
    const DataBand* src = nullptr;
    // Index into m_slots, -1 when the data set does not exist; such a band is skipped by
    // compileData and arrange.
    int slot = -1;
    std::optional<CNode> filter;
    std::vector<std::pair<int, bool>> sort; // column, descending
    std::vector<CGroup> groups;
    CBand detail;
    // After reading:
    std::vector<int> order;                 // row indices of the slot, filtered and sorted
    // The ranges of each level follow one another without gaps and cover every position; an inner
    // range never crosses the boundary of an outer one.
    std::vector<std::vector<Range>> ranges; // per group level
    std::vector<std::vector<int>> groupAt;  // per level: the group of each position
};

// A data set as the report reads it: only the fields the template names.
struct Slot {
    DataSet* set = nullptr;
    std::vector<int> fields; // index in set->fields()
    std::vector<T> types;
    std::vector<std::vector<FieldValue>> rows;
    std::vector<FieldValue> current; // the source's current row, for fields outside its data bands
    // Only slots of data bands have all their rows read; the others supply only their current row.
    bool inDataBand = false;

    // Returns the column of a field of the data set, appending it when new: the first use of
    // BETRAG adds column 0, every later use finds 0 again. The type is recorded only on the
    // append.
    int column(int field, T type)
    {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] == field)
                return static_cast<int>(i);
        }
        fields.push_back(field);
        types.push_back(type);
        return static_cast<int>(fields.size()) - 1;
    }
};

// One entry per aggregate occurrence in the template, so two RUNSUMs over the same band keep
// separate running states.
struct Aggregate {
    Op op = Op::Sum;
    // Index into m_data.
    int data = 0;
    int level = -1; // -1: the whole data band
    T type = T::Int;
    // Running sum: where it stands.
    int runBegin = -1, runLast = -1;
    FieldValue acc;
};

// Header makes a running sum stop before the row in hand; Detail and Footer include it.
enum class Role { Outside, Header, Detail, Footer };

// Where an expression stands.
struct Place {
    BandKind kind = BandKind::Title;
    int data = -1;
    int level = -1;
    // The template line, for the messages.
    int line = 0;
};

// The context of an evaluation: data and pos name a position in m_data[data].order, not a raw row;
// page is 1-based and pages the total.
struct Ctx {
    int data = -1;
    int pos = -1;
    Role role = Role::Outside;
    int page = 0, pages = 0;
};

// A band placed on a page; y is its top in millimetres from the top of the page.
struct Instance {
    const CBand* band = nullptr;
    BandKind kind = BandKind::Title;
    int data = -1;
    int level = -1;
    int pos = -1;
    Role role = Role::Outside;
    double y = 0;
    const CGroup* group = nullptr; // group headers, for the outline
    // Bands that grow: how much taller, and per object how far down and how much taller.
    double extra = 0;
    // Both are indexed like the band's objects and stay empty when nothing grew.
    std::vector<double> shift {}, growth {};
};

// ---------------------------------------------------------------------------------------------

bool truthy(const FieldValue& v)
{
    // Empty values, zero numbers and amounts, empty texts and invalid dates or times count as
    // false.
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](qint64 i) { return i != 0; },
                          [](Money m) { return !m.isZero(); },
                          [](double d) { return d != 0; },
                          [](const QString& s) { return !s.isEmpty(); },
                          [](const QDate& d) { return d.isValid(); },
                          [](const QTime& t) { return t.isValid(); },
                      },
                      v);
}

Money asMoney(const FieldValue& v)
{
    // An integer converts through Money::fromEuros; any other type gives a zero amount.
    if (const auto* m = std::get_if<Money>(&v))
        return *m;
    if (const auto* i = std::get_if<qint64>(&v))
        return Money::fromEuros(*i);
    return Money();
}

double asDouble(const FieldValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    return 0;
}

// Only integers, which include the results of comparisons; an amount or a decimal gives 0.
qint64 asInt(const FieldValue& v)
{
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    return 0;
}

// A value in the type the compiler gave its expression (an integer where an amount is due).
FieldValue asType(const FieldValue& v, T type)
{
    // Needed for IIF, whose branches may differ in type: in IIF(c, 1, Buchungen.BETRAG) typed
    // Money, the integer 1 comes out as Money::fromEuros(1). Empty values stay empty.
    if (isNull(v))
        return v;
    switch (type) {
    case T::Int: return asInt(v);
    case T::Money: return asMoney(v);
    case T::Float: return asDouble(v);
    default: return v;
    }
}

// a + b or a - b for operands whose types the compiler accepted; an empty operand counts as
// the zero of the result type, two empty operands give an empty result.
FieldValue arith(const FieldValue& a, const FieldValue& b, T type, bool minus)
{
    // Example: empty + 5 as Int gives 0 + 5 = 5, and empty + 'x' as Text gives "x".
    if (isNull(a) && isNull(b))
        return {};
    switch (type) {
    case T::Int: return minus ? asInt(a) - asInt(b) : asInt(a) + asInt(b);
    case T::Money: return minus ? asMoney(a) - asMoney(b) : asMoney(a) + asMoney(b);
    case T::Float: return minus ? asDouble(a) - asDouble(b) : asDouble(a) + asDouble(b);
    case T::Text: {
        const QString* sa = std::get_if<QString>(&a);
        const QString* sb = std::get_if<QString>(&b);
        return (sa ? *sa : QString()) + (sb ? *sb : QString());
    }
    default: return {};
    }
}

// -1, 0, 1 for values of comparable types; an empty value as the zero of the other's type.
int compareValues(const FieldValue& a, const FieldValue& b)
{
    const T ta = typeOfValue(a), tb = typeOfValue(b);
    // The first operand's type decides, or the second's when the first is empty: empty against 5
    // compares 0 with 5 and gives -1.
    const T t = ta == T::Null ? tb : ta;
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (t) {
    case T::Null: return 0;
    case T::Int:
        // An integer against an amount compares as amounts, against a decimal as doubles.
        if (tb == T::Money)
            return cmp(asMoney(a), asMoney(b));
        if (tb == T::Float)
            return cmp(asDouble(a), asDouble(b));
        return cmp(asInt(a), asInt(b));
    case T::Money: return cmp(asMoney(a), asMoney(b));
    case T::Float: return cmp(asDouble(a), asDouble(b));
    case T::Text: {
        const QString* sa = std::get_if<QString>(&a);
        const QString* sb = std::get_if<QString>(&b);
        // Texts compare with regard to case here, unlike in sortCompare.
        return cmp(QString::compare(sa ? *sa : QString(), sb ? *sb : QString()), 0);
    }
    case T::Date: {
        const QDate* da = std::get_if<QDate>(&a);
        const QDate* db = std::get_if<QDate>(&b);
        // An empty date counts as Julian day 0, an empty time as -1, before midnight.
        const qint64 ja = da && da->isValid() ? da->toJulianDay() : 0;
        const qint64 jb = db && db->isValid() ? db->toJulianDay() : 0;
        return cmp(ja, jb);
    }
    case T::Time: {
        const QTime* xa = std::get_if<QTime>(&a);
        const QTime* xb = std::get_if<QTime>(&b);
        return cmp(xa && xa->isValid() ? xa->msecsSinceStartOfDay() : -1, xb && xb->isValid() ? xb->msecsSinceStartOfDay() : -1);
    }
    default: return 0;
    }
}

// The sort order of rows: empty values first, texts without regard to case (rows that differ
// only in case keep the order of the source).
int sortCompare(const FieldValue& a, const FieldValue& b)
{
    // An empty value sorts before any other; two empty values are equal.
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b) ? 0 : (isNull(a) ? -1 : 1);
    if (const QString* sa = std::get_if<QString>(&a)) {
        const QString* sb = std::get_if<QString>(&b);
        // The sign of QString::compare is reduced to -1, 0 or 1; a text against a non-text counts
        // as equal.
        const int c = sb ? QString::compare(*sa, *sb, Qt::CaseInsensitive) : 0;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return compareValues(a, b);
}

QString groupThousands(qint64 v)
{
    const bool neg = v < 0;
    // Negating v + 1 before adding one keeps the smallest qint64 from overflowing: its magnitude
    // 2^63 is formed in unsigned arithmetic.
    const QString digits = QString::number(neg ? -(v + 1) + 1ULL : static_cast<quint64>(v));
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A dot goes before each digit that starts a group of three counted from the right:
        // 1234567 has 7 digits, dots before index 1 and 4, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return neg ? QLatin1Char('-') + out : out;
}

QString formatValue(const FieldValue& v, expr::Format f)
{
    using expr::Format;
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [&](qint64 i) {
                              // Int groups thousands, Money and Currency show an integer as an
                              // amount; other formats give the plain number.
                              if (f == Format::Int)
                                  return groupThousands(i);
                              if (f == Format::Money)
                                  return Money::fromEuros(i).toString();
                              if (f == Format::Currency)
                                  return formats::formatCurrency(Money::fromEuros(i));
                              return QString::number(i);
                          },
                          [&](Money m) { return f == Format::Currency ? formats::formatCurrency(m) : m.toString(); },
                          [&](double d) {
                              // A whole double within ±1e15 prints without decimals, 3.0 as "3";
                              // the bound keeps the cast to qint64 in range. Others use
                              // formatNumber with two places, grouped only for the Int format.
                              if (d == static_cast<double>(static_cast<qint64>(d)) && d > -1e15 && d < 1e15)
                                  return f == Format::Int ? groupThousands(static_cast<qint64>(d))
                                                          : QString::number(static_cast<qint64>(d));
                              return formats::formatNumber(d, 2, f == Format::Int);
                          },
                          [](const QString& s) { return s; },
                          [](const QDate& d) { return formats::formatDate(d); },
                          [](const QTime& t) { return formats::formatTime(t); },
                      },
                      v);
}

// ---------------------------------------------------------------------------------------------

class Engine {
public:
    // The Engine keeps references to the template and the data sets, which must outlive it; the
    // options are copied.
    Engine(const Template& t, const DataSets& sets, const PrepareOptions& o) : m_t(t), m_sets(sets), m_opt(o) {}

    // Every error is collected and compiling goes on, so one pass reports all of them; an empty
    // list means the template compiled.
    QStringList compile()
    {
        // All CData entries exist before anything compiles, because compileAggregate looks at the
        // slot of every data band.
        m_data.reserve(m_t.data.size());
        for (const DataBand& d : m_t.data) {
            CData cd;
            cd.src = &d;
            m_data.push_back(std::move(cd));
        }
        // Data sets of the data bands first, so that aggregates find their band.
        for (std::size_t i = 0; i < m_t.data.size(); ++i) {
            const DataBand& d = m_t.data[i];
            DataSet* set = m_sets.find(d.dataset);
            if (!set) {
                error(d.line, QStringLiteral("Die Datenquelle „%1“ gibt es nicht.").arg(d.dataset));
                continue;
            }
            m_data[i].slot = slotOf(set);
            m_slots[static_cast<std::size_t>(m_data[i].slot)].inDataBand = true;
        }
        // Bands outside data bands compile with data -1 and level -1.
        if (m_t.title)
            m_title = compileBand(*m_t.title, {BandKind::Title, -1, -1, 0});
        if (m_t.pageHeader)
            m_pageHeader = compileBand(*m_t.pageHeader, {BandKind::PageHeader, -1, -1, 0});
        for (std::size_t i = 0; i < m_t.data.size(); ++i)
            compileData(static_cast<int>(i));
        if (m_t.summary)
            m_summary = compileBand(*m_t.summary, {BandKind::Summary, -1, -1, 0});
        if (m_t.pageFooter)
            m_pageFooter = compileBand(*m_t.pageFooter, {BandKind::PageFooter, -1, -1, 0});
        return m_errors;
    }

    // Must follow a compile without errors. The steps depend on this order: arrange needs the
    // rows, paginate the ranges, and evaluate the final page count.
    bool run(PreparedReport& out, QString* error)
    {
        out = PreparedReport();
        out.pageWidth = m_t.pageWidth;
        out.pageHeight = m_t.pageHeight;
        out.landscape = m_t.landscape;
        // Styles are copied now and again at the end, since evaluate adds styles for shrunk texts.
        out.styles = m_styles;
        if (!read(error))
            return false;
        for (std::size_t i = 0; i < m_data.size(); ++i)
            arrange(m_data[i]);
        paginate();
        evaluate(out);
        out.styles = m_styles; // with the smaller sizes of fitted texts
        return true;
    }

private:
    const Template& m_t;
    const DataSets& m_sets;
    PrepareOptions m_opt;
    QStringList m_errors;
    std::vector<Slot> m_slots;
    std::vector<CData> m_data;
    std::vector<Aggregate> m_aggs;
    std::vector<Style> m_styles;
    std::optional<CBand> m_title, m_pageHeader, m_summary, m_pageFooter;
    std::vector<std::vector<Instance>> m_pages;
    // Keyed by aggregate index and the begin and end of the range summed.
    std::map<std::tuple<int, int, int>, FieldValue> m_sumCache;
    // Sizes are keyed in half points: 9.0 and 9.2 pt both give 18 and share one measure.
    std::map<std::pair<int, int>, FontMeasure> m_measures; // style, half points

    // Messages read "Zeile N: ...", with the template line of the object or band.
    void error(int line, const QString& what) { m_errors << QStringLiteral("Zeile %1: %2").arg(line).arg(what); }

    // One slot per DataSet object, so every name of a data set shares its columns and rows.
    int slotOf(DataSet* set)
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].set == set)
                return static_cast<int>(i);
        }
        Slot s;
        s.set = set;
        m_slots.push_back(std::move(s));
        return static_cast<int>(m_slots.size()) - 1;
    }

    // Equal styles share one index; a shrunk size becomes a new style.
    int styleOf(const Style& s)
    {
        for (std::size_t i = 0; i < m_styles.size(); ++i) {
            if (m_styles[i] == s)
                return static_cast<int>(i);
        }
        m_styles.push_back(s);
        return static_cast<int>(m_styles.size()) - 1;
    }

    // --- compiling ----------------------------------------------------------------------------

    std::optional<CNode> compileNode(const expr::Node& n, const Place& at)
    {
        // On an error the message is recorded and nullopt returned; the caller drops the node.
        CNode c;
        c.op = n.op;
        switch (n.op) {
        case Op::Literal:
            c.literal = n.literal;
            c.type = typeOfValue(n.literal);
            return c;
        case Op::Field: {
            DataSet* set = m_sets.find(n.dataset);
            if (!set) {
                error(at.line, QStringLiteral("Die Datenquelle „%1“ gibt es nicht.").arg(n.dataset));
                return std::nullopt;
            }
            const int f = set->fieldIndex(n.field);
            if (f < 0) {
                error(at.line, QStringLiteral("Das Feld „%1“ gibt es in der Datenquelle „%2“ nicht.").arg(n.field, set->name()));
                return std::nullopt;
            }
            // A field of a data set without a data band still gets a slot; it then reads that
            // slot's current row.
            c.slot = slotOf(set);
            c.type = typeOfField(set->fields()[static_cast<std::size_t>(f)].type);
            c.col = m_slots[static_cast<std::size_t>(c.slot)].column(f, c.type);
            return c;
        }
        case Op::PageNo:
        case Op::PageCount:
            c.type = T::Int;
            return c;
        case Op::Today:
            c.type = T::Date;
            return c;
        case Op::Sum:
        case Op::Count:
        case Op::RunSum:
            return compileAggregate(n, at);
        default:
            break;
        }
        // Operands compile first; one failing operand fails the whole node.
        for (const expr::Node& a : n.args) {
            auto ca = compileNode(a, at);
            if (!ca)
                return std::nullopt;
            c.args.push_back(std::move(*ca));
        }
        const T a = c.args[0].type;
        // Null stands for the missing second operand of a unary operator.
        const T b = c.args.size() > 1 ? c.args[1].type : T::Null;
        switch (n.op) {
        case Op::Add:
        case Op::Sub: {
            const QString sign = n.op == Op::Add ? QStringLiteral("+") : QStringLiteral("-");
            // Int with Int gives Int; Money or Float with itself or an Int gives that type; Text
            // only with Text and only for +; Bool counts as Int. An amount plus a Kommazahl field
            // is refused, an amount plus 1 is Money.
            if (isIntLike(a) && isIntLike(b))
                c.type = T::Int;
            else if ((a == T::Money && (b == T::Money || isIntLike(b))) || (isIntLike(a) && b == T::Money))
                c.type = T::Money;
            else if ((a == T::Float && (b == T::Float || isIntLike(b))) || (isIntLike(a) && b == T::Float))
                c.type = T::Float;
            else if (n.op == Op::Add && a == T::Text && b == T::Text)
                c.type = T::Text;
            else {
                error(at.line, QStringLiteral("„%1“ passt nicht zwischen %2 und %3.").arg(sign, typeText(a), typeText(b)));
                return std::nullopt;
            }
            return c;
        }
        case Op::Neg:
            if (!isIntLike(a) && a != T::Money && a != T::Float) {
                error(at.line, QStringLiteral("Vor %1 passt kein „-“.").arg(typeText(a)));
                return std::nullopt;
            }
            // Negating a Bool gives an Int.
            c.type = a == T::Bool ? T::Int : a;
            return c;
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Le:
        case Op::Gt:
        case Op::Ge: {
            // A date compares with a text literal written as a date.
            for (int i = 0; i < 2; ++i) {
                CNode& self = c.args[static_cast<std::size_t>(i)];
                const CNode& other = c.args[static_cast<std::size_t>(1 - i)];
                // A text literal facing a Date is parsed at compile time, so the run compares two
                // dates.
                if (other.type == T::Date && self.op == Op::Literal && self.type == T::Text) {
                    const auto d = formats::parseDate(std::get<QString>(self.literal));
                    if (!d) {
                        error(at.line, QStringLiteral("„%1“ ist kein Datum (TT.MM.JJJJ).").arg(std::get<QString>(self.literal)));
                        return std::nullopt;
                    }
                    self.literal = *d;
                    self.type = T::Date;
                }
            }
            const T x = c.args[0].type, y = c.args[1].type;
            const bool numeric = (isIntLike(x) || x == T::Money || x == T::Float) && (isIntLike(y) || y == T::Money || y == T::Float);
            const bool moneyAndFloat = (x == T::Money && y == T::Float) || (x == T::Float && y == T::Money);
            // Numbers compare with one another except an amount with a decimal; all other types
            // only with their own, so Text against Date is refused unless the text was a literal
            // turned into a date above.
            if ((numeric && !moneyAndFloat) || x == y) {
                c.type = T::Bool;
                return c;
            }
            error(at.line, QStringLiteral("%1 und %2 lassen sich nicht vergleichen.").arg(typeText(x), typeText(y)));
            return std::nullopt;
        }
        case Op::And:
        case Op::Or:
        case Op::Not:
            // Any operand type is accepted; truthy decides at run time.
            c.type = T::Bool;
            return c;
        case Op::If: {
            const T x = c.args[1].type, y = c.args[2].type;
            // An empty branch takes the other's type and Bool becomes Int: IIF(c, 'Buchung',
            // 'Buchungen') is Text, IIF(c, 1, an amount) is Money.
            if (x == y || y == T::Null)
                c.type = x == T::Bool ? T::Int : x;
            else if (x == T::Null)
                c.type = y == T::Bool ? T::Int : y;
            else if (isIntLike(x) && isIntLike(y))
                c.type = T::Int;
            else if ((x == T::Money && isIntLike(y)) || (isIntLike(x) && y == T::Money))
                c.type = T::Money;
            else if ((x == T::Float && isIntLike(y)) || (isIntLike(x) && y == T::Float))
                c.type = T::Float;
            else {
                error(at.line, QStringLiteral("In IIF passen %1 und %2 nicht zusammen.").arg(typeText(x), typeText(y)));
                return std::nullopt;
            }
            return c;
        }
        default:
            return std::nullopt;
        }
    }

    std::optional<CNode> compileAggregate(const expr::Node& n, const Place& at)
    {
        const QString fname = n.op == Op::Sum ? QStringLiteral("SUM") : n.op == Op::Count ? QStringLiteral("COUNT") : QStringLiteral("RUNSUM");
        Aggregate agg;
        agg.op = n.op;
        // Which group or data band it sums over.
        if (!n.scope.isEmpty()) {
            // Names are looked up through the data bands in template order, a band's own name
            // before its groups, without regard to case; the first match wins.
            bool found = false;
            for (std::size_t d = 0; d < m_t.data.size() && !found; ++d) {
                if (m_t.data[d].name.compare(n.scope, Qt::CaseInsensitive) == 0) {
                    agg.data = static_cast<int>(d);
                    agg.level = -1;
                    found = true;
                }
                for (std::size_t g = 0; g < m_t.data[d].groups.size() && !found; ++g) {
                    if (m_t.data[d].groups[g].name.compare(n.scope, Qt::CaseInsensitive) == 0) {
                        agg.data = static_cast<int>(d);
                        agg.level = static_cast<int>(g);
                        found = true;
                    }
                }
            }
            if (!found) {
                error(at.line, QStringLiteral("Eine Gruppe oder einen Datenbereich „%1“ gibt es nicht.").arg(n.scope));
                return std::nullopt;
            }
            // A named group is reachable only inside its data band: from the detail, or from a
            // header or footer of that group or one nested in it. A named data band (level -1) may
            // be used anywhere.
            if (agg.level >= 0) {
                const bool inside = at.data == agg.data
                    && (at.kind == BandKind::Detail
                        || ((at.kind == BandKind::GroupHeader || at.kind == BandKind::GroupFooter) && at.level >= agg.level));
                if (!inside) {
                    error(at.line, QStringLiteral("%1 über die Gruppe „%2“ steht außerhalb dieser Gruppe.").arg(fname, n.scope));
                    return std::nullopt;
                }
            }
        } else if (at.kind == BandKind::GroupHeader || at.kind == BandKind::GroupFooter) {
            // Without a name in a group header or footer: the group of that band.
            agg.data = at.data;
            agg.level = at.level;
        } else if (at.kind == BandKind::Detail) {
            agg.data = at.data;
            agg.level = -1;
        } else {
            // Outside the data bands: the first data band over the data set of its first field.
            std::vector<const expr::Node*> fields;
            if (!n.args.empty())
                expr::collectFields(n.args[0], fields);
            // COUNT() without a field takes the first data band; SUM(Buchungen.BETRAG) in the
            // summary takes the first data band whose slot holds the data set Buchungen.
            int found = -1;
            if (fields.empty()) {
                if (!m_t.data.empty())
                    found = 0;
            } else if (DataSet* set = m_sets.find(fields[0]->dataset)) {
                for (std::size_t d = 0; d < m_data.size() && found < 0; ++d) {
                    if (m_data[d].slot >= 0 && m_slots[static_cast<std::size_t>(m_data[d].slot)].set == set)
                        found = static_cast<int>(d);
                }
            }
            if (found < 0) {
                error(at.line, fields.empty()
                                   ? QStringLiteral("Zu %1 fehlt ein Datenbereich.").arg(fname)
                                   : QStringLiteral("Zu %1 fehlt ein Datenbereich über „%2“.").arg(fname, fields[0]->dataset));
                return std::nullopt;
            }
            agg.data = found;
            agg.level = -1;
        }
        CNode c;
        c.op = n.op;
        // COUNT is an Int and compiles no operand.
        if (n.op == Op::Count) {
            c.type = T::Int;
        } else {
            auto arg = compileNode(n.args[0], at);
            if (!arg)
                return std::nullopt;
            if (!isIntLike(arg->type) && arg->type != T::Money && arg->type != T::Float) {
                error(at.line, QStringLiteral("%1 braucht Beträge oder Zahlen, nicht %2.").arg(fname, typeText(arg->type)));
                return std::nullopt;
            }
            // The result takes the operand's type, a Bool operand summed as Int.
            c.type = arg->type == T::Bool ? T::Int : arg->type;
            c.args.push_back(std::move(*arg));
        }
        agg.type = c.type;
        // The node keeps the index of its own Aggregate.
        c.agg = static_cast<int>(m_aggs.size());
        m_aggs.push_back(agg);
        return c;
    }

    // A failing expression is left out; its error is already in m_errors, so prepare refuses the
    // template and check reports it.
    std::vector<CPiece> compilePieces(const std::vector<expr::Piece>& pieces, const Place& at)
    {
        std::vector<CPiece> out;
        for (const expr::Piece& p : pieces) {
            CPiece c;
            c.format = p.format;
            if (!p.expr) {
                c.literal = p.literal;
            } else {
                auto n = compileNode(*p.expr, at);
                if (!n)
                    continue;
                c.isExpr = true;
                c.node = std::move(*n);
            }
            out.push_back(std::move(c));
        }
        return out;
    }

    CBand compileBand(const Band& b, Place at)
    {
        CBand c;
        c.band = &b;
        // The band's own kind overrides the caller's.
        at.kind = b.kind;
        for (const Object& o : b.objects) {
            CObject co;
            co.obj = &o;
            co.style = styleOf(o.style);
            at.line = o.line;
            co.pieces = compilePieces(o.pieces, at);
            // One growing object makes the whole band a growing band.
            c.grows = c.grows || o.grow;
            c.objects.push_back(std::move(co));
        }
        return c;
    }

    void compileData(int index)
    {
        CData& cd = m_data[static_cast<std::size_t>(index)];
        const DataBand& d = *cd.src;
        // Its data set was missing; compile has reported it already.
        if (cd.slot < 0)
            return;
        // Compiling may add slots: keep the data set, not a reference into m_slots.
        DataSet* set = m_slots[static_cast<std::size_t>(cd.slot)].set;
        // The filter compiles as if it stood in the detail, so an unnamed aggregate in it belongs
        // to this data band.
        Place at {BandKind::Detail, index, -1, d.line};
        if (d.filter) {
            cd.filter = compileNode(*d.filter, at);
        }
        for (const DataBand::SortKey& k : d.sort) {
            const int f = set->fieldIndex(k.field);
            if (f < 0) {
                error(d.line, QStringLiteral("Das Feld „%1“ zum Sortieren gibt es in der Datenquelle „%2“ nicht.").arg(k.field, set->name()));
                // An unknown sort field is reported and skipped; the other keys still apply.
                continue;
            }
            const T type = typeOfField(set->fields()[static_cast<std::size_t>(f)].type);
            cd.sort.emplace_back(m_slots[static_cast<std::size_t>(cd.slot)].column(f, type), k.descending);
        }
        for (std::size_t g = 0; g < d.groups.size(); ++g) {
            const Group& grp = d.groups[g];
            CGroup cg;
            Place gat {BandKind::GroupHeader, index, static_cast<int>(g), grp.line};
            // A key that fails leaves cg.key an empty literal; the error is recorded.
            if (auto key = compileNode(grp.key, gat))
                cg.key = std::move(*key);
            cg.outline = compilePieces(grp.outline, gat);
            cg.outlined = grp.outlined;
            cg.header = compileBand(grp.header, gat);
            // The footer compiles with its own kind and line, so an unnamed aggregate there
            // belongs to the same group.
            if (grp.footer)
                cg.footer = compileBand(*grp.footer, {BandKind::GroupFooter, index, static_cast<int>(g), grp.footer->line});
            cd.groups.push_back(std::move(cg));
        }
        cd.detail = compileBand(d.detail, {BandKind::Detail, index, -1, d.detail.line});
    }

    // --- reading ------------------------------------------------------------------------------

    bool read(QString* error)
    {
        // Each slot is read once: data-band slots fully, the others only at their current row.
        for (Slot& s : m_slots) {
            DataSet& set = *s.set;
            s.current.assign(s.fields.size(), FieldValue());
            if (!set.isOpen()) {
                if (!set.openAllowed())
                    continue; // a closed source that may not be opened shows no rows
                // A failing open stops the whole run with a German message.
                if (!set.open()) {
                    if (error)
                        *error = QStringLiteral("Die Datenquelle „%1“ kann nicht geöffnet werden.").arg(set.name());
                    return false;
                }
            }
            // The current row is taken before any rewinding, so fields outside data bands show the
            // row the source stood on; at the end of the data they stay empty.
            if (!set.eof()) {
                for (std::size_t c = 0; c < s.fields.size(); ++c)
                    s.current[c] = set.value(s.fields[c]);
            }
            if (!s.inDataBand)
                continue;
            // The position is restored after reading, so the source ends where it stood.
            const std::int64_t mark = set.position();
            set.first();
            while (!set.eof()) {
                // Each row holds only the named fields, in column order.
                std::vector<FieldValue> row(s.fields.size());
                for (std::size_t c = 0; c < s.fields.size(); ++c)
                    row[c] = set.value(s.fields[c]);
                s.rows.push_back(std::move(row));
                set.next();
            }
            set.setPosition(mark);
        }
        return true;
    }

    void arrange(CData& cd)
    {
        if (cd.slot < 0)
            return;
        const Slot& slot = m_slots[static_cast<std::size_t>(cd.slot)];
        const int n = static_cast<int>(slot.rows.size());
        // The index of this data band from its place in m_data; cd must be an element of it.
        const int self = static_cast<int>(&cd - m_data.data());
        cd.order.clear();
        cd.order.reserve(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) {
            // The filter sees the raw row index, since the order is still being built and eval
            // would index cd.order.
            if (cd.filter && !truthy(evalRow(*cd.filter, cd, r)))
                continue;
            cd.order.push_back(r);
        }
        if (!cd.sort.empty()) {
            // Stable, so rows equal in every key keep the source order; a descending key turns
            // around, which also puts empty values last.
            std::stable_sort(cd.order.begin(), cd.order.end(), [&](int a, int b) {
                for (const auto& [col, desc] : cd.sort) {
                    const int c = sortCompare(slot.rows[static_cast<std::size_t>(a)][static_cast<std::size_t>(col)],
                                              slot.rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(col)]);
                    if (c != 0)
                        return desc ? c > 0 : c < 0;
                }
                return false;
            });
        }
        // Groups: a new group starts where its key changes or an outer group starts.
        const int count = static_cast<int>(cd.order.size());
        cd.ranges.assign(cd.groups.size(), {});
        cd.groupAt.assign(cd.groups.size(), std::vector<int>(static_cast<std::size_t>(count)));
        std::vector<FieldValue> last(cd.groups.size());
        // With two levels, keys (A,x), (A,y), (B,y) give [0,2) and [2,3) at level 0 and [0,1),
        // [1,2), [2,3) at level 1: position 2 starts a new inner group although y repeats, because
        // its outer group starts.
        for (int p = 0; p < count; ++p) {
            bool outerStarted = p == 0;
            for (std::size_t g = 0; g < cd.groups.size(); ++g) {
                // The key evaluates at position p with role Outside and may read fields of the
                // row.
                Ctx ctx;
                ctx.data = self;
                ctx.pos = p;
                FieldValue key = eval(cd.groups[g].key, ctx);
                // Compares the variants as values; position 0 always starts a group.
                const bool starts = outerStarted || !(key == last[g]);
                if (starts) {
                    if (!cd.ranges[g].empty())
                        cd.ranges[g].back().end = p;
                    // The end stays count until the next group of the level closes it.
                    cd.ranges[g].push_back({p, count});
                    outerStarted = true;
                }
                last[g] = std::move(key);
                cd.groupAt[g][static_cast<std::size_t>(p)] = static_cast<int>(cd.ranges[g].size()) - 1;
            }
        }
    }

    // The value of an expression with the slot's raw row r in hand (filters, before ordering).
    FieldValue evalRow(const CNode& n, const CData& cd, int r)
    {
        // Fields of the band's own slot come from raw row r, others from their slot's current row.
        if (n.op == Op::Field) {
            const Slot& s = m_slots[static_cast<std::size_t>(n.slot)];
            if (n.slot == cd.slot)
                return s.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(n.col)];
            return s.current[static_cast<std::size_t>(n.col)];
        }
        if (n.op == Op::Literal)
            return n.literal;
        if (n.op == Op::Today)
            return m_opt.today;
        // Other nodes evaluate every operand first and combine them in apply.
        std::vector<FieldValue> a;
        a.reserve(n.args.size());
        for (const CNode& x : n.args)
            a.push_back(evalRow(x, cd, r));
        return apply(n, a);
    }

    FieldValue apply(const CNode& n, const std::vector<FieldValue>& a)
    {
        // Comparisons and logic yield qint64 1 or 0.
        switch (n.op) {
        case Op::Add: return arith(a[0], a[1], n.type, false);
        case Op::Sub: return arith(a[0], a[1], n.type, true);
        // Negation is zero minus the operand in the result type: -5 as Int is 0 - 5, and an empty
        // operand gives 0.
        case Op::Neg: return arith(zeroOf(n.type), a[0], n.type, true);
        case Op::Eq: return qint64(compareValues(a[0], a[1]) == 0);
        case Op::Ne: return qint64(compareValues(a[0], a[1]) != 0);
        case Op::Lt: return qint64(compareValues(a[0], a[1]) < 0);
        case Op::Le: return qint64(compareValues(a[0], a[1]) <= 0);
        case Op::Gt: return qint64(compareValues(a[0], a[1]) > 0);
        case Op::Ge: return qint64(compareValues(a[0], a[1]) >= 0);
        case Op::And: return qint64(truthy(a[0]) && truthy(a[1]));
        case Op::Or: return qint64(truthy(a[0]) || truthy(a[1]));
        case Op::Not: return qint64(!truthy(a[0]));
        // Here both branches have been evaluated already.
        case Op::If: return asType(truthy(a[0]) ? a[1] : a[2], n.type);
        default: return {};
        }
    }

    // --- evaluating -------------------------------------------------------------------------------

    FieldValue eval(const CNode& n, const Ctx& ctx)
    {
        switch (n.op) {
        case Op::Literal: return n.literal;
        case Op::Field: {
            const Slot& s = m_slots[static_cast<std::size_t>(n.slot)];
            // Inside a data band a field of its slot reads the row at pos through order; every
            // other case reads the slot's current row.
            if (ctx.data >= 0 && ctx.pos >= 0) {
                const CData& cd = m_data[static_cast<std::size_t>(ctx.data)];
                if (cd.slot == n.slot)
                    return s.rows[static_cast<std::size_t>(cd.order[static_cast<std::size_t>(ctx.pos)])][static_cast<std::size_t>(n.col)];
            }
            return s.current[static_cast<std::size_t>(n.col)];
        }
        case Op::PageNo: return qint64(ctx.page);
        case Op::PageCount: return qint64(ctx.pages);
        case Op::Today: return m_opt.today;
        case Op::Sum:
        case Op::Count:
        case Op::RunSum: return aggregate(n, ctx);
        // Only the chosen branch is evaluated, so aggregates in the other are not computed.
        case Op::If: return asType(eval(n.args[truthy(eval(n.args[0], ctx)) ? 1 : 2], ctx), n.type);
        default: break;
        }
        std::vector<FieldValue> a;
        a.reserve(n.args.size());
        for (const CNode& x : n.args)
            a.push_back(eval(x, ctx));
        return apply(n, a);
    }

    FieldValue aggregate(const CNode& n, const Ctx& ctx)
    {
        Aggregate& agg = m_aggs[static_cast<std::size_t>(n.agg)];
        // agg.data may differ from ctx.data, for sums over another band or outside any band.
        const CData& cd = m_data[static_cast<std::size_t>(agg.data)];
        const int count = static_cast<int>(cd.order.size());
        Range range {0, count};
        const bool inBand = ctx.data == agg.data && ctx.pos >= 0;
        // A group aggregate needs a position in its own data band; anywhere else it yields the
        // zero of its type.
        if (agg.level >= 0) {
            if (!inBand)
                return zeroOf(agg.type);
            const auto& at = cd.groupAt[static_cast<std::size_t>(agg.level)];
            range = cd.ranges[static_cast<std::size_t>(agg.level)][static_cast<std::size_t>(at[static_cast<std::size_t>(ctx.pos)])];
        }
        // COUNT is the size of the range and evaluates nothing.
        if (n.op == Op::Count)
            return qint64(range.end - range.begin);
        // The operand evaluates at each position of the aggregate's band with role Outside; page
        // numbers pass through.
        Ctx row;
        row.data = agg.data;
        row.page = ctx.page;
        row.pages = ctx.pages;
        if (n.op == Op::Sum) {
            // The same occurrence over the same range is summed once, as when it stands in every
            // row of its group.
            const auto key = std::make_tuple(n.agg, range.begin, range.end);
            if (auto it = m_sumCache.find(key); it != m_sumCache.end())
                return it->second;
            FieldValue acc = zeroOf(agg.type);
            for (int p = range.begin; p < range.end; ++p) {
                row.pos = p;
                acc = arith(acc, eval(n.args[0], row), agg.type, false);
            }
            m_sumCache.emplace(key, acc);
            return acc;
        }
        // Running sum up to the row in hand; a group header counts the rows before its group.
        int last = range.end - 1;
        if (inBand)
            last = ctx.role == Role::Header ? ctx.pos - 1 : ctx.pos;
        last = std::clamp(last, range.begin - 1, range.end - 1);
        // The state restarts when the range changes or the position goes back, as when pagination
        // has measured a growing text and the pages are evaluated afterwards; moving forward adds
        // only the new rows.
        if (agg.runBegin != range.begin || last < agg.runLast) {
            agg.runBegin = range.begin;
            agg.runLast = range.begin - 1;
            agg.acc = zeroOf(agg.type);
        }
        for (int p = agg.runLast + 1; p <= last; ++p) {
            row.pos = p;
            agg.acc = arith(agg.acc, eval(n.args[0], row), agg.type, false);
        }
        agg.runLast = last;
        return agg.acc;
    }

    // --- fitting texts -----------------------------------------------------------------------------

    static bool fits(const Object& o) { return o.kind == Object::Text && (o.shrinkPt > 0 || o.maxLines > 0 || o.grow); }

    const FontMeasure& measureAt(int style, double sizePt)
    {
        // The map keeps each FontMeasure at a stable address, so the returned reference stays
        // valid as more sizes are added.
        const auto key = std::make_pair(style, static_cast<int>(std::lround(sizePt * 2)));
        auto it = m_measures.find(key);
        if (it == m_measures.end()) {
            Style st = m_styles[static_cast<std::size_t>(style)];
            st.sizePt = sizePt;
            it = m_measures.emplace(key, FontMeasure(st)).first;
        }
        return it->second;
    }

    FittedText fit(const CObject& co, const QString& text, double height, bool grow)
    {
        const Object& o = *co.obj;
        FitRequest box;
        box.width = o.w;
        box.height = height;
        box.minSizePt = o.shrinkPt;
        box.maxLines = o.maxLines;
        box.grow = grow;
        // fitText may try several sizes down to shrinkPt; the callback hands it a measure for
        // each.
        return fitText(text, m_styles[static_cast<std::size_t>(co.style)], box,
                       [&](double size) -> const FontMeasure& { return measureAt(co.style, size); });
    }

    // How much a band that grows becomes taller here: each growing text by its lines, the
    // objects below one (and beside it) moved down by as much.
    void grow(Instance& inst, const Ctx& ctx)
    {
        const CBand& b = *inst.band;
        // Nothing grows in a band of zero or negative height.
        if (!b.grows || b.band->height <= 0)
            return;
        const std::size_t n = b.objects.size();
        inst.shift.assign(n, 0);
        inst.growth.assign(n, 0);
        // The most one object may grow: the page's inner height less page header, page footer and
        // the band itself, so the band still fits an empty page. With 297 mm, margins of 20 mm, a
        // header of 15, a footer of 10 and a band of 8 mm, room is 224 mm.
        const double room = m_t.pageHeight - m_t.marginTop - m_t.marginBottom - (m_pageFooter ? m_t.pageFooter->height : 0)
            - (m_pageHeader ? m_t.pageHeader->height : 0) - b.band->height;
        for (std::size_t i = 0; i < n; ++i) {
            const Object& o = *b.objects[i].obj;
            if (!o.grow)
                continue;
            // The text is measured here, during pagination, with growing allowed; its growth is
            // the fitted height minus the box height.
            const double need = fit(b.objects[i], textOf(b.objects[i].pieces, ctx, nullptr), o.h, true).height - o.h;
            inst.growth[i] = std::clamp(need, 0.0, std::max(room, 0.0));
        }
        // Objects in the order of their tops; a growing text pushes what starts below its box.
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t c) {
            return b.objects[a].obj->y < b.objects[c].obj->y;
        });
        for (std::size_t a = 0; a < n; ++a) {
            const Object& below = *b.objects[order[a]].obj;
            // Min and max keep the horizontal extent right for negative widths.
            const double left = std::min(below.x, below.x + below.w), right = std::max(below.x, below.x + below.w);
            for (std::size_t c = 0; c < a; ++c) {
                const std::size_t i = order[c];
                const Object& above = *b.objects[i].obj;
                // Only growing objects whose bottom lies at or above this one's top push it, and
                // only when they overlap it horizontally (1e-6 tolerance).
                if (inst.growth[i] <= 0 || below.y < above.y + above.h - 1e-6)
                    continue;
                if (right <= above.x + 1e-6 || left >= above.x + above.w - 1e-6) // not under it
                    continue;
                // Shifts chain: if A grows by 4 and B below it grows by 3, an object C below both
                // moves by max(0 + 4, 4 + 3) = 7.
                inst.shift[order[a]] = std::max(inst.shift[order[a]], inst.shift[i] + inst.growth[i]);
            }
        }
        // The band becomes taller by the largest shift plus growth of any object.
        for (std::size_t i = 0; i < n; ++i)
            inst.extra = std::max(inst.extra, inst.shift[i] + inst.growth[i]);
        // Empty vectors mark an instance that did not grow; evaluate then uses the template
        // positions.
        if (inst.extra <= 0) {
            inst.shift.clear();
            inst.growth.clear();
        }
    }

    // --- pagination -----------------------------------------------------------------------------

    struct Cursor {
        // The next free top in millimetres from the top of the page.
        double y = 0;
        bool content = false; // something besides the page's own bands stands on the page
    } m_cur;

    // One band as it follows in the report; glued bands stay on one page when they fit one.
    struct Unit {
        Instance inst;
        double height = 0;
        bool glue = false; // stays on the page of the unit after it
    };

    // The group headers standing open at the cursor, per level of the data band in hand.
    std::vector<std::optional<Instance>> m_open;

    double bottomLimit() const
    {
        // The lowest y a band may reach: above the bottom margin and the page footer.
        const double footer = m_pageFooter ? m_t.pageFooter->height : 0;
        return m_t.pageHeight - m_t.marginBottom - footer;
    }

    // beforeLevel: the first group level whose header comes next (those are not repeated).
    void startPage(int beforeLevel = std::numeric_limits<int>::max())
    {
        m_pages.emplace_back();
        m_cur.y = m_t.marginTop;
        m_cur.content = false;
        // The title goes on the first page only.
        if (m_pages.size() == 1 && m_title) {
            Instance title {&*m_title, BandKind::Title};
            Ctx ctx;
            ctx.page = 1;
            grow(title, ctx);
            put(title, m_t.title->height + title.extra);
        }
        if (m_pageHeader)
            put(Instance {&*m_pageHeader, BandKind::PageHeader}, m_t.pageHeader->height);
        // A group that goes on here shows its heading again.
        for (int g = 0; g < static_cast<int>(m_open.size()) && g < beforeLevel; ++g) {
            const auto& open = m_open[static_cast<std::size_t>(g)];
            if (!open || !open->group || !m_data[static_cast<std::size_t>(open->data)].src->groups[static_cast<std::size_t>(g)].repeat)
                continue;
            Instance again = *open;
            again.group = nullptr; // one outline entry per group
            put(again, again.band->band->height + again.extra);
        }
        // Reset after the repeated heads too, so they count as the page's own bands.
        m_cur.content = false;
    }

    // The Instance is taken by value; only the copy on the page gets y.
    void put(Instance inst, double height)
    {
        inst.y = m_cur.y;
        m_pages.back().push_back(inst);
        m_cur.y += height;
    }

    // A page without content accepts any band, which keeps a band taller than a page from opening
    // pages without end.
    bool overflows(double height) const { return m_cur.content && m_cur.y + height > bottomLimit() + 1e-9; }

    // A growing band is measured with the current page number; TotalPages# counts as 0 here, since
    // the count is not known yet.
    Unit unit(Instance inst, double height)
    {
        if (inst.band->grows) {
            Ctx ctx;
            ctx.data = inst.data;
            ctx.pos = inst.pos;
            ctx.role = inst.role;
            ctx.page = static_cast<int>(m_pages.size());
            grow(inst, ctx);
        }
        const double total = height + inst.extra;
        return Unit {std::move(inst), total};
    }

    // The bands of a data band in their order, glued: a header to the first two rows of its
    // group (or the whole group when it has fewer), a footer to the last two rows before it.
    std::vector<Unit> units(int d)
    {
        const CData& cd = m_data[static_cast<std::size_t>(d)];
        const int count = static_cast<int>(cd.order.size());
        const double detailHeight = cd.src->detail.height;
        const int levels = static_cast<int>(cd.groups.size());
        auto rangeAt = [&](int g, int p) -> const Range& {
            return cd.ranges[static_cast<std::size_t>(g)][static_cast<std::size_t>(cd.groupAt[static_cast<std::size_t>(g)][static_cast<std::size_t>(p)])];
        };
        std::vector<Unit> out;
        // Per position: headers from outer to inner where their group starts, the detail, then
        // footers from inner to outer where their group ends.
        for (int p = 0; p < count; ++p) {
            for (int g = 0; g < levels; ++g) {
                if (rangeAt(g, p).begin != p)
                    continue;
                Instance h {&cd.groups[static_cast<std::size_t>(g)].header, BandKind::GroupHeader, d, g, p, Role::Header};
                h.group = &cd.groups[static_cast<std::size_t>(g)];
                out.push_back(unit(h, cd.src->groups[static_cast<std::size_t>(g)].header.height));
            }
            out.push_back(unit(Instance {&cd.detail, BandKind::Detail, d, -1, p, Role::Detail}, detailHeight));
            for (int g = levels - 1; g >= 0; --g) {
                const CGroup& grp = cd.groups[static_cast<std::size_t>(g)];
                if (rangeAt(g, p).end - 1 == p && grp.footer)
                    out.push_back(unit(Instance {&*grp.footer, BandKind::GroupFooter, d, g, p, Role::Footer},
                                       cd.src->groups[static_cast<std::size_t>(g)].footer->height));
            }
        }
        // A row of a group: a detail or the footer of a group inside it, when it shows.
        auto isRow = [&](const Unit& u, int g) {
            return u.height > 0 && (u.inst.kind == BandKind::Detail || (u.inst.kind == BandKind::GroupFooter && u.inst.level > g));
        };
        const int n = static_cast<int>(out.size());
        for (int i = 0; i < n; ++i) {
            const Instance& at = out[static_cast<std::size_t>(i)].inst;
            if (at.kind != BandKind::GroupHeader && at.kind != BandKind::GroupFooter)
                continue;
            const Range r = rangeAt(at.level, at.pos);
            int rows = 0;
            if (at.kind == BandKind::GroupHeader) {
                // A header glues itself and what follows, unit by unit, until two rows are
                // counted, the group ends or its own footer comes: for header, row 0, row 1 the
                // header and row 0 are glued, so all three stay together.
                for (int j = i + 1; j < n && rows < 2; ++j) {
                    const Unit& u = out[static_cast<std::size_t>(j)];
                    if (u.inst.pos >= r.end)
                        break;
                    out[static_cast<std::size_t>(j - 1)].glue = true;
                    rows += isRow(u, at.level);
                    if (u.inst.kind == BandKind::GroupFooter && u.inst.level == at.level)
                        break;
                }
            } else if (out[static_cast<std::size_t>(i)].height > 0) {
                for (int j = i - 1; j >= 0 && rows < 2; --j) {
                    Unit& u = out[static_cast<std::size_t>(j)];
                    if (u.inst.pos < r.begin)
                        break;
                    u.glue = true;
                    rows += isRow(u, at.level);
                    if (u.inst.kind == BandKind::GroupHeader && u.inst.level == at.level)
                        break;
                }
            }
        }
        return out;
    }

    void paginate()
    {
        m_pages.clear();
        m_open.clear();
        // The first page exists before any unit is measured, so growing bands see page 1.
        startPage();
        std::vector<Unit> all;
        for (std::size_t d = 0; d < m_data.size(); ++d) {
            std::vector<Unit> u = units(static_cast<int>(d));
            all.insert(all.end(), std::make_move_iterator(u.begin()), std::make_move_iterator(u.end()));
        }
        if (m_summary) {
            // The closing sums take the band before them along.
            if (!all.empty())
                all.back().glue = true;
            all.push_back(unit(Instance {&*m_summary, BandKind::Summary}, m_t.summary->height));
        }
        const int n = static_cast<int>(all.size());
        int data = -1;
        for (int i = 0; i < n; ++i) {
            Unit& u = all[static_cast<std::size_t>(i)];
            // Open groups belong to one data band and are reset when the next begins; the summary
            // has data -1 and none.
            if (u.inst.data != data) {
                data = u.inst.data;
                m_open.assign(data >= 0 ? m_data[static_cast<std::size_t>(data)].groups.size() : 0, std::nullopt);
            }
            // Only a group header passes its level, so a break just before it does not repeat its
            // own head.
            const int level = u.inst.kind == BandKind::GroupHeader ? u.inst.level : std::numeric_limits<int>::max();
            // A unit that overflows alone starts a page; at the start of a glued chain the whole
            // chain up to its first unglued unit is measured instead: a header of 8 mm with rows
            // of 5 and 5 needs 18 mm of room.
            bool newPage = overflows(u.height);
            if (!newPage && (i == 0 || !all[static_cast<std::size_t>(i - 1)].glue)) {
                double together = 0;
                for (int j = i; j < n; ++j) {
                    together += all[static_cast<std::size_t>(j)].height;
                    if (!all[static_cast<std::size_t>(j)].glue)
                        break;
                }
                // Units inside a chain are checked only alone, not as a chain again.
                newPage = overflows(together);
            }
            if (newPage)
                startPage(level);
            put(u.inst, u.height);
            m_cur.content = true;
            if (u.inst.data < 0)
                continue;
            // What stands open after this band.
            const CData& cd = m_data[static_cast<std::size_t>(u.inst.data)];
            // A header opens its level and closes every deeper one; a footer closes its level; a
            // detail closes each level whose group ends here without a footer.
            if (u.inst.kind == BandKind::GroupHeader) {
                for (std::size_t g = static_cast<std::size_t>(u.inst.level); g < m_open.size(); ++g)
                    m_open[g].reset();
                m_open[static_cast<std::size_t>(u.inst.level)] = u.inst;
            } else if (u.inst.kind == BandKind::GroupFooter) {
                m_open[static_cast<std::size_t>(u.inst.level)].reset();
            } else {
                for (std::size_t g = 0; g < m_open.size(); ++g) {
                    const Range& r = cd.ranges[g][static_cast<std::size_t>(cd.groupAt[g][static_cast<std::size_t>(u.inst.pos)])];
                    if (r.end - 1 == u.inst.pos && !cd.groups[g].footer)
                        m_open[g].reset();
                }
            }
        }
    }

    // --- evaluating the pages ---------------------------------------------------------------------

    QString textOf(const std::vector<CPiece>& pieces, const Ctx& ctx, PreparedObject* numberOut)
    {
        QString s;
        for (const CPiece& p : pieces) {
            if (!p.isExpr) {
                s += p.literal;
                continue;
            }
            const FieldValue v = eval(p.node, ctx);
            // Only a text made of a single expression passes its raw number on: an amount's raw
            // value, an integer, or a valid date as Julian day; decimals and texts give none.
            if (numberOut && pieces.size() == 1) {
                if (const auto* m = std::get_if<Money>(&v)) {
                    numberOut->numberKind = PreparedObject::MoneyNumber;
                    numberOut->number = m->raw();
                } else if (const auto* i = std::get_if<qint64>(&v)) {
                    numberOut->numberKind = PreparedObject::IntegerNumber;
                    numberOut->number = *i;
                } else if (const auto* d = std::get_if<QDate>(&v); d && d->isValid()) {
                    numberOut->numberKind = PreparedObject::DateNumber;
                    numberOut->number = d->toJulianDay();
                }
            }
            s += formatValue(v, p.format);
        }
        return s;
    }

    void evaluate(PreparedReport& out)
    {
        const int total = static_cast<int>(m_pages.size());
        const double footerY = m_t.pageHeight - m_t.marginBottom - (m_pageFooter ? m_t.pageFooter->height : 0);
        out.pages.resize(m_pages.size());
        for (int pg = 0; pg < total; ++pg) {
            auto& insts = m_pages[static_cast<std::size_t>(pg)];
            // The page footer is added to every page at its fixed y, after the other bands.
            if (m_pageFooter)
                insts.push_back(Instance {&*m_pageFooter, BandKind::PageFooter, -1, -1, -1, Role::Outside, footerY});
            PreparedPage& page = out.pages[static_cast<std::size_t>(pg)];
            for (const Instance& inst : insts) {
                Ctx ctx;
                ctx.data = inst.data;
                ctx.pos = inst.pos;
                ctx.role = inst.role;
                ctx.page = pg + 1;
                ctx.pages = total;
                // Only the first head of a group carries group, so repeated heads add no entry;
                // the text is the outline pieces or, without them, the formatted key.
                if (inst.group && inst.group->outlined) {
                    OutlineItem item;
                    item.level = inst.level;
                    item.page = pg;
                    item.y = inst.y;
                    item.text = inst.group->outline.empty() ? formatValue(eval(inst.group->key, ctx), expr::Format::Default)
                                                            : textOf(inst.group->outline, ctx, nullptr);
                    out.outline.push_back(item);
                }
                // A band of zero height places no objects but still adds its outline entry.
                if (inst.band->band->height <= 0)
                    continue;
                for (std::size_t k = 0; k < inst.band->objects.size(); ++k) {
                    const CObject& co = inst.band->objects[k];
                    const Object& o = *co.obj;
                    PreparedObject po;
                    po.band = inst.kind;
                    po.style = co.style;
                    // The shift from pagination moves the object down within its grown band.
                    const double y = inst.y + o.y + (inst.shift.empty() ? 0 : inst.shift[k]);
                    if (o.kind == Object::Line) {
                        po.kind = PreparedObject::Line;
                        // A line's rect runs from its start point to its end point.
                        po.rect = QRectF(QPointF(m_t.marginLeft + o.x, y), QPointF(m_t.marginLeft + o.x + o.w, y + o.h));
                    } else {
                        const double h = o.h + (inst.growth.empty() ? 0 : inst.growth[k]);
                        po.rect = QRectF(m_t.marginLeft + o.x, y, o.w, h);
                        po.text = textOf(co.pieces, ctx, &po);
                        // The text is fitted again in the box as tall as pagination made it, now
                        // without growing.
                        if (fits(o)) {
                            // The box is as tall as the pagination made it; what does not fit it is cut with a sign.
                            // A figure is never cut: at the smallest type it stands whole, past its box if need be.
                            const FittedText f = fit(co, po.text, h, false);
                            // A smaller size becomes a new style, which run copies into the report
                            // afterwards.
                            if (f.sizePt != m_styles[static_cast<std::size_t>(co.style)].sizePt) {
                                Style smaller = m_styles[static_cast<std::size_t>(co.style)];
                                smaller.sizePt = f.sizePt;
                                po.style = styleOf(smaller);
                            }
                            if (f.cut && po.numberKind == PreparedObject::NoNumber) {
                                po.text = f.text;
                            }
                        }
                    }
                    page.objects.push_back(std::move(po));
                }
            }
        }
    }
};

} // namespace

// Compiles only: no data are read and nothing is laid out.
QStringList check(const Template& templ, const DataSets& sets)
{
    Engine e(templ, sets, {});
    return e.compile();
}

bool prepare(const Template& templ, const DataSets& sets, PreparedReport& out, QString* error, const PrepareOptions& options)
{
    Engine e(templ, sets, options);
    const QStringList errors = e.compile();
    // The errors are joined with carriage returns, and out is left empty.
    if (!errors.isEmpty()) {
        out = PreparedReport();
        if (error)
            *error = errors.join(QLatin1Char('\r'));
        return false;
    }
    return e.run(out, error);
}

} // namespace report
