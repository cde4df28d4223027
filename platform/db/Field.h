#pragma once

#include "platform/db/Value.h"

namespace db {

class Query;

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters, for String and FixedChar
    bool required = false; // post() refuses an empty value
};

// A typed column of a query, reading and writing the query's current row. NULL reads as 0,
// empty text, a zero amount or an invalid date. Setting a value needs edit or insert state.
class Field {
public:
    Field(Query& query, int index, FieldDef def) : m_query(&query), m_index(index), m_def(std::move(def)) {}

    const QString& name() const { return m_def.name; }
    FieldType type() const { return m_def.type; }
    int size() const { return m_def.size; }
    bool required() const { return m_def.required; }
    int index() const { return m_index; }
    Query& query() const { return *m_query; }

    // Hidden fields are not shown by bound grids.
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }

    bool isNull() const;
    Value value() const;
    // The value the row had before its pending change (the value itself for an unchanged row).
    Value oldValue() const;

    int asInteger() const;    // amounts and floating values rounded half to even to whole numbers
    qint64 asLargeInt() const;
    QString asString() const; // Money with decimal comma and two places; dates dd.mm.yyyy; times hh:mm
    Money asMoney() const;
    double asFloat() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;

    // Text longer than the field's size is cut to the size. setString converts to the
    // field's type with the program's fixed formats and throws db::Error when it cannot.
    void setValue(const Value& v);
    void setInteger(qint64 v);
    void setString(const QString& v);
    void setMoney(Money v);
    void setFloat(double v);
    void setDate(const QDate& v);
    void setTime(const QTime& v);
    void clear(); // NULL

private:
    Query* m_query;
    int m_index;
    FieldDef m_def;
    bool m_visible = true;
};

} // namespace db
