/*
 * Tests the club registration dialog. Showing it must clear the fields and set the answer token to
 * cancelled. Pressing OK must show exactly one message, and the token that follows depends on
 * whether the creation succeeded, was refused by validation, or failed in the database. The typed
 * fields stay filled in every case.
 */
#include "VereinFixture.h"

#include "core/Steuerung.h"

#include <QDate>

namespace {

using Registrierung = VereinFixture;

// The trailing blank matters only as a prefix, since messages are compared with startsWith and
// more text may follow.
const QString kErfolg = QStringLiteral("Die Registrierung wurde erfolgreich durchgeführt. ");

TEST_F(Registrierung, ShowResetsTheFieldsAndTheAnswer)
{
    // The token is set to another value first, so the test proves that FormShow itself resets it.
    k.StringAbbruchSteuerung = Token::System_Verein_wechseln;
    Form_System_Registrier->EditVereinsname->setText(QStringLiteral("alt"));
    Form_System_Registrier->ComboBoxVereinsart->setCurrentIndex(3);
    Form_System_Registrier->FormShow();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Registrier_Abgebrochen);
    EXPECT_EQ(Form_System_Registrier->EditVereinsname->text(), QString());
    EXPECT_EQ(Form_System_Registrier->EditVereinsnummer->text(), QString());
    EXPECT_EQ(Form_System_Registrier->EditJahr->text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(Form_System_Registrier->ComboBoxVereinsart->currentText(), QStringLiteral("- bitte Vereinsart hier festlegen -"));
    // The placeholder plus three club types.
    EXPECT_EQ(Form_System_Registrier->ComboBoxVereinsart->count(), 4);
    Form_System_Registrier->CornerButtonAbbrechenClick();
    EXPECT_EQ(k.StringAbbruchSteuerung, Token::System_Registrier_Abgebrochen);
}

// The dialog shows what the creation says and answers by it; the creation itself is tested
// without the dialog.
TEST_F(Registrierung, OkZeigtErfolgAblehnungOderFehlerUndAntwortetDanach)
{
    struct Fall {
        const char* name;
        QString vereinsname;
        QString nummer;
        const char* hindernis; // a statement that makes the creation fail, or nullptr
        QString token;
        QString meldungsanfang;
        int vereine;
    };
    // The club count stays 1 throughout: the first case creates one club, "1234" has too few
    // digits, and the failed case keeps nothing.
    const Fall faelle[] = {
        {"created", QStringLiteral("Turnverein"), QStringLiteral("12345"), nullptr, Token::System_Registrier_Erfolgreich, kErfolg, 1},
        {"refused: the dialog stays with its fields", QStringLiteral("Kegelclub"), QStringLiteral("1234"), nullptr,
         Token::System_Registrier_Abgebrochen, QStringLiteral("Die Vereinsnummer muss aus 5 bis 10 Ziffern"), 1},
        {"failed: nothing kept, no success", QStringLiteral("Chor"), QStringLiteral("54321"),
         "ALTER TABLE QORXQ_KONTENPLAN_LIVE ADD CONSTRAINT KEIN_999 CHECK (KONTONUMMER <> 999)",
         Token::System_Registrier_Abgebrochen, QStringLiteral("Der Verein wurde nicht angelegt, es wurde nichts gespeichert."), 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The constraint that forbids account 999 stays in place for any later case, which is why
        // its case comes last.
        if (f.hindernis)
            ausfuehren(QString::fromLatin1(f.hindernis));
        meldungen->clear();
        anlegenImDialog(f.vereinsname, f.nummer, QStringLiteral("2024"), 2);
        ASSERT_EQ(meldungen->shown.size(), 1u) << meldungen->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(meldungen->lastText().startsWith(f.meldungsanfang)) << meldungen->lastText().toStdString();
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token);
        EXPECT_EQ(Form_System_Registrier->EditVereinsname->text(), f.vereinsname);
        EXPECT_EQ(Form_System_Registrier->EditVereinsnummer->text(), f.nummer);
        EXPECT_EQ(vereine(), f.vereine);
    }
}

} // namespace
