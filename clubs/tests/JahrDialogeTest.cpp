// The year dialogs: the new-year wizard, the year switch, the deletion and the refresh of the
// opening balances.
#include "clubs/tests/JahrFixture.h"

#include "clubs/Anmeldung.h"
#include "clubs/Unit_System_Eroefnung_Aktualisieren.h"
#include "clubs/Unit_System_Jahr_wechseln.h"
#include "clubs/Unit_System_Neues_Jahr.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_loeschen_Verein_Jahr.h"
#include "core/Steuerung.h"
#include "core/Unit_System_Geduld.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

namespace {

QStringList eintraege(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// Counts how often a window is shown.
class Zaehler : public QObject {
public:
    int gezeigt = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++gezeigt;
        return false;
    }
};

const QString kAngelegt = QStringLiteral("Das neue Buchungsjahr wurde angelegt.");

} // namespace

// NeuesJahr builds the new-year wizard together with the registration window and the please-wait
// window. The wizard reaches those two windows through Form_System_Registrier and
// Form_System_Geduld, so both globals are set in SetUp and cleared again in TearDown.
class NeuesJahr : public JahrFixture {
protected:
    std::unique_ptr<TForm_System_Neues_Jahr> w;
    std::unique_ptr<TForm_System_Registrier> registrier;
    std::unique_ptr<TForm_System_Geduld> geduld;
    // Installed as event filter on geduld in SetUp. Because it is a fixture member, each test
    // starts counting from zero, and the tests use it to check how often the please-wait window
    // appeared.
    Zaehler geduldZaehler;

    // Both helper windows exist and are published before the wizard is built. The counter is
    // attached before anything is shown, so every show of the please-wait window during a test is
    // counted.
    void SetUp() override
    {
        JahrFixture::SetUp();
        registrier = std::make_unique<TForm_System_Registrier>(*dc, k);
        Form_System_Registrier = registrier.get();
        geduld = std::make_unique<TForm_System_Geduld>();
        Form_System_Geduld = geduld.get();
        geduld->installEventFilter(&geduldZaehler);
        w = std::make_unique<TForm_System_Neues_Jahr>(*dc, k);
    }
    // Runs SetUp in reverse: the wizard goes first, then each global is set to null before its
    // window is destroyed, so no global is left pointing at a deleted window.
    void TearDown() override
    {
        w.reset();
        Form_System_Geduld = nullptr;
        geduld.reset();
        Form_System_Registrier = nullptr;
        registrier.reset();
        JahrFixture::TearDown();
    }

    // Gives every listed year the same two accounts: 101, which is opened, and 200. For example,
    // jahre({2022, 2023}) writes two chart rows per year, which is the count the year-field test
    // later expects for 2022.
    void jahre(std::initializer_list<int> js)
    {
        for (int j : js) {
            konto(j, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"));
            konto(j, 200, QStringLiteral("Beiträge"));
        }
    }

    // Uses isHidden rather than isVisible, because most tests never show the dialog itself, and a
    // child of an unshown window is never visible.
    bool schritt2() const { return !w->RectangleNeuesJahr2->isHidden(); }
    // Packs the carry-over checkbox into one comparable string: enabled or not, checked or not,
    // then its label. For example, "an x Ja, ..." means enabled and checked, and "aus - ..." means
    // disabled and unchecked.
    QString schalter() const
    {
        return (w->CheckBoxSalden->isEnabled() ? QStringLiteral("an ") : QStringLiteral("aus "))
            + (w->CheckBoxSalden->isChecked() ? QStringLiteral("x ") : QStringLiteral("- ")) + w->CheckBoxSalden->text();
    }
};

// The expected checkbox state whenever the carry-over is not on offer: disabled, unchecked and
// carrying this explanation as its label.
const QString kNichtAngeboten = QStringLiteral("aus - Bestandsübernahme aus Vorjahr nur möglich, wenn Kontenplan aus dem Vorjahr übernommen wird.");

// With 2022 and 2023 present, the wizard proposes 2024. The carry-over is offered only while the
// chart is copied and the source year is 2023, the year right before the new one. Switching to a
// template chart, or picking 2022 as source, withdraws it.
TEST_F(NeuesJahr, ProposesTheNextYearAndOffersTheCarryOverOnlyFromTheYearBefore)
{
    jahre({2022, 2023});
    w->FormShow();
    // Right after FormShow the token already says cancel, so closing the wizard without finishing
    // counts as a cancel.
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Abbrechen);
    EXPECT_EQ(w->EditNeuesJahr->text(), QStringLiteral("2024"));
    EXPECT_EQ(w->TextVerein2->text(), QStringLiteral("123456 TSV Muster"));
    EXPECT_FALSE(schritt2());
    // No club type is preselected; the combo starts with no current item.
    EXPECT_EQ(w->ComboBoxVereinsartJahr->currentIndex(), -1);

