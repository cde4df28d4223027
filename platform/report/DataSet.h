#pragma once

#include "platform/base/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>
#include <vector>

// How data reaches a report: named data sets. The shared queries implement this interface
// through an adapter; tests and the designer's sample use MemoryDataSet.
namespace report {

enum class FieldType { Text, Integer, Money, Float, Date, Time };

// One field value; monostate is an empty (NULL) value. Money never goes through double.
using FieldValue = std::variant<std::monostate, qint64, Money, double, QString, QDate, QTime>;

inline bool isNull(const FieldValue& v) { return std::holds_alternative<std::monostate>(v); }

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
};

// A source of rows in the order the source presents them. The report engine reads it from
// first() to eof() and then puts the cursor back where it was (position / setPosition); it
// opens a closed source only when openAllowed() and never closes one.
class DataSet {
public:
    explicit DataSet(QString name) : m_name(std::move(name)) {}
    virtual ~DataSet() = default;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // The name under which templates find it: "Buchungen", "Kontenplan", "Vereinsdaten".
    const QString& name() const { return m_name; }

    // Offered in the designer's list of data sources.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    // Allowed to open its source when that is closed and a report needs it.
    bool openAllowed() const { return m_openAllowed; }
    void setOpenAllowed(bool on) { m_openAllowed = on; }

    virtual std::vector<FieldInfo> fields() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool open() = 0; // false when the source cannot be opened
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value of the field at this index of fields(); empty behind the end.
    virtual FieldValue value(int field) const = 0;
    // An opaque mark of the cursor (also of "behind the last row") and the way back to it.
    virtual std::int64_t position() const = 0;
    virtual void setPosition(std::int64_t mark) = 0;

    // Index into fields(), compared without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;

private:
    QString m_name;
    bool m_enabled = true;
    bool m_openAllowed = true;
};

// Rows held in memory.
class MemoryDataSet : public DataSet {
public:
    MemoryDataSet(QString name, std::vector<FieldInfo> fields);

    void addRow(std::vector<FieldValue> row); // one value per field, in the order of fields()
    void clearRows();
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    void setOpen(bool open); // a closed set shows no rows until open()
    int openCount() const { return m_openCount; } // how often open() was called

    std::vector<FieldInfo> fields() const override { return m_fields; }
    bool isOpen() const override { return m_open; }
    bool open() override;
    void first() override { m_cursor = 0; }
    void next() override;
    bool eof() const override;
    FieldValue value(int field) const override;
    std::int64_t position() const override { return m_cursor; }
    void setPosition(std::int64_t mark) override { m_cursor = mark; }

private:
    std::vector<FieldInfo> m_fields;
    std::vector<std::vector<FieldValue>> m_rows;
    std::int64_t m_cursor = 0;
    bool m_open = true;
    int m_openCount = 0;
};

// The data sets a report can find, by name (compared without regard to case). Does not own them.
class DataSets {
public:
    void add(DataSet* set);
    void remove(DataSet* set);
    DataSet* find(const QString& name) const;
    const std::vector<DataSet*>& all() const { return m_sets; }

private:
    std::vector<DataSet*> m_sets;
};

} // namespace report
