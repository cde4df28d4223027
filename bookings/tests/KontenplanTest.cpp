/*
 * Tests the kontenplan operations over the fixture club. Laden loads the chart and takes the
 * club's area count from ANZAHL_BEREICHE into k.BooelanVierBereiche. NeuesKonto, Umbenennen and
 * remove change only the loaded query. Schreiben then writes the chart together with one
 * change-log row per change, and it either stores all of it or nothing. The helpers read rows back
 * as pipe-joined strings, so each check is a single string compare.
 */
#include "bookings/tests/KontenFixture.h"

#include "bookings/Kontenplan.h"

namespace {

// Shared by every number outside 100 to 998, whether it is too small, too large, empty or too
// long.
const QString bereichsmeldung = QStringLiteral("Die von Ihnen eingegebene Kontonummer ist ungültig, es können nur Nummern "
                                               "zwischen 100 und 998 vergeben werden.");

class Kontenplan : public KontenFixture {
protected:
    // Writes the area count into every chart row before loading, because Laden reads it from
    // there; the assert confirms the flag follows, for both 2 and 4.
    void laden(bool vierBereiche)
    {
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET ANZAHL_BEREICHE = '%1'").arg(vierBereiche ? 4 : 2)));
        const Ergebnis r = kontenplan::Laden(*dc, k);
        ASSERT_TRUE(r) << r.meldung().toStdString();
        ASSERT_EQ(k.BooelanVierBereiche, vierBereiche);
    }

    QString kontoZeile(int nummer)
    {
        // COALESCE makes a null long area or status visible as "-"; for example, the fixture's 200
        // reads "Beiträge|-|A|2|-|2024|123456|Januar".
        return wert(QStringLiteral("SELECT KONTENBEZEICHNUNG || '|' || COALESCE(VEREINSBEREICH_LANG, '-') || '|' || VEREINSBEREICH_KURZ || '|' || "
                                   "ANZAHL_BEREICHE || '|' || COALESCE(STATUS, '-') || '|' || JAHR || '|' || VEREINSNUMMER || '|' || "
                                   "GEAENDERT_VON FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = %1").arg(nummer));
    }

    QString audit()
    {
        QStringList out;
        // The shared helper query is closed before being reopened and closed again after reading,
        // so code running after the check finds it as before.
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(QStringLiteral("SELECT SCHLUESSEL, STATUS, FELDINHALT1, FELDINHALT2, JAHR, VEREINNUMMER FROM "
                                          "QORXQ_AUDITLOG ORDER BY SCHLUESSEL")));
        for (q.first(); !q.eof(); q.next())
            out << QStringList{q.fieldAt(0).asString(), q.fieldAt(1).asString(), q.fieldAt(2).asString(),
                               q.fieldAt(3).asString(), q.fieldAt(4).asString(), q.fieldAt(5).asString()}
                       .join(QLatin1Char('|'));
        q.close();
        return out.join(QLatin1Char('\n'));
    }

    bool aufKonto(int nummer)
    {
        // Moves the loaded chart's cursor; Loeschbar, Umbenennen and remove act on the current
        // row.
        return dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(nummer))});
    }
};

