// What counts as a user name. The club choice, the club creation and every stamp take it from here.
#pragma once

#include <QString>

namespace benutzername {

// A name of nothing but blanks is no name: the club choice refuses it like an empty one, and
// no stamp carries it.
inline bool fehlt(const QString& name) { return name.trimmed().isEmpty(); }

} // namespace benutzername
