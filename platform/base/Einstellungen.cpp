#include "platform/base/Einstellungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

QString configFile()
{
    return QDir::homePath() + QStringLiteral("/.config/QOR/QOR_XQ_30.conf");
}

static QString envName(const QString& key)
{
    return QStringLiteral("QOR_XQ_") + key.toUpper();
}

bool isSet(const QString& key)
{
    if (qEnvironmentVariableIsSet(envName(key).toLocal8Bit().constData()))
        return true;
    QSettings s(configFile(), QSettings::IniFormat);
    return s.contains(key);
}

QString value(const QString& key, const QString& fallback)
{
    const QByteArray env = envName(key).toLocal8Bit();
    if (qEnvironmentVariableIsSet(env.constData()))
        return qEnvironmentVariable(env.constData());
    QSettings s(configFile(), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

} // namespace settings

namespace paths {

QString withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString defaultDataFolder()
{
    if (qEnvironmentVariableIsSet("QOR_XQ_DATA_DIR"))
        return withSlash(qEnvironmentVariable("QOR_XQ_DATA_DIR"));
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QStringLiteral("Qor_XQ_Data/");
}

QString programFolder()
{
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSlash(dir);
}

} // namespace paths
