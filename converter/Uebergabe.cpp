/*
 * Reads the hand-over file from the main program and writes the answer and progress files into the
 * answer folder, through the textfile line functions and with the file names from
 * uebergabedateien.
 */
#include "converter/Uebergabe.h"

#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace konvertierung {

// A file that cannot be read and lines that ausZeilen rejects both give nullopt, and the reason
// then names the file.
std::optional<Uebergabe> Uebergabelesen(const QString& StringUebergabeDatei, QString* fehler)
{
    const auto zeilen = textfile::readLines(StringUebergabeDatei);
    std::optional<Uebergabe> u = zeilen ? uebergabedateien::ausZeilen(*zeilen) : std::nullopt;
    if (!u && fehler)
        *fehler = QStringLiteral("Die Übergabedatei %1 kann nicht gelesen werden.").arg(StringUebergabeDatei);
    return u;
}

bool rueckmeldungSchreiben(const QString& RueckmeldePfad, Rueckmeldung r, const QString& meldung, QString* fehler)
{
    const QString datei = QDir(RueckmeldePfad).filePath(uebergabedateien::Rueckmeldedatei);
    // The answer text is always the first line; a message "a\r\rb" would add the lines "a", "",
    // "b".
    const QStringList antwort = {uebergabedateien::rueckmeldungsText(r)};
    // A message the code page cannot hold (a path of the user's, say) must not cost the answer.
    if (!meldung.isEmpty() && textfile::writeLines(datei, antwort + meldung.split(QLatin1Char('\r')), false))
        return true;
    // With an empty message, or when writing it together with the message fails, the answer is
    // written alone, and only this attempt reports into fehler.
    return textfile::writeLines(datei, antwort, false, fehler);
}

bool fortschrittMelden(const QString& RueckmeldePfad, qint64 stand)
{
    // The file holds a single line, the current count, and is rewritten on each call.
    return textfile::writeLines(QDir(RueckmeldePfad).filePath(uebergabedateien::Fortschrittsdatei), {QString::number(stand)}, false);
}

// The result of the removal is not used, so a progress file that was never written is no problem.
void fortschrittEntfernen(const QString& RueckmeldePfad) { QFile::remove(QDir(RueckmeldePfad).filePath(uebergabedateien::Fortschrittsdatei)); }

} // namespace konvertierung
