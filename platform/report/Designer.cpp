/*
 * A modal dialog for editing a report template as text, next to a tree of the enabled data sets'
 * fields, a problem list and a preview. Each edit restarts a half-second single-shot timer. When
 * it fires, the text is parsed and prepared against the report's data sets for the preview, and
 * any parse or prepare errors go to the problem list instead. Saving writes the editor text to a
 * file, clears the modified flag, loads and prepares the text in the report object and sets the
 * flag that openDesigner returns. Closing goes through done, which asks before unsaved edits are
 * dropped.
 */
#include "platform/report/Designer.h"

#include "platform/base/Win1252.h"
#include "platform/report/Preview.h"
#include "platform/ui/Meldungen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Gives the German label shown in the tree's second column; a value outside the listed cases
// yields an empty string.
QString typeName(FieldType t)
{
    switch (t) {
    case FieldType::Text: return QStringLiteral("Text");
    case FieldType::Integer: return QStringLiteral("Ganzzahl");
    case FieldType::Money: return QStringLiteral("Betrag");
    case FieldType::Float: return QStringLiteral("Kommazahl");
    case FieldType::Date: return QStringLiteral("Datum");
    case FieldType::Time: return QStringLiteral("Uhrzeit");
    }
    return QString();
}

// Buttons are made non-auto-default so that pressing Enter in the dialog does not trigger one of
// them.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// m_path starts as the report's own path, so Save writes back to the loaded file; an empty path
// sends Save to Save As.
Designer::Designer(Report& report, QWidget* parent) : QDialog(parent), m_report(report), m_path(report.path())
{
    setObjectName(QStringLiteral("frxDesigner1"));
    setModal(true);
    resize(1280, 780);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* neu = button(QStringLiteral("Neu"), QStringLiteral("ButtonNeu"), this);
    QPushButton* speichern = button(QStringLiteral("Speichern"), QStringLiteral("ButtonSpeichern"), this);
    QPushButton* unter = button(QStringLiteral("Speichern unter …"), QStringLiteral("ButtonSpeichernUnter"), this);
    QPushButton* pruefen = button(QStringLiteral("Prüfen"), QStringLiteral("ButtonPruefen"), this);
    QPushButton* feld = button(QStringLiteral("Feld einfügen"), QStringLiteral("ButtonFeldEinfuegen"), this);
    QPushButton* schliessen = button(QStringLiteral("Schließen"), QStringLiteral("ButtonSchliessen"), this);
    for (QPushButton* b : {neu, speichern, unter, pruefen, feld})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(schliessen);
    layout->addLayout(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("TreeDatenquellen"));
    m_tree->setHeaderLabels({QStringLiteral("Datenquellen"), QStringLiteral("Typ")});
    auto* middle = new QWidget(splitter);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QPlainTextEdit(middle);
    m_editor->setObjectName(QStringLiteral("EditVorlage"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(10);
    m_editor->setFont(mono);
    m_problems = new QListWidget(middle);
    m_problems->setObjectName(QStringLiteral("ListePruefung"));
    m_problems->setMaximumHeight(110);
    middleLayout->addWidget(m_editor, 1);
    middleLayout->addWidget(m_problems);
    m_preview = new Preview(splitter);
    m_preview->setObjectName(QStringLiteral("VorschauDesigner"));
    splitter->addWidget(m_tree);
    splitter->addWidget(middle);
    splitter->addWidget(m_preview);
    splitter->setSizes({220, 560, 500});
    layout->addWidget(splitter, 1);

    // Every text change restarts this timer, so the preview is rebuilt only after 500 ms without
    // edits. For example, five keystrokes 100 ms apart give one refresh, 500 ms after the last.
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(500);
    connect(m_refresh, &QTimer::timeout, this, &Designer::refreshPreview);
    connect(m_editor, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &Designer::updateTitle);
    connect(neu, &QPushButton::clicked, this, &Designer::newTemplate);
    connect(speichern, &QPushButton::clicked, this, &Designer::save);
    connect(unter, &QPushButton::clicked, this, &Designer::saveAs);
    connect(pruefen, &QPushButton::clicked, this, &Designer::checkTemplate);
    connect(feld, &QPushButton::clicked, this, &Designer::insertField);
    connect(schliessen, &QPushButton::clicked, this, &Designer::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { insertFieldOf(item); });
    connect(m_problems, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Only items beginning "Zeile n:" are followed. Blocks count from zero, so "Zeile 12: …"
        // moves the cursor to block 11; a number beyond the last block does nothing.
        static const QRegularExpression re(QStringLiteral("^Zeile (\\d+):"));
        const auto m = re.match(item->text());
        if (!m.hasMatch())
            return;
        const QTextBlock block = m_editor->document()->findBlockByNumber(m.captured(1).toInt() - 1);
        if (block.isValid()) {
            m_editor->setTextCursor(QTextCursor(block));
            m_editor->setFocus();
        }
    });

    fillTree();
    // An empty report (no file yet) starts with a new template for that file.
    m_editor->setPlainText(report.text().isEmpty() ? newTemplateText() : report.text());
    // Cleared after filling, so the loaded or new text does not count as an unsaved change.
    m_editor->document()->setModified(false);
    updateTitle();
    // Builds the first preview at once; it also stops the timer that setPlainText started through
    // textChanged.
    refreshPreview();
}

void Designer::fillTree()
{
    m_tree->clear();
    // Disabled data sets get no entry. Only field items store their "[Set.Field]" reference under
    // Qt::UserRole, so a set's heading item inserts nothing.
    for (DataSet* set : m_report.dataSets().all()) {
        if (!set->enabled())
            continue;
        auto* top = new QTreeWidgetItem(m_tree, QStringList {set->name()});
        for (const FieldInfo& f : set->fields()) {
            auto* item = new QTreeWidgetItem(top, QStringList {f.name, typeName(f.type)});
            item->setData(0, Qt::UserRole, QStringLiteral("[%1.%2]").arg(set->name(), f.name));
        }
    }
}

bool Designer::isModified() const { return m_editor->document()->isModified(); }

QString Designer::text() const
{
    // toPlainText() would turn non-breaking spaces into plain ones.
    QString t = m_editor->document()->toRawText();
    // The raw text separates blocks with Unicode separators; turning them into '\n' lets
    // problemsOf, parseTemplate and writeTo split the text into lines.
    for (QChar& c : t) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return t;
}

void Designer::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("neue Vorlage") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("Berichtsdesigner – %1%2").arg(name, isModified() ? QStringLiteral(" *") : QString()));
}