    w->CornerButtonOKClick();
    ASSERT_TRUE(schritt2());
    EXPECT_EQ(w->TextNeuesJahr->text(), QStringLiteral("Buchungsjahr 2024 neu anlegen"));
    EXPECT_EQ(w->ComboBoxJahre->currentText(), QStringLiteral("2023"));
    EXPECT_TRUE(w->RadioButtonKontenplanJa->isChecked());
    EXPECT_EQ(schalter(), QStringLiteral("an x Ja, Eröffnungsbestände im neuen Jahr automatisch aus 2023 übernehmen."));

    // Choosing a template chart enables the club-type combo and disables the source-year combo.
    w->RadioButtonKontenplanNein->click();
    EXPECT_EQ(schalter(), kNichtAngeboten);
    EXPECT_TRUE(w->ComboBoxVereinsartJahr->isEnabled());
    EXPECT_FALSE(w->ComboBoxJahre->isEnabled());
    w->RadioButtonKontenplanJa->click();
    EXPECT_EQ(schalter(), QStringLiteral("an x Ja, Eröffnungsbestände im neuen Jahr automatisch aus 2023 übernehmen."));
    // 2022 is not the year right before 2024, so the checkbox falls back to the withdrawn state.
    w->ComboBoxJahre->setCurrentText(QStringLiteral("2022"));
    EXPECT_EQ(schalter(), kNichtAngeboten);
    EXPECT_TRUE(meldungen->shown.empty());
}

// In both cases no existing year lies directly before the new one. 2021 comes before every
// existing year, and 2026 follows a gap. The source therefore defaults to the highest year, and
// the carry-over stays withdrawn whichever entry is chosen.
TEST_F(NeuesJahr, WithoutThePreviousYearTheHighestIsTheSourceAndNothingIsCarried)
{
    struct Fall {
        std::initializer_list<int> vorhanden;
        const char* eingabe;
        const char* quelle;
    };
    for (const Fall& f : {Fall{{2022, 2023}, "2021", "2023"}, Fall{{2024}, "2026", "2024"}}) {
        SCOPED_TRACE(f.eingabe);
        // The second case runs on top of the accounts written by the first, so 2022 to 2024 all
        // exist. The highest, 2024, becomes the source, and 2025 is still missing.
        jahre(f.vorhanden);
        w->FormShow();
        w->EditNeuesJahr->setText(QString::fromLatin1(f.eingabe));
        w->CornerButtonOKClick();
        ASSERT_TRUE(schritt2());
        EXPECT_EQ(w->ComboBoxJahre->currentText(), QString::fromLatin1(f.quelle));
        EXPECT_EQ(schalter(), kNichtAngeboten);
        w->ComboBoxJahre->setCurrentIndex(0);
        EXPECT_EQ(schalter(), kNichtAngeboten);
    }
}

// Each bad entry is rejected the same way by the field's exit check and by OK: exactly one
// message, an emptied field, and the wizard stays on step one.
TEST_F(NeuesJahr, TheYearFieldAndItsOkRefuseWhatIsNoNewYear)
{
    jahre({2022, 2023});
    const QString keinJahr = QStringLiteral("Bei dem eingegebenen Jahr handelt es sich um kein gültiges Jahr. Es können Jahre "
                                            "zwischen 2000 und 2099 eingegeben werden.");
    const QString bereits = QStringLiteral("Das von Ihnen eingegebene Jahr ist bereits angelegt.");
    struct Fall {
        const char* eingabe;
        QString meldung;
    };
    // 1999 and 2100 lie outside 2000 to 2099. 2023 already exists. "02022" is read as the number
    // 2022, which exists, so the duplicate check compares numbers, not text. The empty entry fails
    // as a number format.
    for (const Fall& f : {Fall{"1999", keinJahr}, Fall{"2100", keinJahr}, Fall{"2023", bereits}, Fall{"02022", bereits},
                          Fall{"", QStringLiteral("Bei dem eingegebenen Jahr handelt es sich um kein gültiges Zahlenformat. Es "
                                                  "können Jahre zwischen 2000 und 2099 eingegeben werden.")}}) {
        SCOPED_TRACE(f.eingabe);
        w->FormShow();
        // The field is refilled before each pass because a rejection empties it. The false pass
        // exercises the exit check and the true pass exercises OK.
        for (bool ok : {false, true}) {
            meldungen->clear();
            w->EditNeuesJahr->setText(QString::fromLatin1(f.eingabe));
            if (ok)
                w->CornerButtonOKClick();
            else
                EXPECT_FALSE(w->EditNeuesJahrExit());
            EXPECT_EQ(meldungen->texts(), QStringList{f.meldung});
            EXPECT_TRUE(w->EditNeuesJahr->text().isEmpty());
            EXPECT_FALSE(schritt2());
        }
    }
    // Nothing was written: 2022 still has only the two accounts from jahre, and the audit log is
    // empty.
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2022), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
}

