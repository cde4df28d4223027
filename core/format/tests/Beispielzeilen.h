// Test support: rows of the backup format for the backup file tests and the fuzzer's seeds.
#pragma once

#include "core/format/Sicherungsdatei.h"

// Rows with every carried column set to a value that a faulty field mapping would swap or
// lose: no two columns of a row share a value.
namespace beispiel {

using namespace sicherung;

// Dereferences the parse result, so the text must be an amount that Money::parse accepts.
inline Money euro(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

inline VereinStammZeile stamm(const QString& nummer = QStringLiteral("12345"))
{
    VereinStammZeile z;
    z.VEREINSNUMMER = nummer;
    // Umlauts, ß, & and | check that field texts carry such characters through writing and
    // reading.
    z.VEREINSNAME = QStringLiteral("Schützenverein Grün-Weiß Hölle & Co. | e.V.");
    z.VERSION = QStringLiteral("R1");
    z.VERSION_RES = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f6");
    z.GELADEN = QStringLiteral("X");
    z.AKT_JAHR = 2024;
    z.AKT_FINKO = 101;
    z.AKT_SORT = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
    z.AN_VORNAME = QStringLiteral("Jürgen");
    z.AN_NACHNAME = QStringLiteral("Öztürk-Maßmann");
    z.AN_STRASSE = QStringLiteral("Am Ölberg 7a");
    z.AN_PLZ = QStringLiteral("29614");
    z.AN_ORT = QStringLiteral("Soltau");
    z.AN_TEL = QStringLiteral("05191 / 12 34");
    z.AN_MOBIL = QStringLiteral("+49 171 555");
    z.AN_EMAIL = QStringLiteral("kasse@verein-soltau.de");
    z.STEUERNUMMER = QStringLiteral("24/123/45678");
    z.ANGELEGT_VON = QStringLiteral("Erstregistrierung");
    z.ANGELEGT_DATUM = QDate(2019, 1, 2);
    z.ANGELEGT_ZEIT = QTime(8, 5);
    z.GEAENDERT_VON = QStringLiteral("Kassenwart");
    z.GEAENDERT_DATUM = QDate(2024, 3, 14);
    z.GEAENDERT_ZEIT = QTime(18, 5);
    z.DEFCHAR1 = QStringLiteral("01.01.2024 bis 31.12.2024");
    z.DEFCHAR2 = QStringLiteral("zwei");
    z.DEFCHAR3 = QStringLiteral("drei");
    z.DEFCHAR4 = QStringLiteral("vier");
    z.DEFCHAR5 = QStringLiteral("fünf");
    // 0.1f has no exact float value, so reservezahl writes it with 15 digits. 1e20f takes the
    // exponent form, and 1.17549435e-38f is the smallest normal float.
    z.DEFFLOAT1 = 0.1f;
    z.DEFFLOAT2 = -2.5f;
    z.DEFFLOAT3 = 1e20f;
    z.DEFFLOAT4 = 3.0f;
    z.DEFFLOAT5 = 1.17549435e-38f;
    z.DEFFDATE1 = QDate(2000, 2, 29);
    // The first date after the unset mark, so it is written and read back as set. DEFFDATE3 below
    // is written as 30.12.1899.
    z.DEFFDATE2 = QDate(1899, 12, 31);
    z.DEFFDATE3 = std::nullopt;
    z.DEFINTEGER1 = -1;
    // The int32 extremes. The minimum is spelled -2147483647 - 1 because the literal 2147483648
    // does not fit in an int.
    z.DEFINTEGER2 = 2147483647;
    z.DEFINTEGER3 = -2147483647 - 1;
    return z;
}

inline KontenplanZeile konto(qint32 nummer, const QString& name, const QString& kurz)
{
    KontenplanZeile z;
    z.KONTONUMMER = nummer;
    z.KONTENBEZEICHNUNG = name;
    // Numbers below 200 get the Finanzkonto area and the status "nicht eröffnet"; all others get
    // an empty status.
    z.VEREINSBEREICH_LANG = nummer < 200 ? QStringLiteral("Finanzkonto") : QStringLiteral("Einnahmen Vermögensverw.");
    z.VEREINSBEREICH_KURZ = kurz;
    z.ANZAHL_BEREICHE = QStringLiteral("4");
    z.STATUS = nummer < 200 ? QStringLiteral("nicht eröffnet") : QString();
    z.ANGELEGT_VON = QStringLiteral("Anna");
    z.ANGELEGT_DATUM = QDate(2023, 1, 3);
    z.ANGELEGT_ZEIT = QTime(9, 7);
    // In this table GEAENDERT_VON carries the fiscal-year start month, hence a month name.
    z.GEAENDERT_VON = QStringLiteral("Oktober");
    z.GEAENDERT_DATUM = QDate(2023, 11, 30);
    z.GEAENDERT_ZEIT = QTime(23, 59);
    return z;
}

inline BuchungZeile buchung(qint32 beleg, const char* betrag)
{
    BuchungZeile z;
    z.BELEGNUMMER = beleg;
    z.DATUM = QDate(2023, 10, 1);
    z.BETRAG = euro(betrag);
    z.BEMERKUNG = QStringLiteral("Beitrag Müller | März; 100%");
    z.FINANZKONTONUMMER = 101;
    z.FINANZKONTO_BEZEICHNUNG = QStringLiteral("Girokonto Sparkasse");
    z.GEGENKONTONUMMER = 210;
    z.GEGENKONTOBEZEICHNUNG = QStringLiteral("Mitgliedsbeiträge");
    // The four shares, 40, 33,33, 12,5 and 14,17 percent, add up to 100. They cover the three
    // forms anteil writes: no decimals, two decimals, and one decimal after a dropped zero.
    z.I_ANTEIL = Anteil::ausProzent(40);
    z.I_BETRAG = euro("400,01");
    z.W_ANTEIL = Anteil::ausHundertsteln(3333);
    // The amounts likewise: "333,3" comes back as "333,3", "-125" has no decimals, and "0,07"
    // keeps its leading zero.
    z.W_BETRAG = euro("333,3");
    z.Z_ANTEIL = Anteil::ausHundertsteln(1250);
    z.Z_BETRAG = euro("-125");
    z.V_ANTEIL = Anteil::ausHundertsteln(1417);
    z.V_BETRAG = euro("0,07");
    z.FINGEGENKTO = 4711;
    z.ANGELEGT_VON = QStringLiteral("Anna");
    z.ANGELEGT_DATUM = QDate(2023, 10, 2);
    z.ANGELEGT_ZEIT = QTime(10, 11);
    z.GEAENDERT_VON = QStringLiteral("Bernd");
    z.GEAENDERT_DATUM = QDate(2023, 10, 3);
    z.GEAENDERT_ZEIT = QTime(12, 13);
    z.FESTGESCHRIEBEN_VON = QStringLiteral("System");
    z.FESTGESCHRIEBEN_DATUM = QDate(2024, 1, 4);
    z.FESTGESCHRIEBEN_ZEIT = QTime(14, 15);
    // Set on every booking here; inhalt clears it on one row to cover the unset case.
    z.STORNOSCHLUESSEL = 815;
    return z;
}

inline AuditLogZeile protokoll(const QString& status, const QString& konto, const QString& name)
{
    AuditLogZeile z;
    z.TABELLENNAME = QStringLiteral("KONTENPLAN_LIVE");
    z.STATUS = status;
    z.FELDNAME1 = QStringLiteral("Kontonummer");
    z.FELDINHALT1 = konto;
    z.FELDNAME2 = QStringLiteral("Kontenbezeichnung");
    z.FELDINHALT2 = name;
    z.FELDNAME3 = QStringLiteral("n3");
    z.FELDINHALT3 = QStringLiteral("i3");
    z.FELDNAME4 = QStringLiteral("n4");
    z.FELDINHALT4 = QStringLiteral("i4");
    z.FELDNAME5 = QStringLiteral("n5");
    z.FELDINHALT5 = QStringLiteral("i5");
    z.ANGELEGT_VON = QStringLiteral("Anna");
    z.ANGELEGT_DATUM = QDate(2023, 5, 6);
    z.ANGELEGT_UM = QTime(7, 8);
    return z;
}

// Two years, newest first as the main program writes them; 2022 has its own rows.
inline Sicherungsinhalt inhalt(const QString& nummer = QStringLiteral("12345"))
{
    Sicherungsinhalt s;
    s.version = QStringLiteral("3570");
    s.zeitpunkt = QDateTime(QDate(2024, 3, 14), QTime(18, 5, 42));
    s.stamm = stamm(nummer);

    Sicherungsjahr j23;
    j23.jahr = 2023;
    j23.kontenplan = {konto(101, QStringLiteral("Girokonto Sparkasse"), QStringLiteral("F")),
                      konto(210, QStringLiteral("Mitgliedsbeiträge"), QStringLiteral("V")),
                      konto(999, QStringLiteral("Kontoeröffnung"), QStringLiteral("S"))};
    // Beleg 101001 with -0,05 becomes the row without commit stamp and cancel key, cleared below.
    // 9999999999,99 is a large amount with cents.
    j23.buchungen = {buchung(1, "1000,01"), buchung(101001, "-0,05"), buchung(3, "9999999999,99")};
    // Cleared so that this row is written with storno 0 and an empty commit date and time.
    j23.buchungen[1].STORNOSCHLUESSEL.reset();
    j23.buchungen[1].FESTGESCHRIEBEN_VON.clear();
    j23.buchungen[1].FESTGESCHRIEBEN_DATUM.reset();
    j23.buchungen[1].FESTGESCHRIEBEN_ZEIT.reset();
    j23.auditlog = {protokoll(QStringLiteral("Neues Konto angelegt"), QStringLiteral("210"), QStringLiteral("Mitgliedsbeiträge"))};

    Sicherungsjahr j22;
    j22.jahr = 2022;
    j22.kontenplan = {konto(102, QStringLiteral("Kasse"), QStringLiteral("F"))};
    j22.buchungen = {buchung(7, "12,5")};
    j22.auditlog = {protokoll(QStringLiteral("Konto gelöscht"), QStringLiteral("299"), QStringLiteral("Alt"))};

    // 2023 before 2022, newest first; the order of years in the file follows this list.
    s.jahre = {j23, j22};
    return s;
}

// Start values 0, 1, 2, ... so that a file comes out the same on every run.
inline Startwertquelle zaehler()
{
    // Shared, so that every copy of the returned function counts on one counter. The values run 0
    // to 8 and then repeat.
    auto n = std::make_shared<int>(0);
    return [n] { return (*n)++ % 9; };
}

} // namespace beispiel
