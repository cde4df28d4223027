/*
 * Drives Konvertierungslauf end to end against two temporary folders: alt holds the old tables
 * built by altbau, and antwort receives the hand-over file, the backup and the answer. In
 * hand-over mode a four-line file carries the club and both folders, and the run answers with a
 * first line plus optional message lines. In interactive mode ui::ScriptedMessages supplies the
 * answers to the question and file dialogs. Each test checks the return code, what Laufdaten
 * reports, the answer's lines and which files remain in the answer folder. Looping tests clear
 * both folders and reset umgebung before every case, so one case's files and hooks never reach the
 * next.
 */
#include "converter/Lauf.h"
#include "converter/Uebergabe.h"
#include "converter/tests/Altbau.h"
#include "platform/base/Win1252.h"
#include "platform/paradox/Tabelle.h"
#include "platform/ui/Meldungen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace konvertierung;

namespace {

// A file that cannot be opened yields the marker "(fehlt)", so a failed comparison prints a
// readable value rather than an empty one.
QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return "(fehlt)";
    return f.readAll();
}

class LaufTest : public ::testing::Test {
public:
    // Both directories live for one test; umgebung starts as standardumgebung() and tests replace
    // single hooks in it, and daten collects what the run reports.
    QTemporaryDir alt, antwort;
    Laufumgebung umgebung = standardumgebung();
    Laufdaten daten;

    // The folder paths end in '/', the form written into the hand-over file, and the checks on
    // daten's paths compare against this form.
    QString altOrdner() const { return alt.path() + QLatin1Char('/'); }
    QString antwortOrdner() const { return antwort.path() + QLatin1Char('/'); }
    QString sicherung() const { return antwortOrdner() + uebergabedateien::Sicherungsdatei; }
    QString rueckmeldung() const { return antwortOrdner() + uebergabedateien::Rueckmeldedatei; }

    // Writes the hand-over file into the answer folder: club number, club name, old folder, answer
    // folder, then a trailing description line; returns its path.
    QString uebergabe(const QString& nummer = QStringLiteral("123456"))
    {
        const QString pfad = antwortOrdner() + QStringLiteral("XQ_UEBERGABE.XQ");
        EXPECT_TRUE(textfile::writeLines(pfad, {nummer, QStringLiteral("Schützenverein Öhringen"), altOrdner(), antwortOrdner(),
                                                QStringLiteral("Vereinsnummer, Vereinsname, Sicherungspfad, Rückmeldepfad")}));
        return pfad;
    }
    // A hand-over run is expected to return 0 even when its answer reports a failure; only an
    // unreadable hand-over file gives another code.
    int uebergabelauf(const QString& nummer = QStringLiteral("123456"))
    {
        return Konvertierungslauf(uebergabe(nummer), umgebung, &daten);
    }
    // The files of the answer folder other than the hand-over file.
    QStringList antwortdateien() const
    {
        // Sorted by name so tests can compare the whole list against an ordered expectation; the
        // hand-over file is dropped because every hand-over test writes it there itself.
        QStringList l = QDir(antwort.path()).entryList(QDir::Files, QDir::Name);
        l.removeAll(QStringLiteral("XQ_UEBERGABE.XQ"));
        return l;
    }
};

} // namespace

