#pragma once

#include "platform/report/DataSet.h"
#include "platform/report/Prepare.h"
#include "platform/report/Template.h"

#include <QString>
#include <memory>
#include <optional>

// The report object of a report screen: the template loaded last, the data sets it finds by
// name, and the pages it prepared last.
namespace report {

class Report {
public:
    explicit Report(DataSets& sets) : m_sets(&sets) {}

    DataSets& dataSets() const { return *m_sets; }

    // Forgets the template and the prepared pages.
    void clear();

    // Clears, then reads the template file. A missing file leaves the report empty and is no
    // error; a damaged one gives false and a German error() that names the line.
    bool load(const QString& path);
    // The same for a template's text (the designer); path is where it belongs.
    bool loadText(const QString& text, const QString& path);

    // Lays the template out over the data sets; an empty report has no pages. false and a
    // German error() when the template does not fit the data sets.
    bool prepare(const PrepareOptions& options = {});

    // load() and prepare() as the report screens use them: a failure is shown as a German
    // message and leaves an empty report.
    bool loadAndPrepare(const QString& path);

    const QString& path() const { return m_path; }
    const QString& text() const { return m_text; } // the template's text, lines joined by "\n"
    bool hasTemplate() const { return m_template.has_value(); }
    const Template* templ() const { return m_template ? &*m_template : nullptr; }
    const QString& error() const { return m_error; }

    // The pages prepared last; an empty report before the first prepare().
    std::shared_ptr<const PreparedReport> prepared() const { return m_prepared; }

private:
    DataSets* m_sets;
    QString m_path;
    QString m_text;
    QString m_error;
    std::optional<Template> m_template;
    std::shared_ptr<const PreparedReport> m_prepared = std::make_shared<PreparedReport>();
};

} // namespace report
