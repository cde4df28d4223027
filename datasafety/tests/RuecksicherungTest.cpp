/*
 * Tests that restore one booking year of the loaded club from a backup file through
 * datensicherung::Datenherstellen. Each test fills the database with clubs, charts, bookings and
 * change-log rows, then writes a backup with sichern or builds one in memory with
 * sicherung::sicherungszeilen, often after changing its records or its lines. The restored year is
 * compared with what was captured before, rendered as text rows in the file's notation. Refused
 * files must leave every table and the key counters in k exactly as they were, and their message
 * must name the line and field. All helpers share the one query dc->Query_Help and close it before
 * and after use.
 */
#include "SicherungFixture.h"

#include "core/format/Satzzeilen.h"
#include "core/format/Sicherungsdatei.h"
#include "datasafety/Ruecksicherung.h"
#include "platform/base/Win1252.h"

#include <QMap>
#include <algorithm>
#include <array>

namespace {

const QString kAndererVerein = QStringLiteral(
    "Die Sicherungsdatei kann nicht geladen werden.\r\rDie Sicherungsdatei wurde unter einer anderen Vereinsnummer angefertigt.");

// The parse result is dereferenced without a check, so callers pass only literals that parse, with
// a decimal comma as in "1234,56".
Money euro(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The columns a backup carries, per table, and how the file holds their values.
const QString kKontenplanSpalten = QStringLiteral(
    "KONTONUMMER, KONTENBEZEICHNUNG, VEREINSBEREICH_LANG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS, ANGELEGT_VON, "
    "ANGELEGT_DATUM, ANGELEGT_ZEIT, GEAENDERT_VON, GEAENDERT_DATUM, GEAENDERT_ZEIT");
// STORNOSCHLUESSEL must stay the last column: beschrieben drops the final column of its select.
// FINGEGENKTO is not listed, so pairing keys never enter the comparisons made by getragen.
const QString kBuchungSpalten = QStringLiteral(
    "BELEGNUMMER, DATUM, BETRAG, BEMERKUNG, FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, "
    "GEGENKONTOBEZEICHNUNG, I_ANTEIL, I_BETRAG, W_ANTEIL, W_BETRAG, Z_ANTEIL, Z_BETRAG, V_ANTEIL, V_BETRAG, "
    "ANGELEGT_VON, ANGELEGT_DATUM, ANGELEGT_ZEIT, GEAENDERT_VON, GEAENDERT_DATUM, GEAENDERT_ZEIT, FESTGESCHRIEBEN_VON, "
    "FESTGESCHRIEBEN_DATUM, FESTGESCHRIEBEN_ZEIT, STORNOSCHLUESSEL");
// The change-log table has no club column in this list. Its club column is named VEREINNUMMER,
// which jahr passes separately.
const QString kAuditSpalten = QStringLiteral(
    "TABELLENNAME, STATUS, FELDNAME1, FELDINHALT1, FELDNAME2, FELDINHALT2, FELDNAME3, FELDINHALT3, FELDNAME4, FELDINHALT4, "
    "FELDNAME5, FELDINHALT5, ANGELEGT_VON, ANGELEGT_DATUM, ANGELEGT_UM");

// Fixture on top of SicherungTest, whose ordner, dc, k, meldungen and row helpers it uses. It adds
// the stock of data, the backup step and readers that render a year in the file's notation, so two
// states can be compared as plain string lists.
class Ruecksicherung : public SicherungTest {
protected:
    // The backup copy that sichern writes and the restores read. Qualified names such as
    // sicherung::satzzeile still find the namespace, because lookup of a name before :: ignores
    // data members.
    QString sicherung = ordner.filePath(QStringLiteral("Sicherung.XQS"));

    // 2023 with a transfer, a locked booking and a reversed pair; 2022; a second club.
    void bestand()
    {
        // The literal queries in the tests hard-code 123456, so the loaded club in k must carry
        // that number. The second club's rows must survive every restore of 123456.
        verein(QStringLiteral("123456"), k.StringAktVereinsname);
        verein(QStringLiteral("654321"), QStringLiteral("Schachclub"));
        konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(2, 2023, 101, QStringLiteral("Sparbuch"), QStringLiteral("F"));
        konto(3, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
        konto(4, 2022, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
        konto(5, 2023, 100, QStringLiteral("Kasse"), QStringLiteral("F"), QStringLiteral("654321"));
        konto(6, 2022, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
        // Keys 30 and 31 form a transfer: the same pairing key, opposite amounts, and each other's
        // accounts as finance and contra account.
        Buchung b;
        b.schluessel = 30;
        b.betrag = QStringLiteral("-50");
        b.text = QStringLiteral("Umbuchung Sparbuch");
        b.gegen = 101;
        b.iAnteil = 0;
        b.fingegen = 30;
        buchung(b);
        // b is reused, so the text, share 0 and pairing key 30 carry over. Only the amount and the
        // accounts flip for the mirror row.
        b.schluessel = 31;
        b.betrag = QStringLiteral("50");
        b.fin = 101;
        b.gegen = 100;
        buchung(b);
        // The locked booking 32 carries amounts with four decimal places. The file rounds them to
        // cents, as the expectation in the first test shows.
        b = Buchung{};
        b.schluessel = 32;
        b.beleg = 2;
        b.betrag = QStringLiteral("12,3456");
        b.iAnteil = 33;
        b.iBetrag = QStringLiteral("4,115");
        b.wAnteil = 67;
        b.wBetrag = QStringLiteral("8,2306");
        b.fest = QStringLiteral("Erika");
        buchung(b);
        b = Buchung{};
        // A reversed original carries its own key as reversal key.
        b.schluessel = 33;
        b.beleg = 3;
        b.betrag = QStringLiteral("20");
        b.iBetrag = QStringLiteral("20");
        b.storno = 33;
        buchung(b);
        // Its reversal keeps reversal key 33, so two rows name 33, and the reversal is locked.
        b.schluessel = 34;
        b.betrag = QStringLiteral("-20");
        b.iBetrag = QStringLiteral("-20");
        b.fest = QStringLiteral("System");
        buchung(b);
        b = Buchung{};
        // Booking 35 lies in 2022. Booking 36 keeps 35's values but belongs to 2023 of the other
        // club, so it must be left alone by a restore of 123456's 2023.
        b.schluessel = 35;
        b.jahr = 2022;
        b.datum = QDate(2022, 5, 5);
        b.iBetrag = b.betrag;
        buchung(b);
        b.schluessel = 36;
        b.jahr = 2023;
        b.verein = QStringLiteral("654321");
        buchung(b);
        protokoll(1, 2023, QStringLiteral("Neues Konto angelegt"), QStringLiteral("101"));
        protokoll(2, 2023, QStringLiteral("Kontenbezeichnung geändert"), QStringLiteral("200"));
        protokoll(3, 2022, QStringLiteral("Konto gelöscht"), QStringLiteral("300"));
        // Called after the direct inserts and before any counter in k is read or compared.
        schluesselLesen();
    }

    void sichern()
    {
        // A failing ASSERT in a void helper returns only from the helper; the calling test goes on
        // unless it checks for a fatal failure.
        ASSERT_TRUE(datensicherung::Datensichern(*dc, k).ok());
        ASSERT_TRUE(datensicherung::Dateikopieren(k, sicherung).ok());
    }

    // A stored value as the file carries it: an empty text and an amount of 0 are what the
    // file has for NULL.
    static QString wieGetragen(const db::Field& f)
    {
        // Renders one field the way the file would carry it. A NULL text becomes empty, and any
        // other NULL except Money becomes "-". Money goes through asMoney even when NULL.
        const bool text = f.type() == db::FieldType::String || f.type() == db::FieldType::FixedChar;
        if (f.isNull() && text)
            return QString();
        if (f.isNull() && f.type() != db::FieldType::Money)
            return QStringLiteral("-");
        // Rounded to cents, then written with four places. For example, 12,3456 becomes 12,35 and
        // then "12,3500", and 4,115 becomes "4,1200".
        if (f.type() == db::FieldType::Money)
            return f.asMoney().roundedToCents().toString4();
        // Shares are stored as floats. They pass through Anteil so that 33 renders as the file
        // writes it.
        if (f.type() == db::FieldType::Single)
            return sicherung::werttext::anteil(sicherung::Anteil::ausFloat(float(f.asFloat())));
        return f.asString(); // times in whole minutes
    }

    // The carried columns of a year's rows in key order, as the file holds their values; a
    // reversal key as the place of the row it points at, which keeps across new keys.
    QStringList getragen(const QString& tabelle, const QString& spalten, const QString& vereinsspalte, int jahr)
    {
        // Reads the year in two passes over the same result. The first pass collects the keys in
        // order, so the second can replace a reversal key with the 1-based position of the row it
        // names.
        QStringList out;
        db::Query& q = dc->Query_Help;
        q.close();
        // Table and column names are spliced in as text, not as parameters. Only the constants of
        // this file are passed here.
        q.setSQL(QStringLiteral("SELECT SCHLUESSEL, %1 FROM %2 WHERE JAHR = :JAHR AND %3 = :VEREIN ORDER BY SCHLUESSEL")
                     .arg(spalten, tabelle, vereinsspalte));
        q.setParam(QStringLiteral("JAHR"), qint64(jahr));
        q.setParam(QStringLiteral("VEREIN"), k.StringAktVereinsNummer);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function and
        // this one returns a list.
        EXPECT_TRUE(q.open()) << q.lastError().toStdString();
        // The first pass lists the keys in SCHLUESSEL order. For the stock year these are 30, 31,
        // 32, 33 and 34.
        QList<int> schluessel;
        for (q.first(); !q.eof(); q.next())
            schluessel << q.fieldAt(0).asInteger();
        for (q.first(); !q.eof(); q.next()) {
            QStringList z;
            for (int i = 1; i < q.fieldCount(); ++i) {
                const db::Field& f = q.fieldAt(i);
                // Rows 33 and 34 both carry 33, whose index is 3, so both render as "Zeile 4".
                // After the restore they carry the counter's value plus 3, again at index 3, so
                // the rendered rows match. A key outside the year stays a number.
                if (f.name() == QLatin1String("STORNOSCHLUESSEL") && !f.isNull())
                    z << (schluessel.contains(f.asInteger()) ? QStringLiteral("Zeile %1").arg(schluessel.indexOf(f.asInteger()) + 1)
                                                              : f.asString());
                else
                    z << wieGetragen(f);
            }
            out << z.join(QLatin1Char('|'));
        }
        q.close();
        return out;
    }

    // The three tables of one year. The defaulted == compares all three lists, in order.
    struct Jahr {
        QStringList kontenplan, buchungen, auditlog;
        bool operator==(const Jahr&) const = default;
    };
    Jahr jahr(int j)
    {
        // The change-log table names its club column VEREINNUMMER, unlike the other two tables.
        return {getragen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), kKontenplanSpalten, QStringLiteral("VEREINSNUMMER"), j),
                getragen(QStringLiteral("QORXQ_BUCHUNGEN"), kBuchungSpalten, QStringLiteral("VEREINSNUMMER"), j),
                getragen(QStringLiteral("QORXQ_AUDITLOG"), kAuditSpalten, QStringLiteral("VEREINNUMMER"), j)};
    }

    // The year's booking 2 as an opening booking: on account 999, which the chart then holds.
    static void alsEroeffnung(sicherung::Sicherungsjahr& j)
    {
        // Copies chart row 2, which is account 200 in the stock year, as a new account 999 with
        // the area S. The tests refuse S on any other account, so 999 and S must come together.
        j.kontenplan.append(j.kontenplan[2]);
        j.kontenplan.last().KONTONUMMER = 999;
        j.kontenplan.last().KONTENBEZEICHNUNG = QStringLiteral("Kontoeröffnung");
        j.kontenplan.last().VEREINSBEREICH_KURZ = QStringLiteral("S");
        // Booking 2, key 32, moves onto 999 with a new amount. Its shares and area amounts stay as
        // they were read, so callers set them afterwards.
        j.buchungen[2].GEGENKONTONUMMER = 999;
        j.buchungen[2].BETRAG = euro("1234,56");
    }

    // The value texts of one booking of the year's file changed as no writer would write them.
    void werteAendern(QStringList& zeilen, const sicherung::Sicherungsjahr& j, int index,
                      const std::function<void(QStringList&)>& aendern) const
    {
        // Index n of the value texts is field n+1 of the messages: w[2] is BETRAG, w[9] is
        // I_BETRAG and w[11] is W_BETRAG.
        QStringList werte = sicherung::wertetexte(j.buchungen[index]);
        aendern(werte);
        // Booking rows follow their section header directly and in list order. That is why the row
        // of booking index sits at abschnitt + 1 + index.
        const qsizetype abschnitt = zeilen.indexOf(QStringLiteral("Buchungen %1").arg(j.jahr));
        ASSERT_GE(abschnitt, 0);
        // Encodes the changed texts with the key derived from the loaded club's number. That
        // derivation is dereferenced without a check.
        zeilen[abschnitt + 1 + index] = sicherung::satzzeile(werte, *sicherung::Feldschluessel::ausVereinsnummer(k.StringAktVereinsNummer));
    }

    // Writes a backup of the loaded club that holds this one year as the writer forms it, the
    // value texts of one booking then changed if asked; the file's lines.
    QStringList jahrSchreiben(const QString& datei, const sicherung::VereinStammZeile& stamm, const sicherung::Sicherungsjahr& jahr,
                              int buchung = 0, const std::function<void(QStringList&)>& werte = {})
    {
        // Builds a file of the loaded club holding only this year. If the writer refuses the
        // content, an empty list is returned, and callers test for it with isEmpty.
        sicherung::Sicherungsinhalt s;
        s.version = QStringLiteral("3570");
        s.zeitpunkt = QDateTime::currentDateTime();
        s.stamm = stamm;
        s.jahre = {jahr};
        QString fehler;
        auto z = sicherung::sicherungszeilen(s, &fehler);
        EXPECT_TRUE(z) << fehler.toStdString();
        // Returns before writing, so a refused content leaves the previous file at datei in place.
        if (!z)
            return {};
        if (werte)
            werteAendern(*z, jahr, buchung, werte);
        EXPECT_TRUE(textfile::writeLines(datei, *z));
        return *z;
    }

    // Collects the first column of each row as an integer, in the order the select gives.
    QList<int> ganzzahlen(const QString& select)
    {
        QList<int> out;
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(select)) << q.lastError().toStdString();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldAt(0).asInteger();
        q.close();
        return out;
    }
};

TEST_F(Ruecksicherung, EinJahrKommtMitNeuenSchluesselnUndNeuerPaarungZurueck)
{
    bestand();
    const Jahr gesichert = jahr(2023);
    sichern();

    // The year changes after the backup; the other year, the other club and the club rows
    // must not.
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = 32")));
    // These changes after the backup must all be undone by the restore: a deleted booking, a
    // renamed account, an added booking and an added change-log row.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET KONTENBEZEICHNUNG = 'Tagesgeld' WHERE SCHLUESSEL = 2")));
    Buchung neu;
    neu.schluessel = 40;
    neu.beleg = 9;
    buchung(neu);
    protokoll(4, 2023, QStringLiteral("Konto gelöscht"), QStringLiteral("400"));
    schluesselLesen();
    // The audit part filters only by year, so change-log rows of any club in other years must stay
    // as they are. All club master rows are included too.
    const QStringList andere = zeilen(QStringLiteral(
        "SELECT * FROM QORXQ_BUCHUNGEN WHERE JAHR <> 2023 OR VEREINSNUMMER <> '123456' ORDER BY SCHLUESSEL"))
        + zeilen(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR <> 2023 OR VEREINSNUMMER <> '123456' ORDER BY SCHLUESSEL"))
        + zeilen(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR <> 2023 ORDER BY SCHLUESSEL"))
        + zeilen(QStringLiteral("SELECT * FROM QORXQ_VEREIN_STAMM ORDER BY VEREINSNUMMER"));
    // Counters before the restore. New keys are expected to start at these values themselves.
    const int buchungVorher = k.IntegerSchluesselBuchungen;
    const int kontoVorher = k.IntegerSchluesselKONTENPLAN_LIVE;
    const int auditVorher = k.IntegerSchluesselAUDITLOG;
    k.BooleanAuditLogSchreiben = true; // the restore writes no change-log rows of its own
    dc->Query_BUCHUNGEN.setIndexesActive(true);

    // No stop callback is passed, so the restore runs to its end.
    const Ergebnis e = datensicherung::Datenherstellen(*dc, k, sicherung, 2023);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();

    // The deleted booking is back and the added one gone: the year is replaced as a whole, not
    // merged.
    EXPECT_EQ(jahr(2023), gesichert);
    EXPECT_EQ(andere, zeilen(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE JAHR <> 2023 OR VEREINSNUMMER <> '123456' "
                                            "ORDER BY SCHLUESSEL"))
                          + zeilen(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR <> 2023 OR "
                                                  "VEREINSNUMMER <> '123456' ORDER BY SCHLUESSEL"))
                          + zeilen(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR <> 2023 ORDER BY SCHLUESSEL"))
                          + zeilen(QStringLiteral("SELECT * FROM QORXQ_VEREIN_STAMM ORDER BY VEREINSNUMMER")));
    // A few values as the file carries them.
    const QStringList buchungen = gesichert.buchungen;
    // Stored 12,3456, 4,115 and 8,2306 come back as 12,35, 4,12 and 8,23 with four places, with
    // the shares 33 and 67.
    EXPECT_TRUE(buchungen[2].startsWith(QStringLiteral("2|01.03.2023|12,3500|Beitrag|100|Konto 100|200|Gegenkonto 200|33|4,1200|67|8,2300|")))
        << buchungen[2].toStdString();
    EXPECT_TRUE(buchungen[2].contains(QStringLiteral("|Erika|02.03.2023|07:01|"))) << buchungen[2].toStdString();

    // Fresh keys in the file's order; the counters moved on by the rows written.
    const QString jahr2023 = QStringLiteral(" WHERE JAHR = 2023 AND %1 = '123456' ORDER BY SCHLUESSEL");
    // The five bookings get consecutive keys in file order. If buchungVorher were 41, the keys are
    // 41 to 45 and the counter ends at 46.
    EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT SCHLUESSEL FROM QORXQ_BUCHUNGEN") + jahr2023.arg(QStringLiteral("VEREINSNUMMER"))),
              (QList<int>{buchungVorher, buchungVorher + 1, buchungVorher + 2, buchungVorher + 3, buchungVorher + 4}));
    EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT SCHLUESSEL FROM QORXQ_KONTENPLAN_LIVE") + jahr2023.arg(QStringLiteral("VEREINSNUMMER"))),
              (QList<int>{kontoVorher, kontoVorher + 1, kontoVorher + 2}));
    EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT SCHLUESSEL FROM QORXQ_AUDITLOG") + jahr2023.arg(QStringLiteral("VEREINNUMMER"))),
              (QList<int>{auditVorher, auditVorher + 1}));
    EXPECT_EQ(k.IntegerSchluesselBuchungen, buchungVorher + 5);
    EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, kontoVorher + 3);
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, auditVorher + 2);
    // The transfer pairs on its lower new key; the reversal pair points at its original's new key.
    EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT FINGEGENKTO FROM QORXQ_BUCHUNGEN") + jahr2023.arg(QStringLiteral("VEREINSNUMMER"))),
              (QList<int>{buchungVorher, buchungVorher, 0, 0, 0}));
    // Former 33 and 34 both point at the fourth new key, the new key of former 33.
    EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT COALESCE(STORNOSCHLUESSEL, 0) FROM QORXQ_BUCHUNGEN") + jahr2023.arg(QStringLiteral("VEREINSNUMMER"))),
              (QList<int>{0, 0, 0, buchungVorher + 3, buchungVorher + 3}));
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();

    // Once more: the same content under new keys.
    ASSERT_TRUE(datensicherung::Datenherstellen(*dc, k, sicherung, 2023).ok());
    EXPECT_EQ(jahr(2023), gesichert);
    EXPECT_EQ(k.IntegerSchluesselBuchungen, buchungVorher + 10);
}

