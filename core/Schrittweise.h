// Statements over many rows in parts, so that long work can stop between two of them.
#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace schrittweise {

// Asks weiter whether to go on, and keeps a stop once it was asked for, so that the work can
// tell a stop from a failure of a step that stopped.
class Fortgang {
public:
    explicit Fortgang(std::function<bool()> weiter) : m_weiter(std::move(weiter)) {}
    Fortgang(const Fortgang&) = delete;
    Fortgang& operator=(const Fortgang&) = delete;
    bool operator()()
    {
        if (!m_gestoppt && m_weiter && !m_weiter())
            m_gestoppt = true;
        return !m_gestoppt;
    }
    bool gestoppt() const { return m_gestoppt; }
    // The question for the steps below; the object must outlive it.
    std::function<bool()> frage() { return [this] { return (*this)(); }; }

private:
    std::function<bool()> m_weiter;
    bool m_gestoppt = false;
};

using Werte = std::vector<std::pair<QString, db::Value>>;

// Runs anweisung ("DELETE FROM T" or "UPDATE T SET ...", without WHERE) on the rows of tabelle
// that meet bedingung, in parts of a few thousand rows in the order of their keys
// (SCHLUESSEL), asking weiter before each part and while the keys are read. werte holds the
// parameters of both. Inside a Transaction scope all parts are one change. false when a part
// failed (h.lastError() says why) or weiter answered false.
bool ausfuehren(db::Query& h, const QString& tabelle, const QString& anweisung, const QString& bedingung, const Werte& werte,
                const std::function<bool()>& weiter);

} // namespace schrittweise
