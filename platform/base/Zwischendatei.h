// Files that are written whole before anyone sees them, and that a killed program never leaves behind.
#pragma once

#include <QString>
#include <functional>

// A new file that takes the place of its target only when it is complete. It has no name
// while it is written (an unnamed file of the target's folder), so that a program that is
// stopped or killed meanwhile leaves nothing behind. Where the folder's file system has no
// unnamed files, it is named after the target with a dot and six characters appended, and
// restEntfernen() takes away what a killed program left so.
class Zwischendatei {
public:
    // Opens it beside ziel, readable and writable by the owner only.
    explicit Zwischendatei(const QString& ziel);
    // Unless it was put in place, it is gone.
    ~Zwischendatei();
    Zwischendatei(const Zwischendatei&) = delete;
    Zwischendatei& operator=(const Zwischendatei&) = delete;

    bool offen() const { return m_fd >= 0; }
    // The errno of a failed open.
    int fehler() const { return m_fehler; }
    int handle() const { return m_fd; }

    // Puts it in place of the target, replacing what is there in one step; 0, or the errno.
    // The file stays open, for reading back.
    int einsetzen();

private:
    QString m_ziel;
    QString m_name;     // only when the file system gave it a name
    int m_fd = -1;
    int m_fehler = 0;
    bool m_eingesetzt = false;
};

// An unnamed file in the folder of ziel that never gets a name: club data that only this
// program reads again. Where the file system has no unnamed files, it is named as a
// Zwischendatei for ziel for the moment between its creation and its removal. The descriptor
// (closed by the caller), or -1 with errno set.
int unbenannteDatei(const QString& ziel);

// True for the names a Zwischendatei for a target named ziel can have had (ziel, a dot and six
// letters or digits).
bool istZwischenname(const QString& dateiname, const QString& ziel);

// Removes, in ordner, what a killed program left of the files for the targets whose file name
// istZiel accepts; the number removed.
int restEntfernen(const QString& ordner, const std::function<bool(const QString& ziel)>& istZiel);
