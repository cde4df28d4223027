#pragma once

#include "platform/report/DataSet.h"

#include <QString>
#include <optional>
#include <vector>

// Expressions of the templates. No scripting: only these forms exist.
//
//   Buchungen.BETRAG            a field of a data set (names without regard to case)
//   12   12.50   'Text'         integer, amount (decimal point, up to four places), text
//   a + b   a - b   -a          amounts, integers and decimals; "+" also joins texts
//   a = b  <>  <  <=  >  >=     comparisons; and, or, not (filters)
//   SUM(expr [, Name])          sum over a group or a data band (Name: its name)
//   COUNT([Name])               number of rows of a group or a data band
//   RUNSUM(expr [, Name])       running sum from the start of the group or data band
//   IIF(cond, a, b)             a where cond holds, else b ("Buchung" or "Buchungen")
//   Page#   TotalPages#   Date  page number, page count, today's date
//
// Without a name an aggregate belongs to the band it stands in: in a group header or footer to
// that group, in a detail band to its data band, elsewhere to the first data band over the
// data set of its first field.
namespace report::expr {

enum class Op {
    Literal, Field, PageNo, PageCount, Today,
    Add, Sub, Neg,
    Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not,
    Sum, Count, RunSum,
    If,
};

struct Node {
    Op op = Op::Literal;
    FieldValue literal;
    QString dataset; // Field
    QString field;   // Field
    QString scope;   // aggregates: the named group or data band, empty for "where it stands"
    std::vector<Node> args;
};

// nullopt and a German reason when the text is no expression.
std::optional<Node> parse(const QString& text, QString* error);

// Every field named in the expression, depth first.
void collectFields(const Node& node, std::vector<const Node*>& out);
bool containsAggregate(const Node& node);
bool containsPageNumbers(const Node& node);

// A text of an object: literals with expressions in brackets, "[Buchungen.BETRAG]",
// "Seite [Page#] von [TotalPages#]". A format after a bar: "[SUM(Buchungen.BETRAG)|currency]".
// "[[" stands for a literal bracket.
enum class Format { Default, Money, Currency, Int, Date };

struct Piece {
    QString literal;          // when expr is empty
    std::optional<Node> expr;
    Format format = Format::Default;
};

bool parseText(const QString& text, std::vector<Piece>& out, QString* error);

} // namespace report::expr
