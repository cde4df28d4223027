// The windows of the reports: the selection dialogs with their period fields, the reports
// frame with its runners and exports, the chart preview and the designer's access, on the
// sample club's database and the shipped templates.
#include "reports/tests/Beispielverein.h"

#include "core/Steuerung.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Einwegwert.h"
#include "platform/report/Preview.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui_db/GridLink.h"
#include "reports/Designerzugang.h"
#include "reports/Unit_Journal_Drucken_Frei_1.h"
#include "reports/Unit_Journal_Finanz_Journal.h"
#include "reports/Unit_Journal_Finanz_Salden.h"
#include "reports/Unit_Journal_Frame_Haupt.h"
#include "reports/Unit_Journal_Sach_Journal.h"
#include "reports/Unit_Journal_Sach_Salden.h"
#include "reports/Unit_System_Bericht_Export.h"
#include "tests/support/Randfarben.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using beispiel::Buchung;
using beispiel::buchung;

namespace {

// Turns a literal amount such as "1150" into Money by dereferencing the optional that Money::parse
// returns, so callers pass only literals that parse.
Money betrag(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The texts of every prepared page, in the order of the pages.
QStringList texte(const report::Report& r)
{
    // Collects texts in page order, and in object order within a page, skipping every non-text
    // object; tests then look for a printed value with contains() or join all texts with '|' and
    // search the whole report at once.
    QStringList out;
    for (const report::PreparedPage& p : r.prepared()->pages)
        for (const report::PreparedObject& o : p.objects)
            if (o.kind == report::PreparedObject::Text)
                out << o.text;
    return out;
}

// Each test gets a fresh sample club, a script of message answers, the path of the shipped
// templates and a designer brake with no failed tries, so no test depends on the order in which
// the others ran.
class Berichtsfenster : public ::testing::Test {
protected:
    // Tests queue answers here with answerInput, answerFile or cancelNext before an action, and
    // read the prompts that were raised from shown afterwards.
    ui::ScriptedMessages meldungen;
    beispiel::Verein verein {false};
    // A reference into the club, so every dialog and frame built with k shares its token, period,
    // path and export fields with the test.
    Kontext& k = verein.k;

    // The waits of the designer's brake, recorded instead of waited for.
    std::vector<std::chrono::milliseconds> gewartet;

    // The club must be valid before anything reads it, and the brake is reset and its wait
    // replaced before any test can press the print button.
    void SetUp() override
    {
        ASSERT_TRUE(verein.gueltig()) << verein.fehler().toStdString();
        k.StringBerichtsPfad = QStringLiteral(QOR_BERICHTE_ORDNER);
        // Zeroes the brake so fehlversuche() starts from nothing; otherwise wrong codes left by
        // one test would lengthen the waits of the next.
        designerzugang::bremse().erfolg();
        // Recording the requested waits turns a real pause of 1, 2, 4 or 8 seconds into an entry
        // that the brake test compares.
        designerzugang::warten = [this](std::chrono::milliseconds ms) { gewartet.push_back(ms); };
    }

    // Resets both pieces of global state again, so neither the recorder, which captures this
    // fixture, nor a failure count outlives the test.
    void TearDown() override
    {
        designerzugang::warten = nullptr;
        designerzugang::bremse().erfolg();
    }

    // Takes the vector by value because aufteilen changes each booking before it is written;
    // ASSERT_TRUE in this helper returns from the helper only, while the failure is still recorded
    // for the test.
    void buchen(std::vector<Buchung> b)
    {
        for (Buchung& x : b)
            beispiel::aufteilen(x);
        ASSERT_TRUE(verein.buchen(b)) << verein.fehler().toStdString();
    }

    // Account 100 in 2024: opening 1.000,00, bookings out of date order, a reversed pair on
    // 01.03., and account 110 beside it.
    void kontoHundert()
    {
        // Worked for the first test's period 15.03.–30.04.: 1000 + 200 − 50 = 1150 before it (the
        // pair of 01.03. nets to zero), then 1150 + 25 − 10 = 1165 at its end; key 6 falls after
        // it and key 9 is account 110's opening.
        std::vector<Buchung> b = {
            buchung(1, 100, QDate(2024, 1, 1), 999, "1000"), buchung(2, 100, QDate(2024, 2, 10), 200, "200"),
            buchung(3, 100, QDate(2024, 3, 14), 400, "-50"),  buchung(4, 100, QDate(2024, 3, 15), 200, "25"),
            buchung(5, 100, QDate(2024, 4, 20), 400, "-10"),  buchung(6, 100, QDate(2024, 5, 2), 200, "70"),
            buchung(7, 100, QDate(2024, 3, 1), 400, "-999"),  buchung(8, 100, QDate(2024, 3, 1), 400, "999"),
            buchung(9, 110, QDate(2024, 1, 1), 999, "300"),   buchung(10, 110, QDate(2024, 4, 1), 200, "40"),
        };
        // Both rows of the pair carry the storno value 7, which equals the key of the first of
        // them.
        b[6].storno = 7;
        b[7].storno = 7;
        buchen(b);
    }

    // Reads one column of one booking by key through the shared helper query and returns nullopt
    // when the key has no row or the field is null; the column name is spliced into the SQL text,
    // so only literal column names are passed.
    std::optional<Money> geld(int key, const char* spalte)
    {
        db::Query& q = verein.dc->Query_Help;
        // Closing first lets the shared query be reused whatever state an earlier caller left it
        // in; closing again at the end leaves it free for the next.
        q.close();
        q.setSQL(QStringLiteral("SELECT %1 FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = :K").arg(QLatin1String(spalte)));
        q.setParam(QStringLiteral("K"), qint64(key));
        EXPECT_TRUE(q.open()) << q.lastError().toStdString();
        std::optional<Money> v;
        if (!q.isEmpty() && !q.fieldAt(0).isNull())
            v = q.fieldAt(0).asMoney();
        q.close();
        return v;
    }

    // A column of Query_BUCHUNGEN over its rows.
    std::vector<int> spalte(const char* name)
    {
        std::vector<int> out;
        db::Query& q = verein.dc->Query_BUCHUNGEN;
        // Walks from first() to eof(), so it reads whatever rows the last dialog left in
        // Query_BUCHUNGEN and leaves the cursor at the end; values are read as integers, which
        // suits keys and account numbers.
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field(QLatin1String(name)).asInteger());
        return out;
    }

    // Reads column 0 of every row through the model, which in the account lists holds the account
    // number, for example "100" and "110".
    static QStringList liste(QTableView* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        return out;
    }

    // Types into a period field as the user does: entering shows day and month, leaving completes.
    static bool tippen(TBerichtsauswahl& d, QLineEdit* feld, const QString& text)
    {
        // Picks the handlers by which field was passed, so any field other than the start field is
        // treated as the end field; the tests expect the returned exit result to be false when the
        // text is rejected and the field reset.
        const bool start = feld == d.EditZeitraumvon;
        start ? d.EditZeitraumvonEnter() : d.EditZeitraumBisEnter();
        feld->setText(text);
        return start ? d.EditZeitraumvonExit() : d.EditZeitraumBisExit();
    }
};

// Restores a setting of the environment.
class Einstellung {
public:
    // Saves both the old value and whether the variable existed at all, because an unset variable
    // and one set to an empty value are restored differently.
    Einstellung(const char* name, const QString& wert) : m_name(name), m_alt(qgetenv(name)), m_war(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, wert.toUtf8());
    }
    // Puts back the saved value, or removes the variable if it was unset before, so a case run in
    // a loop cannot leak its setting into the next.
    ~Einstellung()
    {
        if (m_war)
            qputenv(m_name, m_alt);
        else
            qunsetenv(m_name);
    }

private:
    // Kept as a pointer, not copied, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    QByteArray m_alt;
    // True if the variable existed before construction.
    bool m_war;
};

} // namespace

