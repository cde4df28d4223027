/*
 * Builds the modal help dialog: a dark red heading, a linen introduction band, and for each of
 * four help offers a grey description above a wide button, then a close button. The video button
 * opens the video page. The three document buttons pass a file name to dokument, which opens it
 * with the stored Kontext. A failed open only shows its message; the dialog stays open. Each time
 * it is shown, the dialog centres again on its parent.
 */
#include "app/Unit_System_Hilfe.h"

#include "app/Hilfe.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The global instance is null until it is created elsewhere; the constructor does not set it.
TForm_System_Hilfe* Form_System_Hilfe = nullptr;

using ui::faerben;

// m_k is a reference, so the Kontext must live at least as long as the dialog.
TForm_System_Hilfe::TForm_System_Hilfe(const Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_k(k)
{
    setObjectName(QStringLiteral("Form_System_Hilfe"));
    setWindowTitle(programm::kName);
    // A tool window with only a title and a close box; there are no minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(799, 650);
    faerben(this, Qt::white, Qt::black);

    auto* spalte = new QVBoxLayout(this);
    // The only margin is 12 at the bottom, so the heading and the introduction band reach the
    // window's edges.
    spalte->setContentsMargins(0, 0, 0, 12);
    spalte->setSpacing(6);

    TextUeberschrift = ui::plainLabel(QStringLiteral("Hilfefunktionen im QOR Kassenlotse"), this, QStringLiteral("TextUeberschrift"));
    TextUeberschrift->setFont(ui::arial(16));
    TextUeberschrift->setFixedHeight(44);
    TextUeberschrift->setContentsMargins(16, 0, 16, 0);
    faerben(TextUeberschrift, ui::DarkRed, Qt::white);
    spalte->addWidget(TextUeberschrift);

    auto* einleitung = new QFrame(this);
    einleitung->setObjectName(QStringLiteral("RectEinleitung"));
    faerben(einleitung, ui::Linen, Qt::black);
    auto* el = new QVBoxLayout(einleitung);
    el->setContentsMargins(16, 8, 16, 8);
    el->setSpacing(6);
    const QStringList texte = {
        QStringLiteral("Die meisten Funktionen des QOR Kassenlotsen zeigen auf der rechten Hälfte ihres Fensters eine "
                       "Beschreibung dessen, was in diesem Fenster zu tun ist."),
        QStringLiteral("Diese eingebaute Hilfe ermöglicht Ihnen einen schnellen Einstieg in die Arbeit mit dem Programm."),
        QStringLiteral("Darüber hinaus haben Sie die folgenden Möglichkeiten, das Programm kennenzulernen:"),
    };
    // n numbers the labels' object names from 1, giving TextEinleitung1 to TextEinleitung3.
    int n = 1;
    for (const QString& t : texte) {
        QLabel* l = ui::plainLabel(t, einleitung, QStringLiteral("TextEinleitung%1").arg(n++));
        l->setWordWrap(true);
        l->setFont(ui::arial(11));
        el->addWidget(l);
    }
    spalte->addWidget(einleitung);

    // Each entry ties a member slot to its object name, caption, description label name and
    // description text. knopf points at the member that the loop below fills in.
    struct Abschnitt {
        QPushButton** knopf;
        const char* name;
        QString beschriftung;
        const char* textName;
        QString beschreibung;
    };
    // The array's order is the order of the sections on screen, from top to bottom.
    const Abschnitt abschnitte[] = {
        {&CornerButtonVideo, "CornerButtonVideo", QStringLiteral("Lernvideos zum QOR Kassenlotse (für Neueinsteiger empfohlen)"),
         "TextVideo",
         QStringLiteral("Hier erhalten Sie Lernvideos zu den Funktionen des Programms und zum Aufbau des Kontenplans.")},
        {&CornerButtonBuchungsverarbeitung, "CornerButtonBuchungsverarbeitung",
         QStringLiteral("Hilfe - Erste Schritte im Programm - Erklärung des Erfassungsbildschirms"), "TextBuchungsverarbeitung",
         QStringLiteral("Hier erhalten Sie eine Beschreibung zum Erfassungsbildschirm. Es wird beschrieben, wie Buchungen "
                        "eingegeben, festgeschrieben, geändert oder gelöscht werden können.")},
        {&CornerButtonKontenplan, "CornerButtonKontenplan", QStringLiteral("Hilfe - Erste Schritte im Programm - Vorstellung Kontenplan"),
         "TextKontenplan",
         QStringLiteral("Durch einen Klick auf diesem Button erhalten Sie nähere Informationen zum Kontenplan. Ferner wird "
                        "Ihnen erläutert, wie die einzelnen Konten auf die Vereinsbereiche zugeteilt werden.")},
        {&CornerButtonHandbuch, "CornerButtonHandbuch", QStringLiteral("Komplettes Anwenderhandbuch zum QOR Kassenlotse"),
         "TextHandbuch",
         QStringLiteral("Durch einen Klick auf diesen Button erhalten Sie das komplette Anwenderhandbuch. Dieses Handbuch "
                        "beinhaltet auch die beiden vorherigen Punkte \"Erste Schritte\".")},
    };
    const QColor grau(0x80, 0x80, 0x80);
    // For each section the grey description comes first and its button is centred below it. Each
    // button is stored through knopf, so all four members are set before the connections further
    // down.
    for (const Abschnitt& a : abschnitte) {
        QLabel* l = ui::plainLabel(a.beschreibung, this, QString::fromLatin1(a.textName));
        l->setWordWrap(true);
        l->setFont(ui::arial(11));
        l->setContentsMargins(24, 8, 24, 0);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, grau);
        l->setPalette(p);
        spalte->addWidget(l);
        *a.knopf = ui::cornerButton(a.beschriftung, QString::fromLatin1(a.name), this, 660);
        (*a.knopf)->setFont(ui::arial(13));
        spalte->addWidget(*a.knopf, 0, Qt::AlignHCenter);
    }
    spalte->addStretch(1);
    CornerButtonBeenden = ui::cornerButton(QStringLiteral("Beenden"), QStringLiteral("CornerButtonBeenden"), this, 200);
    CornerButtonBeenden->setFont(ui::arial(13));
    spalte->addWidget(CornerButtonBeenden, 0, Qt::AlignHCenter);

    // These connections rely on every button created above, which is why they come after both
    // loops.
    ui::verbinden(CornerButtonVideo, &QPushButton::clicked, this, &TForm_System_Hilfe::CornerButtonVideoClick);
    ui::verbinden(CornerButtonBuchungsverarbeitung, &QPushButton::clicked, this, &TForm_System_Hilfe::CornerButtonBuchungsverarbeitungClick);
    ui::verbinden(CornerButtonKontenplan, &QPushButton::clicked, this, &TForm_System_Hilfe::CornerButtonKontenplanClick);
    ui::verbinden(CornerButtonHandbuch, &QPushButton::clicked, this, &TForm_System_Hilfe::CornerButtonHandbuchClick);
    ui::verbinden(CornerButtonBeenden, &QPushButton::clicked, this, &TForm_System_Hilfe::CornerButtonBeendenClick);
}

void TForm_System_Hilfe::showEvent(QShowEvent* e)
{
    // Runs on every show, not only the first, before the base class handles the event.
    ui::zentrieren(this, parentWidget());
    QDialog::showEvent(e);
}

void TForm_System_Hilfe::CornerButtonVideoClick()
{
    // Only when the result tests false is its message shown; on success nothing more happens.
    if (const Ergebnis e = hilfe::VideoseiteOeffnen(); !e)
        ui::message(e.meldung());
}

// Shared by the three document buttons, which differ only in the file name they pass.
void TForm_System_Hilfe::dokument(const QString& datei)
{
    if (const Ergebnis e = hilfe::DokumentOeffnen(m_k, datei); !e)
        ui::message(e.meldung());
}

void TForm_System_Hilfe::CornerButtonBuchungsverarbeitungClick() { dokument(hilfe::Buchungen); }
void TForm_System_Hilfe::CornerButtonKontenplanClick() { dokument(hilfe::Kontenplan); }
void TForm_System_Hilfe::CornerButtonHandbuchClick() { dokument(hilfe::Handbuch); }
// Ends the dialog the same way as its close box.
void TForm_System_Hilfe::CornerButtonBeendenClick() { close(); }
