// Feeds arbitrary bytes to the reader of the old tables, in each of the three places a table
// has in an old backup (chart, financial accounts, bookings) beside sound tables. Besides
// crashes and hangs it looks for broken promises: a file whose structure check fails is never
// opened, a backup that is not defective has its chart and years, and what the converter
// writes from it the main program's reader accepts.
#include "converter/Altbestand.h"
#include "converter/Datensichern.h"
#include "converter/tests/Altbau.h"
#include "platform/paradox/Struktur.h"
#include "platform/paradox/Tabelle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace konvertierung;

namespace {

void pruefe(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

// Files in memory where there is such a folder: the fuzzer writes thousands of them.
QTemporaryDir* neuerOrdner()
{
    if (QDir(QStringLiteral("/dev/shm")).exists())
        return new QTemporaryDir(QStringLiteral("/dev/shm/qor_paradox_fuzz_XXXXXX"));
    return new QTemporaryDir;
}

struct Umgebung {
    std::unique_ptr<QTemporaryDir> dir{neuerOrdner()};
    QString ordner;
    QList<std::pair<QString, QByteArray>> gesund;   // file name, content
};

Umgebung* umgebung = nullptr;

void schreiben(const QString& pfad, const QByteArray& b)
{
    QFile f(pfad);
    pruefe(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pruefe(f.write(b) == b.size());
}

void tabelleLesen(const QString& pfad, const QByteArray& bytes)
{
    const QString struktur = paradox::strukturfehler(bytes);
    paradox::Tabelle t;
    const bool offen = t.oeffnen(pfad);
    if (!struktur.isEmpty())
        pruefe(!offen);
    if (!offen) {
        pruefe(!t.fehler().isEmpty());
        return;
    }
    for (t.erster(); !t.ende(); t.naechster())
        for (int f = 0; f < t.felder().size(); ++f) {
            (void)t.zahl(f);
            (void)t.datum(f);
            (void)t.text(f);
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    umgebung = new Umgebung;
    umgebung->ordner = umgebung->dir->path() + QLatin1Char('/');
    altbau::zweiJahre(umgebung->ordner, true);
    for (const QString& name : {kontenplanDatei(), finanzkontenDatei(QStringLiteral("05")), buchungsDatei(QStringLiteral("05"), 101),
                                buchungsDatei(QStringLiteral("05"), 102)}) {
        QFile f(umgebung->ordner + name);
        pruefe(f.open(QIODevice::ReadOnly));
        umgebung->gesund.append({name, f.readAll()});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The input in place of the chart, of the financial accounts and of one booking table.
    for (int platz = 0; platz < 3; ++platz) {
        for (const auto& [name, inhalt] : umgebung->gesund)
            schreiben(umgebung->ordner + name, inhalt);
        const QString pfad = umgebung->ordner + umgebung->gesund[platz].first;
        schreiben(pfad, bytes);
        tabelleLesen(pfad, bytes);

        const Altbestand a = altbestandBearbeiten(umgebung->ordner, {QStringLiteral("05")});
        pruefe(a.IntegerVereinsbereiche == 2 || a.IntegerVereinsbereiche == 4);
        pruefe(a.BooleanDateienKaputt != a.gruende.isEmpty());
        if (a.BooleanDateienKaputt) {
            pruefe(a.kontenplan.isEmpty() && a.jahre.isEmpty());
            continue;
        }
        pruefe(a.jahre.size() == 1);
        // What the converter writes, the main program's reader accepts.
        QString fehler;
        const auto zeilen = konvertierteZeilen(a, QStringLiteral("123456"), QStringLiteral("Verein"), &fehler);
        if (!zeilen) {
            pruefe(!fehler.isEmpty());
            continue;
        }
        const sicherung::GelesenesJahr g = sicherung::leseJahr(*zeilen, QStringLiteral("123456"), 2005);
        if (g.status != sicherung::Lesestatus::Ok)
            std::fprintf(stderr, "%s\n", qPrintable(g.meldung));
        pruefe(g.status == sicherung::Lesestatus::Ok);
        pruefe(g.daten->jahr.kontenplan.size() == a.kontenplan.size());
        pruefe(g.daten->jahr.buchungen.size() == a.jahre[0].buchungen.size());
    }
    return 0;
}
