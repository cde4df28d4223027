// The seam for starting things outside the program, so that tests can record them.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

// Documents, web pages and programs outside the system are started through here: a document
// or page with the desktop's program for it, a program directly with its argument list, never
// through a shell, and without waiting for it. Tests install a RecordingStarter.
namespace ui {

class Starter {
public:
    virtual ~Starter() = default;
    // false when no program could be started for it
    virtual bool openUrl(const QUrl& url) = 0;
    // false when the program could not be started
    virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) = 0;
};

bool openUrl(const QUrl& url);
bool startDetached(const QString& program, const QStringList& arguments = {}, const QString& workingDirectory = QString());

// An empty pointer puts the desktop's starter back.
void setStarter(std::shared_ptr<Starter> starter);

// Records every start and starts nothing; each start succeeds unless told otherwise.
class RecordingStarter : public Starter {
public:
    struct Start {
        QUrl url;                  // a document or page
        QString program;           // or a program
        QStringList arguments;
        QString workingDirectory;
    };
    std::vector<Start> starts;
    bool succeeds = true;

    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;
};

// Installs a RecordingStarter for the lifetime of the guard.
class RecordedStarts {
public:
    RecordedStarts();
    ~RecordedStarts();
    RecordedStarts(const RecordedStarts&) = delete;
    RecordedStarts& operator=(const RecordedStarts&) = delete;
    RecordingStarter& operator*() { return *m_s; }
    RecordingStarter* operator->() { return m_s.get(); }

private:
    std::shared_ptr<RecordingStarter> m_s;
};

} // namespace ui
