/*
 * Builds the proposed backup and export file names from a club name with every '.', '&' and '/'
 * removed; "A.B & C" becomes "AB  C" with two blanks left where the '&' stood.
 */
#include "core/Dateinamen.h"

namespace dateinamen {

QString bereinigterVereinsname(const QString& vereinsname)
{
    QString s = vereinsname;
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('&'));
    s.remove(QLatin1Char('/'));
    return s;
}

QString sicherungsdatei(const QString& vereinsname)
{
    return QStringLiteral("XQ Sicherungsdatei ") + bereinigterVereinsname(vereinsname) + QStringLiteral(".XQS");
}

QString exportdatei(const QString& vereinsname)
{
    return QStringLiteral("XQ_Datenexport_") + bereinigterVereinsname(vereinsname) + QStringLiteral(".TXT");
}

} // namespace dateinamen
