/*
 * Tests for the club choice and the password dialog, driven directly through their show and click
 * handlers rather than through modal runs. Each test inserts clubs with vereinEinfuegen, shows a
 * dialog with FormShow, fills fields and calls a handler. It then checks the messages collected in
 * meldungen, the waits recorded in gewartet, the value gespeicherterWert returns, and the shared
 * context k. The password dialog is always reached as the club choice leaves it: the club query is
 * open and standing on the club. Stored values take three forms, all built with the passwort
 * functions: one-way values, the older reversible values, and the computed no-password value.
 */
#include "VereinFixture.h"

#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QTableView>

namespace {

using namespace std::chrono_literals;

// The exact text the club choice shows for an unprotected club, leading blank included; the tests
// compare it character for character.
const QString kKeinPasswort = QStringLiteral(" Es wurde kein Passwort festgelegt");
// Shown after a wrong password while the dialog still allows tries; whole message lists are
// compared, so any change of wording breaks these tests.
const QString kFalsch = QStringLiteral("Das eingegebene Passwort ist falsch. Falls Sie das Anwendungspasswort vergessen haben, "
                                       "können Sie es mit der Funktion \"Passwort festlegen/ verwalten\" zurücksetzen.");
// Shown when a wrong try ends the dialog; the \r breaks belong to the compared text.
const QString kZuOft = QStringLiteral("Das eingegebene Passwort ist falsch. \rDas Passwort wurde mehrmals falsch eingegeben.\r"
                                      "Das Programm wird beendet.");
// Shown for an empty user name and for one made only of blanks, on every answer except cancel.
const QString kKeinName = QStringLiteral("Es wurde kein Benutzername eingegeben, bitte geben Sie Ihren Namen im Feld Beutzername ein.");
// The password dialog's refusal of a wrong current password; after it the stored value is
// unchanged.
const QString kAktuellFalsch = QStringLiteral("Das eingegebene aktuelle Anwendungspasswort ist falsch. Das Anwendungspasswort "
                                              "wurde nicht geändert.");
// The password dialog's two success texts: this one for a value set, the next for a value removed.
const QString kEingerichtet = QStringLiteral("Das Passwort wurde erfolgreich eingerichtet.");
const QString kEntfernt = QStringLiteral("Das Passwort wurde erfolgreich entfernt.");

// Values stored by the tests themselves use the lowest cost; the check reads it from the value.
QString billig(const QString& pw) { return passwort::einwegWert(pw, 1); }

// Adds shortcuts to the two dialogs and to a club's stored password value on top of the shared
// fixture.
class Anmeldung : public VereinFixture {
protected:
    TForm_System_Verein_wechseln* wahl() { return Form_System_Verein_wechseln; }
    TForm_System_Pass_aendern* pass() { return Form_System_Pass_aendern; }

    // Loads the highlighted club the way the load button does. Text is typed only when the field
    // is in password mode; for an open club the field is read-only and shows kKeinPasswort. The
    // default therefore tries an empty password on a protected club.
    void laden(const QString& passwortText = QString())
    {
        if (wahl()->Edit_Anwednungspasswort->echoMode() == QLineEdit::Password)
            wahl()->Edit_Anwednungspasswort->setText(passwortText);
        wahl()->CornerButton_Verein_ladenClick();
    }

