// Helpers of the clubs subsystem for running its statements on a query of the data module.
#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <utility>
#include <vector>

// Statements of the year and club operations, with their values bound as parameters.
namespace abfrage {

using Werte = std::vector<std::pair<QString, db::Value>>;

// Puts the statement with its values on q and opens it; false: q.lastError().
bool oeffnen(db::Query& q, const QString& sql, const Werte& werte);
// Runs the statement at once (inside an open transaction scope: as part of it).
bool ausfuehren(db::Query& q, const QString& sql, const Werte& werte);
// The first column of the first row as an integer; ersatz for no row or NULL. false: q.lastError().
bool zahl(db::Query& q, const QString& sql, const Werte& werte, qint64& ergebnis, qint64 ersatz = 0);

} // namespace abfrage
