// The keyboard in the club dialogs: which button Enter presses, and the Tab order of the club
// choice.
#include "VereinFixture.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <map>

namespace {

// Adds two clubs: 11111 without a password and 22222 with a cost-1 one-way value, so both states
// of the password field are available.
class Tastatur : public VereinFixture {
protected:
    void SetUp() override
    {
        VereinFixture::SetUp();
        vereinEinfuegen({QStringLiteral("11111"), QStringLiteral("Offen"), QString(), QString()});
        vereinEinfuegen({QStringLiteral("22222"), QStringLiteral("Geschützt"), passwort::einwegWert(QStringLiteral("geheim1"), 1), QString()});
    }

    // Key events and focus only reach the active window, so the helper waits until the dialog
    // really is active.
    void zeigen(QDialog* d)
    {
        d->show();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }

    // Selects the row whose first column holds the number, making the name cell current. Nothing
    // changes if no row matches, and if several match the last one wins.
    void clubWaehlen(const QString& nummer)
    {
        QTableView* grid = Form_System_Verein_wechseln->StringGrid_Vereine;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == nummer)
                grid->setCurrentIndex(grid->model()->index(r, 1));
    }
};

// Enter presses the confirming button of the dialog in its fields and its list; on another
// focused button it presses that button.
TEST_F(Tastatur, EnterDruecktDenBestaetigendenKnopf)
{
    TForm_System_Registrier* anlage = Form_System_Registrier;
    TForm_System_Verein_wechseln* wahl = Form_System_Verein_wechseln;
    TForm_System_Pass_aendern* pass = Form_System_Pass_aendern;
    const struct {
        QDialog* dialog;
        const char* feld;
        QPushButton* knopf;
    } faelle[] = {
        {anlage, "EditVereinsname", anlage->CornerButtonOK},
        {anlage, "EditJahr", anlage->CornerButtonOK},
        {anlage, "ComboBoxVereinsart", anlage->CornerButtonOK},
        {anlage, "CornerButtonAbbrechen", anlage->CornerButtonAbbrechen},
        {wahl, "StringGrid_Vereine", wahl->CornerButton_Verein_laden},
        {wahl, "Edit_Benutzername", wahl->CornerButton_Verein_laden},
        {wahl, "Edit_Anwednungspasswort", wahl->CornerButton_Verein_laden},
        {wahl, "CornerButton_Neuen_Verein", wahl->CornerButton_Neuen_Verein},
        {pass, "Edit_Anwednungspasswort", pass->CornerButton_OK},
        {pass, "CornerButton_Abbrechen", pass->CornerButton_Abbrechen},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.dialog->objectName().toStdString() + " " + f.feld);
        zeigen(f.dialog);
        // 22222 is protected, so its password field is editable and can hold focus.
        if (f.dialog == wahl)
            clubWaehlen(QStringLiteral("22222")); // its password field takes input
        auto* feld = f.dialog->findChild<QWidget*>(QString::fromLatin1(f.feld));
        ASSERT_TRUE(feld);
        // TabFocusReason makes the focus look as if it had been reached by the keyboard.
        feld->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), feld);
        // Every push button is spied on, so the test proves that only the expected button fired,
        // and exactly once.
        std::map<QPushButton*, std::unique_ptr<QSignalSpy>> spione;
        for (QPushButton* b : f.dialog->findChildren<QPushButton*>())
            spione[b] = std::make_unique<QSignalSpy>(b, &QPushButton::clicked);
        QTest::keyClick(feld, Qt::Key_Return);
        for (const auto& [b, spion] : spione)
            EXPECT_EQ(spion->count(), b == f.knopf ? 1 : 0) << b->objectName().toStdString();
        // Hiding the dialog and clearing the messages keeps whatever a click showed out of the
        // next case.
        f.dialog->hide();
        meldungen->clear();
    }
}

// The password field of a club without password is read-only and no Tab stop; the list
// shows its focus by a dark red frame.
TEST_F(Tastatur, TabUeberspringtDasGesperrtePasswortfeldUndDieListeZeigtIhrenFokus)
{
    TForm_System_Verein_wechseln* wahl = Form_System_Verein_wechseln;
    zeigen(wahl);
    // The third row returns to the open club, so the Tab stop must also go away again after a
    // protected club has been chosen.
    const struct {
        const char* nummer;
        QWidget* nachDemNamen;
    } faelle[] = {
        {"11111", wahl->CornerButtonHilfe},
        {"22222", wahl->Edit_Anwednungspasswort},
        {"11111", wahl->CornerButtonHilfe},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        clubWaehlen(QString::fromLatin1(f.nummer));
        wahl->Edit_Benutzername->setFocus(Qt::TabFocusReason);
        QTest::keyClick(wahl->Edit_Benutzername, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.nachDemNamen);
    }

    QTableView* grid = wahl->StringGrid_Vereine;
    // Samples the grid's left edge at half its height in a rendered image of it.
    const auto rand = [grid] { return grid->grab().toImage().pixelColor(0, grid->height() / 2); };
    wahl->Edit_Benutzername->setFocus(Qt::TabFocusReason);
    EXPECT_NE(rand(), QColor(0x8B, 0x00, 0x00));
    // Shift+Tab from the user name moves back to the grid, which must then show the dark red
    // frame.
    QTest::keyClick(wahl->Edit_Benutzername, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(rand(), QColor(0x8B, 0x00, 0x00));
    wahl->hide();
}

} // namespace
