// The one look of the account grids of the bookings dialogs.
#pragma once

#include "platform/ui_db/GridLink.h"

#include <QSize>
#include <vector>

class QTableView;
class QWidget;

// The account lists of the chooser, the picker and the chart dialog: a read-only grid with
// whole-row selection, row height 21 and the dark red header, over number, name and one more
// column of the chart query.
namespace kontenliste {

QTableView* gitter(QWidget* parent, QSize groesse);
std::vector<ui::GridLink::Spalte> spalten(const QString& dritteSpalte, const QString& titel, int breite);

} // namespace kontenliste
