#pragma once

#include "platform/base/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace db {

// Column types of the query layer. Text sizes are in characters.
enum class FieldType {
    Integer,   // INTEGER, SMALLINT
    LargeInt,  // BIGINT, COUNT(*)
    String,    // VARCHAR
    FixedChar, // CHAR(n): trailing blanks are trimmed when read
    Money,     // DECIMAL(14,4): a 64-bit integer scaled by 10^4, never through double
    Single,    // FLOAT (32 bit)
    Double,    // DOUBLE PRECISION
    Date,
    Time,
    Timestamp,
};

// One column value; monostate is NULL. Integers are held as qint64, Single and Double as double.
using Value = std::variant<std::monostate, qint64, double, QString, Money, QDate, QTime, QDateTime>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Equality as the change log and locate see it (NULL equals only NULL).
bool sameValue(const Value& a, const Value& b);

QString typeName(FieldType t);

} // namespace db
