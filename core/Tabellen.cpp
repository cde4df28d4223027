/*
 * Expands the column macros of Tabellen.h into the field lists and the money-column names, so each
 * list follows its macro's order exactly.
 */
#include "core/Tabellen.h"

// #col turns the column token into the field name; every expansion ends in a comma, which a braced
// list accepts after its last element.
#define QOR_FIELD_DEF(col, type, size, req) db::FieldDef{QStringLiteral(#col), db::FieldType::type, size, req},
#define QOR_NAME(col) QStringLiteral(#col),

namespace tabellen {

std::vector<db::FieldDef> vereinStamm() { return {QOR_COLUMNS_VEREIN_STAMM(QOR_FIELD_DEF)}; }
std::vector<db::FieldDef> kontenplanVorlage() { return {QOR_COLUMNS_KONTENPLAN_VORLAGE(QOR_FIELD_DEF)}; }
std::vector<db::FieldDef> kontenplanLive() { return {QOR_COLUMNS_KONTENPLAN_LIVE(QOR_FIELD_DEF)}; }
std::vector<db::FieldDef> buchungen() { return {QOR_COLUMNS_BUCHUNGEN(QOR_FIELD_DEF)}; }
std::vector<db::FieldDef> auditlog() { return {QOR_COLUMNS_AUDITLOG(QOR_FIELD_DEF)}; }
QStringList geldspaltenBuchungen() { return {QOR_MONEY_COLUMNS_BUCHUNGEN(QOR_NAME)}; }

} // namespace tabellen