    // The password dialog on a club, as the club choice leaves it.
    void passwortDialog(const QString& nummer)
    {
        db::Query& q = Form_DataCon->Query_VEREIN_STAMM;
        // Closing and reopening gives a fresh read of rows that ausfuehren changed, before
        // markieren positions the query on the club.
        q.close();
        ASSERT_TRUE(q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")));
        ASSERT_TRUE(markieren(nummer));
        // FormShow reads the row the query stands on, so the positioning must come first.
        pass()->FormShow();
    }

    // True when pw matches the club's stored value; pruefen also takes the club number along with
    // the password.
    bool prueft(const QString& nummer, const QString& pw) { return passwort::pruefen(pw, gespeicherterWert(nummer), nummer); }

    // The computed no-password value for this name and number, as decimal text, which is the form
    // the tests write and compare.
    QString keinPasswort(const QString& name, const QString& nummer)
    {
        return QString::number(*passwort::keinPasswortWert(name, nummer));
    }
};

// --- password dialog ------------------------------------------------------------------------

TEST_F(Anmeldung, NewPasswordNeedsFiveToFifteenCharacters)
{
    const QString nr = QStringLiteral("12345");
    const QString name = QStringLiteral("Turnverein");
    // Fields in order: club number, name, stored password value, and the marker that other tests
    // set to "X" for the club loaded last.
    vereinEinfuegen({nr, name, QString(), QString()});
    const QString zuKurz = QStringLiteral("Das Anwendungspasswort muss aus mindestens 5 Zeichen bestehen, bitte korrigieren Sie "
                                          "Ihre Eingabe.");
    const QString zuLang = QStringLiteral("Das Anwendungspasswort darf aus nicht mehr als 15 Zeichen bestehen, bitte "
                                          "korrigieren Sie Ihre Eingabe.");
    // gespeichert tells whether the case must end with a one-way value that checks against pw.
    struct Fall { QString pw; QString meldung; bool gespeichert; };
    // The bounds are checked from both sides: 4 characters are refused, 5 accepted, 16 refused.
    // The 15-character case uses umlauts, ß and €, so the length counts characters, not bytes. An
    // empty entry counts as too short.
    const Fall faelle[] = {
        {QStringLiteral("abcd"), zuKurz, false},
        {QStringLiteral("abcde"), kEingerichtet, true},
        {QStringLiteral("äöüß€abcdefghij"), kEingerichtet, true},
        {QStringLiteral("abcdefghijklmnop"), zuLang, false},
        {QString(), zuKurz, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pw.toStdString());
        // Each case first resets the club to the no-password value. This keeps the
        // current-password field disabled and stops a value saved by an earlier case from carrying
        // over.
        ausfuehren(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET VERSION_RES = :R"), {{QStringLiteral("R"), keinPasswort(name, nr)}});
        passwortDialog(nr);
        EXPECT_FALSE(pass()->Edit_AktuellesPasswort->isEnabled());
        // Cleared after the show, so only the message of this answer is compared.
        meldungen->clear();
        pass()->Edit_Anwednungspasswort->setText(f.pw);
        pass()->CornerButton_OKClick();
        EXPECT_EQ(meldungen->texts(), QStringList{f.meldung});
        const QString wert = gespeicherterWert(nr);
        if (f.gespeichert) {
            EXPECT_TRUE(passwort::istEinwegWert(wert));
            EXPECT_TRUE(prueft(nr, f.pw));
        } else {
            // A refused length leaves the no-password value exactly as it was.
            EXPECT_EQ(wert, keinPasswort(name, nr));
        }
    }
}

// Saving the same password twice gives two different stored values, so a stored value does not
// follow from the password alone, yet both check.
TEST_F(Anmeldung, SamePasswordTwiceStoresTwoValuesThatBothCheck)
{
    const QString nr = QStringLiteral("20202");
    vereinEinfuegen({nr, QStringLiteral("Chor"), QString(), QString()});
    passwortDialog(nr);
    pass()->Edit_Anwednungspasswort->setText(QStringLiteral("Kassenbuch"));
    pass()->CornerButton_OKClick();
    const QString erster = gespeicherterWert(nr);

    passwortDialog(nr);
    // After the first saving the club is protected, so the second saving must give the current
    // password.
    ASSERT_TRUE(pass()->Edit_AktuellesPasswort->isEnabled());
    pass()->Edit_AktuellesPasswort->setText(QStringLiteral("Kassenbuch"));
    pass()->Edit_Anwednungspasswort->setText(QStringLiteral("Kassenbuch"));
    pass()->CornerButton_OKClick();
    const QString zweiter = gespeicherterWert(nr);

    EXPECT_EQ(meldungen->texts(), (QStringList{kEingerichtet, kEingerichtet}));
    EXPECT_NE(erster, zweiter);
    EXPECT_TRUE(passwort::pruefen(QStringLiteral("Kassenbuch"), erster, nr));
    EXPECT_TRUE(passwort::pruefen(QStringLiteral("Kassenbuch"), zweiter, nr));
    EXPECT_GE(zweiter.mid(1, 4).toInt(nullptr, 16), 600); // the dialog stores the full cost
}

TEST_F(Anmeldung, ProtectedClubNeedsItsCurrentPasswordToChangeOrRemove)
{
    const QString nr = QStringLiteral("30303");
    const QString name = QStringLiteral("Schachclub");
    // A one-way value built at the lowest cost, so the checks in this test stay quick.
    const QString alt = billig(QStringLiteral("Springer"));
    vereinEinfuegen({nr, name, alt, QString()});

    passwortDialog(nr);
    EXPECT_EQ(pass()->Text_Vereinsnummer->text(), nr);
    EXPECT_EQ(pass()->Text_Vereinsname->text(), name);
    EXPECT_TRUE(pass()->Edit_AktuellesPasswort->isEnabled());

    pass()->Edit_AktuellesPasswort->setText(QStringLiteral("Laeufer"));
    pass()->Edit_Anwednungspasswort->setText(QStringLiteral("Turm12345"));
    // A wrong current password: the new value is refused and the old value stays.
    pass()->CornerButton_OKClick();
    pass()->Edit_AktuellesPasswort->setText(QString());
    // In this dialog this handler removes the password; an empty current password is refused with
    // the same message as a wrong one.
    pass()->CornerButton_Neuen_VereinClick();
    EXPECT_EQ(meldungen->texts(), (QStringList{kAktuellFalsch, kAktuellFalsch}));
    EXPECT_EQ(gespeicherterWert(nr), alt);
    EXPECT_EQ(gewartet.size(), 1u); // the second try waited for the brake

    meldungen->clear();
    // The right current password removes the protection, and the stored value returns to the
    // computed no-password value.
    pass()->Edit_AktuellesPasswort->setText(QStringLiteral("Springer"));
    pass()->CornerButton_Neuen_VereinClick();
    EXPECT_EQ(meldungen->texts(), QStringList{kEntfernt});
    EXPECT_EQ(gespeicherterWert(nr), keinPasswort(name, nr));

    // unprotected now: the club choice asks for no password
    meldungen->clear();
    // The club choice now treats the club as open: the field shows kKeinPasswort and a user name
    // alone is enough to load.
    wahl()->FormShow();
    ASSERT_TRUE(markieren(nr));
    EXPECT_EQ(wahl()->Edit_Anwednungspasswort->text(), kKeinPasswort);
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    laden();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
    EXPECT_EQ(k.StringAktVereinsNummer, nr);
    EXPECT_TRUE(meldungen->texts().isEmpty());
}

TEST_F(Anmeldung, OldReversibleValueOpensThePasswordDialog)
{
    const QString nr = QStringLiteral("404040");
    // umkehrbarVerschluesseln builds the older reversible form that a stored value may still have.
    const QString alt = *passwort::umkehrbarVerschluesseln(QStringLiteral("Vorstand"), nr);
    vereinEinfuegen({nr, QStringLiteral("Heimatverein"), alt, QString()});
    passwortDialog(nr);
    EXPECT_TRUE(pass()->Edit_AktuellesPasswort->isEnabled());
    pass()->Edit_AktuellesPasswort->setText(QStringLiteral("Vorstand"));
    // Three characters, below the minimum of five.
    pass()->Edit_Anwednungspasswort->setText(QStringLiteral("Neu"));
    pass()->CornerButton_OKClick();
    // the length is refused, but the old form has been checked and is replaced by its one-way form
    const QString ersetzt = gespeicherterWert(nr);
    EXPECT_TRUE(passwort::istEinwegWert(ersetzt));
    EXPECT_TRUE(passwort::pruefen(QStringLiteral("Vorstand"), ersetzt, nr));
}

// --- club choice ------------------------------------------------------------------------------

TEST_F(Anmeldung, ShowHighlightsTheClubLoadedLastOrTheLastClub)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Eins"), QString(), QString()});
    // Only this club carries the loaded-last marker, so the show must position the query on it and
    // not on the first or the last row.
    vereinEinfuegen({QStringLiteral("22222"), QStringLiteral("Zwei"), QString(), QStringLiteral("X")});
    vereinEinfuegen({QStringLiteral("33333"), QStringLiteral("Drei"), QString(), QString()});
    wahl()->FormShow();
    EXPECT_EQ(Form_DataCon->Query_VEREIN_STAMMVEREINSNUMMER->asString(), QStringLiteral("22222"));
    // The grid row counts from 0 and the query's recNo from 1, hence the minus one.
    EXPECT_EQ(wahl()->StringGrid_Vereine->currentIndex().row(), Form_DataCon->Query_VEREIN_STAMM.recNo() - 1);
    // Showing sets the token to cancel, so a dialog closed without an answer counts as cancelled.
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);