TEST_F(Berichtsfenster, TheFinancialJournalOverAllAccountsWithDetailsLeavesTheBalancesAndTheRunnerShowsThem)
{
    kontoHundert();
    TForm_Journal_Finanz_Journal dialog(*verein.dc, k);
    dialog.show();
    // Showing the dialog alone already sets the token to Abbruch, so a window closed without a
    // report button leaves no report to run.
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Abbruch);
    EXPECT_EQ(dialog.EditZeitraumvon->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(dialog.EditZeitraumBis->text(), QStringLiteral("31.12.2024"));
    // every financial account booked in the year
    EXPECT_EQ(liste(dialog.StringGrid_KontenAuswahl), (QStringList {QStringLiteral("100"), QStringLiteral("110")}));
    EXPECT_TRUE(dialog.RadioButtonMitDetail->isChecked());

    // Entering shows day and month as four digits without points, here "0101" for 01.01.2024.
    dialog.EditZeitraumvonEnter();
    EXPECT_EQ(dialog.EditZeitraumvon->text(), QStringLiteral("0101"));
    // "1503" is completed on leaving with the year of the fiscal year, giving 15.03.2024.
    dialog.EditZeitraumvon->setText(QStringLiteral("1503"));
    EXPECT_TRUE(dialog.EditZeitraumvonExit());
    EXPECT_TRUE(tippen(dialog, dialog.EditZeitraumBis, QStringLiteral("3004")));
    EXPECT_EQ(dialog.EditZeitraumvon->text(), QStringLiteral("15.03.2024"));
    EXPECT_EQ(dialog.EditZeitraumBis->text(), QStringLiteral("30.04.2024"));
    // All accounts with details; for this narrowed period the token names the financial journal
    // with balances.
    dialog.CornerButtonAlleKonten->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Journal_Finanz_X_Gesamt_mit_Salden);
    // Both rows of account 100 inside the period carry the carried-forward amount 1150 and the
    // closing total 1165, the sums worked out at kontoHundert.
    for (int key : {4, 5}) {
        EXPECT_EQ(geld(key, "TOT_LINE"), betrag("1150")) << key;
        EXPECT_EQ(geld(key, "TOT_TOTAL"), betrag("1165")) << key;
    }
    // Keys 4 and 5 of account 100 and key 10 of account 110 lie in 15.03.–30.04.; the opening rows
    // 1 and 9, the earlier bookings and key 6 of 02.05. are left out.
    EXPECT_EQ(spalte("SCHLUESSEL"), (std::vector<int> {4, 5, 10}));
    // The period text is left in DEFCHAR1 of the club row, and the report below prints it after
    // "Zeitraum: ".
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMDEFCHAR1->asString(), QStringLiteral("15.03.2024 bis 30.04.2024"));
    // closing switched the list off and closed its query
    EXPECT_FALSE(dialog.LinkGridToDataSource1->active());
    EXPECT_FALSE(verein.dc->Query_BUCHUNGEN_FINKTO.active());

    // A second window reads the token the dialog left in k; the dialog's own list and query are
    // closed by now, as checked above.
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    frame.ConnectData();
    // The runner picks its template by the token and prepares the report; the file name checked
    // next shows which template it chose.
    frame.Aufruf_Journal_FinanzKonto();
    EXPECT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("Journal_Finanz_2_Gesamt_mit_Salden.fr3"));
    const QStringList gezeigt = texte(frame.FrxReportMain());
    for (const QString& t : {QStringLiteral("1.150,00"), QStringLiteral("1.165,00"), QStringLiteral("Zeitraum: 15.03.2024 bis 30.04.2024")})
        EXPECT_TRUE(gezeigt.contains(t)) << t.toStdString();
    // The journal run leaves the indexes of Query_BUCHUNGEN active.
    EXPECT_TRUE(verein.dc->Query_BUCHUNGEN.indexesActive());

    // The next showing starts at the fiscal year again and keeps the detail choice.
    dialog.RadioButtonOhneDetail->setChecked(true);
    // Showing again resets both period fields to the fiscal year but leaves the radio buttons as
    // they were.
    dialog.show();
    EXPECT_EQ(dialog.EditZeitraumvon->text(), QStringLiteral("01.01.2024"));
    EXPECT_TRUE(dialog.RadioButtonOhneDetail->isChecked());
    // Row 1 is account 110, the second entry in the list order checked above.
    dialog.StringGrid_KontenAuswahl->selectRow(1);
    dialog.CornerButtonMarkiertesKto->click();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Journal_Finanz_0_Einzel);
    // Without details the single journal of account 110 holds its opening row 9 and its booking
    // 10, over the whole fiscal year again.
    EXPECT_EQ(spalte("SCHLUESSEL"), (std::vector<int> {9, 10}));
    // lastText() is printed only to explain a failure.
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

