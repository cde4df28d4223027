/*
 * Tests the fiscal-year dialog on top of the DataConTest data module for club 123456 in 2024. Its
 * OK handler is driven for a start month that is refused and for one that is accepted. Each time
 * exactly one message must be shown, the dialog must close as accepted, and the context's month
 * must be the stored one. The change logic itself is tested in the Wirtschaftsjahraenderung tests.
 */
#include "core/tests/DataConBasis.h"

#include "clubs/Unit_System_Wirtschaftsjahr.h"

#include <QComboBox>

// The fiscal-year dialog of a club with a chart and bookings in 2024.
class WirtschaftsjahrDialog : public DataConTest {
protected:
    // Reset in TearDown before the base teardown, so the dialog goes before the data module it was
    // built on.
    std::unique_ptr<TForm_System_Wirtschaftsjahr> wj;

    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        wj = std::make_unique<TForm_System_Wirtschaftsjahr>(*dc, k);
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.IntegerAktJahr = 2024;
    }
    void TearDown() override
    {
        wj.reset();
        DataConTest::TearDown();
    }
};

// The dialog shows what the change says and closes; the change itself is tested without it.
TEST_F(WirtschaftsjahrDialog, OkZeigtErfolgOderAblehnungUndSchliesst)
{
    konto(1, 2024, 100, "Kasse", "Januar");
    buchung(1, "123456", 2024, "2024-02-29", 100, 200, "10", "Beitrag");
    // Sets the context's year bounds before the dialog reads them.
    EXPECT_TRUE(wj->JahresAnfang_JahresEnde_Setzen());
    struct Fall { const char* monat; QString anfang; QString gespeichert; };
    // With a booking on 29 February 2024, April is refused, as in the refusal test of the change,
    // and February is accepted.
    const Fall faelle[] = {
        {"April", QStringLiteral("Eine Änderung des Wirtschaftsjahres kann nicht durchgeführt werden"), QStringLiteral("Januar")},
        {"Februar", QStringLiteral("Das Wirtschaftsjahr wurde erfolgreich geändert."), QStringLiteral("Februar")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.monat);
        meldungen->clear();
        // FormCreate runs each round, so the combo box starts from the month stored after the
        // previous round.
        wj->FormCreate();
        wj->ComboBoxVereinsartJahr->setCurrentText(QString::fromUtf8(f.monat));
        wj->CornerButtonOKClick();
        ASSERT_EQ(meldungen->shown.size(), 1u);
        EXPECT_TRUE(meldungen->lastText().startsWith(f.anfang)) << meldungen->lastText().toStdString();
        // Refusal and success both close the dialog as accepted.
        EXPECT_EQ(wj->result(), QDialog::Accepted);
        EXPECT_EQ(k.StringWirtschaftsJahrMonat, f.gespeichert);
    }
}
