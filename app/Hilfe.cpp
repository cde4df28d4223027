/*
 * Finds the help documents and the support program in the folder "Hilfe/" beside the database file
 * and hands them to the desktop; the video page comes from a setting instead. Each call checks
 * first, then opens or starts, and returns an empty Ergebnis on success or one whose message names
 * the path or address and what the user should check.
 */
#include "app/Hilfe.h"

#include "core/Kontext.h"
#include "platform/base/Einstellungen.h"
#include "platform/ui/Starten.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace hilfe {
namespace {

const QString installation = QStringLiteral(
    "Die Hilfedokumente und das Fernwartungsprogramm werden bei der Installation des QOR Kassenlotsen in den "
    "Ordner \"Hilfe\" des Datenordners gelegt.");

QString fehlt(const QString& was, const QString& pfad)
{
    // The path is shown with the platform's separators and followed by the note on where the
    // installation puts these files.
    return was + QStringLiteral(" \"") + QDir::toNativeSeparators(pfad) + QStringLiteral("\" wurde nicht gefunden.\r\r")
           + installation;
}

} // namespace

QString Hilfeordner(const Kontext& k)
{
    // The folder of StringDatenbank made absolute, with "Hilfe/" appended; the help files
    // therefore move with the database file, not with the program.
    return paths::withSlash(QFileInfo(k.StringDatenbank).absolutePath()) + QStringLiteral("Hilfe/");
}

Ergebnis DokumentOeffnen(const Kontext& k, const QString& datei)
{
    const QString pfad = Hilfeordner(k) + datei;
    // A missing file is reported before the desktop is asked, so the message names the path rather
    // than a viewer failure.
    if (!QFileInfo(pfad).isFile())
        return Ergebnis::Fehler(fehlt(QStringLiteral("Die Hilfedatei"), pfad));
    if (!ui::openUrl(QUrl::fromLocalFile(pfad)))
        return Ergebnis::Fehler(QStringLiteral("Die Hilfedatei \"") + QDir::toNativeSeparators(pfad)
                                + QStringLiteral("\" konnte nicht geöffnet werden. Bitte prüfen Sie, ob ein Programm zum "
                                                 "Anzeigen von PDF-Dateien eingerichtet ist."));
    return {};
}

Ergebnis VideoseiteOeffnen()
{
    // Blanks around the setting are trimmed; StrictMode rejects a malformed address instead of
    // repairing it, so the check below sees it as invalid.
    const QUrl adresse(settings::value(EinstellungVideoseite).trimmed(), QUrl::StrictMode);
    // Only a web page: a setting naming a file or another scheme would start something else.
    if (!adresse.isValid() || adresse.scheme() != QLatin1String("https") || adresse.host().isEmpty())
        return Ergebnis::Fehler(QStringLiteral("Die Internetseite mit den Lernvideos ist nicht eingerichtet. Ihre Adresse "
                                               "wird in der Einstellung ")
                                + EinstellungVideoseite + QStringLiteral(" als https-Adresse hinterlegt."));
    if (!ui::openUrl(adresse))
        return Ergebnis::Fehler(QStringLiteral("Die Internetseite \"") + adresse.toString()
                                + QStringLiteral("\" konnte nicht geöffnet werden. Bitte prüfen Sie, ob ein Internetbrowser "
                                                 "eingerichtet ist."));
    return {};
}

Ergebnis FernwartungStarten(const Kontext& k)
{
    const QString pfad = Hilfeordner(k) + Fernwartungsprogramm;
    if (!QFileInfo(pfad).isFile())
        return Ergebnis::Fehler(fehlt(QStringLiteral("Das Fernwartungsprogramm"), pfad));
    // Started with the help folder as its working directory.
    if (!ui::startDetached(pfad, {}, Hilfeordner(k)))
        return Ergebnis::Fehler(QStringLiteral("Das Fernwartungsprogramm \"") + QDir::toNativeSeparators(pfad)
                                + QStringLiteral("\" konnte nicht gestartet werden. Bitte prüfen Sie, ob die Datei ausführbar "
                                                 "ist."));
    return {};
}

} // namespace hilfe