TEST_F(Berichtsfenster, PeriodFieldsCompleteDayAndMonthInTheFiscalYearAndPutTheBoundBackOtherwise)
{
    // A fiscal year from July to June.
    k.WirtschaftsJahresbegin = QDate(2024, 7, 1);
    // With this year "0103" lands in 2025 and "1507" in 2024: each typed day and month goes into
    // whichever calendar year of the fiscal year contains it.
    k.WirtschaftsJahresende = QDate(2025, 6, 30);
    TForm_Journal_Sach_Journal dialog(*verein.dc, k);
    dialog.show();
    struct Fall {
        const char* getippt;
        const char* datum; // nullptr: rejected
    };
    // Rejected: 30 February does not exist, month 13 does not exist, "ab" is no date, 15.03.2026
    // and 30.06.2024 lie outside 01.07.2024–30.06.2025, and an empty field is not taken.
    const Fall faelle[] = {
        {"0103", "01.03.2025"},       {"1507", "15.07.2024"},     {"3006", "30.06.2025"},
        {"15.03.2025", "15.03.2025"}, // a complete date of the year stays as it is
        {"3002", nullptr},            {"1513", nullptr},          {"ab", nullptr},
        {"15.03.2026", nullptr},      {"30.06.2024", nullptr},    {"", nullptr},
    };
    for (QLineEdit* feld : {dialog.EditZeitraumvon, dialog.EditZeitraumBis}) {
        // A rejected text puts the field back to its own bound: the start field to the first day
        // of the fiscal year, the end field to the last.
        const QString grenze = feld == dialog.EditZeitraumvon ? QStringLiteral("01.07.2024") : QStringLiteral("30.06.2025");
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.getippt);
            meldungen->clear();
            // tippen returns the exit handler's result, which is true only for an accepted date.
            EXPECT_EQ(tippen(dialog, feld, QString::fromLatin1(f.getippt)), f.datum != nullptr);
            EXPECT_EQ(feld->text(), f.datum ? QString::fromLatin1(f.datum) : grenze);
            // Every rejection shows the date hint once and nothing else; an accepted date shows
            // nothing at all.
            EXPECT_EQ(meldungen->texts(), f.datum ? QStringList() : QStringList {wirtschaftsjahr::Datumshinweis()});
        }
    }
    // Checks a fixed part of the hint, including its example input.
    EXPECT_TRUE(wirtschaftsjahr::Datumshinweis().contains(QStringLiteral("klicken). \r\rBeispiel: 0504")));

    // The fixed start of a balance list only says so when it is entered.
    TForm_Journal_Finanz_Salden salden(*verein.dc, k);
    salden.show();
    meldungen->clear();
    // Entering the start of a balance list shows the full start date rather than four digits,
    // together with the message that it cannot be changed.
    salden.EditZeitraumvonEnter();
    EXPECT_EQ(salden.EditZeitraumvon->text(), QStringLiteral("01.07.2024"));
    EXPECT_EQ(meldungen->texts(), QStringList {QStringLiteral("In den Finanzkonten Salden kann das Startdatum nicht geändert werden.")});
    // Its end field takes digits and points only.
    salden.EditZeitraumBis->clear();
    // Typed key by key so that the field's filter sees each character: x, comma and minus are
    // dropped, digits and points kept, giving "300.6".
    QTest::keyClicks(salden.EditZeitraumBis, QStringLiteral("3x0,-0.6"));
    EXPECT_EQ(salden.EditZeitraumBis->text(), QStringLiteral("300.6"));
}

TEST_F(Berichtsfenster, TheFocusEntersAndLeavesAPeriodFieldLikeTheHandlers)
{
    TForm_Journal_Finanz_Salden salden(*verein.dc, k);
    salden.show();
    // Focus events reach a widget only in the active window, so the test waits for the dialog to
    // become active before moving the focus.
    QApplication::setActiveWindow(&salden);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&salden));
    // A real focus-in runs the enter handler, so the end field shows "3112", day and month of
    // 31.12.2024.
    salden.EditZeitraumBis->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(salden.EditZeitraumBis->text(), QStringLiteral("3112"));
    QTest::keyClicks(salden.EditZeitraumBis, QStringLiteral("3006"));
    // Enter moves on, which leaves the field.
    QTest::keyClick(salden.EditZeitraumBis, Qt::Key_Return);
    // Leaving by Return completes "3006" to 30.06.2024 in the fiscal year 2024.
    EXPECT_EQ(salden.EditZeitraumBis->text(), QStringLiteral("30.06.2024"));
    salden.CornerButtonSaldenliste->click();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Salden_Finanz_X_Gesamt);
    // The start of a balance list stays at the first day of the fiscal year, so the period runs
    // from 01.01.2024.
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMDEFCHAR1->asString(), QStringLiteral("01.01.2024 bis 30.06.2024"));
}

TEST_F(Berichtsfenster, EverySelectionDialogLeavesItsTokenOrAbbruch)
{
    // Booking 2 goes to counter account 200, so the ledger dialogs have an account to list as well
    // as the financial ones.
    buchen({buchung(1, 100, QDate(2024, 1, 1), 999, "100"), buchung(2, 100, QDate(2024, 2, 1), 200, "30"),
            buchung(3, 110, QDate(2024, 1, 1), 999, "10")});
    TForm_Journal_Finanz_Journal finJournal(*verein.dc, k);
    TForm_Journal_Finanz_Salden finSalden(*verein.dc, k);
    TForm_Journal_Sach_Journal sachJournal(*verein.dc, k);
    TForm_Journal_Sach_Salden sachSalden(*verein.dc, k);
    struct Fall {
        TBerichtsauswahl* dialog;
        QPushButton* knopf;
        QPushButton* abbrechen;
        QString mit, ohne;
    };
    // Each button has two tokens, the X form with details and the 0 form without; finJournal and
    // sachJournal appear twice, once for all accounts and once for the marked one.
    const Fall faelle[] = {
        {&finJournal, finJournal.CornerButtonAlleKonten, finJournal.CornerButtonAbbrechen, Token::Journal_Finanz_X_Gesamt,
         Token::Journal_Finanz_0_Gesamt},
        {&finJournal, finJournal.CornerButtonMarkiertesKto, finJournal.CornerButtonAbbrechen, Token::Journal_Finanz_X_Einzel,
         Token::Journal_Finanz_0_Einzel},
        {&finSalden, finSalden.CornerButtonSaldenliste, finSalden.CornerButtonAbbrechen, Token::Salden_Finanz_X_Gesamt,
         Token::Salden_Finanz_0_Gesamt},
        {&sachJournal, sachJournal.CornerButtonAlleKonten, sachJournal.CornerButtonAbbrechen, Token::Journal_Sach_X_Gesamt,
         Token::Journal_Sach_0_Gesamt},
        {&sachJournal, sachJournal.CornerButtonMarkiertesKto, sachJournal.CornerButtonAbbrechen, Token::Journal_Sach_X_Einzel,
         Token::Journal_Sach_0_Einzel},
        {&sachSalden, sachSalden.CornerButtonSaldenliste, sachSalden.CornerButtonAbbrechen, Token::Salden_Sach_X_Gesamt,
         Token::Salden_Sach_0_Gesamt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.mit.toStdString());
        for (bool details : {true, false}) {
            (details ? f.dialog->RadioButtonMitDetail : f.dialog->RadioButtonOhneDetail)->setChecked(true);
            // A value that no dialog writes, so the check below proves the click wrote the token
            // rather than an earlier case.
            k.StringAbbruchSteuerung = QStringLiteral("vorher");
            f.dialog->show();
            f.knopf->click();
            EXPECT_FALSE(f.dialog->isVisible());
            EXPECT_EQ(k.StringAbbruchSteuerung, details ? f.mit : f.ohne);
        }
        // Cancelled, after a report: "Abbruch", and no report runs on it.
        f.dialog->show();
        f.abbrechen->click();
        EXPECT_FALSE(f.dialog->isVisible());
        EXPECT_EQ(f.dialog->result(), QDialog::Rejected);
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Abbruch);
    }
    // Aufruf_Leer loads the empty page; the loop then checks that no runner replaces it while the
    // token is Abbruch.
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    frame.Aufruf_Leer();
    // Pointers to member functions, each called on frame below, one runner per report kind.
    for (auto runner : {&TForm_Journal_Frame_Haupt::Aufruf_Journal_FinanzKonto, &TForm_Journal_Frame_Haupt::Aufruf_Salden_FinanzKonto,
                        &TForm_Journal_Frame_Haupt::Aufruf_Journal_SachKonto, &TForm_Journal_Frame_Haupt::Aufruf_Salden_SachKonto})
        (frame.*runner)();
    EXPECT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("leer.fr3"));
    // A runner takes only the tokens of its own reports.
    k.StringAbbruchSteuerung = Token::Salden_Sach_X_Gesamt;
    frame.Aufruf_Journal_SachKonto();
    EXPECT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("leer.fr3"));
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

