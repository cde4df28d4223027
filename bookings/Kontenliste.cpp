/*
 * Gives every account grid the same read-only, whole-row look and pairs chart fields with captions
 * and widths for the grid link.
 */
#include "bookings/Kontenliste.h"

#include "platform/ui/Widgets.h"

#include <QHeaderView>
#include <QTableView>

namespace kontenliste {

QTableView* gitter(QWidget* parent, QSize groesse)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QStringLiteral("StringGrid_Konten"));
    g->setFixedSize(groesse);
    g->setShowGrid(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(false);
    g->setTabKeyNavigation(false);
    g->setFont(ui::arial(9));
    g->verticalHeader()->hide();
    // Rows cannot be resized and stay 21 pixels high.
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(21);
    new ui::ListenKopf(g);
    // the chosen row stays marked while a button has the focus
    QPalette p = g->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    g->setPalette(p);
    return g;
}

std::vector<ui::GridLink::Spalte> spalten(const QString& dritteSpalte, const QString& titel, int breite)
{
    // Number and name have fixed widths of 60 and 220; only the third column, its caption and its
    // width come from the caller.
    return {{QStringLiteral("KONTONUMMER"), QStringLiteral(" Nr."), 60},
            {QStringLiteral("KONTENBEZEICHNUNG"), QStringLiteral(" Bezeichnung"), 220},
            {dritteSpalte, titel, breite}};
}

} // namespace kontenliste