TEST_F(Kontenplan, ANewAccountGetsItsAreaByNumberAndTheClubsAreas)
{
    // The area follows from the number and the area count. 450 becomes Z with four areas but A
    // with two. 265 becomes V, 250 becomes I, and "0310" becomes W despite its leading zero. 160
    // is a financial account and starts as "nicht eröffnet". Only I, W, Z and V bring the
    // information message, which repeats the number as typed.
    const struct {
        bool vier;
        const char* nummer;
        const char* zeile;
        const char* meldung;
    } faelle[] = {
        {true, "450", "Neu|Einnahmen Zweckbetrieb|Z|4|-", "Zweckbetriebsbereich vorgeschlagen."},
        {false, "450", "Neu|Ausgaben zuteilbar|A|2|-", nullptr},
        {true, "265", "Neu|Einnahmen Vermögensverw.|V|4|-", "Vermögensverwaltungsbereich vorgeschlagen."},
        {false, "250", "Neu|Einnahmen ideell|I|2|-", "ideellen Vereinsbereich vorgeschlagen."},
        {false, "0310", "Neu|Einnahmen wirtschaftlich|W|2|-", "wirtschaftlichen Vereinsbereich vorgeschlagen."},
        {true, "160", "Neu|Finanzkonto|F|4|nicht eröffnet", nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        // Reloading each round sets the area count for that case.
        laden(f.vier);
        const kontenplan::Anlage a = kontenplan::NeuesKonto(*dc, k, QString::fromLatin1(f.nummer), QStringLiteral("Neu"));
        EXPECT_TRUE(a.angelegt);
        const int n = QString::fromLatin1(f.nummer).toInt();
        if (f.meldung)
            EXPECT_EQ(a.meldung, QStringLiteral("Information: \r\rFür Buchungen auf das Konto ") + QString::fromLatin1(f.nummer)
                                     + QStringLiteral(" wird Ihnen automatisch eine 100%ige Zuteilung auf den ")
                                     + QString::fromUtf8(f.meldung));
        else
            EXPECT_EQ(a.meldung, QString());
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVEKONTONUMMER->asInteger(), n); // the list stands on it
        ASSERT_TRUE(kontenplan::Schreiben(*dc, k));
        EXPECT_EQ(kontoZeile(n), QString::fromUtf8(f.zeile) + QStringLiteral("|2024|123456|Januar"));
        // The row is removed directly in the database so that the next case can add 450 again.
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = %1").arg(n)));
    }
}

TEST_F(Kontenplan, NumberAndNameAreCheckedBeforeAnythingIsAdded)
{
    // A second 250 is tried below; the key counter moves past the new row.
    konto(6, 2024, 250, "Spenden");
    k.IntegerSchluesselKONTENPLAN_LIVE = 7;
    const QString lang = QString(31, QLatin1Char('x'));
    // "0250" clashes with 250, so numbers are compared by value, while the message keeps the typed
    // text. Empty and eleven-digit text also ask for the number field to be reset. Blank names, 31
    // characters and unstorable characters are refused. The last name contains ☺ as well, yet
    // reports its length, so the length is checked first. 100 and 998 with a 30-character name are
    // the accepted edges.
    const struct {
        const char* nummer;
        QString name;
        QString meldung; // empty: accepted
        bool zurueck;
        int steht; // the account the list stands on afterwards
    } faelle[] = {
        {"0250", QStringLiteral("Neu"), QStringLiteral("Das Konto 0250 existiert bereits und kann daher nicht angelegt werden."), false, 250},
        {"99", QStringLiteral("Neu"), bereichsmeldung, false, 101},
        {"999", QStringLiteral("Neu"), bereichsmeldung, false, 250},
        {"1000", QStringLiteral("Neu"), bereichsmeldung, false, 250},
        {"", QStringLiteral("Neu"), bereichsmeldung, true, 101},
        {"12345678901", QStringLiteral("Neu"), bereichsmeldung, true, 101},
        {"300", QStringLiteral("  "), QStringLiteral("Bitte legen Sie eine Bezichnung des Kontos fest"), false, 250},
        {"300", lang, QStringLiteral("Die Bezeichnung hat 31 Zeichen; es können höchstens 30 Zeichen gespeichert werden. Bitte "
                                      "kürzen Sie Ihre Eingabe."), false, 250},
        {"300", QStringLiteral("Kasse ☺"), QStringLiteral("Die Bezeichnung enthält das Zeichen \"☺\", das nicht gespeichert werden "
                                                         "kann. Bitte korrigieren Sie Ihre Eingabe."), false, 250},
        {"300", QString(16, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x8E\x89"),
         QString::fromUtf8("Die Bezeichnung enthält das Zeichen \"\xF0\x9F\x8E\x89\", das nicht gespeichert werden kann. Bitte "
                           "korrigieren Sie Ihre Eingabe."), false, 250},
        {"300", QString(15, QLatin1Char('x')) + QString(8, QChar(0x263A)) + QString::fromUtf8("\xF0\x9F\x8E\x89") + QString(8, QLatin1Char('x')),
         QStringLiteral("Die Bezeichnung hat 32 Zeichen; es können höchstens 30 Zeichen gespeichert werden. Bitte kürzen Sie Ihre "
                        "Eingabe."), false, 250},
        {"100", QString(30, QLatin1Char('y')), QString(), false, 100},
        {"998", QStringLiteral("Sonstiges"), QString(), false, 998},
    };
    // Loaded after 250 was added, so the duplicate check sees it.
    laden(false);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        const int vorher = dc->Query_KONTENPLAN_LIVE.recordCount();
        const kontenplan::Anlage a = kontenplan::NeuesKonto(*dc, k, QString::fromLatin1(f.nummer), f.name);
        EXPECT_EQ(a.angelegt, f.meldung.isEmpty());
        EXPECT_EQ(a.meldung, f.meldung);
        EXPECT_EQ(a.nummerZuruecksetzen, f.zurueck);
        // The loaded chart grows by one only for an accepted account; a refusal adds nothing.
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVE.recordCount(), vorher + (a.angelegt ? 1 : 0));
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVEKONTONUMMER->asInteger(), f.steht);
    }
    ASSERT_TRUE(kontenplan::Schreiben(*dc, k));
    // Five fixture accounts plus 250, 100 and 998 make eight.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE")), 8);
}