TEST_F(Berichtsfenster, ALedgerAccountWithOnlyReversedRowsIsNeitherListedNorInTheJournal)
{
    // Key 6 moves money between the financial accounts 100 and 110 and key 1 is an opening;
    // neither is a ledger booking.
    std::vector<Buchung> b = {
        buchung(1, 100, QDate(2024, 1, 1), 999, "500"),  buchung(2, 100, QDate(2024, 2, 1), 200, "30"),
        buchung(3, 110, QDate(2024, 3, 1), 210, "12"),   buchung(4, 100, QDate(2024, 4, 1), 400, "-80"),
        buchung(5, 100, QDate(2024, 4, 1), 400, "80"),   buchung(6, 100, QDate(2024, 5, 1), 110, "-5"),
    };
    b[3].storno = 4; // account 400 "Raummiete": a reversed payment and its reversal only
    b[4].storno = 4;
    buchen(b);
    TForm_Journal_Sach_Journal dialog(*verein.dc, k);
    dialog.show();
    // Only 200 and 210 are listed: account 400 holds nothing but the reversed pair, and 110 is a
    // financial account.
    EXPECT_EQ(liste(dialog.StringGrid_KontenAuswahl), (QStringList {QStringLiteral("200"), QStringLiteral("210")}));
    dialog.CornerButtonAlleKonten->click();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Journal_Sach_X_Gesamt);
    // no transfer, no opening, no reversed row: the two ledger bookings by counter account
    EXPECT_EQ(spalte("SCHLUESSEL"), (std::vector<int> {2, 3}));
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    frame.Aufruf_Journal_SachKonto();
    // All accounts with details make the runner load the ledger journal template named here.
    EXPECT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("Journal_Sach_2_Gesamt.fr3"));
    const QString gezeigt = texte(frame.FrxReportMain()).join(QLatin1Char('|'));
    EXPECT_TRUE(gezeigt.contains(QStringLiteral("Spenden")));
    EXPECT_FALSE(gezeigt.contains(QStringLiteral("Raummiete"))) << gezeigt.toStdString();

    // The account marked in the list is the one of the journal.
    dialog.show();
    // Row 1 is account 210, the second entry of the list above.
    dialog.StringGrid_KontenAuswahl->selectRow(1);
    dialog.CornerButtonMarkiertesKto->click();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Journal_Sach_X_Einzel);
    EXPECT_EQ(spalte("GEGENKONTONUMMER"), (std::vector<int> {210}));
}

TEST_F(Berichtsfenster, TheChartPreviewShowsTheCurrentClubWhicheverRowTheClubQueryStoodOn)
{
    // The preview reads Kontenplan.fr3 from a Berichte folder beside the database file, so the
    // shipped template is copied there first.
    const QString berichte = QFileInfo(k.StringDatenbank).absolutePath() + QStringLiteral("/Berichte/");
    ASSERT_TRUE(QDir().mkpath(berichte));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BERICHTE_ORDNER "Kontenplan.fr3"), berichte + QStringLiteral("Kontenplan.fr3")));
    // Another club's row is the last one, and the query stands on it.
    db::Query& stamm = verein.dc->Query_VEREIN_STAMM;
    stamm.close();
    // Sorted by club number descending and moved to the last row, so the query stands on another
    // club's row; the preview must not simply print whatever row is current.
    ASSERT_TRUE(stamm.open(QStringLiteral("SELECT * FROM QORXQ_VEREIN_STAMM ORDER BY VEREINSNUMMER DESC")));
    stamm.last();
    ASSERT_EQ(verein.dc->Query_VEREIN_STAMMVEREINSNAME->asString(), QStringLiteral("Anderer Verein"));

    TForm_Journal_Drucken_Frei_1 vorschau(*verein.dc, k);
    // Before showing, the club data set is off and the preview offers no data source named
    // Buchungen.
    EXPECT_FALSE(vorschau.datenquellen().Vereinsdaten.enabled());
    EXPECT_EQ(vorschau.datenquellen().alle().find(QStringLiteral("Buchungen")), nullptr);
    // The same checks run once for each closing button, so each must switch the sources off and
    // leave the token untouched.
    for (TBerichtsknopf* schliessen : {vorschau.SpeedButtonClose, vorschau.SpeedButtonAbbrechen}) {
        k.StringAbbruchSteuerung = Token::Kontenplan_anzeigen;
        vorschau.show();
        // The prepared texts must name the sample club and not the other club the query stood on.
        const QString gezeigt = texte(vorschau.frxReportMain()).join(QLatin1Char('|'));
        EXPECT_TRUE(gezeigt.contains(beispiel::kVereinsname)) << gezeigt.left(300).toStdString();
        EXPECT_FALSE(gezeigt.contains(QStringLiteral("Anderer Verein")));
        EXPECT_TRUE(gezeigt.contains(QStringLiteral("Mitgliedsbeiträge")));
        // The preview widget shows exactly as many pages as the report prepared.
        EXPECT_EQ(vorschau.frxPreviewMain->pageCount(), vorschau.frxReportMain().prepared()->pageCount());
        EXPECT_TRUE(vorschau.datenquellen().Vereinsdaten.enabled() && vorschau.datenquellen().Kontenplan.openAllowed());
        // After showing, the club query stands on the sample club's row.
        EXPECT_EQ(verein.dc->Query_VEREIN_STAMMVEREINSNUMMER->asString(), beispiel::kVerein);
        schliessen->click();
        EXPECT_FALSE(vorschau.isVisible());
        // Closing switches the club data set off and stops the chart of accounts from being opened
        // again.
        EXPECT_FALSE(vorschau.datenquellen().Vereinsdaten.enabled() || vorschau.datenquellen().Kontenplan.openAllowed());
        // the caller's loop goes on with its token
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Kontenplan_anzeigen);
    }
    // Nothing was written into the club rows.
    EXPECT_EQ(verein.dc->Query_VEREIN_STAMMDEFCHAR1->asString(), QString());
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

