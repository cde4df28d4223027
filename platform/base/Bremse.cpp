/*
 * Bremse counts failed tries and turns the count into a waiting time before the next try.
 */
#include "platform/base/Bremse.h"

#include <algorithm>

namespace einweg {

std::chrono::seconds Bremse::wartezeitNach(int fehlversuche)
{
    if (fehlversuche <= 0)
        return std::chrono::seconds(0);
    if (fehlversuche > 6)
        return std::chrono::seconds(30);
    // Waits double from 1: for example, 5 failures wait 16 seconds and 6 failures wait 30 instead
    // of 32.
    return std::chrono::seconds(std::min(30, 1 << (fehlversuche - 1)));
}

std::chrono::milliseconds Bremse::restzeit(Uhr::time_point jetzt) const
{
    if (m_fehlversuche == 0 || jetzt >= m_frei)
        return std::chrono::milliseconds(0);
    // Rounding up keeps a remaining 0.4 ms from reading as 0.
    return std::chrono::ceil<std::chrono::milliseconds>(m_frei - jetzt);
}

void Bremse::fehlversuch(Uhr::time_point jetzt)
{
    ++m_fehlversuche;
    m_frei = jetzt + wartezeitNach(m_fehlversuche);
}

void Bremse::erfolg()
{
    m_fehlversuche = 0;
    m_frei = Uhr::time_point{};
}

} // namespace einweg
