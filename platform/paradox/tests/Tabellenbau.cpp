/*
 * Builds a Paradox table with pxlib for the tests. The columns become pxlib field descriptions
 * whose lengths add up to the record length; each row is then packed into a zeroed record buffer,
 * value by value at running offsets, and appended. A failure stops the writing and is reported
 * through fehler.
 */
#include "platform/paradox/tests/Tabellenbau.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

namespace paradox::bau {
namespace {

// Numbers take 8 bytes and dates 4; only alpha columns use their own length.
int laengeVon(const Spalte& s)
{
    switch (s.typ) {
    case Feldtyp::Zahl: return 8;
    case Feldtyp::Datum: return 4;
    default: return s.laenge;
    }
}

int pxTypVon(Feldtyp t)
{
    switch (t) {
    case Feldtyp::Zahl: return pxfNumber;
    case Feldtyp::Datum: return pxfDate;
    default: return pxfAlpha;
    }
}

// A handler that does nothing, passed to PX_new2 for pxlib's error reports.
void still(pxdoc_t*, int, const char*, void*) {}

} // namespace

bool tabelleSchreiben(const QString& pfad, const QList<Spalte>& spalten, const QList<Zeile>& zeilen, QString* fehler)
{
    const auto scheitern = [&](const QString& grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    QFile::remove(pfad);
    // pxlib keeps the field list and frees it with the document.
    auto* felder = static_cast<pxfield_t*>(std::calloc(size_t(spalten.size()), sizeof(pxfield_t)));
    // With the tests' columns this comes to 8 + 25 + 4 + 15 = 52 bytes.
    int satzlaenge = 0;
    for (int i = 0; i < spalten.size(); ++i) {
        felder[i].px_fname = strdup(spalten[i].name.toLatin1().constData());
        felder[i].px_ftype = char(pxTypVon(spalten[i].typ));
        felder[i].px_flen = laengeVon(spalten[i]);
        satzlaenge += felder[i].px_flen;
    }
    FILE* datei = std::fopen(QFile::encodeName(pfad).constData(), "w+b");
    if (!datei)
        return scheitern(QStringLiteral("%1 kann nicht angelegt werden.").arg(pfad));
    pxdoc_t* doc = PX_new2(still, nullptr, nullptr, nullptr);
    bool ok = PX_create_fp(doc, felder, int(spalten.size()), datei, pxfFileTypNonIndexDB) == 0;
    // Without a table name pxlib cannot write the header again when the table grows.
    ok = ok && PX_set_tablename(doc, QFile::encodeName(QFileInfo(pfad).completeBaseName()).constData()) == 0;
    QByteArray satz(satzlaenge, '\0');
    for (const Zeile& z : zeilen) {
        if (!ok)
            break;
        // Cleared for each row, so a value left out or an invalid date stays as zero bytes.
        satz.fill('\0');
        int versatz = 0;
        // A row shorter than the columns leaves the rest empty; extra values are ignored.
        for (int i = 0; i < spalten.size() && i < z.size(); ++i) {
            char* feld = satz.data() + versatz;
            const int laenge = felder[i].px_flen;
            if (const double* d = std::get_if<double>(&z[i]))
                PX_put_data_double(doc, feld, 8, *d);
            else if (const QDate* t = std::get_if<QDate>(&z[i]); t && t->isValid())
                PX_put_data_long(doc, feld, 4, int(t->toJulianDay() - 1721425));
            else if (const QString* s = std::get_if<QString>(&z[i])) {
                const QByteArray b = Tabelle::alphaBytes(*s, laenge);
                std::memcpy(feld, b.constData(), size_t(b.size()));
            }
            versatz += laenge;
        }
        // Only a positive result counts as written; the first failure ends the loop at the next
        // row.
        ok = PX_put_record(doc, satz.data()) > 0;
    }
    // The document and the file are closed on failure as well, which leaves a partial file on
    // disk.
    PX_close(doc);
    PX_delete(doc);
    std::fclose(datei);
    return ok ? true : scheitern(QStringLiteral("%1 kann nicht geschrieben werden.").arg(pfad));
}

QString beschaedigterKontenplan()
{
    // The file lies in the test-data folder that the build passes in as a macro.
    return QStringLiteral(QOR_PARADOX_TESTDATEN "/BeschaedigterKontenplan.DB");
}

} // namespace paradox::bau