TEST_F(Berichtsfenster, TheDesignerOpensOnlyWithTheConfiguredCodeOnBothScreens)
{
    // The setting must hold einweg::wert of the code; the case with the plain code in the setting
    // shows that the code itself opens nothing.
    const QString code = QStringLiteral("Geheim-42");
    const QString wert = einweg::wert(code, 1);
    ASSERT_FALSE(wert.isEmpty());
    // The gesture is a press on the print button with Ctrl and Alt held; with Shift added, with
    // Ctrl alone or with the right button no password is asked.
    const Qt::KeyboardModifiers geste = Qt::ControlModifier | Qt::AltModifier;
    struct Fall {
        const char* was;
        QString einstellung;
        Qt::KeyboardModifiers tasten;
        Qt::MouseButton knopf;
        std::optional<QString> antwort; // nullopt: the query is cancelled
        bool gefragt, geoeffnet;
    };
    // The comparison is exact: a different letter case, an empty answer or a cancelled prompt
    // leave the designer closed, and nothing is asked when no code is configured.
    const Fall faelle[] = {
        {"richtiger Code", wert, geste, Qt::LeftButton, code, true, true},
        {"falscher Code", wert, geste, Qt::LeftButton, QStringLiteral("geheim-42"), true, false},
        {"leere Eingabe", wert, geste, Qt::LeftButton, QString(), true, false},
        {"abgebrochen", wert, geste, Qt::LeftButton, std::nullopt, true, false},
        {"kein Code eingerichtet", QString(), geste, Qt::LeftButton, code, false, false},
        {"Code im Klartext eingetragen", code, geste, Qt::LeftButton, code, false, false},
        {"mit Umschalttaste", wert, geste | Qt::ShiftModifier, Qt::LeftButton, code, false, false},
        {"nur Strg", wert, Qt::ControlModifier, Qt::LeftButton, code, false, false},
        {"rechte Maustaste", wert, geste, Qt::RightButton, code, false, false},
    };

    const QString berichte = QFileInfo(k.StringDatenbank).absolutePath() + QStringLiteral("/Berichte/");
    ASSERT_TRUE(QDir().mkpath(berichte));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BERICHTE_ORDNER "Kontenplan.fr3"), berichte + QStringLiteral("Kontenplan.fr3")));
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    // The frame shows the ledger, so its designer would open Hauptbuch.fr3.
    frame.Aufruf_Hauptbuch();
    TForm_Journal_Drucken_Frei_1 vorschau(*verein.dc, k);
    // The preview needs this token to show the chart of accounts.
    k.StringAbbruchSteuerung = Token::Kontenplan_anzeigen;
    vorschau.show();
    struct Schirm {
        Berichtsschirm* schirm;
        const char* vorlage; // the template shown last
    };
    for (const Schirm& s : {Schirm {&frame, "Hauptbuch.fr3"}, Schirm {&vorschau, "Kontenplan.fr3"}}) {
        QStringList geoeffnet;
        // Replaces the real designer with a recorder of the template's file name, so opening shows
        // no window.
        s.schirm->DesignerOeffnen = [&geoeffnet](report::Report& r, QWidget*) { geoeffnet << QFileInfo(r.path()).fileName(); };
        // The wrong codes of these cases also count for the brake; its waits go only to the
        // recorder set in SetUp, so the cases run without pause.
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.was) + " / " + s.vorlage);
            // Set for this case only; the destructor at the end of the iteration restores the
            // environment.
            Einstellung einstellung("QOR_XQ_DESIGNER_ZUGANGSCODE", f.einstellung);
            meldungen->clear();
            // One answer is queued, matching the single prompt that a gesture may raise.
            if (f.antwort)
                meldungen->answerInput(*f.antwort);
            else
                meldungen->cancelNext();
            geoeffnet.clear();
            QTest::mousePress(s.schirm->SpeedButtonDrucken, f.knopf, f.tasten);
            // released outside the button, so that a plain press does not print
            QTest::mouseRelease(s.schirm->SpeedButtonDrucken, f.knopf, f.tasten, QPoint(-5, -5));
            // An assertion here, because front() below needs a prompt to exist.
            ASSERT_EQ(meldungen->shown.size(), f.gefragt ? 1u : 0u);
            if (f.gefragt) {
                const ui::Prompt& p = meldungen->shown.front();
                // A password prompt with an empty preset value.
                EXPECT_EQ(p.kind, ui::Kind::Password);
                EXPECT_EQ(p.title, QStringLiteral("Passwortabfrage"));
                EXPECT_EQ(p.text, QStringLiteral("Passwort:"));
                EXPECT_TRUE(p.value.isEmpty());
            }
            // The screen's current template opens, and only when the code was right.
            EXPECT_EQ(geoeffnet, f.geoeffnet ? QStringList {QString::fromLatin1(s.vorlage)} : QStringList());
        }
    }
    // Closes the preview.
    vorschau.reject();
}

TEST_F(Berichtsfenster, TheExportChooserAnswersAndTheFrameExportsOnlyWhatWasChosen)
{
    TForm_System_Bericht_Export chooser(k);
    // Points the global at the local chooser, so the frame's export below shows this one; it is
    // set back to nullptr at the end.
    Form_System_Bericht_Export = &chooser;
    struct Fall {
        QPushButton* knopf;
        const char* antwort;
    };
    // Each button with the answer it leaves; CornerButtonAbbrechen answers "CSV", and only
    // CornerButton_Abbrechen_Geb answers "None".
    const Fall faelle[] = {{chooser.CornerButton1, "XML"}, {chooser.CornerButtonAbbrechen, "CSV"}, {chooser.CornerButton3, "RTF"},
                           {chooser.CornerButton4, "TXT"}, {chooser.CornerButton2, "JPG"},         {chooser.CornerButton5, "BMP"},
                           {chooser.CornerButton6, "HTML"}, {chooser.CornerButton_Abbrechen_Geb, "None"}};
    for (const Fall& f : faelle) {
        // Set to a real format first, so the next check shows that show() itself resets the answer
        // to "None".
        k.String_Export_Auswahl = QStringLiteral("XML");
        chooser.show();
        EXPECT_EQ(k.String_Export_Auswahl, QStringLiteral("None"));
        f.knopf->click();
        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(k.String_Export_Auswahl, QLatin1String(f.antwort));
    }
    // The picture export button is labelled for JPEG on two lines.
    EXPECT_EQ(chooser.CornerButton2->text(), QStringLiteral("Als Grafikdatei\nJPEG - Format"));

    kontoHundert();
    // The booking file is completed before the profit and loss statement runs, and the call must
    // report ok.
    ASSERT_TRUE(berichte::BuchungsdateiVervollstaendigen(*verein.dc, k).ok);
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    frame.ConnectData();
    frame.Aufruf_Abschluss_GUV();
    ASSERT_GT(frame.FrxReportMain().prepared()->pageCount(), 0);
    QTemporaryDir ziel;
    const QString rtf = ziel.filePath(QStringLiteral("GuV.rtf"));
    // The click is queued with a zero timer because the chooser runs modally inside the export
    // call and processes events only then; the visibility check skips the click when no chooser is
    // open, and the button as context drops the timer if the button is gone.
    const auto waehlen = [&chooser](QPushButton* knopf) {
        QTimer::singleShot(0, knopf, [&chooser, knopf] {
            if (chooser.isVisible())
                knopf->click();
        });
    };
    // The answer for the save dialog that the export raises after a format is chosen.
    meldungen->answerFile(rtf);
    waehlen(chooser.CornerButton3);
    frame.SpeedButtonXPSClick();
    ASSERT_EQ(meldungen->shown.size(), 1u);
    EXPECT_EQ(meldungen->shown[0].kind, ui::Kind::SaveFile);
    // The save dialog proposes the report's name with the chosen extension, "Abschluss_GuV_2.rtf",
    // while the file is written where the answer says.
    EXPECT_EQ(QFileInfo(meldungen->shown[0].value).fileName(), QStringLiteral("Abschluss_GuV_2.rtf"));
    QFile datei(rtf);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // RTF files begin with "{\rtf", which identifies a file of the right format without parsing
    // it.
    EXPECT_TRUE(datei.readAll().startsWith("{\\rtf"));

    // Cancelled right after an export: nothing is asked and nothing written.
    meldungen->clear();
    // The cancel button that answers "None".
    waehlen(chooser.CornerButton_Abbrechen_Geb);
    frame.SpeedButtonXPSClick();
    // After a cancel no save dialog is raised at all.
    EXPECT_TRUE(meldungen->shown.empty());
    EXPECT_EQ(k.String_Export_Auswahl, QStringLiteral("None"));

    // "PDF erstellen" goes without the chooser.
    const QString pdf = ziel.filePath(QStringLiteral("GuV.pdf"));
    meldungen->answerFile(pdf);
    frame.SpeedButtonPDFClick();
    // A non-empty file lies at the answered path.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // Set back so the global does not outlive the local chooser.
    Form_System_Bericht_Export = nullptr;
}

