/*
 * Tests the data module's saving of the chart with its audit log, and its insert handlers, on a
 * fresh copy of the empty database. The fixture starts the module and then puts club, user, fiscal
 * month and year into the shared context, which the insert handlers stamp into new rows. The tests
 * edit the chart through Query_KONTENPLAN_LIVE and save it with KontenplanMitAuditSpeichern. They
 * then read QORXQ_AUDITLOG through audit() and check the chart table with the fixture's SQL
 * helpers.
 */
#include "DataConBasis.h"

#include <QDate>

namespace {

// Holds one log row as read by audit: its key, its status text, and the contents of the number
// field and the name field.
struct AuditZeile {
    int schluessel;
    QString status;
    QString konto;
    QString name;
};

} // namespace

class DataModule : public DataConTest {
protected:
    // The context is set after starten, and the insert handlers read it when a row is appended.
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.StringBenutzerName = QStringLiteral("Kassenwart");
        k.StringWirtschaftsJahrMonat = QStringLiteral("April");
        k.IntegerAktJahr = 2017;
    }

    std::vector<AuditZeile> audit()
    {
        std::vector<AuditZeile> out;
        db::Query& q = dc->Query_Help;
        q.close();
        // All log rows are read in key order. Every row must belong to the chart table and the
        // current club, and must name the number and name fields.
        EXPECT_TRUE(q.open(QStringLiteral("SELECT SCHLUESSEL, STATUS, FELDINHALT1, FELDINHALT2, TABELLENNAME, VEREINNUMMER, "
                                          "JAHR, FELDNAME1, FELDNAME2 FROM QORXQ_AUDITLOG ORDER BY SCHLUESSEL")));
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.field(QStringLiteral("TABELLENNAME")).asString(), QStringLiteral("KONTENPLAN_LIVE"));
            EXPECT_EQ(q.field(QStringLiteral("VEREINNUMMER")).asString(), k.StringAktVereinsNummer);
            EXPECT_EQ(q.field(QStringLiteral("FELDNAME1")).asString(), QStringLiteral("Kontonummer"));
            EXPECT_EQ(q.field(QStringLiteral("FELDNAME2")).asString(), QStringLiteral("Kontenbezeichnung"));
            // The fields are read by position, in the order of the select list.
            out.push_back({q.fieldAt(0).asInteger(), q.fieldAt(1).asString(), q.fieldAt(2).asString(), q.fieldAt(3).asString()});
        }
        q.close();
        return out;
    }
};

TEST_F(DataModule, ThreeChartChangesGiveThreeLogRowsInOrderWithConsecutiveKeys)
{
    kontenplanOeffnen();
    kontoAnhaengen(2017, 400, QStringLiteral("Raummiete"));
    kontoAnhaengen(2017, 410, QStringLiteral("Porto"));
    ASSERT_TRUE(dc->KontenplanMitAuditSpeichern());
    ASSERT_EQ(audit().size(), 2u);
    // After a save, the counter holds the key that the next log row will get.
    const int ersterSchluessel = k.IntegerSchluesselAUDITLOG;

    // add one, rename another, delete a third, in this order
    kontenplanOeffnen();
    kontoAnhaengen(2017, 420, QStringLiteral("Bürobedarf"));
    // The row is found by account number in the open query, and the edit and post rename it.
    ASSERT_TRUE(dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {qint64(400)}));
    dc->Query_KONTENPLAN_LIVE.edit();
    dc->Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(QStringLiteral("Hallenmiete"));
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.post());
    ASSERT_TRUE(dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {qint64(410)}));
    // The deleted row is logged with its old name, Porto.
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.remove());
    ASSERT_TRUE(dc->KontenplanMitAuditSpeichern());
    // The log-writing flag is false after the save.
    EXPECT_FALSE(k.BooleanAuditLogSchreiben);

    const auto log = audit();
    ASSERT_EQ(log.size(), 5u);
    const std::vector<std::tuple<QString, QString, QString>> erwartet = {
        {QStringLiteral("Neues Konto angelegt"), QStringLiteral("420"), QStringLiteral("Bürobedarf")},
        {QStringLiteral("Kontenbezeichnung geändert"), QStringLiteral("400"), QStringLiteral("Hallenmiete")},
        {QStringLiteral("Konto gelöscht"), QStringLiteral("410"), QStringLiteral("Porto")},
    };
    for (int i = 0; i < 3; ++i) {
        // The first two log rows come from the first save. The three changes follow them in the
        // order they were made, with consecutive keys.
        EXPECT_EQ(log[2 + i].schluessel, ersterSchluessel + i);
        EXPECT_EQ(log[2 + i].status, std::get<0>(erwartet[i]));
        EXPECT_EQ(log[2 + i].konto, std::get<1>(erwartet[i]));
        EXPECT_EQ(log[2 + i].name, std::get<2>(erwartet[i]));
    }
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, ersterSchluessel + 3);
    // and the chart itself holds the changes
    EXPECT_EQ(wert(QStringLiteral("SELECT KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 400")),
              QStringLiteral("Hallenmiete"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 410")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 420")), 1);
}

