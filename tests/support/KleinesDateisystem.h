// Test support: a small file system of its own, to see how writers fare on a full or a
// read-only disk.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A tmpfs of the given size ("64k") on a temporary folder, unmounted again at the end. Mounting
// needs root (CI runs as root); where the machine refuses it, ok() is false and grund() says
// why, so that the test can skip.
class KleinesDateisystem {
public:
    explicit KleinesDateisystem(const char* groesse, bool nurLesen = false)
    {
        if (!m_ordner.isValid()) {
            m_grund = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray ziel = QFile::encodeName(m_ordner.path());
        const QByteArray optionen = QByteArray("size=") + groesse + ",mode=0700";
        if (::mount("tmpfs", ziel.constData(), "tmpfs", nurLesen ? MS_RDONLY : 0, optionen.constData()) != 0) {
            m_grund = QStringLiteral("mounting a tmpfs is not allowed here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_eingehaengt = true;
    }
    ~KleinesDateisystem()
    {
        if (m_eingehaengt)
            ::umount2(QFile::encodeName(m_ordner.path()).constData(), MNT_DETACH);
    }
    KleinesDateisystem(const KleinesDateisystem&) = delete;
    KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;

    bool ok() const { return m_eingehaengt; }
    const QString& grund() const { return m_grund; }
    QString pfad(const QString& name) const { return m_ordner.filePath(name); }
    // The names in the file system, hidden ones included.
    QStringList dateien() const
    {
        return QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_ordner;
    bool m_eingehaengt = false;
    QString m_grund;
};
