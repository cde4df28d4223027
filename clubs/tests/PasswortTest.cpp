/*
 * Pins the password module's rules: the no-password value that marks an unprotected club, the
 * reversible form and its check, the salted one-way form that carries its own cost, the choice
 * between the forms, character counting, and the growing wait after failed tries. Most tests loop
 * over a fixed table of inputs and expected results and stream the input into the failure message,
 * so a failing row names itself. One-way values use cost 1, except where the default cost itself
 * is checked.
 */
#include "clubs/Passwort.h"

#include <gtest/gtest.h>

using namespace passwort;
using namespace std::chrono_literals;

namespace {

// The lowest cost keeps the hashes of the tests quick; the check reads the cost from the value.
constexpr int Billig = 1;

// The stored values of every installation depend on these numbers: they must never change.
TEST(KeinPasswortWert, StaysTheSameInEveryInstallation)
{
    // The expected numbers are pinned as they are; an empty name still yields a value, which is 0
    // here.
    struct Fall { const char* name; const char* nummer; int wert; };
    const Fall faelle[] = {
        {"Turnverein Kleinstadt", "12345", 2286},
        {"Gartenfreunde e.V.", "987654", 3787},
        {"Ab", "100000", 408},
        {"", "55555", 0},
        {"Müllerchor", "0012345678", 2019},
    };
    // ASSERT stops the test at the first case without a value, before *w is read.
    for (const Fall& f : faelle) {
        const auto w = keinPasswortWert(QString::fromUtf8(f.name), QString::fromLatin1(f.nummer));
        ASSERT_TRUE(w.has_value()) << f.name;
        EXPECT_EQ(*w, f.wert) << f.name;
    }
}

// Refused cases: an empty number, four digits, a letter inside the first five, a leading blank,
// and no digits at all. Digits beyond the fifth are allowed, as "0012345678" in the table above
// shows.
TEST(KeinPasswortWert, NeedsFiveLeadingDigits)
{
    for (const char* nummer : {"", "1234", "12a45", " 12345", "abcdef"})
        EXPECT_FALSE(keinPasswortWert(QStringLiteral("Verein"), QString::fromLatin1(nummer)).has_value()) << nummer;
    EXPECT_TRUE(keinPasswortWert(QStringLiteral("Verein"), QStringLiteral("12345")).has_value());
}

// "Schachclub" and "Schachclub Nord" share their first six characters, "Schach", so they give the
// same value, while "Kegelclub" differs inside those six.
TEST(KeinPasswortWert, DependsOnNameAndNumber)
{
    const int a = *keinPasswortWert(QStringLiteral("Schachclub"), QStringLiteral("12345"));
    EXPECT_NE(a, *keinPasswortWert(QStringLiteral("Kegelclub"), QStringLiteral("12345")));
    EXPECT_NE(a, *keinPasswortWert(QStringLiteral("Schachclub"), QStringLiteral("12346")));
    // only the first six characters of the name count
    EXPECT_EQ(a, *keinPasswortWert(QStringLiteral("Schachclub Nord"), QStringLiteral("12345")));
}

// The stored text must equal the decimal form of the value exactly: an extra trailing digit, an
// empty text or the value of another club name all count as protected.
TEST(OhnePasswort, OnlyTheExactNoPasswordValueCounts)
{
    const QString name = QStringLiteral("Turnverein Kleinstadt");
    const QString nr = QStringLiteral("12345");
    const QString kein = QString::number(*keinPasswortWert(name, nr));
    EXPECT_TRUE(ohnePasswort(kein, name, nr));
    EXPECT_FALSE(ohnePasswort(kein + QLatin1Char('0'), name, nr));
    EXPECT_FALSE(ohnePasswort(QString(), name, nr));
    EXPECT_FALSE(ohnePasswort(kein, QStringLiteral("Anderer Verein"), nr));
    // a number the value cannot be formed of makes every club protected
    EXPECT_FALSE(ohnePasswort(QStringLiteral("0"), QString(), QStringLiteral("12")));
}

// Characters alternate between 0xFF and 0x01 and the password grows from 1 to 15 characters. Each
// length must encode to exactly 3 digits per character and check back with result 1.
TEST(Umkehrbar, EveryCharacterGivesThreeDigitsUpToFifteen)
{
    const QString nummer = QStringLiteral("99999");
    QString pw;
    for (int n = 1; n <= 15; ++n) {
        pw += QChar(n % 2 ? 0xFF : 0x01); // the extremes of the code page
        const auto v = umkehrbarVerschluesseln(pw, nummer);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->size(), 3 * n);
        EXPECT_EQ(umkehrbarPruefen(pw, *v, nummer), 1) << n;
    }
    const auto v0 = umkehrbarVerschluesseln(QStringLiteral("Aa"), QStringLiteral("00000"));
    EXPECT_EQ(*v0, QStringLiteral("173232")); // 65 + 7 + 101, 97 + 22 + 113
}