// A report whose template is missing has no pages, and the empty start page of the tab shows
// nothing: "PDF erstellen" and every format of the chooser say so instead of asking for a file,
// and no file is written.
TEST_F(Berichtsfenster, AReportWithoutPagesIsExportedNowhereAndTheFrameSaysSo)
{
    TForm_System_Bericht_Export chooser(k);
    Form_System_Bericht_Export = &chooser;
    // One empty folder serves twice: as a report path without templates and as the target that
    // must stay empty.
    QTemporaryDir leer;
    const QString vorlagen = k.StringBerichtsPfad;
    for (const bool startseite : {false, true}) {
        SCOPED_TRACE(startseite ? "start page" : "missing template");
        // The shipped templates for the start page; otherwise the empty folder, so the template is
        // not found.
        k.StringBerichtsPfad = startseite ? vorlagen : leer.path() + QLatin1Char('/');
        TForm_Journal_Frame_Haupt frame(*verein.dc, k);
        frame.ConnectData();
        if (startseite) {
            frame.Aufruf_Leer();
            ASSERT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("leer.fr3"));
        } else {
            frame.Aufruf_Abschluss_GUV();
            // A missing template leaves the preview with no pages.
            ASSERT_EQ(frame.frxPreviewMain->pageCount(), 0);
        }
        ASSERT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString(); // a missing template is no error
        // The one message expected for every export attempt below.
        const QString ohneSeiten = QStringLiteral("Der Bericht hat keine Seiten; es wird keine Datei geschrieben.");

        meldungen->answerFile(leer.filePath(QStringLiteral("GuV.pdf")));
        frame.SpeedButtonPDFClick();
        ASSERT_EQ(meldungen->shown.size(), 1u);
        EXPECT_EQ(meldungen->shown[0].kind, ui::Kind::Message);
        EXPECT_EQ(meldungen->shown[0].text, ohneSeiten);
        // Every format button; the cancel that answers "None" is left out, since a cancel shows no
        // message at all.
        for (QPushButton* knopf : {chooser.CornerButton1, chooser.CornerButtonAbbrechen, chooser.CornerButton3, chooser.CornerButton4,
                                   chooser.CornerButton2, chooser.CornerButton5, chooser.CornerButton6}) {
            meldungen->clear();
            meldungen->answerFile(leer.filePath(QStringLiteral("GuV.datei")));
            QTimer::singleShot(0, knopf, [&chooser, knopf] {
                if (chooser.isVisible())
                    knopf->click();
            });
            frame.SpeedButtonXPSClick();
            // Exactly one prompt, the message, and no save dialog; the chosen format is printed
            // when this fails.
            ASSERT_EQ(meldungen->shown.size(), 1u) << k.String_Export_Auswahl.toStdString();
            EXPECT_EQ(meldungen->shown[0].kind, ui::Kind::Message);
            EXPECT_EQ(meldungen->shown[0].text, ohneSeiten);
        }
        meldungen->clear();
        // Neither the PDF nor any chosen format wrote a file into the folder.
        EXPECT_TRUE(QDir(leer.path()).isEmpty());
    }
    // Set back so the global does not outlive the local chooser.
    Form_System_Bericht_Export = nullptr;
}

TEST_F(Berichtsfenster, TheFrameShowsTheEmptyPageOnEveryVisitAndItsToolbarActsOnThePreview)
{
    // The ledger below has to run over more than two pages for the navigation checks.
    buchen(beispiel::buchungen(false, 400));
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    // A new frame keeps its data sets off until ConnectData.
    EXPECT_FALSE(frame.datenquellen().Kontenplan.enabled());
    ASSERT_TRUE(frame.BuchungsdateiVervollstaendigen());
    frame.ConnectData();
    // ConnectData, after the booking file was completed, switches them on.
    EXPECT_TRUE(frame.datenquellen().Kontenplan.enabled() && frame.datenquellen().Vereinsdaten.openAllowed());
    frame.Aufruf_Leer();
    EXPECT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("leer.fr3"));

    frame.Aufruf_Hauptbuch();
    const int seiten = frame.frxPreviewMain->pageCount();
    // More than two pages, so last, previous and next each land on a different page.
    ASSERT_GT(seiten, 2);
    // the ledger lists the reversed payment and its reversal
    EXPECT_EQ(texte(frame.FrxReportMain()).count(QStringLiteral("Fehlbuchung")), 2);
    EXPECT_TRUE(verein.dc->Query_BUCHUNGEN.indexesActive());
    frame.SpeedButtonLetzte->click();
    // Pages count from zero, so the last one is pageCount() − 1.
    EXPECT_EQ(frame.frxPreviewMain->currentPage(), seiten - 1);
    frame.SpeedButtonVorherige->click();
    // Previous from the last gives seiten − 2; first and then next give page 1.
    EXPECT_EQ(frame.frxPreviewMain->currentPage(), seiten - 2);
    frame.SpeedButtonErste->click();
    frame.SpeedButtonNaechste->click();
    EXPECT_EQ(frame.frxPreviewMain->currentPage(), 1);
    frame.SpeedButton100Proz->click();
    frame.SpeedButtonGroesser->click();
    // From 100 percent one step up gives 1.25, and two steps down 1.25 − 0.25 − 0.25 = 0.75, so
    // each step is a quarter.
    EXPECT_DOUBLE_EQ(frame.frxPreviewMain->zoom(), 1.25);
    frame.SpeedButtonVerkleinern->click();
    frame.SpeedButtonVerkleinern->click();
    EXPECT_DOUBLE_EQ(frame.frxPreviewMain->zoom(), 0.75);
    frame.SpeedButtonGanzeSeite->click();
    // The whole-page and page-width buttons set a zoom mode rather than a factor.
    EXPECT_EQ(frame.frxPreviewMain->zoomMode(), report::Preview::ZoomMode::WholePage);
    frame.SpeedButtonVolleBreite->click();
    EXPECT_EQ(frame.frxPreviewMain->zoomMode(), report::Preview::ZoomMode::PageWidth);

    // Leaving the tab switches the two data sets off; the next visit shows the empty page.
    frame.DisconnectData();
    // Leaving switches off only the club data and the chart of accounts; Buchungen stays enabled.
    EXPECT_FALSE(frame.datenquellen().Vereinsdaten.enabled() || frame.datenquellen().Kontenplan.openAllowed());
    EXPECT_TRUE(frame.datenquellen().Buchungen.enabled());
    // A revisit repeats the connect sequence: complete the booking file, then ConnectData.
    ASSERT_TRUE(frame.BuchungsdateiVervollstaendigen());
    frame.ConnectData();
    frame.Aufruf_Leer();
    EXPECT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), QStringLiteral("leer.fr3"));
    // The empty page has at most one page.
    EXPECT_LE(frame.frxPreviewMain->pageCount(), 1);
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

