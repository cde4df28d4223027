/*
 * Turns a hand-over record into its file lines and back. Answer words and Rueckmeldung values are
 * mapped through one table, so writing and reading spell them alike.
 */
#include "core/Uebergabedateien.h"

#include <array>
#include <utility>

namespace uebergabedateien {

namespace {

// Keine has no entry, so its text is empty, and any unmatched first line, an empty one included,
// maps back to Keine.
const std::array<std::pair<Rueckmeldung, QString>, 3> kWorte = {{
    {Rueckmeldung::InOrdnung, QStringLiteral("in Ordnung")},
    {Rueckmeldung::DatenbankFehlt, QStringLiteral("Datenbank fehlt")},
    {Rueckmeldung::SicherungDefekt, QStringLiteral("Sicherung defekt")},
}};

} // namespace

QStringList zeilen(const Uebergabe& u)
{
    return {u.VereinsNummer, u.VereinsName, u.SicherungsPfad, u.RueckmeldePfad,
            QStringLiteral("Vereinsnummer, Vereinsname, Sicherungspfad, Rückmeldepfad")};
}

std::optional<Uebergabe> ausZeilen(const QStringList& z)
{
    if (z.size() < 4)
        return std::nullopt;
    // Lines beyond the fourth, such as the naming comment line, are ignored.
    return Uebergabe{z.at(0), z.at(1), z.at(2), z.at(3)};
}

QString rueckmeldungsText(Rueckmeldung r)
{
    for (const auto& [art, wort] : kWorte)
        if (art == r)
            return wort;
    return QString();
}

Rueckmeldung rueckmeldungAus(const QString& ersteZeile)
{
    for (const auto& [art, wort] : kWorte)
        if (wort == ersteZeile)
            return art;
    return Rueckmeldung::Keine;
}

} // namespace uebergabedateien
