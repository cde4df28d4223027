/*
 * The club dialog of the interactive run: a fixed-size modal dialog with a masked six-digit number
 * field and a name field. OK checks both fields and accepts only when they pass; "Abbrechen" and
 * Escape reject. BooleanKorrekt is true only after a successful check, and the main window's club
 * callback needs both it and an accepted exec.
 */
#include "converter/Unit_Form1.h"

#include "platform/base/Win1252.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

// Starts as null; the main window's club callback treats a null dialog like a cancel.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("QOR Kassenlotse Datenkonvertierung"));
    setFixedSize(352, 277);
    setModal(true);

    Label1 = ui::plainLabel(QStringLiteral("Bitte geben Sie die Vereinsnummer und den Vereinsnamen des Vereins ein, für den "
                                           "die Daten konvertiert werden sollen."),
                            this, QStringLiteral("Label1"));
    Label1->setFont(ui::arial(10));
    Label1->setWordWrap(true);
    Label1->setGeometry(24, 16, 304, 64);

    Label2 = ui::plainLabel(QStringLiteral("Vereinsnummer"), this, QStringLiteral("Label2"));
    Label2->setGeometry(24, 92, 304, 18);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // Six digits, each required; an unfilled place shows as "_".
    MaskEdit1->setInputMask(QStringLiteral("999999;_"));
    MaskEdit1->setGeometry(24, 112, 120, 24);

    Label3 = ui::plainLabel(QStringLiteral("Vereinsname"), this, QStringLiteral("Label3"));
    Label3->setGeometry(24, 148, 304, 18);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(24, 168, 304, 24);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(152, 224, 80, 28);
    ui::hauptknopf(Button1);
    Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(248, 224, 80, 28);

    ui::verbinden(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ui::verbinden(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The dialog is centred on the primary screen on every show; FormActivate then clears
    // BooleanKorrekt, so a reopened dialog starts unconfirmed.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    FormActivate();
}

void TForm1::keyPressEvent(QKeyEvent* e)
{
    // Escape answers like "Abbrechen".
    if (e->key() == Qt::Key_Escape) {
        // Escape is caught before QDialog sees it, so that it also goes through Button2Click and
        // clears BooleanKorrekt.
        Button2Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm1::FormActivate()
{
    BooleanKorrekt = false;
    MaskEdit1->setFocus();
}

void TForm1::Button1Click()
{
    bool zahl = false;
    const int nummer = MaskEdit1->text().trimmed().toInt(&zahl);
    // Six characters that parse as a number and exceed 99999 pass: "123456" is accepted, while
    // "012345" parses to 12345 and fails the last test.
    BooleanKorrekt = zahl && MaskEdit1->text().trimmed().size() == 6 && nummer > 99999;
    if (!BooleanKorrekt) {
        ui::message(QStringLiteral("Die Vereinsnummer ist nicht korrekt eingegeben"));
        return;
    }
    const QString name = Edit1->text();
    // The name is not trimmed, so spaces count toward the three characters.
    if (name.size() < 3) {
        ui::message(QStringLiteral("Der Vereinsname ist nicht korrekt eingegeben"));
        BooleanKorrekt = false;
        return;
    }
    // A name with a character outside Windows-1252 is refused, and the first such character is
    // shown in the message.
    const QString fremd = win1252::firstUnencodable(name);
    if (!fremd.isEmpty()) {
        ui::message(QStringLiteral("Der Vereinsname enthält das Zeichen \"%1\", das die Sicherungsdatei nicht aufnehmen kann.")
                        .arg(QString(fremd)));
        BooleanKorrekt = false;
        return;
    }
    accept();
}

void TForm1::Button2Click()
{
    BooleanKorrekt = false;
    reject();
}
