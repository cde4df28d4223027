/*
 * Turns the typed rows of a backup into their field texts, one text per field in file order,
 * before any scrambling. Each wertetexte overload lists its row's columns and hands each value to
 * a werttext function by kind: integers, cents and share hundredths, stamp dates and times,
 * booking dates, and the reserve columns. The stamp functions share one rule through gesetzt: a
 * date at or before 30.12.1899 writes an empty date and an empty time.
 */
#include "core/format/Sicherungssaetze.h"

#include "platform/base/Formate.h"

#include <algorithm>
#include <cmath>

namespace sicherung {

// Example: 12.125f is held exactly, so h is 1212.5, which rounds to 1212, the even neighbour.
Anteil Anteil::ausFloat(float prozent)
{
    // A float times 100 is exact in a double (24 + 7 bits), so the halves are true halves and
    // nearbyint's default mode rounds them to even.
    const double h = std::nearbyint(double(prozent) * 100.0);
    // NaN and infinite input make h non-finite. Finite values beyond the int32 range are clamped
    // before the cast, because the cast alone would be undefined for them.
    if (!std::isfinite(h))
        return Anteil();
    return Anteil(qint32(std::clamp(h, double(INT32_MIN), double(INT32_MAX))));
}

namespace {

// The mark for an unset date. Stamp dates at or before it count as unset, and booking and reserve
// dates without a valid value are written as it.
const QDate kTagNull(1899, 12, 30);

// False for nullopt, for an invalid date and for any date up to and including 30.12.1899, so
// 31.12.1899 is the first set date.
bool gesetzt(const std::optional<QDate>& d) { return d && d->isValid() && *d > kTagNull; }

// Shortest decimal form of a count of hundredths: "12,5", "-7", "0".
QString hundertstelText(std::int64_t h)
{
    const bool negativ = h < 0;
    // Negates through h + 1 so that the smallest int64 does not overflow; a is the magnitude.
    const std::uint64_t a = negativ ? std::uint64_t(-(h + 1)) + 1 : std::uint64_t(h);
    // Example: -1250 gives a = 1250, s = "-12" and rest 50, whose trailing zero is dropped to give
    // "-12,5". -5 gives "-0" and rest 5, so "-0,05".
    QString s = (negativ ? QStringLiteral("-") : QString()) + QString::number(a / 100);
    const unsigned rest = unsigned(a % 100);
    if (rest == 0)
        return s;
    // A rest that ends in zero prints one digit; any other rest prints two digits padded with a
    // zero. So 3333 gives "33,33" and 7 gives "0,07".
    if (rest % 10 == 0)
        return s + QLatin1Char(',') + QString::number(rest / 10);
    return s + QLatin1Char(',') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace werttext {

QString ganzzahl(qint32 wert) { return QString::number(wert); }

QString betrag(Money wert) { return hundertstelText(wert.cents()); }

QString anteil(Anteil wert) { return hundertstelText(wert.hundertstel()); }

QString stempelDatum(const std::optional<QDate>& datum)
{
    return gesetzt(datum) ? formats::formatDate(*datum) : QString();
}

QString stempelZeit(const std::optional<QDate>& datum, const std::optional<QTime>& zeit, Zeitform form)
{
    // No time is written without a set date, even when a time is present, and none is written when
    // the time is missing.
    if (!gesetzt(datum) || !zeit)
        return QString();
    // Sekunden writes the seconds; Minuten leaves the form to formats::formatTime.
    return form == Zeitform::Sekunden ? zeit->toString(QStringLiteral("HH:mm:ss")) : formats::formatTime(*zeit);
}

QString buchungsdatum(const QDate& datum)
{
    // An invalid booking date is written as 30.12.1899, so this field is never empty.
    return formats::formatDate(datum.isValid() ? datum : kTagNull);
}

QString reservedatum(const std::optional<QDate>& datum)
{
    // Unlike stempelDatum, a valid date before 30.12.1899 is written as it is; only nullopt and
    // invalid dates become the mark.
    return formats::formatDate(datum && datum->isValid() ? *datum : kTagNull);
}

QString reservezahl(float wert)
{
    // Fifteen significant digits. Large or tiny values such as 1e20 keep the exponent form, and
    // only the decimal point is turned into a comma.
    QString s = QString::number(double(wert), 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace werttext

using namespace werttext;

// The position of each text is its field's place in the record, so reordering any of these lists
// changes the file format. This list's length matches kFelderStamm.
QStringList wertetexte(const VereinStammZeile& z, Zeitform form)
{
    return {
        z.VEREINSNUMMER, z.VEREINSNAME, z.VERSION, z.VERSION_RES, z.GELADEN,
        ganzzahl(z.AKT_JAHR), ganzzahl(z.AKT_FINKO), z.AKT_SORT,
        z.AN_VORNAME, z.AN_NACHNAME, z.AN_STRASSE, z.AN_PLZ, z.AN_ORT, z.AN_TEL, z.AN_MOBIL, z.AN_EMAIL,
        z.STEUERNUMMER,
        z.ANGELEGT_VON, stempelDatum(z.ANGELEGT_DATUM), stempelZeit(z.ANGELEGT_DATUM, z.ANGELEGT_ZEIT, form),
        z.GEAENDERT_VON, stempelDatum(z.GEAENDERT_DATUM), stempelZeit(z.GEAENDERT_DATUM, z.GEAENDERT_ZEIT, form),
        z.DEFCHAR1, z.DEFCHAR2, z.DEFCHAR3, z.DEFCHAR4, z.DEFCHAR5,
        reservezahl(z.DEFFLOAT1), reservezahl(z.DEFFLOAT2), reservezahl(z.DEFFLOAT3), reservezahl(z.DEFFLOAT4),
        reservezahl(z.DEFFLOAT5),
        reservedatum(z.DEFFDATE1), reservedatum(z.DEFFDATE2), reservedatum(z.DEFFDATE3),
        ganzzahl(z.DEFINTEGER1), ganzzahl(z.DEFINTEGER2), ganzzahl(z.DEFINTEGER3),
    };
}

QStringList wertetexte(const KontenplanZeile& z, Zeitform form)
{
    return {
        ganzzahl(z.KONTONUMMER), z.KONTENBEZEICHNUNG, z.VEREINSBEREICH_LANG, z.VEREINSBEREICH_KURZ,
        z.ANZAHL_BEREICHE, z.STATUS,
        z.ANGELEGT_VON, stempelDatum(z.ANGELEGT_DATUM), stempelZeit(z.ANGELEGT_DATUM, z.ANGELEGT_ZEIT, form),
        z.GEAENDERT_VON, stempelDatum(z.GEAENDERT_DATUM), stempelZeit(z.GEAENDERT_DATUM, z.GEAENDERT_ZEIT, form),
    };
}

// An unset STORNOSCHLUESSEL is written as 0, the same text as a key of 0.
QStringList wertetexte(const BuchungZeile& z, Zeitform form)
{
    return {
        ganzzahl(z.BELEGNUMMER), buchungsdatum(z.DATUM), betrag(z.BETRAG), z.BEMERKUNG,
        ganzzahl(z.FINANZKONTONUMMER), z.FINANZKONTO_BEZEICHNUNG,
        ganzzahl(z.GEGENKONTONUMMER), z.GEGENKONTOBEZEICHNUNG,
        anteil(z.I_ANTEIL), betrag(z.I_BETRAG), anteil(z.W_ANTEIL), betrag(z.W_BETRAG),
        anteil(z.Z_ANTEIL), betrag(z.Z_BETRAG), anteil(z.V_ANTEIL), betrag(z.V_BETRAG),
        ganzzahl(z.FINGEGENKTO),
        z.ANGELEGT_VON, stempelDatum(z.ANGELEGT_DATUM), stempelZeit(z.ANGELEGT_DATUM, z.ANGELEGT_ZEIT, form),
        z.GEAENDERT_VON, stempelDatum(z.GEAENDERT_DATUM), stempelZeit(z.GEAENDERT_DATUM, z.GEAENDERT_ZEIT, form),
        z.FESTGESCHRIEBEN_VON, stempelDatum(z.FESTGESCHRIEBEN_DATUM),
        stempelZeit(z.FESTGESCHRIEBEN_DATUM, z.FESTGESCHRIEBEN_ZEIT, form),
        ganzzahl(z.STORNOSCHLUESSEL.value_or(0)),
    };
}

// The time of the stamp comes from ANGELEGT_UM, as this row has no ANGELEGT_ZEIT.
QStringList wertetexte(const AuditLogZeile& z, Zeitform form)
{
    return {
        z.TABELLENNAME, z.STATUS,
        z.FELDNAME1, z.FELDINHALT1, z.FELDNAME2, z.FELDINHALT2, z.FELDNAME3, z.FELDINHALT3,
        z.FELDNAME4, z.FELDINHALT4, z.FELDNAME5, z.FELDINHALT5,
        z.ANGELEGT_VON, stempelDatum(z.ANGELEGT_DATUM), stempelZeit(z.ANGELEGT_DATUM, z.ANGELEGT_UM, form),
    };
}

} // namespace sicherung
