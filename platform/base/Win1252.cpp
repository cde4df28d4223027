#include "platform/base/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <array>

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

QChar firstUnencodable(const QString& text)
{
    for (QChar ch : text)
        if (toByte(ch.unicode()) < 0)
            return ch;
    return QChar();
}

bool canEncode(const QString& text) { return firstUnencodable(text).isNull(); }

QByteArray encode(const QString& text, bool* ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool good = true;
    for (QChar ch : text) {
        const int b = toByte(ch.unicode());
        if (b < 0) {
            good = false;
            out.append('?');
        } else {
            out.append(static_cast<char>(b));
        }
    }
    if (ok)
        *ok = good;
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

} // namespace win1252

namespace textfile {

std::optional<QStringList> readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines;
    qsizetype start = 0;
    while (start < all.size()) {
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

bool writeBytes(const QString& path, const QByteArray& content, bool ownerOnly, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, why);
        return false;
    };
    // QTemporaryFile creates its file readable by the owner only, so club data is never
    // visible to others, not even for a moment.
    QTemporaryFile tmp(path + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        return fail(tmp.errorString());
    if (tmp.write(content) != content.size() || !tmp.flush())
        return fail(tmp.errorString());
    ::fsync(tmp.handle());
    if (!ownerOnly)
        tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::ReadOther);
    const QString tmpName = tmp.fileName();
    tmp.close();
    if (std::rename(QFile::encodeName(tmpName).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    tmp.setAutoRemove(false);
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, bool ownerOnly, QString* error)
{
    QByteArray content;
    for (const QString& line : lines) {
        bool ok = true;
        content += win1252::encode(line, &ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("Der Text \"%1\" enthält Zeichen, die in der Datei nicht gespeichert werden können.").arg(line);
            return false;
        }
        content += "\r\n";
    }
    return writeBytes(path, content, ownerOnly, error);
}

} // namespace textfile
