// The program's settings and its folders.
#pragma once

#include <QString>

// Settings of the program: read from ~/.config/QOR/QOR_XQ_30.conf; the environment variable
// QOR_XQ_<KEY> (key in upper case) overrides the file. There is no settings dialog. The file
// holds KEY=value lines; every value is taken whole (commas and backslashes included), blanks
// at its ends trimmed unless it is enclosed in double quotes.
namespace settings {

QString value(const QString& key, const QString& fallback = QString());
bool isSet(const QString& key);
QString configFile();

} // namespace settings

// Folders of the program.
namespace paths {

// The fixed default data folder, ending with '/': $QOR_XQ_DATA_DIR, otherwise
// ~/.local/share/Qor_XQ_Data/.
QString defaultDataFolder();
// The folder of the running program file, ending with '/'.
QString programFolder();
// Adds a trailing '/' when missing.
QString withSlash(const QString& folder);

} // namespace paths
