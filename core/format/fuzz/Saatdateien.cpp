// Writes the fuzzer's seed corpus into the folder given: a few valid backup files of club 12345.
#include "../tests/Beispielzeilen.h"

#include <QDir>
#include <cstdio>

using namespace sicherung;

// Exits with 2 when not given exactly one folder. Exits with 1 at the first file that cannot be
// written, after printing the German message; files written before it stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s ZIELORDNER\n", argv[0]);
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));

    Sicherungsinhalt zweiJahre = beispiel::inhalt();
    Sicherungsinhalt ohneBuchungen = beispiel::inhalt();
    ohneBuchungen.jahre.clear();
    Sicherungsinhalt leereAbschnitte = beispiel::inhalt();
    // Two years with no rows at all, listed 2023 before 2021.
    leereAbschnitte.jahre = {Sicherungsjahr{2023, {}, {}, {}}, Sicherungsjahr{2021, {}, {}, {}}};
    // Only a version and the club number are set, so every other stamm field and the one row of
    // each kind in the year keep their default values.
    Sicherungsinhalt leereFelder;
    leereFelder.version = QStringLiteral("2100");
    leereFelder.stamm.VEREINSNUMMER = QStringLiteral("12345");
    leereFelder.jahre = {Sicherungsjahr{2023, {KontenplanZeile{}}, {BuchungZeile{}}, {AuditLogZeile{}}}};

    const std::pair<const char*, const Sicherungsinhalt*> dateien[] = {
        {"zwei_jahre.XQS", &zweiJahre},
        {"ohne_buchungen.XQS", &ohneBuchungen},
        {"leere_abschnitte.XQS", &leereAbschnitte},
        {"leere_felder.XQS", &leereFelder},
    };
    for (const auto& [name, inhalt] : dateien) {
        QString fehler;
        // The counter's start values make the four files come out the same on every run.
        if (!sicherungSchreiben(ziel.filePath(QString::fromLatin1(name)), *inhalt, &fehler, beispiel::zaehler())) {
            std::fprintf(stderr, "%s\n", fehler.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
