// The hand-over of an old-version backup to the real converter program and the restore of
// what it writes, as the restore dialog runs them.
#include "converter/tests/Altbau.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "datasafety/Uebergabe.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "reports/Aufbereitung.h"
#include "platform/base/Win1252.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// gtest looks this up for QString, so a failed comparison of QString or QStringList prints
// readable quoted text instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test gets a fresh temporary tree holding a data folder and an old-backup folder, an empty
// database copied into the data folder, the DataCon form on it and the backup dialog built on
// both.
class UebergabeTest : public ::testing::Test {
protected:
    // Everything the tests create lies under this directory, which QTemporaryDir removes when the
    // fixture is destroyed.
    QTemporaryDir wurzel;
    // Blanks, "&", "$" and quotes: a shell or added quotes would change the path.
    QString daten;
    // The folder the altbau helpers fill with old-version tables; its double quotes would break a
    // path quoted again on the way to the converter.
    QString alt;
    Kontext k;
    // Collects the texts the code shows as messages; the tests compare texts() and clear() them
    // between steps.
    ui::ScriptedMessages meldungen;
    std::unique_ptr<TForm_DataCon> dc;
    std::unique_ptr<TForm_System_Datensicherung> d;

    void SetUp() override
    {
        ASSERT_TRUE(wurzel.isValid());
        daten = wurzel.path() + QStringLiteral("/Kasse & Co $HOME 'Vereinsdaten'/");
        alt = wurzel.path() + QStringLiteral("/Alte Sicherung \"2006\"/");
        ASSERT_TRUE(QDir().mkpath(daten) && QDir().mkpath(alt));
        // The tests then expect the converter's answer XQ_RUECKMELDUNG.XQ and the converted
        // XQ_DATENSICHERUNG.XQ to appear in this data folder, which is set before anything is
        // opened.
        qputenv("QOR_XQ_DATA_DIR", daten.toLocal8Bit());
        k.StringDatenbank = daten + QStringLiteral("QOR_XQ_X.IB");
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        dc = std::make_unique<TForm_DataCon>(k);
        // The global pointer must name the form before the database is set up; TearDown clears it
        // before the form is destroyed.
        Form_DataCon = dc.get();
        dc->Datenbankeinrichten_Schluessellesen();
        // On a missing driver the last shown message is printed, since it says why the database
        // could not be opened.
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren) << meldungen->lastText().toStdString();
        k.StringInstallationspfad = QStringLiteral(QOR_KONVERTIERUNG_ORDNER "/");
        // Every query in the tests filters on this club number, so converted rows must be written
        // under it.
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.StringAktVereinsname = QStringLiteral("Schützenverein Öhringen");
        // The current year; the two-year backup brings 2005 and 2006 back into it.
        k.IntegerAktJahr = 2006;
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
        // Built last, since it holds the form and the context that are set up above.
        d = std::make_unique<TForm_System_Datensicherung>(*dc, k);
    }

    void TearDown() override
    {
        // The dialog goes first because it refers to the form; the environment variable is removed
        // last so no later test sees this data folder.
        d.reset();
        Form_DataCon = nullptr;
        dc.reset();
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    // The entries of the backup list in the order the dialog shows them.
    QStringList liste() const
    {
        QStringList l;
        for (int i = 0; i < d->ListBox_Sicherungsauswahl->count(); ++i)
            l << d->ListBox_Sicherungsauswahl->item(i)->text();
        return l;
    }

    // Every row of the statement as "value|value|..." (NULL as "-").
    QStringList zeilen(const QString& select)
    {
        QStringList out;
        // The form's shared help query is closed before and after, so whatever was open on it does
        // not matter and nothing is left open.
        db::Query& q = dc->Query_Help;
        q.close();
        // EXPECT rather than ASSERT, as gtest's fatal assertions only work in functions returning
        // void.
        EXPECT_TRUE(q.open(select)) << q.lastError().toStdString();
        for (q.first(); !q.eof(); q.next()) {
            QStringList z;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const db::Field& f = q.fieldAt(i);
                // Money shows four decimals with a comma, as in 1500,0000; Single values show up
                // to six significant digits; everything else shows as its string.
                z << (f.isNull() ? QStringLiteral("-")
                      : f.type() == db::FieldType::Money ? f.asMoney().toString4()
                      : f.type() == db::FieldType::Single ? QString::number(f.asFloat(), 'g', 6)
                                                           : f.asString());
            }
            out << z.join(QLatin1Char('|'));
        }
        q.close();
        return out;
    }
};

} // namespace

