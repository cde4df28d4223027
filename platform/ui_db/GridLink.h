// The bindings of grids and edits to the shared queries.
#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QTableView;

// Windows bound to the shared queries: a grid shows a query's rows, an edit shows a field of
// its current row. Values are shown as plain text.
namespace ui {

// The text a bound control shows for a field; without one, the field's own text.
using Anzeigeformat = std::function<QString(const db::Field&)>;

// The rows of a query as a table model. The current row of a bound view follows the query's
// current row, and choosing a row in the view moves the query there. While inactive it shows
// no rows and ignores the query.
class GridLink : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Spalte {
        QString feld;
        QString titel;
        int breite = 0;
        Anzeigeformat format = {};
    };

    explicit GridLink(db::Query& query, QObject* parent = nullptr);
    ~GridLink() override;

    // Fields of the query that are not visible() are left out.
    void setSpalten(std::vector<Spalte> spalten);
    // Gives the view this model, the column widths and the row following. A view that draws its
    // cells as Qt does shows a text its column cuts whole as the cell's tooltip.
    void anbinden(QTableView* view);

    void setActive(bool on);
    bool active() const { return m_active; }
    db::Query& query() const { return m_query; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The query's current row changed (also after it was opened or reloaded).
    void zeileGewechselt();

private:
    void ereignis(db::QueryEvent e);
    void neuLaden();
    void aktuelleZeileNachtragen();
    QStringList zeileLesen() const;
    void spaltenAufloesen();
    void breitenSetzen();
    void auswahlNachziehen();
    void ansichtGewechselt(const QModelIndex& aktuell);

    db::Query& m_query;
    int m_listener = -1;
    bool m_active = true;
    bool m_eigeneBewegung = false;
    bool m_veraltet = false;
    std::vector<Spalte> m_spalten;
    std::vector<int> m_sichtbar;         // indexes into m_spalten
    std::vector<QStringList> m_zeilen;
    QPointer<QTableView> m_view;
};

// The whole text of a cell that its column shows cut at its end, or empty when it stands whole.
QString gekuerzterZelltext(const QAbstractItemView* view, const QModelIndex& index);

// One-way link: the text of a field of the current row is put into an edit (or handed to a
// setter, for labels and other properties) whenever the current row or its values change.
class FeldLink : public QObject {
    Q_OBJECT
public:
    FeldLink(db::Query& query, const QString& feld, QLineEdit* edit, QObject* parent = nullptr);
    // The setter is called only while ziel lives.
    FeldLink(db::Query& query, const QString& feld, QObject* ziel, std::function<void(const QString&)> setzen,
             QObject* parent = nullptr);
    ~FeldLink() override;

    void setActive(bool on);
    bool active() const { return m_active; }
    void setFormat(Anzeigeformat format) { m_format = std::move(format); }

signals:
    // After every refresh of the edit, also when its text stayed the same.
    void aktualisiert();

private:
    void uebertragen();

    db::Query& m_query;
    QString m_feld;
    QPointer<QObject> m_ziel;
    std::function<void(const QString&)> m_setzen;
    Anzeigeformat m_format;
    int m_listener = -1;
    bool m_active = true;
};

// The header of the lists: each cell filled dark red, the text white in size 13 of the
// list's font family, at the leading edge, centred vertically, on one line.
class ListenKopf : public QHeaderView {
    Q_OBJECT
public:
    explicit ListenKopf(QTableView* view);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace ui
