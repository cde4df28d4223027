/*
 * Tests GridLink and FeldLink against a real database table of three rows, read through a
 * db::Query that is ordered by K. Each test starts from the fixture: the query is open on its
 * first row, and a grid link with three columns is bound to a QTableView. The tests cover the
 * column setup and hidden fields, what inactivity does, tooltips for cut cells, and the current
 * row following in both directions. They also cover edits, appends and deletions reaching the
 * grid, field links into edits and setters, display formats, and a refused post that a click on
 * another row sets off.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui_db/GridLink.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A small table in a database of its own.
class GridLinkTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test runs on a
    // half-built fixture.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString pfad = dir.filePath(QStringLiteral("grid.fdb"));
        QString fehler;
        ASSERT_TRUE(db::Connection::createDatabase(pfad, &fehler)) << fehler.toStdString();
        ASSERT_TRUE(verbindung.open({pfad})) << verbindung.lastError().toStdString();
        // The second row holds markup, so the tests can check that values reach the grid and the
        // edit as the raw text.
        ASSERT_TRUE(verbindung.executeScript(QStringLiteral(
            "CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), GEHEIM VARCHAR(10));"
            "INSERT INTO T VALUES (1, 'Eins', 'a');"
            "INSERT INTO T VALUES (2, '<b>Zwei</b>', 'b');"
            "INSERT INTO T VALUES (3, 'Drei', 'c');")));
        q = std::make_unique<db::Query>(verbindung, QStringLiteral("T"));
        q->setSQL(QStringLiteral("SELECT * FROM T ORDER BY K"));
        // The update table with key K lets edit, append, post and remove in the later tests act on
        // rows of T.
        q->setUpdateTable(QStringLiteral("T"), {QStringLiteral("K")});
        q->setCachedUpdates(true);
        ASSERT_TRUE(q->open()) << q->lastError().toStdString();
        link = std::make_unique<ui::GridLink>(*q);
        link->setSpalten({{QStringLiteral("K"), QStringLiteral(" Nr."), 40},
                          {QStringLiteral("NAME"), QStringLiteral(" Name"), 120},
                          {QStringLiteral("GEHEIM"), QStringLiteral(" Geheim"), 60}});
        // The fixed width keeps the second column at 120 inside the view, which the tooltip test
        // needs to cut the long name.
        view.resize(300, 200);
        link->anbinden(&view);
    }

    // GridLink holds a reference to the query, so the link goes first and the query second.
    void TearDown() override
    {
        link.reset();
        q.reset();
    }

    // The display text of column c over every row the model reports, which is empty while the link
    // is inactive.
    QStringList spalte(int c) const
    {
        QStringList out;
        for (int r = 0; r < link->rowCount(); ++r)
            out << link->index(r, c).data().toString();
        return out;
    }

    QTemporaryDir dir;
    db::Connection verbindung;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<ui::GridLink> link;
    QTableView view;
};

TEST_F(GridLinkTest, ShowsTheRowsInTheConfiguredColumnsAsText)
{
    EXPECT_EQ(link->columnCount(), 3);
    EXPECT_EQ(spalte(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(spalte(1), (QStringList{QStringLiteral("Eins"), QStringLiteral("<b>Zwei</b>"), QStringLiteral("Drei")}));
    EXPECT_EQ(link->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Name"));
    EXPECT_EQ(view.columnWidth(1), 120);
    // The grid is read-only: no cell carries ItemIsEditable.
    EXPECT_FALSE(link->flags(link->index(0, 0)) & Qt::ItemIsEditable);

    // a hidden field is left out
    q->field(QStringLiteral("GEHEIM")).setVisible(false);
    // GEHEIM is now invisible, so only NAME remains, as column 0.
    link->setSpalten({{QStringLiteral("NAME"), QStringLiteral(" Name"), 120}, {QStringLiteral("GEHEIM"), QStringLiteral(" Geheim"), 60}});
    EXPECT_EQ(link->columnCount(), 1);
    EXPECT_EQ(link->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Name"));

    // inactive: nothing shown and nothing heard
    link->setActive(false);
    // Inactive means no rows at all, and closing and reopening the query meanwhile does not reach
    // the model; reactivating reloads all three rows.
    EXPECT_EQ(link->rowCount(), 0);
    q->close();
    ASSERT_TRUE(q->open());
    EXPECT_EQ(link->rowCount(), 0);
    link->setActive(true);
    EXPECT_EQ(link->rowCount(), 3);
}

// A name its column cuts shows whole as the cell's tooltip; one that stands whole has none.
TEST_F(GridLinkTest, ACellItsColumnCutsShowsItsWholeTextAsTooltip)
{
    const QString lang = QStringLiteral("Turn- und Sportverein Prüfstadt von 1897 e.V. Förderkreis");
    // The column is widened first so that the long name fits; the close and reopen make the query
    // read the changed row.
    ASSERT_TRUE(verbindung.executeScript(QStringLiteral("ALTER TABLE T ALTER NAME TYPE VARCHAR(70);"
                                                        "UPDATE T SET NAME = '%1' WHERE K = 3;").arg(lang)));
    q->close();
    ASSERT_TRUE(q->open());
    // The view must be shown and exposed so that its cells have real geometry and a font to
    // measure against.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // "Eins" fits in 120 pixels and yields an empty string; the long name in row 3 is cut and
    // yields its whole text.
    EXPECT_EQ(ui::gekuerzterZelltext(&view, link->index(0, 1)), QString());
    EXPECT_EQ(ui::gekuerzterZelltext(&view, link->index(2, 1)), lang);
    // wide enough, the same name stands whole
    view.setColumnWidth(1, view.fontMetrics().horizontalAdvance(lang) + 20);
    EXPECT_EQ(ui::gekuerzterZelltext(&view, link->index(2, 1)), QString());

    // the tooltip the view shows
    view.setColumnWidth(1, 120);
    const QRect zelle = view.visualRect(link->index(2, 1));
    // A real tooltip help event at the cell's centre, sent to the viewport as Qt would send it.
    QHelpEvent tipp(QEvent::ToolTip, zelle.center(), view.viewport()->mapToGlobal(zelle.center()));
    QApplication::sendEvent(view.viewport(), &tipp);
    EXPECT_EQ(QToolTip::text(), lang);
    QToolTip::hideText();

    // a view that paints its cells itself keeps its own way
    struct Eigene : QStyledItemDelegate {};
    // The view has a delegate of its own subclass, and binding must keep it rather than put the
    // link's own way in its place.
    QTableView eigene;
    auto* zellen = new Eigene;
    zellen->setParent(&eigene);
    eigene.setItemDelegate(zellen);
    ui::GridLink zweite(*q);
    zweite.anbinden(&eigene);
    EXPECT_EQ(eigene.itemDelegate(), zellen);
}

TEST_F(GridLinkTest, CurrentRowFollowsBothWays)
{
    QSignalSpy gewechselt(link.get(), &ui::GridLink::zeileGewechselt);
    // recNo counts from 1 and the view's rows from 0, so record 3 is view row 2.
    q->setRecNo(3);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_GE(gewechselt.count(), 1);

    // Choosing view row 0 moves the query to record 1, and its fields then read that row.
    view.setCurrentIndex(link->index(0, 1));
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("Eins"));

    // reloading keeps the current row where it was
    q->setRecNo(2);
    // Switching off and on reloads the rows; the query must stay on record 2 and the view follow
    // it to row 1.
    link->setActive(false);
    link->setActive(true);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);
}

TEST_F(GridLinkTest, FollowsEditsAppendsAndDeletions)
{
    q->setRecNo(2);
    q->edit();
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Zwo"));
    ASSERT_TRUE(q->post());
    // A posted edit shows in its cell.
    EXPECT_EQ(spalte(1)[1], QStringLiteral("Zwo"));

    q->append();
    q->field(QStringLiteral("K")).setInteger(4);
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Vier"));
    ASSERT_TRUE(q->post());
    // The appended row shows at the end.
    EXPECT_EQ(spalte(1), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwo"), QStringLiteral("Drei"), QStringLiteral("Vier")}));

    q->first();
    EXPECT_TRUE(q->remove());
    // After the first row is deleted the grid still lines up with the query's new current row.
    EXPECT_EQ(spalte(0), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(view.currentIndex().row(), q->recNo() - 1);

    q->close();
    EXPECT_EQ(link->rowCount(), 0);
}

TEST_F(GridLinkTest, FieldLinkPutsTheCurrentRowsValueIntoTheEdit)
{
    QLineEdit edit;
    ui::FeldLink feld(*q, QStringLiteral("NAME"), &edit);
    QSignalSpy aktualisiert(&feld, &ui::FeldLink::aktualisiert);
    // Once the link is active the edit shows the first row's value.
    feld.setActive(true);
    EXPECT_EQ(edit.text(), QStringLiteral("Eins"));
    q->setRecNo(2);
    EXPECT_EQ(edit.text(), QStringLiteral("<b>Zwei</b>"));
    q->setRecNo(2);
    // The count is taken after the repeated move, so only the edit below can raise it.
    const int vorher = aktualisiert.count();
    q->edit();
    // Setting a field in edit state updates the edit before any post, and it signals aktualisiert.
    q->field(QStringLiteral("NAME")).setString(QStringLiteral("Zwo"));
    EXPECT_EQ(edit.text(), QStringLiteral("Zwo"));
    EXPECT_GT(aktualisiert.count(), vorher);
    // Cancelling brings back the stored value.
    q->cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("<b>Zwei</b>"));

    feld.setActive(false);
    // While inactive the edit keeps its last text.
    q->setRecNo(3);
    EXPECT_EQ(edit.text(), QStringLiteral("<b>Zwei</b>"));
    q->close();
    // A closed query gives an empty text once the link is active again.
    feld.setActive(true);
    EXPECT_EQ(edit.text(), QString());
}

TEST_F(GridLinkTest, FormatsGiveTheTextsOfGridColumnsAndOfLinkedProperties)
{
    // Wraps the field's text in brackets; a column without a format shows the field's own text.
    const ui::Anzeigeformat klammern = [](const db::Field& f) { return QLatin1Char('[') + f.asString() + QLatin1Char(']'); };
    link->setSpalten({{QStringLiteral("K"), QStringLiteral(" Nr."), 40, klammern}, {QStringLiteral("NAME"), QStringLiteral(" Name"), 120}});
    EXPECT_EQ(spalte(0), (QStringList{QStringLiteral("[1]"), QStringLiteral("[2]"), QStringLiteral("[3]")}));
    EXPECT_EQ(spalte(1)[0], QStringLiteral("Eins"));

    // a label is reached through a setter, and only while it lives
    QString gesetzt;
    int aufrufe = 0;
    auto ziel = std::make_unique<QObject>();
    // The setter path: ziel only bounds the setter's lifetime, and the lambda records each call.
    ui::FeldLink feld(*q, QStringLiteral("K"), ziel.get(), [&](const QString& t) { gesetzt = t; ++aufrufe; });
    feld.setFormat(klammern);
    feld.setActive(true);
    EXPECT_EQ(gesetzt, QStringLiteral("[1]"));
    q->setRecNo(3);
    EXPECT_EQ(gesetzt, QStringLiteral("[3]"));
    // Once the target is destroyed, a further move must not call the setter.
    ziel.reset();
    const int vorher = aufrufe;
    q->setRecNo(1);
    EXPECT_EQ(aufrufe, vorher);
}

// Clicking another row posts the row in hand; a refused post must end in the message, not in
// an exception through Qt's event handling, and the grid must go on working.
TEST_F(GridLinkTest, ARefusedPostWhileClickingAnotherRowIsShownAndTheGridStaysUsable)
{
    // K is defined as required, so clearing it makes a post fail; the query is reopened with these
    // definitions.
    q->defineFields({{QStringLiteral("K"), db::FieldType::Integer, 0, true},
                     {QStringLiteral("NAME"), db::FieldType::String, 30},
                     {QStringLiteral("GEHEIM"), db::FieldType::String, 10}});
    ASSERT_TRUE(q->open()) << q->lastError().toStdString();
    // Collects the messages that are shown, which the checks below read through shown.
    ui::ScriptedMessages meldungen;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto klicken = [this](int zeile) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(link->index(zeile, 1)).center());
    };

    q->setRecNo(1);
    q->edit();
    q->field(QStringLiteral("K")).clear();
    // Clicking row index 2 makes the grid move the query, which posts the row in hand first and is
    // refused.
    klicken(2);

    // Exactly one message, with the general lead and the field's reason, and the query still in
    // Edit on record 1.
    ASSERT_EQ(meldungen->shown.size(), 1u);
    const QString text = meldungen->shown.front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Bei der Verarbeitung ist ein Fehler aufgetreten, der Vorgang wurde abgebrochen.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Das Feld \"K\" muss einen Wert haben."))) << text.toStdString();
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->recNo(), 1);

    // the event loop goes on
    bool gelaufen = false;
    // A zero-delay timer that still fires shows the event loop survived; 60 seconds is only an
    // upper bound.
    QTimer::singleShot(0, &view, [&] { gelaufen = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return gelaufen; }, 60000));

    // once the edit is given up, the next click moves the query
    q->cancel();
    // Clicking row index 1 moves the query to record 2 without a further message.
    klicken(1);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->field(QStringLiteral("NAME")).asString(), QStringLiteral("<b>Zwei</b>"));
    EXPECT_EQ(meldungen->shown.size(), 1u);
}

} // namespace