QStringList Designer::problemsOf(const QString& text) const
{
    ParseResult r = parseTemplate(text.split(QLatin1Char('\n')));
    // A text that cannot be parsed yields only the parse errors; the data-set check runs only on a
    // parsed template.
    if (!r.templ)
        return r.errors;
    return check(*r.templ, m_report.dataSets());
}

void Designer::showProblems(const QStringList& list)
{
    m_problems->clear();
    m_problems->addItems(list);
}

void Designer::checkTemplate()
{
    const QStringList list = problemsOf(text());
    showProblems(list);
    if (list.isEmpty())
        ui::message(QStringLiteral("Die Vorlage ist in Ordnung."), QStringLiteral("Berichtsdesigner"));
    else
        ui::message(QStringLiteral("Die Vorlage enthält Fehler:\r") + list.join(QLatin1Char('\r')), QStringLiteral("Berichtsdesigner"));
}

void Designer::refreshPreview()
{
    // Stops a pending timer so that a direct call is not followed by a second, identical refresh.
    m_refresh->stop();
    ParseResult r = parseTemplate(text().split(QLatin1Char('\n')));
    if (!r.templ) {
        showProblems(r.errors);
        return; // the preview keeps the last template that could be read
    }
    auto pages = std::make_shared<PreparedReport>();
    QString why;
    // On failure, why holds the reasons separated by '\r', and each one becomes one problem list
    // entry.
    if (!prepare(*r.templ, m_report.dataSets(), *pages, &why)) {
        showProblems(why.split(QLatin1Char('\r')));
        return;
    }
    showProblems({});
    // The page shown before is restored on the new pages, so editing does not jump back to the
    // first page.
    const int page = m_preview->currentPage();
    m_preview->setReport(pages);
    m_preview->showPage(page);
}

