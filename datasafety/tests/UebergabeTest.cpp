/*
 * These tests cover the uebergabe functions on their own. alteSicherung recognises an old backup
 * folder. vorbereiten writes the hand-over file and deletes leftovers from an earlier run.
 * antwortLesen reads the converter's first line, and aufAntwortWarten polls through a caller's
 * wait callback, waiting longer while a progress file keeps changing. The fixture points the
 * database into one temporary folder and the installation path at another, so every file lands in
 * known places. The message texts are also checked, including a support sentence built from
 * environment variables.
 */
#include "core/Kontext.h"
#include "datasafety/Datensicherung.h"
#include "datasafety/Uebergabe.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using uebergabe::Antwort;

namespace {

// A missing file reads as "(fehlt)", so it can't match an expected empty content.
QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
}

void anlegen(const QString& pfad, const QByteArray& bytes = "x")
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(bytes);
}

// A data folder and the folder of an old backup.
class UebergabeTest : public ::testing::Test {
protected:
    // daten holds the database and so is the data folder; alt serves both as the old backup folder
    // and as the installation path.
    QTemporaryDir daten, alt;
    Kontext k;

    void SetUp() override
    {
        ASSERT_TRUE(daten.isValid() && alt.isValid());
        k.StringDatenbank = daten.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // The installation path ends with a slash; programmdatei appends the program name straight
        // to it.
        k.StringInstallationspfad = alt.path() + QLatin1Char('/');
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.StringAktVereinsname = QStringLiteral("Turnverein Grün-Weiß");
    }

    // The data folder with the trailing slash, the form the hand-over lines and the expected paths
    // use.
    QString datenordner() const { return daten.path() + QLatin1Char('/'); }
};

} // namespace

