#include "platform/base/Formate.h"

#include <QRegularExpression>
#include <cmath>

namespace formats {

QString formatDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

std::optional<QDate> parseDate(const QString& text)
{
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
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
}

std::optional<QTime> parseTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString formatCurrency(Money m) { return m.toString(true) + QStringLiteral(" €"); }

QString formatNumber(double value, int decimals, bool thousands)
{
    QString s = QString::number(std::fabs(value), 'f', decimals);
    const bool neg = value < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString whole = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = s.section(QLatin1Char('.'), 1, 1);
    if (thousands) {
        QString g;
        for (int i = 0; i < whole.size(); ++i) {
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
    if (t.isEmpty() || !re.match(t).hasMatch() || t == QLatin1String("-") || t == QLatin1String("+")
        || t == QLatin1String(","))
        return std::nullopt;
    QString c = t;
    c.remove(QLatin1Char('.'));
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace formats