TEST_F(Ruecksicherung, EinJahrDasDieDatenbankNichtHatEntstehtNeu)
{
    bestand();
    sichern();
    const Jahr gesichert = jahr(2022);
    // The backup was made first, so 2022 exists only in the file when the restore runs.
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE JAHR = 2022")));
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2022")));
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_AUDITLOG WHERE JAHR = 2022")));
    ASSERT_TRUE(datensicherung::Datenherstellen(*dc, k, sicherung, 2022).ok());
    EXPECT_EQ(jahr(2022), gesichert);
    // Only protokoll row 3 lies in 2022.
    EXPECT_EQ(gesichert.auditlog.size(), 1);
}

// Writes a backup of club 123456 with one year, changed by the case, beside the database.
struct Schadensfall {
    const char* name;
    // Changes the content before the lines are formed; nullptr leaves it as read.
    std::function<void(sicherung::Sicherungsinhalt&)> inhalt;
    // Changes the finished lines instead, for damage the writer would never produce.
    std::function<void(QStringList&)> zeilen;
    int jahr;
    const char* meldung; // part of the message
};

TEST_F(Ruecksicherung, EineUnbrauchbareDateiAendertNichts)
{
    bestand();
    sichern();
    // The year as the good file holds it. Every case rebuilds its file from this.
    sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(sicherung, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    // the year in the database differs from the file's
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = 'geändert' WHERE SCHLUESSEL = 32")));
    // lets the last step of a restore fail inside the database
    ASSERT_TRUE(sql(QStringLiteral("ALTER TABLE QORXQ_AUDITLOG ADD CONSTRAINT KEIN_KNALL CHECK (STATUS IS DISTINCT FROM 'Knall')")));

    // The truncating case keeps everything up to the booking header plus one row. If the header
    // stood at index 40, 42 lines remain.
    const std::vector<Schadensfall> faelle = {
        {"eine Datei eines anderen Vereins",
         [](sicherung::Sicherungsinhalt& s) { s.stamm.VEREINSNUMMER = QStringLiteral("543210"); }, nullptr, 2023,
         "anderen Vereinsnummer"},
        {"mitten in den Buchungen abgeschnitten", nullptr,
         [](QStringList& z) { z = z.mid(0, z.indexOf(QStringLiteral("Buchungen 2023")) + 2); }, 2023, "unvollständig"},
        {"eine Buchung mit 31 Zeichen Text",
         [](sicherung::Sicherungsinhalt& s) { s.jahre[0].buchungen[1].BEMERKUNG = QString(31, QLatin1Char('x')); }, nullptr, 2023,
         "31 Zeichen lang"},
        {"ein Jahr, das nicht in der Datei steht", nullptr, nullptr, 2021, "nicht enthalten"},
        {"keine Sicherungsdatei", nullptr, [](QStringList& z) { z[0] = QStringLiteral("Kassenbuch"); }, 2023,
         "keine Sicherungsdatei"},
        {"das Änderungsprotokoll scheitert in der Datenbank",
         [](sicherung::Sicherungsinhalt& s) { s.jahre[0].auditlog[1].STATUS = QStringLiteral("Knall"); }, nullptr, 2023,
         "bleiben, wie sie waren"},
    };
    // Snapshot taken after the BEMERKUNG change. A refused restore that wrote anything from the
    // file would show up as a difference here.
    const QStringList vorher = alles();
    const Kontext kVorher = k;
    for (const Schadensfall& f : faelle) {
        SCOPED_TRACE(f.name);
        sicherung::Sicherungsinhalt s;
        s.version = QStringLiteral("3570");
        s.zeitpunkt = QDateTime::currentDateTime();
        s.stamm = gelesen.daten->stamm;
        s.jahre = {gelesen.daten->jahr};
        if (f.inhalt)
            f.inhalt(s);
        QString fehler;
        auto z = sicherung::sicherungszeilen(s, &fehler);
        ASSERT_TRUE(z) << fehler.toStdString();
        if (f.zeilen)
            f.zeilen(*z);
        // The same path is overwritten in every case.
        const QString datei = ordner.filePath(QStringLiteral("Schaden.XQS"));
        ASSERT_TRUE(textfile::writeLines(datei, *z));

        // Each case asks for year 2023, except the one asking for 2021, which the file lacks.
        const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, f.jahr);
        ASSERT_FALSE(e.ok());
        EXPECT_TRUE(e.meldung().contains(QString::fromUtf8(f.meldung))) << e.meldung().toStdString();
        EXPECT_EQ(alles(), vorher);
        EXPECT_EQ(k.IntegerSchluesselBuchungen, kVorher.IntegerSchluesselBuchungen);
        EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, kVorher.IntegerSchluesselKONTENPLAN_LIVE);
        EXPECT_EQ(k.IntegerSchluesselAUDITLOG, kVorher.IntegerSchluesselAUDITLOG);
    }
    // after all that, the good file still restores
    ASSERT_TRUE(datensicherung::Datenherstellen(*dc, k, sicherung, 2023).ok());
}

