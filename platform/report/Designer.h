#pragma once

#include "platform/report/Report.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class Preview;

// The report designer: the template's text, the enabled data sets with their fields, a check
// that names the faulty lines and a live preview on the current data. Saving puts the saved
// template into the report object and prepares it there.
class Designer : public QDialog {
    Q_OBJECT
public:
    explicit Designer(Report& report, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QTreeWidget* dataTree() const { return m_tree; }
    QListWidget* problems() const { return m_problems; }
    Preview* preview() const { return m_preview; }

    // The template in the editor as it is written, lines joined by "\n".
    QString text() const;
    QString path() const { return m_path; }
    bool isModified() const;
    bool wasSaved() const { return m_saved; }

    // The faults of the text against the data sets, "Zeile n: ..." each.
    QStringList problemsOf(const QString& text) const;

public slots:
    void checkTemplate();      // shows the result as a message
    void newTemplate();        // A4 portrait, margins 10 mm, Arial 10 pt
    bool save();               // under the current file, or asks for one
    bool saveAs();
    void insertField();        // the field marked in the tree, "[Datenquelle.FELD]"
    void refreshPreview();     // at once; edits refresh it after a short pause

protected:
    void done(int result) override;

private:
    void fillTree();
    bool writeTo(const QString& path);
    void insertFieldOf(QTreeWidgetItem* item);
    void showProblems(const QStringList& list);
    void updateTitle();

    Report& m_report;
    QString m_path;
    bool m_saved = false;
    QPlainTextEdit* m_editor;
    QTreeWidget* m_tree;
    QListWidget* m_problems;
    Preview* m_preview;
    QTimer* m_refresh;
};

// Opens the designer modally on the report's template; true when a template was saved.
bool openDesigner(Report& report, QWidget* parent);

} // namespace report
