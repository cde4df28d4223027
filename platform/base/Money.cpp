/*
 * Implements Money's rounding, text output and parsing on the raw integer of ten-thousandths.
 * divRoundHalfEven is the single rounding step: cents(), euros(), mulDivToCents and parse all go
 * through it, with 128-bit intermediates so that products do not overflow. The text forms are
 * built from the absolute value, with the sign written separately. parse reads German text
 * character by character, checks the thousands groups and scales the exact decimal with one
 * rounding. parseEingabe rewrites a trailing minus before handing over to parse, and toKurzform
 * trims toString4.
 */
#include "platform/base/Money.h"

std::int64_t divRoundHalfEven(__int128 a, std::int64_t b)
{
    // C++ division truncates toward zero; the step below turns it into floor division so that the
    // remainder lies in 0..b-1.
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) { // floor division
        r += b;
        q -= 1;
    }
    const __int128 twice = r * 2;
    // For b = 100: 250 gives q 2 and r 50, a tie with even q, so 2; 350 gives 4; -250 floors to q
    // -3 and r 50, a tie with odd q, so -2.
    if (twice > b || (twice == b && (q % 2 != 0)))
        q += 1;
    return static_cast<std::int64_t>(q);
}

// kRawPerCent is 100, so raw 12350 (1,235 €) gives 124 cents and raw 12250 gives 122.
std::int64_t Money::cents() const { return divRoundHalfEven(m_raw, kRawPerCent); }

std::int64_t Money::euros() const { return divRoundHalfEven(m_raw, kScale); }

Money Money::mulDivToCents(std::int64_t num, std::int64_t den) const
{
    // divRoundHalfEven needs a positive divisor, so the sign moves to the numerator. Raw 12345
    // times 50 / 100 gives 617250 / 10000 = 61.725, which rounds to 62 cents.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    // cents = raw * num / (den * raw per cent)
    return fromCents(divRoundHalfEven(static_cast<__int128>(m_raw) * num, den * kRawPerCent));
}

static QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString Money::toString(bool thousands) const
{
    const std::int64_t c = cents();
    const bool neg = c < 0;
    // Written as -(c+1)+1 so that negating the smallest int64 does not overflow.
    const std::uint64_t a = neg ? static_cast<std::uint64_t>(-(c + 1)) + 1 : static_cast<std::uint64_t>(c);
    QString whole = QString::number(a / kCentsPerEuro);
    if (thousands)
        whole = groupThousands(whole);
    // -5 cents gives "-0,05": the sign is written before the whole part, whatever the size of the
    // amount.
    return (neg ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
        + QStringLiteral("%1").arg(a % kCentsPerEuro, 2, 10, QLatin1Char('0'));
}

QString Money::toString4() const
{
    const bool neg = m_raw < 0;
    // The same negation without overflow as in toString, here on the raw value.
    const std::uint64_t a = neg ? static_cast<std::uint64_t>(-(m_raw + 1)) + 1 : static_cast<std::uint64_t>(m_raw);
    return (neg ? QStringLiteral("-") : QString()) + QString::number(a / kScale) + QLatin1Char(',')
        + QStringLiteral("%1").arg(a % kScale, kDecimals, 10, QLatin1Char('0'));
}

std::optional<Money> Money::parse(const QString& input, int decimals)
{
    const QString text = input.trimmed();
    // Only two or four decimals are supported; other values give no amount.
    if (text.isEmpty() || (decimals != 2 && decimals != kDecimals))
        return std::nullopt;
    int i = 0;
    bool neg = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        neg = text[0] == QLatin1Char('-');
        ++i;
    }
    QString intPart, fracPart;
    bool seenComma = false;
    int groupLen = -1; // digits since the last thousands point, -1 before the first point
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Only ASCII digits count, since isDigit also accepts digits from other scripts.
        if (ch.isDigit() && ch.unicode() < 128) {
            if (seenComma)
                fracPart += ch;
            else {
                intPart += ch;
                if (groupLen >= 0)
                    ++groupLen;
            }
        } else if (ch == QLatin1Char(',') && !seenComma) {
            // A comma after "1.23" ends a group of two digits and is rejected.
            if (groupLen >= 0 && groupLen != 3)
                return std::nullopt;
            seenComma = true;
        } else if (ch == QLatin1Char('.') && !seenComma) {
            // A point is rejected when nothing comes before it (".5"), when the group before it is
            // not three digits, or when the first group has more than three ("1234.567"). After
            // the comma a point goes to the final branch and is rejected.
            if (intPart.isEmpty() || (groupLen >= 0 && groupLen != 3) || (groupLen < 0 && intPart.size() > 3))
                return std::nullopt;
            groupLen = 0;
        } else {
            return std::nullopt;
        }
    }
    // Without a comma the last group must also have three digits: "1.23" is rejected and "1.234"
    // reads as 1234.
    if (!seenComma && groupLen >= 0 && groupLen != 3)
        return std::nullopt;
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    // At most 15 whole digits: 10^15 × 10^18 × 10^4 × 2 stays below the int128 limit of about 1.7
    // × 10^38.
    if (intPart.size() > 15)
        return std::nullopt;
    // value = int + frac / 10^len; scaled to 10^decimals with half-even rounding on all digits.
    __int128 whole = intPart.isEmpty() ? 0 : intPart.toLongLong();
    __int128 frac = 0;
    std::int64_t fracScale = 1;
    // At most 18 decimals enter the numerator, so fracScale stays at most 10^18, within int64.
    const QString f = fracPart.left(18);
    for (QChar ch : f) {
        frac = frac * 10 + (ch.unicode() - '0');
        fracScale *= 10;
    }
    // digits beyond 18 only matter for exact halves; fold them in as a sticky bit
    bool sticky = false;
    // A digit beyond the 18th can only matter for a value that would otherwise be an exact half;
    // any nonzero one marks it as above the half.
    for (int k = 18; k < fracPart.size(); ++k)
        if (fracPart[k] != QLatin1Char('0'))
            sticky = true;
    std::int64_t target = decimals == 2 ? kCentsPerEuro : kScale;
    // Numerator and divisor are both doubled, so the sticky 1 breaks a tie upward and changes no
    // other result. "0,545" to cents: 545 × 100 × 2 = 109000, divided by 2000 is 54.5, a tie with
    // even 54, so 54.
    __int128 numerator = (whole * fracScale + frac) * target * 2 + (sticky ? 1 : 0);
    std::int64_t scaled = divRoundHalfEven(numerator, fracScale * 2);
    // The sign is applied after rounding, so -0,545 gives -54 cents, the mirror of the positive
    // case.
    if (neg)
        scaled = -scaled;
    return decimals == 2 ? Money::fromCents(scaled) : Money::fromRaw(scaled);
}

std::optional<Money> Money::parseEingabe(const QString& input)
{
    QString text = input.trimmed();
    // "12,5-" becomes "-12,5"; a text that already starts with a sign is left unchanged and fails
    // in parse.
    if (text.size() > 1 && text.endsWith(QLatin1Char('-')) && text[0] != QLatin1Char('-')
        && text[0] != QLatin1Char('+'))
        text = QLatin1Char('-') + text.chopped(1);
    // no amount is written "0.500": the first group of a number with thousands points is no zero
    const qsizetype ziffer = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    const qsizetype punkt = text.indexOf(QLatin1Char('.'));
    const qsizetype komma = text.indexOf(QLatin1Char(','));
    // A point before any comma with "0" as the first digit is rejected, so "0.500" and "-0.123"
    // give no amount.
    if (punkt >= 0 && (komma < 0 || punkt < komma) && text.size() > ziffer && text[ziffer] == QLatin1Char('0'))
        return std::nullopt;
    return parse(text, 2);
}

QString Money::toKurzform() const
{
    QString s = toString4();
    // "12,5000" becomes "12,5"; "5,0000" becomes "5," and then "5".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}
