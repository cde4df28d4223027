// A restored transfer is reversed with its mirror: the check of the file and the pairing after
// the restore take the same rows for one transfer, whatever order the file had.
#include "bookings/Buchen.h"
#include "core/Kontonummern.h"
#include "core/format/Sicherungsdatei.h"
#include "datasafety/Ruecksicherung.h"
#include "datasafety/tests/SicherungFixture.h"
#include "platform/base/Win1252.h"

namespace {

// The SicherungTest fixture used unchanged under this test's own name.
class UmbuchungNachDerRuecksicherung : public SicherungTest {};

TEST_F(UmbuchungNachDerRuecksicherung, JedeUmbuchungWirdMitIhrerGegenbuchungStorniert)
{
    verein(QStringLiteral("123456"), k.StringAktVereinsname);
    konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
    konto(2, 2023, 101, QStringLiteral("Sparbuch"), QStringLiteral("F"));
    konto(3, 2023, 102, QStringLiteral("Kasse"), QStringLiteral("F"));
    konto(4, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
    struct Zeile {
        int schluessel, tag;
        const char* betrag;
        int fin, gegen, fingegen, storno;
        const char* text;
    };
    // Each transfer's two rows share one pairing key, the first row's; rows 18 to 21 carry
    // reversal marks, rows 22 and 23 repeat the same transfer without them, and row 24 is a plain
    // receipt against 200.
    const Zeile bestand[] = {
        {10, 1, "-50", 100, 101, 10, 0, "Umbuchung"},
        {11, 1, "50", 101, 100, 10, 0, "Umbuchung"},
        // two alike on one day
        {12, 2, "-20", 100, 102, 12, 0, "Bar"},
        {13, 2, "20", 102, 100, 12, 0, "Bar"},
        {14, 2, "-20", 100, 102, 14, 0, "Bar"},
        {15, 2, "20", 102, 100, 14, 0, "Bar"},
        {16, 3, "5", 101, 102, 16, 0, "Zins"},
        {17, 3, "-5", 102, 101, 16, 0, "Zins"},
        // reversed with its copies, and entered again
        {18, 4, "-30", 100, 101, 18, 18, "Sparen"},
        {19, 4, "30", 101, 100, 18, 19, "Sparen"},
        {20, 4, "30", 100, 101, 20, 18, "Sparen"},
        {21, 4, "-30", 101, 100, 20, 19, "Sparen"},
        {22, 4, "-30", 100, 101, 22, 0, "Sparen"},
        {23, 4, "30", 101, 100, 22, 0, "Sparen"},
        {24, 5, "100", 100, 200, 0, 0, "Beitrag"},
    };
    for (const Zeile& z : bestand) {
        Buchung b;
        b.schluessel = z.schluessel;
        b.datum = QDate(2023, 3, z.tag);
        b.betrag = QString::fromLatin1(z.betrag);
        b.fin = z.fin;
        b.gegen = z.gegen;
        b.iAnteil = z.gegen == 200 ? 100 : 0;
        b.iBetrag = z.gegen == 200 ? b.betrag : QString();
        b.text = QString::fromLatin1(z.text);
        b.fingegen = z.fingegen;
        b.storno = z.storno;
        b.fest = z.storno ? QStringLiteral("Erika") : QString();
        // The reversal marks 18 and 19 point at their own keys; only those two rows get a change
        // user as well.
        b.geaendert = z.storno && z.storno == z.schluessel ? QStringLiteral("Erika") : QString();
        buchung(b);
    }
    // The next keys are read from the database before the backup is written.
    schluesselLesen();
    ASSERT_TRUE(datensicherung::Datensichern(*dc, k).ok());
    const QString datei = ordner.filePath(QStringLiteral("Sicherung.XQS"));
    ASSERT_TRUE(datensicherung::Dateikopieren(k, datei).ok());

    // The rows in another order: the transfer entered again before the reversed rows it looks like.
    sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(datei, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    QList<sicherung::BuchungZeile>& f = gelesen.daten->jahr.buchungen;
    // ASSERT before the reorder below, which indexes up to 14.
    ASSERT_EQ(f.size(), 15);
    // Taking the file's rows in key order, the repeated transfer at index 12 now comes before the
    // reversed rows 18 to 21 it matches in date, amount and accounts.
    f = {f[12], f[9], f[2], f[14], f[0], f[10], f[5], f[13], f[8], f[3], f[1], f[11], f[6], f[4], f[7]};
    sicherung::Sicherungsinhalt s;
    s.version = QStringLiteral("3570");
    s.zeitpunkt = QDateTime::currentDateTime();
    s.stamm = gelesen.daten->stamm;
    s.jahre = {gelesen.daten->jahr};
    QString fehler;
    // Builds the backup's lines again from the reordered content, with fehler filled on failure.
    const auto z = sicherung::sicherungszeilen(s, &fehler);
    ASSERT_TRUE(z) << fehler.toStdString();
    ASSERT_TRUE(textfile::writeLines(datei, *z));
    const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, 2023);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();

    // Rows without a reversal mark whose counter account is a finance account, that is the rows of
    // transfers still in force.
    const QString lebend = QStringLiteral("FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND STORNOSCHLUESSEL IS NULL AND ")
                           + kontonummern::finanzkontoBedingung(QStringLiteral("GEGENKONTONUMMER"));
    const QString bestandSumme = QStringLiteral("SELECT COALESCE(SUM(BETRAG), 0) FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND "
                                                "STORNOSCHLUESSEL IS NULL");
    const QString summe = wert(bestandSumme);
    // 10 rows: the five pairs 10/11, 12/13, 14/15, 16/17 and 22/23.
    ASSERT_EQ(wert(QStringLiteral("SELECT COUNT(*) ") + lebend), QStringLiteral("10"));
    // Each round reverses the lowest key still in force, so the count goes 8, 6, 4, 2, 0 only if
    // every reversal takes out both rows of its transfer.
    for (int runde = 0; runde < 5; ++runde) {
        SCOPED_TRACE(runde);
        const int schluessel = wert(QStringLiteral("SELECT MIN(SCHLUESSEL) ") + lebend).toInt();
        ASSERT_TRUE(buchen::Buchung_Stornieren(*dc, k, schluessel).ok());
        // both rows of the transfer leave the balances: the club's money stays where it was
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) ") + lebend), QString::number(8 - 2 * runde));
        // The receipt of 100 is the only row outside the transfers, so the total holds only if
        // each reversal leaves every balance where it was.
        EXPECT_EQ(wert(bestandSumme), summe);
    }
}

} // namespace
