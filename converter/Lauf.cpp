/*
 * The converter's whole run, from the first question to the final message or answer file.
 * Konvertierungslauf runs interactively when the hand-over argument is shorter than two
 * characters, and then asks the user through abfragen for the old folder, the target folder and
 * the club; otherwise it takes all four from the hand-over file. It then starts the database
 * session through the environment, reads the old tables in a child process, writes the new backup
 * with Datensichern and ends the session. In hand-over mode it counts progress in the answer
 * folder and ends with the answer file; interactively it ends with a message.
 */
#include "converter/Lauf.h"

#include "converter/Altbestand.h"
#include "converter/Uebergabe.h"
#include "platform/base/Einstellungen.h"
#include "platform/paradox/Tabelle.h"
#include "platform/ui/Meldungen.h"

#include <QDir>
#include <QFileInfo>

namespace konvertierung {

namespace text {

namespace {

// Builds the support sentence from the two settings: with both, it names mail and phone; with
// none, it gives a general sentence.
QString support()
{
    const QString mail = settings::value(QStringLiteral("SUPPORT_EMAIL"));
    const QString telefon = settings::value(QStringLiteral("SUPPORT_TELEFON"));
    if (!mail.isEmpty() && !telefon.isEmpty())
        return QStringLiteral("Bei Fragen erreichen Sie unseren Support per E-Mail unter %1 oder telefonisch unter %2.")
            .arg(mail, telefon);
    // With exactly one of the two set, the ternary picks whichever is not empty.
    if (!mail.isEmpty() || !telefon.isEmpty())
        return QStringLiteral("Bei Fragen erreichen Sie unseren Support unter %1.").arg(mail.isEmpty() ? telefon : mail);
    return QStringLiteral("Bei Fragen hilft Ihnen unser Support gerne weiter.");
}

QString download()
{
    // An empty TREIBER_DOWNLOAD falls back to the download area of the website, without a place.
    const QString ort = settings::value(QStringLiteral("TREIBER_DOWNLOAD"));
    return ort.isEmpty() ? QStringLiteral("Den Datenbanktreiber finden Sie im Downloadbereich unserer Internetseite.")
                         : QStringLiteral("Den Datenbanktreiber finden Sie unter %1.").arg(ort);
}

} // namespace

QString start()
{
    // Lines are separated by "\r", and two in a row make an empty line between paragraphs;
    // rueckmeldungSchreiben splits on the same character, so a paragraph becomes an empty line in
    // the answer file.
    return QStringLiteral("Mit Hilfe dieses Programms können Sie Datensicherungen aus alten Versionen des QOR Kassenlotse in "
                          "ein aktuelles Datensicherungsformat konvertieren, welches dann von der neuen Version des QOR "
                          "Kassenlotsen geladen werden kann.\r\r")
        + support() + QStringLiteral("\r\rMöchten Sie die Konvertierung jetzt starten?");
}

QString sicherungWaehlen()
{
    return QStringLiteral("Bitte wählen Sie im folgenden Fenster eine der alten Sicherungsdateien aus.");
}

QString keineAlteSicherung()
{
    return QStringLiteral("Im angegebenen Pfad befinden sich keine Sicherungsdatein der alten Version des Kassenlotsen");
}

QString zielWaehlen()
{
    return QStringLiteral("Bitte legen Sie im folgenden Fenster fest, in welchen Pfad die neue Sicherung geschrieben werden soll.");
}

QString datenbankFehlt()
{
    return QStringLiteral("Um Sicherungen aus einer alten Version des Kassenlotse zu laden, muss vorher ein Datenbanktreiber "
                          "nachinstalliert werden.\r\r")
        + download()
        + QStringLiteral("\r\rDer Datenbanktreiber nennt sich \"BDE\" und befindet sich im Downloadbereich unter  "
                         "\"Vollversionen/Updates\".\r\r")
        + support();
}

QString sicherungDefekt(const QStringList& gruende)
{
    QString t = QStringLiteral("Bei der Rücksicherung ist ein Fehler aufgetreten. \r\rDie Sicherungsdateien sind defekt oder "
                               "unvollständig.\r\rBitte führen Sie in der alten Version erneut eine Sicherung durch und starten "
                               "Sie die Rücksicherung in dieser Version erneut.");
    // The reasons follow after an empty line, one per line; with none, only the fixed text
    // remains, which is what the run uses when Datensichern fails without a reason.
    if (!gruende.isEmpty())
        t += QStringLiteral("\r\r") + gruende.join(QLatin1Char('\r'));
    return t;
}

QString erfolg(const QString& datei)
{
    return QStringLiteral("Die Datei wurde erfolgreich konvertiert. \r\rBitte starten Sie den Kassenlotse und laden Sie "
                          "folgende Datei als Datensicherung zurück:\r\r")
        + datei;
}

} // namespace text

// Only the two session functions are set. vereinsdialog stays empty, so an interactive run with
// this environment stops at the club step unless the caller adds one, as the main window does.
// zeitlimit and leseprogramm keep their defaults and uhr stays empty.
Laufumgebung standardumgebung()
{
    Laufumgebung u;
    u.sitzungStarten = paradox::sitzungStarten;
    u.sitzungBeenden = paradox::sitzungBeenden;
    return u;
}

namespace {

// The absolute folder holding the file, passed through paths::withSlash, so that both chosen paths
// count only by their folder.
QString ordnerVon(const QString& datei) { return paths::withSlash(QFileInfo(datei).absolutePath()); }

// Interactive steps 1 to 4: false when the user stops or the folder holds no old backup.
bool abfragen(Laufdaten& d, const Laufumgebung& u)
{
    // Each false return ends the run with exit code 0 and no further message.
    if (!ui::question(text::start()))
        return false;

    ui::message(text::sicherungWaehlen());
    const QString alt = ui::openFile(QStringLiteral("Alte Sicherung öffnen"), QDir::homePath(),
                                     QStringLiteral("Sicherungsdateien der alten Version (*.db *.DB);;Alle Dateien (*)"));
    if (alt.isEmpty())
        return false;
    // The year list of the chosen folder decides whether it holds an old backup: an empty list
    // stops the run before a target is asked for.
    if (Jahreermitteln(ordnerVon(alt)).isEmpty()) {
        ui::message(text::keineAlteSicherung());
        return false;
    }
    d.SicherungsPfad = ordnerVon(alt);

    ui::message(text::zielWaehlen());
    const QString ziel = ui::saveFile(QStringLiteral("Neue Sicherung speichern"), QDir(QDir::homePath()).filePath(uebergabedateien::Sicherungsdatei),
                                      QStringLiteral("Sicherungsdateien (*.XQ);;Alle Dateien (*)"));
    if (ziel.isEmpty())
        return false;
    // Only the folder counts: the file is always named XQ_DATENSICHERUNG.XQ.
    d.RueckmeldePfad = ordnerVon(ziel);

    // A run without a club dialog is treated like a cancelled one.
    const auto verein = u.vereinsdialog ? u.vereinsdialog() : std::nullopt;
    if (!verein)
        return false;
    d.VereinsNummer = verein->nummer;
    d.VereinsName = verein->name;
    return true;
}

} // namespace

// Returns 0 whenever the run ends as planned, with a cancel or a defective backup included,
// kUebergabeUnlesbar when the hand-over file cannot be read, and kRueckmeldungUnschreibbar when
// the answer cannot be written. With aus the caller sees the run's state afterwards; without it a
// local one is used.
int Konvertierungslauf(const QString& StringUebergabeDatei, const Laufumgebung& u, Laufdaten* aus)
{
    Laufdaten eigene;
    Laufdaten& d = aus ? *aus : eigene;
    // Resets the caller's state, so that a flag such as gesichert from an earlier run cannot carry
    // over.
    d = Laufdaten{};
    d.StringUebergabeDatei = StringUebergabeDatei;
    // For example "" or "x" means an interactive run, while any path of two or more characters is
    // taken as a hand-over file.
    d.BooleanDirektstart = StringUebergabeDatei.size() < 2;

    if (d.BooleanDirektstart) {
        if (!abfragen(d, u))
            return 0;
    } else {
        const auto uebergabe = Uebergabelesen(StringUebergabeDatei);
        // Without the file the converter does not know where to answer.
        if (!uebergabe)
            return kUebergabeUnlesbar;
        d.VereinsNummer = uebergabe->VereinsNummer;
        d.VereinsName = uebergabe->VereinsName;
        d.SicherungsPfad = uebergabe->SicherungsPfad;
        d.RueckmeldePfad = uebergabe->RueckmeldePfad;
    }

    // The main program waits while this count grows.
    qint64 stand = 0;
    // Counts only in hand-over mode, each call writing the next number. It is called once before
    // reading, handed to the child reader for its own steps, and called once more before writing.
    const auto voran = [&] {
        if (!d.BooleanDirektstart)
            fortschrittMelden(d.RueckmeldePfad, ++stand);
    };
    voran();

    d.Jahre = Jahreermitteln(d.SicherungsPfad);
    QString grund;
    // A missing or failing session start marks the database as missing, and then no table is read
    // at all.
    d.datenbankFehlt = !(u.sitzungStarten ? u.sitzungStarten(d.RueckmeldePfad, &grund) : false);
    // Two areas remain the value when nothing is read.
    d.IntegerVereinsbereiche = 2;
    if (!d.datenbankFehlt) {
        // The child process gets the time limit per record and the progress callback, so that a
        // hang counts as a damaged backup rather than stopping the run.
        const Altbestand alt = altbestandImKindprozess(d.SicherungsPfad, d.Jahre, u.zeitlimit, voran, u.leseprogramm);
        d.BooleanDateienKaputt = alt.BooleanDateienKaputt;
        d.IntegerVereinsbereiche = alt.IntegerVereinsbereiche;
        if (d.BooleanDateienKaputt) {
            d.meldung = text::sicherungDefekt(alt.gruende);
        } else {
            voran();
            d.gesichert = Datensichern(alt, d.VereinsNummer, d.VereinsName, d.RueckmeldePfad, &d.meldung, u.uhr);
            // A value the new file cannot take, or a file that cannot be written, is answered
            // like a defective backup, with its own reason.
            d.BooleanDateienKaputt = !d.gesichert;
            // Success clears any message so the answer carries none; a failure without a reason
            // gets the general defective text.
            if (d.gesichert)
                d.meldung.clear();
            else if (d.meldung.isEmpty())
                d.meldung = text::sicherungDefekt();
        }
        // The session is ended only in the branch where it was started.
        if (u.sitzungBeenden)
            u.sitzungBeenden();
    }

    if (!d.BooleanDirektstart) {
        // A missing database wins over a defective backup, which wins over success.
        const Rueckmeldung r = d.datenbankFehlt ? Rueckmeldung::DatenbankFehlt
            : d.BooleanDateienKaputt            ? Rueckmeldung::SicherungDefekt
                                                : Rueckmeldung::InOrdnung;
        const bool geantwortet = rueckmeldungSchreiben(d.RueckmeldePfad, r, d.meldung);
        // The progress file goes after the answer is written, even when the answer could not be
        // written.
        fortschrittEntfernen(d.RueckmeldePfad);
        return geantwortet ? 0 : kRueckmeldungUnschreibbar;
    }
    // Interactive mode reports through a message alone: the driver text, the success text with the
    // full file path, or the stored reason.
    if (d.datenbankFehlt)
        ui::message(text::datenbankFehlt());
    else if (d.gesichert)
        ui::message(text::erfolg(QDir(d.RueckmeldePfad).filePath(uebergabedateien::Sicherungsdatei)));
    else
        ui::message(d.meldung);
    return 0;
}

} // namespace konvertierung
