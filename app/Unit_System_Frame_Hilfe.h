// The common base of the help panels that fill tabs of the main window.
#pragma once

#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;

// A static help panel of a tab: white, with a centred block of texts under a linen heading
// bar in dark red type.
class THilfeFrame : public QWidget {
    Q_OBJECT
public:
    // A section: its title (empty: no title) and its paragraphs.
    using Abschnitt = std::pair<QString, QStringList>;

    THilfeFrame(const QString& ueberschrift, const std::vector<Abschnitt>& abschnitte, QWidget* parent);

    QLabel* TextUeberschrift;
};
