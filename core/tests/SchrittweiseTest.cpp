// Statements in parts: every row that meets the condition is reached, across the parts and
// only in its club; a stop between two parts inside a transaction leaves none changed.
#include "DataConBasis.h"

#include "core/Schrittweise.h"

class Schrittweise : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        // 4,500 bookings of club 123456, every third locked, and one of another club
        ASSERT_TRUE(sql(QStringLiteral(
            "INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, FESTGESCHRIEBEN_VON) "
            "WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < 99) "
            "SELECT A.I * 100 + B.I + 1, '123456', 2024, IIF(MOD(A.I * 100 + B.I, 3) = 0, 'X', NULL) FROM R A, R B "
            "WHERE A.I < 45")))
            << dc->Query_Help.lastError().toStdString();
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR) VALUES (9000, '654321', 2024)")));
    }

    bool sperren(const std::function<bool()>& weiter)
    {
        return schrittweise::ausfuehren(dc->Query_Help, QStringLiteral("QORXQ_BUCHUNGEN"),
                                        QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = :U"),
                                        QStringLiteral("VEREINSNUMMER = :V AND FESTGESCHRIEBEN_VON IS NULL"),
                                        {{QStringLiteral("V"), QStringLiteral("123456")}, {QStringLiteral("U"), QStringLiteral("Erika")}},
                                        weiter);
    }

    QString verteilung()
    {
        return wert(QStringLiteral("SELECT CAST(LIST(VEREINSNUMMER || ':' || COALESCE(FESTGESCHRIEBEN_VON, '-') || '=' || N, ' ') "
                                   "AS VARCHAR(200)) FROM (SELECT VEREINSNUMMER, FESTGESCHRIEBEN_VON, COUNT(*) AS N FROM "
                                   "QORXQ_BUCHUNGEN GROUP BY 1, 2 ORDER BY 1, 2)"));
    }
};

TEST_F(Schrittweise, EveryRowOfTheConditionIsReachedAcrossTheParts)
{
    int gefragt = 0;
    EXPECT_TRUE(sperren([&] { return ++gefragt > 0; }));
    EXPECT_EQ(verteilung(), QStringLiteral("123456:Erika=3000 123456:X=1500 654321:-=1"));
    // asked while the keys are read and before each of the two parts
    EXPECT_EQ(gefragt, 3000 / 256 + 2);
}

TEST_F(Schrittweise, AStopBetweenThePartsLeavesNoRowChangedInsideTheTransaction)
{
    const QString vorher = verteilung();
    int gefragt = 0;
    {
        db::Transaction tx(dc->FDConnection_QORXQ);
        // the keys are read; the first part is written, the second is not
        EXPECT_FALSE(sperren([&] { return ++gefragt <= 3000 / 256 + 1; }));
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON = 'Erika'")),
                  QStringLiteral("2000"));
        tx.rollback();
    }
    EXPECT_EQ(verteilung(), vorher);
}