// The toolbar of both report screens works without a mouse: Tab goes round all its buttons, the
// focused one shows its frame, Space, Return and Enter press it; a click takes no focus.
TEST_F(Berichtsfenster, TheToolbarOfBothScreensIsReachedByTabAndPressedBySpaceAndEnter)
{
    // The frame's toolbar needs a report with pages to act on.
    buchen(beispiel::buchungen(false, 400));
    const QString berichte = QFileInfo(k.StringDatenbank).absolutePath() + QStringLiteral("/Berichte/");
    ASSERT_TRUE(QDir().mkpath(berichte));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BERICHTE_ORDNER "Kontenplan.fr3"), berichte + QStringLiteral("Kontenplan.fr3")));
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    ASSERT_TRUE(frame.BuchungsdateiVervollstaendigen());
    frame.ConnectData();
    frame.Aufruf_Hauptbuch();
    frame.resize(1300, 700);
    frame.show();
    // Not shown here; zeigen shows it the first time its case runs.
    TForm_Journal_Drucken_Frei_1 vorschau(*verein.dc, k);

    struct Schirm {
        const char* name;
        Berichtsschirm* schirm;
        QWidget* fenster;
    };
    for (const Schirm& s : {Schirm {"reports frame", &frame, &frame}, Schirm {"chart preview", &vorschau, &vorschau}}) {
        SCOPED_TRACE(s.name);
        // Called before each key press because a button may hide the preview, which is then shown
        // again with its token; its window is made active so that key events arrive.
        const auto zeigen = [&] {
            if (s.fenster == &vorschau && !vorschau.isVisible()) {
                k.StringAbbruchSteuerung = Token::Kontenplan_anzeigen;
                vorschau.show();
            }
            QApplication::setActiveWindow(s.fenster);
        };
        zeigen();
        // Every report button of the window in findChildren order; the last of them is the one
        // that Left reaches from the first.
        const QList<TBerichtsknopf*> knoepfe = s.fenster->findChildren<TBerichtsknopf*>();
        ASSERT_GE(knoepfe.size(), 12);

        // Tab alone goes round past every button.
        QSet<QWidget*> erreicht;
        s.schirm->SpeedButtonDrucken->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fokus(), s.schirm->SpeedButtonDrucken);
        // Stops once the focus is back on the print button, or after 100 steps if it never
        // returns; each focused widget is collected on the way.
        for (int i = 0; i < 100 && (i == 0 || fokus() != s.schirm->SpeedButtonDrucken); ++i) {
            erreicht << fokus();
            QTest::keyClick(fokus(), Qt::Key_Tab);
        }
        EXPECT_EQ(fokus(), s.schirm->SpeedButtonDrucken);
        // Every button must have had the focus on the way round.
        for (TBerichtsknopf* b : knoepfe)
            EXPECT_TRUE(erreicht.contains(b)) << b->objectName().toStdString();
        // the arrow keys move along the row, round past the end
        QTest::keyClick(s.schirm->SpeedButtonDrucken, Qt::Key_Right);
        // Right moves from the print button to the PDF button, its neighbour in the row.
        EXPECT_EQ(fokus(), s.schirm->SpeedButtonPDF);
        QTest::keyClick(s.schirm->SpeedButtonPDF, Qt::Key_Left);
        // Left from the first button wraps round to the last.
        QTest::keyClick(s.schirm->SpeedButtonDrucken, Qt::Key_Left);
        EXPECT_EQ(fokus(), knoepfe.back());

        // The focus shows as a dark red frame.
        s.schirm->SpeedButtonXPS->setFocus(Qt::TabFocusReason);
        // The dark red frame is missing while another button holds the focus and drawn once the
        // print button has it.
        EXPECT_FALSE(randfarben(s.schirm->SpeedButtonDrucken).contains(QColor(0x8B, 0x00, 0x00).rgb()));
        s.schirm->SpeedButtonDrucken->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(randfarben(s.schirm->SpeedButtonDrucken).contains(QColor(0x8B, 0x00, 0x00).rgb()));

        // Every key presses every button once; the print dialog that "drucken" opens is closed.
        for (Qt::Key taste : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            // Three keys times every button, each press counted through the clicked signal.
            for (TBerichtsknopf* b : knoepfe) {
                SCOPED_TRACE(b->objectName().toStdString() + " " + std::to_string(taste));
                zeigen();
                meldungen->clear();
                QString gedruckt;
                // The print button opens a modal print dialog; the zero timer runs inside its
                // loop, records its title and rejects it so that the key press returns.
                if (b == s.schirm->SpeedButtonDrucken)
                    QTimer::singleShot(0, [&gedruckt] {
                        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                            gedruckt = d->windowTitle();
                            d->reject();
                        }
                    });
                QSignalSpy gedrueckt(b, &QAbstractButton::clicked);
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, taste);
                // Each key press clicks the button exactly once.
                EXPECT_EQ(gedrueckt.count(), 1);
                if (b == s.schirm->SpeedButtonDrucken) {
                    EXPECT_EQ(gedruckt, QStringLiteral("Drucken"));
                }
                // The PDF button asks for a file under the title "PDF erstellen".
                if (b == s.schirm->SpeedButtonPDF) {
                    ASSERT_EQ(meldungen->shown.size(), 1u);
                    EXPECT_EQ(meldungen->shown[0].kind, ui::Kind::SaveFile);
                    EXPECT_EQ(meldungen->shown[0].title, QStringLiteral("PDF erstellen"));
                }
            }
        }
        // The page buttons are checked on the frame only.
        if (s.fenster == &frame) {
            frame.SpeedButtonErste->setFocus(Qt::TabFocusReason);
            QTest::keyClick(frame.SpeedButtonErste, Qt::Key_Return);
            EXPECT_EQ(fokus(), frame.SpeedButtonErste); // Enter does not move the focus
            frame.SpeedButtonNaechste->setFocus(Qt::TabFocusReason);
            QTest::keyClick(frame.SpeedButtonNaechste, Qt::Key_Enter);
            QTest::keyClick(frame.SpeedButtonNaechste, Qt::Key_Space);
            // Return on Erste gave page 0; Enter and Space on Naechste add one page each, giving
            // page 2.
            EXPECT_EQ(frame.frxPreviewMain->currentPage(), 2);
            // a click leaves the focus where it is
            QTest::mouseClick(frame.SpeedButtonLetzte, Qt::LeftButton);
            EXPECT_EQ(frame.frxPreviewMain->currentPage(), frame.frxPreviewMain->pageCount() - 1);
            // The click moved to the last page yet left the focus on Naechste.
            EXPECT_EQ(fokus(), frame.SpeedButtonNaechste);
        }
    }
    // Closes the preview.
    vorschau.reject();
}

