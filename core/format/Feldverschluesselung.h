// The field scrambling of the backup format, shared by the main program and the converter.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>

// The field scrambler of the backup files: a character-by-character substitution keyed by the
// first five digits of the club number, with a rotating digit so that one text scrambles
// differently from call to call. Every character becomes a group of four characters.
namespace sicherung {

// The key of one club. Only club numbers that begin with five digits give a key.
class Feldschluessel {
public:
    static std::optional<Feldschluessel> ausVereinsnummer(const QString& vereinsnummer);
    // Key of character position 1, 2, ... (the addend not included).
    int positionsschluessel(int position) const;

private:
    std::array<int, 5> m_ziffern{};
};

// Draws the start value 0..8 of the rotating digit; a test passes its own to be repeatable.
using Startwertquelle = std::function<int()>;
Startwertquelle zufallsStartwert();

// The scrambled text: exactly four characters per character of the text; empty gives empty.
// Carriage return, line feed and tab scramble like a space. An empty source draws at random.
QString Verschluessel(const QString& StringUnverschluesselt, const Feldschluessel& schluessel,
                      const Startwertquelle& startwert = {});
// The same, appended to ziel.
void VerschluesselAn(QString& ziel, const QString& StringUnverschluesselt, const Feldschluessel& schluessel,
                     const Startwertquelle& startwert = {});

struct Entschluesselung {
    QString text;                // the characters decoded before the first faulty group
    int fehlerhafteGruppe = 0;   // 1-based; 0 when every group could be read
    int unbekannteCodes = 0;     // groups whose code no table character has (dropped)
    bool vollstaendig() const { return fehlerhafteGruppe == 0 && unbekannteCodes == 0; }
};

// Unscrambles and tells what did not decode. A group that is not four characters long, whose
// digits are not digits, or whose raw character is not marked as the writer marks it, stops
// the decoding.
Entschluesselung entschluesseln(QStringView Stringverschluesselt, const Feldschluessel& schluessel);

// The text alone: what decoded before a faulty group, unknown codes dropped. With the key of
// another club the result differs from what was scrambled.
QString Entschluessel(const QString& Stringverschluesselt, const Feldschluessel& schluessel);

} // namespace sicherung