    // With no club marked, the show falls back to the last row, where recNo equals recordCount.
    ausfuehren(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET GELADEN = NULL"));
    wahl()->FormShow();
    db::Query& q = Form_DataCon->Query_VEREIN_STAMM;
    EXPECT_EQ(q.recNo(), q.recordCount());

    // the list: both columns with their painted headers, one row per club, as plain text
    auto* model = wahl()->LinkGridToDataSource_Verein_Stamm;
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Nr."));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Vereinsname"));
    // the number column as wide as the longest club number needs, the name column the rest
    EXPECT_GE(wahl()->StringGrid_Vereine->columnWidth(0), 50);
    // The two widths always add up to 354, so a wider number column narrows the name column by the
    // same amount.
    EXPECT_EQ(wahl()->StringGrid_Vereine->columnWidth(0) + wahl()->StringGrid_Vereine->columnWidth(1), 354);
    // ListenKopf is the header that paints the column titles checked above.
    EXPECT_NE(qobject_cast<ui::ListenKopf*>(wahl()->StringGrid_Vereine->horizontalHeader()), nullptr);
}

TEST_F(Anmeldung, PrefillsTheUserNameFromTheUserFile)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Eins"), QString(), QString()});
    // kontext is the user name in the context before the show, datei the file's bytes (null for no
    // file), and feld the text the field must show afterwards.
    struct Fall { QString kontext; QByteArray datei; QString feld; };
    // Read from the cases: the file's first line without its line end becomes the name.
    // "Erstregistrierung", whether in the file or in the context, leaves the field empty. Any
    // other name already in the context wins over the file.
    const Fall faelle[] = {
        {QString(), QByteArray(), QString()},                                   // no file: no name
        {QString(), QByteArray("J\xFCrgen\r\n"), QStringLiteral("Jürgen")},
        {QString(), QByteArray("Erstregistrierung\r\n"), QString()},
        {QStringLiteral("Erstregistrierung"), QByteArray("Anna\r\n"), QString()},
        {QStringLiteral("Berta"), QByteArray("Anna\r\n"), QStringLiteral("Berta")}, // a known name is kept
    };
    // The user file lives in the fixture's directory.
    const QString datei = m_dir.filePath(QStringLiteral("BENUTZER.XQS"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        // Removed each time, so that a case without a file really starts without one.
        QFile::remove(datei);
        if (!f.datei.isNull()) {
            QFile out(datei);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.datei);
        }
        k.StringBenutzerName = f.kontext;
        // A text set before the show proves that the show overwrites the field, with empty text
        // too.
        wahl()->Edit_Benutzername->setText(QStringLiteral("vorher"));
        wahl()->FormShow();
        EXPECT_EQ(wahl()->Edit_Benutzername->text(), f.feld);
    }
}

