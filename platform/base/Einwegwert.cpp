/*
 * Derives one-way stored values for secrets and checks input against them with OpenSSL's
 * PBKDF2-HMAC-SHA-256. wert draws a random salt, derives a shortened hash through ableiten and
 * writes marker, cost, salt and hash as upper-case hex. pruefen first checks the layout with
 * wohlgeformt, reads cost and salt back from fixed offsets, derives again and compares. Writing
 * and reading share the layout constants, so the offsets used in reading follow from those used in
 * writing.
 */
#include "platform/base/Einwegwert.h"

#include <QByteArray>
#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace einweg {

namespace {

// Marker, cost (thousands of iterations, 4 hex digits), salt (8 bytes), hash (the first 14
// bytes of the PBKDF2 output): 1 + 4 + 16 + 28 = 49 characters. Stored values depend on this
// layout: never to be changed.
constexpr int kKostenStellen = 4;
constexpr int kSaltBytes = 8;
constexpr int kHashBytes = 14;
constexpr int kLaenge = 1 + kKostenStellen + 2 * kSaltBytes + 2 * kHashBytes;
// The largest cost that fits four hex digits: FFFF, 65535 thousand iterations.
constexpr int kMaxKostenTausend = 0xFFFF;

bool istHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

bool ableiten(const QString& geheimnis, const QByteArray& salt, int kostenTausend, unsigned char* out)
{
    const QByteArray utf8 = geheimnis.toUtf8();
    // The iteration count is cost times 1000; at the clamped maximum 65,535,000 it still fits an
    // int.
    return PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                             salt.size(), kostenTausend * 1000, EVP_sha256(), kHashBytes, out) == 1;
}

} // namespace

QString wert(const QString& geheimnis, int kostenTausend)
{
    // A cost of 0 or below becomes 1 and one above 65535 becomes 65535, so the value always fits
    // four digits and passes wohlgeformt.
    kostenTausend = std::clamp(kostenTausend, 1, kMaxKostenTausend);
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1)
        return QString();
    unsigned char hash[kHashBytes];
    if (!ableiten(geheimnis, salt, kostenTausend, hash))
        return QString();
    const QByteArray h(reinterpret_cast<const char*>(hash), kHashBytes);
    OPENSSL_cleanse(hash, sizeof hash);
    // Cost 600 is written as "0258", followed by 16 salt digits and 28 hash digits.
    return QString(Kennung) + QStringLiteral("%1").arg(kostenTausend, kKostenStellen, 16, QLatin1Char('0')).toUpper()
        + QString::fromLatin1(salt.toHex().toUpper()) + QString::fromLatin1(h.toHex().toUpper());
}

bool istWert(const QString& gespeichert) { return !gespeichert.isEmpty() && gespeichert[0] == Kennung; }

bool wohlgeformt(const QString& gespeichert)
{
    if (gespeichert.size() != kLaenge || !istWert(gespeichert))
        return false;
    // Every character after the marker must be a hex digit; lower-case digits are accepted as
    // well.
    for (int i = 1; i < gespeichert.size(); ++i)
        if (!istHex(gespeichert[i]))
            return false;
    // Rejects cost "0000", which would ask PBKDF2 for zero iterations.
    return gespeichert.mid(1, kKostenStellen).toInt(nullptr, 16) >= 1;
}

bool pruefen(const QString& eingabe, const QString& gespeichert)
{
    if (!wohlgeformt(gespeichert))
        return false;
    const int kosten = gespeichert.mid(1, kKostenStellen).toInt(nullptr, 16);
    const QByteArray salt = QByteArray::fromHex(gespeichert.mid(1 + kKostenStellen, 2 * kSaltBytes).toLatin1());
    // Takes the rest of the string from offset 21; the fixed length makes it exactly 28 digits, 14
    // bytes.
    const QByteArray soll = QByteArray::fromHex(gespeichert.mid(1 + kKostenStellen + 2 * kSaltBytes).toLatin1());
    unsigned char ist[kHashBytes];
    if (!ableiten(eingabe, salt, kosten, ist))
        return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    const bool gleich = CRYPTO_memcmp(ist, soll.constData(), kHashBytes) == 0;
    OPENSSL_cleanse(ist, sizeof ist);
    return gleich;
}

} // namespace einweg
