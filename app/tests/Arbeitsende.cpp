/*
 * Runs one long piece of the program's work, either in a child process that drives it through its
 * windows or in this process through the windowless functions, and prepares and inspects the data
 * folders that the tests compare. hauptblock checks argv to decide whether this process is the
 * child. If it is, kind opens the folder's database, installs the signal ends, loads the club and
 * runs arbeiten from the event loop. Meanwhile Geduldsarbeit::beiFrage counts the work's questions
 * and raises the chosen signal at the chosen one. Vorrat builds a template folder once, kopieren
 * hands out fresh copies of it, and stand and dateien reduce a folder to lines that can be
 * compared before and after.
 */
#include "app/tests/Arbeitsende.h"

#include "app/Signale.h"
#include "bookings/Buchen.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "clubs/Buchungsjahre.h"
#include "clubs/Loeschung.h"
#include "clubs/Unit_System_Neues_Jahr.h"
#include "clubs/Unit_System_loeschen_Verein_Jahr.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/Wirtschaftsjahr.h"
#include "datasafety/Datensicherung.h"
#include "datasafety/Ruecksicherung.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/bench/Bestand.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui_db/Anwendung.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>

namespace arbeitsende {

namespace {

// The names follow the order of the Arbeit enumerators. name() indexes this array by int(a), and
// hauptblock turns a matched index back into an Arbeit, so a new work needs its name at the same
// position.
const char* const kNamen[] = {"sicherung", "export", "festschreiben", "ruecksicherung", "neues_jahr", "jahr_loeschen",
                              "verein_loeschen"};
const QString kDatenbank = QStringLiteral("QOR_XQ_X.IB");
const QString kVerein = QStringLiteral("123456");

// True only when the file opened for writing, which drops any earlier content, and every byte was
// written; a short write counts as a failure.
bool inhaltSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// Each line is flushed at once, so the watching process finds it in the merged output even when
// the program ends before stdout would have been flushed on its own.
void ausgeben(const QString& zeile)
{
    std::printf("%s\n", qPrintable(zeile));
    std::fflush(stdout);
}

// A dialog of the work, shown modally as the main window shows it; schritte run once it is open.
// A dialog the work did not close is closed here, unless the end of the program does it.
void imDialog(QDialog& d, const std::function<void()>& schritte)
{
    // A zero timer fires only once exec() below has started the dialog's own loop, so the steps
    // act on an open, modal dialog. schritte is captured by value and d by reference; d outlives
    // the timer because exec() returns only after the dialog closes.
    QTimer::singleShot(0, &d, [&d, schritte] {
        schritte();
        if (!geduldsarbeitAbgebrochen() && d.isVisible())
            d.reject();
    });
    d.exec();
}

void arbeiten(Arbeit a, TForm_DataCon& dc, Kontext& k, const QString& ordner)
{
    const QDir o(ordner);
    switch (a) {
    case Arbeit::Sicherung:
    case Arbeit::Export: {
        // as the main window's buttons do it
        TForm_System_Datensicherung d(dc, k);
        const bool sicherung = a == Arbeit::Sicherung;
        // The file is copied only when the backup or the export itself succeeded. Its destination
        // is kSicherungsziel or kExportziel in the folder, which Vorrat filled with known content,
        // so a replacement shows in dateien().
        if (sicherung ? d.Datensichern() : d.Datenexportieren())
            d.Dateikopieren(o.filePath(QString::fromLatin1(sicherung ? kSicherungsziel : kExportziel)), true);
        break;
    }
    case Arbeit::Festschreiben: {
        // Locking is called directly on the booking frame, with no dialog loop of its own.
        TForm_Buchung_Frame_Haupt rahmen(dc, k);
        rahmen.Daten_Festschreiben();
        break;
    }
    case Arbeit::Ruecksicherung: {
        TForm_System_Datensicherung d(dc, k);
        const QString datei = o.filePath(QString::fromLatin1(kSicherungsdatei));
        // Inside the open dialog, the backup's content is loaded first and then restored from the
        // same file, as the dialog's buttons would run them.
        imDialog(d, [&] {
            d.Inhaltladen(datei);
            d.Datenherstellen(datei);
        });
        break;
    }
    case Arbeit::NeuesJahr: {
        // the next year, with the chart and the closing balances of this one
        TForm_System_Neues_Jahr w(dc, k);
        // The two button handlers run in this order while the dialog is open.
        imDialog(w, [&] {
            w.CornerButtonOKClick();
            w.CornerButton1Click();
        });
        break;
    }
    case Arbeit::JahrLoeschen:
    case Arbeit::VereinLoeschen: {
        const bool jahr = a == Arbeit::JahrLoeschen;
        // The token is set before the dialog is made, so it is in place whenever the dialog reads
        // it.
        k.StringAbbruchSteuerung = jahr ? Token::Jahr_loeschen : Token::Verein_loeschen;
        TForm_System_loeschen_Verein_Jahr d(dc, k);
        imDialog(d, [&] {
            // Each deletion takes three steps: open the confirmation, type what it asks for (the
            // year kJahr or the club number kVerein), then press the final delete button.
            if (jahr) {
                d.CornerButtonJahrloeschen0Click();
                d.EditjahrBestaetigung->setText(QString::number(kJahr));
                d.CornerButtonLoeschenJahrClick();
            } else {
                d.CornerButtonVereinloeschen0Click();
                d.Edit_Vereinbestaetigung->setText(kVerein);
                d.CornerButtonloeschenVereinClick();
            }
        });
        break;
    }
    }
}

// The program's part: the data module on the folder's database, the signals as the main block
// sets them, the club loaded, and the work.
int kind(Arbeit a, const QString& ordner, int frage, int signal)
{
    // Every message the work shows is printed as a "Meldung:" line and not waited on; the test
    // fails a stopped run that printed one.
    ui::ScriptedMessages meldungen;
    meldungen->onPrompt = [](const ui::Prompt& p) { ausgeben(QStringLiteral("Meldung: ") + p.text); };
    Kontext k;
    k.StringDatenbank = QDir(ordner).filePath(kDatenbank);
    // The global is set before any signal end is installed, because ende dereferences it.
    Form_DataCon = new TForm_DataCon(k);
    const auto ende = [](int s) { signale::beenden(*Form_DataCon, s, nullptr); };
    // The signal ends are installed before the database is opened and again once it is open. A
    // failure of either, a closed connection or a club that cannot be loaded returns 2.
    if (!signale::installieren(ende))
        return 2;
    Form_DataCon->Datenbankeinrichten_Schluessellesen();
    if (!Form_DataCon->FDConnection_QORXQ.isOpen() || !signale::installieren(ende))
        return 2;
    if (!vereinLaden(*Form_DataCon, k))
        return 2;
    // The global patience window exists only while the work runs; it is deleted after exec()
    // returns.
    Form_System_Geduld = new TForm_System_Geduld;

    // gefragt is captured by reference by both the hook and the timer; this holds because the hook
    // is reset before kind returns.
    int gefragt = 0;
    // Example with frage 3 and SIGTERM: calls 1 and 2 return at once, and call 3 raises SIGTERM
    // and then waits in the event loop until the work is marked as stopped. Any later call finds
    // ++gefragt != frage and returns. With frage 0 no call ever matches, because the counter is at
    // least 1 after the increment.
    Geduldsarbeit::beiFrage = [&gefragt, frage, signal] {
        if (++gefragt != frage)
            return;
        if (signal == 0) {
            ausgeben(QStringLiteral("Frage %1").arg(frage));
            return;
        }
        // Delivered to this thread before raise() returns; the end asks the work to stop from
        // the event loop, before this question is answered.
        ::raise(signal);
        // WaitForMoreEvents blocks until an event arrives, so the wait does not spin.
        while (!geduldsarbeitAbgebrochen())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // The work starts only once QApplication::exec() has started the event loop.
    QTimer::singleShot(0, [&] {
        arbeiten(a, *Form_DataCon, k, ordner);
        ausgeben(QStringLiteral("Fragen: %1").arg(gefragt));
        // Stopped, the end follows from the event loop; after the mark the signal is on its way
        // and ends the program as it waits, should the work have ended first.
        if (!geduldsarbeitAbgebrochen() && (frage == 0 || signal != 0))
            QCoreApplication::quit();
    });
    const int ergebnis = QApplication::exec();
    // The hook is cleared before the objects go, so no later question can reach this function's
    // locals.
    Geduldsarbeit::beiFrage = nullptr;
    delete Form_System_Geduld;
    Form_System_Geduld = nullptr;
    delete Form_DataCon;
    return ergebnis;
}

} // namespace

// a must be one of the enumerators; kNamen is indexed by its value without a check.
QString name(Arbeit a) { return QString::fromLatin1(kNamen[int(a)]); }

bool vereinLaden(TForm_DataCon& dc, Kontext& k)
{
    k.StringAktVereinsNummer = kVerein;
    k.StringAktVereinsname = QStringLiteral("Turnverein Müller & Söhne e.V.");
    k.IntegerAktJahr = kJahr;
    k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
    // The club fields are fixed; the result is whether the start and end of year kJahr's fiscal
    // year could be set.
    return wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k).ok();
}

Ergebnis ohneFenster(Arbeit a, TForm_DataCon& dc, Kontext& k, const QString& ordner, const std::function<bool()>& weiter)
{
    const QDir o(ordner);
    switch (a) {
    case Arbeit::Sicherung:
    case Arbeit::Export: {
        const bool sicherung = a == Arbeit::Sicherung;
        // Backup and export copy to their destination only when the first step succeeded; each
        // library function gets weiter, so every stop comes from the caller.
        const Ergebnis e = sicherung ? datensicherung::Datensichern(dc, k, weiter) : datensicherung::Datenexportieren(dc, k, weiter);
        if (!e)
            return e;
        return datensicherung::Dateikopieren(k, o.filePath(QString::fromLatin1(sicherung ? kSicherungsziel : kExportziel)), weiter);
    }
    case Arbeit::Festschreiben:
        return buchen::Daten_Festschreiben(dc, k, weiter);
    case Arbeit::Ruecksicherung:
        return datensicherung::Datenherstellen(dc, k, o.filePath(QString::fromLatin1(kSicherungsdatei)), kJahr, weiter);
    case Arbeit::NeuesJahr: {
        QString ablehnung;
        // The new year kJahr + 1 is made from kJahr; ablehnung here, and vereinGeloescht and
        // passwortFalsch below, are outputs that are not looked at.
        return buchungsjahre::JahrAusKopieAnlegen(dc, k, kJahr + 1, kJahr, true, ablehnung, weiter);
    }
    case Arbeit::JahrLoeschen: {
        bool vereinGeloescht = false;
        return loeschung::JahrLoeschen(dc, k, kJahr, vereinGeloescht, nullptr, weiter);
    }
    case Arbeit::VereinLoeschen: {
        bool passwortFalsch = false;
        return loeschung::VereinLoeschen(dc, k, kVerein, QString(), passwortFalsch, weiter);
    }
    }
    // Reached only by a value outside the enumerators.
    return Ergebnis::Fehler(QStringLiteral("Keine solche Arbeit."));
}

Vorrat::Vorrat(int buchungen)
{
    bestand::Bestand b(kJahr, 1, buchungen);
    if (!b.gueltig()) {
        m_fehler = b.fehler;
        return;
    }
    // The backup is written and copied to kSicherungsdatei first. Only then is the booking with
    // key 1 changed, so the database differs from the backup and a restore that went through would
    // show in stand().
    Ergebnis e = datensicherung::Datensichern(*b.dc, b.k);
    if (e)
        e = datensicherung::Dateikopieren(b.k, b.ordner.filePath(QString::fromLatin1(kSicherungsdatei)));
    if (!e) {
        m_fehler = e.meldung();
        return;
    }
    db::Query h(b.dc->FDConnection_QORXQ);
    if (!h.execSQL(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = 'nach der Sicherung' WHERE SCHLUESSEL = 1"))) {
        m_fehler = h.lastError();
        return;
    }
    // The connection is closed before the files are copied, so the database file is copied with no
    // connection open on it.
    b.dc->FDConnection_QORXQ.close();
    const QDir ziel(m_ordner.path());
    // A failed copy records its error but the loop goes on; a later failure overwrites it. Only an
    // empty m_fehler means the folder is complete.
    for (const QString& datei : {kDatenbank, QString::fromLatin1(kSicherungsdatei)})
        if (!QFile::copy(b.ordner.filePath(datei), ziel.filePath(datei)))
            m_fehler = QStringLiteral("%1 lässt sich nicht kopieren.").arg(datei);
    // Both destination files get short, known content so that a replaced file changes its checksum
    // in dateien().
    if (!inhaltSchreiben(ziel.filePath(QString::fromLatin1(kSicherungsziel)), "eine fruehere Sicherung\r\n")
        || !inhaltSchreiben(ziel.filePath(QString::fromLatin1(kExportziel)), "ein frueherer Export\r\n"))
        m_fehler = QStringLiteral("Die Zieldateien lassen sich nicht anlegen.");
}

// Only files at the top of the folder are copied. QFile::copy fails when the target exists, so
// ziel must be empty. The copy stops at the first failure and leaves the files already copied.
bool Vorrat::kopieren(const QString& ziel) const
{
    const QDir von(m_ordner.path());
    for (const QString& datei : von.entryList(QDir::Files))
        if (!QFile::copy(von.filePath(datei), QDir(ziel).filePath(datei)))
            return false;
    return true;
}

QStringList argumente(Arbeit a, const QString& ordner, int frage, int signal)
{
    // Five arguments, in the order hauptblock checks them: kKind, the work's name, the folder, the
    // question number and the signal.
    return {QString::fromLatin1(kKind), name(a), ordner, QString::number(frage), QString::number(signal)};
}

int hauptblock(int argc, char** argv, const std::function<int(int& argc, char** argv)>& sonst)
{
    // The offscreen platform is used unless the caller chose one, so windows are made without a
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is made before either branch, so sonst also runs with it.
    TAnwendung app(argc, argv);
    // argc 6 is the program path plus the five arguments from argumente(); any other argv goes to
    // sonst.
    if (argc != 6 || qstrcmp(argv[1], kKind) != 0)
        return sonst(argc, argv);
    for (int i = 0; i < int(std::size(kNamen)); ++i)
        if (qstrcmp(argv[2], kNamen[i]) == 0)
            return kind(Arbeit(i), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(), QByteArray(argv[5]).toInt());
    // An unknown work name ends with 2, as a failed start in kind does.
    return 2;
}

int fragen(const QByteArray& ausgabe)
{
    // The last such line counts. Example: for "...Fragen: 12\n", the text from bei + 8 (the length
    // of "Fragen: ") up to the newline is "12", giving 12. With no newline, -1 takes the rest of
    // the output, and unreadable text gives 0.
    const qsizetype bei = ausgabe.lastIndexOf("Fragen: ");
    if (bei < 0)
        return -1;
    const qsizetype ende = ausgabe.indexOf('\n', bei);
    return ausgabe.mid(bei + 8, ende < 0 ? -1 : ende - bei - 8).trimmed().toInt();
}

QStringList stand(const QString& ordner)
{
    db::Connection c;
    // On failure, the single line is the engine's error, which no normal stand matches.
    if (!c.open({QDir(ordner).filePath(kDatenbank)}))
        return {c.lastError()};
    // Each query yields one row. Counts, sums, key ranges and lengths of text columns show
    // changed, added or removed rows without listing them; the BEMERKUNG length catches the change
    // Vorrat makes.
    const char* abfragen[] = {
        "SELECT COUNT(*), MIN(VEREINSNUMMER) FROM QORXQ_VEREIN_STAMM",
        "SELECT COUNT(*), SUM(BETRAG), MIN(SCHLUESSEL), MAX(SCHLUESSEL), COUNT(DISTINCT JAHR), COUNT(FESTGESCHRIEBEN_VON), "
        "SUM(CHAR_LENGTH(FESTGESCHRIEBEN_VON)), SUM(FINGEGENKTO), SUM(CHAR_LENGTH(BEMERKUNG)) FROM QORXQ_BUCHUNGEN",
        "SELECT COUNT(*), MIN(SCHLUESSEL), MAX(SCHLUESSEL), COUNT(DISTINCT JAHR), SUM(CHAR_LENGTH(STATUS)) "
        "FROM QORXQ_KONTENPLAN_LIVE",
        "SELECT COUNT(*), MIN(SCHLUESSEL), MAX(SCHLUESSEL) FROM QORXQ_AUDITLOG",
    };
    QStringList out;
    for (const char* sql : abfragen) {
        db::Query q(c);
        if (!q.open(QString::fromLatin1(sql)))
            return {q.lastError()};
        QStringList z;
        for (int i = 0; i < q.fieldCount(); ++i)
            z << q.fieldAt(i).asString();
        // Each row becomes one line of fields joined by '|', in the fixed order of the queries.
        out << z.join(QLatin1Char('|'));
    }
    return out;
}

QStringList dateien(const QString& ordner)
{
    QStringList out;
    // Hidden entries and subfolders are listed too, so leftover temporary files show up.
    QDirIterator it(ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString name = QDir(ordner).relativeFilePath(pfad);
        // The database file is skipped; its content is compared through stand() instead.
        if (name == kDatenbank)
            continue;
        QFile f(pfad);
        // An entry that cannot be opened for reading, such as a subfolder, gets "-" in place of a
        // checksum.
        const QByteArray summe = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                                             : QByteArray("-");
        out << name + QLatin1Char(' ') + QString::fromLatin1(summe);
    }
    // Sorting makes the result independent of the order the iterator walks in.
    out.sort();
    return out;
}

} // namespace arbeitsende