TEST_F(Anmeldung, PasswordFieldFollowsTheHighlightedClub)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Offen"), QString(), QString()});
    vereinEinfuegen({QStringLiteral("22222"), QStringLiteral("Geschützt"), billig(QStringLiteral("geheim1")), QString()});
    wahl()->FormShow();
    QTableView* grid = wahl()->StringGrid_Vereine;
    QLineEdit* feld = wahl()->Edit_Anwednungspasswort;
    // Finds a row by the club number in column 0.
    const auto zeileVon = [&](const QString& nummer) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == nummer)
                return r;
        return -1;
    };
    // Two rounds show that the switch works both ways repeatedly, not only on the first change.
    for (int runde = 0; runde < 2; ++runde) {
        // Selecting a cell in column 1 still moves the query, so any cell of a row chooses the
        // club.
        grid->setCurrentIndex(grid->model()->index(zeileVon(QStringLiteral("11111")), 1));
        EXPECT_EQ(Form_DataCon->Query_VEREIN_STAMMVEREINSNUMMER->asString(), QStringLiteral("11111"));
        // An open club: normal echo, read-only, italic grey text.
        EXPECT_EQ(feld->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(feld->text(), kKeinPasswort);
        EXPECT_TRUE(feld->isReadOnly());
        EXPECT_TRUE(feld->font().italic());
        EXPECT_EQ(feld->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));

        grid->setCurrentIndex(grid->model()->index(zeileVon(QStringLiteral("22222")), 0));
        EXPECT_EQ(Form_DataCon->Query_VEREIN_STAMMVEREINSNUMMER->asString(), QStringLiteral("22222"));
        // A protected club: password echo, empty, editable, plain black text.
        EXPECT_EQ(feld->echoMode(), QLineEdit::Password);
        EXPECT_EQ(feld->text(), QString());
        EXPECT_FALSE(feld->isReadOnly());
        EXPECT_FALSE(feld->font().italic());
        EXPECT_EQ(feld->palette().color(QPalette::Text), QColor(Qt::black));
    }
    // and the other way: the query's current row moves the grid
    ASSERT_TRUE(markieren(QStringLiteral("11111")));
    // Moving the query with markieren moves the grid's current row too.
    EXPECT_EQ(grid->currentIndex().row(), zeileVon(QStringLiteral("11111")));
    EXPECT_EQ(feld->text(), kKeinPasswort);
    // the field that carries the change of the highlighted club stands nowhere to be seen
    EXPECT_TRUE(wahl()->Edit_Bug_fix_on_Change->isHidden());
}

// A club name the list cuts shows whole as the tooltip of its cell.
TEST_F(Anmeldung, ALongClubNameIsWholeInTheTooltipOfItsCell)
{
    // Longer than the name column is wide, so the cell has to cut it.
    const QString lang = QStringLiteral("Turn- und Sportverein Prüfstadt von 1897 e.V. Förderkreis");
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Turnverein"), QString(), QString()});
    vereinEinfuegen({QStringLiteral("22222"), lang, QString(), QString()});
    wahl()->FormShow();
    QTableView* grid = wahl()->StringGrid_Vereine;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const QModelIndex name = grid->model()->index(r, 1);
        // gekuerzterZelltext gives the full text only for a cut cell and an empty string for a
        // name that fits.
        EXPECT_EQ(ui::gekuerzterZelltext(grid, name), name.data().toString() == lang ? lang : QString()) << r;
    }
}

