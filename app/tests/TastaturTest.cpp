// The keyboard of every dialog of the main program: Tab reaches each button and Return or Enter
// presses it; in a field or a list Enter presses the dialog's main button, where it has one.
#include "app/Unit_System_Hilfe.h"
#include "app/Unit_System_ProgrammEnde.h"
#include "bookings/Kontoansicht.h"
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"
#include "bookings/Unit_Buchung_FinKto_Wechsel.h"
#include "bookings/Unit_Buchung_Konto_Anpassen.h"
#include "bookings/Unit_Buchung_Konto_Auswaehlen.h"
#include "bookings/Unit_Buchung_Konto_Eroeffnen.h"
#include "bookings/Unit_Buchung_Sortieren.h"
#include "clubs/Unit_System_Eroefnung_Aktualisieren.h"
#include "clubs/Unit_System_Jahr_wechseln.h"
#include "clubs/Unit_System_Neues_Jahr.h"
#include "clubs/Unit_System_Pass_aendern.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_Verein_wechseln.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "clubs/Unit_System_loeschen_Verein_Jahr.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "datasafety/Unit_System_Update.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Starten.h"
#include "reports/Unit_Journal_Drucken_Frei_1.h"
#include "reports/Unit_Journal_Finanz_Journal.h"
#include "reports/Unit_Journal_Finanz_Salden.h"
#include "reports/Unit_Journal_Sach_Journal.h"
#include "reports/Unit_Journal_Sach_Salden.h"
#include "reports/Unit_System_Bericht_Export.h"
#include "tests/support/Kind.h"
#include "tests/support/Randfarben.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Only push and tool buttons count. Check boxes and radio buttons, also QAbstractButtons, are
// neither watched for clicks nor expected to be pressed by Enter.
bool istKnopf(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

// Used only in failure messages. It falls back to the class name for unnamed widgets and to "-"
// for null.
std::string name(const QWidget* w) { return w ? (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString()) : "-"; }

// Every dialog over a club 10001 with the years 2025 and 2026; in 2026 the financial account
// 101 is opened and booked against 200 and 600, 104 is not opened yet.
class DialogTastatur : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        dc = std::make_unique<TForm_DataCon>(k);
        dc->Datenbankeinrichten_Schluessellesen();
        // A set flag here would mean the database setup did not get a working driver, and every
        // dialog below would run without data.
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        ::Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*dc, k);
        Form_System_Geduld = new TForm_System_Geduld;

        // The club's current year 2026 and account 101 are the same values the context gets below,
        // so dialogs reading the club row and dialogs reading the context agree.
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, "
                                       "AKT_FINKO, GELADEN) VALUES ('10001', '', '0', 'Heidegilde', 2026, 101, 'X')")));
        // One key counter runs across both years: 2 years × 5 accounts give keys 1 to 10, and the
        // context's next chart key becomes 11.
        int schluessel = 1;
        for (int jahr : {2025, 2026})
            for (const auto& [konto, name, kurz] : {std::tuple{101, "Girokonto", "F"}, std::tuple{104, "Barkasse", "F"},
                                                   std::tuple{200, "Beiträge", "I"}, std::tuple{600, "Raummiete", "A"},
                                                   std::tuple{999, "Kontoeröffnung", "S"}})
                ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                               "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, GEAENDERT_VON, STATUS) "
                                               "VALUES (%1, '10001', %2, %3, '%4', '%5', '4', 'Januar', '%6')")
                                    .arg(schluessel++)
                                    .arg(jahr)
                                    .arg(konto)
                                    .arg(QString::fromUtf8(name), QString::fromLatin1(kurz),
                                         konto == 101 ? QStringLiteral("eröffnet") : QString())));
        // Set to the next unused key, so anything the dialogs add to the chart does not collide
        // with the rows above.
        k.IntegerSchluesselKONTENPLAN_LIVE = schluessel;
        schluessel = 1;
        // All three bookings are in 2026 on account 101, with counter accounts 999, 200 and 600,
        // so 104 has no bookings and 2025 has none at all.
        for (const auto& [beleg, gegen, betrag] : {std::tuple{101001, 999, 500}, std::tuple{1, 200, 40}, std::tuple{2, 600, -25}})
            ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, "
                                           "FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, "
                                           "BETRAG, I_ANTEIL, W_ANTEIL, Z_ANTEIL, V_ANTEIL) VALUES (%1, 2026, '10001', %2, "
                                           "'2026-02-01', 101, 'Girokonto', %3, 'Konto', %4, 100, 0, 0, 0)")
                                .arg(schluessel++)
                                .arg(beleg)
                                .arg(gegen)
                                .arg(betrag)));
        k.IntegerSchluesselBuchungen = schluessel;
        k.StringAktVereinsNummer = QStringLiteral("10001");
        k.StringAktVereinsname = QStringLiteral("Heidegilde");
        k.IntegerAktJahr = 2026;
        k.IntegerAktFinKto = 101;
        k.StringAktFinKtoBez = QStringLiteral("Girokonto");
        // These context fields make up the state the booking, journal and chart dialogs open with.
        k.StringAktSort = Sortierungen::Standard;
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
        k.BooelanVierBereiche = true;
        // Fills the year's start and end in the context from the fiscal-year settings; the journal
        // dialogs' date range rests on it.
        ASSERT_TRUE(::Form_System_Wirtschaftsjahr->JahresAnfang_JahresEnde_Setzen());
    }

    // Deletes the globals and sets them to null, so the next test's SetUp starts without them.
    void TearDown() override
    {
        delete Form_System_Geduld;
        Form_System_Geduld = nullptr;
        delete ::Form_System_Wirtschaftsjahr;
        ::Form_System_Wirtschaftsjahr = nullptr;
        // dc is declared before m_dir and would otherwise be destroyed after the temporary folder
        // is removed; resetting it here closes the database while its file still exists.
        dc.reset();
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    // Query_Help is shared by the data module, so it is closed first in case a dialog or an
    // earlier statement left it open. A failure is reported with the engine's message and also
    // returned, so callers can stop the SetUp with ASSERT.
    bool sql(const QString& statement)
    {
        dc->Query_Help.close();
        const bool ok = dc->Query_Help.execSQL(statement);
        EXPECT_TRUE(ok) << dc->Query_Help.lastError().toStdString();
        return ok;
    }

    using Bauen = std::function<QDialog*()>;
    using Schritt = std::function<void(QDialog*)>;
    // A case fixes one dialog panel and the button that Enter should press from any control that
    // is not a button.
    struct Fall {
        const char* dialog;
        Bauen bauen;             // made before it is shown; may set what its showing reads
        Schritt vorbereiten;     // after it is shown: the panel under test
        const char* hauptknopf;  // nullptr: the dialog has none
        std::set<std::string> eigenesEnter = {}; // fields whose Enter moves on
    };

    // Every dialog, and every panel of a dialog that shows one at a time.
    std::vector<Fall> dialoge()
    {
        // The date-range fields of the four journal and balance dialogs, where Enter moves on
        // instead of pressing the main button.
        const std::set<std::string> zeitraum = {"EditZeitraumvon", "EditZeitraumBis"};
        const Schritt nichts = [](QDialog*) {};
        // The builders capture the fixture by reference and run only when zeigen calls them, so
        // each dialog sees the context as it stands at that moment. k is shared, so a token set by
        // one builder is still in place for the cases after it.
        std::vector<Fall> faelle = {
            {"club creation", [&] { return new TForm_System_Registrier(*dc, k); }, nichts, "CornerButtonOK"},
            {"club choice", [&] { return new TForm_System_Verein_wechseln(*dc, k); }, nichts, "CornerButton_Verein_laden"},
            {"password",
             [&] {
                 // This dialog gets only the data module, so the builder opens the club table on
                 // the module's query before building it.
                 dc->Query_VEREIN_STAMM.close();
                 EXPECT_TRUE(dc->Query_VEREIN_STAMM.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")));
                 return new TForm_System_Pass_aendern(*dc);
             },
             nichts, "CornerButton_OK"},
            {"fiscal year", [&] { return new TForm_System_Wirtschaftsjahr(*dc, k); }, nichts, "CornerButtonOK"},
            {"new year, step 1", [&] { return new TForm_System_Neues_Jahr(*dc, k); }, nichts, "CornerButtonOK"},
            {"new year, step 2", [&] { return new TForm_System_Neues_Jahr(*dc, k); },
             [](QDialog* d) { static_cast<TForm_System_Neues_Jahr*>(d)->CornerButtonOKClick(); }, "CornerButton1"},
            {"year switch", [&] { return new TForm_System_Jahr_wechseln(*dc, k); }, nichts, "CornerButtonJahroeffnen"},
            {"opening refresh", [&] { return new TForm_System_Eroefnung_Aktualisieren(*dc, k); }, nichts, nullptr},
            {"delete year: list",
             [&] {
                 // The same dialog class serves deleting a year and deleting a club; the token in
                 // the context decides which list it shows.
                 k.StringAbbruchSteuerung = Token::Jahr_loeschen;
                 return new TForm_System_loeschen_Verein_Jahr(*dc, k);
             },
             nichts, "CornerButtonJahrloeschen0"},
            {"delete year: confirmation",
             [&] {
                 k.StringAbbruchSteuerung = Token::Jahr_loeschen;
                 return new TForm_System_loeschen_Verein_Jahr(*dc, k);
             },
             [](QDialog* d) { static_cast<TForm_System_loeschen_Verein_Jahr*>(d)->CornerButtonJahrloeschen0Click(); },
             "CornerButtonLoeschenJahr"},
            {"delete club: list",
             [&] {
                 k.StringAbbruchSteuerung = Token::Verein_loeschen;
                 return new TForm_System_loeschen_Verein_Jahr(*dc, k);
             },
             nichts, "CornerButtonVereinloeschen0"},
            {"delete club: confirmation",
             [&] {
                 k.StringAbbruchSteuerung = Token::Verein_loeschen;
                 return new TForm_System_loeschen_Verein_Jahr(*dc, k);
             },
             [](QDialog* d) { static_cast<TForm_System_loeschen_Verein_Jahr*>(d)->CornerButtonVereinloeschen0Click(); },
             "CornerButtonloeschenVerein"},
            {"account chooser", [&] { return new TForm_Buchung_FinKto_Wechsel(*dc, k); }, nichts, "CornerButtonBebuchen"},
            {"account opening",
             [&] {
                 // Opens account 104, which SetUp left without the opened status, in the opening
                 // mode.
                 k.StringStatusEroeffnen = QStringLiteral("Eröffnung");
                 k.IntegerUebergabeKto = 104;
                 k.StringUebergabeKtoBezeichnung = QStringLiteral("Barkasse");
                 return new TForm_Buchung_Konto_Eroeffnen(*dc, k);
             },
             nichts, "CornerButtonOK"},
            {"counter-account picker",
             [&] {
                 // The picker shows the counter accounts this call loads into the context, so a
                 // failed load is reported before the dialog is built.
                 EXPECT_TRUE(kontoansicht::gegenkontenLaden(*dc, k));
                 return new TForm_Buchung_Konto_Auswaehlen(*dc, k);
             },
             nichts, "CornerButtonKtoUebernehmen"},
            {"chart", [&] { return new TForm_Buchung_Konto_Anpassen(*dc, k); }, nichts, nullptr},
            {"chart: new account", [&] { return new TForm_Buchung_Konto_Anpassen(*dc, k); },
             [](QDialog* d) { static_cast<TForm_Buchung_Konto_Anpassen*>(d)->CornerButtonKtoNeuesKontoClick(); },
             "CornerButtonNeuesKontoSpeichern"},
            {"chart: new name", [&] { return new TForm_Buchung_Konto_Anpassen(*dc, k); },
             [](QDialog* d) { static_cast<TForm_Buchung_Konto_Anpassen*>(d)->CornerButtonKontoAendernClick(); },
             "CornerButtonBezeichnungAendernOK"},
            {"sort order", [&] { return new TForm_Buchung_Sortieren(k); }, nichts, "CornerButtonOK"},
            {"booking confirmation", [&] { return new TForm_Buchung_Buchungsbestaetigung(*dc, k); }, nichts, "CornerButtonBuchen"},
            {"ledger journals", [&] { return new TForm_Journal_Sach_Journal(*dc, k); }, nichts, "CornerButtonMarkiertesKto", zeitraum},
            {"ledger balances", [&] { return new TForm_Journal_Sach_Salden(*dc, k); }, nichts, "CornerButtonSaldenliste", zeitraum},
            {"financial journals", [&] { return new TForm_Journal_Finanz_Journal(*dc, k); }, nichts, "CornerButtonMarkiertesKto",
             zeitraum},
            {"financial balances", [&] { return new TForm_Journal_Finanz_Salden(*dc, k); }, nichts, "CornerButtonSaldenliste",
             zeitraum},
            {"chart preview",
             [&] {
                 // The preview dialog chooses what to show by the token, here the chart.
                 k.StringAbbruchSteuerung = Token::Kontenplan_anzeigen;
                 return new TForm_Journal_Drucken_Frei_1(*dc, k);
             },
             nichts, nullptr},
            {"export chooser", [&] { return new TForm_System_Bericht_Export(k); }, nichts, nullptr},
            {"restore: file", [&] { return new TForm_System_Datensicherung(*dc, k); }, nichts, nullptr},
            {"restore: years", [&] { return new TForm_System_Datensicherung(*dc, k); },
             [](QDialog* d) {
                 // Switches to the year panel by hand and gives its list one selected entry. With
                 // the focus in the list, the Tab path starts there and Enter is also tried on a
                 // list with a current row.
                 auto* r = static_cast<TForm_System_Datensicherung*>(d);
                 r->RectangleSicherung1->hide();
                 r->RectangleSicherung2->show();
                 r->ListBox_Sicherungsauswahl->addItem(QStringLiteral("Buchungsjahr: 2025"));
                 r->ListBox_Sicherungsauswahl->setCurrentRow(0);
                 r->ListBox_Sicherungsauswahl->setFocus();
             },
             nullptr},
            {"update offer", [&] { return new TForm_System_Update(k); }, nichts, nullptr},
            {"update download", [&] { return new TForm_System_Update(k); },
             [](QDialog* d) {
                 // Shows the download panel and puts the focus on its cancel button, so the Tab
                 // path starts on that panel and not on the hidden offer panel.
                 auto* u = static_cast<TForm_System_Update*>(d);
                 u->RectangleBackground1->hide();
                 u->RectangleBackground2->show();
                 u->CornerButton_Abbrechen->setFocus();
             },
             nullptr},
            {"help", [&] { return new TForm_System_Hilfe(k); }, nichts, nullptr},
            {"program end", [] { return new TForm_System_ProgrammEnde; }, nichts, "CornerButtonAbbrechen"},
        };
        return faelle;
    }

    // Shows the dialog of f with its panel under test.
    static std::unique_ptr<QDialog> zeigen(const Fall& f)
    {
        // Builds, shows and activates the dialog, and waits until it really is the active window,
        // because key clicks would otherwise reach no focused widget. The panel is prepared only
        // after that, since its steps may move the focus.
        std::unique_ptr<QDialog> d(f.bauen());
        d->show();
        QApplication::setActiveWindow(d.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        f.vorbereiten(d.get());
        return d;
    }

    // The controls that Tab reaches from the focused one, round to where it started.
    static std::vector<QWidget*> tabWeg(QDialog* d)
    {
        // The walk starts at the widget fokus() returns and presses Tab on each step. It stops on
        // a widget already in the list (the cycle has closed), on null, or after 60 entries so a
        // broken chain cannot loop forever.
        std::vector<QWidget*> weg;
        for (QWidget* w = fokus(); w && std::find(weg.begin(), weg.end(), w) == weg.end() && weg.size() < 60; w = fokus()) {
            // A Tab that leaves the dialog, for example onto another window, fails here but is
            // still recorded so the walk can go on.
            EXPECT_EQ(w->window(), d) << name(w);
            weg.push_back(w);
            QTest::keyClick(w, Qt::Key_Tab);
        }
        return weg;
    }

    Kontext k;
    std::unique_ptr<TForm_DataCon> dc;
    QTemporaryDir m_dir;
    ui::ScriptedMessages meldungen;
    ui::RecordedStarts starts;
};

TEST_F(DialogTastatur, TabErreichtJedenKnopfUndEnterDruecktIhn)
{
    for (const Fall& f : dialoge()) {
        SCOPED_TRACE(f.dialog);
        std::unique_ptr<QDialog> d = zeigen(f);
        // what a button does is not asked here, only which one the key presses
        std::map<QAbstractButton*, std::unique_ptr<QSignalSpy>> spione;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            if (!istKnopf(b))
                continue;
            QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
            spione[b] = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
        }
        // haupt stays null for dialogs without a main button. Enter in a field then has to press
        // no button at all.
        QAbstractButton* haupt = f.hauptknopf ? kind<QAbstractButton>(d.get(), f.hauptknopf) : nullptr;

        const std::vector<QWidget*> weg = tabWeg(d.get());
        ASSERT_FALSE(weg.empty());
        for (const auto& [b, spion] : spione) {
            // Only buttons the user can reach are required on the path: visible, enabled and
            // accepting focus by Tab.
            if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)) {
                EXPECT_NE(std::find(weg.begin(), weg.end(), b), weg.end()) << name(b) << " is not reached by Tab";
            }
        }

        // n alternates the keys: odd steps press Return and even steps press Enter on the keypad,
        // so across a path both keys are tried.
        int n = 0;
        for (QWidget* w : weg) {
            // TabFocusReason makes the widget take the focus as if Tab had brought it there, which
            // is what some widgets react to.
            w->setFocus(Qt::TabFocusReason);
            QWidget* ziel = fokus(); // a choice of radio buttons takes the focus to the chosen one
            for (auto& [b, spion] : spione)
                spion->clear();
            QTest::keyClick(ziel, ++n % 2 ? Qt::Key_Return : Qt::Key_Enter);
            // The expected button is the focused button itself, none for a field listed in
            // eigenesEnter, and otherwise the main button. In the ledger journals, Enter in
            // EditZeitraumvon must click nothing, while Enter in any other field must click
            // CornerButtonMarkiertesKto.
            QAbstractButton* erwartet = istKnopf(ziel) ? static_cast<QAbstractButton*>(ziel)
                                        : f.eigenesEnter.count(ziel->objectName().toStdString()) ? nullptr
                                                                                                 : haupt;
            // Every button is checked, so Enter that presses the right button and also a second
            // one fails, and so does a click from the wrong button.
            for (const auto& [b, spion] : spione)
                EXPECT_EQ(spion->count(), b == erwartet ? 1 : 0) << "Enter on " << name(ziel) << ", button " << name(b);
        }
        // Hidden before the unique_ptr deletes it at the end of the iteration, so the next dialog
        // becomes the active window.
        d->hide();
    }
}