// Creates 2025 by copying the chart of 2023. 2024 is missing, so no carry-over applies. The
// please-wait window appears once and is gone before the success message. The current year stays
// 2023 while the current account drops to 0. Each of the two copied accounts gets one audit row,
// and GEAENDERT_VON takes the value of StringWirtschaftsJahrMonat.
TEST_F(NeuesJahr, ACopiedChartIsCreatedBehindThePleaseWaitWindow)
{
    jahre({2022, 2023});
    k.IntegerAktJahr = 2023;
    k.IntegerAktFinKto = 101;
    k.StringWirtschaftsJahrMonat = QStringLiteral("Oktober");
    w->FormShow();
    w->EditNeuesJahr->setText(QStringLiteral("2025"));
    w->CornerButtonOKClick();
    // Starts as true so the check below fails if no message is shown at all.
    bool geduldBeiMeldung = true;
    meldungen->onPrompt = [&](const ui::Prompt&) { geduldBeiMeldung = geduld->isVisible(); };
    w->CornerButton1Click();
    EXPECT_EQ(meldungen->texts(), QStringList{kAngelegt});
    EXPECT_FALSE(geduldBeiMeldung);
    EXPECT_EQ(geduldZaehler.gezeigt, 1);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_wechseln);
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2025 AND GEAENDERT_VON = 'Oktober'")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR = 2025")), 2);
}

// Account 101 closes 2023 at 1000 - 250 = 750 and account 102 at 300 - 300 = 0. In 2024, 101 stays
// opened and receives a single 750 opening booking dated on the first of July, the month set
// below. 102 ends up not opened and has no booking. Unlike a plain copy, the current year moves to
// 2024.
TEST_F(NeuesJahr, TheCarryOverOpensTheAccountsWithTheirClosingBalancesInTheNewYear)
{
    konto(2023, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"));
    konto(2023, 102, QStringLiteral("Kasse"), QStringLiteral("eröffnet"));
    konto(2023, 200, QStringLiteral("Beiträge"));
    buchen({2023, 101, 999, "1000"});
    buchen({2023, 101, 200, "-250"});
    buchen({2023, 102, 999, "300"});
    buchen({2023, 102, 200, "-300"});
    k.IntegerAktJahr = 2023;
    k.IntegerAktFinKto = 101;
    k.StringWirtschaftsJahrMonat = QStringLiteral("Juli");
    w->FormShow();
    w->CornerButtonOKClick();
    ASSERT_TRUE(w->CheckBoxSalden->isChecked());
    w->CornerButton1Click();

    EXPECT_EQ(meldungen->texts(), QStringList{kAngelegt});
    EXPECT_EQ(geduldZaehler.gezeigt, 1);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_wechseln);
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    // The filter on area 'F' keeps only accounts 101 and 102 in the listed result.
    EXPECT_EQ(wert(QStringLiteral("SELECT CAST(LIST(KONTONUMMER || '=' || STATUS, ' ') AS VARCHAR(200)) FROM (SELECT KONTONUMMER, "
                                  "STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2024 AND VEREINSBEREICH_KURZ = 'F' ORDER BY KONTONUMMER)")),
              QStringLiteral("101=eröffnet 102=nicht eröffnet"));
    EXPECT_EQ(wert(QStringLiteral("SELECT CAST(LIST(BELEGNUMMER || ' ' || DATUM || ' ' || BETRAG, '; ') AS VARCHAR(200)) "
                                  "FROM QORXQ_BUCHUNGEN WHERE JAHR = 2024")),
              QStringLiteral("101001 2024-07-01 750.0000"));
}

// 2023 has no bookings, so the carry-over is refused. That message appears while the please-wait
// window is still up. The success message follows after the window is hidden. The year is still
// created with its two accounts and becomes current.
TEST_F(NeuesJahr, ARefusedCarryOverIsShownOverThePleaseWaitWindowAndTheYearStays)
{
    jahre({2023});
    w->FormShow();
    w->CornerButtonOKClick();
    std::vector<bool> geduldSichtbar;
    meldungen->onPrompt = [&](const ui::Prompt&) { geduldSichtbar.push_back(geduld->isVisible()); };
    w->CornerButton1Click();
    EXPECT_EQ(meldungen->texts(), (QStringList{QStringLiteral("Die Übernahme der Eröffnungsbestände aus dem Vorjahr kann nicht "
                                                              "durchgeführt werden, da im Vorjahr keine Buchungen vorhanden sind."),
                                               kAngelegt}));
    EXPECT_EQ(geduldSichtbar, (std::vector<bool>{true, false}));
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 2);
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_wechseln);
}