TEST_F(Anmeldung, FourthFailedTryEndsTheDialogAndEveryFailureSlowsTheNext)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Alpha"), billig(QStringLiteral("Alpha123")), QString()});
    vereinEinfuegen({QStringLiteral("22222"), QStringLiteral("Beta"), billig(QStringLiteral("Beta1234")), QString()});
    wahl()->FormShow();
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    ASSERT_TRUE(markieren(QStringLiteral("11111")));
    // Each wrong try leaves the token on cancel and adds one kFalsch.
    for (int i = 0; i < 3; ++i) {
        laden(QStringLiteral("falsch"));
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
    }
    EXPECT_EQ(meldungen->texts(), (QStringList{kFalsch, kFalsch, kFalsch}));
    laden(QStringLiteral("Alpha123")); // the right password still opens the club on the fourth try
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
    // One wait is recorded before each try that follows a failure. Traced: just over 0.9 s and at
    // most 1 s after the first failure, more than 1.9 s after the second and more than 3.9 s after
    // the third, so the wait roughly doubles.
    ASSERT_EQ(gewartet.size(), 3u);
    EXPECT_GT(gewartet[0], 900ms);
    EXPECT_LE(gewartet[0], 1000ms);
    EXPECT_GT(gewartet[1], 1900ms);
    EXPECT_GT(gewartet[2], 3900ms);
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("11111"));

    // another showing: one try on another club, one refused for a missing name, then two wrong
    meldungen->clear();
    gewartet.clear();
    // Clears the loaded club, so the empty club number checked at the end shows that nothing was
    // loaded in this showing.
    nichtsGeladen();
    wahl()->FormShow();
    // The try counter starts again at zero with each show.
    EXPECT_EQ(wahl()->IntegerVerweinWechselEingabezahler, 0);
    ASSERT_TRUE(markieren(QStringLiteral("22222")));
    // Club 22222 with the other club's password: the first failed try of this showing.
    laden(QStringLiteral("Alpha123"));
    wahl()->Edit_Benutzername->setText(QString());
    // The right password, but the missing name is refused. It still counts as a try: the next
    // wrong try is only the fourth.
    laden(QStringLiteral("Beta1234"));
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    ASSERT_TRUE(markieren(QStringLiteral("11111")));
    laden(QStringLiteral("Beta1234"));
    // The fourth try of the showing, with the wrong case of the letter; it ends the dialog with
    // kZuOft and closes the club query.
    laden(QStringLiteral("alpha123"));
    EXPECT_EQ(meldungen->texts(), (QStringList{kFalsch, kKeinName, kFalsch, kZuOft}));
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
    EXPECT_EQ(k.StringAktVereinsNummer, QString());
    EXPECT_FALSE(Form_DataCon->Query_VEREIN_STAMM.active());
    // the brake: 1 s after the first failure, none after the right password, then 1 s again
    ASSERT_EQ(gewartet.size(), 2u);
    EXPECT_GT(gewartet[0], 900ms);
    EXPECT_LE(gewartet[0], 1000ms);
    EXPECT_GT(gewartet[1], 900ms);
    EXPECT_LE(gewartet[1], 1000ms);
}

// Empty or malformed stored values and a wrong form never open a club; the decision is made
// from the row's stored value, whatever the field shows.
TEST_F(Anmeldung, StoredValueThatMatchesNothingKeepsTheClubClosed)
{
    const QString nr = QStringLiteral("50505");
    const QString name = QStringLiteral("Sportverein");
    const QString einweg = billig(QStringLiteral("richtig1"));
    struct Fall { QString wert; QString eingabe; };
    // A truncated one-way value is refused even with the right password. So is a stored text equal
    // to the typed text, and so is a no-password value with an extra digit. Each case must yield
    // exactly kFalsch and no loaded club.
    const Fall faelle[] = {
        {QStringLiteral(""), QString()},
        {QStringLiteral("P0001"), QStringLiteral("richtig1")},
        {einweg.left(48), QStringLiteral("richtig1")},
        {QStringLiteral("12"), QStringLiteral("x")},
        {keinPasswort(name, nr) + QStringLiteral("0"), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
    };
    vereinEinfuegen({nr, name, QStringLiteral(""), QString()});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert.toStdString());
        ausfuehren(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET VERSION_RES = :R"), {{QStringLiteral("R"), f.wert}});
        meldungen->clear();
        wahl()->FormShow();
        wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
        // None of these values is the exact no-password value, so the field asks for a password.
        EXPECT_EQ(wahl()->Edit_Anwednungspasswort->echoMode(), QLineEdit::Password);
        laden(f.eingabe);
        EXPECT_EQ(meldungen->texts(), QStringList{kFalsch});
        EXPECT_EQ(k.StringAktVereinsNummer, QString());
    }
}