// A year whose records read well but whose values cannot be right is refused as a whole.
TEST_F(Ruecksicherung, UnmoeglicheWerteWeisenDasJahrAbUndAendernNichts)
{
    bestand();
    sichern();
    // Every case starts from this year as the file carries it and writes its own variant.
    const sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(sicherung, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    // 2023: chart 100 F, 101 F, 200 I, fiscal year from March; booking 2 (index 2) books 100 against 200.
    using Inhalt = sicherung::Sicherungsjahr;
    struct Fall {
        const char* name;
        std::function<void(Inhalt&)> aendern;
        bool kontenplan;   // the line is a chart row, else a booking
        int index;         // of the row in its section
        const char* feld;  // "Feld 9 (I_ANTEIL)"
        const char* regel; // part of the message
        std::function<void(QStringList&)> werte = {}; // the row's value texts, as no writer puts them
        const char* nicht = nullptr;                   // no part of the message
    };
    // Shares in hundredths of a percent: 25000 is 250 %, and 3350 is 33,50 %. The pair 3350 and
    // 6650 adds up to 100 % and is still refused.
    auto anteile = [](Inhalt& j, int i, int w) {
        j.buchungen[2].I_ANTEIL = sicherung::Anteil::ausHundertsteln(i);
        j.buchungen[2].W_ANTEIL = sicherung::Anteil::ausHundertsteln(w);
    };
    // feld is matched right after "Zeile n". When it starts with ':', the message is expected to
    // name the line without a field. In "Konto 100 zweimal" the duplicate is appended as row index
    // 3.
    const std::vector<Fall> faelle = {
        {"ein Anteil von 250 %", [&](Inhalt& j) { anteile(j, 25000, 0); }, false, 2, "Feld 9 (I_ANTEIL)", "keine ganze Zahl von 0 bis 100"},
        {"ein Anteil mit Nachkommastellen", [&](Inhalt& j) { anteile(j, 3350, 6650); }, false, 2, "Feld 9 (I_ANTEIL)", "keine ganze Zahl"},
        {"Anteile, die 90 ergeben", [&](Inhalt& j) { anteile(j, 3300, 5700); }, false, 2, ": Die Anteile", "zusammen 90 %"},
        {"ein Datum nach dem Wirtschaftsjahr", [](Inhalt& j) { j.buchungen[2].DATUM = QDate(2031, 3, 15); }, false, 2,
         "Feld 2 (DATUM)", "Das Datum 15.03.2031 liegt nicht im Wirtschaftsjahr 2023 (01.03.2023 bis 29.02.2024)"},
        {"ein Datum vor dem ersten Monat", [](Inhalt& j) { j.buchungen[2].DATUM = QDate(2023, 2, 28); }, false, 2,
         "Feld 2 (DATUM)", "nicht im Wirtschaftsjahr"},
        {"Finanzkonto 5000", [](Inhalt& j) { j.buchungen[2].FINANZKONTONUMMER = 5000; }, false, 2,
         "Feld 5 (FINANZKONTONUMMER)", "kein Finanzkonto"},
        {"ein Finanzkonto außerhalb des Kontenplans", [](Inhalt& j) { j.buchungen[2].FINANZKONTONUMMER = 150; }, false, 2,
         "Feld 5 (FINANZKONTONUMMER)", "nicht im Kontenplan des Jahres"},
        {"Gegenkonto -600", [](Inhalt& j) { j.buchungen[0].GEGENKONTONUMMER = -600; }, false, 0,
         "Feld 7 (GEGENKONTONUMMER)", "liegt unter 100"},
        {"ein Gegenkonto außerhalb des Kontenplans", [](Inhalt& j) { j.buchungen[2].GEGENKONTONUMMER = 300; }, false, 2,
         "Feld 7 (GEGENKONTONUMMER)", "nicht im Kontenplan des Jahres"},
        {"Kürzel Q", [](Inhalt& j) { j.kontenplan[2].VEREINSBEREICH_KURZ = QStringLiteral("Q"); }, true, 2,
         "Feld 4 (VEREINSBEREICH_KURZ)", "kein Kürzel eines Vereinsbereichs"},
        {"F auf einem Konto ab 200", [](Inhalt& j) { j.kontenplan[2].VEREINSBEREICH_KURZ = QStringLiteral("F"); }, true, 2,
         "Feld 4 (VEREINSBEREICH_KURZ)", "nur zu Finanzkonten"},
        {"A auf einem Finanzkonto", [](Inhalt& j) { j.kontenplan[1].VEREINSBEREICH_KURZ = QStringLiteral("A"); }, true, 1,
         "Feld 4 (VEREINSBEREICH_KURZ)", "ist ein Finanzkonto"},
        {"S auf einem anderen Konto als 999", [](Inhalt& j) { j.kontenplan[2].VEREINSBEREICH_KURZ = QStringLiteral("S"); }, true, 2,
         "Feld 4 (VEREINSBEREICH_KURZ)", "nur zum Konto 999"},
        {"Z in einem Verein mit zwei Bereichen", [](Inhalt& j) { j.kontenplan[2].VEREINSBEREICH_KURZ = QStringLiteral("Z"); }, true, 2,
         "Feld 4 (VEREINSBEREICH_KURZ)", "nur in Vereinen mit vier Vereinsbereichen"},
        {"7 Bereiche", [](Inhalt& j) { j.kontenplan[0].ANZAHL_BEREICHE = QStringLiteral("7"); }, true, 0,
         "Feld 5 (ANZAHL_BEREICHE)", "\"7\" ist keine Anzahl von Vereinsbereichen"},
        {"Konto 100 zweimal", [](Inhalt& j) { j.kontenplan.append(j.kontenplan[0]); j.kontenplan.last().KONTENBEZEICHNUNG = QStringLiteral("Zweitkonto"); },
         true, 3, "Feld 1 (KONTONUMMER)", "Das Konto 100 steht schon einmal in diesem Kontenplan"},
        // No report counts a booking on an account above 999, the balances do.
        {"Konto 1200 im Kontenplan",
         [](Inhalt& j) {
             // Account 200's row is copied as 1200 with area A, so only the number range is at
             // fault.
             j.kontenplan.append(j.kontenplan[2]);
             j.kontenplan.last().KONTONUMMER = 1200;
             j.kontenplan.last().VEREINSBEREICH_KURZ = QStringLiteral("A");
         },
         true, 3, "Feld 1 (KONTONUMMER)", "Die Kontonummer 1200 liegt über 999"},
        {"eine Buchung auf Konto 1200",
         [](Inhalt& j) {
             // Also moves booking 2 onto 1200. The message is only checked to contain the
             // booking's line and field, even though the chart also holds 1200.
             j.kontenplan.append(j.kontenplan[2]);
             j.kontenplan.last().KONTONUMMER = 1200;
             j.kontenplan.last().VEREINSBEREICH_KURZ = QStringLiteral("A");
             j.buchungen[2].GEGENKONTONUMMER = 1200;
         },
         false, 2, "Feld 7 (GEGENKONTONUMMER)", "in keiner Gewinn- und Verlustrechnung und keiner Vermögensaufstellung"},
        {"Konto 50", [](Inhalt& j) { j.kontenplan[2].KONTONUMMER = 50; j.kontenplan[2].VEREINSBEREICH_KURZ = QStringLiteral("A"); }, true, 2,
         "Feld 1 (KONTONUMMER)", "liegt unter 100"},
        // The program reads the month from the account with the lowest number.
        {"ein anderer Monat auf einem weiteren Konto", [](Inhalt& j) { j.kontenplan[2].GEAENDERT_VON = QStringLiteral("April"); },
         true, 2, "Feld 10 (GEAENDERT_VON)", "Das Wirtschaftsjahr beginnt laut Konto 100 im März, hier im Monat \"April\"."},
        {"ein anderer Monat auf dem Konto mit der kleinsten Nummer, das nicht zuerst steht",
         [](Inhalt& j) {
             // After the move, the row of account 100 sits at index 2 with January. The lowest
             // account sets the month, so the row at index 0, now account 101 with March, is the
             // one reported.
             j.kontenplan.move(0, 2);
             j.kontenplan[2].GEAENDERT_VON = QStringLiteral("Januar");
         },
         true, 0, "Feld 10 (GEAENDERT_VON)", "Das Wirtschaftsjahr beginnt laut Konto 100 im Januar, hier im Monat \"März\"."},
        {"ein Wirtschaftsjahr, das mit keinem Monat beginnt", [](Inhalt& j) { j.kontenplan[0].GEAENDERT_VON = QStringLiteral("Brumaire"); },
         true, 0, "Feld 10 (GEAENDERT_VON)", "kein Monat"},
        // What no report of a club of two areas shows.
        {"ein Anteil im Zweckbetrieb",
         [&](Inhalt& j) {
             // Shares 33, 33 and 34 make 100 %, and the amounts 4,08 + 4,08 + 4,19 make 12,35.
             // Only the use of Z in a two-area club is at fault.
             anteile(j, 3300, 3300);
             j.buchungen[2].Z_ANTEIL = sicherung::Anteil::ausProzent(34);
             j.buchungen[2].I_BETRAG = euro("4,08");
             j.buchungen[2].W_BETRAG = euro("4,08");
             j.buchungen[2].Z_BETRAG = euro("4,19");
         },
         false, 2, "Feld 13 (Z_ANTEIL)", "nur auf den Bereichen I und W; der Anteil 34 % im Bereich Z"},
        {"ein Betrag der Vermögensverwaltung ohne Anteil",
         [](Inhalt& j) {
             j.buchungen[3].I_BETRAG = euro("15");
             j.buchungen[3].V_BETRAG = euro("5");
         },
         false, 3, "Feld 16 (V_BETRAG)", "der Betrag 5 im Bereich V erschiene in keinem seiner Berichte"},
        // Reversal keys: the reversed booking carries its own, its one reversal the same.
        {"ein Stornoschlüssel, der keine Buchung der Datei nennt", [](Inhalt& j) { j.buchungen[2].STORNOSCHLUESSEL = 7; }, false, 2,
         "Feld 27 (STORNOSCHLUESSEL)", "Der Stornoschlüssel 7 nennt keine Buchung der Datei"},
        {"eine stornierte Buchung ohne Stornobuchung", [](Inhalt& j) { j.buchungen[2].STORNOSCHLUESSEL = 32; }, false, 2,
         "Feld 27 (STORNOSCHLUESSEL)", "ihre Stornobuchung fehlt"},
        {"ein Stornoschlüssel auf drei Buchungen", [](Inhalt& j) { j.buchungen[2].STORNOSCHLUESSEL = 33; }, false, 4,
         "Feld 27 (STORNOSCHLUESSEL)", "steht schon auf zwei Buchungen"},
        {"eine Stornobuchung, die die stornierte nicht aufhebt",
         [](Inhalt& j) {
             // -19 against the original 20 leaves one euro, so the pair no longer cancels.
             j.buchungen[4].BETRAG = euro("-19");
             j.buchungen[4].I_BETRAG = euro("-19");
         },
         false, 4, "Feld 3 (BETRAG)", "Die Stornobuchung über -19 hebt die stornierte Buchung"},
        {"eine Stornobuchung auf einem anderen Finanzkonto", [](Inhalt& j) { j.buchungen[4].FINANZKONTONUMMER = 101; }, false, 4,
         "Feld 5 (FINANZKONTONUMMER)", "steht auf dem Finanzkonto 101"},
        // A transfer row without its mirror brings money from nowhere.
        {"eine Umbuchung, deren Gegenbuchung einen anderen Betrag hat", [](Inhalt& j) { j.buchungen[0].BETRAG = euro("-40"); },
         false, 0, "Feld 3 (BETRAG)",
         "Zur Umbuchung über -40 vom 01.03.2023 zwischen den Finanzkonten 100 und 101 fehlt die Gegenbuchung über 40 auf dem "
         "Finanzkonto 101."},
        {"eine Umbuchung, deren Gegenbuchung eine Kontoeröffnung wurde", [](Inhalt& j) { j.buchungen[0].GEGENKONTONUMMER = 999; },
         false, 1, "Feld 3 (BETRAG)", "zwischen den Finanzkonten 101 und 100 fehlt die Gegenbuchung über -50"},
        {"eine Umbuchung, deren Gegenbuchung an einem anderen Tag steht", [](Inhalt& j) { j.buchungen[1].DATUM = QDate(2023, 3, 2); },
         false, 0, "Feld 3 (BETRAG)", "fehlt die Gegenbuchung über 50 auf dem Finanzkonto 101"},
        {"eine Stornobuchung auf einem anderen Gegenkonto", [](Inhalt& j) { j.buchungen[4].GEGENKONTONUMMER = 101; }, false, 4,
         "Feld 7 (GEGENKONTONUMMER)", "Die Stornobuchung steht auf dem Gegenkonto 101, die stornierte Buchung (Zeile"},
        // The pairing after the restore pairs only rows of the same text: the reversal of the
        // transfer would act on one of them.
        {"eine Gegenbuchung mit anderem Text", [](Inhalt& j) { j.buchungen[1].BEMERKUNG = QStringLiteral("Umbuchung"); }, false, 0,
         "Feld 4 (BEMERKUNG)",
         "hat den Text \"Umbuchung\", diese den Text \"Umbuchung Sparbuch\"; beide Buchungen einer Umbuchung tragen denselben Text"},
        {"eine Umbuchung auf ihr eigenes Finanzkonto", [](Inhalt& j) { j.buchungen[0].GEGENKONTONUMMER = 100; }, false, 0,
         "Feld 7 (GEGENKONTONUMMER)", "das Finanzkonto 100 selbst"},
        // Control characters, which the writers never put.
        {"BEL im Buchungstext", [](Inhalt& j) { j.buchungen[2].BEMERKUNG = QStringLiteral("Bei\atrag"); }, false, 2,
         "Feld 4 (BEMERKUNG)", "an Stelle 4 ein Steuerzeichen (Code 7)"},
        {"ESC in einer Kontenbezeichnung", [](Inhalt& j) { j.kontenplan[2].KONTENBEZEICHNUNG = QStringLiteral("\x1b[2JBeiträge"); }, true, 2,
         "Feld 2 (KONTENBEZEICHNUNG)", "Steuerzeichen (Code 27)"},
        {"DEL im Namen des Finanzkontos", [](Inhalt& j) { j.buchungen[1].FINANZKONTO_BEZEICHNUNG = QStringLiteral("Sparbuch\x7f"); }, false, 1,
         "Feld 6 (FINANZKONTO_BEZEICHNUNG)", "Steuerzeichen (Code 127)"},
        // Area amounts that do not fit amount and shares.
        {"ein Bereichsbetrag, der nicht zum Betrag passt",
         [&](Inhalt& j) {
             anteile(j, 10000, 0);
             j.buchungen[2].BETRAG = euro("1339,94");
             j.buchungen[2].I_BETRAG = euro("999");
             j.buchungen[2].W_BETRAG = Money();
         },
         false, 2, "Feld 10 (I_BETRAG)", "Der Betrag 999 im Bereich I passt nicht zum Anteil 100 % am Betrag 1339,94"},
        // 1 % may be an old share below one percent, lifted; 99 % then gave that point back
        {"ein Bereichsbetrag weiter vom Anteil, als das Anheben kleiner Anteile ihn rücken kann",
         [&](Inhalt& j) {
             // 1 % of 100 is 1. An amount of 0,4, from an old share below one percent, is accepted
             // in the next test, but 2,5 lies above the share and cannot come from lifting.
             anteile(j, 100, 9900);
             j.buchungen[2].BETRAG = euro("100");
             j.buchungen[2].I_BETRAG = euro("2,5");
             j.buchungen[2].W_BETRAG = euro("97,5");
         },
         false, 2, "Feld 10 (I_BETRAG)", "Der Betrag 2,5 im Bereich I passt nicht zum Anteil 1 % am Betrag 100"},
        {"Bereichsbeträge, die drei Cent zu wenig ergeben",
         [&](Inhalt& j) {
             // 50 % each of 10,25: 5,12 + 5,10 = 10,22 is three cents short. A one-cent gap with
             // two areas is accepted at the end of this file.
             anteile(j, 5000, 5000);
             j.buchungen[2].BETRAG = euro("10,25");
             j.buchungen[2].I_BETRAG = euro("5,12");
             j.buchungen[2].W_BETRAG = euro("5,10");
         },
         false, 2, ": Die Beträge der Bereiche", "ergeben zusammen 10,22, die Buchung lautet über 10,25"},
        {"ein Bereichsbetrag auf einer Umbuchung", [](Inhalt& j) { j.buchungen[0].W_BETRAG = euro("-50"); }, false, 0,
         "Feld 12 (W_BETRAG)", "Eine Umbuchung (Gegenkonto 101) gehört zu keinem Bereich; hier trägt der Bereich W den Betrag -50."},
        {"eine Umbuchung, ganz im ideellen Bereich",
         [](Inhalt& j) {
             j.buchungen[0].I_ANTEIL = sicherung::Anteil::ausProzent(100);
             j.buchungen[0].I_BETRAG = j.buchungen[0].BETRAG;
         },
         false, 0, "Feld 9 (I_ANTEIL)", "Eine Umbuchung (Gegenkonto 101) gehört zu keinem Bereich; hier trägt der Bereich I den Anteil 100 %."},
        // Money in whole cents only: the next backup would write the cents, and the balance change.
        {"Betrag und Bereichsbetrag mit drei Nachkommastellen", [&](Inhalt& j) { anteile(j, 10000, 0); }, false, 2,
         "Feld 3 (BETRAG)", "12,345: mehr als zwei Nachkommastellen",
         [](QStringList& w) {
             // The texts hold BETRAG, I_BETRAG and W_BETRAG. Both amounts get a third decimal
             // place, and W is emptied to 0 to match the 100 % share.
             w[2] = QStringLiteral("12,345");
             w[9] = QStringLiteral("12,345");
             w[11] = QStringLiteral("0");
         }},
        {"nur der Betrag mit drei Nachkommastellen", [&](Inhalt& j) { anteile(j, 10000, 0); }, false, 2, "Feld 3 (BETRAG)",
         "12,345: mehr als zwei Nachkommastellen",
         [](QStringList& w) {
             w[2] = QStringLiteral("12,345");
             w[9] = QStringLiteral("12,35");
             w[11] = QStringLiteral("0");
         },
         "ergeben zusammen"},
        {"ein Bereichsbetrag mit vier Nachkommastellen", [](Inhalt&) {}, false, 2, "Feld 12 (W_BETRAG)",
         "8,2301: mehr als zwei Nachkommastellen", [](QStringList& w) { w[11] = QStringLiteral("8,2301"); }, "passt nicht"},
        // An opening balance in an area would show in the journals and in no income statement.
        {"eine Kontoeröffnung mit Anteil und Bereichsbetrag",
         [&](Inhalt& j) {
             // An opening booking fully on I, with both share and amount.
             alsEroeffnung(j);
             anteile(j, 10000, 0);
             j.buchungen[2].I_BETRAG = euro("1234,56");
             j.buchungen[2].W_BETRAG = Money();
         },
         false, 2, "Feld 9 (I_ANTEIL)", "Eine Kontoeröffnung (Gegenkonto 999) gehört zu keinem Bereich; hier trägt der Bereich I den Anteil 100 %."},
        {"eine Kontoeröffnung mit Bereichsbetrag ohne Anteil",
         [&](Inhalt& j) {
             // Only an amount on W, with no share. The message must name the amount and not a
             // missing share.
             alsEroeffnung(j);
             anteile(j, 0, 0);
             j.buchungen[2].I_BETRAG = Money();
             j.buchungen[2].W_BETRAG = euro("1234,56");
         },
         false, 2, "Feld 12 (W_BETRAG)", "hier trägt der Bereich W den Betrag 1234,56.", {}, "keinen Anteil"},
        // The income statement adds the areas, the asset statement the amounts: a receipt in
        // no area would be counted by the one and not by the other.
        {"eine Einnahme ohne Anteile",
         [&](Inhalt& j) {
             // The booking against account 200 has no shares and no area amounts, so its 12,35
             // would fall outside every area.
             anteile(j, 0, 0);
             j.buchungen[2].I_BETRAG = Money();
             j.buchungen[2].W_BETRAG = Money();
         },
         false, 2, ": Die Buchung auf das Sachkonto 200 ist auf keinen Bereich verteilt", "ihr Betrag 12,35 erschiene in keinem Bereich"},
    };
    const QStringList vorher = alles();
    const Kontext kVorher = k;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh copy for each case, so no change leaks into the next one.
        Inhalt jahr = gelesen.daten->jahr;
        f.aendern(jahr);
        const QString datei = ordner.filePath(QStringLiteral("Unmoeglich.XQS"));
        // Passes the case's index and texts to werteAendern; an empty werte leaves the lines as
        // written.
        const QStringList z = jahrSchreiben(datei, gelesen.daten->stamm, jahr, f.index, f.werte);
        ASSERT_FALSE(z.isEmpty());
        const qsizetype abschnitt = z.indexOf(f.kontenplan ? QStringLiteral("Kontenplan 2023") : QStringLiteral("Buchungen 2023"));
        const QString zeile = QStringLiteral("Zeile %1").arg(abschnitt + 2 + f.index);

        const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, 2023);
        ASSERT_FALSE(e.ok());
        // A feld starting with ':' is appended directly; any other is preceded by ", ".
        EXPECT_TRUE(e.meldung().contains(zeile + (f.feld[0] == ':' ? QString() : QStringLiteral(", ")) + QString::fromUtf8(f.feld)))
            << e.meldung().toStdString();
        EXPECT_TRUE(e.meldung().contains(QString::fromUtf8(f.regel))) << e.meldung().toStdString();
        if (f.nicht) {
            EXPECT_FALSE(e.meldung().contains(QString::fromUtf8(f.nicht))) << e.meldung().toStdString();
        }
        EXPECT_EQ(alles(), vorher);
        EXPECT_EQ(k.IntegerSchluesselBuchungen, kVorher.IntegerSchluesselBuchungen);
        EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, kVorher.IntegerSchluesselKONTENPLAN_LIVE);
    }
    // After every refusal, the good backup still restores.
    EXPECT_TRUE(datensicherung::Datenherstellen(*dc, k, sicherung, 2023).ok());
}