// The trigger makes every insert into QORXQ_BUCHUNGEN raise an error, so the opening booking
// cannot be written. The test expects no 2024 accounts and no new audit rows. It also expects the
// old year, the cancel token and a dialog that was not accepted.
TEST_F(NeuesJahr, AFailingCarryOverLeavesNoHalfYearAndTheWizardOpen)
{
    konto(2023, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"));
    konto(2023, 200, QStringLiteral("Beiträge"));
    buchen({2023, 101, 999, "1000"});
    k.IntegerAktJahr = 2023;
    // Counted after the setup's writes, so the comparison at the end sees only what the wizard
    // leaves behind.
    const int audit = anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG"));
    ausfuehren(QStringLiteral("CREATE EXCEPTION E_VOLL 'Datenträger voll'"));
    ausfuehren(QStringLiteral("CREATE TRIGGER T_VOLL FOR QORXQ_BUCHUNGEN BEFORE INSERT AS BEGIN EXCEPTION E_VOLL; END"));
    w->FormShow();
    w->CornerButtonOKClick();
    ASSERT_TRUE(w->CheckBoxSalden->isChecked());
    w->CornerButton1Click();

    // Exactly one message. Only its start is fixed, and the full text is printed if the check
    // fails.
    ASSERT_EQ(meldungen->texts().size(), 1);
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Das Buchungsjahr wurde nicht angelegt, es wurde nichts gespeichert.")))
        << meldungen->lastText().toStdString();
    EXPECT_FALSE(geduld->isVisible());
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), audit);
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Abbrechen);
    EXPECT_EQ(w->result(), 0);
}

// A template chart cannot be created until a club type is chosen. With "Vereine mit 4
// Vereinsbereichen" more than ten accounts are written, each marked with four areas and each with
// one audit row. No please-wait window appears on this path.
TEST_F(NeuesJahr, AChartFromATemplateNeedsAClubType)
{
    jahre({2023});
    w->FormShow();
    w->CornerButtonOKClick();
    w->RadioButtonKontenplanNein->click();
    w->CornerButton1Click();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Bitte wählen Sie einen Kontenplan im Rollbalken aus")});
    // Even with the first club type selected, nothing is written and the token stays cancel.
    w->ComboBoxVereinsartJahr->setCurrentIndex(0);
    w->CornerButton1Click();
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 0);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Abbrechen);

    meldungen->clear();
    w->ComboBoxVereinsartJahr->setCurrentText(QStringLiteral("Vereine mit 4 Vereinsbereichen"));
    w->CornerButton1Click();
    EXPECT_EQ(meldungen->texts(), QStringList{kAngelegt});
    const int konten = zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024);
    EXPECT_GT(konten, 10);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2024 AND ANZAHL_BEREICHE = '4'")), konten);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR = 2024")), konten);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_wechseln);
    EXPECT_EQ(geduldZaehler.gezeigt, 0);
}

// Cancelling on step two leaves the token at cancel and creates no 2024 chart rows.
TEST_F(NeuesJahr, CancelWritesNothing)
{
    jahre({2023});
    w->FormShow();
    w->CornerButtonOKClick();
    w->CornerButton2Click();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Abbrechen);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2024), 0);
}

// With a long club name, the title line is elided and its tooltip holds the full text. On step
// two, the checkbox and the template radio button must both be wholly visible for either chart
// choice.
TEST_F(NeuesJahr, LangeTexteSindImOffenenDialogGanzZuSehen)
{
    jahre({2022, 2023});
    k.StringAktVereinsname = QStringLiteral("Förderverein der Freiwilligen Feuerwehr Oberhausen-Rheinhausen e.V. 19");
    w->show();
    QApplication::processEvents();
    // the club's name is cut with an ellipsis rather than cut off at the edge
    EXPECT_TRUE(w->TextVerein2->text().endsWith(QChar(0x2026))) << w->TextVerein2->text().toStdString();
    EXPECT_EQ(w->TextVerein2->toolTip(), QStringLiteral("123456 ") + k.StringAktVereinsname);

    w->CornerButtonOKClick();
    ASSERT_TRUE(schritt2());
    // A widget counts as whole when its width reaches its size hint and its rectangle, mapped into
    // dialog coordinates, lies inside the dialog.
    const auto ganz = [this](const QWidget* s) {
        const QRect imDialog(s->mapTo(w.get(), QPoint(0, 0)), s->size());
        return s->sizeHint().width() <= s->width() && w->rect().contains(imDialog);
    };
    for (QRadioButton* wahl : {w->RadioButtonKontenplanNein, w->RadioButtonKontenplanJa}) {
        SCOPED_TRACE(wahl->objectName().toStdString());
        wahl->click();
        // the new size of the text climbs the layouts one posted request at a time
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(ganz(w->CheckBoxSalden)) << w->CheckBoxSalden->text().toStdString();
        EXPECT_TRUE(ganz(w->RadioButtonKontenplanNein));
    }
    w->hide();
}

