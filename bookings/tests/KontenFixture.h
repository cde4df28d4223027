// Test support: a club with several financial accounts for the tests of the account dialogs
// and their operations.
#pragma once

#include "core/tests/DataConBasis.h"

#include "core/Wirtschaftsjahr.h"

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Club 123456 in 2024 with the financial accounts 101 "Girokonto", 102 "Sparbuch", 104
// "Barkasse" and 150 "Festgeld" and the ledger account 200, after the database start-up.
class KontenFixture : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.IntegerAktJahr = 2024;
        k.StringBenutzerName = QStringLiteral("Erika Muster");
        konto(1, 2024, 101, "Girokonto", "Januar");
        konto(2, 2024, 102, "Sparbuch", "Januar");
        konto(3, 2024, 104, "Barkasse", "Januar");
        konto(4, 2024, 150, "Festgeld", "Januar");
        konto(5, 2024, 200, "Beiträge", "Januar");
        k.IntegerSchluesselKONTENPLAN_LIVE = 6;
        ASSERT_TRUE(wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(*dc, k));
    }

    QString status(int konto)
    {
        return wert(QStringLiteral("SELECT COALESCE(STATUS, '-') FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = %1").arg(konto));
    }

    void buchungenOeffnen()
    {
        db::Query& q = dc->Query_BUCHUNGEN;
        q.close();
        q.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :V AND JAHR = :J ORDER BY SCHLUESSEL"));
        q.setParam(QStringLiteral("V"), k.StringAktVereinsNummer);
        q.setParam(QStringLiteral("J"), qint64(k.IntegerAktJahr));
        ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    }
};
