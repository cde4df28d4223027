// The return value of every operation, so that no failure goes unseen by the window.
#pragma once

#include <QString>

// The outcome of an operation: success, or the German message for the user that says what
// failed and why (with the engine's reason). The window shows it through the message service.
class [[nodiscard]] Ergebnis {
public:
    Ergebnis() = default;
    static Ergebnis Fehler(const QString& meldung)
    {
        Ergebnis e;
        e.m_ok = false;
        e.m_meldung = meldung;
        return e;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString& meldung() const { return m_meldung; }

private:
    bool m_ok = true;
    QString m_meldung;
};
