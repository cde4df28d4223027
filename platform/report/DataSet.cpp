/*
 * Lets reports look up data sets and fields by name without regard to case. MemoryDataSet keeps
 * its rows in memory and walks them with an index cursor, from 0 up to the row count as the mark
 * behind the last row. DataSets only keeps pointers; the owner must remove a set before destroying
 * it.
 */
#include "platform/report/DataSet.h"

#include <algorithm>

namespace report {

int DataSet::fieldIndex(const QString& name) const
{
    // fields() returns a copy, so it is taken once here and not on every step.
    const auto list = fields();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

MemoryDataSet::MemoryDataSet(QString name, std::vector<FieldInfo> fields)
    : DataSet(std::move(name)), m_fields(std::move(fields))
{
}

void MemoryDataSet::addRow(std::vector<FieldValue> row)
{
    // A short row is padded with empty values and a long one is cut, so every row has one value
    // per field.
    row.resize(m_fields.size());
    m_rows.push_back(std::move(row));
}

void MemoryDataSet::clearRows()
{
    m_rows.clear();
    m_cursor = 0;
}

void MemoryDataSet::setOpen(bool open)
{
    m_open = open;
    m_cursor = 0;
}

bool MemoryDataSet::open()
{
    ++m_openCount;
    m_open = true;
    m_cursor = 0;
    return true;
}

void MemoryDataSet::next()
{
    // The cursor stops at the row count, the mark behind the last row.
    if (m_cursor < static_cast<std::int64_t>(m_rows.size()))
        ++m_cursor;
}

bool MemoryDataSet::eof() const
{
    // A closed set counts as at its end, so value() gives empty values.
    return !m_open || m_cursor >= static_cast<std::int64_t>(m_rows.size());
}

FieldValue MemoryDataSet::value(int field) const
{
    // setPosition accepts any mark, a negative one as well, so the cursor is checked here again.
    if (eof() || m_cursor < 0 || field < 0 || field >= static_cast<int>(m_fields.size()))
        return {};
    return m_rows[static_cast<std::size_t>(m_cursor)][static_cast<std::size_t>(field)];
}

void DataSets::add(DataSet* set)
{
    // A null pointer or a set already listed is ignored.
    if (set && std::find(m_sets.begin(), m_sets.end(), set) == m_sets.end())
        m_sets.push_back(set);
}

void DataSets::remove(DataSet* set)
{
    m_sets.erase(std::remove(m_sets.begin(), m_sets.end(), set), m_sets.end());
}

DataSet* DataSets::find(const QString& name) const
{
    for (DataSet* s : m_sets) {
        // When two names differ only in case, the one added first is found.
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    return nullptr;
}

} // namespace report