// The field's state may lag behind the row (here: its link is switched off while the row moves);
// the row loaded decides.
TEST_F(Anmeldung, ProtectionIsDecidedByTheLoadedRowNotByTheField)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Offen"), QString(), QString()});
    vereinEinfuegen({QStringLiteral("22222"), QStringLiteral("Geschützt"), billig(QStringLiteral("geheim1")), QString()});
    wahl()->FormShow();
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    ASSERT_TRUE(markieren(QStringLiteral("11111")));
    ASSERT_EQ(wahl()->Edit_Anwednungspasswort->text(), kKeinPasswort);

    // With the link to the hidden field off, row changes do not reach the password field. It keeps
    // the open club's text while the query stands on the protected club.
    wahl()->LinkControlToField_Bug_Fix_on_Change->setActive(false);
    ASSERT_TRUE(markieren(QStringLiteral("22222")));
    ASSERT_EQ(wahl()->Edit_Anwednungspasswort->text(), kKeinPasswort);
    // The handler is called directly, because laden types nothing into a field that is not in
    // password mode.
    wahl()->CornerButton_Verein_ladenClick();
    EXPECT_EQ(meldungen->texts(), QStringList{kFalsch});
    EXPECT_EQ(k.StringAktVereinsNummer, QString());
    // the failed try brought the field up to date
    EXPECT_EQ(wahl()->Edit_Anwednungspasswort->echoMode(), QLineEdit::Password);

    // the other way round: a field asking for a password does not protect an open club
    ASSERT_TRUE(markieren(QStringLiteral("11111")));
    // Text set into the read-only field of an open club does not affect its loading.
    wahl()->Edit_Anwednungspasswort->setText(QStringLiteral("irgendwas"));
    wahl()->CornerButton_Verein_ladenClick();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("11111"));
}