TEST_F(UebergabeTest, ZweiJahreAusDerAltenVersionKommenKonvertiertZurueck)
{
    // Old-version tables for the years 2005 and 2006 are written into the old-backup folder.
    altbau::zweiJahre(alt, false);
    d->FormShow();
    // Any table file of the old backup is passed: the tests use S05Finko.DB, Sktopl.DB and
    // S06Finko.DB alike.
    d->Inhaltladen(alt + QStringLiteral("S05Finko.DB"));

    // Exactly one message, the general hint; an error message from the converter would add a
    // second one.
    EXPECT_EQ(meldungen->texts(), QStringList{uebergabe::hinweis()});
    // An unreadable answer file gives an empty list and fails the comparison, like a wrong answer
    // does.
    EXPECT_EQ(textfile::readLines(daten + QStringLiteral("XQ_RUECKMELDUNG.XQ")).value_or(QStringList()),
              QStringList{QStringLiteral("in Ordnung")});
    EXPECT_EQ(d->StringDateiname, daten + QStringLiteral("XQ_DATENSICHERUNG.XQ"));
    // ASSERT, since the list read next is only filled when this second panel is shown.
    ASSERT_FALSE(d->RectangleSicherung2->isHidden());
    // in the converter's order, ascending
    ASSERT_EQ(liste(), (QStringList{QStringLiteral("Buchungsjahr: 2005"), QStringLiteral("Buchungsjahr: 2006")}));

    meldungen->clear();
    // Each year is restored on its own: select its row, then press the restore button.
    for (int zeile : {0, 1}) {
        d->ListBox_Sicherungsauswahl->setCurrentRow(zeile);
        d->CornerButtonJahrWiederherstellen->click();
    }
    EXPECT_EQ(meldungen->texts(), (QStringList{QStringLiteral("Das Buchungsjahr 2005 wurde erfolgreich zurückgeladen."),
                                               QStringLiteral("Das Buchungsjahr 2006 wurde erfolgreich zurückgeladen.")}));

    for (int jahr : {2005, 2006}) {
        const QString j = QString::number(jahr);
        // The chart as the repair leaves it: the old names, the account the bookings lacked.
        EXPECT_EQ(zeilen(QStringLiteral("SELECT KONTONUMMER, KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS "
                                        "FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = '123456' AND JAHR = %1 "
                                        "ORDER BY KONTONUMMER").arg(jahr)),
                  (QStringList{
                      QStringLiteral("101|Girokonto Sparkasse|F|2|eröffnet"),
                      QStringLiteral("102|Barkasse|F|2|eröffnet"),
                      QStringLiteral("210|Mitgliedsbeiträge|I|2|"),
                      QStringLiteral("260|Vermögensverwaltung|I|2|"),
                      QStringLiteral("310|Getränkeverkauf|W|2|"),
                      QStringLiteral("480|Kontenname nicht definier|A|2|"),
                      QStringLiteral("610|Übungsleiter|A|2|"),
                      QStringLiteral("720|Sonderposten|A|2|"),
                      QStringLiteral("999|Kontoeröffnung|S|2|"),
                  }))
            << jahr;

        // Every booking as the old tables hold it, the shares in whole percent; the area amounts
        // are computed from amount and the old share, the cent left by rounding on I as the
        // booking frame has it; a booking without a date on the first day of its year; the
        // account names are the chart's.
        EXPECT_EQ(
            zeilen(QStringLiteral("SELECT BELEGNUMMER, DATUM, BETRAG, FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, "
                                  "GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, I_ANTEIL, I_BETRAG, W_ANTEIL, W_BETRAG, "
                                  "BEMERKUNG, STORNOSCHLUESSEL FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = '123456' "
                                  "AND JAHR = %1 ORDER BY SCHLUESSEL").arg(jahr)),
            (QStringList{
                QStringLiteral("101001|01.01.%1|1500,0000|101|Girokonto Sparkasse|999|Kontoeröffnung|0|0,0000|0|0,0000|"
                               "Kontoeröffnung Konto: 101|-").arg(j),
                QStringLiteral("1|15.01.%1|100,0000|101|Girokonto Sparkasse|210|Mitgliedsbeiträge|33|33,3300|67|66,6700|"
                               "Beiträge Januar|-").arg(j),
                QStringLiteral("2|01.02.%1|0,2500|101|Girokonto Sparkasse|310|Getränkeverkauf|50|0,1300|50|0,1200|"
                               "Rundung 0,25|-").arg(j),
                QStringLiteral("3|02.02.%1|0,7500|101|Girokonto Sparkasse|310|Getränkeverkauf|50|0,3700|50|0,3800|"
                               "Rundung 0,75|-").arg(j),
                QStringLiteral("4|03.03.%1|-250,5000|101|Girokonto Sparkasse|610|Übungsleiter|100|-250,5000|0|0,0000|"
                               "Honorar|-").arg(j),
                QStringLiteral("5|04.04.%1|12,0000|101|Girokonto Sparkasse|480|Kontenname nicht definier|100|12,0000|0|0,0000|"
                               "Gegenkonto fehlt|-").arg(j),
                QStringLiteral("6|01.01.%1|5,0000|101|Girokonto Sparkasse|480|Kontenname nicht definier|100|5,0000|0|0,0000|"
                               "ohne Datum|-").arg(j),
                QStringLiteral("7|05.05.%1|-50,0000|101|Girokonto Sparkasse|102|Barkasse|0|0,0000|0|0,0000|in die Kasse|-").arg(j),
                QStringLiteral("7|05.05.%1|50,0000|102|Barkasse|101|Girokonto Sparkasse|0|0,0000|0|0,0000|in die Kasse|-").arg(j),
                QStringLiteral("8|06.06.%1|-20,0000|102|Barkasse|720|Sonderposten|100|-20,0000|0|0,0000|Sonderposten|-").arg(j),
            }))
            << jahr;

        // The transfer pairs under its new keys: both rows carry the first row's key.
        const QStringList paar = zeilen(QStringLiteral("SELECT SCHLUESSEL, FINGEGENKTO FROM QORXQ_BUCHUNGEN WHERE "
                                                       "VEREINSNUMMER = '123456' AND JAHR = %1 AND BELEGNUMMER = 7 "
                                                       "ORDER BY SCHLUESSEL").arg(jahr));
        // The transfer 101 to 102 under voucher 7 must arrive as exactly two rows, one per finance
        // account.
        ASSERT_EQ(paar.size(), 2) << jahr;
        const QString erster = paar[0].section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(paar, (QStringList{erster + QLatin1Char('|') + erster,
                                     paar[1].section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + erster}))
            << jahr;
        // The new key is not the old voucher number, so the keys come from the new database and
        // not from the old tables.
        EXPECT_NE(erster, QStringLiteral("7"));
    }
}

