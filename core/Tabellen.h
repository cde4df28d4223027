// The table layout of the database in one place, for the shared queries, the backup and the tests.
#pragma once

#include "platform/db/Field.h"

#include <vector>

// The columns of the five tables, in table order, as the shared queries define their fields.
// X(column, type, size, required)
#define QOR_COLUMNS_VEREIN_STAMM(X) \
    X(VEREINSNUMMER, String, 10, true) \
    X(VERSION, String, 50, false) /* NOT NULL in the table; its one value is the empty text */ \
    X(VERSION_RES, String, 50, true) \
    X(GELADEN, String, 1, false) \
    X(AKT_JAHR, Integer, 0, false) \
    X(AKT_FINKO, Integer, 0, false) \
    X(AKT_SORT, String, 50, false) \
    X(AN_VORNAME, String, 50, false) \
    X(AN_NACHNAME, String, 50, false) \
    X(AN_STRASSE, String, 50, false) \
    X(AN_PLZ, String, 10, false) \
    X(AN_ORT, String, 50, false) \
    X(AN_TEL, String, 30, false) \
    X(AN_MOBIL, String, 30, false) \
    X(AN_EMAIL, String, 50, false) \
    X(STEUERNUMMER, String, 50, false) \
    X(ANGELEGT_VON, String, 50, false) \
    X(ANGELEGT_DATUM, Date, 0, false) \
    X(ANGELEGT_ZEIT, Time, 0, false) \
    X(GEAENDERT_VON, String, 50, false) \
    X(GEAENDERT_DATUM, Date, 0, false) \
    X(GEAENDERT_ZEIT, Time, 0, false) \
    X(DEFCHAR1, String, 50, false) \
    X(DEFCHAR2, String, 50, false) \
    X(DEFCHAR3, String, 50, false) \
    X(DEFCHAR4, String, 50, false) \
    X(DEFCHAR5, String, 50, false) \
    X(DEFFLOAT1, Single, 0, false) \
    X(DEFFLOAT2, Single, 0, false) \
    X(DEFFLOAT3, Single, 0, false) \
    X(DEFFLOAT4, Single, 0, false) \
    X(DEFFLOAT5, Single, 0, false) \
    X(DEFFDATE1, Date, 0, false) \
    X(DEFFDATE2, Date, 0, false) \
    X(DEFFDATE3, Date, 0, false) \
    X(DEFINTEGER1, Integer, 0, false) \
    X(DEFINTEGER2, Integer, 0, false) \
    X(DEFINTEGER3, Integer, 0, false) \
    X(GESPERRT, String, 1, false) \
    X(VEREINSNAME, String, 70, false)

// Seven columns, all required. The six after SCHLUESSEL carry, in order, the six fields of a
// template-file row (club type, number of areas, account number, account name, long and short
// area); VEREINSBEREICH_KURZ holds one character. The count column is spelled
// ANZAHL_VEREINSBERICHE, and that exact name serves as the field name and, in the data module, as
// part of the bound member's name.
#define QOR_COLUMNS_KONTENPLAN_VORLAGE(X) \
    X(SCHLUESSEL, Integer, 0, true) \
    X(VEREINSART, String, 30, true) \
    X(ANZAHL_VEREINSBERICHE, Integer, 0, true) \
    X(KONTONUMMER, Integer, 0, true) \
    X(KONTENBEZEICHNUNG, String, 30, true) \
    X(VEREINSBEREICH_LANG, String, 25, true) \
    X(VEREINSBEREICH_KURZ, String, 1, true)

// Live chart rows add club number and year to the template's account fields. The area count
// ANZAHL_BEREICHE is a one-character string here but an Integer in the template.
// VEREINSBEREICH_LANG may be empty here though it is required there. The data module's insert
// handler fills SCHLUESSEL, VEREINSNUMMER, the ANGELEGT_ fields and GEAENDERT_VON.
#define QOR_COLUMNS_KONTENPLAN_LIVE(X) \
    X(SCHLUESSEL, Integer, 0, true) \
    X(VEREINSNUMMER, String, 10, true) \
    X(JAHR, Integer, 0, true) \
    X(KONTONUMMER, Integer, 0, true) \
    X(KONTENBEZEICHNUNG, String, 30, true) \
    X(VEREINSBEREICH_LANG, String, 25, false) \
    X(VEREINSBEREICH_KURZ, String, 1, true) \
    X(ANZAHL_BEREICHE, String, 1, true) \
    X(STATUS, String, 15, false) \
    X(ANGELEGT_VON, String, 50, false) \
    X(ANGELEGT_DATUM, Date, 0, false) \
    X(ANGELEGT_ZEIT, Time, 0, false) \
    X(GEAENDERT_VON, String, 50, false) \
    X(GEAENDERT_DATUM, Date, 0, false) \
    X(GEAENDERT_ZEIT, Time, 0, false)