// Changing status and month writes no log row. A name set to another text and back before post
// writes none either.
TEST_F(DataModule, StatusMonthAndARenameSetBackWriteNoLogRow)
{
    kontenplanOeffnen();
    kontoAnhaengen(2017, 100, QStringLiteral("Kasse"), QStringLiteral("F"));
    kontoAnhaengen(2017, 200, QStringLiteral("Beiträge"), QStringLiteral("I"));
    ASSERT_TRUE(dc->KontenplanMitAuditSpeichern());
    const auto vorher = audit().size();

    kontenplanOeffnen();
    db::Query& q = dc->Query_KONTENPLAN_LIVE;
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        dc->Query_KONTENPLAN_LIVESTATUS->setString(QStringLiteral("eröffnet"));
        dc->Query_KONTENPLAN_LIVEGEAENDERT_VON->setString(QStringLiteral("Juli"));
        // Only account 200 gets the name that is changed and set back.
        if (dc->Query_KONTENPLAN_LIVEKONTONUMMER->asInteger() == 200) {
            dc->Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(QStringLiteral("Andere"));
            dc->Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(QStringLiteral("Beiträge"));
        }
        EXPECT_TRUE(q.post());
    }
    ASSERT_TRUE(dc->KontenplanMitAuditSpeichern());
    EXPECT_EQ(audit().size(), vorher);
    // The changes that are not logged are still saved, in both rows.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE STATUS = 'eröffnet' AND GEAENDERT_VON = 'Juli'")), 2);
}