TEST_F(Anmeldung, LoadsTheClubIntoTheWorkingContext)
{
    // A stored year, FinKo and sort text, each paired with the value the context must get.
    struct Fall { db::Value jahr; db::Value finKo; QString sort; int erwJahr; int erwFinKo; QString erwSort; };
    const QString standard = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
    // Read from the cases: year 1000 becomes 0 while 1001 is kept, and FinKo 99 becomes 0 while
    // 100 is kept. A sort text that is empty, lower case or carries extra statements falls back to
    // the standard order.
    const Fall faelle[] = {
        {qint64(2023), qint64(105), QStringLiteral("SCHLUESSEL"), 2023, 105, QStringLiteral("SCHLUESSEL")},
        {qint64(2023), qint64(100), QStringLiteral("BELEGNUMMER, DATUM, SCHLUESSEL"), 2023, 100,
         QStringLiteral("BELEGNUMMER, DATUM, SCHLUESSEL")},
        {qint64(0), qint64(99), QString(), 0, 0, standard},
        {db::Value(), db::Value(), QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL"), 0, 0, standard},
        {qint64(1000), qint64(0), QStringLiteral("SCHLUESSEL; DELETE FROM QORXQ_BUCHUNGEN"), 0, 0, standard},
        {qint64(1001), qint64(101), QStringLiteral("schluessel"), 1001, 101, standard},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(n);
        const QString nr = QStringLiteral("6000%1").arg(++n);
        // A name with markup must reach the context unchanged, as plain text.
        const QString name = QStringLiteral("Verein <b>%1</b>").arg(n);
        Verein v{nr, name, QString(), QStringLiteral("X")};
        v.jahr = f.jahr;
        v.finKo = f.finKo;
        v.sort = f.sort;
        // Markers are cleared so that the club inserted next, marked "X", is the one the show
        // highlights.
        ausfuehren(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET GELADEN = NULL"));
        vereinEinfuegen(v);
        nichtsGeladen();
        wahl()->FormShow();
        wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
        laden();
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
        EXPECT_EQ(k.StringAktVereinsNummer, nr);
        EXPECT_EQ(k.StringAktVereinsname, name);
        EXPECT_EQ(k.IntegerAktJahr, f.erwJahr);
        EXPECT_EQ(k.IntegerAktFinKto, f.erwFinKo);
        EXPECT_EQ(k.StringAktSort, f.erwSort);
        EXPECT_EQ(k.StringBenutzerName, QStringLiteral("Anna"));
        EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar"));
        // A successful load leaves the club query closed.
        EXPECT_FALSE(Form_DataCon->Query_VEREIN_STAMM.active());
    }
}

TEST_F(Anmeldung, UserNameIsAskedForEveryAnswerButCancel)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Eins"), QString(), QString()});
    const QString datei = m_dir.filePath(QStringLiteral("BENUTZER.XQS"));

    wahl()->FormShow();
    wahl()->Edit_Benutzername->setText(QString());
    // Cancel accepts an empty name without a message and writes no user file.
    wahl()->CornerButton_AbbrechenClick();
    EXPECT_TRUE(meldungen->texts().isEmpty());
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
    EXPECT_EQ(k.StringAktVereinsNummer, QString());
    EXPECT_FALSE(QFile::exists(datei));

    // Each of the other three answers refuses an empty name with kKeinName and keeps the query
    // open.
    for (auto knopf : {&TForm_System_Verein_wechseln::CornerButton_Verein_ladenClick,
                       &TForm_System_Verein_wechseln::CornerButton_Neuen_VereinClick,
                       &TForm_System_Verein_wechseln::CornerButton_PasswortClick}) {
        meldungen->clear();
        wahl()->FormShow();
        wahl()->Edit_Benutzername->setText(QString());
        (wahl()->*knopf)();
        EXPECT_EQ(meldungen->texts(), QStringList{kKeinName});
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
        EXPECT_TRUE(Form_DataCon->Query_VEREIN_STAMM.active());
    }
    EXPECT_EQ(k.StringAktVereinsNummer, QString());

    // a changed name replaces the file's line; the same name is not written again
    meldungen->clear();
    wahl()->Edit_Benutzername->setText(QStringLiteral("Jürgen"));
    laden();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's exact bytes are compared, so this test fixes the encoding and the line end the
    // name is written with.
    EXPECT_EQ(f.readAll(), QByteArray::fromHex("4AFC7267656E0D0A"));
    f.close();
    EXPECT_EQ(k.StringBenutzerName, QStringLiteral("Jürgen"));
    // With the file removed, loading again with the same name writes nothing, because the name did
    // not change.
    QFile::remove(datei);
    wahl()->FormShow();
    EXPECT_EQ(wahl()->Edit_Benutzername->text(), QStringLiteral("Jürgen"));
    laden();
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(meldungen->texts().isEmpty());

    // a name the file cannot hold is refused
    wahl()->FormShow();
    // A character the user file cannot hold is refused with a message that names it, and nothing
    // is loaded.
    wahl()->Edit_Benutzername->setText(QStringLiteral("Łukasz"));
    laden();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Der Benutzername enthält das Zeichen \"Ł\", das nicht "
                                                             "gespeichert werden kann. Bitte korrigieren Sie Ihre Eingabe.")});
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
}

// A name of blanks would be stored in the user file and stamped nowhere ("System" instead):
// it is no name.
TEST_F(Anmeldung, AUserNameOfBlanksIsRefusedLikeNoName)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Eins"), QString(), QString()});
    const QString datei = m_dir.filePath(QStringLiteral("BENUTZER.XQS"));
    // Single blanks, several blanks and a tab between blanks all count as no name.
    for (const QString& name : {QStringLiteral(" "), QStringLiteral("   "), QStringLiteral(" \t ")}) {
        meldungen->clear();
        wahl()->FormShow();
        wahl()->Edit_Benutzername->setText(name);
        laden();
        EXPECT_EQ(meldungen->texts(), QStringList{kKeinName}) << name.toStdString();
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Abbrechen);
        EXPECT_EQ(k.StringAktVereinsNummer, QString());
        EXPECT_FALSE(QFile::exists(datei));
    }
    // blanks around a name are the user's own
    meldungen->clear();
    wahl()->FormShow();
    // Blanks around a real name are kept as typed in the context.
    wahl()->Edit_Benutzername->setText(QStringLiteral(" Anna "));
    laden();
    EXPECT_TRUE(meldungen->texts().isEmpty());
    EXPECT_EQ(k.StringBenutzerName, QStringLiteral(" Anna "));
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("11111"));
}

TEST_F(Anmeldung, PasswordAnswerKeepsTheQueryOnTheHighlightedClub)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Eins"), QString(), QString()});
    vereinEinfuegen({QStringLiteral("22222"), QStringLiteral("Zwei"), QString(), QString()});
    wahl()->FormShow();
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    ASSERT_TRUE(markieren(QStringLiteral("11111")));
    // The password answer leaves the query open on the highlighted club and the grid link
    // inactive, and loads nothing.
    wahl()->CornerButton_PasswortClick();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Passwort_aendern);
    ASSERT_TRUE(Form_DataCon->Query_VEREIN_STAMM.active());
    EXPECT_EQ(Form_DataCon->Query_VEREIN_STAMMVEREINSNUMMER->asString(), QStringLiteral("11111"));
    EXPECT_FALSE(wahl()->LinkGridToDataSource_Verein_Stamm->active());
    EXPECT_EQ(k.StringAktVereinsNummer, QString());

    wahl()->FormShow();
    // The new-club answer closes the club query.
    wahl()->CornerButton_Neuen_VereinClick();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Neuen_Verein_Registrieren);
    EXPECT_FALSE(Form_DataCon->Query_VEREIN_STAMM.active());
}

