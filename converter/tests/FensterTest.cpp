// The converter's two windows: the club dialog and the main window that carries the run.
#include "converter/Unit_Form1.h"
#include "converter/Unit_Form3.h"
#include "converter/Uebergabe.h"
#include "platform/base/Win1252.h"
#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui_db/Grenze.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Each case opens a fresh dialog, types the number through the mask, sets the name and presses OK.
// The number is checked before the name, so "99999" with "AB" reports only the number. A name
// character that Windows-1252 cannot encode, such as Ł, is refused with its own message.
TEST(Form1, PrueftVereinsnummerUndVereinsname)
{
    struct Fall { const char* nummer; const char* name; bool korrekt; const char* meldung; };
    const Fall faelle[] = {
        {"100000", "Kegelclub", true, nullptr},
        {"999999", "ABC", true, nullptr},
        {"099999", "Kegelclub", false, "Die Vereinsnummer ist nicht korrekt eingegeben"},
        {"99999", "Kegelclub", false, "Die Vereinsnummer ist nicht korrekt eingegeben"},
        {"", "Kegelclub", false, "Die Vereinsnummer ist nicht korrekt eingegeben"},
        {"12a456", "Kegelclub", false, "Die Vereinsnummer ist nicht korrekt eingegeben"},
        {"123456", "AB", false, "Der Vereinsname ist nicht korrekt eingegeben"},
        {"99999", "AB", false, "Die Vereinsnummer ist nicht korrekt eingegeben"},
        {"123456", "Klub Łódź", false, "Der Vereinsname enthält das Zeichen \"Ł\", das die Sicherungsdatei nicht aufnehmen kann."},
    };
    for (const Fall& f : faelle) {
        // Captures the message boxes instead of showing them, so the test neither blocks nor
        // misses a message.
        ui::ScriptedMessages m;
        TForm1 form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_FALSE(form.BooleanKorrekt);
        EXPECT_EQ(form.MaskEdit1->displayText(), QStringLiteral("______")) << "six blanks at first";
        // Focus and cursor at position 0 make the typed digits fill the mask from its start.
        form.MaskEdit1->setFocus();
        form.MaskEdit1->setCursorPosition(0);
        QTest::keyClicks(form.MaskEdit1, QString::fromLatin1(f.nummer));
        form.Edit1->setText(QString::fromUtf8(f.name));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        EXPECT_EQ(form.BooleanKorrekt, f.korrekt) << f.nummer << " " << f.name;
        // A valid entry accepts and closes the dialog; a refused one keeps it open with the result
        // unset.
        EXPECT_EQ(form.result() == QDialog::Accepted, f.korrekt) << f.nummer;
        EXPECT_EQ(form.isVisible(), !f.korrekt) << f.nummer;
        if (f.meldung)
            EXPECT_EQ(m->texts(), QStringList{QString::fromUtf8(f.meldung)}) << f.nummer;
        else
            EXPECT_TRUE(m->shown.empty()) << f.nummer;
    }
}

// Checks the object names, size and button texts, and that Cancel after valid input leaves
// BooleanKorrekt false and rejects the dialog.
TEST(Form1, AbbrechenUndAussehen)
{
    TForm1 form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.size(), QSize(352, 277));
    for (const char* name : {"Label1", "MaskEdit1", "Edit1", "Button1", "Button2"})
        EXPECT_TRUE(form.findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(form.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("Abbrechen"));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form.Label1->wordWrap());
    EXPECT_EQ(form.MaskEdit1->maxLength(), 6);

    form.show();
    form.MaskEdit1->setText(QStringLiteral("123456"));
    form.Edit1->setText(QStringLiteral("Kegelclub"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_FALSE(form.BooleanKorrekt);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

// Tab reaches both buttons and Return presses the focused one; in the fields it presses "OK".
TEST(Form1, TabUndEnter)
{
    TForm1 form;
    form.show();
    // Key events reach the focused widget only in the active window.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // which button the key presses, not what it does
    for (QPushButton* b : {form.Button1, form.Button2})
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // The spies count clicks only; the handlers were disconnected above, so a click neither closes
    // the dialog nor shows a message.
    QSignalSpy ok(form.Button1, &QPushButton::clicked);
    QSignalSpy abbrechen(form.Button2, &QPushButton::clicked);
    const struct {
        QWidget* fokus;
        QPushButton* gedrueckt;
    } faelle[] = {{form.MaskEdit1, form.Button1}, {form.Edit1, form.Button1}, {form.Button1, form.Button1}, {form.Button2, form.Button2}};
    // Focus starts in the number field. Each later iteration relies on the Tab at the end of the
    // previous one to have moved it, as the first check confirms.
    form.MaskEdit1->setFocus();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fokus->objectName().toStdString());
        EXPECT_EQ(QApplication::focusWidget(), f.fokus) << "the way of Tab";
        f.fokus->setFocus(Qt::TabFocusReason);
        ok.clear();
        abbrechen.clear();
        // Return in either field presses OK; on a button, it presses that button.
        QTest::keyClick(f.fokus, Qt::Key_Return);
        EXPECT_EQ(ok.count(), f.gedrueckt == form.Button1 ? 1 : 0);
        EXPECT_EQ(abbrechen.count(), f.gedrueckt == form.Button2 ? 1 : 0);
        QTest::keyClick(f.fokus, Qt::Key_Tab);
    }
}

TEST(Form3, LeeresRahmenlosesFensterDasNachDemLaufSchliesst)
{
    QTemporaryDir dir;
    // The hand-over file path points into an empty directory, so the run cannot read it.
    TForm3 form(dir.filePath(QStringLiteral("XQ_UEBERGABE.XQ")));
    EXPECT_EQ(form.objectName(), QStringLiteral("Form3"));
    EXPECT_EQ(form.size(), QSize(376, 260));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    // The window has no child widgets at all.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty());
    form.show();
    // The run starts once the window is shown; an unreadable hand-over file ends it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
    EXPECT_EQ(form.exitCode(), konvertierung::kUebergabeUnlesbar);
    // An unreadable hand-over file leaves no reply file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(uebergabedateien::Rueckmeldedatei)));
}

TEST(Form3, EinFehlerImLaufWirdGemeldetUndDasFensterSchliesstTrotzdem)
{
    QTemporaryDir dir;
    const QString ordner = dir.path() + QLatin1Char('/');
    // A readable hand-over file lets the run get past reading it and reach the session start.
    ASSERT_TRUE(textfile::writeLines(ordner + QStringLiteral("XQ_UEBERGABE.XQ"),
                                     {QStringLiteral("123456"), QStringLiteral("Verein"), ordner, ordner, QStringLiteral("Kommentar")}));
    ui::ScriptedMessages m;
    TForm3 form(ordner + QStringLiteral("XQ_UEBERGABE.XQ"));
    // The session start is replaced by one that throws db::Error, injecting a failure in the
    // middle of the run.
    form.Umgebung.sitzungStarten = [](const QString&, QString*) -> bool {
        throw db::Error(QStringLiteral("Das Feld Ktonr ist nicht vorhanden."));
    };
    form.show();
    // The slot's boundary shows the reason; the program still ends, with a code of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
    EXPECT_EQ(form.exitCode(), konvertierung::kLaufAbgebrochen);
    // Exactly one message is shown: the abort text built from the thrown reason.
    EXPECT_EQ(m->texts(), QStringList{ui::abbruchText(QStringLiteral("Das Feld Ktonr ist nicht vorhanden."))});
}