// Values that look odd but are sound come back as the file has them.
TEST_F(Ruecksicherung, MoeglicheWerteKommenWieGeschriebenZurueck)
{
    bestand();
    sichern();
    const sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(sicherung, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    using Inhalt = sicherung::Sicherungsjahr;
    struct Fall {
        const char* name;
        bool vierBereiche;
        std::function<void(Inhalt&)> aendern;
        std::function<void(QStringList&)> werte = {}; // of booking 2, as no writer puts them
    };
    // booking 2 (index 2) books 100 against 200
    auto aufgeteilt = [](Inhalt& j, const char* betrag, std::array<int, 4> anteile, std::array<const char*, 4> betraege) {
        // Sets all four shares in whole percent and all four area amounts of booking 2.
        sicherung::BuchungZeile& b = j.buchungen[2];
        b.BETRAG = euro(betrag);
        b.I_ANTEIL = sicherung::Anteil::ausProzent(anteile[0]);
        b.W_ANTEIL = sicherung::Anteil::ausProzent(anteile[1]);
        b.Z_ANTEIL = sicherung::Anteil::ausProzent(anteile[2]);
        b.V_ANTEIL = sicherung::Anteil::ausProzent(anteile[3]);
        b.I_BETRAG = euro(betraege[0]);
        b.W_BETRAG = euro(betraege[1]);
        b.Z_BETRAG = euro(betraege[2]);
        b.V_BETRAG = euro(betraege[3]);
    };
    // Each case sets the club's area count before its restore.
    const std::vector<Fall> faelle = {
        // Old shares below one percent, lifted to 1 % by the converter, the amounts as split before.
        {"0,4 / 0,4 / 99,2 / 0 umgerechnet", true,
         [&](Inhalt& j) { aufgeteilt(j, "100", {1, 1, 98, 0}, {"0,4", "0,4", "99,2", "0"}); }},
        {"0,3 / 0,3 / 0,3 / 99,1 umgerechnet", true,
         [&](Inhalt& j) { aufgeteilt(j, "100", {1, 1, 1, 97}, {"0,3", "0,3", "0,3", "99,1"}); }},
        {"0,4 / 99,6 umgerechnet", false, [&](Inhalt& j) { aufgeteilt(j, "-100", {1, 99, 0, 0}, {"-0,4", "-99,6", "0", "0"}); }},
        {"eine Kontoeröffnung ohne Aufteilung", false,
         [&](Inhalt& j) {
             alsEroeffnung(j);
             aufgeteilt(j, "1234,56", {0, 0, 0, 0}, {"0", "0", "0", "0"});
         }},
        // whole cents with four places written out
        {"12,3400", false, [&](Inhalt& j) { aufgeteilt(j, "12,34", {100, 0, 0, 0}, {"12,34", "0", "0", "0"}); },
         [](QStringList& w) {
             w[2] = QStringLiteral("12,3400");
             w[9] = QStringLiteral("12,340");
         }},
    };
    // What the restored year's bookings carry, read back through a new backup; the keys are new.
    const auto ohneSchluessel = [](QList<sicherung::BuchungZeile> b) {
        // Keys are new after a restore. The pairing keys are zeroed and any reversal key set to 1,
        // so the comparison covers values only, not which row a key names.
        for (sicherung::BuchungZeile& z : b) {
            z.FINGEGENKTO = 0;
            if (z.STORNOSCHLUESSEL)
                z.STORNOSCHLUESSEL = 1;
        }
        return b;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Inhalt jahr = gelesen.daten->jahr;
        f.aendern(jahr);
        const QString datei = ordner.filePath(QStringLiteral("Moeglich.XQS"));
        ASSERT_FALSE(jahrSchreiben(datei, gelesen.daten->stamm, jahr, 2, f.werte).isEmpty());
        // The setting persists in k beyond this case, which is why every case sets it.
        k.BooelanVierBereiche = f.vierBereiche;

        const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, 2023);
        ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
        // Backs up the restored database and copies it over the same path, so the file is read
        // back as the program writes it.
        ASSERT_TRUE(datensicherung::Datensichern(*dc, k).ok());
        ASSERT_TRUE(datensicherung::Dateikopieren(k, datei).ok());
        const sicherung::GelesenesJahr zurueck = sicherung::leseJahrAusDatei(datei, k.StringAktVereinsNummer, 2023);
        ASSERT_TRUE(zurueck.daten) << zurueck.meldung.toStdString();
        // Compares what came back through a second backup with what was written, keys aside.
        EXPECT_EQ(ohneSchluessel(zurueck.daten->jahr.buchungen), ohneSchluessel(jahr.buchungen));
    }
}

