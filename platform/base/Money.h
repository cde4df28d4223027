#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// An amount of money in ten-thousandths of a euro: the database's DECIMAL(14,4) as a scaled
// integer. Never goes through double; rounding to cents is half to even on the integer.
class Money {
public:
    // The scale: four decimals, ten thousand raw units to the euro, a hundred to the cent.
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kScale = 10000;
    static constexpr std::int64_t kCentsPerEuro = 100;
    static constexpr std::int64_t kRawPerCent = kScale / kCentsPerEuro;

    constexpr Money() = default;

    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * kRawPerCent); }
    static constexpr Money fromEuros(std::int64_t euros) { return Money(euros * kScale); }
    constexpr std::int64_t raw() const { return m_raw; }

    // Whole cents, rounded half to even.
    std::int64_t cents() const;
    Money roundedToCents() const { return fromCents(cents()); }
    bool isWholeCents() const { return m_raw % kRawPerCent == 0; }
    // Whole euros, rounded half to even like the cents: the one rounding of amounts.
    std::int64_t euros() const;
    bool isWholeEuros() const { return m_raw % kScale == 0; }

    // this * num / den, rounded half to even to cents (an area amount is amount * percent / 100).
    Money mulDivToCents(std::int64_t num, std::int64_t den) const;

    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    constexpr Money& operator+=(Money o) { m_raw += o.m_raw; return *this; }
    constexpr Money& operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

    // German text with two decimals: "1.234,56" (thousands point) or "1234,56" (without).
    QString toString(bool thousands = true) const;
    // German text with all four stored decimals, without thousands point: "1234,5600".
    QString toString4() const;

    // Reads German text ("1.234,56", "-12,5", "12", " 7,00 "): digits, at most one decimal comma,
    // thousands points only between groups of three before the comma, an optional leading sign.
    // Every typed decimal counts: the value is rounded half to even to `decimals` places (2 or 4).
    static std::optional<Money> parse(const QString& text, int decimals = kDecimals);
    // An amount as the user types it into an amount field: what parse reads (also the form the
    // program shows, "1.234,56"), or with a minus at the very end ("12,5-" is -12,50). Rounded
    // half to even to cents on the exact decimal ("0,545" gives 0,54).
    static std::optional<Money> parseEingabe(const QString& text);

    // The shortest German form: decimal comma, no thousands point, no trailing zeros
    // ("12,5" for 12,50, "0" for zero, "-5" for -5,00).
    QString toKurzform() const;

private:
    constexpr explicit Money(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

// Division of a by b (b > 0), rounded half to even.
std::int64_t divRoundHalfEven(__int128 a, std::int64_t b);
