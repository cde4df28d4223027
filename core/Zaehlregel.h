// Which bookings count: one rule for the account view, the reports and the balances.
#pragma once

#include <QString>

// A booking counts when it is no member of a reversal pair, that is when its STORNOSCHLUESSEL
// is empty. A reversed booking and its reversal cancel each other, so leaving both out changes
// no sound balance; and a balance never holds a row that the account view does not show.
// Only the general ledger and the booking export list every row.
namespace zaehlregel {

// The condition on QORXQ_BUCHUNGEN, to be joined to a WHERE clause with AND.
inline QString zaehlt() { return QStringLiteral("STORNOSCHLUESSEL IS NULL"); }

// The same with " AND " in front.
inline QString undZaehlt() { return QStringLiteral(" AND ") + zaehlt(); }

} // namespace zaehlregel