TEST_F(Kontenplan, OneOpeningAddsRenamesAndDeletesWithItsChangeLog)
{
    buchung(1, "123456", 2024, "2024-01-01", 101, 200, "10", "Beitrag");
    // The change-log keys start at 40, so the rows written below are 40 to 42.
    k.IntegerSchluesselAUDITLOG = 40;
    laden(false);
    ASSERT_TRUE(kontenplan::NeuesKonto(*dc, k, QStringLiteral("450"), QStringLiteral("Porto")).angelegt);
    ASSERT_TRUE(aufKonto(200));
    ASSERT_TRUE(kontenplan::Umbenennen(*dc, QStringLiteral("Mitgliedsbeiträge")));
    ASSERT_TRUE(aufKonto(150));
    ASSERT_TRUE(kontenplan::Loeschbar(*dc, k));
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.remove());
    // nothing is written before the dialog closes
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
    // Still the fixture's five rows: the new 450, the rename and the deleted 150 exist only in the
    // loaded query.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE")), 5);

    const Ergebnis r = kontenplan::Schreiben(*dc, k);
    ASSERT_TRUE(r) << r.meldung().toStdString();
    // One row per change, numbered in the order the changes were made, each with the account's
    // number and name.
    EXPECT_EQ(audit(), QStringLiteral("40|Neues Konto angelegt|450|Porto|2024|123456\n"
                                      "41|Kontenbezeichnung geändert|200|Mitgliedsbeiträge|2024|123456\n"
                                      "42|Konto gelöscht|150|Festgeld|2024|123456"));
    // 40 plus three written rows; the counter is left on the next free key.
    EXPECT_EQ(k.IntegerSchluesselAUDITLOG, 43);
    EXPECT_EQ(wert(QStringLiteral("SELECT CAST(LIST(KONTONUMMER) AS VARCHAR(100)) FROM (SELECT KONTONUMMER FROM "
                                  "QORXQ_KONTENPLAN_LIVE ORDER BY KONTONUMMER)")),
              QStringLiteral("101,102,104,200,450"));
    // Renaming 200 also renames it in the bookings that use it as counter account.
    EXPECT_EQ(wert(QStringLiteral("SELECT GEGENKONTOBEZEICHNUNG FROM QORXQ_BUCHUNGEN")), QStringLiteral("Mitgliedsbeiträge"));
    // Schreiben closes the chart query once written.
    EXPECT_FALSE(dc->Query_KONTENPLAN_LIVE.active());
}

