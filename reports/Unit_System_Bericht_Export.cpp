/*
 * Builds the export-format dialog from a table of eight button descriptions. Each description
 * becomes a one- or two-line button in the left column and is stored in its member pointer. A
 * click writes the format code into the working context and accepts the dialog. The cancel entry
 * carries no code: it also accepts, but writes nothing, so the answer stays at the "None" that
 * FormShow sets on every non-spontaneous show. A help panel fills the right side.
 */
#include "reports/Unit_System_Bericht_Export.h"

#include "core/Kontext.h"
#include "platform/ui/Widgets.h"

#include <QPushButton>
#include <QShowEvent>

TForm_System_Bericht_Export* Form_System_Bericht_Export = nullptr;

TForm_System_Bericht_Export::TForm_System_Bericht_Export(Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_k(k)
{
    const ui::DialogFrame frame =
        ui::dialogFrame(this, QStringLiteral("Form_System_Bericht_Export"), QSize(637, 559), QMargins(30, 30, 30, 30), 10);
    // It closes only through its buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Each entry holds where the button pointer goes, its object name, the two caption lines and
    // the code the button writes.
    struct Knopf {
        QPushButton** ziel;
        const char* name;
        QString oben, unten;
        const char* antwort; // nullptr: cancel
    };
    const QString tabelle = QStringLiteral("Tabellenkalkulation (Excel, OpenOffice Calc,...)");
    const QString text = QStringLiteral("Textverarbeitung (Word, OpenOffice Writer,...)");
    const QString grafik = QStringLiteral("Als Grafikdatei");
    const Knopf knoepfe[] = {
        {&CornerButton1, "CornerButton1", tabelle, QStringLiteral("XML - Format"), "XML"},
        {&CornerButtonAbbrechen, "CornerButtonAbbrechen", tabelle, QStringLiteral("CSV - Format"), "CSV"},
        {&CornerButton3, "CornerButton3", text, QStringLiteral("RTF - Format"), "RTF"},
        {&CornerButton4, "CornerButton4", text, QStringLiteral("TXT - Format"), "TXT"},
        {&CornerButton2, "CornerButton2", grafik, QStringLiteral("JPEG - Format"), "JPG"},
        {&CornerButton5, "CornerButton5", grafik, QStringLiteral("BMP - Format"), "BMP"},
        {&CornerButton6, "CornerButton6", QStringLiteral("Zur Ansicht im Webbrowser"), QStringLiteral("HTML - Format"), "HTML"},
        {&CornerButton_Abbrechen_Geb, "CornerButton_Abbrechen_Geb", QStringLiteral("Abbrechen"), QString(), nullptr},
    };
    for (const Knopf& k : knoepfe) {
        // The lower line, when there is one, goes beneath the upper one. For example, "Als
        // Grafikdatei" followed by a line break and "JPEG - Format".
        const QString caption = k.unten.isEmpty() ? k.oben : k.oben + QLatin1Char('\n') + k.unten;
        QPushButton* b = ui::cornerButton(caption, QString::fromLatin1(k.name), frame.left, 300);
        // Two-line buttons are 48 high; the single-line cancel button is 32 high.
        b->setFixedHeight(k.unten.isEmpty() ? 32 : 48);
        frame.column->addWidget(b);
        *k.ziel = b;
        // The code is converted once per button and captured by value, so each lambda holds its
        // own code. An empty code marks cancel.
        const QString antwort = k.antwort ? QString::fromLatin1(k.antwort) : QString();
        connect(b, &QPushButton::clicked, this, [this, antwort] {
            if (!antwort.isEmpty())
                m_k.String_Export_Auswahl = antwort;
            // Cancel accepts as well, so the dialog result cannot tell a cancel from a choice;
            // only String_Export_Auswahl can.
            accept();
        });
    }
    frame.column->addStretch(1);
    // The button column takes the stretch, and the help panel sits to its right.
    frame.row->addWidget(frame.left, 1);
    frame.row->addWidget(new ui::HelpPanel(
        QStringLiteral("Berichte exportieren"),
        {QStringLiteral("Der angezeigte Bericht kann in verschiedene Formate exportiert werden, die Sie auf der linken Seite "
                        "auswählen. Anschließend legen Sie den Namen und den Ort der Exportdatei fest."),
         QStringLiteral("Das XML-Format übergibt formatierten Text an eine Tabellenkalkulation, das CSV-Format durch "
                        "Semikolon getrennten Text."),
         QStringLiteral("Je nach Bericht und Programm, in dem Sie die Datei weiterverarbeiten, liefern die Formate "
                        "unterschiedlich gute Ergebnisse. Probieren Sie gegebenenfalls mehrere Formate aus, um das beste "
                        "Ergebnis zu erhalten.")},
        260, this));
}

void TForm_System_Bericht_Export::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Bericht_Export::FormShow()
{
    // The answer is reset on every show, so a cancelled showing answers "None" rather than the
    // choice made at an earlier showing.
    m_k.String_Export_Auswahl = QStringLiteral("None");
    if (parentWidget())
        ui::zentrieren(this, parentWidget()->window());
}
