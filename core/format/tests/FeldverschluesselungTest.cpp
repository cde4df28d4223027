/*
 * Tests field scrambling: a key built from the first five digits of a club number, Verschluessel
 * turning each character into a four-character group, and Entschluessel or entschluesseln turning
 * groups back into text. Each group starts with a rotating digit, or with X when the character is
 * sent raw. A Startwertquelle chooses where that digit starts. The helper fest pins it, so the
 * output can be checked exactly. Broken groups and unknown codes come back in an Entschluesselung,
 * which reports the first bad group and a count of skipped codes.
 */
#include "core/format/Feldverschluesselung.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace sicherung;

namespace {

// Dereferences the optional without a check, so pass only numbers that start with five ASCII
// digits.
Feldschluessel schluessel(const char* nummer) { return *Feldschluessel::ausVereinsnummer(QString::fromLatin1(nummer)); }

// A start source that always returns the same value, so each scrambled text in these tests is
// repeatable.
Startwertquelle fest(int wert)
{
    return [wert] { return wert; };
}

} // namespace

TEST(Feldschluessel, NeedsFiveLeadingDigits)
{
    struct Fall { const char* nummer; bool gibtSchluessel; };
    // A key exists only when the first five characters are ASCII digits, and anything after them
    // is ignored. A leading space, a space among the five, or fewer than five characters gives no
    // key.
    const Fall faelle[] = {
        {"12345", true}, {"123456", true}, {"1234567890", true}, {"00000", true}, {"12345abc", true},
        {"", false}, {"1234", false}, {"1234a", false}, {"a2345", false}, {" 12345", false}, {"12 45", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Feldschluessel::ausVereinsnummer(QString::fromLatin1(f.nummer)).has_value(), f.gibtSchluessel) << f.nummer;
    // Full-width digits are digits to Unicode but not to the key.
    EXPECT_FALSE(Feldschluessel::ausVereinsnummer(QStringLiteral("1234\uFF15")).has_value());
}

TEST(Feldschluessel, DependsOnTheFirstFiveDigitsOnly)
{
    const Feldschluessel a = schluessel("1234567"), b = schluessel("1234599");
    // Both numbers share "12345", so every position key must match and stay within 0 to 99.
    // Positions up to 40 also cover the range beyond 21.
    for (int p = 1; p <= 40; ++p) {
        EXPECT_EQ(a.positionsschluessel(p), b.positionsschluessel(p)) << p;
        EXPECT_GE(a.positionsschluessel(p), 0);
        EXPECT_LE(a.positionsschluessel(p), 99);
    }
    const QString text = QStringLiteral("Ein Text, der über einundzwanzig Zeichen lang ist");
    // Because the two keys are equal, text scrambled with one comes back with the other, even past
    // position 21.
    EXPECT_EQ(Entschluessel(Verschluessel(text, a), b), text);
}

TEST(Feldverschluesselung, ComesBackAsItWent)
{
    struct Fall { QString text; QString zurueck; };
    const Fall faelle[] = {
        {QString(), QString()},
        {QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
         QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")},
        {QStringLiteral("a|b||"), QStringLiteral("a|b||")},
        {QStringLiteral("ÄÖÜäöü"), QStringLiteral("ÄÖÜäöü")},
        {QStringLiteral("Straße ß"), QStringLiteral("Straße ß")},
        {QStringLiteral("1.234,56 € (netto) 19% + 5/3 - x; y: z & w"), QStringLiteral("1.234,56 € (netto) 19% + 5/3 - x; y: z & w")},
        {QStringLiteral("@#!?\"'*=<>_~[]{}\\§°µé"), QStringLiteral("@#!?\"'*=<>_~[]{}\\§°µé")},
        {QStringLiteral("XX X XXXX"), QStringLiteral("XX X XXXX")},
        // Line breaks and tabs come back as one space each.
        {QStringLiteral("Zeile 1\r\nZeile 2\nZeile\t3\r"), QStringLiteral("Zeile 1  Zeile 2 Zeile 3 ")},
        // Positions beyond 21 use the default entry.
        {QStringLiteral("Übernahme aus alter Version, Beiträge für Übungsleiter 2024"),
         QStringLiteral("Übernahme aus alter Version, Beiträge für Übungsleiter 2024")},
    };
    const Feldschluessel s = schluessel("23456");
    for (const Fall& f : faelle)
        for (int start = 0; start < 9; ++start) {
            const QString v = Verschluessel(f.text, s, fest(start));
            // Every input character becomes exactly four output characters, so an empty text stays
            // empty.
            EXPECT_EQ(v.size(), f.text.size() * 4) << f.text.toStdString();
            // Scrambled text sits inside "|"-separated record lines, so it must never contain the
            // separator or a line break.
            EXPECT_FALSE(v.contains(QLatin1Char('|')) || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')))
                << v.toStdString();
            // A group opens with its rotating digit or with the X marker of a raw character.
            EXPECT_TRUE(v.isEmpty() || v[0].isDigit() || v[0] == QLatin1Char('X')) << v.toStdString();
            EXPECT_EQ(Entschluessel(v, s), f.zurueck) << f.text.toStdString() << " start " << start;
        }
}

TEST(Feldverschluesselung, LengthIsFourPerCharacter)
{
    const Feldschluessel s = schluessel("12345");
    EXPECT_EQ(Verschluessel(QString(), s), QString());
    EXPECT_EQ(Verschluessel(QStringLiteral("x"), s).size(), 4);
    EXPECT_EQ(Verschluessel(QString(30, QLatin1Char('m')), s).size(), 120);
    // U+00DF (ß) is outside the table and travels raw, yet it still takes four characters.
    EXPECT_EQ(Verschluessel(QString(30, QChar(0x00DF)), s).size(), 120);
}

TEST(Feldverschluesselung, CharactersOutsideTheTableTravelRaw)
{
    const QString v = Verschluessel(QStringLiteral("aßb"), schluessel("12345"), fest(0));
    // The second group, at offset 4, is the X marker, then the raw ß, then two X as padding.
    EXPECT_EQ(v.mid(4, 4), QStringLiteral("XßXX"));
}

TEST(Feldverschluesselung, RotatingDigitStartsAfterTheDrawnValueAndWrapsAfterNine)
{
    const Feldschluessel s = schluessel("12345");
    const QString text = QStringLiteral("Kassenbuß ab");  // the raw ß turns the digit too
    auto ziffern = [&](int start) {
        const QString v = Verschluessel(text, s, fest(start));
        QString d;
        for (int i = 0; i < v.size(); i += 4)
            d += v[i];
        return d;
    };
    // With start 0 the digits run 1 to 8 over "Kassenbu". The ß takes the 9 as a raw X, and the
    // digit wraps to 1, 2, 3 for " ab", skipping 0. Start 8 begins at 9 and start 4 begins at 5.
    EXPECT_EQ(ziffern(0), QStringLiteral("12345678X123"));
    EXPECT_EQ(ziffern(8), QStringLiteral("91234567X912"));
    EXPECT_EQ(ziffern(4), QStringLiteral("56789123X567"));
}

TEST(Feldverschluesselung, TwoScramblingsDifferAndBothComeBack)
{
    const Feldschluessel s = schluessel("12345");
    const QString text = QStringLiteral("Mitgliedsbeitrag");
    // Start values 2 and 5 give different digits, so the texts differ, yet both come back to the
    // same plain text.
    const QString a = Verschluessel(text, s, fest(2));
    const QString b = Verschluessel(text, s, fest(5));
    EXPECT_NE(a, b);
    EXPECT_EQ(Entschluessel(a, s), text);
    EXPECT_EQ(Entschluessel(b, s), text);

    // The real source draws different start values over a few calls.
    QSet<QString> gesehen;
    // No fest here, so the default source picks the start. Forty calls must give more than one
    // distinct result.
    for (int i = 0; i < 40; ++i)
        gesehen.insert(Verschluessel(text, s));
    EXPECT_GT(gesehen.size(), 1);
    for (const QString& v : gesehen)
        EXPECT_EQ(Entschluessel(v, s), text);
}

// Files written once must stay readable: the constants may never change.
TEST(Feldverschluesselung, ScrambledFormIsFixed)
{
    const Feldschluessel s = schluessel("12345");
    // Fixed expected output for start 0. It covers an umlaut, the separator, a raw ß, the euro
    // sign and positions past 21.
    EXPECT_EQ(Verschluessel(QStringLiteral("Aä|ß €; 0123456789012345678"), s, fest(0)),
              QStringLiteral("159627873722XßXX56056314742686409426158623563853431156266624739288919699134225883402485553536639767084379934"));
}

TEST(Feldverschluesselung, AnotherClubGetsOtherText)
{
    const QString text = QStringLiteral("12345");
    const QString v = Verschluessel(text, schluessel("12345"), fest(3));
    for (const char* andere : {"54321", "12346", "22345", "99999"}) {
        // A wrong key still yields well-formed groups, so no group is reported broken. Only the
        // text comes out different.
        const Entschluesselung e = entschluesseln(v, schluessel(andere));
        EXPECT_EQ(e.fehlerhafteGruppe, 0) << andere;
        EXPECT_NE(e.text, text) << andere;
    }
}

TEST(Feldverschluesselung, BrokenGroupsAreReported)
{
    const Feldschluessel s = schluessel("12345");
    const QString gut = Verschluessel(QStringLiteral("abc"), s, fest(0));
    struct Fall { QString eingabe; int gruppe; QString text; };
    // Groups are counted from 1, and the returned text is everything decoded before the bad group.
    // Cutting at 10 characters leaves the third group short, so "ab" remains. A letter where a
    // digit belongs, the digit 0, a table character sent raw, or padding other than X each break
    // their group.
    const Fall faelle[] = {
        {gut, 0, QStringLiteral("abc")},
        {gut.left(10), 3, QStringLiteral("ab")},                      // cut inside the third group
        {gut.left(4) + QStringLiteral("1a23") + gut.mid(8), 2, QStringLiteral("a")},
        {QStringLiteral("0123"), 1, QString()},                        // digit 0 is never written
        {gut.left(4) + QStringLiteral("XaXX"), 2, QStringLiteral("a")}, // a table character sent raw
        {gut.left(4) + QStringLiteral("XßX!"), 2, QStringLiteral("a")},
        {QStringLiteral("XßXX") + gut.mid(4), 0, QStringLiteral("ßbc")},
        {QStringLiteral("-123"), 1, QString()},
    };
    for (const Fall& f : faelle) {
        const Entschluesselung e = entschluesseln(f.eingabe, s);
        EXPECT_EQ(e.fehlerhafteGruppe, f.gruppe) << f.eingabe.toStdString();
        EXPECT_EQ(e.text, f.text) << f.eingabe.toStdString();
        // The plain Entschluessel returns the same partial text as entschluesseln.
        EXPECT_EQ(Entschluessel(f.eingabe, s), f.text);
    }
}

TEST(Feldverschluesselung, UnknownCodesAddNothing)
{
    const Feldschluessel s = schluessel("12345");
    // 1999 decodes to a code far above the table with any key.
    const Entschluesselung e = entschluesseln(Verschluessel(QStringLiteral("ab"), s, fest(0)) + QStringLiteral("1999"), s);
    // An unknown code is not a broken group. It is counted and skipped, and the text keeps "ab".
    EXPECT_EQ(e.fehlerhafteGruppe, 0);
    EXPECT_EQ(e.unbekannteCodes, 1);
    EXPECT_EQ(e.text, QStringLiteral("ab"));
    // vollstaendig is false here even though no group is broken, because one code was skipped.
    EXPECT_FALSE(e.vollstaendig());
}
