/*
 * Converts values between the alternatives of Value and the field types, orders them, and renders
 * them as display text. toFieldType is the entry point for storing a value into a field. Text goes
 * through fromText and the formats parsers, other alternatives are converted by fixed rules, and
 * anything that does not fit throws db::Error through refuse, with a German message naming the
 * field and type. compareValues orders values of mixed kinds, and displayText gives the
 * German-styled text that conversion to a string field also reuses.
 */
#include "platform/db/Value.h"

#include "platform/base/Formate.h"
#include "platform/base/Overloaded.h"
#include "platform/db/Convert.h"
#include "platform/db/Error.h"

#include <cmath>

namespace db {

// Two values are equal only when they hold the same alternative with equal contents, so qint64 1
// and double 1.0 differ.
bool sameValue(const Value& a, const Value& b) { return a == b; }

QString typeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::FixedChar: return QStringLiteral("FixedChar");
    case FieldType::Money: return QStringLiteral("Money");
    case FieldType::Single: return QStringLiteral("Single");
    case FieldType::Double: return QStringLiteral("Double");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::Timestamp: return QStringLiteral("Timestamp");
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return QString();
}

namespace detail {

namespace {

[[noreturn]] void refuse(const Value& v, FieldType t, const QString& field)
{
    // Only a text value is quoted into the message; any other value shows just the field and type.
    QString shown;
    if (const auto* s = std::get_if<QString>(&v))
        shown = QStringLiteral(" \"%1\"").arg(*s);
    throw Error(QStringLiteral("Der Wert%1 passt nicht in das Feld %2 (%3).").arg(shown, field, typeName(t)));
}

Value fromText(const QString& text, FieldType t, int size, const QString& field)
{
    // Text fields keep leading and inner spaces. FixedChar loses only its trailing blanks, and
    // both types are cut to size when size is positive. For example, 'AB  ' stored into a
    // FixedChar of size 1 becomes 'A'.
    if (t == FieldType::String || t == FieldType::FixedChar) {
        qsizetype n = text.size();
        if (t == FieldType::FixedChar)
            while (n > 0 && text[n - 1] == QLatin1Char(' '))
                --n;
        if (size > 0 && n > size)
            n = size;
        // The input is returned as it stands when nothing was cut.
        return n == text.size() ? text : text.left(n);
    }
    // Every other type ignores surrounding whitespace, and blank text becomes NULL rather than an
    // error.
    const QString s = text.trimmed();
    switch (t) {
    case FieldType::String:
    case FieldType::FixedChar:
        break;
    case FieldType::Integer:
    case FieldType::LargeInt: {
        if (s.isEmpty())
            return std::monostate{};
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        // Integer is held as qint64 but must fit in 32 bits. For example, 3000000000 is refused
        // for Integer and accepted for LargeInt.
        if (!ok || (t == FieldType::Integer && (v < INT32_MIN || v > INT32_MAX)))
            refuse(text, t, field);
        return v;
    }
    case FieldType::Money: {
        if (s.isEmpty())
            return std::monostate{};
        const auto m = Money::parse(s, Money::kDecimals);
        if (!m)
            refuse(text, t, field);
        return *m;
    }
    case FieldType::Single:
    case FieldType::Double: {
        if (s.isEmpty())
            return std::monostate{};
        const auto d = formats::parseNumber(s);
        if (!d)
            refuse(text, t, field);
        // Single is rounded through float, so the stored value is one that a 32-bit float can
        // hold.
        return t == FieldType::Single ? double(float(*d)) : *d;
    }
    case FieldType::Date: {
        if (s.isEmpty())
            return std::monostate{};
        const auto d = formats::parseDate(s);
        if (!d)
            refuse(text, t, field);
        return *d;
    }
    case FieldType::Time: {
        if (s.isEmpty())
            return std::monostate{};
        const auto d = formats::parseTime(s);
        if (!d)
            refuse(text, t, field);
        return *d;
    }
    case FieldType::Timestamp: {
        if (s.isEmpty())
            return std::monostate{};
        // A timestamp is a date, then an optional time, separated by spaces and with nothing after
        // them. A date on its own means midnight.
        const QStringList parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto d = formats::parseDate(parts.value(0));
        const auto tm = parts.size() > 1 ? formats::parseTime(parts[1]) : std::optional<QTime>(QTime(0, 0));
        if (!d || !tm || parts.size() > 2)
            refuse(text, t, field);
        return QDateTime(*d, *tm);
    }
    }
    refuse(text, t, field);
}

qint64 wholeNumber(double d, FieldType t, const QString& field)
{
    // Only finite, integral doubles pass. The 9.2e18 bound keeps the cast below the qint64 limit.
    // For example, 42.0 gives 42 and 42.5 is refused.
    const double r = std::nearbyint(d);
    if (!std::isfinite(d) || r != d || std::fabs(r) > 9.2e18)
        refuse(d, t, field);
    return qint64(r);
}

} // namespace

Value toFieldType(const Value& v, FieldType t, int size, const QString& field)
{
    // NULL passes unchanged into any type, so no conversion ever refuses it.
    if (isNull(v))
        return v;
    if (const auto* s = std::get_if<QString>(&v))
        return fromText(*s, t, size, field);
    switch (t) {
    case FieldType::String:
    case FieldType::FixedChar:
        // A non-text value becomes text through displayText, Money in its own format and
        // everything else as Double. The text then goes through fromText just like typed text, so
        // it is cut to size.
        return fromText(displayText(v, std::holds_alternative<Money>(v) ? FieldType::Money : FieldType::Double), t, size, field);
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qint64 x = 0;
        if (const auto* i = std::get_if<qint64>(&v))
            x = *i;
        else if (const auto* d = std::get_if<double>(&v))
            x = wholeNumber(*d, t, field);
        else if (const auto* m = std::get_if<Money>(&v)) {
            // Money becomes a whole number only when it is a whole amount of euros; a fraction is
            // refused, not rounded.
            if (!m->isWholeEuros())
                refuse(v, t, field);
            x = m->euros();
        } else
            refuse(v, t, field);
        if (t == FieldType::Integer && (x < INT32_MIN || x > INT32_MAX))
            refuse(v, t, field);
        return x;
    }
    case FieldType::Money:
        if (const auto* m = std::get_if<Money>(&v))
            return *m;
        if (const auto* i = std::get_if<qint64>(&v)) {
            // These bounds keep the euro amount multiplied by Money::kScale inside qint64.
            if (*i > INT64_MAX / Money::kScale || *i < INT64_MIN / Money::kScale)
                refuse(v, t, field);
            return Money::fromEuros(*i);
        }
        if (const auto* d = std::get_if<double>(&v)) // a share or an old amount; rounded to the fourth place
            return Money::fromRaw(wholeNumber(std::nearbyint(*d * double(Money::kScale)), t, field));
        refuse(v, t, field);
    case FieldType::Single:
    case FieldType::Double: {
        double d = 0;
        if (const auto* x = std::get_if<double>(&v))
            d = *x;
        else if (const auto* i = std::get_if<qint64>(&v))
            d = double(*i);
        else if (const auto* m = std::get_if<Money>(&v))
            d = double(m->raw()) / double(Money::kScale);
        else
            refuse(v, t, field);
        return t == FieldType::Single ? double(float(d)) : d;
    }
    case FieldType::Date:
        if (const auto* d = std::get_if<QDate>(&v))
            return d->isValid() ? Value(*d) : Value();
        if (const auto* dt = std::get_if<QDateTime>(&v))
            return dt->isValid() ? Value(dt->date()) : Value();
        refuse(v, t, field);
    case FieldType::Time:
        if (const auto* d = std::get_if<QTime>(&v))
            return d->isValid() ? Value(*d) : Value();
        if (const auto* dt = std::get_if<QDateTime>(&v))
            return dt->isValid() ? Value(dt->time()) : Value();
        refuse(v, t, field);
    case FieldType::Timestamp:
        if (const auto* dt = std::get_if<QDateTime>(&v))
            return dt->isValid() ? Value(*dt) : Value();
        if (const auto* d = std::get_if<QDate>(&v))
            return d->isValid() ? Value(QDateTime(*d, QTime(0, 0))) : Value();
        refuse(v, t, field);
    }
    refuse(v, t, field);
}

