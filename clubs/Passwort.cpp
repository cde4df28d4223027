#include "clubs/Passwort.h"

#include "platform/base/Win1252.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <openssl/crypto.h>

namespace passwort {

namespace {

// --- constants of the derived forms; the same in every installation, never to be changed:
// stored values of every club depend on them.

// No-password value: four numbers from the club number (start, length), three slices of the
// name's first six characters, and per position parity the multipliers of the four numbers,
// of the position and the addend.
struct Stelle { int start; int laenge; };
constexpr std::array<Stelle, 4> kNummerStellen = {{{0, 2}, {2, 1}, {3, 2}, {4, 1}}};
constexpr std::array<Stelle, 3> kNamensStuecke = {{{0, 3}, {1, 3}, {3, 3}}};
constexpr int kUngeradeA = 3, kUngeradeB = 5, kUngeradePos = 7, kUngeradeZu = 11;
constexpr int kGeradeC = 2, kGeradeD = 13, kGeradePos = 4, kGeradeZu = 29;

// Reversible form: two numbers of two digits from the club number; per position parity the
// multiple of the position and the addend. Every code 0..255 stays three digits up to 15
// characters (smallest shift 108, largest 465).
constexpr std::array<Stelle, 2> kUmkehrStellen = {{{0, 2}, {2, 2}}};
constexpr int kUmkehrUngeradePos = 7, kUmkehrUngeradeZu = 101;
constexpr int kUmkehrGeradePos = 11, kUmkehrGeradeZu = 113;

bool istZiffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The numbers at the fixed positions of the club number; nullopt when a position holds no digit.
template <std::size_t N>
std::optional<std::array<int, N>> nummernWerte(const QString& nummer, const std::array<Stelle, N>& stellen)
{
    std::array<int, N> werte{};
    for (std::size_t i = 0; i < N; ++i) {
        const Stelle s = stellen[i];
        if (nummer.size() < s.start + s.laenge)
            return std::nullopt;
        int v = 0;
        for (int k = s.start; k < s.start + s.laenge; ++k) {
            if (!istZiffer(nummer[k]))
                return std::nullopt;
            v = v * 10 + (nummer[k].unicode() - '0');
        }
        werte[i] = v;
    }
    return werte;
}

// The leading five characters must be digits, whatever the positions in use.
bool hatFuenfZiffern(const QString& nummer)
{
    if (nummer.size() < 5)
        return false;
    for (int i = 0; i < 5; ++i)
        if (!istZiffer(nummer[i]))
            return false;
    return true;
}

int umkehrVerschiebung(int position, int p1, int p2)
{
    return position % 2 == 1 ? p1 + p2 + position * kUmkehrUngeradePos + kUmkehrUngeradeZu
                             : p1 + p2 + position * kUmkehrGeradePos + kUmkehrGeradeZu;
}

} // namespace

std::optional<int> keinPasswortWert(const QString& vereinsname, const QString& vereinsnummer)
{
    if (!hatFuenfZiffern(vereinsnummer))
        return std::nullopt;
    const auto n = nummernWerte(vereinsnummer, kNummerStellen);
    if (!n)
        return std::nullopt;
    const QString kopf = vereinsname.left(6);
    QString text;
    for (const Stelle s : kNamensStuecke)
        text += kopf.mid(s.start, s.laenge);
    const QByteArray ansi = win1252::encode(text);
    int summe = 0;
    for (int i = 0; i < ansi.size(); ++i) {
        const int pos = i + 1;
        const int code = static_cast<unsigned char>(ansi[i]);
        const int term = pos % 2 == 1 ? (*n)[0] * kUngeradeA + (*n)[1] * kUngeradeB + pos * kUngeradePos + kUngeradeZu
                                      : (*n)[2] * kGeradeC + (*n)[3] * kGeradeD + pos * kGeradePos + kGeradeZu;
        summe += code + term;
    }
    return summe;
}

bool ohnePasswort(const QString& gespeichert, const QString& vereinsname, const QString& vereinsnummer)
{
    const auto wert = keinPasswortWert(vereinsname, vereinsnummer);
    return wert && gespeichert == QString::number(*wert);
}

std::optional<QString> umkehrbarVerschluesseln(const QString& passwort, const QString& vereinsnummer)
{
    if (!hatFuenfZiffern(vereinsnummer))
        return std::nullopt;
    const auto p = nummernWerte(vereinsnummer, kUmkehrStellen);
    if (!p)
        return std::nullopt;
    const QByteArray ansi = win1252::encode(passwort);
    QString out;
    for (int i = 0; i < ansi.size(); ++i) {
        const int code = static_cast<unsigned char>(ansi[i]);
        out += QString::number(code + umkehrVerschiebung(i + 1, (*p)[0], (*p)[1]));
    }
    return out;
}

int umkehrbarPruefen(const QString& eingabe, const QString& gespeichert, const QString& vereinsnummer)
{
    if (gespeichert.isEmpty() || gespeichert.size() % 3 != 0 || !hatFuenfZiffern(vereinsnummer))
        return 0;
    const auto p = nummernWerte(vereinsnummer, kUmkehrStellen);
    if (!p)
        return 0;
    QByteArray dekodiert;
    for (int i = 0; i < gespeichert.size(); i += 3) {
        int v = 0;
        for (int k = i; k < i + 3; ++k) {
            if (!istZiffer(gespeichert[k]))
                return 0;
            v = v * 10 + (gespeichert[k].unicode() - '0');
        }
        const int code = v - umkehrVerschiebung(i / 3 + 1, (*p)[0], (*p)[1]);
        if (code < 0 || code > 255)
            return 0;
        dekodiert.append(static_cast<char>(code));
    }
    const QByteArray typed = win1252::encode(eingabe);
    if (typed.size() != dekodiert.size())
        return 0;
    return CRYPTO_memcmp(typed.constData(), dekodiert.constData(), typed.size()) == 0 ? 1 : 0;
}

bool pruefen(const QString& eingabe, const QString& gespeichert, const QString& vereinsnummer)
{
    if (istEinwegWert(gespeichert))
        return einwegPruefen(eingabe, gespeichert);
    return umkehrbarPruefen(eingabe, gespeichert, vereinsnummer) == 1;
}

bool mussErneuertWerden(const QString& gespeichert)
{
    return !gespeichert.isEmpty() && !istEinwegWert(gespeichert);
}

int laenge(const QString& passwort)
{
    return static_cast<int>(passwort.toUcs4().size());
}

Bremse& anmeldebremse()
{
    static Bremse bremse;
    return bremse;
}

} // namespace passwort
