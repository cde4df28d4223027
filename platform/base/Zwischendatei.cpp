/*
 * Gives a file that replaces its target only once it is complete. A Zwischendatei first asks the
 * kernel for an unnamed file (O_TMPFILE) in the target's folder and falls back to a named file
 * with a random suffix only where that is unsupported. einsetzen() then renames the named file
 * over the target, or first links the unnamed one under such a name and renames that. The same
 * suffix rule, a dot and kZeichen characters, is what istZwischenname() recognises and
 * restEntfernen() clears away, so creation and cleanup must stay in step.
 */
#include "platform/base/Zwischendatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length of the random suffix; istZwischenname() and restEntfernen() count on the same number
// to recognise leftovers.
constexpr int kZeichen = 6;

// Appends a dot and six characters drawn from 62 letters and digits, e.g. "Sicherung.XQS" becomes
// "Sicherung.XQS.k3Zq9A"; the minus one keeps the terminating NUL out of the draw.
QString zufallsname(const QString& ziel)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = ziel + QLatin1Char('.');
    for (int i = 0; i < kZeichen; ++i)
        name += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))]);
    return name;
}

// Where the file system has no unnamed files, open() says so with one of these.
bool ohneUnbenannte(int fehler) { return fehler == EOPNOTSUPP || fehler == EISDIR || fehler == EINVAL; }

// A new named file beside ziel; -1 with errno.
int benannteOeffnen(const QString& ziel, QString& name)
{
    // O_EXCL makes a collision fail with EEXIST, and only that leads to another name; any other
    // error returns at once with errno as open() set it.
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = zufallsname(ziel);
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int unbenannteOeffnen(const QString& ordner)
{
    // O_TMPFILE opens the folder itself and creates a file in it that has no directory entry.
    const QByteArray o = QFile::encodeName(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    return ::open(o.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

} // namespace

Zwischendatei::Zwischendatei(const QString& ziel)
    : m_ziel(ziel)
{
    // Only the errors that mean "no unnamed files here" lead to the named fallback; a missing
    // folder or missing rights are kept as the failure.
    m_fd = unbenannteOeffnen(QFileInfo(ziel).path());
    if (m_fd < 0 && ohneUnbenannte(errno))
        m_fd = benannteOeffnen(ziel, m_name);
    if (m_fd < 0) {
        m_fehler = errno;
        // benannteOeffnen() leaves the last name it tried even on failure, possibly another
        // file's, which the destructor would otherwise unlink.
        m_name.clear();
    }
}

Zwischendatei::~Zwischendatei()
{
    // A named file that was never put in place is removed; an unnamed one vanishes with the close.
    if (!m_eingesetzt && !m_name.isEmpty())
        ::unlink(QFile::encodeName(m_name).constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

int Zwischendatei::einsetzen()
{
    if (m_fd < 0)
        return m_fehler ? m_fehler : EBADF;
    const QByteArray ziel = QFile::encodeName(m_ziel);
    if (!m_name.isEmpty()) {
        if (std::rename(QFile::encodeName(m_name).constData(), ziel.constData()) != 0)
            return errno;
        m_eingesetzt = true;
        return 0;
    }
    // An unnamed file gets a name beside the target and is then renamed over it: a link cannot
    // replace a file, a rename can. Only between the two steps does it have a name of its own.
    const QByteArray quelle = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int versuch = 0; versuch < 100; ++versuch) {
        const QString name = zufallsname(m_ziel);
        const QByteArray n = QFile::encodeName(name);
        if (::linkat(AT_FDCWD, quelle.constData(), AT_FDCWD, n.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (std::rename(n.constData(), ziel.constData()) != 0) {
            // errno is saved before unlink() can overwrite it, and the link is removed so no named
            // copy stays beside the target.
            const int fehler = errno;
            ::unlink(n.constData());
            return fehler;
        }
        m_eingesetzt = true;
        return 0;
    }
    return EEXIST;
}

// The named fallback is unlinked right after opening, so the descriptor refers to a file with no
// name.
int unbenannteDatei(const QString& ziel)
{
    const int fd = unbenannteOeffnen(QFileInfo(ziel).path());
    if (fd >= 0 || !ohneUnbenannte(errno))
        return fd;
    QString name;
    const int benannt = benannteOeffnen(ziel, name);
    if (benannt >= 0)
        ::unlink(QFile::encodeName(name).constData());
    return benannt;
}

bool istZwischenname(const QString& dateiname, const QString& ziel)
{
    // The length test alone fixes the shape: with ziel "A.XQS", "A.XQS.Ab3x9Z" has 5 + 1 + 6 = 12
    // characters.
    if (dateiname.size() != ziel.size() + 1 + kZeichen || !dateiname.startsWith(ziel)
        || dateiname.at(ziel.size()) != QLatin1Char('.'))
        return false;
    for (qsizetype i = ziel.size() + 1; i < dateiname.size(); ++i) {
        const QChar c = dateiname.at(i);
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

int restEntfernen(const QString& ordner, const std::function<bool(const QString& ziel)>& istZiel)
{
    int entfernt = 0;
    const QDir dir(ordner);
    // Hidden files are listed as well, so targets whose names begin with a dot are found too.
    const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : namen) {
        // A name of seven characters or fewer would leave an empty target.
        if (name.size() <= kZeichen + 1)
            continue;
        // Cutting the last seven characters gives the target, e.g. "Sicherung.XQS.a1B2c3" gives
        // "Sicherung.XQS"; istZwischenname() then checks the dot and the characters.
        const QString ziel = name.left(name.size() - kZeichen - 1);
        // Only removals that succeed are counted.
        if (istZwischenname(name, ziel) && istZiel(ziel) && QFile::remove(dir.filePath(name)))
            ++entfernt;
    }
    return entfernt;
}
