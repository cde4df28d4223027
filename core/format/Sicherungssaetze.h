// The rows of the backup format, shared by the main program and the converter.
#pragma once

#include "platform/base/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The rows that a backup file carries, typed, with the members named after their columns so
// that the restore and the writers map them onto the database one to one; and the value texts
// the fields are formed from.
namespace sicherung {

// An area share in hundredths of a percent. The program books whole percentages; converted
// old bookings may carry two decimals.
class Anteil {
public:
    constexpr Anteil() = default;
    static constexpr Anteil ausProzent(int prozent) { return Anteil(prozent * 100); }
    static constexpr Anteil ausHundertsteln(qint32 hundertstel) { return Anteil(hundertstel); }
    // The stored 32-bit float rounded to two decimals, half to even (a value that is no number
    // gives 0; the database holds none).
    static Anteil ausFloat(float prozent);
    constexpr qint32 hundertstel() const { return m_hundertstel; }
    float alsFloat() const { return float(m_hundertstel) / 100.0f; }
    constexpr auto operator<=>(const Anteil&) const = default;

private:
    constexpr explicit Anteil(qint32 h) : m_hundertstel(h) {}
    qint32 m_hundertstel = 0;
};

// A stamp's date counts as set when it lies after 30.12.1899; the time is written only with a
// set date. Integer columns that are NULL are passed as 0, as the file does not tell them apart.

struct VereinStammZeile {
    QString VEREINSNUMMER;
    QString VEREINSNAME;
    QString VERSION;
    QString VERSION_RES;
    QString GELADEN;
    qint32 AKT_JAHR = 0;
    qint32 AKT_FINKO = 0;
    QString AKT_SORT;
    QString AN_VORNAME;
    QString AN_NACHNAME;
    QString AN_STRASSE;
    QString AN_PLZ;
    QString AN_ORT;
    QString AN_TEL;
    QString AN_MOBIL;
    QString AN_EMAIL;
    QString STEUERNUMMER;
    QString ANGELEGT_VON;
    std::optional<QDate> ANGELEGT_DATUM;
    std::optional<QTime> ANGELEGT_ZEIT;
    QString GEAENDERT_VON;
    std::optional<QDate> GEAENDERT_DATUM;
    std::optional<QTime> GEAENDERT_ZEIT;
    QString DEFCHAR1, DEFCHAR2, DEFCHAR3, DEFCHAR4, DEFCHAR5;
    float DEFFLOAT1 = 0, DEFFLOAT2 = 0, DEFFLOAT3 = 0, DEFFLOAT4 = 0, DEFFLOAT5 = 0;
    // Unset is written as 30.12.1899 and read back as unset.
    std::optional<QDate> DEFFDATE1, DEFFDATE2, DEFFDATE3;
    qint32 DEFINTEGER1 = 0, DEFINTEGER2 = 0, DEFINTEGER3 = 0;

    bool operator==(const VereinStammZeile&) const = default;
};

struct KontenplanZeile {
    qint32 KONTONUMMER = 0;
    QString KONTENBEZEICHNUNG;
    QString VEREINSBEREICH_LANG;
    QString VEREINSBEREICH_KURZ;
    QString ANZAHL_BEREICHE;
    QString STATUS;
    QString ANGELEGT_VON;
    std::optional<QDate> ANGELEGT_DATUM;
    std::optional<QTime> ANGELEGT_ZEIT;
    QString GEAENDERT_VON;   // the fiscal-year start month in this table
    std::optional<QDate> GEAENDERT_DATUM;
    std::optional<QTime> GEAENDERT_ZEIT;

    bool operator==(const KontenplanZeile&) const = default;
};

struct BuchungZeile {
    qint32 BELEGNUMMER = 0;
    QDate DATUM;   // an invalid date is written as 30.12.1899
    Money BETRAG;
    QString BEMERKUNG;
    qint32 FINANZKONTONUMMER = 0;
    QString FINANZKONTO_BEZEICHNUNG;
    qint32 GEGENKONTONUMMER = 0;
    QString GEGENKONTOBEZEICHNUNG;
    Anteil I_ANTEIL;
    Money I_BETRAG;
    Anteil W_ANTEIL;
    Money W_BETRAG;
    Anteil Z_ANTEIL;
    Money Z_BETRAG;
    Anteil V_ANTEIL;
    Money V_BETRAG;
    qint32 FINGEGENKTO = 0;
    QString ANGELEGT_VON;
    std::optional<QDate> ANGELEGT_DATUM;
    std::optional<QTime> ANGELEGT_ZEIT;
    QString GEAENDERT_VON;
    std::optional<QDate> GEAENDERT_DATUM;
    std::optional<QTime> GEAENDERT_ZEIT;
    QString FESTGESCHRIEBEN_VON;
    std::optional<QDate> FESTGESCHRIEBEN_DATUM;
    std::optional<QTime> FESTGESCHRIEBEN_ZEIT;
    // Unset on ordinary rows; written as 0, and only a value above 0 is read back as set.
    std::optional<qint32> STORNOSCHLUESSEL;

    bool operator==(const BuchungZeile&) const = default;
};

struct AuditLogZeile {
    QString TABELLENNAME;
    QString STATUS;
    QString FELDNAME1, FELDINHALT1;
    QString FELDNAME2, FELDINHALT2;
    QString FELDNAME3, FELDINHALT3;
    QString FELDNAME4, FELDINHALT4;
    QString FELDNAME5, FELDINHALT5;
    QString ANGELEGT_VON;
    std::optional<QDate> ANGELEGT_DATUM;
    std::optional<QTime> ANGELEGT_UM;

    bool operator==(const AuditLogZeile&) const = default;
};

// Stamp times: the main program writes hours and minutes; the converter keeps the seconds,
// which every reader accepts.
enum class Zeitform { Minuten, Sekunden };

// The value texts, before scrambling.
namespace werttext {

QString ganzzahl(qint32 wert);                                // "-7"
QString betrag(Money wert);                                   // cents, half to even: "1234,56", "12,5", "0"
QString anteil(Anteil wert);                                  // "100", "33,33"
QString stempelDatum(const std::optional<QDate>& datum);      // "14.03.2024", or empty when unset
QString stempelZeit(const std::optional<QDate>& datum, const std::optional<QTime>& zeit,
                    Zeitform form = Zeitform::Minuten);               // "18:05" or "18:05:42"
QString buchungsdatum(const QDate& datum);                    // always a date
QString reservedatum(const std::optional<QDate>& datum);      // unset: "30.12.1899"
QString reservezahl(float wert);                              // up to 15 significant digits: "0,100000001490116"

} // namespace werttext

// The value texts of a record, one per field in file order (39, 12, 27 and 15 of them).
QStringList wertetexte(const VereinStammZeile& z, Zeitform form = Zeitform::Minuten);
QStringList wertetexte(const KontenplanZeile& z, Zeitform form = Zeitform::Minuten);
QStringList wertetexte(const BuchungZeile& z, Zeitform form = Zeitform::Minuten);
QStringList wertetexte(const AuditLogZeile& z, Zeitform form = Zeitform::Minuten);

inline constexpr int kFelderStamm = 39;
inline constexpr int kFelderKontenplan = 12;
inline constexpr int kFelderBuchung = 27;
inline constexpr int kFelderAuditLog = 15;

} // namespace sicherung
