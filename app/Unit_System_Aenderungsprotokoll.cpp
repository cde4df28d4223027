/*
 * Builds a top-level window with a read-only text box holding the version notes written here in
 * the code. The global pointer below starts out null.
 */
#include "app/Unit_System_Aenderungsprotokoll.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TForm_System_Aenderungsprotokoll* Form_System_Aenderungsprotokoll = nullptr;

// Qt::Window makes this a window of its own even when a parent is given.
TForm_System_Aenderungsprotokoll::TForm_System_Aenderungsprotokoll(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_System_Aenderungsprotokoll"));
    setWindowTitle(QStringLiteral("QOR Kassenlotse - Änderungsprotokoll"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("MemoAenderungsprotokoll"));
    // Read-only, so the notes can be selected and copied but not edited.
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral(
        "Version 3.57\n"
        "- Kassenlotse für Linux: Datenbank Firebird, Berichte, Datensicherung und Konvertierung.\n"
        "- Anwendungspasswörter werden nur noch als Prüfwert gespeichert.\n"
        "- Umbuchungen werden beim Wiederherstellen einer Sicherung neu zugeordnet.\n"));
    layout->addWidget(text);
}
