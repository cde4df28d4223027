// The German reason of a file failure for the messages of every subsystem.
#pragma once

#include <QString>

class QFileDevice;

// The reason of a failed file operation for the user's message, as in "Die Datei ... kann nicht
// geschrieben werden: <reason>". The common failures (full, read-only, no access, path
// missing) read in German; the others keep the system's text. Every writer of a file takes
// its reason from here.
namespace fileerrors {

// The reason of a system error number (errno).
QString reason(int errorNumber);
// The reason of the last failure of a file (QFile, QTemporaryFile, QSaveFile) as Qt kept it.
// A short write leaves Qt without a reason: writers write through writeFd instead.
QString reason(const QFileDevice& file);

// Writes all of content to the open file descriptor, going on after short writes; 0, or the
// errno of the write that failed (ENOSPC once the disk is full).
int writeFd(int fd, const QByteArray& content);
int writeFd(int fd, const char* data, qint64 size);

} // namespace fileerrors