namespace {

// The title line of a year dialog with a long club name: a smaller type of at least 10 points,
// and where even that cuts the name, "…" and the whole line as tooltip.
void titelzeilePruefen(QWidget* dialog, QLabel* titel, const QString& ganz)
{
    // Shows the dialog and processes events first, so fonts, eliding and tooltip are set from a
    // real layout.
    dialog->show();
    QApplication::processEvents();
    // The title must shrink below 14 points but never go under 10.
    EXPECT_LT(titel->font().pointSize(), 14);
    EXPECT_GE(titel->font().pointSize(), 10);
    // Whatever text is left must fit the label's content width when drawn in the current font.
    EXPECT_LE(titel->fontMetrics().horizontalAdvance(titel->text()), titel->contentsRect().width());
    // The ellipsis and the tooltip are expected only when the name did not fit whole.
    if (titel->text() != ganz) {
        EXPECT_TRUE(titel->text().endsWith(QChar(0x2026))) << titel->text().toStdString();
        EXPECT_EQ(titel->toolTip(), ganz);
    }
    dialog->hide();
}

// One long name shared by the title tests of the refresh dialog and the year-switch dialog.
const QString kLangerName = QStringLiteral("Turn- und Sportverein Prüfstadt von 1897 e.V. Förderkreis");

} // namespace

// Both years hold account 101 and 2024 is current. FormShow runs in SetUp, so every test starts
// with the labels already filled.
class Aktualisieren : public JahrFixture {
protected:
    std::unique_ptr<TForm_System_Eroefnung_Aktualisieren> w;

    void SetUp() override
    {
        JahrFixture::SetUp();
        w = std::make_unique<TForm_System_Eroefnung_Aktualisieren>(*dc, k);
        konto(2023, 101, QStringLiteral("Girokonto"));
        konto(2024, 101, QStringLiteral("Girokonto"));
        k.IntegerAktJahr = 2024;
        w->FormShow();
    }
    void TearDown() override
    {
        w.reset();
        JahrFixture::TearDown();
    }
};

// Without 2023 bookings the refresh is refused. After 42.5 is booked in 2023, the 2024 opening
// booking of 5 is overwritten with 42.50. Cancelling shows no message.
TEST_F(Aktualisieren, NamesBothYearsAndReportsSuccessOnlyWhenNotRefused)
{
    EXPECT_EQ(w->TextVerein->text(), QStringLiteral("123456 TSV Muster"));
    EXPECT_EQ(w->TextJahrAktuel->text(), QStringLiteral("Aktuelles Jahr: 2024"));
    EXPECT_EQ(w->TextJahrVorjahr->text(), QStringLiteral("Vorangegangenes Jahr: 2023"));

    w->CornerButtonDurchfuehrenClick();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Die Übernahme der Eröffnungsbestände aus dem Vorjahr kann nicht "
                                                             "durchgeführt werden, da im Vorjahr keine Buchungen vorhanden sind.")});
    meldungen->clear();
    // buchen returns the key of the new booking, used below to read that exact row back.
    const int eroeffnung = buchen({2024, 101, 999, "5"});
    buchen({2023, 101, 999, "42.5"});
    w->CornerButtonDurchfuehrenClick();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Die Eröffnungswerte wurden erfolgreich aktualisiert.")});
    // Read as a plain column, the amount comes back as "42,50". The carry-over test builds its
    // text in SQL and gets "750.0000" instead.
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(eroeffnung)), QStringLiteral("42,50"));

    meldungen->clear();
    w->CornerButtonAbbrechenClick();
    EXPECT_TRUE(meldungen->shown.empty());
}

// FormShow is called again so the title is rebuilt from the changed club name.
TEST_F(Aktualisieren, ALongClubNameTakesASmallerTypeAndTheTooltip)
{
    k.StringAktVereinsname = kLangerName;
    w->FormShow();
    titelzeilePruefen(w.get(), w->TextVerein, QStringLiteral("123456 ") + kLangerName);
}

// Years 2022 to 2024 exist. 2023 uses Mai and has three accounts: 101 not opened, and 102 and 104
// opened. 2024's only account is not opened.
class JahrWechseln : public JahrFixture {
protected:
    std::unique_ptr<TForm_System_Jahr_wechseln> w;

