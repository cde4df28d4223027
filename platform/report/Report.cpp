/*
 * Holds the template loaded last, its text, path and last error, and the pages laid out last. load
 * and loadText reset everything, then keep the path and text and either the parsed template or an
 * error. prepare lays the template over the data sets into a new PreparedReport and swaps it in
 * only when done. prepared() never returns null, because clear and a failed prepare install an
 * empty report.
 */
#include "platform/report/Report.h"

#include "platform/ui/Meldungen.h"

#include <QFileInfo>

namespace report {

void Report::clear()
{
    m_path.clear();
    m_text.clear();
    m_error.clear();
    m_template.reset();
    // An empty report, not null, so prepared() can always be dereferenced.
    m_prepared = std::make_shared<PreparedReport>();
}

bool Report::load(const QString& path)
{
    clear();
    m_path = path;
    LoadResult r = loadTemplate(path);
    // A missing file keeps only the path. With no template, prepare yields an empty report.
    if (r.missing)
        return true;
    m_text = r.text;
    if (!r.templ) {
        m_error = r.error;
        return false;
    }
    m_template = std::move(r.templ);
    return true;
}

bool Report::loadText(const QString& text, const QString& path)
{
    clear();
    m_path = path;
    m_text = text;
    // The errors are joined with '\r', which serves as the line break inside the message.
    ParseResult r = parseTemplate(text.split(QLatin1Char('\n')));
    if (!r.templ) {
        m_error = QStringLiteral("Die Berichtsvorlage „%1“ ist fehlerhaft:\r%2")
                      .arg(QFileInfo(path).fileName(), r.errors.join(QLatin1Char('\r')));
        return false;
    }
    m_template = std::move(r.templ);
    return true;
}

bool Report::prepare(const PrepareOptions& options)
{
    m_error.clear();
    // The pages are built in a separate object, so a failed layout never leaves half-built pages
    // in m_prepared.
    auto pages = std::make_shared<PreparedReport>();
    if (!m_template) {
        m_prepared = pages;
        return true;
    }
    QString why;
    if (!report::prepare(*m_template, *m_sets, *pages, &why, options)) {
        m_error = QStringLiteral("Der Bericht „%1“ kann nicht erstellt werden:\r%2").arg(QFileInfo(m_path).fileName(), why);
        m_prepared = std::make_shared<PreparedReport>();
        return false;
    }
    // completeBaseName drops only the last suffix, so "a/Umsatz.rep.txt" gives "Umsatz.rep".
    pages->name = QFileInfo(m_path).completeBaseName();
    m_prepared = pages;
    return true;
}

bool Report::loadAndPrepare(const QString& path)
{
    if (!load(path) || !prepare()) {
        // The error, path and text are copied first because clear() wipes them.
        const QString why = m_error;
        const QString keepPath = m_path;
        const QString keepText = m_text;
        clear();
        // The designer still opens on the faulty text, so that it can be mended.
        m_path = keepPath;
        m_text = keepText;
        ui::message(why);
        return false;
    }
    return true;
}

} // namespace report