// The cases show the rules. Only S00 to S30 count, the name's case does not matter, and the number
// needs two digits (S5 fails). An extra suffix fails, and other old files without a yearly table
// don't count. A folder that doesn't exist also gives false.
TEST_F(UebergabeTest, AlteSicherungAnEinerDerEinunddreissigJahrestabellen)
{
    struct Fall {
        QStringList dateien;
        bool alt;
    };
    const Fall faelle[] = {
        {{}, false},
        {{QStringLiteral("S30Finko.db")}, true},
        {{QStringLiteral("S00Finko.db")}, true},
        {{QStringLiteral("S31Finko.db")}, false},
        {{QStringLiteral("s05FINKO.DB")}, true},
        {{QStringLiteral("S5Finko.db"), QStringLiteral("Sktopl.DB"), QStringLiteral("S05101.DB")}, false},
        {{QStringLiteral("S05Finko.db.bak")}, false},
    };
    for (const Fall& f : faelle) {
        // A fresh folder per case, so files from one case don't affect the next.
        QTemporaryDir ordner;
        for (const QString& d : f.dateien)
            anlegen(ordner.filePath(d));
        EXPECT_EQ(uebergabe::alteSicherung(ordner.path()), f.alt) << f.dateien.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_FALSE(uebergabe::alteSicherung(alt.filePath(QStringLiteral("fehlt"))));
}

TEST_F(UebergabeTest, UebergabedateiWirdNeuGeschriebenInWindows1252MitCrLf)
{
    const QString datei = datenordner() + QStringLiteral("XQ_UEBERGABE.XQ");
    // The 400 bytes are longer than the new content, so any leftover would show that the file was
    // overwritten in place instead of replaced.
    anlegen(datei, QByteArray(400, 'z'));
    ASSERT_TRUE(uebergabe::vorbereiten(k, alt.path()).ok());
    EXPECT_EQ(uebergabe::uebergabedatei(k), datei);
    // Four values and then a header line naming them, each ended with CRLF. The club name's
    // umlauts are expected as single bytes, per Windows-1252.
    const QByteArray erwartet = "123456\r\n"
                                "Turnverein Gr\xfcn-Wei\xdf\r\n"
        + (alt.path() + QStringLiteral("/\r\n")).toUtf8() + (datenordner() + QStringLiteral("\r\n")).toUtf8()
        + "Vereinsnummer, Vereinsname, Sicherungspfad, R\xfc" "ckmeldepfad\r\n";
    EXPECT_EQ(inhalt(datei), erwartet);
    // a folder that already ends with "/" gets no second one
    EXPECT_EQ(uebergabe::uebergabezeilen(k, alt.path() + QLatin1Char('/')).at(2), alt.path() + QLatin1Char('/'));
}

// vorbereiten deletes the earlier answer, progress and converted backup, but keeps other backup
// files in the folder. After the deletion, antwortLesen finds no answer.
TEST_F(UebergabeTest, AntwortUndKonvertierteSicherungEinesFrueherenLaufsWerdenGeloescht)
{
    const QString antwort = datenordner() + QStringLiteral("XQ_RUECKMELDUNG.XQ");
    const QString sicherung = datenordner() + QStringLiteral("XQ_DATENSICHERUNG.XQ");
    const QString andere = datenordner() + QStringLiteral("XQ Sicherungsdatei Turnverein.XQS");
    const QString fortschritt = datenordner() + QStringLiteral("XQ_FORTSCHRITT.XQ");
    anlegen(antwort, "in Ordnung\r\n");
    anlegen(sicherung);
    anlegen(andere);
    anlegen(fortschritt, "17\r\n");
    // Confirms that the stale file would have been read as a valid answer, which gives the
    // deletion its point.
    ASSERT_EQ(uebergabe::antwortLesen(k), Antwort::InOrdnung);
    ASSERT_TRUE(uebergabe::vorbereiten(k, alt.path()).ok());
    EXPECT_FALSE(QFile::exists(antwort));
    EXPECT_FALSE(QFile::exists(fortschritt));
    EXPECT_FALSE(QFile::exists(sicherung));
    EXPECT_TRUE(QFile::exists(andere));
    EXPECT_EQ(uebergabe::antwortLesen(k), Antwort::Keine);
    // nothing to delete is no failure
    EXPECT_TRUE(uebergabe::vorbereiten(k, alt.path()).ok());
}

// A database path inside a missing subfolder leaves no folder to write to. The error message must
// begin with the fixed sentence and name the hand-over file.
TEST_F(UebergabeTest, OhneSchreibbarenDatenordnerKeineUebergabe)
{
    k.StringDatenbank = daten.filePath(QStringLiteral("fehlt/QOR_XQ_X.IB"));
    const Ergebnis e = uebergabe::vorbereiten(k, alt.path());
    ASSERT_FALSE(e.ok());
    EXPECT_TRUE(e.meldung().startsWith(QStringLiteral("Die alte Sicherung kann nicht an die Konvertierung übergeben werden.\r\r")));
    EXPECT_TRUE(e.meldung().contains(QStringLiteral("XQ_UEBERGABE.XQ"))) << e.meldung().toStdString();
}

// Only an exact first line counts. A missing CRLF is accepted, but a different case, a trailing
// space, a leading empty line, a cut-off line or unknown text all give Keine. A second line is
// ignored.
TEST_F(UebergabeTest, NurDieErsteZeileUndNurDieDreiAntwortenZaehlen)
{
    struct Fall {
        const char* bytes;   // nullptr: no answer file
        Antwort antwort;
    };
    const Fall faelle[] = {
        {nullptr, Antwort::Keine},
        {"in Ordnung\r\n", Antwort::InOrdnung},
        {"Datenbank fehlt\r\n", Antwort::DatenbankFehlt},
        {"Sicherung defekt\r\n", Antwort::SicherungDefekt},
        {"Sicherung defekt", Antwort::SicherungDefekt},
        {"in Ordnung\r\nSicherung defekt\r\n", Antwort::InOrdnung},
        {"", Antwort::Keine},
        {"in Ordn", Antwort::Keine},
        {"in ordnung\r\n", Antwort::Keine},
        {"in Ordnung \r\n", Antwort::Keine},
        {"\r\nin Ordnung\r\n", Antwort::Keine},
        {"fertig\r\n", Antwort::Keine},
    };
    // The answer file is removed before each case, so a file from the case before can't carry
    // over.
    const QString datei = uebergabe::rueckmeldedatei(k);
    for (const Fall& f : faelle) {
        QFile::remove(datei);
        if (f.bytes)
            anlegen(datei, f.bytes);
        EXPECT_EQ(uebergabe::antwortLesen(k), f.antwort) << (f.bytes ? f.bytes : "(keine Datei)");
    }
}

// The callback runs at most 20 times, and the file is checked after each run. Example: "zu spaet"
// writes at wait 21, which never happens. An unknown line keeps the wait going until a known one
// appears. A callback returning false ends the wait with Keine, even if it wrote an answer in that
// same call.
TEST_F(UebergabeTest, ZwanzigmalWartenUndAmErstenBekanntenAntwortEnde)
{
    struct Fall {
        const char* name;
        // after which wait which line appears (0: never)
        std::vector<std::pair<int, QByteArray>> schreiben;
        int stoppNach = 0;   // warten gives false at this call (0: never)
        int wartezeiten;
        Antwort antwort;
    };
    const Fall faelle[] = {
        {"sofort", {{1, "in Ordnung\r\n"}}, 0, 1, Antwort::InOrdnung},
        {"beim dritten Mal", {{3, "Sicherung defekt\r\n"}}, 0, 3, Antwort::SicherungDefekt},
        {"beim zwanzigsten Mal", {{20, "Datenbank fehlt\r\n"}}, 0, 20, Antwort::DatenbankFehlt},
        {"nie", {}, 0, 20, Antwort::Keine},
        {"zu spaet", {{21, "in Ordnung\r\n"}}, 0, 20, Antwort::Keine},
        {"erst unbekannt, dann bekannt", {{2, "in Ordn"}, {5, "in Ordnung\r\n"}}, 0, 5, Antwort::InOrdnung},
        {"nur unbekannt", {{1, "fertig\r\n"}}, 0, 20, Antwort::Keine},
        {"Warten abgebrochen", {{1, "in Ordnung\r\n"}}, 1, 1, Antwort::Keine},
    };
    for (const Fall& f : faelle) {
        QFile::remove(uebergabe::rueckmeldedatei(k));
        int gewartet = 0;
        const Antwort a = uebergabe::aufAntwortWarten(k, [&] {
            ++gewartet;
            for (const auto& [nach, zeile] : f.schreiben)
                if (nach == gewartet)
                    anlegen(uebergabe::rueckmeldedatei(k), zeile);
            return gewartet != f.stoppNach;
        });
        EXPECT_EQ(gewartet, f.wartezeiten) << f.name;
        EXPECT_EQ(a, f.antwort) << f.name;
    }
}

// Each change in the progress count allows more waits. The wait ends Abfragen (20) waits after the
// last change. Example: progress up to 30 and no answer gives 50 waits, so an answer at 51 is too
// late. Progress up to 60 with an answer at 79 is still in time.
TEST_F(UebergabeTest, DasWartenGehtWeiterSolangeDerKonverterVorankommt)
{
    struct Fall {
        const char* name;
        int fortschrittBis;   // the count grows at every wait up to this one (0: never)
        int antwortBei;       // the answer appears at this wait (0: never)
        int wartezeiten;
        Antwort antwort;
    };
    const Fall faelle[] = {
        {"Antwort nach langer Arbeit", 60, 61, 61, Antwort::InOrdnung},
        {"Antwort kurz nach dem letzten Fortschritt", 60, 79, 79, Antwort::InOrdnung},
        {"Fortschritt endet, keine Antwort", 30, 0, 50, Antwort::Keine},
        {"Antwort zu lange nach dem letzten Fortschritt", 30, 51, 50, Antwort::Keine},
    };
    for (const Fall& f : faelle) {
        QFile::remove(uebergabe::rueckmeldedatei(k));
        // Also clears the progress file, so one case's count doesn't count as progress in the
        // next.
        QFile::remove(uebergabe::fortschrittsdatei(k));
        int gewartet = 0;
        const Antwort a = uebergabe::aufAntwortWarten(k, [&] {
            ++gewartet;
            if (gewartet <= f.fortschrittBis)
                anlegen(uebergabe::fortschrittsdatei(k), QByteArray::number(gewartet) + "\r\n");
            if (gewartet == f.antwortBei)
                anlegen(uebergabe::rueckmeldedatei(k), "in Ordnung\r\n");
            return true;
        });
        EXPECT_EQ(gewartet, f.wartezeiten) << f.name;
        EXPECT_EQ(a, f.antwort) << f.name;
    }

    // A progress file that stays as it is shows no progress.
    QFile::remove(uebergabe::rueckmeldedatei(k));
    // A progress file that exists before the wait and never changes allows no extra waits: exactly
    // Abfragen.
    anlegen(uebergabe::fortschrittsdatei(k), "5\r\n");
    int gewartet = 0;
    EXPECT_EQ(uebergabe::aufAntwortWarten(k, [&] { return ++gewartet > 0; }), Antwort::Keine);
    EXPECT_EQ(gewartet, uebergabe::Abfragen);
}

TEST_F(UebergabeTest, DerKonverterLiegtImProgrammordner)
{
    // The converter is expected in the installation folder. That folder is empty, so the start
    // must fail, and the data folder must stay empty.
    EXPECT_EQ(uebergabe::programmdatei(k), alt.path() + QStringLiteral("/Konvertierung"));
    // not there: the start fails and nothing is written
    EXPECT_FALSE(uebergabe::Konvertierungstarten(k));
    EXPECT_EQ(QDir(daten.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

// Checks the start and end of the hint and of datenbankFehlt. The support sentence of keineAntwort
// takes one of four forms, depending on which of the two environment variables are set.
TEST_F(UebergabeTest, DieMeldungenStehenWieDasProgrammSieZeigt)
{
    EXPECT_TRUE(uebergabe::hinweis().startsWith(
        QStringLiteral("Sie versuchen eine Datensicherung aus einer alten Version des QOR Kassenlotse zurückzuspeichern. \r\rDas")));
    EXPECT_TRUE(uebergabe::hinweis().endsWith(
        QStringLiteral("auswählen.\rInnerhalb den Apps/Programmen finden Sie den Ordner \"Kassenlotse\", der dann das Programm "
                       "\"Konvertierung\" enthält.")));
    EXPECT_TRUE(uebergabe::datenbankFehlt().endsWith(QStringLiteral("laden.\r\rWollen Sie den Datenbanktrieber jetzt installieren ?")));

    struct Fall {
        const char* mail;
        const char* telefon;
        const char* satz;
    };
    const Fall faelle[] = {
        {"hilfe@example.org", "0711 123456",
         "Gerne hilft Ihnen dabei auch unser Support per E-Mail unter hilfe@example.org oder telefonisch unter 0711 123456."},
        {"hilfe@example.org", "", "Gerne hilft Ihnen dabei auch unser Support unter hilfe@example.org."},
        {"", "0711 123456", "Gerne hilft Ihnen dabei auch unser Support unter 0711 123456."},
        {"", "", "Gerne hilft Ihnen dabei auch unser Support."},
    };
    for (const Fall& f : faelle) {
        qputenv("QOR_XQ_SUPPORT_EMAIL", f.mail);
        qputenv("QOR_XQ_SUPPORT_TELEFON", f.telefon);
        EXPECT_EQ(uebergabe::keineAntwort(),
                  QStringLiteral("Bei der Rücksicherung ist ein Fehler aufgetreten. \r\rBitte führen Sie die manuelle Konvertierung "
                                 "der alten Sicherungsdatei durch (Programm \"Konvertierung\" unter \"Kassenlotse\" im Menü "
                                 "\"Apps\" bzw. \"Programme\".\r\r")
                      + QString::fromUtf8(f.satz));
    }
    // Unset so later tests don't inherit the last case's values.
    qunsetenv("QOR_XQ_SUPPORT_EMAIL");
    qunsetenv("QOR_XQ_SUPPORT_TELEFON");
}
