/*
 * Checks that club numbers and names fit their places in the club dialogs. The club list shows the
 * longest number without eliding it, and the password dialog elides a long name with an ellipsis
 * and puts the full name in the tooltip. The registration fields cap their length and show a
 * counter that counts characters rather than UTF-16 code units. A name made only of blanks is
 * refused.
 */
#include "VereinFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>

namespace {

// As long as a club name may be; the first test asserts this length against NameLaenge.
const QString kLangerName = QStringLiteral("Förderverein der Freiwilligen Feuerwehr Oberhausen-Rheinhausen e.V. 19");

class Textplatz : public VereinFixture {
protected:
    void zeigen(QWidget* w)
    {
        w->show();
        QApplication::processEvents();
    }

    // The text as the club grid draws it in a cell of the column.
    static QString gezeichnet(const QTableView* grid, int spalte, const QString& text)
    {
        // The cell keeps the focus-frame margin plus one pixel on each side. For a column 100
        // pixels wide and a margin of 2, the text gets 100 − 2·3 = 94 pixels.
        const int rand = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        return grid->fontMetrics().elidedText(text, Qt::ElideRight, grid->columnWidth(spalte) - 2 * rand);
    }
};

TEST_F(Textplatz, VereinslisteZeigtDieLaengsteNummerGanzUndKuerztNurDenNamen)
{
    ASSERT_EQ(kLangerName.size(), vereinsanlage::NameLaenge);
    vereinEinfuegen({QStringLiteral("3456789012"), kLangerName, QString(), QString()});
    vereinEinfuegen({QStringLiteral("7"), QStringLiteral("TSV"), QString(), QString()});
    TForm_System_Verein_wechseln* w = Form_System_Verein_wechseln;
    zeigen(w);
    const QTableView* grid = w->StringGrid_Vereine;
    EXPECT_EQ(gezeichnet(grid, 0, QStringLiteral("3456789012")), QStringLiteral("3456789012"));
    // A number of the full allowed length must not be elided either.
    EXPECT_EQ(gezeichnet(grid, 0, QString(vereinsanlage::NummerLaenge, QLatin1Char('8'))), QString(vereinsanlage::NummerLaenge, QLatin1Char('8')));
    EXPECT_EQ(gezeichnet(grid, 1, QStringLiteral("TSV")), QStringLiteral("TSV"));
    // both columns inside the grid: no part of a number hides behind a scroll bar
    EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
    w->hide();
}

TEST_F(Textplatz, PasswortdialogKuerztDenLangenNamenMitAuslassungszeichenUndNenntIhnGanzImTooltip)
{
    struct Fall {
        QString name;
        bool gekuerzt;
    };
    const Fall faelle[] = {{QStringLiteral("TSV Muster"), false}, {kLangerName, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        // 4000 plus the name length gives each case its own club number, e.g. 4010 for "TSV
        // Muster". The query is then reopened so the new row is there when markieren looks for it.
        vereinEinfuegen({QString::number(4000 + f.name.size()), f.name, QString(), QString()});
        db::Query& q = Form_DataCon->Query_VEREIN_STAMM;
        q.close();
        ASSERT_TRUE(q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")));
        ASSERT_TRUE(markieren(QString::number(4000 + f.name.size())));
        TForm_System_Pass_aendern* d = Form_System_Pass_aendern;
        zeigen(d);
        const QLabel* l = d->Text_Vereinsname;
        // contentsRect leaves out the label's margins and frame.
        const int platz = l->contentsRect().width();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), platz);
        if (f.gekuerzt) {
            // The elided text ends in U+2026, and what comes before it must be a prefix of the
            // full name.
            EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << l->text().toStdString();
            EXPECT_TRUE(f.name.startsWith(l->text().chopped(1)));
            EXPECT_EQ(l->toolTip(), f.name);
        } else {
            EXPECT_EQ(l->text(), f.name);
            EXPECT_TRUE(l->toolTip().isEmpty());
        }
        // the right edge of the label stays inside the dialog
        EXPECT_LE(l->mapTo(d, QPoint(l->width(), 0)).x(), d->width());
        // Closing the dialog lets the next case show it afresh.
        d->reject();
    }
}

TEST_F(Textplatz, NummerUndNameZeigenIhreLaengeUndDassSieVollSind)
{
    TForm_System_Registrier* d = Form_System_Registrier;
    struct Fall {
        QLineEdit* feld;
        QLabel* zaehler;
        QString getippt;
        QString steht;
        QString zeigt;
    };
    // 21 characters of text plus 49 x's make 70, the field's limit.
    const QString name70 = QStringLiteral("Turnverein Einigkeit ") + QString(49, QLatin1Char('x'));
    // Eleven typed digits keep the first ten, and 71 characters keep 70. An empty field shows 0/70
    // in normal weight.
    const Fall faelle[] = {
        {d->EditVereinsnummer, d->TextVereinsnummerLaenge, QStringLiteral("123"), QStringLiteral("123"), QStringLiteral("3/10")},
        {d->EditVereinsnummer, d->TextVereinsnummerLaenge, QStringLiteral("34567890123"), QStringLiteral("3456789012"), QStringLiteral("10/10")},
        {d->EditVereinsname, d->TextVereinsnameLaenge, name70 + QLatin1Char('y'), name70, QStringLiteral("70/70")},
        {d->EditVereinsname, d->TextVereinsnameLaenge, QString(), QString(), QStringLiteral("0/70")},
    };
    zeigen(d);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt.toStdString());
        f.feld->clear();
        f.feld->setFocus();
        QTest::keyClicks(f.feld, f.getippt);
        QApplication::processEvents();
        EXPECT_EQ(f.feld->text(), f.steht);
        EXPECT_EQ(f.zaehler->text(), f.zeigt);
        EXPECT_TRUE(f.zaehler->isVisible());
        // The counter must not be cut: its preferred width has to fit in its actual width.
        EXPECT_LE(f.zaehler->sizeHint().width(), f.zaehler->width());
        // a full field says so in another weight than one with room left
        EXPECT_EQ(f.zaehler->font().bold(), f.steht.size() == f.feld->maxLength());
    }
    d->reject();
}