// Each reversal points at its own original after the round trip, as the ledger pairs them.
// The end of the program may stop a restore at any point where it asks; the year then stays
// as it was, and a year of many bookings is asked about again and again while it is written.
TEST_F(Ruecksicherung, EinHaltWaehrendDesZurueckladensLaesstDasJahrWieEsWar)
{
    bestand();
    // Adds 2500 bookings with keys 1001 to 3500, found by numbering the rows of a system table
    // joined with itself. With the stock this gives the year thousands of rows.
    ASSERT_TRUE(sql(QStringLiteral(
        "INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BETRAG, BEMERKUNG, "
        "FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, I_ANTEIL, W_ANTEIL, Z_ANTEIL, "
        "V_ANTEIL, I_BETRAG, FINGEGENKTO, ANGELEGT_VON, ANGELEGT_DATUM, ANGELEGT_ZEIT) "
        "SELECT FIRST 2500 1000 + ROW_NUMBER() OVER (), '123456', 2023, 10 + ROW_NUMBER() OVER (), '2023-04-01', 2.5, "
        "'Spende', 100, 'Konto 100', 200, 'Gegenkonto 200', 100, 0, 0, 0, 2.5, 0, 'Erika', '2023-04-01', '10:00' "
        "FROM RDB$RELATION_FIELDS A CROSS JOIN RDB$RELATION_FIELDS B")))
        << dc->Query_Help.lastError().toStdString();
    schluesselLesen();
    const Jahr gesichert = jahr(2023);
    sichern();
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = 'nach der Sicherung' WHERE SCHLUESSEL = 1000")));
    const QStringList vorher = alles();
    const Kontext kVorher = k;

    // Stops at the first question, then at the second, and so on, until the restore gets
    // through without one.
    int halt = 1;
    for (;; ++halt) {
        SCOPED_TRACE(halt);
        int gefragt = 0;
        // With halt n, questions 1 to n-1 answer true and the n-th answers false. A restore that
        // asks Q questions succeeds first at halt Q+1, so halt - 1 counts the questions of a full
        // run.
        const Ergebnis e = datensicherung::Datenherstellen(*dc, k, sicherung, 2023, [&] { return ++gefragt < halt; });
        if (e.ok())
            break;
        // Every stop gives the same message, whatever step it interrupts.
        EXPECT_EQ(e.meldung().toStdString(), "Das Zurückladen des Buchungsjahres 2023 wurde abgebrochen; die Daten des Jahres "
                                             "bleiben, wie sie waren.");
        // A false answer must end the asking: the counter stays at halt.
        EXPECT_EQ(gefragt, halt) << "asked again after the stop";
        // Fatal, so the loop ends at the first stop that leaves a partial year behind.
        ASSERT_EQ(alles(), vorher);
        EXPECT_EQ(k.IntegerSchluesselBuchungen, kVorher.IntegerSchluesselBuchungen);
        EXPECT_EQ(k.IntegerSchluesselKONTENPLAN_LIVE, kVorher.IntegerSchluesselKONTENPLAN_LIVE);
        EXPECT_EQ(k.IntegerSchluesselAUDITLOG, kVorher.IntegerSchluesselAUDITLOG);
        // Bounds the loop in case the restore never gets through.
        ASSERT_LT(halt, 100);
    }
    // 2505 bookings deleted in parts, appended and written: asked every few hundred rows
    EXPECT_GE(halt - 1, 10);
    EXPECT_EQ(jahr(2023), gesichert);
}

