// Test support: steps that operate the real dialogs while a test waits in their modal loops.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Drives the real modal dialogs: whenever the dialog of the next step is the active modal
// window, its action runs once (typing, clicking). A dialog that no step expects within five
// seconds is cancelled, so that a test fails instead of hanging.
class Regie {
public:
    using Aktion = std::function<void(QWidget*)>;

    Regie()
    {
        m_uhr.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { takt(); });
        m_timer.start();
    }

    void dann(const QString& dialog, Aktion aktion) { m_schritte.push_back({dialog, std::move(aktion)}); }
    bool fertig() const { return m_schritte.empty(); }
    std::vector<QString> gezeigt;

private:
    void takt()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (!m_schritte.empty() && w->objectName() == m_schritte.front().first) {
            const auto schritt = m_schritte.front();
            m_schritte.pop_front();
            gezeigt.push_back(schritt.first);
            m_uhr.restart();
            schritt.second(w);
        } else if (m_uhr.elapsed() > 5000) {
            ADD_FAILURE() << "unexpected dialog " << w->objectName().toStdString();
            m_uhr.restart();
            QMetaObject::invokeMethod(w, "reject");
        }
    }

    struct Schritt {
        QString first;
        Aktion second;
    };
    std::deque<Schritt> m_schritte;
    QTimer m_timer;
    QElapsedTimer m_uhr;
};
