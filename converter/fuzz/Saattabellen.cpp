// Writes the fuzzer's seed corpus into the folder given: the tables of one year of an old
// backup as the tests' builder writes them, a few small variants and a damaged chart.
#include "converter/Altbestand.h"
#include "converter/tests/Altbau.h"
#include "platform/paradox/tests/Tabellenbau.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

using namespace konvertierung;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s ZIELORDNER\n", argv[0]);
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    const QString o = dir.path() + QLatin1Char('/');
    QDir().mkpath(o + QStringLiteral("leer"));
    try {
        altbau::zweiJahre(o, false);
        altbau::kontenplan(o + QStringLiteral("leer/"), {});
        altbau::buchungen(o + QStringLiteral("leer/"), QStringLiteral("05"), 101, {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const std::pair<QString, QString> dateien[] = {
        {kontenplanDatei(), QStringLiteral("kontenplan.DB")},
        {finanzkontenDatei(QStringLiteral("05")), QStringLiteral("finanzkonten.DB")},
        {buchungsDatei(QStringLiteral("05"), 101), QStringLiteral("buchungen_101.DB")},
        {buchungsDatei(QStringLiteral("05"), 102), QStringLiteral("buchungen_102.DB")},
        {QStringLiteral("leer/") + kontenplanDatei(), QStringLiteral("kontenplan_leer.DB")},
        {QStringLiteral("leer/") + buchungsDatei(QStringLiteral("05"), 101), QStringLiteral("buchungen_leer.DB")},
    };
    for (const auto& [von, nach] : dateien) {
        QFile::remove(ziel.filePath(nach));
        if (!QFile::copy(o + von, ziel.filePath(nach))) {
            std::fprintf(stderr, "%s fehlt\n", qPrintable(von));
            return 1;
        }
    }
    // A damaged chart met in the field, from which mutations lead to pxlib's weak spots.
    QFile::remove(ziel.filePath(QStringLiteral("kontenplan_beschaedigt.DB")));
    if (!QFile::copy(paradox::bau::beschaedigterKontenplan(), ziel.filePath(QStringLiteral("kontenplan_beschaedigt.DB")))) {
        std::fprintf(stderr, "%s fehlt\n", qPrintable(paradox::bau::beschaedigterKontenplan()));
        return 1;
    }
    return 0;
}
