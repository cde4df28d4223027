// The message seam: every message the user sees, so that tests can answer them.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Every message box, question, text input and file dialog of the programs goes through here.
// Texts keep their own line breaks (CR, a paragraph is two CRs); they are shown with \n as
// plain text, never as rich text. Tests install a ScriptedPresenter to read the texts and to
// answer in place of the user.
namespace ui {

enum class Kind { Message, Question, Input, Password, SaveFile, OpenFile, OpenFolder };

struct Prompt {
    Kind kind = Kind::Message;
    QString title;
    QString text;        // the exact text with its CRs
    QString value;       // input: the preset value; file dialogs: the proposed path
    QString filter;      // file dialogs
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void message(const Prompt& p) = 0;
    virtual bool question(const Prompt& p) = 0;               // true: Yes
    virtual bool input(const Prompt& p, QString& value) = 0;  // false: cancelled
    // File dialogs: empty result means cancelled.
    virtual QString file(const Prompt& p) = 0;
};

// The messages shown to the user.
void message(const QString& text, const QString& title = QString());
// A Yes/No question; true when the user answers Yes.
bool question(const QString& text, const QString& title = QString());
// A line of text typed by the user; false when cancelled.
bool input(const QString& title, const QString& prompt, QString& value);
// The same with a masked field, empty at the start.
bool passwordInput(const QString& title, const QString& prompt, QString& value);
// A save-file dialog with a proposed file (folder and name); empty when cancelled. An existing
// file is only chosen after the dialog's confirmation to overwrite it.
QString saveFile(const QString& title, const QString& proposedPath, const QString& filter = QString());
QString openFile(const QString& title, const QString& folder = QString(), const QString& filter = QString());
QString openFolder(const QString& title, const QString& folder = QString());

// CR and CR LF become \n for the display.
QString forDisplay(const QString& text);

// The presenter in use; the default one shows Qt dialogs when there is a QApplication and
// writes to standard error otherwise (answering No / cancel).
void setPresenter(std::shared_ptr<Presenter> presenter);
std::shared_ptr<Presenter> presenter();

// For tests: records every prompt and answers from a script, in order. An unscripted
// question is answered No, an unscripted input or file dialog is cancelled.
class ScriptedPresenter : public Presenter {
public:
    std::vector<Prompt> shown;

    void answerQuestion(bool yes) { m_answers.push_back({true, yes ? QStringLiteral("1") : QString()}); }
    void answerInput(const QString& v) { m_answers.push_back({true, v}); }
    void cancelNext() { m_answers.push_back({false, QString()}); }
    void answerFile(const QString& path) { m_answers.push_back({true, path}); }
    // Called for every prompt before it is answered (a test may act on the windows then).
    std::function<void(const Prompt&)> onPrompt;

    QStringList texts() const;
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); m_answers.clear(); }
    bool allAnswersUsed() const { return m_answers.empty(); }

    void message(const Prompt& p) override;
    bool question(const Prompt& p) override;
    bool input(const Prompt& p, QString& value) override;
    QString file(const Prompt& p) override;

private:
    struct Answer { bool given; QString value; };
    std::deque<Answer> m_answers;
    Answer take();
};

// Installs a ScriptedPresenter for the lifetime of the guard.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedPresenter& operator*() { return *m_p; }
    ScriptedPresenter* operator->() { return m_p.get(); }
private:
    std::shared_ptr<ScriptedPresenter> m_p;
    std::shared_ptr<Presenter> m_previous;
};

} // namespace ui
