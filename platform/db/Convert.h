#pragma once

// Conversions between values and field types. Internal to platform/db.

#include "platform/db/Value.h"

namespace db::detail {

// The value as the field of type t holds it (text cut to size when size > 0). Throws db::Error
// when it does not convert; the message names the field.
Value toFieldType(const Value& v, FieldType t, int size, const QString& fieldName);

// Order of the client-side indexes: NULL first, then by value.
int compareValues(const Value& a, const Value& b);

// The field text: Money with decimal comma and two places, dates dd.mm.yyyy, times hh:mm.
QString displayText(const Value& v, FieldType t);

} // namespace db::detail
