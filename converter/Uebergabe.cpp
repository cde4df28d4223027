#include "converter/Uebergabe.h"

#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>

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

bool rueckmeldungSchreiben(const QString& RueckmeldePfad, Rueckmeldung r, QString* fehler)
{
    return textfile::writeLines(QDir(RueckmeldePfad).filePath(kRueckmeldedatei), {rueckmeldungsText(r)}, false, fehler);
}

bool fortschrittMelden(const QString& RueckmeldePfad, qint64 stand)
{
    return textfile::writeLines(QDir(RueckmeldePfad).filePath(kFortschrittsdatei), {QString::number(stand)}, false);
}

void fortschrittEntfernen(const QString& RueckmeldePfad) { QFile::remove(QDir(RueckmeldePfad).filePath(kFortschrittsdatei)); }

} // namespace konvertierung
