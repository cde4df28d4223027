#include "core/tests/DataConBasis.h"

#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Wirtschaftsjahr.h"

#include <QComboBox>

// The fiscal-year dialog of a club with a chart and bookings in 2024.
class WirtschaftsjahrDialog : public DataConTest {
protected:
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

TEST_F(WirtschaftsjahrDialog, ChangingTheStartMonthRedatesTheYear)
{
    konto(1, 2024, 100, "Kasse", "Januar");
    konto(2, 2024, 200, "Beiträge", "Januar");
    buchung(1, "123456", 2024, "2024-01-01", 100, 999, "100", "Kontoeröffnung");
    buchung(2, "123456", 2024, "2024-02-15", 100, 200, "10", "Beitrag");
    buchung(3, "123456", 2024, "2024-05-10", 100, 200, "10", "Beitrag");
    buchung(4, "123456", 2023, "2023-02-15", 100, 200, "10", "Vorjahr");
    EXPECT_TRUE(wj->JahresAnfang_JahresEnde_Setzen());
    wj->FormCreate();
    wj->ComboBoxVereinsartJahr->setCurrentText(QStringLiteral("April"));
    wj->CornerButtonOKClick();
    ASSERT_EQ(meldungen->shown.size(), 1u);
    EXPECT_TRUE(meldungen->lastText().startsWith(QStringLiteral("Das Wirtschaftsjahr wurde erfolgreich geändert.")));
    EXPECT_EQ(datum(1), QStringLiteral("01.04.2024"));
    EXPECT_EQ(datum(2), QStringLiteral("15.02.2025"));
    EXPECT_EQ(datum(3), QStringLiteral("10.05.2024"));
    EXPECT_EQ(datum(4), QStringLiteral("15.02.2023"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE GEAENDERT_VON = 'April'")), 2);
    EXPECT_EQ(k.WirtschaftsJahresende, QDate(2025, 3, 31));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE GEAENDERT_VON IS NOT NULL")), 0);

    // the empty entry stores nothing usable: the year goes back to the calendar year
    wj->ComboBoxVereinsartJahr->setCurrentIndex(12);
    wj->CornerButtonOKClick();
    EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar"));
    EXPECT_EQ(datum(2), QStringLiteral("15.02.2024"));
    EXPECT_EQ(datum(1), QStringLiteral("01.01.2024"));
}

TEST_F(WirtschaftsjahrDialog, ChangingTheStartMonthIsRefusedBeforeAnythingIsWritten)
{
    struct Case { const char* name; const char* datum; const char* angezeigt; const char* fest; const char* monat; const char* teil; };
    const Case cases[] = {
        {"a locked booking, even a reversed one", "2024-05-10", "10.05.2024", "'Kassenwart'", "April", "festgeschriebene"},
        {"29 February has no place in the new year", "2024-02-29", "29.02.2024", "NULL", "April", "29.02.2024"},
    };
    int key = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN")));
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE")));
        konto(key++, 2024, 100, "Kasse", "Januar");
        buchung(key++, "123456", 2024, c.datum, 100, 200, "10", "Beitrag", "NULL", c.fest);
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET STORNOSCHLUESSEL = 1")));
        EXPECT_TRUE(wj->JahresAnfang_JahresEnde_Setzen());
        meldungen->clear();
        wj->ComboBoxVereinsartJahr->setCurrentText(QString::fromUtf8(c.monat));
        wj->CornerButtonOKClick();
        ASSERT_EQ(meldungen->shown.size(), 1u) << c.name;
        EXPECT_TRUE(meldungen->lastText().contains(QString::fromUtf8(c.teil))) << c.name;
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE GEAENDERT_VON = 'Januar'")), 1) << c.name;
        EXPECT_EQ(wert(QStringLiteral("SELECT DATUM FROM QORXQ_BUCHUNGEN")), QString::fromLatin1(c.angezeigt)) << c.name;
        EXPECT_EQ(k.StringWirtschaftsJahrMonat, QStringLiteral("Januar")) << c.name;
    }
}
