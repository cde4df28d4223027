#include "core/Kontext.h"

namespace Sortierungen {
bool gueltig(const QString& s) { return s == Schluessel || s == Beleg || s == Datum; }
QString oderStandard(const QString& s) { return gueltig(s) ? s : Standard; }
} // namespace Sortierungen
