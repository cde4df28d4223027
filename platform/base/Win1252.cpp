#include "platform/base/Win1252.h"

#include "platform/base/Dateifehler.h"
#include "platform/base/Zwischendatei.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Unicode code points of the bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int toByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    // the five unassigned bytes decode to the C1 controls of the same value; keep them
    if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0)
        return u;
    return -1;
}

} // namespace

namespace win1252 {

int byteOf(QChar c) { return toByte(c.unicode()); }

QString firstUnencodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (toByte(text[i].unicode()) >= 0)
            continue;
        // a character beyond the first plane is two code units: name it whole
        const bool paar = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, paar ? 2 : 1);
    }
    return QString();
}

bool canEncode(const QString& text) { return firstUnencodable(text).isEmpty(); }

QByteArray encode(const QString& text, bool* ok)
{
    // Written in place: backups encode a hundred million characters.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    bool good = true;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const int b = u < 0x80 ? u : toByte(u);
        if (b < 0)
            good = false;
        *p++ = b < 0 ? '?' : static_cast<char>(b);
    }
    if (ok)
        *ok = good;
    return out;
}

QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

QString decode(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 && b < 0xA0)
            *p++ = QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b));
        else
            *p++ = QChar(char16_t(b));
    }
    return out;
}

} // namespace win1252

namespace textfile {

namespace {

std::optional<QByteArray> readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return all;
}

} // namespace

std::optional<QStringList> readLines(const QString& path, const std::function<bool()>& goOn)
{
    const std::optional<QByteArray> bytes = readAll(path);
    if (!bytes)
        return std::nullopt;
    const QByteArray& all = *bytes;
    QStringList lines;
    qsizetype start = 0;
    while (start < all.size()) {
        if (goOn && lines.size() % 4096 == 4095 && !goOn())
            return std::nullopt;
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        QByteArray line = all.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(win1252::decode(line));
        start = end + 1;
    }
    return lines;
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

std::optional<QStringList> readLinesAnyEnd(const QString& path)
{
    const std::optional<QByteArray> bytes = readAll(path);
    if (!bytes)
        return std::nullopt;
    QByteArray all = *bytes;
    // Windows-1252 text with umlauts is never valid UTF-8, so the two cannot be mistaken.
    const bool bom = all.startsWith("\xEF\xBB\xBF");
    const bool beyondAscii = std::any_of(all.cbegin(), all.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    bool utf8 = false;
    if (bom || beyondAscii) {
        QStringDecoder probe(QStringDecoder::Utf8);
        const QString decoded = probe.decode(all); // the decoder works only when its result is taken
        utf8 = !probe.hasError();
    }
    if (utf8 && bom)
        all.remove(0, 3);
    QStringList lines;
    for (const QByteArray& line : splitLines(all))
        lines.append(utf8 ? QString::fromUtf8(line) : win1252::decode(line));
    return lines;
}

namespace {

QString writeFailure(const QString& path, const QString& why)
{
    return QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, why);
}

} // namespace

namespace {

// A second name for the old file, so that it can be put back when a later rename fails. A hard
// link keeps the target in place the whole time; where the file system has none, a copy.
bool keepOld(const QString& path, QString& kept, int& why)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString name = path + QStringLiteral(".alt") + QString::number(n);
        if (::link(from.constData(), QFile::encodeName(name).constData()) == 0) {
            kept = name;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT) {
            kept.clear();
            return true;
        }
        if (QFileInfo(path).isDir()) {
            why = EISDIR;
            return false;
        }
        if (QFileInfo::exists(name))
            continue;
        if (QFile::copy(path, name)) {
            kept = name;
            return true;
        }
        why = errno ? errno : EIO;
        return false;
    }
    why = EEXIST;
    return false;
}

} // namespace