TEST_F(UebergabeTest, EineUnvollstaendigeAlteSicherungMeldetSichAlsDefekt)
{
    altbau::zweiJahre(alt, false);
    // The 2006 table of account 102 is removed, leaving a backup with a table missing.
    ASSERT_TRUE(QFile::remove(alt + QStringLiteral("S06102.DB")));
    d->FormShow();
    d->Inhaltladen(alt + QStringLiteral("Sktopl.DB"));
    // The general text and what the converter found missing.
    ASSERT_EQ(meldungen->texts().size(), 2);
    EXPECT_EQ(meldungen->texts()[0], uebergabe::hinweis());
    // The defect text, two carriage returns, then the converter's own finding that names the
    // missing table.
    EXPECT_EQ(meldungen->texts()[1], uebergabe::sicherungDefekt() + QStringLiteral("\r\rDie Tabelle S06102.DB fehlt."));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("XQ_DATENSICHERUNG.XQ")));
    EXPECT_TRUE(d->RectangleSicherung2->isHidden());
    // Nothing of the broken backup reaches the database, not even the year whose tables were
    // complete.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN")), QStringList{QStringLiteral("0")});
}

TEST_F(UebergabeTest, EinKonvertiertesJahrGehtInGuVUndVermoegensaufstellungAuf)
{
    // A year of many split receipts and payments, where rounding each area on its own leaves a
    // cent in every tenth booking or so.
    altbau::kontenplan(alt, {{101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet")},
                             {210, QStringLiteral("Beiträge"), QString()},
                             {290, QStringLiteral("sonstiger Zweckbetrieb"), QString()},
                             {610, QStringLiteral("Ausgaben"), QString()},
                             {999, QStringLiteral("Kontoeröffnung"), QString()}});
    // Account 101 is the only finance account of the year 06.
    altbau::finanzkonten(alt, QStringLiteral("06"), {101});
    struct Aufteilung {
        double i, w, z, v;
    };
    // Shares in percent for I, W, Z and V; the first split uses fractional shares, so single areas
    // round to fractions of a cent.
    const Aufteilung aufteilungen[] = {{33.33, 66.67, 0, 0}, {50, 25, 25, 0}, {25, 25, 25, 25}, {0, 50, 50, 0}};
    QList<altbau::Buchung> buchungen;
    buchungen << altbau::Buchung{101001, QDate(2006, 1, 1), 1000.00, 999, 0, 0, 0, 0, 0, 0, 0, 0, QString(),
                                 QStringLiteral("Kontoeröffnung Konto: 101"), 0, 101, QString()};
    // The voucher counter runs on over all four splits, from 1 to 600.
    double beleg = 0;
    for (const Aufteilung& a : aufteilungen) {
        // 150 bookings per split give 600 plus the opening, which is the row count checked after
        // the report is loaded.
        for (int cent = 1; cent <= 150; ++cent) {
            // Every third booking is a payment against 610, the others receipts against 210.
            const bool ausgabe = cent % 3 == 0;
            // Worked: cent 1 gives 7+2 = 9, so 0,09; cent 3 gives -(21+2), so -0,23; cent 4 gives
            // 28 with nothing added, so 0,28.
            const double betrag = (ausgabe ? -1 : 1) * (cent * 7 % 1000 + (cent % 4 == 0 ? 0 : 2)) / 100.0;
            buchungen << altbau::Buchung{++beleg, QDate(2006, 1 + cent % 12, 1 + cent % 28), betrag, ausgabe ? 610.0 : 210.0,
                                         a.i, a.w, a.z, a.v, 0, 0, 0, 0, QString(), QStringLiteral("Buchung %1").arg(beleg), 0, 101, QString()};
        }
    }
    altbau::buchungen(alt, QStringLiteral("06"), 101, buchungen);

    // With four areas on, Z and V count as areas of their own and carry amounts.
    k.BooelanVierBereiche = true;
    d->FormShow();
    d->Inhaltladen(alt + QStringLiteral("S06Finko.DB"));
    ASSERT_EQ(liste(), QStringList{QStringLiteral("Buchungsjahr: 2006")}) << meldungen->texts().join(QLatin1Char('\n')).toStdString();
    meldungen->clear();
    d->ListBox_Sicherungsauswahl->setCurrentRow(0);
    d->CornerButtonJahrWiederherstellen->click();
    ASSERT_EQ(meldungen->texts(), QStringList{QStringLiteral("Das Buchungsjahr 2006 wurde erfolgreich zurückgeladen.")});

    // Only bookings against accounts 200 to 998 are checked, which leaves out the opening booking
    // against 999.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = '123456' AND JAHR = 2006 AND "
                                    "GEGENKONTONUMMER BETWEEN 200 AND 998 AND "
                                    "BETRAG <> I_BETRAG + W_BETRAG + Z_BETRAG + V_BETRAG")),
              QStringList{QStringLiteral("0")})
        << "every booking's areas add up to its amount";

    // The totals of the two year-end reports as their templates add the prepared rows up.
    const auto summe = [&](const QStringList& spalten) {
        Money s;
        db::Query& q = dc->Query_BUCHUNGEN;
        for (q.first(); !q.eof(); q.next())
            for (const QString& spalte : spalten)
                s += q.field(spalte).asMoney();
        return s;
    };
    ASSERT_TRUE(berichte::BuchungsdateiVervollstaendigen(*dc, k).ok);
    ASSERT_TRUE(berichte::GuVLaden(*dc, k).ok);
    // 601 rows: the 600 split bookings and the opening.
    ASSERT_EQ(dc->Query_BUCHUNGEN.recordCount(), buchungen.size());
    QStringList bereiche;
    // The eight GuV columns, receipts and payments for each of the four areas, which together give
    // the overall result.
    for (const char* b : {"I", "V", "Z", "W"})
        for (const char* art : {"_BETRAG_EINNAHMEN", "_BETRAG_AUSGABEN"})
            bereiche << QString::fromLatin1(b) + QString::fromLatin1(art);
    // Taken before VermoegenLaden, which loads other rows into the same query.
    const Money gesamtergebnis = summe(bereiche);
    ASSERT_TRUE(berichte::VermoegenLaden(*dc, k).ok);
    const Money ueberschuss = summe({QStringLiteral("BETRAG_EINNAHMEN"), QStringLiteral("BETRAG_AUSGABEN")});
    const Money veraenderung = summe({QStringLiteral("BETRAG_ZUWACHS")});
    // A non-zero result keeps the equalities below from passing as 0 = 0.
    EXPECT_FALSE(gesamtergebnis.isZero());
    EXPECT_EQ(gesamtergebnis, ueberschuss) << gesamtergebnis.toString(false).toStdString() << " / "
                                           << ueberschuss.toString(false).toStdString();
    EXPECT_EQ(gesamtergebnis, veraenderung);
}