// umkehrbarPruefen returns 1 for a match and 0 otherwise. Changed case, a missing or extra
// character, another club number, a truncated or non-digit stored text and a too-short number all
// give 0.
TEST(Umkehrbar, CheckMatchesOnlyTheSamePasswordAndNumber)
{
    const QString nr = QStringLiteral("4711081");
    const QString gespeichert = *umkehrbarVerschluesseln(QStringLiteral("Geheimnis"), nr);
    struct Fall { QString eingabe; QString gespeichert; QString nummer; int erwartet; };
    const Fall faelle[] = {
        {QStringLiteral("Geheimnis"), gespeichert, nr, 1},
        {QStringLiteral("geheimnis"), gespeichert, nr, 0},
        {QStringLiteral("Geheimni"), gespeichert, nr, 0},
        {QStringLiteral("Geheimnis!"), gespeichert, nr, 0},
        {QStringLiteral("Geheimnis"), gespeichert, QStringLiteral("4712081"), 0},
        {QString(), QString(), nr, 0},                                  // empty matches nothing
        {QStringLiteral("Geheimnis"), gespeichert.left(gespeichert.size() - 1), nr, 0},
        {QStringLiteral("Geheimnis"), gespeichert.left(3) + QStringLiteral("1a2"), nr, 0},
        {QStringLiteral("x"), QStringLiteral("000"), nr, 0},            // decodes below 0
        {QStringLiteral("Geheimnis"), gespeichert, QStringLiteral("47"), 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(umkehrbarPruefen(f.eingabe, f.gespeichert, f.nummer), f.erwartet) << f.eingabe.toStdString() << " / " << f.gespeichert.toStdString();
}

// For cost 1 the value is 49 characters long. It holds the marker 'P', four hex cost digits
// ("0001"), the 16 salt characters read by the later tests at mid(5, 16), and 28 further
// characters.
TEST(Einweg, LayoutCarriesCostSaltAndHashInFiftyCharacters)
{
    const QString v = einwegWert(QStringLiteral("Kassenwart1"), Billig);
    ASSERT_EQ(v.size(), 49);
    EXPECT_EQ(v[0], QLatin1Char('P'));
    EXPECT_EQ(v.mid(1, 4), QStringLiteral("0001"));
    // Only uppercase hex is accepted from index 1 on, so a lowercase digit would fail here.
    for (int i = 1; i < v.size(); ++i)
        EXPECT_TRUE(v[i].isDigit() || (v[i] >= QLatin1Char('A') && v[i] <= QLatin1Char('F'))) << i;
    EXPECT_TRUE(istEinwegWert(v));
    // A freshly made one-way value needs no renewal, even at the lowest cost.
    EXPECT_FALSE(mussErneuertWerden(v));
}

// The cost field is read as hex; a cost of 600, for example, would appear as "0258".
TEST(Einweg, DefaultCostIsAtLeastSixHundredThousand)
{
    EXPECT_GE(StandardKostenTausend, 600);
    const QString v = einwegWert(QStringLiteral("abcde"));
    EXPECT_EQ(v.mid(1, 4).toInt(nullptr, 16), StandardKostenTausend);
    EXPECT_TRUE(einwegPruefen(QStringLiteral("abcde"), v));
}

// Each value gets its own salt, so two values of one password differ, yet both check. The check is
// case-sensitive, and an empty input never matches.
TEST(Einweg, SamePasswordTwiceGivesTwoValuesThatBothCheck)
{
    const QString pw = QStringLiteral("Vereinskasse");
    const QString a = einwegWert(pw, Billig);
    const QString b = einwegWert(pw, Billig);
    EXPECT_NE(a, b);
    EXPECT_NE(a.mid(5, 16), b.mid(5, 16)); // new salt each time
    EXPECT_TRUE(einwegPruefen(pw, a));
    EXPECT_TRUE(einwegPruefen(pw, b));
    EXPECT_FALSE(einwegPruefen(QStringLiteral("vereinskasse"), a));
    EXPECT_FALSE(einwegPruefen(QString(), a));
}

// The umlaut and the euro sign put non-ASCII text through the hash. Only the cost field is edited,
// so a failed check shows that the cost is read from the stored value.
TEST(Einweg, CostFromTheValueIsUsedForTheCheck)
{
    const QString pw = QStringLiteral("Grünkohl€");
    const QString zwei = einwegWert(pw, 2);
    EXPECT_EQ(zwei.mid(1, 4), QStringLiteral("0002"));
    EXPECT_TRUE(einwegPruefen(pw, zwei));
    // the same salt and hash read with another cost no longer match
    QString andereKosten = zwei;
    andereKosten.replace(1, 4, QStringLiteral("0001"));
    EXPECT_FALSE(einwegPruefen(pw, andereKosten));
}

// The malformed values are one character short, one too long, a non-hex 'G' at index 20 (the last
// salt character), a zero cost, the marker alone, and an empty text.
TEST(Einweg, MalformedValuesMatchNothing)
{
    const QString pw = QStringLiteral("Kassenwart1");
    const QString v = einwegWert(pw, Billig);
    QString nichtHex = v;
    nichtHex[20] = QLatin1Char('G');
    QString ohneKosten = v;
    ohneKosten.replace(1, 4, QStringLiteral("0000"));
    for (const QString& falsch : {v.left(48), v + QLatin1Char('0'), nichtHex, ohneKosten, QStringLiteral("P"), QString()})
        EXPECT_FALSE(einwegPruefen(pw, falsch)) << falsch.toStdString();
}

// The one-way value starts with 'P', while the reversible value is all digits. pruefen is given
// the club number so that the reversible form can be checked. Only the reversible value needs
// renewal, and an empty value does not.
TEST(Pruefen, ChoosesTheFormByTheMarker)
{
    const QString nr = QStringLiteral("123456");
    const QString einweg = einwegWert(QStringLiteral("Sommerfest"), Billig);
    const QString alt = *umkehrbarVerschluesseln(QStringLiteral("Sommerfest"), nr);
    EXPECT_TRUE(pruefen(QStringLiteral("Sommerfest"), einweg, nr));
    EXPECT_TRUE(pruefen(QStringLiteral("Sommerfest"), alt, nr));
    EXPECT_FALSE(pruefen(QStringLiteral("Winterfest"), einweg, nr));
    EXPECT_FALSE(pruefen(QStringLiteral("Winterfest"), alt, nr));
    EXPECT_FALSE(pruefen(QString(), QString(), nr));
    EXPECT_TRUE(mussErneuertWerden(alt));
    EXPECT_FALSE(mussErneuertWerden(QString()));
}

// "äöü€ß" has 5 characters, and the key emoji takes two UTF-16 code units but counts as one, so
// "🔑abcd" gives 5.
TEST(Laenge, CountsCharactersNotCodeUnits)
{
    EXPECT_EQ(laenge(QStringLiteral("abcd")), 4);
    EXPECT_EQ(laenge(QStringLiteral("äöü€ß")), 5);
    EXPECT_EQ(laenge(QString::fromUtf8("\xF0\x9F\x94\x91" "abcd")), 5); // a key emoji is one character
}

// The wait is 0 with no failure, then doubles from 1 for each further failure: 1, 2, 4, 8, 16.
// From the sixth failure on it is held at 30, where doubling would give 32.
TEST(Bremse, WaitGrowsToThirtySeconds)
{
    const std::pair<int, int> faelle[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 16}, {6, 30}, {7, 30}, {50, 30}};
    for (auto [n, s] : faelle)
        EXPECT_EQ(Bremse::wartezeitNach(n).count(), s) << n;
}

// The time points are fixed at 1000 s past the clock's epoch, so no real time passes. The wait
// counts from the last failure: three failures at t0+5s leave 4000 ms, and erfolg resets the count
// so the next failure waits only 1000 ms again.
TEST(Bremse, NextTryWaitsForTheRestAndSuccessStartsOver)
{
    Bremse b;
    const auto t0 = Bremse::Uhr::time_point{} + 1000s;
    EXPECT_EQ(b.restzeit(t0), 0ms);
    b.fehlversuch(t0);
    EXPECT_EQ(b.restzeit(t0), 1000ms);
    EXPECT_EQ(b.restzeit(t0 + 400ms), 600ms);
    EXPECT_EQ(b.restzeit(t0 + 1s), 0ms);
    b.fehlversuch(t0 + 5s);
    b.fehlversuch(t0 + 5s);
    EXPECT_EQ(b.fehlversuche(), 3);
    EXPECT_EQ(b.restzeit(t0 + 5s), 4000ms);
    b.erfolg();
    EXPECT_EQ(b.restzeit(t0 + 5s), 0ms);
    b.fehlversuch(t0 + 6s);
    EXPECT_EQ(b.restzeit(t0 + 6s), 1000ms);
}

} // namespace
