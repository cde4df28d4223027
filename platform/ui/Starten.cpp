/*
 * Sends every outside start through one replaceable Starter, held in a function-local static that
 * begins as the desktop implementation wrapping QDesktopServices::openUrl and
 * QProcess::startDetached. setStarter swaps it, and an empty pointer restores the desktop one.
 * RecordedStarts installs a RecordingStarter for its lifetime, whose calls only append to starts
 * and return succeeds.
 */
#include "platform/ui/Starten.h"

#include <QDesktopServices>
#include <QProcess>

namespace ui {
namespace {

class DesktopStarter : public Starter {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
    {
        return QProcess::startDetached(program, arguments, workingDirectory);
    }
};

std::shared_ptr<Starter>& current()
{
    static std::shared_ptr<Starter> s = std::make_shared<DesktopStarter>();
    return s;
}

} // namespace

bool openUrl(const QUrl& url) { return current()->openUrl(url); }

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    return current()->startDetached(program, arguments, workingDirectory);
}

void setStarter(std::shared_ptr<Starter> starter)
{
    current() = starter ? std::move(starter) : std::make_shared<DesktopStarter>();
}

bool RecordingStarter::openUrl(const QUrl& url)
{
    // A URL start leaves the program fields empty, and a program start leaves the URL empty.
    starts.push_back({url, {}, {}, {}});
    return succeeds;
}

bool RecordingStarter::startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    starts.push_back({{}, program, arguments, workingDirectory});
    return succeeds;
}

RecordedStarts::RecordedStarts()
    : m_s(std::make_shared<RecordingStarter>())
{
    setStarter(m_s);
}

// Restores the desktop starter, not one that was installed before the guard.
RecordedStarts::~RecordedStarts() { setStarter(nullptr); }

} // namespace ui