TEST_F(UebergabeTest, EineAbgelehnteBuchungZeigtDasHauptprogrammMitTabelleSatzUndWert)
{
    // The third booking of account 101 in 2005 is dated in the next year.
    altbau::zweiJahre(alt, false);
    // Replaces the 2005 table of account 101 written by zweiJahre with three bookings, the third
    // dated in 2006.
    altbau::buchungen(alt, QStringLiteral("05"), 101,
                      {{101001, QDate(2005, 1, 1), 1500.00, 999, 0, 0, 0, 0, 0, 0, 0, 0, QString(), QStringLiteral("Kontoeröffnung Konto: 101"), 0, 101, QString()},
                       {1, QDate(2005, 1, 15), 100.00, 210, 100, 0, 0, 0, 100, 0, 0, 0, QString(), QStringLiteral("Beiträge"), 0, 101, QString()},
                       {2, QDate(2006, 1, 3), 40.00, 210, 100, 0, 0, 0, 40, 0, 0, 0, QString(), QStringLiteral("Beiträge spät"), 0, 101, QString()}});
    d->FormShow();
    d->Inhaltladen(alt + QStringLiteral("S05Finko.DB"));

    // The general hint, then the converter's rejection; the rejection is printed if the count
    // differs.
    ASSERT_EQ(meldungen->texts().size(), 2) << meldungen->texts().join(QLatin1Char('\n')).toStdString();
    const QString m = meldungen->texts()[1];
    EXPECT_TRUE(m.startsWith(QStringLiteral("Die alte Sicherung kann nicht konvertiert werden."))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Tabelle S05101.DB, Satz 3, Feld Datum (03.01.2006): Das Datum 03.01.2006 liegt nicht "
                                          "im Wirtschaftsjahr 2005")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("defekt oder unvollständig"))) << "the tables are sound";
    EXPECT_FALSE(m.contains(QStringLiteral("Zeile"))) << "no line of a file that was never written";
    // The answer keeps its first line for every reader of it.
    EXPECT_EQ(textfile::readLines(daten + QStringLiteral("XQ_RUECKMELDUNG.XQ")).value_or(QStringList()).value(0),
              QStringLiteral("Sicherung defekt"));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("XQ_DATENSICHERUNG.XQ")));
    EXPECT_TRUE(d->RectangleSicherung2->isHidden());
}