    void SetUp() override
    {
        JahrFixture::SetUp();
        w = std::make_unique<TForm_System_Jahr_wechseln>(*dc, k);
        konto(2022, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"));
        konto(2023, 102, QStringLiteral("Kasse"), QStringLiteral("eröffnet"), QStringLiteral("Mai"));
        konto(2023, 101, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"), QStringLiteral("Mai"));
        konto(2023, 104, QStringLiteral("Sparbuch"), QStringLiteral("eröffnet"), QStringLiteral("Mai"));
        konto(2024, 101, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"));
        k.IntegerAktJahr = 2022;
        k.IntegerAktFinKto = 0;
        k.StringAktVereinsname = QStringLiteral("TSV Muster");
        w->FormShow();
    }
    void TearDown() override
    {
        w.reset();
        JahrFixture::TearDown();
    }
};

// Years are listed newest first, the first row is selected, and the token starts at cancel.
TEST_F(JahrWechseln, ListsTheYearsNewestFirstWithTheNewestSelected)
{
    EXPECT_EQ(eintraege(w->ListBoxBuchungsjahre), (QStringList{QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("2022")}));
    EXPECT_EQ(w->ListBoxBuchungsjahre->currentRow(), 0);
    EXPECT_EQ(w->TextVerein->text(), QStringLiteral("Verein: TSV Muster"));
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Abbrechen);
}

TEST_F(JahrWechseln, ALongClubNameTakesASmallerTypeAndTheTooltip)
{
    k.StringAktVereinsname = kLangerName;
    w->FormShow();
    titelzeilePruefen(w.get(), w->TextVerein, QStringLiteral("Verein: ") + kLangerName);
}

// Row 1 is 2023. Its fiscal year starts on 1 May 2023, taken from Mai. The account becomes 102,
// because 101 is not opened and 104 is higher.
TEST_F(JahrWechseln, OpeningAYearTakesItsFiscalYearAndLowestOpenedAccount)
{
    w->ListBoxBuchungsjahre->setCurrentRow(1);
    w->CornerButtonJahroeffnenClick();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Aufrufen);
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2023, 5, 1));
    EXPECT_EQ(k.IntegerAktFinKto, 102);
}

// The account is reset to 555 each time, so the check proves every close recomputes it. Cancelling
// in 2022 gives 101, its only account. Cancelling in 2024 gives 0, because its account is not
// opened. New year from 2023 gives 102. The year never changes.
TEST_F(JahrWechseln, EveryCloseChoosesTheAccountOfTheCurrentYear)
{
    struct Fall {
        const char* was;
        int jahr;
        void (TForm_System_Jahr_wechseln::*knopf)();
        QString token;
        int konto;
    };
    for (const Fall& f : std::vector<Fall>{{"cancel", 2022, &TForm_System_Jahr_wechseln::CornerButtonAbbrechenClick, Token::Jahr_Abbrechen, 101},
                                           {"cancel, nothing opened", 2024, &TForm_System_Jahr_wechseln::CornerButtonAbbrechenClick, Token::Jahr_Abbrechen, 0},
                                           {"new year", 2023, &TForm_System_Jahr_wechseln::CornerButtonNeuesJahrAnlegenClick, Token::Neues_Jahr_anlegen, 102}}) {
        k.IntegerAktJahr = f.jahr;
        k.IntegerAktFinKto = 555;
        w->FormShow();
        (w.get()->*f.knopf)();
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token) << f.was;
        EXPECT_EQ(k.IntegerAktJahr, f.jahr) << f.was;
        EXPECT_EQ(k.IntegerAktFinKto, f.konto) << f.was;
    }
}

// Without a selection the open button leaves the token, the year and even the stale 555 untouched,
// and the dialog is not accepted.
TEST_F(JahrWechseln, OpenWithNothingSelectedDoesNothing)
{
    w->ListBoxBuchungsjahre->setCurrentItem(nullptr);
    k.IntegerAktFinKto = 555;
    w->CornerButtonJahroeffnenClick();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::Jahr_Abbrechen);
    EXPECT_EQ(k.IntegerAktJahr, 2022);
    EXPECT_EQ(k.IntegerAktFinKto, 555);
    EXPECT_EQ(w->result(), 0);
}

// Three years with one opened account and one booking each, plus a second club 654321 with a
// password and a 2024 account.
class LoeschDialog : public JahrFixture {
protected:
    const QString anderer = QStringLiteral("654321");
    std::unique_ptr<TForm_System_loeschen_Verein_Jahr> w;

