#pragma once

#include <QString>
#include <QStringList>

// Reading statement texts without an engine: named parameters and script statements.
namespace db::sqltext {

struct Parsed {
    QString positional;   // the text with every :NAME replaced by ?
    QStringList names;    // upper-case name of each ?, in order (a name used twice appears twice)
};

// :NAME inside a string literal, a quoted name or a comment is left as it stands.
Parsed parseParameters(const QString& sql);

// Splits a script at the semicolons that stand outside literals and comments; empty
// statements are dropped.
QStringList splitScript(const QString& script);

} // namespace db::sqltext