TEST_F(Ruecksicherung, StornopaareZeigenNachDerRundreiseAufIhrOriginal)
{
    verein(QStringLiteral("123456"), k.StringAktVereinsname);
    konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
    konto(2, 2023, 101, QStringLiteral("Sparbuch"), QStringLiteral("F"));
    konto(3, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
    // A reversed booking (50, its reversal 53) and a reversed transfer pair (51/52, reversals
    // 54/55).
    auto zeile = [&](int schluessel, int beleg, const char* betrag, int fin, int gegen, int fingegen, int storno) {
        Buchung b;
        b.schluessel = schluessel;
        b.beleg = beleg;
        b.betrag = QString::fromLatin1(betrag);
        b.fin = fin;
        b.gegen = gegen;
        b.iAnteil = gegen == 200 ? 100 : 0;
        b.iBetrag = gegen == 200 ? b.betrag : QString();
        b.text = gegen == 200 ? QStringLiteral("Beitrag") : QStringLiteral("Umbuchung");
        b.fingegen = fingegen;
        b.storno = storno;
        if (schluessel >= 53)
            b.fest = QStringLiteral("System");
        buchung(b);
    };
    // Each original carries its own key as reversal key: 50, and 51 and 52 for the transfer rows.
    zeile(50, 1, "10", 100, 200, 0, 50);
    zeile(51, 2, "-30", 100, 101, 51, 51);
    zeile(52, 2, "30", 101, 100, 51, 52);
    // The reversals point at their originals. 54 and 55 form a transfer of their own with pairing
    // key 54.
    zeile(53, 1, "-10", 100, 200, 0, 50);
    zeile(54, 2, "30", 100, 101, 54, 51);
    zeile(55, 2, "-30", 101, 100, 54, 52);
    schluesselLesen();
    // Who points at whom, by voucher, amount and account.
    const QString paare = QStringLiteral(
        "SELECT B.BELEGNUMMER || ' ' || B.BETRAG || ' ' || B.FINANZKONTONUMMER || ' -> ' || COALESCE(O.BELEGNUMMER || ' ' || "
        "O.BETRAG || ' ' || O.FINANZKONTONUMMER, CAST(B.STORNOSCHLUESSEL AS VARCHAR(12))) AS P FROM QORXQ_BUCHUNGEN B LEFT JOIN QORXQ_BUCHUNGEN O ON "
        "O.SCHLUESSEL = B.STORNOSCHLUESSEL WHERE B.JAHR = 2023 AND B.STORNOSCHLUESSEL IS NOT NULL ORDER BY B.SCHLUESSEL");
    // Each row with a reversal key, rendered by voucher, amount and finance account. Its target is
    // rendered the same way, or the raw key when no row has it.
    const QStringList vorher = zeilen(paare);
    ASSERT_EQ(vorher.size(), 6);
    // Row 53 in key order is the fourth. It reverses 10 on 100 with -10.
    EXPECT_EQ(vorher[3], QStringLiteral("P=1 -10.0000 100 -> 1 10.0000 100")) << vorher[3].toStdString();
    sichern();
    // Other rows take the old keys, so that a key carried unchanged would point at them.
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET JAHR = 2021 WHERE JAHR = 2023")));
    const Ergebnis e = datensicherung::Datenherstellen(*dc, k, sicherung, 2023);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE JAHR = 2021")));
    // Decoy rows on the old keys 50 to 55. A reversal key carried over unchanged would now join
    // onto one of them and change the rendered pair.
    for (int s = 50; s <= 55; ++s)
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BETRAG, "
                                       "FINANZKONTONUMMER, GEGENKONTONUMMER, I_ANTEIL, W_ANTEIL, Z_ANTEIL, V_ANTEIL) VALUES "
                                       "(%1, '123456', 2021, 99, '2021-05-05', 1, 100, 200, 100, 0, 0, 0)").arg(s)));
    const QStringList nachher = zeilen(paare);
    EXPECT_EQ(nachher, vorher);
    // Two distinct pairing keys, one for 51/52 and one for 54/55, although the reversal pair looks
    // like the pair it reverses.
    EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT COUNT(DISTINCT FINGEGENKTO) FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND FINGEGENKTO > 0")),
              QList<int>{2});
}


