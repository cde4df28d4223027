// The help offers of the help window and the main window, kept apart from the windows so that
// the files they open and the messages about missing ones can be tested.
#pragma once

#include "core/Ergebnis.h"

#include <QString>

struct Kontext;

// The help documents, the video page and the remote-support program. The documents and the
// support program come with the installation into the folder "Hilfe/" of the data folder; a
// missing one is named in the message.
namespace hilfe {

inline const QString Buchungen = QStringLiteral("QORXQBuchungen.pdf");
inline const QString Kontenplan = QStringLiteral("QORXQKontenplan.pdf");
inline const QString Handbuch = QStringLiteral("QORXQHandbuch.pdf");
inline const QString Fernwartungsprogramm = QStringLiteral("QOR_Support.exe");
// The setting with the web address of the video page.
inline const QString EinstellungVideoseite = QStringLiteral("VIDEOSEITE");

// The folder "Hilfe/" beside the database file.
QString Hilfeordner(const Kontext& k);

// Opens the document of the help folder with the desktop's viewer.
Ergebnis DokumentOeffnen(const Kontext& k, const QString& datei);

// Opens the video page with the desktop's browser; only an https address is opened.
Ergebnis VideoseiteOeffnen();

// Starts the support program of the help folder without arguments and does not wait for it.
Ergebnis FernwartungStarten(const Kontext& k);

} // namespace hilfe
