// Test support: the dialog seam's entries replaced by a script of answers.
#pragma once

#include "core/Dialoge.h"
#include "core/Kontext.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using Antworten = std::map<QString, std::vector<QString>>;

// Scripted dialogs: each showing leaves the next token of its list (a null QString leaves the
// token as it was, like a dialog that writes none) and is recorded in the order of showing.
class Drehbuch {
public:
    Drehbuch(Kontext& k, const Antworten& antworten)
    {
        for (const auto& [dialog, tokens] : antworten) {
            m_offen[dialog] = {tokens.begin(), tokens.end()};
            const QString name = dialog;
            dialoge::eintragen(name, [this, name, &k] {
                gezeigt.push_back(name);
                if (const auto a = m_aktion.find(name); a != m_aktion.end())
                    a->second();
                auto& offen = m_offen[name];
                if (offen.empty() || gezeigt.size() > 50) {
                    ADD_FAILURE() << "no answer left for " << name.toStdString();
                    return false;
                }
                if (!offen.front().isNull())
                    k.StringAbbruchSteuerung = offen.front();
                offen.pop_front();
                return true;
            });
        }
    }
    // What the dialog does besides its answer (the club choice loads the club, ...), on every showing.
    void beimZeigen(const QString& dialog, std::function<void()> aktion) { m_aktion[dialog] = std::move(aktion); }

    bool alleVerbraucht() const
    {
        for (const auto& [d, offen] : m_offen)
            if (!offen.empty())
                return false;
        return true;
    }

    std::vector<QString> gezeigt;

private:
    dialoge::Ersetzung m_ersetzung;
    std::map<QString, std::deque<QString>> m_offen;
    std::map<QString, std::function<void()>> m_aktion;
};