// Only SCHLUESSEL is required. After 26 leading columns come the twenty money columns, in exactly
// the order of QOR_MONEY_COLUMNS_BUCHUNGEN. VERSION is typed Money too but is not in that list, so
// geldspaltenBuchungen leaves it out. The share columns run I, W, Z, V, while the money groups run
// I, V, W, Z. BEMERKUNG is this table's one FixedChar column.
#define QOR_COLUMNS_BUCHUNGEN(X) \
    X(SCHLUESSEL, Integer, 0, true) \
    X(JAHR, Integer, 0, false) \
    X(VEREINSNUMMER, String, 10, false) \
    X(BELEGNUMMER, Integer, 0, false) \
    X(DATUM, Date, 0, false) \
    X(BEMERKUNG, FixedChar, 30, false) \
    X(FINANZKONTONUMMER, Integer, 0, false) \
    X(FINANZKONTO_BEZEICHNUNG, String, 30, false) \
    X(GEGENKONTONUMMER, Integer, 0, false) \
    X(GEGENKONTOBEZEICHNUNG, String, 30, false) \
    X(I_ANTEIL, Single, 0, false) \
    X(W_ANTEIL, Single, 0, false) \
    X(Z_ANTEIL, Single, 0, false) \
    X(V_ANTEIL, Single, 0, false) \
    X(FINGEGENKTO, Integer, 0, false) \
    X(ANGELEGT_VON, String, 50, false) \
    X(ANGELEGT_DATUM, Date, 0, false) \
    X(ANGELEGT_ZEIT, Time, 0, false) \
    X(GEAENDERT_VON, String, 50, false) \
    X(GEAENDERT_DATUM, Date, 0, false) \
    X(GEAENDERT_ZEIT, Time, 0, false) \
    X(FESTGESCHRIEBEN_VON, String, 50, false) \
    X(FESTGESCHRIEBEN_DATUM, Date, 0, false) \
    X(FESTGESCHRIEBEN_ZEIT, Time, 0, false) \
    X(STORNOSCHLUESSEL, Integer, 0, false) \
    X(VERSION, Money, 0, false) \
    X(BETRAG, Money, 0, false) \
    X(BETRAG_EINNAHMEN, Money, 0, false) \
    X(BETRAG_AUSGABEN, Money, 0, false) \
    X(I_BETRAG, Money, 0, false) \
    X(I_BETRAG_EINNAHMEN, Money, 0, false) \
    X(I_BETRAG_AUSGABEN, Money, 0, false) \
    X(V_BETRAG, Money, 0, false) \
    X(V_BETRAG_EINNAHMEN, Money, 0, false) \
    X(V_BETRAG_AUSGABEN, Money, 0, false) \
    X(W_BETRAG, Money, 0, false) \
    X(W_BETRAG_EINNAHMEN, Money, 0, false) \
    X(W_BETRAG_AUSGABEN, Money, 0, false) \
    X(Z_BETRAG, Money, 0, false) \
    X(Z_BETRAG_EINNAHMEN, Money, 0, false) \
    X(Z_BETRAG_AUSGABEN, Money, 0, false) \
    X(TOT_LINE, Money, 0, false) \
    X(TOT_TOTAL, Money, 0, false) \
    X(BETRAG_UMBUCHUNG, Money, 0, false) \
    X(BETRAG_EROEFFNUNG, Money, 0, false) \
    X(BETRAG_ZUWACHS, Money, 0, false)

// Columns stand in table order, which puts FELDNAME6 before FELDINHALT5 and has no FELDINHALT6.
// Here the club column is VEREINNUMMER and the time column ANGELEGT_UM, unlike the other tables.
// The data module's change-log writer fills pairs 1 and 2 only.
#define QOR_COLUMNS_AUDITLOG(X) \
    X(SCHLUESSEL, Integer, 0, true) \
    X(TABELLENNAME, String, 50, false) \
    X(STATUS, String, 30, false) \
    X(VEREINNUMMER, String, 10, false) \
    X(JAHR, Integer, 0, false) \
    X(FELDNAME1, String, 30, false) \
    X(FELDINHALT1, String, 50, false) \
    X(FELDNAME2, String, 30, false) \
    X(FELDINHALT2, String, 50, false) \
    X(FELDNAME3, String, 30, false) \
    X(FELDINHALT3, String, 50, false) \
    X(FELDNAME4, String, 30, false) \
    X(FELDINHALT4, String, 50, false) \
    X(FELDNAME5, String, 30, false) \
    X(FELDNAME6, String, 30, false) \
    X(FELDINHALT5, String, 50, false) \
    X(ANGELEGT_VON, String, 50, false) \
    X(ANGELEGT_DATUM, Date, 0, false) \
    X(ANGELEGT_UM, Time, 0, false)

// The money columns of the bookings, in the order the money-column conversion takes them.
#define QOR_MONEY_COLUMNS_BUCHUNGEN(X) \
    X(BETRAG) X(BETRAG_EINNAHMEN) X(BETRAG_AUSGABEN) \
    X(I_BETRAG) X(I_BETRAG_EINNAHMEN) X(I_BETRAG_AUSGABEN) \
    X(V_BETRAG) X(V_BETRAG_EINNAHMEN) X(V_BETRAG_AUSGABEN) \
    X(W_BETRAG) X(W_BETRAG_EINNAHMEN) X(W_BETRAG_AUSGABEN) \
    X(Z_BETRAG) X(Z_BETRAG_EINNAHMEN) X(Z_BETRAG_AUSGABEN) \
    X(TOT_LINE) X(TOT_TOTAL) X(BETRAG_UMBUCHUNG) X(BETRAG_EROEFFNUNG) X(BETRAG_ZUWACHS)

namespace tabellen {

// Each call builds a new vector from its column macro, so the field order is the macro order. The
// data module hands these to defineFields and then looks fields up by the same names. In the club
// master, VEREINSNUMMER and VERSION_RES are the only required columns.
std::vector<db::FieldDef> vereinStamm();
std::vector<db::FieldDef> kontenplanVorlage();
std::vector<db::FieldDef> kontenplanLive();
std::vector<db::FieldDef> buchungen();
std::vector<db::FieldDef> auditlog();
// The twenty money columns of the bookings in conversion order.
QStringList geldspaltenBuchungen();

} // namespace tabellen
