// The login brake against guessing a secret.
#pragma once

#include <chrono>

namespace einweg {

// Failed tries of a secret (password, access code) make the next try wait: 1, 2, 4 ...
// seconds, at most 30. A success starts over.
class Bremse {
public:
    using Uhr = std::chrono::steady_clock;

    static std::chrono::seconds wartezeitNach(int fehlversuche);

    // How long the next try still has to wait at the moment jetzt.
    std::chrono::milliseconds restzeit(Uhr::time_point jetzt) const;
    void fehlversuch(Uhr::time_point jetzt);
    void erfolg();
    int fehlversuche() const { return m_fehlversuche; }

private:
    int m_fehlversuche = 0;
    Uhr::time_point m_frei{};
};

} // namespace einweg