// The detail choice of every selection dialog as in Windows dialogs: Tab enters it at the chosen
// button and leaves it with the next, the arrow keys move the choice.
TEST_F(Berichtsfenster, TheArrowKeysMoveTheDetailChoiceOfEverySelectionDialog)
{
    TForm_Journal_Finanz_Journal finJournal(*verein.dc, k);
    TForm_Journal_Finanz_Salden finSalden(*verein.dc, k);
    TForm_Journal_Sach_Journal sachJournal(*verein.dc, k);
    TForm_Journal_Sach_Salden sachSalden(*verein.dc, k);
    struct Schritt {
        Qt::Key taste;
        bool mit; // the choice afterwards, which has the focus
    };
    // From "mit", Down and Right choose "ohne" while Up and Left choose "mit"; a second Down or Up
    // stays where it is, so the choice does not wrap.
    const Schritt schritte[] = {{Qt::Key_Down, false}, {Qt::Key_Down, false}, {Qt::Key_Up, true},   {Qt::Key_Up, true},
                                {Qt::Key_Right, false}, {Qt::Key_Left, true}, {Qt::Key_Right, false}, {Qt::Key_Up, true}};
    for (TBerichtsauswahl* d : std::initializer_list<TBerichtsauswahl*> {&finJournal, &finSalden, &sachJournal, &sachSalden}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        QApplication::setActiveWindow(d);
        // With "ohne" checked, a Tab into the group has to land on it rather than on the first
        // button.
        d->RadioButtonOhneDetail->setChecked(true);
        d->EditZeitraumBis->setFocus(Qt::TabFocusReason);
        // Tab from the end field enters the group at the checked button.
        QTest::keyClick(fokus(), Qt::Key_Tab);
        EXPECT_EQ(fokus(), d->RadioButtonOhneDetail);
        QTest::keyClick(fokus(), Qt::Key_Tab);
        // The next Tab leaves the group instead of moving to the other radio button.
        EXPECT_EQ(qobject_cast<QRadioButton*>(fokus()), nullptr) << fokus()->objectName().toStdString();
        // Shift+Tab goes back into the group at the checked button, and a second one back out to
        // the end field.
        QTest::keyClick(fokus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(fokus(), d->RadioButtonOhneDetail);
        QTest::keyClick(fokus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(fokus(), d->EditZeitraumBis);

        d->RadioButtonMitDetail->setChecked(true);
        d->RadioButtonMitDetail->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(fokus(), d->RadioButtonMitDetail);
        for (const Schritt& s : schritte) {
            SCOPED_TRACE(s.taste);
            // The focus follows the choice, so each key goes to the button just chosen.
            QTest::keyClick(fokus(), s.taste);
            QRadioButton* gewaehlt = s.mit ? d->RadioButtonMitDetail : d->RadioButtonOhneDetail;
            EXPECT_TRUE(gewaehlt->isChecked());
            EXPECT_EQ(fokus(), gewaehlt);
        }
        // the choice is what the report is asked with
        QTest::keyClick(fokus(), Qt::Key_Down);
        // Rejecting keeps the choice made by the last Down.
        d->reject();
        EXPECT_TRUE(d->RadioButtonOhneDetail->isChecked());
    }
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

// Wrong access codes make the next try wait, 1, 2, 4 seconds, with the screen taking no input
// meanwhile; a cancelled query is no try; the right code opens the designer and starts over.
TEST_F(Berichtsfenster, WrongDesignerCodesMakeTheNextTryWaitLongerEachTime)
{
    const QString code = QStringLiteral("Geheim-42");
    // The configured value is derived from the code as in the designer test and stays set for the
    // whole test.
    Einstellung einstellung("QOR_XQ_DESIGNER_ZUGANGSCODE", einweg::wert(code, 1));
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    frame.Aufruf_Leer();
    frame.show();
    int geoeffnet = 0;
    // Counts openings instead of opening the designer.
    frame.DesignerOeffnen = [&geoeffnet](report::Report&, QWidget*) { ++geoeffnet; };
    // Stays true only if the frame was disabled during every wait, which the recorder below checks
    // on each call.
    bool gesperrt = true;
    designerzugang::warten = [&](std::chrono::milliseconds ms) {
        gewartet.push_back(ms);
        // Checked at the moment of the wait, when the screen must take no input.
        gesperrt = gesperrt && !frame.isEnabled();
    };
    struct Versuch {
        const char* was;
        std::optional<QString> eingabe; // nullopt: cancelled
        int wartenSekunden;             // before the check; -1: no wait at all
        bool oeffnet;
    };
    // Worked: after n wrong codes the next try waits 2^(n−1) seconds, so 1, 2, 4, 8; the trailing
    // space makes "Geheim-42 " wrong; the cancel neither waits nor counts; the right code opens
    // after its 8 seconds and starts over, so "x" waits nothing and "y" 1 second.
    const Versuch versuche[] = {
        {"erster falscher", QStringLiteral("geheim"), -1, false},
        {"zweiter falscher", QStringLiteral("Geheim-41"), 1, false},
        {"abgebrochen", std::nullopt, -1, false},
        {"dritter falscher", QString(), 2, false},
        {"vierter falscher", QStringLiteral("Geheim-42 "), 4, false},
        {"richtiger", code, 8, true},
        {"falscher nach dem richtigen", QStringLiteral("x"), -1, false},
        {"noch einer", QStringLiteral("y"), 1, false},
    };
    for (const Versuch& v : versuche) {
        SCOPED_TRACE(v.was);
        gewartet.clear();
        geoeffnet = 0;
        // One answer queued per try, taken by its single password prompt.
        if (v.eingabe)
            meldungen->answerInput(*v.eingabe);
        else
            meldungen->cancelNext();
        // Calls the press handler directly with the left button and Ctrl+Alt, the designer
        // gesture, without a real mouse.
        frame.SpeedButtonDruckenMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        if (v.wartenSekunden < 0) {
            EXPECT_TRUE(gewartet.empty());
        } else {
            // At most one wait per try, and it comes before the code is checked.
            ASSERT_EQ(gewartet.size(), 1u);
            // the brake counts from the last wrong code, a moment ago
            EXPECT_NEAR(double(gewartet[0].count()), v.wartenSekunden * 1000.0, 200.0);
        }
        // Only the right code opens the designer.
        EXPECT_EQ(geoeffnet, v.oeffnet ? 1 : 0);
        // The frame is enabled again after each try.
        EXPECT_TRUE(frame.isEnabled());
    }
    EXPECT_TRUE(gesperrt);
    // Only "x" and "y" count, since the right code reset the count.
    EXPECT_EQ(designerzugang::bremse().fehlversuche(), 2);
}
