#include "converter/Uebergabe.h"

#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace konvertierung {

std::optional<Uebergabe> Uebergabelesen(const QString& StringUebergabeDatei, QString* fehler)
{
    const auto zeilen = textfile::readLines(StringUebergabeDatei);
    if (!zeilen || zeilen->size() < 4) {
        if (fehler)
            *fehler = QStringLiteral("Die Übergabedatei %1 kann nicht gelesen werden.").arg(StringUebergabeDatei);
        return std::nullopt;
    }
    return Uebergabe{zeilen->at(0), zeilen->at(1), zeilen->at(2), zeilen->at(3)};
}

QString rueckmeldungsText(Rueckmeldung r)
{
    switch (r) {
    case Rueckmeldung::InOrdnung: return QStringLiteral("in Ordnung");
    case Rueckmeldung::DatenbankFehlt: return QStringLiteral("Datenbank fehlt");
    case Rueckmeldung::SicherungDefekt: break;
    }
    return QStringLiteral("Sicherung defekt");
}

bool rueckmeldungSchreiben(const QString& RueckmeldePfad, Rueckmeldung r, const QString& meldung, QString* fehler)
{
    const QString datei = QDir(RueckmeldePfad).filePath(kRueckmeldedatei);
    const QStringList antwort = {rueckmeldungsText(r)};
    // A message the code page cannot hold (a path of the user's, say) must not cost the answer.
    if (!meldung.isEmpty() && textfile::writeLines(datei, antwort + meldung.split(QLatin1Char('\r')), false))
        return true;
    return textfile::writeLines(datei, antwort, false, fehler);
}

bool fortschrittMelden(const QString& RueckmeldePfad, qint64 stand)
{
    return textfile::writeLines(QDir(RueckmeldePfad).filePath(kFortschrittsdatei), {QString::number(stand)}, false);
}

void fortschrittEntfernen(const QString& RueckmeldePfad) { QFile::remove(QDir(RueckmeldePfad).filePath(kFortschrittsdatei)); }

} // namespace konvertierung
