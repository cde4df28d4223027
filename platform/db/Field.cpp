/*
 * Reads and writes the typed values of a Field through its query's Impl. A read takes whatever
 * valueAt gives: the row being written, the edit buffer or the stored row. It converts that with
 * detail::toFieldType and turns NULL into the type's empty value. A write hands the raw value to
 * setValueAt, which checks the edit state, converts, and cuts text to the field's size.
 */
#include "platform/db/Field.h"

#include "platform/db/Convert.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/QueryImpl.h"

#include <cmath>

namespace db {

namespace {

// The conversion uses size 0, so text is never cut on reading. NULL gives empty, and a value that
// does not convert throws db::Error naming the field.
template <typename T> T as(const Value& v, FieldType t, const QString& name, T empty)
{
    const Value c = detail::toFieldType(v, t, 0, name);
    return isNull(c) ? empty : std::get<T>(c);
}

// Whole numbers from any numeric value; amounts and floating values are rounded half to even,
// as amounts are rounded to cents.
qint64 whole(const Value& v, const QString& name)
{
    if (const auto* m = std::get_if<Money>(&v))
        return m->euros();
    if (const auto* d = std::get_if<double>(&v))
        return std::llrint(*d);
    // Anything that is neither an amount nor a double must convert to a whole number, or db::Error
    // is thrown.
    return as<qint64>(v, FieldType::LargeInt, name, 0);
}

} // namespace

bool Field::isNull() const { return db::isNull(value()); }

Value Field::value() const { return m_query->impl().valueAt(m_index); }

Value Field::oldValue() const
{
    Value v;
    // With no row, or for a new row that has no stored state, the old value is NULL.
    return m_query->impl().oldValueAt(m_index, v) ? v : Value();
}

int Field::asInteger() const { return int(whole(value(), name())); }
qint64 Field::asLargeInt() const { return whole(value(), name()); }
// Formatting follows the field's declared type, not the variant held, so the same value can read
// differently in two fields.
QString Field::asString() const { return detail::displayText(value(), type()); }
Money Field::asMoney() const { return as<Money>(value(), FieldType::Money, name(), Money()); }
double Field::asFloat() const { return as<double>(value(), FieldType::Double, name(), 0.0); }
QDate Field::asDate() const { return as<QDate>(value(), FieldType::Date, name(), QDate()); }
QTime Field::asTime() const { return as<QTime>(value(), FieldType::Time, name(), QTime()); }
QDateTime Field::asDateTime() const { return as<QDateTime>(value(), FieldType::Timestamp, name(), QDateTime()); }

void Field::setValue(const Value& v) { m_query->impl().setValueAt(m_index, v); }
void Field::setInteger(qint64 v) { setValue(v); }
void Field::setString(const QString& v) { setValue(v); }
void Field::setMoney(Money v) { setValue(v); }
void Field::setFloat(double v) { setValue(v); }
void Field::setDate(const QDate& v) { setValue(v); }
void Field::setTime(const QTime& v) { setValue(v); }
void Field::clear() { setValue(std::monostate{}); }

} // namespace db
