/*
 * Turns each character of a backup field into a four-character group, keyed by the first five
 * digits of the club number, and turns such groups back into text. Feldschluessel takes those
 * digits and gives each 1-based position a key from 0 to 99. VerschluesselAn adds the key, a fixed
 * offset and a cycling digit to the character's code, then writes the digit and the three-digit
 * sum. entschluesseln subtracts them again and reports the first malformed group and how many
 * codes match no character. Characters outside the table travel raw.
 */
#include "core/format/Feldverschluesselung.h"

#include <QRandomGenerator>

namespace sicherung {
namespace {

struct Zeichen {
    char16_t zeichen;
    int code;
};

// Carriage return, line feed and tab share the code of the space: they come back as spaces and
// never reach the file as line breaks.
constexpr int kLeerzeichencode = 504;

// Each character appears once; only the blank code is shared, and it decodes as a space.
constexpr std::array<Zeichen, 85> kTabelle = {{
    {u'A', 529}, {u'B', 170}, {u'C', 571}, {u'D', 182}, {u'E', 355}, {u'F', 735}, {u'G', 689}, {u'H', 204},
    {u'I', 543}, {u'J', 302}, {u'K', 219}, {u'L', 641}, {u'M', 238}, {u'N', 551}, {u'O', 202}, {u'P', 695},
    {u'Q', 555}, {u'R', 115}, {u'S', 589}, {u'T', 252}, {u'U', 336}, {u'V', 465}, {u'W', 590}, {u'X', 599},
    {u'Y', 338}, {u'Z', 533}, {u'a', 397}, {u'b', 393}, {u'c', 457}, {u'd', 278}, {u'e', 693}, {u'f', 391},
    {u'g', 662}, {u'h', 403}, {u'i', 718}, {u'j', 152}, {u'k', 540}, {u'l', 530}, {u'm', 749}, {u'n', 707},
    {u'o', 671}, {u'p', 256}, {u'q', 430}, {u'r', 516}, {u's', 279}, {u't', 418}, {u'u', 119}, {u'v', 309},
    {u'w', 210}, {u'x', 323}, {u'y', 480}, {u'z', 282}, {u'0', 275}, {u'1', 519}, {u'2', 287}, {u'3', 738},
    {u'4', 223}, {u'5', 496}, {u'6', 514}, {u'7', 268}, {u'8', 752}, {u'9', 548},
    {u' ', kLeerzeichencode}, {u'\r', kLeerzeichencode}, {u'\n', kLeerzeichencode}, {u'\t', kLeerzeichencode},
    {u'\u00E4', 726}, {u'\u00F6', 446}, {u'\u00FC', 123}, {u'\u00C4', 404}, {u'\u00D6', 417}, {u'\u00DC', 440},
    {u'|', 640},
    {u'.', 460}, {u',', 542}, {u';', 259}, {u':', 146}, {u'-', 274}, {u'/', 741}, {u'(', 722}, {u')', 145},
    {u'&', 214}, {u'+', 442}, {u'%', 158}, {u'\u20AC', 203},
}};

// Added to every code: kSummand once and kFaktor times the group's digit from 1 to 9, so the same
// character encodes differently in successive groups.
constexpr int kSummand = 31;
constexpr int kFaktor = 13;

// A run of one or two digits of the club number: first digit (1..5) and length.
struct Ziffernfolge {
    int erste;
    int laenge;
};

// Positions 1 to 21, then the entry for every later position.
constexpr std::array<Ziffernfolge, 22> kPositionen = {{
    {2, 2}, {4, 1}, {1, 2}, {3, 2}, {5, 1}, {2, 1}, {4, 2}, {1, 1}, {3, 1}, {2, 2}, {1, 2},
    {4, 2}, {5, 1}, {3, 2}, {1, 1}, {2, 1}, {4, 1}, {3, 1}, {2, 2}, {1, 2}, {4, 2},
    {3, 2},
}};

constexpr bool codesPassenInDreiStellen()
{
    for (const Zeichen& z : kTabelle) {
        // The smallest sum uses a key of 0 and digit 1; the largest uses a key of 99 and digit 9
        // (13 × 9 = 117). Both must stay within 100..999, so each group holds exactly three sum
        // digits.
        const int kleinste = z.code + kSummand + 0 + kFaktor * 1;
        const int groesste = z.code + kSummand + 99 + kFaktor * 9;
        if (z.code < 100 || kleinste < 100 || groesste > 999)
            return false;
    }
    return true;
}
static_assert(codesPassenInDreiStellen(), "every scrambled code must have exactly three digits");

constexpr bool codesEindeutig()
{
    for (std::size_t i = 0; i < kTabelle.size(); ++i)
        for (std::size_t j = i + 1; j < kTabelle.size(); ++j) {
            if (kTabelle[i].zeichen == kTabelle[j].zeichen)
                return false;
            if (kTabelle[i].code == kTabelle[j].code && kTabelle[i].code != kLeerzeichencode)
                return false;
        }
    return true;
}
static_assert(codesEindeutig(), "one code per character, shared only by the blanks");

constexpr bool positionenInnerhalbFuenfZiffern()
{
    // These limits keep the key within digits 1 to 5 and at most two digits long, giving the 0..99
    // range that the check above assumes.
    for (const Ziffernfolge& f : kPositionen)
        if (f.erste < 1 || f.laenge < 1 || f.laenge > 2 || f.erste + f.laenge - 1 > 5)
            return false;
    return true;
}
static_assert(positionenInnerhalbFuenfZiffern(), "the key may use the first five digits only");

// The table by character (Latin-1 and the euro sign) and by code, so that a field's characters
// are looked up at once: backups carry millions of them.
constexpr int kKeinCode = -1;
constexpr char16_t kEuro = u'\u20AC';

constexpr std::array<int, 256> codesNachZeichen()
{
    std::array<int, 256> t{};
    for (int& c : t)
        c = kKeinCode;
    // The euro sign lies above 255 and is left out here; codeVon finds it through codeDesEuro.
    for (const Zeichen& z : kTabelle)
        if (z.zeichen < 256)
            t[z.zeichen] = z.code;
    return t;
}
constexpr std::array<int, 256> kCodes = codesNachZeichen();

constexpr int codeDesEuro()
{
    for (const Zeichen& z : kTabelle)
        if (z.zeichen == kEuro)
            return z.code;
    return kKeinCode;
}

constexpr std::array<char16_t, 1000> zeichenNachCodes()
{
    std::array<char16_t, 1000> t{};
    // The blank code is skipped here and then set to a space, so carriage return, line feed and
    // tab all decode as a space. Every unused entry stays 0, which zeichenVon turns into the null
    // character.
    for (const Zeichen& z : kTabelle)
        if (z.code != kLeerzeichencode)
            t[std::size_t(z.code)] = z.zeichen;
    t[kLeerzeichencode] = u' ';
    return t;
}
constexpr std::array<char16_t, 1000> kZeichen = zeichenNachCodes();

int codeVon(QChar ch)
{
    const char16_t u = ch.unicode();
    // Characters up to 255 come from the table and the euro from a scan; anything else gets
    // kKeinCode and travels raw.
    if (u < 256)
        return kCodes[u];
    return u == kEuro ? codeDesEuro() : kKeinCode;
}

// The null character for a code that no table character has.
QChar zeichenVon(int code)
{
    return code >= 0 && code < int(kZeichen.size()) ? QChar(kZeichen[std::size_t(code)]) : QChar();
}

bool istZiffer(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

} // namespace

std::optional<Feldschluessel> Feldschluessel::ausVereinsnummer(const QString& vereinsnummer)
{
    // Fewer than five characters, or a non-digit among the first five, gives no key; anything
    // after the fifth character is ignored.
    if (vereinsnummer.size() < 5)
        return std::nullopt;
    Feldschluessel s;
    for (int i = 0; i < 5; ++i) {
        if (!istZiffer(vereinsnummer[i]))
            return std::nullopt;
        s.m_ziffern[i] = vereinsnummer[i].unicode() - '0';
    }
    return s;
}

int Feldschluessel::positionsschluessel(int position) const
{
    // Positions past 21, or below 1, use the last entry. For club number 12345, position 1 reads
    // digits 2 and 3 as 23, position 2 reads digit 4 as 4, and position 30 reads digits 3 and 4 as
    // 34.
    const std::size_t eintrag = position >= 1 && position <= 21 ? std::size_t(position - 1) : kPositionen.size() - 1;
    const Ziffernfolge f = kPositionen[eintrag];
    int wert = 0;
    for (int i = 0; i < f.laenge; ++i)
        wert = wert * 10 + m_ziffern[std::size_t(f.erste - 1 + i)];
    return wert;
}

Startwertquelle zufallsStartwert()
{
    return [] { return int(QRandomGenerator::global()->bounded(9)); };
}

void VerschluesselAn(QString& ziel, const QString& StringUnverschluesselt, const Feldschluessel& schluessel,
                     const Startwertquelle& startwert)
{
    // An empty field appends nothing and draws no start value.
    if (StringUnverschluesselt.isEmpty())
        return;
    const int start = startwert ? startwert() : zufallsStartwert()();
    int ziffer = ((start % 9) + 9) % 9;
    const qsizetype n = StringUnverschluesselt.size();
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + n * 4);
    QChar* p = ziel.data() + vorher;
    for (qsizetype i = 0; i < n; ++i, p += 4) {
        // The digit cycles from 1 to 9. A start of 0 gives 1 for the first group; a start of 8
        // gives 9 and then 1. Raw groups advance it too.
        ziffer = ziffer % 9 + 1;
        const QChar ch = StringUnverschluesselt[i];
        const int code = codeVon(ch);
        if (code < 0) {
            p[0] = QLatin1Char('X');
            p[1] = ch;
            p[2] = p[3] = QLatin1Char('X');
            continue;
        }
        // Example: a code of 200, position key 23 and digit 1 give 200 + 23 + 31 + 13 = 267, so
        // the group is "1267".
        const int zahl = code + schluessel.positionsschluessel(int(i + 1)) + kSummand + kFaktor * ziffer;
        p[0] = QChar(char16_t(u'0' + ziffer));
        p[1] = QChar(char16_t(u'0' + zahl / 100));
        p[2] = QChar(char16_t(u'0' + zahl / 10 % 10));
        p[3] = QChar(char16_t(u'0' + zahl % 10));
    }
}

QString Verschluessel(const QString& StringUnverschluesselt, const Feldschluessel& schluessel,
                      const Startwertquelle& startwert)
{
    QString aus;
    VerschluesselAn(aus, StringUnverschluesselt, schluessel, startwert);
    return aus;
}

Entschluesselung entschluesseln(QStringView Stringverschluesselt, const Feldschluessel& schluessel)
{
    Entschluesselung e;
    const qsizetype n = Stringverschluesselt.size();
    e.text.reserve(n / 4);
    // Groups are counted from 1, raw ones included, just as the encoder counts positions.
    int position = 0;
    for (qsizetype i = 0; i < n; i += 4) {
        ++position;
        // A trailing fragment shorter than four characters ends decoding, with its position as the
        // faulty group; the text decoded so far is kept.
        if (n - i < 4) {
            e.fehlerhafteGruppe = position;
            return e;
        }
        const QChar* g = Stringverschluesselt.constData() + i;
        if (g[0] == QLatin1Char('X')) {
            // Only characters outside the table travel raw, always as X, the character, XX.
            if (g[2] != QLatin1Char('X') || g[3] != QLatin1Char('X') || codeVon(g[1]) >= 0) {
                e.fehlerhafteGruppe = position;
                return e;
            }
            e.text += g[1];
            continue;
        }
        // The encoder writes only digits 1 to 9 here, so a 0 marks a damaged group.
        if (g[0] < QLatin1Char('1') || g[0] > QLatin1Char('9') || !istZiffer(g[1]) || !istZiffer(g[2]) || !istZiffer(g[3])) {
            e.fehlerhafteGruppe = position;
            return e;
        }
        const int ziffer = g[0].unicode() - '0';
        const int zahl = (g[1].unicode() - '0') * 100 + (g[2].unicode() - '0') * 10 + (g[3].unicode() - '0');
        // Reverses the encoder: 267 − (23 + 31) − 13 gives 200 back.
        const int code = zahl - (schluessel.positionsschluessel(position) + kSummand) - kFaktor * ziffer;
        const QChar ch = zeichenVon(code);
        // A code that matches no character is counted and skipped, and decoding goes on.
        if (ch.isNull())
            ++e.unbekannteCodes;
        else
            e.text += ch;
    }
    return e;
}

QString Entschluessel(const QString& Stringverschluesselt, const Feldschluessel& schluessel)
{
    return entschluesseln(Stringverschluesselt, schluessel).text;
}

} // namespace sicherung
