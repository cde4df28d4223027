// The code page of the text files the program reads and writes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The Windows-1252 code page of the system's text files. Qt's Latin-1 differs in 0x80..0x9F.
namespace win1252 {

bool canEncode(const QString& text);
// Characters outside the code page become '?' and *ok is set to false.
QByteArray encode(const QString& text, bool* ok = nullptr);
QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
// The first character of text that the code page cannot hold (both halves of one beyond the
// first plane, such as an emoji), or an empty text.
QString firstUnencodable(const QString& text);
// The byte of one character, or -1 when the code page has no place for it.
int byteOf(QChar c);

} // namespace win1252

// Line-oriented text files of the system: Windows-1252, CR LF.
namespace textfile {

// Lines without their line end; a trailing CR of each line is stripped. nullopt when the
// file cannot be read, or when goOn, asked every few thousand lines, answers false.
std::optional<QStringList> readLines(const QString& path, const std::function<bool()>& goOn = {});

// The lines of raw bytes, each ended by CR LF, LF or a CR alone (files written by other
// programs); a last line without an end counts, nothing after the last end does.
QList<QByteArray> splitLines(const QByteArray& bytes);
// readLines with those line ends, for files that people write with editors of their own: a
// file that is valid UTF-8 and holds characters beyond ASCII (or begins with UTF-8's byte
// order mark) is read as UTF-8, any other as Windows-1252. Such a file can hold characters
// that Windows-1252 has no place for.
std::optional<QStringList> readLinesAnyEnd(const QString& path);

// Writes every line followed by CR LF, through a temporary file in the same folder that is
// renamed over the target, so that a failure leaves the old file. ownerOnly: mode 0600.
// Returns false (and leaves the old file) when a line cannot be encoded or the write fails;
// *error then holds a German reason.
bool writeLines(const QString& path, const QStringList& lines, bool ownerOnly = false, QString* error = nullptr);

// The lines as such a file's bytes; nullopt and a German *error when a line cannot be encoded.
std::optional<QByteArray> zeilenBytes(const QStringList& lines, QString* error = nullptr);

// The same for raw content that is already encoded.
bool writeBytes(const QString& path, const QByteArray& content, bool ownerOnly = false, QString* error = nullptr);

// Gives the content of file number index; false and a German *error when it cannot.
using ContentOf = std::function<bool(int index, QByteArray& content, QString* error)>;

// Several files, all or none: each content goes to a temporary file beside its target, asked
// for one at a time so that large contents are never held together; only when every one is
// written are they renamed over the targets. On failure none of the new files is left and every
// target keeps its old content, also when a rename fails half way.
bool writeAll(const QStringList& paths, const ContentOf& contentOf, bool ownerOnly = false, QString* error = nullptr);

} // namespace textfile