// The file's rows may come in any order: the reversal keys are mapped by the keys the file
// states, and a pairing key the file carries from before counts for nothing.
TEST_F(Ruecksicherung, StornopaareKommenInJederReihenfolgeDerZeilenGleichZurueck)
{
    verein(QStringLiteral("123456"), k.StringAktVereinsname);
    konto(1, 2023, 100, QStringLiteral("Girokonto"), QStringLiteral("F"));
    konto(2, 2023, 101, QStringLiteral("Sparbuch"), QStringLiteral("F"));
    konto(3, 2023, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
    konto(4, 2023, 999, QStringLiteral("Kontoeröffnung"), QStringLiteral("S"));
    // As the program leaves them: a reversed booking carries the change stamps of its
    // reversal, the reversal is locked at once; keys do not rise with the date.
    struct Zeile {
        int schluessel, beleg, tag;
        const char* betrag;
        int fin, gegen, fingegen, storno;
        bool gesperrt, storniert;
    };
    // 16 reverses 13. 17 and 18 reverse the transfer 14/15. 21/22 repeat that transfer on the same
    // day as live rows. 20 is an opening of 1000 on 999.
    const Zeile bestand[] = {
        {10, 1, 5, "120", 100, 200, 0, 0, false, false},
        {11, 2, 1, "-50", 100, 101, 11, 0, false, false},
        {12, 2, 1, "50", 101, 100, 11, 0, false, false},
        {13, 3, 4, "80", 100, 200, 0, 13, true, true},
        {14, 4, 2, "-30", 100, 101, 14, 14, true, true},
        {15, 4, 2, "30", 101, 100, 14, 15, true, true},
        {16, 3, 4, "-80", 100, 200, 0, 13, true, false},
        {17, 4, 2, "30", 100, 101, 17, 14, true, false},
        {18, 4, 2, "-30", 101, 100, 17, 15, true, false},
        {19, 5, 3, "25", 101, 200, 0, 0, false, false},
        {20, 100001, 1, "1000", 100, 999, 0, 0, true, false},
        // the reversed transfer entered again on the same day
        {21, 6, 2, "-30", 100, 101, 21, 0, false, false},
        {22, 6, 2, "30", 101, 100, 21, 0, false, false},
    };
    for (const Zeile& z : bestand) {
        Buchung b;
        b.schluessel = z.schluessel;
        b.beleg = z.beleg;
        b.datum = QDate(2023, 3, z.tag);
        b.betrag = QString::fromLatin1(z.betrag);
        b.fin = z.fin;
        b.gegen = z.gegen;
        b.iAnteil = z.gegen == 200 ? 100 : 0;
        b.iBetrag = z.gegen == 200 ? b.betrag : QString();
        // The text follows the contra account: 200 is a fee, 999 an opening, and anything else a
        // transfer.
        b.text = z.gegen == 200 ? QStringLiteral("Beitrag") : z.gegen == 999 ? QStringLiteral("Kontoeröffnung") : QStringLiteral("Umbuchung");
        b.fingegen = z.fingegen;
        b.storno = z.storno;
        b.fest = z.gesperrt ? QStringLiteral("Erika") : QString();
        b.geaendert = z.storniert ? QStringLiteral("Erika") : QString();
        buchung(b);
    }
    schluesselLesen();

    // Each booking as it is carried, with the booking its reversal key names and its transfer
    // partner, in an order of their own: what keys the rows have does not matter.
    const auto beschrieben = [&] {
        // Describes bookings without their keys, so states under different keys can be compared.
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(QStringLiteral("SELECT SCHLUESSEL, COALESCE(STORNOSCHLUESSEL, 0), FINGEGENKTO, ") + kBuchungSpalten
                           + QStringLiteral(" FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND VEREINSNUMMER = '123456'")))
            << q.lastError().toStdString();
        QMap<int, QString> inhalt;
        QMap<int, std::pair<int, int>> bezug; // reversal key, pairing key
        for (q.first(); !q.eof(); q.next()) {
            QStringList werte;
            // Starts after the three reference columns and stops before the last one,
            // STORNOSCHLUESSEL.
            for (int i = 3; i < q.fieldCount() - 1; ++i)
                werte << wieGetragen(q.fieldAt(i));
            inhalt[q.fieldAt(0).asInteger()] = werte.join(QLatin1Char('|'));
            bezug[q.fieldAt(0).asInteger()] = {q.fieldAt(1).asInteger(), q.fieldAt(2).asInteger()};
        }
        q.close();
        QStringList out;
        for (auto it = inhalt.cbegin(); it != inhalt.cend(); ++it) {
            // A reversed original names itself, so its line repeats its own text after
            // "storniert:". Rows without a reversal key show "-".
            const auto [storno, fingegen] = bezug[it.key()];
            QString partner;
            // With several rows on one pairing key, the last other one in key order is taken.
            for (auto p = bezug.cbegin(); p != bezug.cend(); ++p)
                if (fingegen > 0 && p.key() != it.key() && p->second == fingegen)
                    partner = inhalt[p.key()];
            out << it.value() + QStringLiteral(" storniert: ") + inhalt.value(storno, QStringLiteral("-"))
                       + QStringLiteral(" Umbuchung mit: ") + partner;
        }
        // Sorted, so neither the row order nor the key values affect the comparison.
        out.sort();
        return out;
    };
    const QStringList vorher = beschrieben();
    // Non-reversed rows per finance account. In the stock these sum to 1040 on 100 and 105 on 101.
    const QString salden = QStringLiteral("SELECT FINANZKONTONUMMER || ': ' || SUM(BETRAG) FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 "
                                          "AND STORNOSCHLUESSEL IS NULL GROUP BY FINANZKONTONUMMER ORDER BY FINANZKONTONUMMER");
    const QStringList saldenVorher = zeilen(salden);
    ASSERT_EQ(saldenVorher.size(), 2);
    sichern();
    const sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(sicherung, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    // Every one of the 13 bookings reached the file.
    ASSERT_EQ(gelesen.daten->jahr.buchungen.size(), 13);

    using Folge = QList<sicherung::BuchungZeile>;
    struct Fall {
        const char* name;
        std::function<void(Folge&)> ordnen;
    };
    // The indices assume the file lists bookings by key, as the first case does, so f[i] is
    // booking 10+i.
    const std::vector<Fall> faelle = {
        {"nach Schlüsseln", [](Folge&) {}},
        {"nach Datum, Beleg und Schlüssel",
         [](Folge& f) {
             std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) {
                 return std::pair(a.DATUM, a.BELEGNUMMER) < std::pair(b.DATUM, b.BELEGNUMMER);
             });
         }},
        {"absteigend", [](Folge& f) { std::reverse(f.begin(), f.end()); }},
        // a live transfer row before the reversed rows it looks like, and the other way round
        {"gemischt", [](Folge& f) { f = {f[11], f[7], f[2], f[5], f[10], f[0], f[8], f[3], f[12], f[9], f[1], f[6], f[4]}; }},
        {"gemischt, mit veralteten Paarungsschlüsseln",
         [](Folge& f) {
             // Stale pairing keys cycle through 0, 7 and 14 by position. The restore must pair
             // rows from their content and ignore these values.
             f = {f[5], f[11], f[4], f[1], f[9], f[3], f[12], f[0], f[8], f[10], f[2], f[7], f[6]};
             for (qsizetype i = 0; i < f.size(); ++i)
                 f[i].FINGEGENKTO = int(i % 3) * 7;
         }},
    };
    // Each case restores over the result of the previous one.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        sicherung::Sicherungsjahr jahr = gelesen.daten->jahr;
        f.ordnen(jahr.buchungen);
        const QString datei = ordner.filePath(QStringLiteral("Reihenfolge.XQS"));
        ASSERT_FALSE(jahrSchreiben(datei, gelesen.daten->stamm, jahr).isEmpty());

        // The year must come back with the same descriptions and balances whatever the row order.
        const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, 2023);
        ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
        EXPECT_EQ(beschrieben(), vorher);
        EXPECT_EQ(zeilen(salden), saldenVorher);
    }
}

