/*
 * Opens a Paradox table with pxlib after its bytes have passed strukturfehler, copies all field
 * definitions and records into memory, and serves number, date and text fields of the record at
 * m_pos, in-place rewrites of text fields and appended records. oeffnen finds the file ignoring
 * case, checks its size and structure, and gives pxlib a memory stream over the checked bytes
 * (Lesen) or the file opened read-write (Schreiben); einlesen then fills m_felder, m_saetze and
 * the file offsets in m_positionen. Failures leave the table closed with the reason in m_fehler,
 * and pxlib's own messages reach m_pxFehler through pxFehlerMerken. sitzungStarten calls PX_boot
 * and sitzungBeenden calls PX_shutdown, around the use of tables.
 */
#include "platform/paradox/Tabelle.h"

#include "platform/base/Win1252.h"
#include "platform/paradox/Struktur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

namespace paradox {

// Days of a Paradox date field count from this Julian day.
constexpr qint64 kDatumsbasis = 1721425;
// Old backups are small; anything far larger is no table of theirs.
constexpr qint64 kGroessteDatei = 64 * 1024 * 1024;

// pxlib's error handler. PX_new3 registers it with the Tabelle as its data pointer, and it keeps
// the last message so that a failing PX_open_fp or PX_insert_record can quote it.
void pxFehlerMerken(px_doc*, int, const char* text, void* daten)
{
    if (daten && text)
        static_cast<Tabelle*>(daten)->m_pxFehler = QString::fromLocal8Bit(text);
}

// Rejects pxlib below 0.6 (0.5 fails; 0.6 and any 1.x pass) and rejects an empty or missing
// folder, putting the reason in fehler when it is given. Only then does it boot pxlib.
bool sitzungStarten(const QString& netzOrdner, QString* fehler)
{
    const auto scheitern = [&](const QString& grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    if (PX_get_majorversion() == 0 && PX_get_minorversion() < 6)
        return scheitern(QStringLiteral("Die Bibliothek für die alten Tabellen ist zu alt."));
    const QFileInfo ordner(netzOrdner);
    if (netzOrdner.isEmpty() || !ordner.isDir())
        return scheitern(QStringLiteral("Der Ordner %1 fehlt.").arg(netzOrdner));
    PX_boot();
    return true;
}

void sitzungBeenden()
{
    PX_shutdown();
}

// Takes the exact path when it names a file. Otherwise it returns the first entry, hidden and
// system files included, whose name matches ignoring case, so "KUNDEN.DB" is found for
// "kunden.db". The result is empty when nothing matches.
QString dateiFinden(const QString& ordner, const QString& name)
{
    const QDir dir(ordner);
    if (name.isEmpty() || !dir.exists())
        return QString();
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList eintraege = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : eintraege)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return QString();
}

Tabelle::~Tabelle()
{
    schliessen();
}

// In Lesen mode m_datei is a memory stream over m_inhalt's buffer. The document goes first, then
// the stream, and only then is the buffer cleared. m_fehler and m_pfad survive.
void Tabelle::schliessen()
{
    if (m_doc) {
        PX_delete(m_doc);
        m_doc = nullptr;
    }
    if (m_datei) {
        std::fclose(m_datei);
        m_datei = nullptr;
    }
    m_inhalt.clear();
    m_felder.clear();
    m_saetze.clear();
    m_positionen.clear();
    m_pos = 0;
}

// Closing first means a failed open never leaves a half-read table behind; returning false lets
// callers write "return scheitern(...)".
bool Tabelle::scheitern(const QString& grund)
{
    schliessen();
    m_fehler = grund;
    return false;
}

bool Tabelle::oeffnen(const QString& pfad, Modus modus)
{
    schliessen();
    m_fehler.clear();
    const QFileInfo info(pfad);
    m_pfad = dateiFinden(info.path(), info.fileName());
    if (m_pfad.isEmpty())
        return scheitern(QStringLiteral("Die Tabelle %1 fehlt.").arg(pfad));
    m_modus = modus;

    QFile f(m_pfad);
    if (!f.open(QIODevice::ReadOnly))
        return scheitern(QStringLiteral("Die Tabelle %1 kann nicht gelesen werden.").arg(m_pfad));
    // The size is checked before readAll, so an oversized file is never loaded.
    if (f.size() > kGroessteDatei)
        return scheitern(QStringLiteral("Die Tabelle %1 ist zu groß.").arg(m_pfad));
    const QByteArray inhalt = f.readAll();
    f.close();
    Kopf kopf;
    const QString struktur = strukturfehler(inhalt, &kopf);
    if (!struktur.isEmpty())
        return scheitern(QStringLiteral("Die Tabelle %1 ist beschädigt: %2").arg(m_pfad, struktur));

    // A table opened for reading is read from the bytes just checked: pxlib reads its header
    // byte by byte, with a seek before each read, which is slow on a file.
    if (modus == Modus::Lesen) {
        m_inhalt = inhalt;
        // The stream reads m_inhalt's own buffer, so m_inhalt must not change while m_datei is
        // open.
        m_datei = m_inhalt.isEmpty() ? nullptr : fmemopen(m_inhalt.data(), size_t(m_inhalt.size()), "rb");
    } else {
        // Writes from textSchreiben and PX_insert_record go straight to this file; "r+b" needs the
        // file to be writable.
        m_datei = std::fopen(QFile::encodeName(m_pfad).constData(), "r+b");
    }
    if (!m_datei)
        return scheitern(QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.").arg(m_pfad));
    // this becomes the data pointer handed to pxFehlerMerken.
    m_doc = PX_new3(pxFehlerMerken, nullptr, nullptr, nullptr, this);
    if (!m_doc)
        return scheitern(QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.").arg(m_pfad));
    if (PX_open_fp(m_doc, m_datei) < 0) {
        // When pxlib fails on a data block, it has freed its block index already but still
        // points to it; PX_delete would free it a second time.
        m_doc->px_indexdata = nullptr;
        m_doc->px_indexdatalen = 0;
        return scheitern(QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden: %2").arg(m_pfad, m_pxFehler));
    }
    return einlesen();
}

// Field offsets are the running sum of the field lengths in their order. Only 8-byte Number or
// Currency fields count as Zahl and only 4-byte Date fields as Datum; every other field is
// Anderer, for which the readers return empty values. If the lengths do not add up to pxlib's
// record size, the open fails.
bool Tabelle::einlesen()
{
    const int n = PX_get_num_fields(m_doc);
    m_satzlaenge = PX_get_recordsize(m_doc);
    int versatz = 0;
    for (int i = 0; i < n; ++i) {
        const pxfield_t* f = PX_get_field(m_doc, i);
        if (!f)
            return scheitern(QStringLiteral("Die Felder der Tabelle %1 können nicht gelesen werden.").arg(m_pfad));
        Feld feld;
        feld.name = win1252::decode(QByteArray(f->px_fname ? f->px_fname : ""));
        feld.pxTyp = f->px_ftype;
        feld.laenge = f->px_flen;
        feld.versatz = versatz;
        switch (f->px_ftype) {
        case pxfAlpha: feld.typ = Feldtyp::Alpha; break;
        case pxfNumber:
        case pxfCurrency: feld.typ = feld.laenge == 8 ? Feldtyp::Zahl : Feldtyp::Anderer; break;
        case pxfDate: feld.typ = feld.laenge == 4 ? Feldtyp::Datum : Feldtyp::Anderer; break;
        default: feld.typ = Feldtyp::Anderer; break;
        }
        versatz += feld.laenge;
        m_felder.append(feld);
    }
    if (versatz != m_satzlaenge)
        return scheitern(QStringLiteral("Die Felder der Tabelle %1 füllen den Satz nicht.").arg(m_pfad));

    const int saetze = PX_get_num_records(m_doc);
    QByteArray puffer(m_satzlaenge, '\0');
    for (int i = 0; i < saetze; ++i) {
        int geloescht = 0;
        pxdatablockinfo_t block{};
        if (!PX_get_record2(m_doc, i, puffer.data(), &geloescht, &block))
            return scheitern(QStringLiteral("Satz %1 der Tabelle %2 kann nicht gelesen werden.").arg(i + 1).arg(m_pfad));
        m_saetze.append(QByteArray(puffer.constData(), puffer.size()));
        // recordpos is the record's offset in the file; textSchreiben seeks to it to write the
        // record back.
        m_positionen.append(block.recordpos);
    }
    return true;
}

// Returns the first field whose name matches ignoring case, or -1.
int Tabelle::feldIndex(const QString& name) const
{
    for (int i = 0; i < m_felder.size(); ++i)
        if (m_felder[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Stops at the first missing or mistyped field and sets m_fehler. An empty list passes.
bool Tabelle::hatFelder(const QList<std::pair<QString, Feldtyp>>& erwartet)
{
    for (const auto& [name, typ] : erwartet) {
        const int i = feldIndex(name);
        if (i < 0) {
            m_fehler = QStringLiteral("Der Tabelle %1 fehlt das Feld %2.").arg(m_pfad, name);
            return false;
        }
        if (m_felder[i].typ != typ) {
            m_fehler = QStringLiteral("Das Feld %1 der Tabelle %2 hat nicht den erwarteten Typ.").arg(name, m_pfad);
            return false;
        }
    }
    return true;
}

// feld must be a valid index, because it is used before the checks. For example, a stored
// 0xBFF0000000000000 has its top bit set; clearing it gives 0x3FF0000000000000, which is 1.0. A
// stored 0x400FFFFFFFFFFFFF has the top bit clear, and flipping all bits gives 0xBFF0000000000000,
// which is -1.0.
double Tabelle::zahl(int feld) const
{
    const Feld& f = m_felder[feld];
    if (ende() || f.typ != Feldtyp::Zahl)
        return 0;
    // Big-endian with the sign bit flipped (negative numbers: all bits flipped); zero bytes are empty.
    quint64 roh = 0;
    for (int i = 0; i < 8; ++i)
        roh = (roh << 8) | quint8(m_saetze[m_pos][f.versatz + i]);
    if (roh == 0)
        return 0;
    roh = (roh & (quint64(1) << 63)) ? roh & ~(quint64(1) << 63) : ~roh;
    double wert;
    std::memcpy(&wert, &roh, sizeof wert);
    return wert;
}

std::optional<QDate> Tabelle::datum(int feld) const
{
    const Feld& f = m_felder[feld];
    if (ende() || f.typ != Feldtyp::Datum)
        return std::nullopt;
    // Days as a big-endian integer with the sign bit flipped; four zero bytes are no date.
    quint32 roh = 0;
    for (int i = 0; i < 4; ++i)
        roh = (roh << 8) | quint8(m_saetze[m_pos][f.versatz + i]);
    if (roh == 0)
        return std::nullopt;
    // Stored 0x80000005 gives 5 days after kDatumsbasis; a stored value below 0x80000000 gives a
    // negative count.
    const qint32 tage = qint32(roh ^ 0x80000000u);
    const QDate d = QDate::fromJulianDay(kDatumsbasis + tage);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The text ends at the first NUL byte or at the field length and is decoded as Windows-1252.
QString Tabelle::text(int feld) const
{
    const Feld& f = m_felder[feld];
    if (ende() || f.typ != Feldtyp::Alpha)
        return QString();
    QByteArray roh = m_saetze[m_pos].mid(f.versatz, f.laenge);
    const qsizetype null = roh.indexOf('\0');
    if (null >= 0)
        roh.truncate(null);
    return win1252::decode(roh);
}

// Text is cut at its first NUL and at laenge bytes. "Müller" with laenge 4 becomes the four
// Windows-1252 bytes of "Müll", since ü takes one byte.
QByteArray Tabelle::alphaBytes(const QString& text, int laenge)
{
    QByteArray b = win1252::encode(text);
    if (b.contains('\0'))
        b.truncate(b.indexOf('\0'));
    return b.left(laenge);
}

// Builds the field as zero-padded bytes and returns true without writing when they equal the
// stored bytes. Otherwise it writes the whole record at its file offset and flushes. m_saetze
// changes only after the write succeeded, so memory and file stay alike on failure.
bool Tabelle::textSchreiben(int feld, const QString& text)
{
    if (!m_doc || ende())
        return false;
    const Feld& f = m_felder[feld];
    if (m_modus != Modus::Schreiben || f.typ != Feldtyp::Alpha) {
        m_fehler = QStringLiteral("Das Feld %1 der Tabelle %2 kann nicht geschrieben werden.").arg(f.name, m_pfad);
        return false;
    }
    QByteArray satz = m_saetze[m_pos];
    QByteArray neu(f.laenge, '\0');
    const QByteArray b = alphaBytes(text, f.laenge);
    std::memcpy(neu.data(), b.constData(), size_t(b.size()));
    if (satz.mid(f.versatz, f.laenge) == neu)
        return true;
    satz.replace(f.versatz, f.laenge, neu);
    // The record stays where pxlib found it: write it back in place.
    if (std::fseek(m_datei, m_positionen[m_pos], SEEK_SET) != 0
        || std::fwrite(satz.constData(), 1, size_t(satz.size()), m_datei) != size_t(satz.size())
        || std::fflush(m_datei) != 0) {
        m_fehler = QStringLiteral("Satz %1 der Tabelle %2 kann nicht geschrieben werden.").arg(m_pos + 1).arg(m_pfad);
        return false;
    }
    m_saetze[m_pos] = satz;
    return true;
}

// Every field starts as null with its pxlib type, and only values whose variant matches the
// field's Feldtyp are set. A bad index or a type mismatch inserts nothing. Empty text and an
// invalid date leave their field null.
bool Tabelle::anhaengen(const QList<std::pair<int, Feldwert>>& werte)
{
    if (!m_doc)
        return false;
    if (m_modus != Modus::Schreiben) {
        m_fehler = QStringLiteral("An die Tabelle %1 kann nichts angehängt werden.").arg(m_pfad);
        return false;
    }
    const int n = int(m_felder.size());
    QList<pxval_t*> satz(n, nullptr);
    for (int i = 0; i < n; ++i) {
        // These values are allocated with the document's own allocator, so they are freed with its
        // free below.
        satz[i] = static_cast<pxval_t*>(m_doc->malloc(m_doc, sizeof(pxval_t), "Feldwert"));
        std::memset(satz[i], 0, sizeof(pxval_t));
        satz[i]->type = m_felder[i].pxTyp;
        satz[i]->isnull = 1;
    }
    bool passt = true;
    for (const auto& [feld, wert] : werte) {
        if (feld < 0 || feld >= n) {
            passt = false;
            continue;
        }
        pxval_t* v = satz[feld];
        const Feld& f = m_felder[feld];
        if (const double* z = std::get_if<double>(&wert); z && f.typ == Feldtyp::Zahl) {
            v->isnull = 0;
            v->value.dval = *z;
        } else if (const QString* t = std::get_if<QString>(&wert); t && f.typ == Feldtyp::Alpha) {
            const QByteArray b = alphaBytes(*t, f.laenge);
            if (!b.isEmpty()) {
                char* kopie = static_cast<char*>(m_doc->malloc(m_doc, size_t(b.size()) + 1, "Text"));
                std::memcpy(kopie, b.constData(), size_t(b.size()));
                kopie[b.size()] = '\0';
                v->isnull = 0;
                v->value.str.val = kopie;
                v->value.str.len = int(b.size());
            }
        } else if (const QDate* d = std::get_if<QDate>(&wert); d && f.typ == Feldtyp::Datum) {
            if (d->isValid()) {
                v->isnull = 0;
                // This is the inverse of datum: days counted from kDatumsbasis.
                v->value.lval = long(d->toJulianDay() - kDatumsbasis);
            }
        } else {
            passt = false;
        }
    }
    const int ergebnis = passt ? PX_insert_record(m_doc, satz.data()) : -1;
    for (pxval_t* v : satz) {
        // Text copies are freed before their values, whether the insert ran or not.
        if (v->type == pxfAlpha && v->value.str.val)
            m_doc->free(m_doc, v->value.str.val);
        m_doc->free(m_doc, v);
    }
    if (ergebnis < 0) {
        m_fehler = passt ? QStringLiteral("An die Tabelle %1 kann kein Satz angehängt werden: %2").arg(m_pfad, m_pxFehler)
                         : QStringLiteral("Die Werte passen nicht zu den Feldern der Tabelle %1.").arg(m_pfad);
        return false;
    }
    // Read the table anew, so that the records and their places are those in the file.
    const qsizetype pos = m_pos;
    const QString pfad = m_pfad;
    // Reopening reads the new record and every record's offset from the file. If it fails, the
    // table is closed and m_fehler holds oeffnen's reason; otherwise the earlier position is
    // restored.
    if (!oeffnen(pfad, Modus::Schreiben))
        return false;
    m_pos = pos;
    return true;
}

} // namespace paradox
