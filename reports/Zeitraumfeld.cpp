/*
 * Converts the text of a period field between the shown "dd.mm.yyyy" date and the four
 * day-and-month digits used while editing, and turns that text back into a date of the fiscal
 * year.
 */
#include "reports/Zeitraumfeld.h"

#include "core/Kontext.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Formate.h"

namespace zeitraumfeld {

namespace {

std::optional<QDate> vollstaendig(const QString& text)
{
    // Only the exact ten-character "dd.mm.yyyy" shape counts as complete; "1.3.2024" or "1503" do
    // not.
    if (text.size() != 10 || text[2] != QLatin1Char('.') || text[5] != QLatin1Char('.'))
        return std::nullopt;
    return formats::parseDate(text);
}

} // namespace

QString betreten(const QString& text)
{
    if (!vollstaendig(text))
        return text;
    return text.mid(0, 2) + text.mid(3, 2);
}

std::optional<QDate> verlassen(const Kontext& k, const QString& text)
{
    // A complete date is kept as it is only within the fiscal-year bounds, both ends included.
    if (const auto d = vollstaendig(text); d && *d >= k.WirtschaftsJahresbegin && *d <= k.WirtschaftsJahresende)
        return d;
    const QDate d = wirtschaftsjahr::DatumErmittlen(k, text.mid(0, 2), text.mid(2, 2));
    if (d == wirtschaftsjahr::ungueltig())
        return std::nullopt;
    return d;
}

} // namespace zeitraumfeld
