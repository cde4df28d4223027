/*
 * Checks that the texts of the application's windows fit the room they are given, using the
 * textplatz helpers. The Textplatz fixture copies an empty database into a temporary directory,
 * adds one club with a long number and name, and points the context at it. The first test builds
 * each dialog and main-window frame, shows it and expects no cut text and no help heading taller
 * than two lines. TextplatzBuchung builds on Buchungsbestand to store bookings of the largest
 * amount with the widest template account names. It then checks the booking frame's grid, panels
 * and entry fields, and the confirmation that saving shows, at two window sizes.
 */
#include "app/tests/Textplatz.h"
#include "app/Unit_Master.h"
#include "app/Unit_System_Frame_System.h"
#include "app/Unit_System_Frame_Verwalten.h"
#include "app/Unit_System_Hilfe.h"
#include "app/Unit_System_Starten.h"
#include "clubs/Unit_System_Pass_aendern.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_Verein_wechseln.h"
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/tests/Buchungsbestand.h"
#include "bookings/tests/Rahmensicht.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Aufteilung.h"
#include "core/Dialoge.h"
#include "core/Start.h"
#include "core/Steuerung.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <variant>

namespace {

const QString kNummer = QStringLiteral("3456789012");
// The same number and name are written to the club table and to the context, so every window that
// shows the current club shows this name.
const QString kName = QStringLiteral("Förderverein der Freiwilligen Feuerwehr Oberhausen-Rheinhausen e.V. 19");

class Textplatz : public ::testing::Test {
protected:
    // Order matters: fonts are installed before any widget measures text, and the data directory,
    // database file and data module exist before a window is built.
    void SetUp() override
    {
        ui::installFonts();
        ASSERT_TRUE(m_dir.isValid());
        // Code that reads QOR_XQ_DATA_DIR finds the temporary directory rather than a real
        // installation.
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // The test stops here if the empty database cannot be copied, since every later step needs
        // it.
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        dc = std::make_unique<TForm_DataCon>(k);
        dc->Datenbankeinrichten_Schluessellesen();
        // A set flag means the database driver could not be used, and nothing after this step
        // would work.
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        // the longest number and name club creation takes, as the current row of the club list
        db::Query& h = dc->Query_Help;
        h.setSQL(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, "
                                "AKT_FINKO, AKT_SORT, GELADEN) VALUES (:N, '', '0', :NAME, 2026, 0, '', '')"));
        h.setParam(QStringLiteral("N"), kNummer);
        h.setParam(QStringLiteral("NAME"), kName);
        ASSERT_TRUE(h.execSQL());
        db::Query& q = dc->Query_VEREIN_STAMM;
        // The club query is closed and reopened so that its result includes the row just inserted.
        q.close();
        ASSERT_TRUE(q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")));
        // The context names the inserted club and its year, 2026, the same as AKT_JAHR in the row.
        k.StringAktVereinsNummer = kNummer;
        k.StringAktVereinsname = kName;
        k.IntegerAktJahr = 2026;
    }

