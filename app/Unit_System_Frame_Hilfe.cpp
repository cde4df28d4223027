/*
 * Builds a help panel from a heading and a list of sections. On a white background, a block at
 * most 900 wide holds a heading bar and then, for each section, an optional bold title followed by
 * its wrapped paragraphs, stacked from the top.
 */
#include "app/Unit_System_Frame_Hilfe.h"

#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

THilfeFrame::THilfeFrame(const QString& ueberschrift, const std::vector<Abschnitt>& abschnitte, QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    // Centred by the space beside it, not by alignment, so that the wrapped texts get their full
    // height; 900 wide at most, narrower in a narrower window, the texts wrapping inside it.
    auto* aussen = new QHBoxLayout(this);
    aussen->setContentsMargins(20, 30, 20, 20);
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("RectHilfeBlock"));
    block->setMaximumWidth(900);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    aussen->addStretch(0);
    aussen->addWidget(block, 1);
    aussen->addStretch(0);

    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    TextUeberschrift = ui::plainLabel(ueberschrift, block, QStringLiteral("TextUeberschrift"));
    TextUeberschrift->setFont(ui::arial(16));
    TextUeberschrift->setAutoFillBackground(true);
    QPalette hp = TextUeberschrift->palette();
    hp.setColor(QPalette::Window, ui::Linen);
    hp.setColor(QPalette::WindowText, ui::DarkRed);
    TextUeberschrift->setPalette(hp);
    // The heading bar has a fixed height of 40, whatever the window size.
    TextUeberschrift->setFixedHeight(40);
    layout->addWidget(TextUeberschrift);
    layout->addSpacing(8);

    // n counts paragraphs across all sections, starting at 1, and a title takes the number of the
    // paragraph after it. Sections with two paragraphs and one paragraph give TextAbschnitt1,
    // TextHilfe1, TextHilfe2, TextAbschnitt3, TextHilfe3.
    int n = 1;
    for (const auto& [titel, absaetze] : abschnitte) {
        // An empty title adds neither a label nor the spacing before it.
        if (!titel.isEmpty()) {
            QLabel* t = ui::plainLabel(titel, block, QStringLiteral("TextAbschnitt%1").arg(n));
            t->setFont(ui::arial(13, true));
            QPalette tp = t->palette();
            tp.setColor(QPalette::WindowText, ui::DarkRed);
            t->setPalette(tp);
            layout->addSpacing(6);
            layout->addWidget(t);
        }
        for (const QString& a : absaetze) {
            QLabel* l = ui::plainLabel(a, block, QStringLiteral("TextHilfe%1").arg(n++));
            l->setFont(ui::arial(11));
            l->setWordWrap(true);
            layout->addWidget(l);
        }
    }
    // The closing stretch keeps the texts at the top when the panel is taller than they are.
    layout->addStretch(1);
}