bool writeAll(const QStringList& paths, const ContentOf& contentOf, bool ownerOnly, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // A folder under a target's name would stop the renaming half way.
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            return fail(writeFailure(path, fileerrors::reason(EISDIR)));
    }
    // The new files, without a name until they take their target's place: a killed program
    // leaves none of them behind. They go unless put in place.
    std::vector<std::unique_ptr<Zwischendatei>> temps;
    for (int i = 0; i < paths.size(); ++i) {
        QByteArray content;
        QString why;
        if (!contentOf(i, content, &why))
            return fail(why);
        // Created readable by the owner only, so club data is never visible to others, not
        // even for a moment.
        auto tmp = std::make_unique<Zwischendatei>(paths[i]);
        if (!tmp->offen())
            return fail(writeFailure(paths[i], fileerrors::reason(tmp->fehler())));
        // Past Qt's buffer, so that a full disk is named as such and not as an unknown error.
        if (const int why = fileerrors::writeFd(tmp->handle(), content))
            return fail(writeFailure(paths[i], fileerrors::reason(why)));
        if (::fsync(tmp->handle()) != 0)
            return fail(writeFailure(paths[i], fileerrors::reason(errno)));
        if (!ownerOnly && ::fchmod(tmp->handle(), 0644) != 0)
            return fail(writeFailure(paths[i], fileerrors::reason(errno)));
        temps.push_back(std::move(tmp));
    }
    // One file takes its target's place in one step: there is nothing to put back.
    if (paths.size() == 1) {
        if (const int why = temps.front()->einsetzen())
            return fail(writeFailure(paths.front(), fileerrors::reason(why)));
        return true;
    }
    // The old files stay under a second name until every new one is in place.
    QStringList kept;
    // Puts the old files back; what cannot be put back is named, so that no old content is
    // lost unseen.
    auto undo = [&](int replaced) {
        QString offen;
        for (int k = 0; k < replaced; ++k) {
            const QByteArray target = QFile::encodeName(paths[k]);
            if (kept[k].isEmpty()) {
                if (::unlink(target.constData()) != 0 && errno != ENOENT)
                    offen += QStringLiteral("\r\rDie Datei %1 enthält bereits den neuen Stand.").arg(paths[k]);
            } else if (std::rename(QFile::encodeName(kept[k]).constData(), target.constData()) != 0) {
                offen += QStringLiteral("\r\rDer bisherige Stand von %1 liegt in %2.").arg(paths[k], kept[k]);
            }
        }
        for (int k = replaced; k < kept.size(); ++k)
            if (!kept[k].isEmpty())
                QFile::remove(kept[k]);
        return offen;
    };
    for (int i = 0; i < paths.size(); ++i) {
        Zwischendatei& tmp = *temps[static_cast<std::size_t>(i)];
        QString old;
        int why = 0;
        if (!keepOld(paths[i], old, why)) {
            const QString offen = undo(i);
            return fail(writeFailure(paths[i], fileerrors::reason(why)) + offen);
        }
        kept.append(old);
        if ((why = tmp.einsetzen()) != 0) {
            const QString offen = undo(i);
            return fail(writeFailure(paths[i], fileerrors::reason(why)) + offen);
        }
    }
    for (const QString& old : kept)
        if (!old.isEmpty())
            QFile::remove(old);
    return true;
}

bool writeBytes(const QString& path, const QByteArray& content, bool ownerOnly, QString* error)
{
    return writeAll({path}, [&](int, QByteArray& out, QString*) { out = content; return true; }, ownerOnly, error);
}

std::optional<QByteArray> zeilenBytes(const QStringList& lines, QString* error)
{
    QByteArray content;
    for (const QString& line : lines) {
        bool ok = true;
        content += win1252::encode(line, &ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("Der Text \"%1\" enthält Zeichen, die in der Datei nicht gespeichert werden können.").arg(line);
            return std::nullopt;
        }
        content += "\r\n";
    }
    return content;
}

bool writeLines(const QString& path, const QStringList& lines, bool ownerOnly, QString* error)
{
    const std::optional<QByteArray> content = zeilenBytes(lines, error);
    return content && writeBytes(path, *content, ownerOnly, error);
}

} // namespace textfile
