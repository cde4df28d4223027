// The prepared pages read as a table, for the exports that write rows and columns (the
// spreadsheets, the text and the RTF): a row is the texts with the same top, a column the texts
// with the same left edge.
#pragma once

#include "platform/report/Prepare.h"

#include <cmath>
#include <vector>

namespace report {

struct Cell {
    const PreparedObject* object = nullptr;
    int column = 0;
};

struct Row {
    int page = 0;
    double top = 0;
    double height = 0;
    bool rule = false;       // a row of horizontal lines, no texts
    std::vector<Cell> cells; // left to right
};

struct Grid {
    std::vector<double> columns; // left edges, mm
    std::vector<Row> rows;
};

// Texts are matched to 0.1 mm, so that tiny differences of layout do not split a column.
inline long tenths(double mm) { return std::lround(mm * 10); }

inline bool hasText(const PreparedObject& o) { return o.kind == PreparedObject::Text && !o.text.trimmed().isEmpty(); }

// The rows of texts with the same top; with rules, the horizontal lines as rows of their own,
// before the texts of the same top. The columns are the left edges of the texts alone.
Grid gridOf(const PreparedReport& report, bool withRules = false);

} // namespace report
