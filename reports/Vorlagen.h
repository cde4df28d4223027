// Which template file each report uses.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The thirty report templates of the template folder. A selector token names its template
// with "X" in the place of the area digit: "4" for a club on four areas, else "2".
namespace vorlagen {

inline const QString Leer = QStringLiteral("leer.fr3");
inline const QString Kontenplan = QStringLiteral("Kontenplan.fr3");
inline const QString Hauptbuch = QStringLiteral("Hauptbuch.fr3");
inline const QString Vermoegen = QStringLiteral("Abschluss_Vermoegen.fr3");

// "Abschluss_GuV_4.fr3" or "Abschluss_GuV_2.fr3".
QString GuV(bool vierBereiche);

// The file name of the template of one of the sixteen selector tokens; nullopt for any other text.
std::optional<QString> nachToken(const QString& token, bool vierBereiche);

// Every file name, in the order of the catalogue.
const QStringList& alle();

} // namespace vorlagen