// Wherever Tab puts the focus, the user sees it. A list or grid shows it at its edge, as a field
// does: the focus frame of the current cell, inside the selection's colour, is no frame to see.
TEST_F(DialogTastatur, JedesZielVonTabZeigtDenFokus)
{
    // Compares only the outermost row and column of pixels of both images; their sizes are checked
    // as equal before this is called.
    const auto randAnders = [](const QImage& a, const QImage& b) {
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, 0) != b.pixel(x, 0) || a.pixel(x, a.height() - 1) != b.pixel(x, b.height() - 1))
                return true;
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(0, y) != b.pixel(0, y) || a.pixel(a.width() - 1, y) != b.pixel(b.width() - 1, y))
                return true;
        return false;
    };
    // Counts the lists and grids checked at their edge. The check at the end keeps the edge rule
    // from passing just because no scroll area was reached.
    int listen = 0;
    for (const Fall& f : dialoge()) {
        SCOPED_TRACE(f.dialog);
        std::unique_ptr<QDialog> d = zeigen(f);
        for (QWidget* w : tabWeg(d.get())) {
            w->setFocus(Qt::TabFocusReason);
            // The focus went elsewhere, so the two grabs would not compare one widget with and
            // without its focus.
            if (fokus() != w)
                continue; // a choice of radio buttons gives the focus to the chosen one
            // The two grabs differ only in the focus, so any pixel difference is the focus
            // indication.
            const QImage mit = w->grab().toImage();
            w->clearFocus();
            const QImage ohne = w->grab().toImage();
            ASSERT_EQ(mit.size(), ohne.size()) << name(w);
            // A list or grid has to show the focus at its border. A change only inside, such as
            // the current cell's frame, does not count.
            if (qobject_cast<QAbstractScrollArea*>(w)) {
                EXPECT_TRUE(randAnders(mit, ohne)) << name(w) << " shows no focus at its edge";
                ++listen;
            } else {
                EXPECT_NE(mit, ohne) << name(w) << " shows no focus";
            }
        }
        d->hide();
    }
    // The dialogs in the table hold lists and grids enough that at least ten must be reached by
    // Tab and checked at their edge.
    EXPECT_GE(listen, 10);
}

} // namespace
