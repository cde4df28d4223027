// Feeds arbitrary bytes to the reader as a backup file. Besides crashes and hangs it looks for
// broken promises: a year comes back whole with no message or not at all with one, and what
// the reader accepts, the writer writes and the reader accepts again, unchanged.
#include "platform/base/Win1252.h"
#include "core/format/Sicherungsdatei.h"

#include <cstdint>
#include <cstdlib>

using namespace sicherung;

namespace {

void pruefe(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

int ersterStartwert() { return 0; }

void leseUndSchreibeNeu(const QStringList& zeilen, const QString& nummer, int jahr)
{
    const GelesenesJahr g = leseJahr(zeilen, nummer, jahr);
    pruefe((g.status == Lesestatus::Ok) == g.daten.has_value());
    pruefe((g.status == Lesestatus::Ok) == g.meldung.isEmpty());
    if (!g.daten)
        return;

    Sicherungsinhalt neu;
    neu.version = QStringLiteral("3570");
    neu.stamm = g.daten->stamm;
    neu.jahre = {g.daten->jahr};
    QString fehler;
    const auto zweite = sicherungszeilen(neu, &fehler, ersterStartwert);
    pruefe(zweite.has_value());
    const GelesenesJahr g2 = leseJahr(*zweite, nummer, jahr);
    pruefe(g2.status == Lesestatus::Ok);

    // Values outside what the writer forms (a time without its date, say) settle after one pass.
    neu.stamm = g2.daten->stamm;
    neu.jahre = {g2.daten->jahr};
    const auto dritte = sicherungszeilen(neu, &fehler, ersterStartwert);
    pruefe(dritte.has_value());
    const GelesenesJahr g3 = leseJahr(*dritte, nummer, jahr);
    pruefe(g3.status == Lesestatus::Ok);
    pruefe(g3.daten->stamm == g2.daten->stamm);
    pruefe(g3.daten->jahr == g2.daten->jahr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList zeilen = zeilenAusBytes(bytes);

    const Jahresliste liste = leseJahresliste(zeilen);
    pruefe((liste.status == Jahresliste::Status::Ok) == liste.meldungen.isEmpty());

    // The seeds are written for club 12345.
    QList<int> jahre = liste.jahre.mid(0, 3);
    jahre << 2023;
    for (int jahr : jahre)
        leseUndSchreibeNeu(zeilen, QStringLiteral("12345"), jahr);
    leseUndSchreibeNeu(zeilen, QStringLiteral("54321"), jahre.first());

    const Feldschluessel schluessel = *Feldschluessel::ausVereinsnummer(QStringLiteral("12345"));
    const Entschluesselung e = entschluesseln(win1252::decode(bytes.left(4096)), schluessel);
    pruefe(e.text.size() <= (qMin(bytes.size(), qsizetype(4096)) + 3) / 4);
    return 0;
}
