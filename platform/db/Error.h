#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Thrown on a programming error in the use of the layer (an unknown field or parameter, a
// value set outside edit or insert state, a value that does not convert). Failures of the
// engine are never thrown: they are returned and described by lastError().
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