// A year of two areas restores into a club of four, and one of four into a club of two when it
// books nothing on Z and V; the restored chart then names the club's number of areas.
TEST_F(Ruecksicherung, EinJahrKommtInDieBereicheDesVereins)
{
    bestand();
    sichern();
    const sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(sicherung, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    // As a club of four areas writes it, with or without an account and a booking on Z.
    auto vierBereiche = [](sicherung::Sicherungsjahr& j, bool mitZ) {
        // Every chart row names four areas. Without Z, nothing else changes.
        for (auto& z : j.kontenplan)
            z.ANZAHL_BEREICHE = QStringLiteral("4");
        if (!mitZ)
            return;
        // Account 280 on Z and a booking of 300 fully on Z, both copied from row and booking index
        // 2.
        sicherung::KontenplanZeile z = j.kontenplan[2];
        z.KONTONUMMER = 280;
        z.KONTENBEZEICHNUNG = QStringLiteral("Sportfest");
        z.VEREINSBEREICH_KURZ = QStringLiteral("Z");
        j.kontenplan.append(z);
        sicherung::BuchungZeile b = j.buchungen[2];
        b.BELEGNUMMER = 8;
        b.GEGENKONTONUMMER = 280;
        b.BETRAG = euro("300");
        b.I_ANTEIL = b.W_ANTEIL = sicherung::Anteil();
        b.I_BETRAG = b.W_BETRAG = Money();
        b.Z_ANTEIL = sicherung::Anteil::ausProzent(100);
        b.Z_BETRAG = b.BETRAG;
        j.buchungen.append(b);
    };
    struct Fall {
        const char* name;
        int dateiBereiche;
        bool mitZ;
        int vereinBereiche;
        const char* abgelehnt; // part of the message; nullptr: restored
    };
    // Only a file that actually books on Z is refused by a two-area club.
    const std::vector<Fall> faelle = {
        {"zwei Bereiche in einen Verein mit vieren", 2, false, 4, nullptr},
        {"vier Bereiche ohne Z und V in einen Verein mit zweien", 4, false, 2, nullptr},
        {"vier Bereiche mit Z in einen Verein mit vieren", 4, true, 4, nullptr},
        {"vier Bereiche mit Z in einen Verein mit zweien", 4, true, 2, "Feld 13 (Z_ANTEIL)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        sicherung::Sicherungsinhalt s;
        s.version = QStringLiteral("3570");
        s.zeitpunkt = QDateTime::currentDateTime();
        s.stamm = gelesen.daten->stamm;
        s.jahre = {gelesen.daten->jahr};
        if (f.dateiBereiche == 4)
            vierBereiche(s.jahre[0], f.mitZ);
        QString fehler;
        const auto z = sicherung::sicherungszeilen(s, &fehler);
        ASSERT_TRUE(z) << fehler.toStdString();
        const QString datei = ordner.filePath(QStringLiteral("Bereiche.XQS"));
        ASSERT_TRUE(textfile::writeLines(datei, *z));
        // Carried into later cases, so each case sets it.
        k.BooelanVierBereiche = f.vereinBereiche == 4;
        const QStringList vorher = alles();

        const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, 2023);
        // Refusals leave the database as it was, and the message names both the booking field and
        // the area code.
        if (f.abgelehnt) {
            ASSERT_FALSE(e.ok());
            EXPECT_TRUE(e.meldung().contains(QString::fromUtf8(f.abgelehnt))) << e.meldung().toStdString();
            EXPECT_TRUE(e.meldung().contains(QStringLiteral("Das Kürzel \"Z\" gibt es nur in Vereinen mit vier Vereinsbereichen")))
                << e.meldung().toStdString();
            EXPECT_EQ(alles(), vorher);
            continue;
        }
        ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
        // The restored chart takes the club's area count, not the file's.
        EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT DISTINCT CAST(ANZAHL_BEREICHE AS INTEGER) FROM QORXQ_KONTENPLAN_LIVE "
                                            "WHERE JAHR = 2023 AND VEREINSNUMMER = '123456'")),
                  QList<int>{f.vereinBereiche});
        EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND VEREINSNUMMER = '123456'")),
                  QList<int>{int(s.jahre[0].buchungen.size())});
        // Z amounts come back in full, or sum to 0 when the file books none.
        EXPECT_EQ(ganzzahlen(QStringLiteral("SELECT CAST(SUM(Z_BETRAG) AS INTEGER) FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 "
                                            "AND VEREINSNUMMER = '123456'")),
                  QList<int>{f.mitZ ? 300 : 0});
    }
}

// Old files hold area amounts computed each on its own: a cent off per area with a share is
// restored as it was written.
TEST_F(Ruecksicherung, RundungsdifferenzenDerBereicheKommenWieGeschriebenZurueck)
{
    bestand();
    sichern();
    const sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(sicherung, k.StringAktVereinsNummer, 2023);
    ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
    sicherung::Sicherungsinhalt s;
    s.version = QStringLiteral("3570");
    s.zeitpunkt = QDateTime::currentDateTime();
    s.stamm = gelesen.daten->stamm;
    s.jahre = {gelesen.daten->jahr};
    // The reversed booking split with the remainder on I, its reversal each area on its own.
    for (int i : {3, 4}) {
        // Booking 3 is the reversed original and booking 4 its reversal, keys 33 and 34 in the
        // stock.
        sicherung::BuchungZeile& b = s.jahre[0].buchungen[i];
        const bool original = i == 3;
        b.BETRAG = euro(original ? "10,25" : "-10,25");
        b.I_ANTEIL = b.W_ANTEIL = sicherung::Anteil::ausProzent(50);
        // Original: 5,13 + 5,12 = 10,25 exactly. Reversal: -5,12 twice gives -10,24, one cent off
        // with two shared areas, and is still accepted.
        b.I_BETRAG = euro(original ? "5,13" : "-5,12");
        b.W_BETRAG = euro(original ? "5,12" : "-5,12");
    }
    QString fehler;
    const auto z = sicherung::sicherungszeilen(s, &fehler);
    ASSERT_TRUE(z) << fehler.toStdString();
    const QString datei = ordner.filePath(QStringLiteral("Rundung.XQS"));
    ASSERT_TRUE(textfile::writeLines(datei, *z));

    const Ergebnis e = datensicherung::Datenherstellen(*dc, k, datei, 2023);
    ASSERT_TRUE(e.ok()) << e.meldung().toStdString();
    // Both rows come back with the amounts the file wrote, cent differences included.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT BETRAG, I_BETRAG, W_BETRAG FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND "
                                    "VEREINSNUMMER = '123456' AND STORNOSCHLUESSEL IS NOT NULL ORDER BY SCHLUESSEL")),
              (QStringList{QStringLiteral("BETRAG=10,2500;I_BETRAG=5,1300;W_BETRAG=5,1200"),
                           QStringLiteral("BETRAG=-10,2500;I_BETRAG=-5,1200;W_BETRAG=-5,1200")}));
}

} // namespace