void Designer::newTemplate()
{
    if (isModified()
        && !ui::question(QStringLiteral("Die Änderungen an der Vorlage sind nicht gespeichert.\rTrotzdem eine neue Vorlage beginnen?"),
                         QStringLiteral("Berichtsdesigner")))
        return;
    // A new template belongs to no file until it is saved under a name.
    m_path.clear();
    m_editor->setPlainText(newTemplateText());
    // Marked modified so that the fresh template counts as unsaved; with m_path cleared, Save asks
    // for a file name.
    m_editor->document()->setModified(true);
    updateTitle();
    refreshPreview();
}

bool Designer::writeTo(const QString& path)
{
    const QString text = this->text();
    QStringList lines = text.split(QLatin1Char('\n'));
    // For example, "A\nB\n" splits into "A", "B", "" and the empty last entry is dropped. A single
    // empty line is kept because at least two entries are required.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast(); // the last line end is the file's own
    QString error;
    if (!textfile::writeLines(path, lines, false, &error)) {
        ui::message(error, QStringLiteral("Berichtsdesigner"));
        return false;
    }
    // The title and modified flag are updated only after a successful write; a failed write leaves
    // path and flags as they were.
    m_path = path;
    m_saved = true;
    m_editor->document()->setModified(false);
    updateTitle();
    // The report object now holds what was saved.
    const QStringList list = problemsOf(text);
    m_report.loadText(text, path);
    m_report.prepare();
    showProblems(list);
    if (!list.isEmpty())
        ui::message(QStringLiteral("Die Vorlage ist gespeichert, enthält aber Fehler:\r") + list.join(QLatin1Char('\r')),
                    QStringLiteral("Berichtsdesigner"));
    return true;
}

bool Designer::save()
{
    if (m_path.isEmpty())
        return saveAs();
    return writeTo(m_path);
}

bool Designer::saveAs()
{
    // Without a current file, a report at "/x/y.fr3" proposes "/x/Bericht.fr3", and a report
    // without a path proposes "Bericht.fr3". Otherwise the current file is proposed.
    const QString proposed = m_path.isEmpty() ? (m_report.path().isEmpty() ? QStringLiteral("Bericht.fr3") : QFileInfo(m_report.path()).absolutePath() + QStringLiteral("/Bericht.fr3"))
                                              : m_path;
    QString path = ui::saveFile(QStringLiteral("Berichtsvorlage speichern unter"), proposed, QStringLiteral("Berichtsvorlagen (*.fr3)"));
    if (path.isEmpty())
        return false;
    // The file dialog confirmed only the name as typed. Appending ".fr3", as in "Liste" becoming
    // "Liste.fr3", names another file, so replacing it is asked here.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".fr3");
        if (QFileInfo::exists(path)
            && !ui::question(QStringLiteral("Die Datei „%1“ gibt es schon.\rSoll sie ersetzt werden?").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Berichtsdesigner")))
            return false;
    }
    return writeTo(path);
}

void Designer::insertField() { insertFieldOf(m_tree->currentItem()); }

void Designer::insertFieldOf(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Items without a stored reference, such as data set headings, insert nothing.
    const QString ref = item->data(0, Qt::UserRole).toString();
    if (ref.isEmpty())
        return;
    m_editor->insertPlainText(ref);
    m_editor->setFocus();
}

void Designer::done(int result)
{
    // The Close button and Escape both reach this through reject; declining the question keeps the
    // dialog open with its text.
    if (isModified()
        && !ui::question(QStringLiteral("Die Änderungen an der Vorlage sind nicht gespeichert.\rOhne Speichern schließen?"),
                         QStringLiteral("Berichtsdesigner")))
        return;
    QDialog::done(result);
}

bool openDesigner(Report& report, QWidget* parent)
{
    // exec blocks until the dialog closes, and its result is ignored. The return value tells
    // whether any save happened during the session, even if later edits were discarded.
    Designer d(report, parent);
    d.exec();
    return d.wasSaved();
}

} // namespace report
