// The program's name for file headers and window titles.
#pragma once

#include <QString>

// How the program names itself where a file or window says who made it.
namespace programm {

inline const QString kName = QStringLiteral("QOR Kassenlotse");

} // namespace programm