// Appending a booking runs its insert handler. It takes the next key from
// k.IntegerSchluesselBuchungen and stamps year, club, user, today's date and a time.
TEST_F(DataModule, InsertHandlersStampNewRows)
{
    const int key = k.IntegerSchluesselBuchungen;
    db::Query& b = dc->Query_BUCHUNGEN;
    b.close();
    ASSERT_TRUE(b.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN")));
    b.append();
    EXPECT_EQ(dc->Query_BUCHUNGENSCHLUESSEL->asInteger(), key);
    EXPECT_EQ(dc->Query_BUCHUNGENJAHR->asInteger(), 2017);
    EXPECT_EQ(dc->Query_BUCHUNGENVEREINSNUMMER->asString(), QStringLiteral("123456"));
    EXPECT_EQ(dc->Query_BUCHUNGENANGELEGT_VON->asString(), QStringLiteral("Kassenwart"));
    EXPECT_EQ(dc->Query_BUCHUNGENANGELEGT_DATUM->asDate(), QDate::currentDate());
    EXPECT_FALSE(dc->Query_BUCHUNGENANGELEGT_ZEIT->isNull());
    dc->Query_BUCHUNGENBELEGNUMMER->setInteger(7);
    dc->Query_BUCHUNGENBETRAG->setMoney(Money::fromCents(-1234));
    ASSERT_TRUE(b.post());
    // a cancelled append consumes its key
    b.append();
    // Each append takes a new key. The cancelled row key+1 is never written, so the next append
    // gets key+2.
    EXPECT_EQ(dc->Query_BUCHUNGENSCHLUESSEL->asInteger(), key + 1);
    b.cancel();
    b.append();
    EXPECT_EQ(dc->Query_BUCHUNGENSCHLUESSEL->asInteger(), key + 2);
    EXPECT_TRUE(b.post());
    // applyUpdates returns 0 here, and afterwards no updates are pending.
    ASSERT_EQ(b.applyUpdates(0), 0);
    EXPECT_FALSE(b.updatesPending());
    for (const auto& [k, n] : {std::pair{key, 1}, std::pair{key + 1, 0}, std::pair{key + 2, 1}})
        EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = %1").arg(k)), n) << k;
    // -1234 cents is read back as "-12,34".
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN WHERE BELEGNUMMER = 7")), QStringLiteral("-12,34"));

    // the chart handler: month in GEAENDERT_VON, the year is the appender's business
    kontenplanOeffnen();
    // The chart handler stamps the fiscal month from the context into GEAENDERT_VON and leaves
    // JAHR null for the caller. cancel then discards the row.
    dc->Query_KONTENPLAN_LIVE.append();
    EXPECT_EQ(dc->Query_KONTENPLAN_LIVEGEAENDERT_VON->asString(), QStringLiteral("April"));
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVEJAHR->isNull());
    EXPECT_EQ(dc->Query_KONTENPLAN_LIVEVEREINSNUMMER->asString(), QStringLiteral("123456"));
    EXPECT_EQ(dc->Query_KONTENPLAN_LIVEANGELEGT_VON->asString(), QStringLiteral("Kassenwart"));
    dc->Query_KONTENPLAN_LIVE.cancel();
}

// A save that fails writes neither chart rows nor log rows, leaves the log counter as it was,
// keeps nothing pending and shows no message.
TEST_F(DataModule, AFailedChartApplyWritesNeitherChartNorLog)
{
    kontenplanOeffnen();
    kontoAnhaengen(2017, 500, QStringLiteral("Erste"));
    ASSERT_TRUE(dc->KontenplanMitAuditSpeichern());
    const auto logVorher = audit().size();
    const int auditKey = k.IntegerSchluesselAUDITLOG;

    // the second row takes a key that the table has already: its write fails
    kontenplanOeffnen();
    kontoAnhaengen(2017, 510, QStringLiteral("Zweite"));
    // This is one below the key the handler gave row 510. Row 520 is then given this key, so its
    // write hits a key that is already taken.
    const int doppelt = dc->Query_KONTENPLAN_LIVESCHLUESSEL->asInteger() - 1;
    kontoAnhaengen(2017, 520, QStringLiteral("Dritte"));
    dc->Query_KONTENPLAN_LIVE.edit();
    dc->Query_KONTENPLAN_LIVESCHLUESSEL->setInteger(doppelt);
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.post());
    // The messages are cleared, so shown holds only what the save itself displays.
    meldungen->clear();
    const Ergebnis r = dc->KontenplanMitAuditSpeichern();
    EXPECT_FALSE(r);
    // the service shows nothing itself: its caller shows the reason
    EXPECT_TRUE(r.meldung().contains(QLatin1String("PRIMARY or UNIQUE KEY"))) << r.meldung().toStdString();
    EXPECT_TRUE(meldungen->shown.empty());
    EXPECT_EQ(audit().size(), logVorher);
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, auditKey);
    // Row 510 had a valid key, yet it is not written either.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER IN (510, 520)")), 0);
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.updatesPending());
}
