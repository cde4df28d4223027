// Statements on a query of the data module with their values bound as parameters, and the
// current club and year as the parameters most of them take.
#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <utility>
#include <vector>

struct Kontext;

namespace abfrage {

using Werte = std::vector<std::pair<QString, db::Value>>;

// The parameters of the club and the year, and the condition that binds both.
inline const QString Verein = QStringLiteral("VEREINSNUMMER");
inline const QString Jahr = QStringLiteral("JAHR");
inline const QString VereinJahr = QStringLiteral("VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR");

// The club and year as Verein and Jahr, then the further values.
Werte vereinJahr(const QString& verein, qint64 jahr, const Werte& weitere = {});
// The current club and year of the working context.
Werte vereinJahr(const Kontext& k, const Werte& weitere = {});

// Closes q and puts the statement with its values on it.
void setzen(db::Query& q, const QString& sql, const Werte& werte);
// Puts the statement with its values on q and opens it; false: q.lastError().
bool oeffnen(db::Query& q, const QString& sql, const Werte& werte);
// Runs the statement at once (inside an open transaction scope: as part of it).
bool ausfuehren(db::Query& q, const QString& sql, const Werte& werte);
// The first column of the first row as an integer; ersatz for no row or NULL. false: q.lastError().
bool zahl(db::Query& q, const QString& sql, const Werte& werte, qint64& ergebnis, qint64 ersatz = 0);

} // namespace abfrage