TEST_F(Kontenplan, AnAccountWithBookingsOfTheYearCannotBeDeleted)
{
    // 101 has only its opening booking, and even that blocks deleting it.
    buchung(1, "123456", 2024, "2024-01-01", 101, 999, "10", "Kontoeröffnung");   // only its opening
    // 104 and 200 are used only by a reversed booking, which still counts.
    buchung(2, "123456", 2024, "2024-02-01", 104, 200, "10", "Beitrag");          // as counter account
    ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET STORNOSCHLUESSEL = 2 WHERE SCHLUESSEL = 2"))); // reversed
    buchung(3, "123456", 2023, "2023-02-01", 102, 200, "10", "Vorjahr");          // another year
    buchung(4, "654321", 2024, "2024-02-01", 150, 200, "10", "Anderer Verein");
    laden(false);
    for (const auto& [konto, loeschbar] : {std::pair{101, false}, std::pair{104, false}, std::pair{200, false},
                                          std::pair{102, true}, std::pair{150, true}}) {
        ASSERT_TRUE(aufKonto(konto));
        const Ergebnis r = kontenplan::Loeschbar(*dc, k);
        EXPECT_EQ(bool(r), loeschbar) << konto;
        if (!loeschbar) {
            EXPECT_EQ(r.meldung(), QStringLiteral("Das Konto %1 kann nicht gelöscht werden, da sich im aktuellen Jahr Buchungen "
                                                  "auf diesem Konto befinden.").arg(konto));
        }
    }
}

TEST_F(Kontenplan, ADeletedNumberCanBeAddedAgainBeforeTheDialogCloses)
{
    laden(false);
    ASSERT_TRUE(aufKonto(150));
    EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.remove());
    // The removed 150 is still in the pending changes, and adding the same number again is
    // allowed.
    const kontenplan::Anlage a = kontenplan::NeuesKonto(*dc, k, QStringLiteral("150"), QStringLiteral("Tagesgeld"));
    EXPECT_TRUE(a.angelegt) << a.meldung.toStdString();
    ASSERT_TRUE(kontenplan::Schreiben(*dc, k));
    // The result is a single row carrying the new name and a fresh "nicht eröffnet" status.
    EXPECT_EQ(kontoZeile(150), QStringLiteral("Tagesgeld|Finanzkonto|F|2|nicht eröffnet|2024|123456|Januar"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 150")), 1);
}

TEST_F(Kontenplan, AFailedWriteLeavesNeitherChangeLogNorChart)
{
    // Key 7 is taken beforehand, so the rename's change-log row fails after the new account's row
    // at 6.
    ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_AUDITLOG (SCHLUESSEL) VALUES (7)")));
    k.IntegerSchluesselAUDITLOG = 6; // the second change-log row collides
    laden(false);
    ASSERT_TRUE(kontenplan::NeuesKonto(*dc, k, QStringLiteral("450"), QStringLiteral("Porto")).angelegt);
    ASSERT_TRUE(aufKonto(200));
    ASSERT_TRUE(kontenplan::Umbenennen(*dc, QStringLiteral("Mitgliedsbeiträge")));
    const Ergebnis r = kontenplan::Schreiben(*dc, k);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.meldung().startsWith(QStringLiteral("Die Änderungen am Kontenplan konnten nicht gespeichert werden")));
    // Only the pre-inserted row remains: the change-log row already inserted at 6, the new account
    // 450 and the rename of 200 are all undone.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = 450")), 0);
    EXPECT_EQ(kontoZeile(200), QStringLiteral("Beiträge|-|A|2|-|2024|123456|Januar"));
}

TEST_F(Kontenplan, RenamingKeepsTheCurrentAccountsNameInTheContext)
{
    k.IntegerAktFinKto = 101;
    k.StringAktFinKtoBez = QStringLiteral("Girokonto");
    laden(false);
    ASSERT_TRUE(aufKonto(101));
    // An empty name is refused.
    EXPECT_FALSE(kontenplan::Umbenennen(*dc, QString()));
    ASSERT_TRUE(kontenplan::Umbenennen(*dc, QStringLiteral("Girokonto Sparkasse")));
    ASSERT_TRUE(kontenplan::Schreiben(*dc, k));
    // Renaming the current financial account also updates its name in the context once written.
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Girokonto Sparkasse"));
}

} // namespace