    void TearDown() override
    {
        // dc is declared before m_dir, so members are destroyed in the opposite order. Without
        // this reset, the directory would be removed before the data module is destroyed.
        dc.reset();
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    Kontext k;
    std::unique_ptr<TForm_DataCon> dc;
    QTemporaryDir m_dir;
    // Its last text is reported when the booking confirmation does not appear.
    ui::ScriptedMessages meldungen;
};

TEST_F(Textplatz, TexteDerFensterPassenInIhreFlaechen)
{
    struct Fall {
        const char* fenster;
        std::function<QWidget*()> bauen;
        QSize groesse; // for the frames of the main window: the client area they fill
    };
    // Cases with an empty size are shown at their own size; the others are frames of the main
    // window, hosted at a given client area.
    const Fall faelle[] = {
        {"Splash", [] { return new TForm_System_Starten; }, {}},
        {"Wirtschaftsjahr", [this] { return new TForm_System_Wirtschaftsjahr(*dc, k); }, {}},
        {"Vereinsanlage", [this] { return new TForm_System_Registrier(*dc, k); }, {}},
        {"Vereinswahl", [this] { return new TForm_System_Verein_wechseln(*dc, k); }, {}},
        {"Passwort", [this] { return new TForm_System_Pass_aendern(*dc); }, {}},
        {"Hilfe", [this] { return new TForm_System_Hilfe(k); }, {}},
        {"Verwalten 1024x768", [] { return new TForm_System_Frame_Verwalten; }, {1024, 768 - 154 - 60}},
        {"Verwalten 1280x800", [] { return new TForm_System_Frame_Verwalten; }, {1280, 800 - 154 - 60}},
        {"System 1024x768", [] { return new TFrame_System_Frame_System; }, {1024, 768 - 154 - 60}},
        {"System 1280x800", [] { return new TFrame_System_Frame_System; }, {1280, 800 - 154 - 60}},
        // the narrowest main window: the help texts wrap inside it, never cut at the right
        {"Verwalten 900x768", [] { return new TForm_System_Frame_Verwalten; }, {900, 768 - 154 - 60}},
        {"System 900x768", [] { return new TFrame_System_Frame_System; }, {900, 768 - 154 - 60}},
        {"Verwalten 960x768", [] { return new TForm_System_Frame_Verwalten; }, {960, 768 - 154 - 60}},
        {"System 960x768", [] { return new TFrame_System_Frame_System; }, {960, 768 - 154 - 60}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fenster);
        // a frame of the main window is given the client area, whatever its layout would ask for
        QWidget* w = f.bauen();
        std::unique_ptr<QWidget> fenster(w);
        // When a size is given, ownership moves to a new host widget, and w becomes its child and
        // fills it. For "Verwalten 1024x768", the host and the frame are both 1024 x 554. Deleting
        // the host at the end of the iteration also deletes w.
        if (f.groesse.isValid()) {
            fenster.release();
            fenster = std::make_unique<QWidget>();
            fenster->resize(f.groesse);
            w->setParent(fenster.get());
            w->setGeometry(QRect(QPoint(0, 0), f.groesse));
        }
        fenster->show();
        // Pending layout and paint events run here, so the sizes measured next are the ones shown.
        QApplication::processEvents();
        // The check runs on w rather than the host, so that w's children are measured against w's
        // own rectangle.
        const QStringList cut = textplatz::abgeschnitten(w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
        // a help panel's heading takes two lines at most
        for (const ui::HelpPanel* p : w->findChildren<ui::HelpPanel*>()) {
            const QLabel* kopf = p->heading();
            // With a line spacing of 16, the heading may be at most 34 high. The 2 allows a little
            // room beyond two full lines.
            EXPECT_LE(kopf->contentsRect().height(), 2 * kopf->fontMetrics().lineSpacing() + 2) << kopf->text().toStdString();
        }
        // The window is hidden before it is deleted, and the next case starts with nothing else
        // shown.
        fenster->hide();
    }
}

// The booking tab of a club, as the main window shows it at 1024 x 768 and larger.
class TextplatzBuchung : public Buchungsbestand {
protected:
    void SetUp() override
    {
        // Fonts are installed before the base fixture builds anything that might measure text.
        ui::installFonts();
        Buchungsbestand::SetUp();
    }

    // What of the grid does not stand whole: a column out of view, a header or a figure wider
    // than its column, a text cut without the whole text as the cell's tooltip (with
    // texteGanz: any cut text).
    static QStringList gitterFehler(const TForm_Buchung_Frame_Haupt& rahmen, QTableView* gitter, bool texteGanz)
    {
        QStringList fehler;
        const QHeaderView* kopf = gitter->horizontalHeader();
        const QAbstractItemModel* model = gitter->model();
        // The header's length is the sum of its section widths; a sum wider than the viewport
        // means a column needs scrolling.
        if (kopf->length() > gitter->viewport()->width())
            fehler << QStringLiteral("the columns reach out of the grid");
        const QFontMetrics fm(gitter->font());
        // The last column holds the remark. It and column 4 are the text columns that may be cut,
        // as long as their tooltip shows the whole text.
        const int bemerkung = model->columnCount() - 1;
        for (int c = 0; c < model->columnCount(); ++c) {
            // a header keeps 2 points at either side, a cell 2 at its left and 3 and the line at its right
            const QString titel = rahmen.Spaltenkopf(c).text;
            // The 4 is the 2 points of margin at each side of a header.
            if (fm.horizontalAdvance(titel) > kopf->sectionSize(c) - 4)
                fehler << QStringLiteral("header ") + titel;
            const bool text = c == 4 || c == bemerkung;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex i = model->index(r, c);
                const QString wert = i.data().toString();
                // The 6 is 2 points at the left plus 3 and the grid line at the right. A column 80
                // wide takes a formatted value up to 74 wide.
                if (fm.horizontalAdvance(rahmen.Zelle(c, wert).text) <= gitter->columnWidth(c) - 6)
                    continue;
                // Figures and other non-text cells must never be cut; with texteGanz, text cells
                // must not be cut either.
                if (!text || texteGanz) {
                    fehler << titel + QStringLiteral(": ") + wert;
                    continue;
                }
                // A tooltip event is sent to the centre of the cell, as a hovering mouse would
                // cause. The tooltip shown must then hold the cell's whole value.
                const QPoint mitte = gitter->visualRect(i).center();
                QHelpEvent hilfe(QEvent::ToolTip, mitte, gitter->viewport()->mapToGlobal(mitte));
                QApplication::sendEvent(gitter->viewport(), &hilfe);
                if (QToolTip::text() != wert)
                    fehler << titel + QStringLiteral(" without tooltip: ") + wert;
                // The tooltip is hidden so the next cell's check cannot read this cell's text.
                QToolTip::hideText();
            }
        }
        return fehler;
    }

    // The panels' amounts as they read, and whether each stands whole in its panel.
    static void panelsPruefen(const Rahmensicht& sicht, bool vier, const aufteilung::Betraege& erwartet)
    {
        const std::pair<QLabel*, Money> panels[] = {{sicht.TextIdeellBetrag2, erwartet.I},
                                                    {sicht.TextWirtschaftlichBetrag2, erwartet.W},
                                                    {sicht.TextZweckBetrag2, erwartet.Z},
                                                    {sicht.TextVermogenBetrag2, erwartet.V}};
        for (int i = 0; i < (vier ? 4 : 2); ++i) {
            const auto& [label, betrag] = panels[i];
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_EQ(Money::parse(label->text()), betrag) << label->text().toStdString();
            EXPECT_TRUE(textplatz::passt(label)) << label->text().toStdString();
        }
    }
};

// The largest amount a booking takes, either sign, split 33/33/33/1 (two areas: 33/67) and
// whole on I, stands whole in the fields, the panels, the grid and the confirmation; so do the
// names of the chart templates in the account name field, and in the grid of a club of two
// areas.
TEST_F(TextplatzBuchung, DerGroessteBetragUndDieLaengstenKontennamenStehenGanz)
{
    // The chart template is read from the source tree named by QOR_TEST_SOURCE_DIR. The variant
    // holds the template's rows only when reading succeeds.
    const auto vorlage = start::vorlagedateiLesen(QString::fromLocal8Bit(qgetenv("QOR_TEST_SOURCE_DIR"))
                                                 + QStringLiteral("/core/data/KONTENVORLAGE.XQS"));
    ASSERT_TRUE(std::holds_alternative<std::vector<start::Vorlagezeile>>(vorlage));
    QStringList namen;
    for (const start::Vorlagezeile& z : std::get<std::vector<start::Vorlagezeile>>(vorlage))
        namen << z.kontenbezeichnung;
    // Names are made distinct, then sorted widest first as Arial 13 draws them, so namen[0] is the
    // widest name.
    namen.removeDuplicates();
    const QFontMetrics breit(ui::arial(13));
    std::sort(namen.begin(), namen.end(),
              [&](const QString& a, const QString& b) { return breit.horizontalAdvance(a) > breit.horizontalAdvance(b); });
    // At least five names are needed, because namen[0] to namen[4] are used below.
    ASSERT_GE(namen.size(), 5);
    const QString eroeffnung = QStringLiteral("Kontoeröffnung Konto: 100");

    dialoge::Ersetzung ersetzung;
    // 999,999,999,999 cents is 9,999,999,999.99, the largest amount tested, used with both signs.
    const Money hoechst = Money::fromCents(999'999'999'999);
    struct Fall {
        bool vier;
        aufteilung::Anteile anteile;
        const char* was;
    };
    const Fall faelle[] = {
        {true, {33, 33, 33, 1}, "four areas, 33/33/33/1"},
        {true, {100, 0, 0, 0}, "four areas, 100 % I"},
        {false, {33, 67, 0, 0}, "two areas, 33/67"},
        {false, {100, 0, 0, 0}, "two areas, 100 % I"},
    };
    const QSize groessen[] = {{1024, 768 - 154 - 60}, {1280, 800 - 154 - 60}};
    // Each case raises the year before use, so the four cases use the years 2025 to 2028 and do
    // not share bookings.
    int jahr = 2024;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        verein(++jahr, f.vier);
        // An opening booking of 500 to counter account 999, whose remark and account name are then
        // set.
        zeile({.beleg = 100001, .datum = QDate(jahr, 1, 1), .betrag = QStringLiteral("500"), .gegenkonto = 999});
        ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BEMERKUNG = :B, GEGENKONTOBEZEICHNUNG = 'Kontoeröffnung' "
                                  "WHERE JAHR = :J AND GEGENKONTONUMMER = 999"),
                   {{QStringLiteral("B"), eroeffnung}, {QStringLiteral("J"), qint64(jahr)}});
        std::vector<std::pair<int, Money>> grosse;
        // The two large bookings get voucher numbers 100002 and 100003. Their account names are
        // namen[0] and namen[1], and their remarks are namen[2] and namen[3] cut to 30 characters.
        for (const Money betrag : {hoechst, -hoechst}) {
            const int s = zeile({.beleg = 100002 + int(grosse.size()), .datum = QDate(jahr, 2, 1), .gegenkonto = 650});
            // The stored split amounts come from the same function the checks use, so the panels
            // must show exactly these values.
            const aufteilung::Betraege b = aufteilung::Anzeigen(betrag, f.anteile).betraege;
            ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET BETRAG = :BETRAG, I_ANTEIL = :IA, W_ANTEIL = :WA, Z_ANTEIL = :ZA, "
                                      "V_ANTEIL = :VA, I_BETRAG = :I, W_BETRAG = :W, Z_BETRAG = :Z, V_BETRAG = :V, "
                                      "GEGENKONTOBEZEICHNUNG = :N, BEMERKUNG = :T WHERE SCHLUESSEL = :S"),
                       {{QStringLiteral("BETRAG"), betrag},
                        {QStringLiteral("IA"), qint64(f.anteile.I)},
                        {QStringLiteral("WA"), qint64(f.anteile.W)},
                        {QStringLiteral("ZA"), qint64(f.anteile.Z)},
                        {QStringLiteral("VA"), qint64(f.anteile.V)},
                        {QStringLiteral("I"), b.I},
                        {QStringLiteral("W"), b.W},
                        {QStringLiteral("Z"), b.Z},
                        {QStringLiteral("V"), b.V},
                        {QStringLiteral("N"), namen[int(grosse.size())]},
                        {QStringLiteral("T"), namen[int(grosse.size()) + 2].left(30)},
                        {QStringLiteral("S"), qint64(s)}});
            grosse.push_back({s, betrag});
        }
        // Three more bookings, with voucher numbers 100012 to 100014, carry namen[2] to namen[4]
        // into the grid.
        for (int n = 2; n < 5; ++n)
            ausfuehren(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET GEGENKONTOBEZEICHNUNG = :N WHERE SCHLUESSEL = :S"),
                       {{QStringLiteral("N"), namen[n]},
                        {QStringLiteral("S"), qint64(zeile({.beleg = 100010 + n, .datum = QDate(jahr, 3, 1), .gegenkonto = 650}))}});

        for (const QSize& groesse : groessen) {
            SCOPED_TRACE(std::to_string(groesse.width()) + "x" + std::to_string(groesse.height()));
            QWidget fenster;
            fenster.resize(groesse);
            TForm_Buchung_Frame_Haupt rahmen(*dc, k, &fenster);
            rahmen.setGeometry(QRect(QPoint(0, 0), groesse));
            const Rahmensicht sicht(&rahmen);
            TForm_Buchung_Buchungsbestaetigung bestaetigung(*dc, k, &fenster);
            // The frame reaches the confirmation through this pointer. It is cleared before
            // bestaetigung goes out of scope.
            Form_Buchung_Buchungsbestaetigung = &bestaetigung;
            fenster.show();
            rahmen.PrepareScreen();
            rahmen.FinanzkontoWechseln();
            // as the main window sets the grid's width whenever it is resized
            rahmen.GitterbreiteSetzen(Buchungsgitterbreite(rahmen.Basisbreite(), f.vier));
            QApplication::processEvents();

            // display mode: the selected row
            EXPECT_EQ(gitterFehler(rahmen, sicht.StringGridBuch, !f.vier || groesse.width() > 1024), QStringList());
            for (const auto& [schluessel, betrag] : grosse) {
                SCOPED_TRACE(betrag.toString().toStdString());
                // Locating the booking makes it the current row, and processing events lets the
                // frame show it.
                ASSERT_TRUE(dc->Query_BUCHUNGEN.locate({QStringLiteral("SCHLUESSEL")}, {db::Value(qint64(schluessel))}));
                QApplication::processEvents();
                EXPECT_EQ(Money::parse(sicht.EditBetrag->text()), betrag);
                panelsPruefen(sicht, f.vier, aufteilung::Anzeigen(betrag, f.anteile).betraege);
                EXPECT_EQ(textplatz::abgeschnitten(&rahmen), QStringList());
            }

            // entry: the typed amount split as typed, the account name as the check writes it
            k.StringVerarbeitungsStatus = QStringLiteral("neu");
            rahmen.VerbuchungVorbereiten();
            rahmen.NeueBuchung();
            // Every template name is tried, widest first, in the account name field.
            for (const QString& name : namen) {
                sicht.EditKontenbezeichnung->setText(name);
                EXPECT_TRUE(textplatz::zeigtGanz(sicht.EditKontenbezeichnung)) << name.toStdString();
            }
            for (const Money betrag : {hoechst, -hoechst}) {
                SCOPED_TRACE(betrag.toString().toStdString());
                sicht.EditBetrag->setText(betrag.toString(false));
                sicht.EditGegenkonto->setText(QStringLiteral("650"));
                sicht.EditKontenbezeichnung->setText(namen[0]);
                sicht.EditBemerkung->setText(eroeffnung);
                // The shares are typed as text; AnteilAktualisieren then recalculates the panels
                // from the typed amount and shares.
                sicht.EditIdeellAnteil->setText(QString::number(f.anteile.I));
                sicht.EditWirtschaftlichAnteil->setText(QString::number(f.anteile.W));
                sicht.EditZweckAnteil->setText(QString::number(f.anteile.Z));
                sicht.EditVermoegenAnteil->setText(QString::number(f.anteile.V));
                rahmen.AnteilAktualisieren();
                QApplication::processEvents();
                const aufteilung::Betraege erwartet = aufteilung::Anzeigen(betrag, f.anteile).betraege;
                panelsPruefen(sicht, f.vier, erwartet);
                EXPECT_EQ(textplatz::abgeschnitten(&rahmen), QStringList());

                // the confirmation as the save shows it
                int gezeigt = 0;
                // The handler stands in for showing the confirmation. It runs the checks while the
                // dialog is shown, then sets the context's abort token to the
                // confirmation-cancelled value.
                dialoge::eintragen(Fenster::Form_Buchung_Buchungsbestaetigung, [&] {
                    ++gezeigt;
                    bestaetigung.show();
                    QApplication::processEvents();
                    EXPECT_EQ(textplatz::abgeschnitten(&bestaetigung), QStringList());
                    EXPECT_EQ(bestaetigung.EditBetrag->text(), betrag.toString(false) + QStringLiteral(" €"));
                    const std::pair<QLineEdit*, Money> betraege[] = {{bestaetigung.EditideellBetrag, erwartet.I},
                                                                     {bestaetigung.EditWirtschaftlichBetrag, erwartet.W},
                                                                     {bestaetigung.EditZweckBetrag, erwartet.Z},
                                                                     {bestaetigung.EditVermoegenBetrag, erwartet.V}};
                    for (const auto& [e, b] : betraege) {
                        // Hidden fields are skipped, since a club of two areas does not show the Z
                        // and V amounts.
                        if (e->isVisible()) {
                            // chopped(2) removes the trailing " €" before the amount is parsed.
                            EXPECT_EQ(Money::parse(e->text().chopped(2)), b) << e->objectName().toStdString();
                        }
                    }
                    bestaetigung.hide();
                    k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Abgebrochen;
                    return true;
                });
                rahmen.BuchungSpeichern(nullptr);
                // The count shows the handler ran exactly once; if it did not run, the last
                // message shown is reported instead.
                EXPECT_EQ(gezeigt, 1) << meldungen->lastText().toStdString();
            }
            Form_Buchung_Buchungsbestaetigung = nullptr;
        }
    }
}

} // namespace
