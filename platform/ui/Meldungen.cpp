/*
 * Sends every message, question, text input and file dialog through one replaceable Presenter,
 * held in a function-local static. The free functions build a Prompt of the right Kind and forward
 * it to whichever presenter is current. The default presenter shows Qt dialogs when the
 * application object is a QApplication; otherwise it writes to standard error and answers No or
 * cancel. ScriptedPresenter records each prompt, calls onPrompt, then answers from a first-in
 * first-out queue. ScriptedMessages installs it for its own lifetime and puts the earlier
 * presenter back afterwards.
 */
#include "platform/ui/Meldungen.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace ui {

QString forDisplay(const QString& text)
{
    QString t = text;
    // CR LF must be replaced before lone CRs, or it would become two line breaks. With this order
    // "a\r\nb" gives "a\nb", and "a\r\rb" gives a paragraph as "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

namespace {

QString caption(const Prompt& p)
{
    // An empty title falls back to the application name.
    return p.title.isEmpty() ? QApplication::applicationName() : p.title;
}

class DefaultPresenter : public Presenter {
    // qobject_cast also yields null for a plain QCoreApplication and for no application at all, so
    // only a widget application gets dialogs.
    static bool gui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

public:
    void message(const Prompt& p) override
    {
        if (!gui()) {
            std::fprintf(stderr, "%s\n", forDisplay(p.text).toLocal8Bit().constData());
            return;
        }
        QMessageBox box(QMessageBox::Information, caption(p), forDisplay(p.text), QMessageBox::Ok);
        // Plain text keeps any markup-like characters in the message literal.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool question(const Prompt& p) override
    {
        if (!gui()) {
            std::fprintf(stderr, "%s\n", forDisplay(p.text).toLocal8Bit().constData());
            // Without a GUI the question is printed and answered No.
            return false;
        }
        QMessageBox box(QMessageBox::Question, caption(p), forDisplay(p.text), QMessageBox::Yes | QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
        return box.exec() == QMessageBox::Yes;
    }
    bool input(const Prompt& p, QString& value) override
    {
        // Without a GUI the input counts as cancelled and value is left unchanged.
        if (!gui())
            return false;
        QInputDialog dlg;
        dlg.setWindowTitle(caption(p));
        dlg.setLabelText(forDisplay(p.text));
        dlg.setTextValue(value);
        if (p.kind == Kind::Password)
            dlg.setTextEchoMode(QLineEdit::Password);
        dlg.setOkButtonText(QStringLiteral("OK"));
        dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
        // On cancel value keeps its old content.
        if (dlg.exec() != QDialog::Accepted)
            return false;
        value = dlg.textValue();
        return true;
    }
    QString file(const Prompt& p) override
    {
        if (!gui())
            return QString();
        switch (p.kind) {
        case Kind::SaveFile:
            return QFileDialog::getSaveFileName(nullptr, caption(p), p.value, p.filter);
        case Kind::OpenFile:
            return QFileDialog::getOpenFileName(nullptr, caption(p), p.value, p.filter);
        case Kind::OpenFolder:
            return QFileDialog::getExistingDirectory(nullptr, caption(p), p.value);
        // Any other kind returns an empty string, which callers read as cancelled.
        default:
            return QString();
        }
    }
};

std::shared_ptr<Presenter>& current()
{
    // Created with a DefaultPresenter on first use. The reference lets setPresenter replace it in
    // place.
    static std::shared_ptr<Presenter> p = std::make_shared<DefaultPresenter>();
    return p;
}

} // namespace

void setPresenter(std::shared_ptr<Presenter> p)
{
    // A null argument restores a fresh DefaultPresenter, so current() never holds null.
    current() = p ? std::move(p) : std::make_shared<DefaultPresenter>();
}

std::shared_ptr<Presenter> presenter() { return current(); }

void message(const QString& text, const QString& title)
{
    current()->message({Kind::Message, title, text, {}, {}});
}

bool question(const QString& text, const QString& title)
{
    return current()->question({Kind::Question, title, text, {}, {}});
}

bool input(const QString& title, const QString& prompt, QString& value)
{
    // The current value goes both into the Prompt as the preset and in as the out parameter.
    return current()->input({Kind::Input, title, prompt, value, {}}, value);
}

bool passwordInput(const QString& title, const QString& prompt, QString& value)
{
    // Cleared first, so the field starts empty and a cancel leaves value empty.
    value.clear();
    return current()->input({Kind::Password, title, prompt, {}, {}}, value);
}

QString saveFile(const QString& title, const QString& proposedPath, const QString& filter)
{
    return current()->file({Kind::SaveFile, title, {}, proposedPath, filter});
}

QString openFile(const QString& title, const QString& folder, const QString& filter)
{
    return current()->file({Kind::OpenFile, title, {}, folder, filter});
}

QString openFolder(const QString& title, const QString& folder)
{
    return current()->file({Kind::OpenFolder, title, {}, folder, {}});
}

QStringList ScriptedPresenter::texts() const
{
    QStringList out;
    for (const auto& p : shown)
        out << p.text;
    return out;
}

ScriptedPresenter::Answer ScriptedPresenter::take()
{
    // An unscripted prompt gets an answer that is not given.
    if (m_answers.empty())
        return {false, QString()};
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void ScriptedPresenter::message(const Prompt& p)
{
    shown.push_back(p);
    if (onPrompt)
        onPrompt(p);
}

bool ScriptedPresenter::question(const Prompt& p)
{
    shown.push_back(p);
    if (onPrompt)
        onPrompt(p);
    const Answer a = take();
    // answerQuestion stores "1" for Yes and an empty string for No, so only a given, non-empty
    // answer means Yes; an unscripted question is No.
    return a.given && !a.value.isEmpty();
}

bool ScriptedPresenter::input(const Prompt& p, QString& value)
{
    shown.push_back(p);
    if (onPrompt)
        onPrompt(p);
    const Answer a = take();
    // An unscripted input or cancelNext returns false and leaves value untouched.
    if (!a.given)
        return false;
    value = a.value;
    return true;
}

QString ScriptedPresenter::file(const Prompt& p)
{
    shown.push_back(p);
    if (onPrompt)
        onPrompt(p);
    const Answer a = take();
    return a.given ? a.value : QString();
}

ScriptedMessages::ScriptedMessages()
    : m_p(std::make_shared<ScriptedPresenter>()), m_previous(presenter())
{
    setPresenter(m_p);
}

// Restoring the saved presenter lets guards nest, as long as they end in reverse order.
ScriptedMessages::~ScriptedMessages() { setPresenter(m_previous); }

} // namespace ui