    void SetUp() override
    {
        JahrFixture::SetUp();
        // Replaced with a no-op so failed password attempts cost no waiting time; TearDown removes
        // the replacement again.
        anmeldung::warten = [](std::chrono::milliseconds) {};
        // Reporting success before and after each test keeps failed attempts of one test from
        // carrying into the next.
        passwort::anmeldebremse().erfolg();
        w = std::make_unique<TForm_System_loeschen_Verein_Jahr>(*dc, k);
        for (int jahr : {2022, 2023, 2024}) {
            konto(jahr, 101, QStringLiteral("Girokonto"), QStringLiteral("eröffnet"));
            buchen({jahr, 101, 999, "100"});
        }
        vereinZeile(anderer, QStringLiteral("SV Nachbar"), QStringLiteral("geheim1"));
        konto(2024, 101, QStringLiteral("Bank"), {}, QStringLiteral("Januar"), QStringLiteral("2"), anderer);
        k.IntegerAktJahr = 2024;
    }
    void TearDown() override
    {
        w.reset();
        anmeldung::warten = nullptr;
        passwort::anmeldebremse().erfolg();
        JahrFixture::TearDown();
    }

    // Presets the deletion flag to true, so the tests can see FormShow reset it to false.
    void zeigen(const QString& modus)
    {
        k.StringAbbruchSteuerung = modus;
        k.BooleanLoeschungDurchgefuehrt = true;
        w->FormShow();
    }
};

// Picking 2022 opens the confirm panel. "02022" is refused here, so this check compares the text,
// unlike the wizard, which read it as the year 2022. After the exact entry, the accounts and
// bookings of 2022 are gone, 2024 stays current and account 101 is chosen.
TEST_F(LoeschDialog, AYearIsDeletedOnlyWithItsExactNumber)
{
    zeigen(Token::Jahr_loeschen);
    EXPECT_FALSE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_EQ(w->Panels->currentWidget(), w->RectangleJahr1);
    EXPECT_EQ(w->TextJahr0Vereinsname->text(), QStringLiteral("123456 TSV Muster"));
    EXPECT_EQ(eintraege(w->ListBoxBuchungsjahre), (QStringList{QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("2022")}));
    EXPECT_EQ(w->ListBoxBuchungsjahre->currentRow(), 0);

    w->ListBoxBuchungsjahre->setCurrentRow(2);
    w->CornerButtonJahrloeschen0Click();
    EXPECT_EQ(w->Panels->currentWidget(), w->RectangleJahr2);
    EXPECT_EQ(w->TextAchtungJahr0->text(), QStringLiteral("   Im Verein TSV Muster soll folgendes Buchungsjahr gelöscht werden:"));
    EXPECT_EQ(w->TextAchtungJahr1->text(), QStringLiteral("   Zu löschendes Buchungsjahr: 2022"));

    for (const char* falsch : {"02022", "", "2023"}) {
        meldungen->clear();
        w->EditjahrBestaetigung->setText(QString::fromLatin1(falsch));
        w->CornerButtonLoeschenJahrClick();
        EXPECT_EQ(meldungen->texts(),
                  QStringList{QStringLiteral("Die Bestätigungseingabe des Buchungsjahrs ist nicht korrekt. Um die Löschung "
                                             "durchzuführen, müssen Sie das Buchungsjahr 2022 in das dafür vorgesehene "
                                             "Bestätigungsfeld eingeben. ")})
            << falsch;
        EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2022), 1) << falsch;
    }
    meldungen->clear();
    w->EditjahrBestaetigung->setText(QStringLiteral("2022"));
    w->CornerButtonLoeschenJahrClick();
    EXPECT_EQ(meldungen->texts(),
              QStringList{QStringLiteral("Das Buchungsjahr wurde gelöscht. Als Buchungsjahr wird das Jahr 2024 aufgerufen.")});
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), verein, 2022), 0);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_BUCHUNGEN"), verein, 2022), 0);
    EXPECT_FALSE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    EXPECT_EQ(k.IntegerAktFinKto, 101);
}

// The newest row is preselected on each show, so entering 2024, 2023 and 2022 in that order
// deletes the selected year each time. Deleting the last year removes the club, sets the deletion
// flag and empties the club number, but does not set BooleanFestschreibenProgrammEnde.
TEST_F(LoeschDialog, TheLastYearDeletesTheClubAndEndsTheProgram)
{
    for (int jahr : {2024, 2023, 2022}) {
        zeigen(Token::Jahr_loeschen);
        w->CornerButtonJahrloeschen0Click();
        w->EditjahrBestaetigung->setText(QString::number(jahr));
        w->CornerButtonLoeschenJahrClick();
    }
    EXPECT_EQ(meldungen->lastText(),
              QStringLiteral("Das Buchungsjahr wurde gelöscht. Im aufgerufenen Verein sind keine weiteren Buchungsjahre angelegt. Der "
                             "Verein wird komplett gelöscht und das Programm wird geschlossen. Bitte starten Sie das Programm erneut "
                             "um weiterzuarbeiten."));
    EXPECT_TRUE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
    EXPECT_TRUE(k.StringAktVereinsNummer.isEmpty());
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), verein), 0);
}