// Uebergabelesen keeps the first four lines verbatim, so the blanks around the number survive; a
// file of three lines and a file that does not exist both give an empty result.
TEST_F(LaufTest, UebergabeLiestVierZeilenUnveraendert)
{
    const auto u = Uebergabelesen(uebergabe(QStringLiteral(" 12345 ")));
    ASSERT_TRUE(u);
    EXPECT_EQ(u->VereinsNummer, QStringLiteral(" 12345 "));
    EXPECT_EQ(u->VereinsName, QStringLiteral("Schützenverein Öhringen"));
    EXPECT_EQ(u->SicherungsPfad, altOrdner());
    EXPECT_EQ(u->RueckmeldePfad, antwortOrdner());

    textfile::writeLines(antwortOrdner() + QStringLiteral("kurz.XQ"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_FALSE(Uebergabelesen(antwortOrdner() + QStringLiteral("kurz.XQ")));
    EXPECT_FALSE(Uebergabelesen(antwortOrdner() + QStringLiteral("fehlt.XQ")));
}

// Two years of old tables give a clean hand-over run: answer "in Ordnung", the years as two-digit
// strings, no dialogs, and a backup whose year list and year 2006 read back under the hand-over's
// club number.
TEST_F(LaufTest, UebergabeZweiJahreGibtInOrdnungUndDieSicherung)
{
    altbau::zweiJahre(altOrdner(), false);
    // Collects whatever the run shows; the later check expects it to stay empty.
    ui::ScriptedMessages meldungen;
    EXPECT_EQ(uebergabelauf(), 0);
    EXPECT_FALSE(daten.BooleanDirektstart);
    EXPECT_EQ(daten.Jahre, (QStringList{QStringLiteral("05"), QStringLiteral("06")}));
    // A successful answer is exactly one line ending in CR LF.
    EXPECT_EQ(inhalt(rueckmeldung()), QByteArray("in Ordnung\r\n"));
    EXPECT_EQ(antwortdateien(), (QStringList{uebergabedateien::Sicherungsdatei, uebergabedateien::Rueckmeldedatei})) << "no temporary file is left";
    EXPECT_TRUE(meldungen->shown.empty()) << "the hand-over mode shows nothing";
    const auto zeilen = textfile::readLines(sicherung());
    ASSERT_TRUE(zeilen);
    // The backup's year list carries four-digit years, while daten.Jahre holds the two-digit
    // forms.
    EXPECT_EQ(sicherung::leseJahresliste(*zeilen).jahre, (QList<int>{2005, 2006}));
    EXPECT_EQ(sicherung::leseJahr(*zeilen, QStringLiteral("123456"), 2006).status, sicherung::Lesestatus::Ok);
}

// Each case starts from empty folders and a fresh environment, then its lambda prepares the old
// folder or hooks. The run uses the case's club number. The checks cover the answer's first line
// and that the lines after it contain the reason. Those lines must equal daten.meldung, and a
// backup may exist only when the answer is "in Ordnung".
TEST_F(LaufTest, UebergabeAntwortenBeiFehlern)
{
    struct Fall {
        const char* name;
        std::function<void(LaufTest&)> vorbereiten;
        QString nummer;
        QString antwort;    // the first line
        QString grund;      // in the message below it; empty: no message
    };
    // An empty old folder still answers "in Ordnung" with a backup. A missing or truncated table,
    // a number with a letter, or a booking dated outside its year gives "Sicherung defekt" with a
    // reason. A session that cannot start gives "Datenbank fehlt" with no message lines.
    const Fall faelle[] = {
        {"Ordner ohne Jahrestabellen", [](LaufTest&) {}, QStringLiteral("123456"), QStringLiteral("in Ordnung"), QString()},
        {"Buchungen eines Jahres fehlen",
         [](LaufTest& t) {
             altbau::zweiJahre(t.altOrdner(), false);
             // Removes one table of year 05; the reason must name that table.
             QFile::remove(t.altOrdner() + QStringLiteral("S05102.DB"));
         },
         QStringLiteral("123456"), QStringLiteral("Sicherung defekt"), QStringLiteral("Die Tabelle S05102.DB fehlt.")},
        {"Kontenplan beschaedigt",
         [](LaufTest& t) {
             altbau::zweiJahre(t.altOrdner(), false);
             QFile f(t.altOrdner() + QStringLiteral("Sktopl.DB"));
             f.open(QIODevice::ReadWrite);
             // Cuts 7 bytes off the end of the table, so it no longer reads whole; only the
             // table's name is required in the message.
             f.resize(f.size() - 7);
         },
         QStringLiteral("123456"), QStringLiteral("Sicherung defekt"), QStringLiteral("Sktopl.DB")},
        {"Datenbank startet nicht",
         [](LaufTest& t) {
             altbau::zweiJahre(t.altOrdner(), false);
             // Only the session start hook is replaced, so the old tables are intact but the
             // database cannot be opened; this answer carries no reason line.
             t.umgebung.sitzungStarten = [](const QString&, QString*) { return false; };
         },
         QStringLiteral("123456"), QStringLiteral("Datenbank fehlt"), QString()},
        {"Vereinsnummer nicht verschluesselbar", [](LaufTest& t) { altbau::zweiJahre(t.altOrdner(), false); },
         QStringLiteral("12x456"), QStringLiteral("Sicherung defekt"), QStringLiteral("\"12x456\"")},
        {"Buchung ausserhalb ihres Jahres",
         [](LaufTest& t) {
             altbau::zweiJahre(t.altOrdner(), false);
             // Rewrites one table of year 06 with two bookings, the second dated 02.01.2007. The
             // expected reason names the table, record 2, the field and the value.
             altbau::buchungen(t.altOrdner(), QStringLiteral("06"), 102,
                               {{7, QDate(2006, 5, 5), 50.00, 101, 0, 0, 0, 0, 0, 0, 0, 0, QString(), QStringLiteral("in die Kasse"), 7, 102, QString()},
                                {8, QDate(2007, 1, 2), -20.00, 720, 100, 0, 0, 0, -20, 0, 0, 0, QString(), QStringLiteral("zu spät"), 0, 102, QString()}});
         },
         QStringLiteral("123456"), QStringLiteral("Sicherung defekt"),
         QStringLiteral("Tabelle S06102.DB, Satz 2, Feld Datum (02.01.2007): Das Datum 02.01.2007 liegt nicht im Wirtschaftsjahr 2006")},
    };
    for (const Fall& f : faelle) {
        // Clearing both folders keeps one case's tables, backup or answer from leaking into the
        // next; the temporary directories themselves stay.
        for (const QString& d : QDir(alt.path()).entryList(QDir::Files))
            QFile::remove(altOrdner() + d);
        for (const QString& d : QDir(antwort.path()).entryList(QDir::Files))
            QFile::remove(antwortOrdner() + d);
        // Reset because cases replace hooks such as sitzungStarten in umgebung.
        umgebung = standardumgebung();
        f.vorbereiten(*this);
        EXPECT_EQ(uebergabelauf(f.nummer), 0) << f.name;
        // A missing answer file becomes the single line "(fehlt)", which matches no expected first
        // line.
        const QStringList zeilen = textfile::readLines(rueckmeldung()).value_or(QStringList{QStringLiteral("(fehlt)")});
        EXPECT_EQ(zeilen.value(0), f.antwort) << f.name;
        // The message lines are rejoined with CR for the comparison with daten.meldung; with no
        // message lines the result is empty.
        const QString meldung = zeilen.mid(1).join(QLatin1Char('\r'));
        if (f.grund.isEmpty()) {
            EXPECT_EQ(zeilen.size(), 1) << f.name;
        } else {
            EXPECT_TRUE(meldung.contains(f.grund)) << f.name << ": " << meldung.toStdString();
        }
        EXPECT_EQ(meldung, daten.meldung) << f.name << ": the message as the interactive run shows it";
        // Only a successful answer comes with a backup: then two answer files remain, otherwise
        // the answer alone.
        const bool mitSicherung = f.antwort == QLatin1String("in Ordnung");
        EXPECT_EQ(QFile::exists(sicherung()), mitSicherung) << f.name;
        EXPECT_EQ(antwortdateien().size(), mitSicherung ? 2 : 1) << f.name;
    }
}

// In the first run, a wrapped sitzungBeenden reads the progress file just before the session ends.
// This shows the count was written during the run, and that the file is removed once the answer
// exists. In the second run, a FIFO in place of a table stalls the reading. With zeitlimit at
// 300ms the run must stop and answer "Sicherung defekt".
TEST_F(LaufTest, UebergabeZeigtIhrenFortschrittUndEinHaengerGibtSicherungDefekt)
{
    using namespace std::chrono_literals;
    altbau::zweiJahre(altOrdner(), false);
    const QString fortschritt = antwortOrdner() + uebergabedateien::Fortschrittsdatei;
    QByteArray standAmEnde;
    // Captures the progress file while the run still has it open, then calls
    // paradox::sitzungBeenden itself so the session still ends.
    umgebung.sitzungBeenden = [&] {
        standAmEnde = inhalt(fortschritt);
        paradox::sitzungBeenden();
    };
    EXPECT_EQ(uebergabelauf(), 0);
    EXPECT_EQ(inhalt(rueckmeldung()), QByteArray("in Ordnung\r\n"));
    // trimmed().toInt() gives 0 for "(fehlt)" or other unreadable content, which fails the
    // at-least-2 check.
    EXPECT_GE(standAmEnde.trimmed().toInt(), 2) << "the count grows during the run: " << standAmEnde.toStdString();
    EXPECT_FALSE(QFile::exists(fortschritt)) << "gone once the answer is there";

    // A booking table that never delivers a byte (a pipe nobody writes to) hangs the reading
    // without progress: stopped after the limit, the backup counts as defective.
    QFile::remove(sicherung());
    // mkfifo needs the path to be free, so the table is removed first; nothing ever writes to the
    // FIFO, so reading that table makes no progress.
    QFile::remove(altOrdner() + QStringLiteral("S06101.DB"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(altOrdner() + QStringLiteral("S06101.DB")).constData(), 0600), 0);
    // A fresh environment drops the progress hook of the first run, and the short limit keeps the
    // test quick.
    umgebung = standardumgebung();
    umgebung.zeitlimit = 300ms;
    QElapsedTimer uhr;
    uhr.start();
    // Even a stopped reading returns 0; the failure is reported only in the answer.
    EXPECT_EQ(uebergabelauf(), 0);
    // only against a hang: the reading without progress ends, however busy the machine is
    EXPECT_LT(uhr.elapsed(), 60000);
    const QStringList zeilen = textfile::readLines(rueckmeldung()).value_or(QStringList());
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen[0], QStringLiteral("Sicherung defekt"));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Das Lesen der alten Tabellen wurde abgebrochen, da es 1 Sekunden lang nicht vorankam.")))
        << zeilen.join(QLatin1Char('|')).toStdString();
    // After the stop, neither a backup nor the progress file is left behind.
    EXPECT_FALSE(QFile::exists(sicherung()));
    EXPECT_FALSE(QFile::exists(fortschritt));
}

// With no hand-over file at the given path the run returns kUebergabeUnlesbar and writes nothing
// into the answer folder.
TEST_F(LaufTest, OhneLesbareUebergabeKeineAntwortUndEinFehlercode)
{
    EXPECT_EQ(Konvertierungslauf(antwortOrdner() + QStringLiteral("XQ_UEBERGABE.XQ"), umgebung, &daten), kUebergabeUnlesbar);
    EXPECT_TRUE(antwortdateien().isEmpty());
}

// The argument "x" leads to the interactive run, as daten.BooleanDirektstart shows. The run asks
// the start question, then opens a file dialog for an old table, whose folder becomes the backup
// path. Next a save dialog sets the answer folder, and the club dialog follows. The name typed in
// the save dialog is not used: the backup gets the standard name.
TEST_F(LaufTest, InteraktivMitEinemZeichenAlsArgument)
{
    altbau::zweiJahre(altOrdner(), true);
    ui::ScriptedMessages m;
    m->answerQuestion(true);
    m->answerFile(altOrdner() + QStringLiteral("S06FINKO.DB"));
    m->answerFile(antwortOrdner() + QStringLiteral("irgendein Name.txt"));
    // Replaces the club dialog; its number is the one the backup is later read with.
    umgebung.vereinsdialog = [] { return std::optional<Vereinsangaben>({QStringLiteral("654321"), QStringLiteral("Kegelclub")}); };
    EXPECT_EQ(Konvertierungslauf(QStringLiteral("x"), umgebung, &daten), 0);
    EXPECT_TRUE(daten.BooleanDirektstart);
    EXPECT_EQ(daten.SicherungsPfad, altOrdner());
    EXPECT_EQ(daten.RueckmeldePfad, antwortOrdner());
    EXPECT_EQ(daten.IntegerVereinsbereiche, 4);
    EXPECT_EQ(m->texts(), (QStringList{text::start(), text::sicherungWaehlen(), QString(), text::zielWaehlen(), QString(),
                                       text::erfolg(sicherung())}));
    EXPECT_EQ(antwortdateien(), QStringList{uebergabedateien::Sicherungsdatei}) << "only the backup, named as always";
    const auto zeilen = textfile::readLines(sicherung());
    ASSERT_TRUE(zeilen);
    EXPECT_EQ(sicherung::leseJahr(*zeilen, QStringLiteral("654321"), 2005).status, sicherung::Lesestatus::Ok);
}

// Each case ends the interactive run at a different step. The checks cover the last shown text,
// empty when the run ends at a file dialog, that every scripted answer was used, and that no
// backup was written.
TEST_F(LaufTest, InteraktivAbbrechenUndFehlermeldungen)
{
    altbau::zweiJahre(altOrdner(), false);
    QTemporaryDir leer;
    // The path of an empty file datei.db in a folder holding nothing else; choosing it must give
    // keineAlteSicherung.
    const QString leererOrdner = leer.path() + QStringLiteral("/datei.db");
    // Opening for writing creates the empty file; the temporary QFile closes it when it is
    // destroyed.
    QFile(leererOrdner).open(QIODevice::WriteOnly);
    const auto verein = [] { return std::optional<Vereinsangaben>({QStringLiteral("654321"), QStringLiteral("Kegelclub")}); };

    struct Fall {
        const char* name;
        std::function<void(ui::ScriptedPresenter&, Laufumgebung&)> skript;
        QString letzteMeldung;   // empty: the run ends at a file dialog, without a message of its own
    };
    const Fall faelle[] = {
        {"Nein", [](ui::ScriptedPresenter& m, Laufumgebung&) { m.answerQuestion(false); }, text::start()},
        {"Oeffnen abgebrochen", [](ui::ScriptedPresenter& m, Laufumgebung&) { m.answerQuestion(true); m.cancelNext(); }, QString()},
        {"Ordner ohne alte Sicherung",
         [&](ui::ScriptedPresenter& m, Laufumgebung&) {
             m.answerQuestion(true);
             m.answerFile(leererOrdner);
         },
         text::keineAlteSicherung()},
        {"Speichern abgebrochen",
         [&](ui::ScriptedPresenter& m, Laufumgebung&) {
             m.answerQuestion(true);
             m.answerFile(altOrdner() + QStringLiteral("S05Finko.DB"));
             m.cancelNext();
         },
         QString()},
        {"Vereinsdialog abgebrochen",
         [&](ui::ScriptedPresenter& m, Laufumgebung& u) {
             m.answerQuestion(true);
             m.answerFile(altOrdner() + QStringLiteral("S05Finko.DB"));
             m.answerFile(antwortOrdner() + uebergabedateien::Sicherungsdatei);
             u.vereinsdialog = [] { return std::nullopt; };
         },
         QString()},
        {"Datenbank fehlt",
         [&](ui::ScriptedPresenter& m, Laufumgebung& u) {
             m.answerQuestion(true);
             m.answerFile(altOrdner() + QStringLiteral("S05Finko.DB"));
             m.answerFile(antwortOrdner() + uebergabedateien::Sicherungsdatei);
             u.vereinsdialog = verein;
             u.sitzungStarten = [](const QString&, QString*) { return false; };
         },
         text::datenbankFehlt()},
        {"Sicherung defekt",
         [&](ui::ScriptedPresenter& m, Laufumgebung& u) {
             // The table is removed before the dialogs, so the run gets through every dialog and
             // fails only while reading, naming that table.
             QFile::remove(altOrdner() + QStringLiteral("S06101.DB"));
             m.answerQuestion(true);
             m.answerFile(altOrdner() + QStringLiteral("S05Finko.DB"));
             m.answerFile(antwortOrdner() + uebergabedateien::Sicherungsdatei);
             u.vereinsdialog = verein;
         },
         text::sicherungDefekt({QStringLiteral("Die Tabelle S06101.DB fehlt.")})},
    };
    for (const Fall& f : faelle) {
        // A fresh ScriptedMessages and environment per case keeps unused answers or replaced hooks
        // from one case out of the next.
        ui::ScriptedMessages m;
        Laufumgebung u = standardumgebung();
        f.skript(*m, u);
        // An empty argument also takes the interactive path, as the scripted dialogs show.
        EXPECT_EQ(Konvertierungslauf(QString(), u, &daten), 0) << f.name;
        EXPECT_TRUE(m->allAnswersUsed()) << f.name;
        EXPECT_EQ(m->lastText(), f.letzteMeldung) << f.name;
        EXPECT_FALSE(QFile::exists(sicherung())) << f.name;
    }
}
