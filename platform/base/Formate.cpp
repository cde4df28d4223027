/*
 * Formats and parses dates, times and numbers in the German notation, whatever the locale. Dates
 * and times take a fast path for the exact fixed-width form the program writes, filling or reading
 * the characters in place with zweiStellen and zweiZiffern, and fall back to a regular expression
 * for looser input. formatNumber and parseNumber handle the decimal comma and thousands points for
 * doubles, while formatCurrency leaves amounts to Money.
 */
#include "platform/base/Formate.h"

#include <QRegularExpression>
#include <cmath>

namespace formats {

namespace {

// Digits written in place: backups and exports format a date for every booking.
void zweiStellen(QChar*& p, int v)
{
    *p++ = QChar(char16_t(u'0' + v / 10));
    *p++ = QChar(char16_t(u'0' + v % 10));
}

// The value of the two ASCII digits at p, or -1.
int zweiZiffern(const QChar* p)
{
    // Reads two characters; every caller has checked the length of the text first.
    const char16_t a = p[0].unicode(), b = p[1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

} // namespace

QString formatDate(const QDate& d)
{
    if (!d.isValid())
        return QString();
    int tag = 0, monat = 0, jahr = 0;
    d.getDate(&jahr, &monat, &tag);
    // A year outside 0..9999 does not fit four digits, so QDate formats it itself.
    if (jahr < 0 || jahr > 9999)
        return d.toString(QStringLiteral("dd.MM.yyyy"));
    QString s(10, Qt::Uninitialized);
    QChar* p = s.data();
    zweiStellen(p, tag);
    *p++ = QLatin1Char('.');
    zweiStellen(p, monat);
    *p++ = QLatin1Char('.');
    // The year 2024 is written as "20" and then "24".
    zweiStellen(p, jahr / 100);
    zweiStellen(p, jahr % 100);
    return s;
}

std::optional<QDate> parseDate(const QString& text)
{
    // The form the program writes itself, without the expression.
    if (text.size() == 10 && text[2] == QLatin1Char('.') && text[5] == QLatin1Char('.')) {
        const QChar* p = text.constData();
        // "05.03.2024" gives tag 5, monat 3, jh 20 and j 24, so the year is 2024.
        const int tag = zweiZiffern(p), monat = zweiZiffern(p + 3), jh = zweiZiffern(p + 6), j = zweiZiffern(p + 8);
        if (tag >= 0 && monat >= 0 && jh >= 0 && j >= 0) {
            const QDate d(jh * 100 + j, monat, tag);
            // "31.02.2024" passes the digit check but is not a valid date; the answer is no date
            // at once, without trying the expression.
            return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
        }
    }
    // Accepts one- or two-digit day and month ("5.3.2024") and blanks at the ends; the year must
    // have four digits.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString formatTime(const QTime& t)
{
    if (!t.isValid())
        return QString();
    QString s(5, Qt::Uninitialized);
    QChar* p = s.data();
    zweiStellen(p, t.hour());
    *p++ = QLatin1Char(':');
    zweiStellen(p, t.minute());
    return s;
}

std::optional<QTime> parseTime(const QString& text)
{
    // Only "hh:mm" and "hh:mm:ss" with two-digit hours take this path; "9:07" goes to the
    // expression.
    if ((text.size() == 5 || text.size() == 8) && text[2] == QLatin1Char(':') && (text.size() == 5 || text[5] == QLatin1Char(':'))) {
        const QChar* p = text.constData();
        // The five-character form has no seconds, so 0 stands for them and passes the check.
        const int h = zweiZiffern(p), m = zweiZiffern(p + 3), sek = text.size() == 8 ? zweiZiffern(p + 6) : 0;
        if (h >= 0 && m >= 0 && sek >= 0) {
            const QTime t(h, m, sek);
            return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
        }
    }
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A missing seconds group counts as 0 seconds.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString formatCurrency(Money m) { return m.toString(true) + QStringLiteral(" €"); }

QString formatNumber(double value, int decimals, bool thousands)
{
    // The magnitude is formatted and the sign added later; it is only added when a nonzero digit
    // remains, so -0.001 with two decimals gives "0,00", not "-0,00".
    QString s = QString::number(std::fabs(value), 'f', decimals);
    const bool neg = value < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // QString::number always writes '.', so the text splits there into whole and fraction.
    QString whole = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = s.section(QLatin1Char('.'), 1, 1);
    if (thousands) {
        QString g;
        for (int i = 0; i < whole.size(); ++i) {
            // A point goes before each position whose remaining digit count is a multiple of
            // three: "1234567" becomes "1.234.567".
            if (i > 0 && (whole.size() - i) % 3 == 0)
                g += QLatin1Char('.');
            g += whole[i];
        }
        whole = g;
    }
    return (neg ? QStringLiteral("-") : QString()) + whole + (decimals > 0 ? QStringLiteral(",") + frac : QString());
}

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*[-+]?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d+)?\\s*$"));
    const QString t = text.trimmed();
    // Every part of the expression is optional, so a lone sign or comma would match and is
    // rejected here; ",5" passes and reads as 0.5.
    if (t.isEmpty() || !re.match(t).hasMatch() || t == QLatin1String("-") || t == QLatin1String("+")
        || t == QLatin1String(","))
        return std::nullopt;
    QString c = t;
    // "1.234,5" becomes "1234,5" and then "1234.5", which reads as 1234.5.
    c.remove(QLatin1Char('.'));
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace formats
