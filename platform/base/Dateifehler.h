// The German reason of a file failure for the messages of every subsystem.
#pragma once

#include <QString>

class QFileDevice;

// The reason of a failed file operation for the user's message, as in "Die Datei ... kann nicht
// geschrieben werden: <reason>". The common failures read in German; the others keep the
// system's text.
namespace fileerrors {

// The reason of a system error number (errno).
QString reason(int errorNumber);
// The reason of the last failure of a file (QFile, QTemporaryFile, QSaveFile).
QString reason(const QFileDevice& file);

} // namespace fileerrors
