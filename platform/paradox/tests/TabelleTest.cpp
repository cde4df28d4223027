/*
 * Tests Tabelle against Paradox files that bau::tabelleSchreiben builds in a temporary folder per
 * test, reading values back, writing alpha fields, appending records and refusing damaged files.
 * strukturfehler is checked beside oeffnen: every file it accepts must open, and every damaged
 * case must be refused by both. The fixture's helpers read and replace whole files, so a case can
 * take a healthy table's bytes, change a few and write them back under the same name.
 */
#include "platform/paradox/Struktur.h"
#include "platform/paradox/Tabelle.h"
#include "platform/paradox/tests/Tabellenbau.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace paradox;

namespace {

const QList<bau::Spalte> kSpalten = {
    {QStringLiteral("Ktonr"), Feldtyp::Zahl},
    {QStringLiteral("Ktobez"), Feldtyp::Alpha, 25},
    {QStringLiteral("Datum"), Feldtyp::Datum},
    {QStringLiteral("Status"), Feldtyp::Alpha, 15},
};

class TabelleTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString pfad(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A failed build is only reported through EXPECT_TRUE, and the path is returned anyway, so a
    // test goes on and then fails at oeffnen.
    QString schreiben(const QString& name, const QList<bau::Zeile>& zeilen)
    {
        QString fehler;
        EXPECT_TRUE(bau::tabelleSchreiben(pfad(name), kSpalten, zeilen, &fehler)) << fehler.toStdString();
        return pfad(name);
    }
    QByteArray inhalt(const QString& p) const
    {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void ersetzen(const QString& p, const QByteArray& b) const
    {
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    }
};

} // namespace

// The second row checks the round trip through Windows-1252 (ü, € and Ä all fit it) and that an
// invalid QDate, stored as zero bytes, reads back as no date. The third row's date shows that a
// real early date is told apart from an empty one.
TEST_F(TabelleTest, LiestZahlenTexteUndDatenWieGeschrieben)
{
    const QString p = schreiben(QStringLiteral("Sktopl.DB"),
                                {{101.0, QStringLiteral("Kasse"), QDate(2005, 3, 1), QStringLiteral("eröffnet")},
                                 {-12.5, QStringLiteral("Spenden für Bücher € Ä"), QDate(), QString()},
                                 {0.0, QString(), QDate(1899, 12, 30), QStringLiteral("x")}});
    Tabelle t;
    ASSERT_TRUE(t.oeffnen(p)) << t.fehler().toStdString();
    ASSERT_EQ(t.anzahl(), 3);
    // The field names are given in other cases than they were written with, since feldIndex
    // ignores case.
    const int nr = t.feldIndex(QStringLiteral("KTONR")), bez = t.feldIndex(QStringLiteral("ktobez")),
              datum = t.feldIndex(QStringLiteral("Datum")), status = t.feldIndex(QStringLiteral("Status"));
    ASSERT_GE(nr, 0);
    EXPECT_EQ(t.feldIndex(QStringLiteral("Gibtsnicht")), -1);

    t.erster();
    EXPECT_EQ(t.zahl(nr), 101.0);
    EXPECT_EQ(t.text(bez), QStringLiteral("Kasse"));
    EXPECT_EQ(t.datum(datum), QDate(2005, 3, 1));
    EXPECT_EQ(t.text(status), QStringLiteral("eröffnet"));
    t.naechster();
    EXPECT_EQ(t.zahl(nr), -12.5);
    EXPECT_EQ(t.text(bez), QStringLiteral("Spenden für Bücher € Ä"));
    EXPECT_EQ(t.datum(datum), std::nullopt) << "all zero bytes: no date";
    EXPECT_EQ(t.text(status), QString());
    t.naechster();
    EXPECT_EQ(t.zahl(nr), 0.0);
    EXPECT_EQ(t.datum(datum), QDate(1899, 12, 30));
    t.naechster();
    EXPECT_TRUE(t.ende());
}

// After the second file is written, two spellings of the name exist side by side, which is what
// the exact-name rule needs. The error for a missing file is expected to contain "fehlt".
TEST_F(TabelleTest, FindetDateienOhneAufGrossUndKleinschreibungZuAchten)
{
    schreiben(QStringLiteral("S05FINKO.DB"), {{101.0, QStringLiteral("Bank"), QDate(), QString()}});
    EXPECT_EQ(dateiFinden(dir.path(), QStringLiteral("S05Finko.db")), pfad(QStringLiteral("S05FINKO.DB")));
    EXPECT_EQ(dateiFinden(dir.path(), QStringLiteral("S06Finko.db")), QString());
    Tabelle t;
    EXPECT_TRUE(t.oeffnen(pfad(QStringLiteral("s05finko.Db")))) << t.fehler().toStdString();
    EXPECT_EQ(t.anzahl(), 1);

    // The exact spelling wins over another one.
    schreiben(QStringLiteral("S05Finko.db"), {});
    EXPECT_EQ(dateiFinden(dir.path(), QStringLiteral("S05Finko.db")), pfad(QStringLiteral("S05Finko.db")));
    EXPECT_FALSE(t.oeffnen(pfad(QStringLiteral("S07Finko.db"))));
    EXPECT_TRUE(t.fehler().contains(QStringLiteral("fehlt")));
}

// The new text has 26 characters and Ktobez holds 25, so the last "t" is dropped: "Kontenname
// nicht definiert" becomes "Kontenname nicht definier". The writer sees the cut text at once; the
// inner scope ends the writing Tabelle before a new one reads the file, so the cut text must also
// be on disk.
TEST_F(TabelleTest, TextWirdAufDieFeldlaengeGekuerztUndNurDortGeschrieben)
{
    const QString p = schreiben(QStringLiteral("Sktopl.DB"), {{480.0, QStringLiteral("alt"), QDate(2004, 1, 2), QStringLiteral("Status")},
                                                              {481.0, QStringLiteral("b"), QDate(), QString()}});
    {
        Tabelle t;
        ASSERT_TRUE(t.oeffnen(p, Tabelle::Modus::Schreiben));
        t.erster();
        ASSERT_TRUE(t.textSchreiben(t.feldIndex(QStringLiteral("Ktobez")), QStringLiteral("Kontenname nicht definiert")))
            << t.fehler().toStdString();
        EXPECT_EQ(t.text(1), QStringLiteral("Kontenname nicht definier"));
    }
    Tabelle t;
    ASSERT_TRUE(t.oeffnen(p)) << t.fehler().toStdString();
    t.erster();
    EXPECT_EQ(t.text(1), QStringLiteral("Kontenname nicht definier"));
    EXPECT_EQ(t.datum(2), QDate(2004, 1, 2)) << "the field after the text stays";
    EXPECT_EQ(t.text(3), QStringLiteral("Status"));
    t.naechster();
    EXPECT_EQ(t.zahl(0), 481.0);
    EXPECT_EQ(t.text(1), QStringLiteral("b"));

    // A table opened with the default mode refuses textSchreiben.
    Tabelle lesend;
    ASSERT_TRUE(lesend.oeffnen(p));
    lesend.erster();
    EXPECT_FALSE(lesend.textSchreiben(1, QStringLiteral("x"))) << "opened for reading only";
}

// Each record here is 8 + 25 + 4 + 15 = 52 bytes. 60 appends to the single first record give 61; i
// % 28 + 1 keeps the day between 1 and 28, so every January date is valid. Field 3 is never given,
// so it must read back empty.
TEST_F(TabelleTest, AnhaengenUeberMehrereBloeckeBleibtEineGesundeTabelle)
{
    const QString p = schreiben(QStringLiteral("Sktopl.DB"), {{100.0, QStringLiteral("Kasse"), QDate(), QString()}});
    Tabelle t;
    ASSERT_TRUE(t.oeffnen(p, Tabelle::Modus::Schreiben));
    t.erster();
    // 45 records of 52 bytes fill more than one block of 2 KiB.
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(t.anhaengen({{0, double(100 + i)}, {1, QStringLiteral("Kontenname nicht definiert")}, {2, QDate(2006, 1, i % 28 + 1)}}))
            << i << " " << t.fehler().toStdString();
    EXPECT_EQ(t.position(), 0) << "the cursor stays";
    EXPECT_EQ(t.anzahl(), 61);

    // The grown file must still pass the structure check before it is opened again.
    EXPECT_EQ(strukturfehler(inhalt(p)), QString());
    Tabelle neu;
    ASSERT_TRUE(neu.oeffnen(p)) << neu.fehler().toStdString();
    ASSERT_EQ(neu.anzahl(), 61);
    QList<double> nummern;
    for (neu.erster(); !neu.ende(); neu.naechster()) {
        nummern << neu.zahl(0);
        if (neu.zahl(0) > 100) {
            EXPECT_EQ(neu.text(1), QStringLiteral("Kontenname nicht definier"));
            EXPECT_EQ(neu.text(3), QString());
        }
    }
    // Sorted first, so the check needs only the lowest and highest number and not the order the
    // records come back in.
    std::sort(nummern.begin(), nummern.end());
    EXPECT_EQ(nummern.first(), 100.0);
    EXPECT_EQ(nummern.last(), 160.0);
}

// hatFelder matches names without regard to case; a wrong type puts "Typ" in the error, a missing
// field puts its name there.
TEST_F(TabelleTest, PrueftDieErwartetenFelder)
{
    const QString p = schreiben(QStringLiteral("Sktopl.DB"), {});
    Tabelle t;
    ASSERT_TRUE(t.oeffnen(p));
    EXPECT_TRUE(t.hatFelder({{QStringLiteral("Ktonr"), Feldtyp::Zahl}, {QStringLiteral("ktobez"), Feldtyp::Alpha}}));
    EXPECT_FALSE(t.hatFelder({{QStringLiteral("Ktonr"), Feldtyp::Alpha}}));
    EXPECT_TRUE(t.fehler().contains(QStringLiteral("Typ")));
    EXPECT_FALSE(t.hatFelder({{QStringLiteral("Betrag"), Feldtyp::Zahl}}));
    EXPECT_TRUE(t.fehler().contains(QStringLiteral("Betrag")));
}

TEST_F(TabelleTest, BeschaedigteDateienWerdenVorPxlibAbgewiesen)
{
    QList<bau::Zeile> zeilen;
    for (int i = 0; i < 50; ++i)
        zeilen.append({double(i), QStringLiteral("Konto"), QDate(2005, 1, 1), QString()});
    const QByteArray gesund = inhalt(schreiben(QStringLiteral("gesund.DB"), zeilen));
    ASSERT_EQ(strukturfehler(gesund), QString());
    // Read from bytes 2 and 3 as a little-endian 16-bit value; the cases below use it as the
    // length of the header.
    const int kopf = quint8(gesund[2]) | (quint8(gesund[3]) << 8);
    QByteArray ohneBloecke = inhalt(schreiben(QStringLiteral("ohne.DB"), {}));
    ASSERT_EQ(strukturfehler(ohneBloecke), QString());
    // This empty table, so changed, becomes the "Kette ohne Bloecke" case.
    ohneBloecke.replace(14, 2, QByteArray("\x10\x00", 2));

    // Each case is a copy of the healthy file with bytes overwritten at one offset.
    const auto mit = [&](qsizetype at, QByteArray bytes) {
        QByteArray b = gesund;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Fall { const char* name; QByteArray datei; };
    const Fall faelle[] = {
        {"leer", QByteArray()},
        {"Text", QByteArray("Sicherungsdatei QOR Software / Kassenlotse\r\n")},
        {"um ein Byte gekuerzt", gesund.left(gesund.size() - 1)},
        {"halbiert", gesund.left(gesund.size() / 2)},
        {"nur der Kopf", gesund.left(kopf)},
        {"ein Block zu viel", gesund + QByteArray(2048, '\0')},
        {"Satzzahl zu gross", mit(6, QByteArray("\x40\x42\x0f\x00", 4))},
        {"Satzzahl um eins zu gross", mit(6, QByteArray(1, char(51)))},
        {"Satzzahl negativ", mit(6, QByteArray("\xff\xff\xff\xff", 4))},
        {"Blockkette im Kreis", mit(kopf, QByteArray("\x01\x00", 2))},
        {"erster Block hinter dem Ende", mit(14, QByteArray("\x09\x00", 2))},
        {"Blockfuellung kein Vielfaches", mit(kopf + 4, QByteArray("\x05\x00", 2))},
        {"Index statt Tabelle", mit(4, QByteArray(1, '\x01'))},
        {"Blockgroesse 0", mit(5, QByteArray(1, '\0'))},
        {"Satzlaenge 0", mit(0, QByteArray("\x00\x00", 2))},
        {"Felder fuellen den Satz nicht", mit(0, QByteArray("\x30\x00", 2))},
        {"unbekannter Feldtyp", mit(0x78, QByteArray(1, '\x7f'))},
        {"Kopf laenger als die Datei", mit(2, QByteArray("\xff\xff", 2))},
        {"unbekannte Version", mit(0x39, QByteArray(1, '\x20'))},
        // pxlib reads no data header for it and takes its key from memory it never filled
        {"Version 13", mit(0x39, QByteArray(1, '\x0d'))},
        {"verschluesselt", mit(0x25, QByteArray("\x00\xff\x00\x32", 4))},
        {"verschluesselt im Datenkopf", mit(0x5c, QByteArray("\x01\x00\x00\x00", 4))},
        {"leerer Block in der Kette", mit(kopf + 4, QByteArray("\xcc\xff", 2))},
        {"Kette ohne Bloecke", ohneBloecke},
    };
    // Every case overwrites the same file and uses a fresh Tabelle, so a failed open must leave no
    // table open and must give a reason.
    for (const Fall& f : faelle) {
        EXPECT_NE(strukturfehler(f.datei), QString()) << f.name;
        const QString p = pfad(QStringLiteral("kaputt.DB"));
        ersetzen(p, f.datei);
        Tabelle t;
        EXPECT_FALSE(t.oeffnen(p)) << f.name;
        EXPECT_FALSE(t.fehler().isEmpty()) << f.name;
        EXPECT_FALSE(t.offen()) << f.name;
    }
}

// 20 rounds in both modes give 40 opens. Each must fail, name the path in its reason, and leave
// the file's bytes unchanged, even when opened for writing.
TEST_F(TabelleTest, DerBeschaedigteKontenplanAusDemFeldWirdAbgewiesenUndBenannt)
{
    const QByteArray kaputt = inhalt(bau::beschaedigterKontenplan());
    ASSERT_EQ(kaputt.size(), 4096);
    EXPECT_NE(strukturfehler(kaputt), QString());
    const QString p = pfad(QStringLiteral("Sktopl.DB"));
    ersetzen(p, kaputt);
    // pxlib freed memory twice on it, depending on what its stack held: many opens, both ways.
    for (int i = 0; i < 20; ++i) {
        for (const Tabelle::Modus modus : {Tabelle::Modus::Lesen, Tabelle::Modus::Schreiben}) {
            Tabelle t;
            EXPECT_FALSE(t.oeffnen(p, modus));
            EXPECT_FALSE(t.offen());
            EXPECT_TRUE(t.fehler().contains(p)) << t.fehler().toStdString();
        }
    }
    EXPECT_EQ(inhalt(p), kaputt) << "a refused table is not written";
}

// Starting needs an existing folder: a missing path and a path to a file must both fail.
TEST_F(TabelleTest, SitzungBrauchtEinenOrdner)
{
    QString fehler;
    EXPECT_TRUE(sitzungStarten(dir.path(), &fehler)) << fehler.toStdString();
    sitzungBeenden();
    EXPECT_FALSE(sitzungStarten(pfad(QStringLiteral("gibtsnicht")), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    schreiben(QStringLiteral("datei.DB"), {});
    EXPECT_FALSE(sitzungStarten(pfad(QStringLiteral("datei.DB")), &fehler));
}