TEST_F(Anmeldung, ReversibleValueIsAcceptedAndStoredAnewOneWay)
{
    const QString nr = QStringLiteral("707070");
    const QString alt = *passwort::umkehrbarVerschluesseln(QStringLiteral("Kassierer"), nr);
    vereinEinfuegen({nr, QStringLiteral("Altverein"), alt, QStringLiteral("X")});
    wahl()->FormShow();
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    // The right password checks against a reversible value; the club loads and its value is
    // written anew in one-way form.
    laden(QStringLiteral("Kassierer"));
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
    EXPECT_EQ(k.StringAktVereinsNummer, nr);
    const QString neu = gespeicherterWert(nr);
    EXPECT_TRUE(passwort::istEinwegWert(neu));
    EXPECT_TRUE(passwort::pruefen(QStringLiteral("Kassierer"), neu, nr));
    // The check is case-sensitive.
    EXPECT_FALSE(passwort::pruefen(QStringLiteral("kassierer"), neu, nr));
}

TEST_F(Anmeldung, DoubleClickLoadsLikeTheButton)
{
    vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Eins"), QString(), QString()});
    wahl()->FormShow();
    wahl()->Edit_Benutzername->setText(QStringLiteral("Anna"));
    QTableView* grid = wahl()->StringGrid_Vereine;
    // Emitting the signal runs the same path as the load button; the counter shows one try.
    emit grid->doubleClicked(grid->model()->index(0, 1));
    EXPECT_EQ(wahl()->IntegerVerweinWechselEingabezahler, 1);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("11111"));
}

TEST_F(Anmeldung, WindowsHaveTheirSizesAndTexts)
{
    // breite and hoehe are the window size, panel the width of the HelpPanel, and ueberschrift a
    // text that one of the panel's labels must show.
    struct Fall { QDialog* fenster; int breite; int hoehe; int panel; QString ueberschrift; };
    const Fall faelle[] = {
        {Form_System_Registrier, 817, 437, 393, QStringLiteral("QOR Kassenlotse")},
        {Form_System_Verein_wechseln, 944, 507, 535, QStringLiteral("Willkommen im QOR Kassenlotse")},
        {Form_System_Pass_aendern, 803, 366, 377, QStringLiteral("Passwort festlegen und verwalten")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fenster->objectName().toStdString());
        EXPECT_EQ(f.fenster->windowTitle(), QStringLiteral("QOR Kassenlotse"));
        EXPECT_EQ(f.fenster->size(), QSize(f.breite, f.hoehe));
        // None of the three windows has a close button.
        EXPECT_FALSE(f.fenster->windowFlags() & Qt::WindowCloseButtonHint);
        auto* panel = f.fenster->findChild<QFrame*>(QStringLiteral("HelpPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), f.panel);
        bool gefunden = false;
        for (QLabel* l : panel->findChildren<QLabel*>()) {
            // Every label in the panel must be plain text, so markup in a shown text is never
            // interpreted.
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
            gefunden = gefunden || l->text() == f.ueberschrift;
        }
        EXPECT_TRUE(gefunden);
    }
    // All five buttons of the club choice share the width 300.
    for (const char* name : {"CornerButtonHilfe", "CornerButton_Verein_laden", "CornerButton_Neuen_Verein",
                             "CornerButton_Passwort", "CornerButton_Abbrechen"})
        EXPECT_EQ(Form_System_Verein_wechseln->findChild<QPushButton*>(QLatin1String(name))->width(), 300) << name;
    EXPECT_EQ(Form_System_Verein_wechseln->StringGrid_Vereine->size(), QSize(360, 137));
    EXPECT_EQ(Form_System_Verein_wechseln->StringGrid_Vereine->verticalHeader()->defaultSectionSize(), 21);
    EXPECT_EQ(Form_System_Pass_aendern->Text_Vereinsname->textFormat(), Qt::PlainText);
    EXPECT_EQ(Form_System_Registrier->EditVereinsname->width(), 354);
    EXPECT_EQ(Form_System_Registrier->ComboBoxVereinsart->width(), 288);
    EXPECT_EQ(Form_System_Registrier->CornerButtonOK->width(), 137);
}

} // namespace