// Typed as one piece, as an input method delivers it.
void zeichenTippen(QLineEdit* feld, const QString& zeichen)
{
    // Both UTF-16 halves of the character arrive in one press and one release event.
    QTest::sendKeyEvent(QTest::Press, feld, Qt::Key_unknown, zeichen, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, feld, Qt::Key_unknown, zeichen, Qt::NoModifier);
}

TEST_F(Textplatz, DieZaehlerZaehlenZeichenNichtCodeeinheiten)
{
    TForm_System_Registrier* d = Form_System_Registrier;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\x89");
    zeigen(d);
    QLineEdit* name = d->EditVereinsname;
    name->clear();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Fest "));
    zeichenTippen(name, emoji);
    EXPECT_EQ(name->text(), QStringLiteral("Fest ") + emoji);
    // "Fest " is 5 characters and the emoji adds one, giving 6.
    EXPECT_EQ(d->TextVereinsnameLaenge->text(), QStringLiteral("6/70")) << "an emoji is one character";

    // at the limit the field's cut would leave half a character: it is not kept
    name->clear();
    // 69 + 2 code units would make 71, over the limit of 70.
    QTest::keyClicks(name, QString(69, QLatin1Char('x')));
    zeichenTippen(name, emoji);
    EXPECT_EQ(name->text(), QString(69, QLatin1Char('x')));
    EXPECT_EQ(d->TextVereinsnameLaenge->text(), QStringLiteral("69/70"));

    // blanks alone are refused as an empty name
    name->clear();
    // The number and the club type are valid, and Enter in the number field presses OK, so the
    // blank name is the only message and the dialog stays open.
    QTest::keyClicks(name, QStringLiteral("   "));
    d->EditVereinsnummer->setFocus();
    QTest::keyClicks(d->EditVereinsnummer, QStringLiteral("98765"));
    d->ComboBoxVereinsart->setCurrentIndex(2);
    meldungen->clear();
    QTest::keyClick(d->EditVereinsnummer, Qt::Key_Return);
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Bitte Vereinsname eingeben")});
    EXPECT_TRUE(d->isVisible());
    d->reject();
}

} // namespace