int compareValues(const Value& a, const Value& b)
{
    static_assert(std::is_same_v<std::variant_alternative_t<0, Value>, std::monostate>, "NULL sorts first");
    // Values of different alternatives are ordered by their position in Value, so NULL sorts
    // before everything else and a qint64 and a double are ordered by kind, never by amount.
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    // cmp returns -1, 0 or 1 and uses only operator<.
    const auto cmp = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    return std::visit(Overloaded{
                          [](std::monostate) { return 0; },
                          [&](qint64 x) { return cmp(x, std::get<qint64>(b)); },
                          [&](double x) { return cmp(x, std::get<double>(b)); },
                          [&](const QString& x) { return x.compare(std::get<QString>(b)); },
                          [&](Money x) { return cmp(x, std::get<Money>(b)); },
                          [&](const QDate& x) { return cmp(x, std::get<QDate>(b)); },
                          [&](const QTime& x) { return cmp(x, std::get<QTime>(b)); },
                          [&](const QDateTime& x) { return cmp(x, std::get<QDateTime>(b)); },
                      },
                      a);
}

QString displayText(const Value& v, FieldType t)
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](qint64 i) { return QString::number(i); },
                          [&](double d) {
                              // Single keeps 7 significant digits and Double keeps 15, and the
                              // decimal point becomes a comma. For example, 1234.5 shows as
                              // 1234,5.
                              QString s = QString::number(d, 'g', t == FieldType::Single ? 7 : 15);
                              s.replace(QLatin1Char('.'), QLatin1Char(','));
                              return s;
                          },
                          [](const QString& s) { return s; },
                          [](Money m) { return m.toString(false); },
                          [](const QDate& d) { return formats::formatDate(d); },
                          [](const QTime& tm) { return formats::formatTime(tm); },
                          [](const QDateTime& dt) {
                              // A timestamp always shows seconds, after the date written in the
                              // formats helpers' style.
                              return formats::formatDate(dt.date()) + QLatin1Char(' ')
                                  + dt.time().toString(QStringLiteral("hh:mm:ss"));
                          },
                      },
                      v);
}

} // namespace detail
} // namespace db