// The grid lists both clubs with fixed headers and column widths. Deleting the other club needs
// its exact number and its password. A wrong password is rejected, empties the field and counts
// one failed attempt. The right one removes the club and its accounts. The loaded club number
// stays, the program-end flag is set and the club query ends up closed.
TEST_F(LoeschDialog, TheClubListShowsEveryClubAndAnotherProtectedOneNeedsItsPassword)
{
    zeigen(Token::Verein_loeschen);
    EXPECT_FALSE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_EQ(w->Panels->currentWidget(), w->RectangleVerein1);
    QAbstractItemModel* m = w->StringGridVereine->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Nr."));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Vereinsname"));
    EXPECT_EQ(w->StringGridVereine->columnWidth(0), 60);
    EXPECT_EQ(w->StringGridVereine->columnWidth(1), 280);

    // The button is pressed right after locating the row, and the confirm panel then names 654321.
    ASSERT_TRUE(dc->Query_VEREIN_STAMM.locate({QStringLiteral("VEREINSNUMMER")}, {db::Value(anderer)}));
    w->CornerButtonVereinloeschen0Click();
    EXPECT_EQ(w->Panels->currentWidget(), w->RectangleVerein2);
    EXPECT_EQ(w->TextAchtungVerein1->text(), QStringLiteral("   Vereinsnummer: 654321"));
    EXPECT_EQ(w->TextAchtungVerein2->text(), QStringLiteral("   Vereinsname: SV Nachbar"));
    EXPECT_FALSE(w->Edit_VereinPasswort->isHidden());

    w->Edit_Vereinbestaetigung->setText(QStringLiteral("0654321"));
    w->CornerButtonloeschenVereinClick();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Die Bestätigungseingabe des zu löschenden Vereins ist nicht korrekt. Um die "
                                                    "Löschung durchzuführen, müssen Sie die Vereinsnummer 654321 in das dafür "
                                                    "vorgesehene Bestätigungsfeld eingeben. "));
    w->Edit_Vereinbestaetigung->setText(anderer);
    w->Edit_VereinPasswort->setText(QStringLiteral("falsch"));
    w->CornerButtonloeschenVereinClick();
    EXPECT_EQ(meldungen->lastText(),
              QStringLiteral("Das eingegebene Anwendungspasswort des Vereins ist falsch. Der Verein wurde nicht gelöscht."));
    EXPECT_TRUE(w->Edit_VereinPasswort->text().isEmpty());
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), anderer), 1);
    EXPECT_FALSE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_EQ(passwort::anmeldebremse().fehlversuche(), 1);

    w->Edit_VereinPasswort->setText(QStringLiteral("geheim1"));
    w->CornerButtonloeschenVereinClick();
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Der Verein wurde gelöscht. Das Programm wird nun geschlossen. Bitte starten Sie "
                                                    "das Programm erneut um weiterzuarbeiten."));
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), anderer), 0);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), anderer), 0);
    EXPECT_TRUE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_EQ(k.StringAktVereinsNummer, verein);
    EXPECT_TRUE(k.BooleanFestschreibenProgrammEnde);
    EXPECT_FALSE(dc->Query_VEREIN_STAMM.active());
}

// The loaded club shows no password field, and cancelling deletes nothing. Deleting it removes its
// bookings and empties the club number, but, unlike deleting another club, does not set
// BooleanFestschreibenProgrammEnde.
TEST_F(LoeschDialog, TheLoadedClubNeedsNoPasswordAndCancelDeletesNothing)
{
    zeigen(Token::Verein_loeschen);
    ASSERT_TRUE(dc->Query_VEREIN_STAMM.locate({QStringLiteral("VEREINSNUMMER")}, {db::Value(verein)}));
    w->CornerButtonVereinloeschen0Click();
    EXPECT_TRUE(w->Edit_VereinPasswort->isHidden());
    w->Edit_Vereinbestaetigung->setText(verein);
    w->CornerButtonAbbrechenVereinClick();
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_VEREIN_STAMM"), verein), 1);
    EXPECT_FALSE(k.BooleanLoeschungDurchgefuehrt);

    zeigen(Token::Verein_loeschen);
    ASSERT_TRUE(dc->Query_VEREIN_STAMM.locate({QStringLiteral("VEREINSNUMMER")}, {db::Value(verein)}));
    w->CornerButtonVereinloeschen0Click();
    w->Edit_Vereinbestaetigung->setText(verein);
    w->CornerButtonloeschenVereinClick();
    EXPECT_TRUE(k.BooleanLoeschungDurchgefuehrt);
    EXPECT_EQ(zeilen(QStringLiteral("QORXQ_BUCHUNGEN"), verein), 0);
    EXPECT_TRUE(k.StringAktVereinsNummer.isEmpty());
    EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
}
