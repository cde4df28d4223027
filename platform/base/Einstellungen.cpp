/*
 * Reads settings from a hand-written KEY=value file in the home folder, where an environment
 * variable QOR_XQ_<KEY> takes precedence, and names the program's data and program folders. value
 * and isSet check the environment first, then open a QSettings on configFile() with the custom
 * format from dateiformat(), whose reader zeilenLesen turns the lines into a flat map keyed
 * "group/key". The folder helpers pass their result through withSlash, which leaves an empty
 * folder empty.
 */
#include "platform/base/Einstellungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

QString configFile()
{
    return QDir::homePath() + QStringLiteral("/.config/QOR/QOR_XQ_30.conf");
}

static QString envName(const QString& key)
{
    // A key "dataDir" becomes QOR_XQ_DATADIR; keys that differ only in case share one variable.
    return QStringLiteral("QOR_XQ_") + key.toUpper();
}

// The settings file is written by hand as KEY=value lines. Qt's own INI format would turn an
// unquoted value with a comma into a list (which reads as empty text) and would eat
// backslashes; this format takes every value whole.
static bool zeilenLesen(QIODevice& device, QSettings::SettingsMap& map)
{
    QString gruppe;
    const QStringList zeilen = QString::fromUtf8(device.readAll()).split(QLatin1Char('\n'));
    for (QString zeile : zeilen) {
        zeile = zeile.trimmed();
        // A UTF-8 byte order mark decodes to U+FEFF, which is removed here so that the first key
        // is not read with it in front.
        if (zeile.startsWith(QChar(0xFEFF)))
            zeile = zeile.mid(1).trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')) || zeile.startsWith(QLatin1Char('#')))
            continue;
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            gruppe = zeile.mid(1, zeile.size() - 2).trimmed();
            // Keys under [General] are stored without a prefix, the way QSettings addresses
            // top-level keys.
            if (gruppe.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                gruppe.clear();
            continue;
        }
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        // Lines without '=' and lines starting with '=' (an empty key) are skipped without an
        // error.
        if (gleich <= 0)
            continue;
        const QString key = zeile.left(gleich).trimmed();
        QString value = zeile.mid(gleich + 1).trimmed();
        // A value in double quotes keeps its blanks at the ends.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Under [db] the line host=x is stored as "db/host"; a repeated key keeps its last value,
        // since the map's insert replaces.
        map.insert(gruppe.isEmpty() ? key : gruppe + QLatin1Char('/') + key, value);
    }
    return true;
}

static bool zeilenSchreiben(QIODevice& device, const QSettings::SettingsMap& map)
{
    // Each entry becomes one flat line with the group kept in the key ("db/host=x"), with no
    // [section] lines and no quotes.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        device.write((it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char('\n')).toUtf8());
    return true;
}

static QSettings::Format dateiformat()
{
    // Registered on the first call only; later calls reuse the same format id.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), zeilenLesen, zeilenSchreiben);
    return format;
}

bool isSet(const QString& key)
{
    if (qEnvironmentVariableIsSet(envName(key).toLocal8Bit().constData()))
        return true;
    QSettings s(configFile(), dateiformat());
    // Finds "db/host" for a line host=… under [db].
    return s.contains(key);
}

QString value(const QString& key, const QString& fallback)
{
    const QByteArray env = envName(key).toLocal8Bit();
    if (qEnvironmentVariableIsSet(env.constData()))
        return qEnvironmentVariable(env.constData());
    QSettings s(configFile(), dateiformat());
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
    // Without an application object applicationDirPath cannot be asked, so the working folder
    // stands in.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSlash(dir);
}

} // namespace paths
