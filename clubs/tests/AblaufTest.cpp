// The club windows in one run, from the empty database to a club protected by a password.
#include "VereinFixture.h"

#include "core/Steuerung.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>

namespace {

using Ablauf = VereinFixture;

// Runs the dialog modally; the user acts once its own event loop runs (the show itself lets
// pending events run before that).
int zeigen(QDialog* dlg, std::function<void()> benutzer)
{
    const int ebene = QThread::currentThread()->loopLevel();
    auto* timer = new QTimer(dlg);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, dlg, [=] {
        if (QThread::currentThread()->loopLevel() <= ebene)
            return;
        timer->stop();
        timer->deleteLater();
        benutzer();
        // a dialog the user did not close is closed as if cancelled
        if (dlg->isVisible())
            dlg->reject();
    });
    timer->start();
    return dlg->exec();
}

void klick(QDialog* dlg, const char* knopf)
{
    QPushButton* b = dlg->findChild<QPushButton*>(QLatin1String(knopf));
    ASSERT_NE(b, nullptr) << knopf;
    b->click();
}

int zeileVon(QTableView* grid, const QString& name)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 1).data().toString() == name)
            return r;
    return -1;
}

// The first start on an empty database, one club of each template, then later runs in which
// a password is set and asked for.
TEST_F(Ablauf, FromTheEmptyDatabaseToAProtectedClub)
{
    db::Query& q = Form_DataCon->Query_VEREIN_STAMM;
    ASSERT_TRUE(q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")));
    ASSERT_TRUE(q.isEmpty()); // the start flow shows the club creation

    const QStringList namen = {QStringLiteral("Heidegilde Nord"), QStringLiteral("Sportfreunde"), QStringLiteral("Musikverein")};
    for (int art = 1; art <= 3; ++art) {
        TForm_System_Registrier* dlg = Form_System_Registrier;
        const int ergebnis = zeigen(dlg, [&] {
            EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Registrier_Abgebrochen);
            dlg->EditVereinsname->setText(namen[art - 1]);
            dlg->EditVereinsnummer->setText(QStringLiteral("90000%1").arg(art));
            dlg->EditJahr->setText(QStringLiteral("2024"));
            dlg->ComboBoxVereinsart->setCurrentIndex(art);
            klick(dlg, "CornerButtonOK");
        });
        EXPECT_EQ(ergebnis, QDialog::Accepted);
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Registrier_Erfolgreich);
        EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("90000%1").arg(art));
        EXPECT_EQ(k.BooelanVierBereiche, art == 3);
    }
    EXPECT_EQ(vereine(), 3);
    EXPECT_GT(zahl(QStringLiteral("SELECT COUNT(DISTINCT VEREINSNUMMER) FROM QORXQ_KONTENPLAN_LIVE")), 2);

    // next run: the club choice lists them; the user asks for the password dialog of the second
    neuStarten();
    TForm_System_Verein_wechseln* wahl = Form_System_Verein_wechseln;
    zeigen(wahl, [&] {
        EXPECT_EQ(wahl->StringGrid_Vereine->model()->rowCount(), 3);
        const int r = zeileVon(wahl->StringGrid_Vereine, namen[1]);
        ASSERT_GE(r, 0);
        wahl->StringGrid_Vereine->setCurrentIndex(wahl->StringGrid_Vereine->model()->index(r, 0));
        EXPECT_EQ(wahl->Edit_Anwednungspasswort->text(), QStringLiteral(" Es wurde kein Passwort festgelegt"));
        wahl->Edit_Benutzername->setText(QStringLiteral("Jürgen"));
        klick(wahl, "CornerButton_Passwort");
    });
    ASSERT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Passwort_aendern);
    TForm_System_Pass_aendern* pass = Form_System_Pass_aendern;
    zeigen(pass, [&] {
        EXPECT_EQ(pass->Text_Vereinsname->text(), namen[1]);
        EXPECT_FALSE(pass->Edit_AktuellesPasswort->isEnabled());
        pass->Edit_Anwednungspasswort->setText(QStringLiteral("Vereinskasse"));
        klick(pass, "CornerButton_OK");
    });
    EXPECT_EQ(meldungen->lastText(), QStringLiteral("Das Passwort wurde erfolgreich eingerichtet."));

    // another run: the protected club asks for its password, the others do not
    neuStarten();
    wahl = Form_System_Verein_wechseln;
    const int ergebnis = zeigen(wahl, [&] {
        EXPECT_EQ(wahl->Edit_Benutzername->text(), QStringLiteral("Jürgen"));
        const int r = zeileVon(wahl->StringGrid_Vereine, namen[1]);
        wahl->StringGrid_Vereine->setCurrentIndex(wahl->StringGrid_Vereine->model()->index(r, 0));
        EXPECT_EQ(wahl->Edit_Anwednungspasswort->echoMode(), QLineEdit::Password);
        wahl->Edit_Anwednungspasswort->setText(QStringLiteral("Vereinskasse"));
        klick(wahl, "CornerButton_Verein_laden");
    });
    EXPECT_EQ(ergebnis, QDialog::Accepted);
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Verein_wechslen_Verein_laden);
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("900002"));
    EXPECT_EQ(k.StringAktVereinsname, namen[1]);
    EXPECT_EQ(k.IntegerAktJahr, 2024);
    EXPECT_EQ(k.StringBenutzerName, QStringLiteral("Jürgen"));
}

} // namespace
