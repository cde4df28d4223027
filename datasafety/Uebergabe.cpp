/*
 * Runs the main program's side of converting an old backup with a separate converter program. The
 * paths of the hand-over, answer and progress files are built from the data folder, and the
 * program's path from the installation folder. The calls go in this order: vorbereiten writes the
 * hand-over file and removes the leftovers of an earlier run, Konvertierungstarten launches the
 * converter detached, and aufAntwortWarten polls the answer file, going on as long as the progress
 * file keeps changing. konvertermeldung then reads the converter's reason. The remaining functions
 * give the texts the user is shown.
 */
#include "datasafety/Uebergabe.h"

#include "core/Kontext.h"
#include "datasafety/Datensicherung.h"
#include "platform/base/Dateifehler.h"
#include "platform/base/Einstellungen.h"
#include "platform/base/Win1252.h"
#include "platform/paradox/Tabelle.h"

#include <QFile>
#include <QProcess>
#include <optional>

namespace uebergabe {

namespace {

// A file of an earlier run; false with the reason when it is there and stays.
bool entfernen(const QString& pfad, QString& grund)
{
    QFile f(pfad);
    // A file that is not there counts as removed; only one that exists and cannot be removed
    // fails.
    if (!f.exists() || f.remove())
        return true;
    // The reason is taken from the QFile after the failed remove().
    grund = QStringLiteral("Die Datei \"%1\" einer früheren Konvertierung lässt sich nicht löschen: %2")
                .arg(pfad, fileerrors::reason(f));
    return false;
}

QString support()
{
    // Both values come from the settings; each may be empty.
    const QString mail = settings::value(QStringLiteral("SUPPORT_EMAIL"));
    const QString telefon = settings::value(QStringLiteral("SUPPORT_TELEFON"));
    // Both set: mail and phone; only one set: that one; none: the text without any contact.
    if (!mail.isEmpty() && !telefon.isEmpty())
        return QStringLiteral("Gerne hilft Ihnen dabei auch unser Support per E-Mail unter %1 oder telefonisch unter %2.")
            .arg(mail, telefon);
    if (!mail.isEmpty() || !telefon.isEmpty())
        return QStringLiteral("Gerne hilft Ihnen dabei auch unser Support unter %1.").arg(mail.isEmpty() ? telefon : mail);
    return QStringLiteral("Gerne hilft Ihnen dabei auch unser Support.");
}

} // namespace

bool alteSicherung(const QString& ordner)
{
    // The numbers 0 to 30 are formatted two digits wide with leading zeros: 0 gives "S00Finko.db",
    // 7 gives "S07Finko.db", 30 gives "S30Finko.db". The first table found ends the search.
    for (int j = 0; j <= 30; ++j)
        if (!paradox::dateiFinden(ordner, QStringLiteral("S%1Finko.db").arg(j, 2, 10, QLatin1Char('0'))).isEmpty())
            return true;
    return false;
}

QString uebergabedatei(const Kontext& k) { return datensicherung::datenordner(k) + uebergabedateien::Uebergabedatei; }
QString rueckmeldedatei(const Kontext& k) { return datensicherung::datenordner(k) + uebergabedateien::Rueckmeldedatei; }
QString fortschrittsdatei(const Kontext& k) { return datensicherung::datenordner(k) + uebergabedateien::Fortschrittsdatei; }
// The installation path with a slash added, followed by "Konvertierung".
QString programmdatei(const Kontext& k) { return paths::withSlash(k.StringInstallationspfad) + Programm; }

QStringList uebergabezeilen(const Kontext& k, const QString& sicherungsordner)
{
    // Club number, club name, backup folder with slash, and data folder, in this order.
    return uebergabedateien::zeilen(
        {k.StringAktVereinsNummer, k.StringAktVereinsname, paths::withSlash(sicherungsordner), datensicherung::datenordner(k)});
}

Ergebnis vorbereiten(const Kontext& k, const QString& sicherungsordner)
{
    // One heading for both kinds of failure below.
    const QString kopf = QStringLiteral("Die alte Sicherung kann nicht an die Konvertierung übergeben werden.\r\r");
    QString grund;
    // The hand-over file is written before anything is removed; a failure here stops before any
    // removal.
    if (!textfile::writeLines(uebergabedatei(k), uebergabezeilen(k, sicherungsordner), false, &grund))
        return Ergebnis::Fehler(kopf + grund);
    // The removals go in this order: answer, progress file, converted backup; the first failure
    // stops the rest and its reason is returned.
    if (!entfernen(rueckmeldedatei(k), grund) || !entfernen(fortschrittsdatei(k), grund)
        || !entfernen(datensicherung::temporaerdatei(k), grund))
        return Ergebnis::Fehler(kopf + grund);
    return {};
}

bool Konvertierungstarten(const Kontext& k)
{
    // The path is one argument as it stands: no shell, no quotes.
    return QProcess::startDetached(programmdatei(k), {uebergabedatei(k)});
}

Antwort antwortLesen(const Kontext& k)
{
    // A missing or empty answer file gives Keine; only the first line decides the answer.
    const auto zeilen = textfile::readLines(rueckmeldedatei(k));
    if (!zeilen || zeilen->isEmpty())
        return Antwort::Keine;
    return uebergabedateien::rueckmeldungAus(zeilen->first());
}

QString konvertermeldung(const Kontext& k)
{
    // A missing file reads as an empty list and gives an empty text.
    QStringList zeilen = textfile::readLines(rueckmeldedatei(k)).value_or(QStringList());
    if (zeilen.isEmpty())
        return QString();
    // Example: lines [answer, "A", "B", "", "  "] give "A\rB": the answer line goes and the
    // trailing blank lines go.
    zeilen.removeFirst();
    while (!zeilen.isEmpty() && zeilen.last().trimmed().isEmpty())
        zeilen.removeLast();
    return zeilen.join(QLatin1Char('\r'));
}

namespace {

// What the progress file holds; nullopt while there is none.
std::optional<QByteArray> fortschritt(const Kontext& k)
{
    // A progress file that cannot be opened gives nullopt; otherwise up to its first 64 bytes are
    // compared.
    QFile f(fortschrittsdatei(k));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.read(64);
}

} // namespace

Antwort aufAntwortWarten(const Kontext& k, const std::function<bool()>& warten)
{
    // The state before the first wait, so a file already present at the start counts as no
    // progress until it changes.
    std::optional<QByteArray> zuletzt = fortschritt(k);
    // ohneFortschritt counts the polls in a row without a change, and only a change resets it.
    for (int ohneFortschritt = 0; ohneFortschritt < Abfragen;) {
        if (!warten())
            return Antwort::Keine;
        // A known answer ends the wait at once, even without progress.
        if (const Antwort a = antwortLesen(k); a != Antwort::Keine)
            return a;
        const std::optional<QByteArray> jetzt = fortschritt(k);
        // Only a readable file that differs from the last poll counts as progress, including its
        // first appearance after nullopt. A missing file or unchanged bytes add one, so 20 such
        // polls in a row end the wait.
        if (jetzt && jetzt != zuletzt)
            ohneFortschritt = 0;
        else
            ++ohneFortschritt;
        zuletzt = jetzt;
    }
    return Antwort::Keine;
}

QString hinweis()
{
    return QStringLiteral(
        "Sie versuchen eine Datensicherung aus einer alten Version des QOR Kassenlotse zurückzuspeichern. \r\r"
        "Das Programm startet nun im Hintergrund automatisch ein Konvertierungsprogramm damit diese Sicherung geladen "
        "werden kann.\r\r"
        "In manchen Fällen kann es hierbei zu Fehlermeldungen kommen, da das Konvertierungsprogramm z.B. durch eine "
        "Firewall blockiert wird.\r\r"
        "Sollten Sie Fehlermeldungen erhalten, starten Sie bitte die Konvertierung manuell. \r\r"
        "Das entsprechende Programm finden Sie in dem Sie links unten im Bildschirm auf den Windows-Button klicken und "
        "danach alle Apps (Windows 10) bzw. Programme (ältere Windows Versionen) auswählen.\r"
        "Innerhalb den Apps/Programmen finden Sie den Ordner \"Kassenlotse\", der dann das Programm \"Konvertierung\" "
        "enthält.");
}

QString datenbankFehlt()
{
    return QStringLiteral(
        "Um Sicherungen aus einer alten Version des Kassenlotse zu laden, muss vorher ein Datenbanktreiber nachinstalliert "
        "werden.\r\r"
        "Führen Sie die Installation des Datenbanktreibers durch und versuchen Sie die Datei anschließend nochmals zu "
        "laden.\r\r"
        "Wollen Sie den Datenbanktrieber jetzt installieren ?");
}

QString keinTreiber()
{
    return QStringLiteral(
        "Unter Linux gibt es keinen Datenbanktreiber, der nachinstalliert werden kann: Die Konvertierung liest die "
        "Tabellen der alten Sicherung selbst.\r\r"
        "Die Tabellen der alten Sicherung konnten nicht gelesen werden; es wurde nichts konvertiert.");
}

QString sicherungDefekt()
{
    return QStringLiteral(
        "Bei der Rücksicherung ist ein Fehler aufgetreten. \r\r"
        "Die Sicherungsdateien sind defekt oder unvollständig.\r\r"
        "Bitte führen Sie in der alten Version erneut eine Sicherung durch und starten Sie die Rücksicherung in dieser "
        "Version erneut.");
}

// The general failure text, with the support contact from the settings added at the end.
QString keineAntwort()
{
    return QStringLiteral(
               "Bei der Rücksicherung ist ein Fehler aufgetreten. \r\r"
               "Bitte führen Sie die manuelle Konvertierung der alten Sicherungsdatei durch (Programm \"Konvertierung\" "
               "unter \"Kassenlotse\" im Menü \"Apps\" bzw. \"Programme\".\r\r")
        + support();
}

} // namespace uebergabe
