/*
 * Tests the booking rules end to end against a database: input checks and parsing, saving new
 * bookings and transfers, changing, reversing, deleting and locking. Every group is an alias of
 * BuchungFixture, whose helpers seed rows (zeile, umbuchung, eroeffnung), run the operation
 * (speichern, aendern or the buchen:: functions) and read back the stored rows, keys and balances.
 * New rows take keys from kErsterSchluessel upward; the queries filter on 1000 for that range.
 * Failure tests occupy the key that a later insert would need, so the operation breaks partway and
 * must leave rows and context unchanged. The shared context k carries the current year, account,
 * user and counters.
 */
#include "BuchungFixture.h"

#include <functional>

namespace {

// kZweiterSatz is the closing sentence that the refusal messages append after a blank line
// ("\r\r").
const QString kZweiterSatz = QStringLiteral(
    "Bitte korrigieren Sie Ihre Eingabe vor der Verbuchung oder brechen Sie den Buchungsvorgang durch einen Klick auf den "
    "Button \"Buchung abbrechen\" ab.");
const QString kGegenkontoFalsch = QStringLiteral("Das eingegebene Gegenkonto ist falsch.\r\r") + kZweiterSatz;

} // namespace

// --- checks ------------------------------------------------------------------------------------

using Pruefung = BuchungFixture;

// Each case changes one thing in a copy of the fixture's valid input or context. BuchungPruefen
// must then refuse the booking with the expected message, compared whole or, when the expectation
// ends in "...", by prefix.
TEST_F(Pruefung, RefusesEveryFaultWithItsMessage)
{
    struct Fall {
        const char* was;
        std::function<void(buchen::Eingabe&, Kontext&)> aendern;
        QString meldung; // the whole text, or its start when it ends with "..."
    };
    // This message names the "Erfassung beenden" button rather than "Buchung abbrechen", so it is
    // written out in full and not built from kZweiterSatz.
    const QString vierBereiche = QStringLiteral(
        "Die Summer der Prozentanteile in den vier Vereinsbereichen ergibt nicht 100.\r\rBitte korrigieren Sie Ihre Eingabe "
        "vor der Verbuchung oder brechen Sie den Buchungsvorgang durch einen Klick auf den Button \"Erfassung beenden\" ab.");
    // The defaults these cases change are the input's voucher 17, date in 2026, counter account
    // 400, shares 50/25/25/0 and the current financial account 100. So "100" as the counter
    // account is the account being booked on. Setting the year to 2025 makes the default counter
    // account 400 be looked up in another year's chart.
    const std::vector<Fall> faelle = {
        {"voucher 0", [](auto& e, auto&) { e.Beleg = QStringLiteral("0"); },
         QStringLiteral("Die eingegebene Belegnummer ist falsch.\r\r") + kZweiterSatz},
        {"voucher empty", [](auto& e, auto&) { e.Beleg.clear(); }, QStringLiteral("Die eingegebene Belegnummer ist falsch...")},
        {"voucher too large", [](auto& e, auto&) { e.Beleg = QStringLiteral("3000000000"); },
         QStringLiteral("Die eingegebene Belegnummer ist falsch...")},
        {"date empty", [](auto& e, auto&) { e.Datum.clear(); },
         QStringLiteral("Das eingegebene Buchungsdatum ist falsch.\r\r") + kZweiterSatz},
        {"no date", [](auto& e, auto&) { e.Datum = QStringLiteral("31.02.2026"); },
         QStringLiteral("Das eingegebene Buchungsdatum ist falsch...")},
        {"day and month that form no date", [](auto& e, auto&) { e.Datum = QStringLiteral("3102"); },
         QStringLiteral("Das eingegebene Buchungsdatum ist falsch...")},
        {"date after the fiscal year", [](auto& e, auto&) { e.Datum = QStringLiteral("01.01.2027"); },
         QStringLiteral("Das eingegebene Buchungsdatum ist falsch.\r\rDas Datum muss im Wirtschaftsjahr vom 01.01.2026 bis zum "
                        "31.12.2026 liegen.\r\r")
             + kZweiterSatz},
        {"amount untouched", [](auto& e, auto&) { e.Betrag = QStringLiteral("0"); },
         QStringLiteral("Der eingegebene Betrag ist falsch.\r\r") + kZweiterSatz},
        {"amount empty", [](auto& e, auto&) { e.Betrag.clear(); }, QStringLiteral("Der eingegebene Betrag ist falsch...")},
        {"amount no number", [](auto& e, auto&) { e.Betrag = QStringLiteral("12,5x"); },
         QStringLiteral("Der eingegebene Betrag ist falsch...")},
        {"amount beyond the column", [](auto& e, auto&) { e.Betrag = QStringLiteral("10000000000,00"); },
         QStringLiteral("Der eingegebene Betrag ist falsch.\r\rDer Betrag darf höchstens 9.999.999.999,99 € betragen...")},
        {"counter account 0", [](auto& e, auto&) { e.Gegenkonto = QStringLiteral("0"); }, kGegenkontoFalsch},
        {"counter account empty", [](auto& e, auto&) { e.Gegenkonto.clear(); }, kGegenkontoFalsch},
        {"counter account 999", [](auto& e, auto&) { e.Gegenkonto = QStringLiteral("999"); }, kGegenkontoFalsch},
        {"counter account is the current one", [](auto& e, auto&) { e.Gegenkonto = QStringLiteral("100"); }, kGegenkontoFalsch},
        {"counter account not in the chart", [](auto& e, auto&) { e.Gegenkonto = QStringLiteral("555"); }, kGegenkontoFalsch},
        {"five digits are not cut here", [](auto& e, auto&) { e.Gegenkonto = QStringLiteral("12400"); }, kGegenkontoFalsch},
        {"financial account not opened", [](auto& e, auto&) { e.Gegenkonto = QStringLiteral("120"); }, kGegenkontoFalsch},
        {"account only in the chart of another year", [](auto&, auto& k) { k.IntegerAktJahr = 2025; }, kGegenkontoFalsch},
        {"share above 100", [](auto& e, auto&) { e.IAnteil = QStringLiteral("101"); },
         QStringLiteral("Der eingegebene Anteil im Bereich \"Ideeller Bereich\" ist falsch...")},
        {"share empty", [](auto& e, auto&) { e.VAnteil.clear(); },
         QStringLiteral("Der eingegebene Anteil im Bereich \"Vermögensverwaltung\" ist falsch...")},
        {"shares add up to 99", [](auto& e, auto&) { e.ZAnteil = QStringLiteral("24"); }, vierBereiche},
        {"two areas: I and W add up to 75",
         [](auto& e, auto& k) {
             k.BooelanVierBereiche = false;
             e.WAnteil = QStringLiteral("25");
         },
         QStringLiteral("Die Summer der Prozentanteile in den zwei Vereinsbereichen ergibt nicht 100...")},
        {"text of 31 characters", [](auto& e, auto&) { e.Bemerkung = QString(31, QLatin1Char('x')); },
         QStringLiteral("Die eingegebene Bemerkung ist zu lang: Sie hat 31 Zeichen, erlaubt sind höchstens 30.\r\r") + kZweiterSatz},
        {"text outside Windows-1252", [](auto& e, auto&) { e.Bemerkung = QStringLiteral("Miete \u03a9"); },
         QStringLiteral("Die eingegebene Bemerkung enthält das Zeichen \"\u03a9\", das nicht gespeichert werden kann...")},
        {"no financial account chosen", [](auto&, auto& k) { k.IntegerAktFinKto = 0; },
         QStringLiteral("Es ist kein Finanzkonto gewählt, auf das gebucht werden kann.")},
    };
    // The input and the context are copied for each case, so one case's change never reaches the
    // next and the fixture's k stays as it was.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        buchen::Eingabe e = eingabe();
        Kontext kk = k;
        f.aendern(e, kk);
        buchen::Buchung b;
        const Ergebnis r = buchen::BuchungPruefen(*dc, kk, e, b);
        ASSERT_FALSE(r.ok());
        // chopped(3) strips the "..." marker, leaving the prefix to compare.
        if (f.meldung.endsWith(QStringLiteral("...")))
            EXPECT_TRUE(r.meldung().startsWith(f.meldung.chopped(3))) << r.meldung().toStdString();
        else
            EXPECT_EQ(r.meldung(), f.meldung);
    }
    // Checking alone writes nothing, so no booking key exists after all the refusals.
    EXPECT_TRUE(schluessel().empty());
}

// Accepted inputs: each case checks how BuchungPruefen turns the typed field texts into the
// Buchung it fills in.
TEST_F(Pruefung, TakesWhatTheFieldsMean)
{
    struct Fall {
        const char* was;
        std::function<void(buchen::Eingabe&, Kontext&)> aendern;
        std::function<void(const buchen::Buchung&)> pruefen;
    };
    // Worked values in these cases: "0504" becomes 5 April of fiscal year 2026. "0,545" rounds to
    // 0,54 because half goes to the even cent. "1234,567" rounds up to 1234,57. A trailing minus
    // negates the amount.
    const std::vector<Fall> faelle = {
        {"day and month completed into the fiscal year", [](auto& e, auto&) { e.Datum = QStringLiteral("0504"); },
         [](const auto& b) { EXPECT_EQ(b.Datum, QDate(2026, 4, 5)); }},
        {"minus at the end", [](auto& e, auto&) { e.Betrag = QStringLiteral("12,5-"); },
         [](const auto& b) { EXPECT_EQ(b.Betrag, -geld("12,50")); }},
        {"three decimals rounded half to even", [](auto& e, auto&) { e.Betrag = QStringLiteral("0,545"); },
         [](const auto& b) { EXPECT_EQ(b.Betrag, geld("0,54")); }},
        {"1234,567", [](auto& e, auto&) { e.Betrag = QStringLiteral("1234,567"); },
         [](const auto& b) { EXPECT_EQ(b.Betrag, geld("1234,57")); }},
        {"a typed 0,00 is a booking of 0,00", [](auto& e, auto&) { e.Betrag = QStringLiteral("0,00"); },
         [](const auto& b) { EXPECT_TRUE(b.Betrag.isZero()); }},
        {"a transfer carries no split, whatever the shares say",
         [](auto& e, auto&) {
             // Account 110 is the Girokonto financial account, so the booking is a transfer. An
             // unreadable share such as "abc" is then not refused, because a transfer carries no
             // split.
             e.Gegenkonto = QStringLiteral("110");
             e.IAnteil = QStringLiteral("abc");
         },
         [](const auto& b) {
             EXPECT_TRUE(b.Umbuchung());
             EXPECT_EQ(b.Anteile.Summe(), 0);
             EXPECT_EQ(b.Gegenkontobezeichnung, QStringLiteral("Girokonto"));
         }},
        {"two areas: the hidden Z and V fields do not count",
         [](auto& e, auto& k) {
             k.BooelanVierBereiche = false;
             e.WAnteil = QStringLiteral("50");
             e.ZAnteil = QStringLiteral("x");
         },
         [](const auto& b) {
             EXPECT_EQ(b.Anteile.I, 50);
             EXPECT_EQ(b.Anteile.W, 50);
             EXPECT_EQ(b.Anteile.Z, 0);
             EXPECT_EQ(b.Anteile.V, 0);
         }},
        {"thirty characters and trailing blanks", [](auto& e, auto&) { e.Bemerkung = QString(30, QLatin1Char('x')) + QStringLiteral("  "); },
         [](const auto& b) { EXPECT_EQ(b.Bemerkung, QString(30, QLatin1Char('x'))); }},
        {"the counter account's name comes from the chart", [](auto&, auto&) {},
         [](const auto& b) {
             // With nothing changed, the defaults come through: counter account 400 with its chart
             // name, the text and voucher 17.
             EXPECT_EQ(b.Gegenkonto, 400);
             EXPECT_EQ(b.Gegenkontobezeichnung, QStringLiteral("Raummiete"));
             EXPECT_EQ(b.Bemerkung, QStringLiteral("Hallenmiete April"));
             EXPECT_EQ(b.Belegnummer, 17);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        buchen::Eingabe e = eingabe();
        Kontext kk = k;
        f.aendern(e, kk);
        buchen::Buchung b;
        const Ergebnis r = buchen::BuchungPruefen(*dc, kk, e, b);
        ASSERT_TRUE(r.ok()) << r.meldung().toStdString();
        f.pruefen(b);
    }
}

// --- new bookings --------------------------------------------------------------------------------

using Speichern = BuchungFixture;

// Receipt of 10,25 on account 100 after an opening of 100,00. The 50/25/25/0 split stores 5,13 +
// 2,56 + 2,56, which adds up to 10,25 again, and the running balance becomes 110,25.
TEST_F(Speichern, ReceiptWithSplitRemainderRunningBalanceAndHandOver)
{
    eroeffnung(1, 100, "100,00");
    ansicht();
    // The booking takes voucher 17, and the context then moves on to 18.
    k.IntegerLetzteBelegnummer = 17;

    ASSERT_TRUE(speichern(eingabe("400", "10,25")).ok());

    // The counter advances past the key the new row used.
    EXPECT_EQ(k.IntegerSchluesselBuchungen, kErsterSchluessel + 1);
    const auto neu = saetze(QStringLiteral("SCHLUESSEL >= 1000"));
    ASSERT_EQ(neu.size(), 1u);
    const Satz& s = neu[0];
    EXPECT_EQ(s.schluessel, kErsterSchluessel);
    EXPECT_EQ(s.jahr, 2026);
    EXPECT_EQ(s.verein, QStringLiteral("123456"));
    EXPECT_EQ(s.beleg, 17);
    EXPECT_EQ(s.datum, QDate(2026, 4, 5));
    EXPECT_EQ(s.text, QStringLiteral("Hallenmiete April"));
    EXPECT_EQ(s.fin, 100);
    EXPECT_EQ(s.finBez, QStringLiteral("Kasse"));
    EXPECT_EQ(s.gegen, 400);
    EXPECT_EQ(s.gegenBez, QStringLiteral("Raummiete"));
    EXPECT_EQ(s.betrag, geld("10,25"));
    EXPECT_EQ(s.betraege.I, geld("5,13"));
    EXPECT_EQ(s.betraege.W, geld("2,56"));
    EXPECT_EQ(s.betraege.Z, geld("2,56"));
    EXPECT_EQ(s.betraege.V, Money());
    EXPECT_EQ(s.anteile.I, 50);
    EXPECT_EQ(s.anteile.Z, 25);
    EXPECT_EQ(std::get<Money>(s.totLine), geld("110,25"));
    // A plain booking has no pairing key and is not reversed.
    EXPECT_TRUE(db::isNull(s.fingegen));
    EXPECT_TRUE(db::isNull(s.storno));
    EXPECT_EQ(s.angelegtVon, QStringLiteral("Kassenwart"));
    EXPECT_EQ(s.angelegtAm, QDate::currentDate());
    // A new booking is stored unlocked.
    EXPECT_TRUE(s.festVon.isEmpty());

    EXPECT_EQ(k.IntegerLetzteBelegnummer, 18);
    EXPECT_EQ(k.DateLetztesBuchungsdatum, QDate(2026, 4, 5));
    // The context's balance follows the stored TOT_LINE.
    EXPECT_EQ(k.FloatFinKoTot, geld("110,25"));
    // the view keeps its rows and shows the new one, with nothing left to write
    db::Query& q = dc->Query_BUCHUNGEN;
    // The view shows two rows: the opening and the new booking.
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_TRUE(q.locate({QStringLiteral("SCHLUESSEL")}, {qint64(kErsterSchluessel)}));
    EXPECT_FALSE(q.updatesPending());
}

// Transfer of -50,00 from account 100 to 110. The shares given, 50/50, are dropped. The mirror row
// on 110 carries +50,00, and both rows carry the first row's key as their pairing key.
TEST_F(Speichern, TransferGivesTheMirrorRowAndThePairingKeyWithoutSplit)
{
    ansicht();
    buchen::Eingabe e = eingabe("110", "-50,00", {50, 50, 0, 0});
    // "0504" is completed to 5 April 2026, and both rows get that date.
    e.Datum = QStringLiteral("0504");
    ASSERT_TRUE(speichern(e).ok());

    // the booking row's key is the counter minus 2 after a transfer
    EXPECT_EQ(k.IntegerSchluesselBuchungen, kErsterSchluessel + 2);
    const auto neu = saetze();
    ASSERT_EQ(neu.size(), 2u);
    const Satz& a = neu[0];
    const Satz& b = neu[1];
    EXPECT_EQ(a.schluessel, k.IntegerSchluesselBuchungen - 2);
    EXPECT_EQ(std::make_tuple(a.fin, a.finBez, a.gegen, a.gegenBez), std::make_tuple(100, QStringLiteral("Kasse"), 110, QStringLiteral("Girokonto")));
    EXPECT_EQ(std::make_tuple(b.fin, b.finBez, b.gegen, b.gegenBez), std::make_tuple(110, QStringLiteral("Girokonto"), 100, QStringLiteral("Kasse")));
    EXPECT_EQ(a.betrag, -geld("50,00"));
    EXPECT_EQ(b.betrag, geld("50,00"));
    for (const Satz& s : neu) {
        EXPECT_EQ(std::get<qint64>(s.fingegen), a.schluessel);
        EXPECT_EQ(s.anteile.Summe(), 0);
        EXPECT_TRUE(s.betraege.Summe().isZero());
        EXPECT_TRUE(s.betraege.I.isZero());
        EXPECT_EQ(s.datum, QDate(2026, 4, 5));
        EXPECT_EQ(s.beleg, 17);
        EXPECT_EQ(s.text, QStringLiteral("Hallenmiete April"));
    }
    // Only the booking row on the current account carries a running balance. With no opening it is
    // -50,00, and the mirror row's balance stays NULL.
    EXPECT_EQ(std::get<Money>(a.totLine), -geld("50,00"));
    EXPECT_TRUE(db::isNull(b.totLine));
    EXPECT_EQ(k.FloatFinKoTot, -geld("50,00"));
}

// The write is the two inserts of a transfer. The second one collides, so the test checks that the
// first insert is undone along with the voucher number, date and balance in the context.
TEST_F(Speichern, FailedWriteLeavesNothingWrittenAndTheContextAsItWas)
{
    // the mirror row's key is taken: the booking row must not stay alone
    zeile({.schluessel = kErsterSchluessel + 1, .fin = 110, .betrag = "-3,00"});
    ansicht();
    k.IntegerLetzteBelegnummer = 17;
    k.DateLetztesBuchungsdatum = QDate(2026, 3, 1);

    const Ergebnis r = speichern(eingabe("110", "-50,00"));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.meldung().startsWith(QStringLiteral("Die Buchung wurde nicht gespeichert; es wurde nichts davon geschrieben.\r\rGrund: ")))
        << r.meldung().toStdString();
    EXPECT_EQ(schluessel(), std::vector<int>{kErsterSchluessel + 1});
    EXPECT_EQ(saetze()[0].betrag, -geld("3,00"));
    EXPECT_EQ(k.IntegerLetzteBelegnummer, 17);
    EXPECT_EQ(k.DateLetztesBuchungsdatum, QDate(2026, 3, 1));
    EXPECT_TRUE(k.FloatFinKoTot.isZero());
    db::Query& q = dc->Query_BUCHUNGEN;
    // The row whose insert was undone must not linger in the view either.
    EXPECT_FALSE(q.locate({QStringLiteral("SCHLUESSEL")}, {qint64(kErsterSchluessel)}));
    EXPECT_FALSE(q.updatesPending());
}

// --- changes -----------------------------------------------------------------------------------------

using Aenderung = BuchungFixture;

// Changing an unlocked booking deletes row 10 and inserts the new one at kErsterSchluessel,
// leaving row 11 alone. With the split 100/0/0/0 all of the 10,25 lands in I.
TEST_F(Aenderung, UnlockedBookingIsReplaced)
{
    zeile({.schluessel = 10, .betrag = "-7,00", .anteile = {0, 0, 100, 0}, .betraege = {{}, {}, -geld("7,00"), {}}});
    zeile({.schluessel = 11, .betrag = "-1,00"});
    ASSERT_TRUE(aendern(10, eingabe("200", "10,25", {100, 0, 0, 0})).ok());

    EXPECT_EQ(schluessel(), (std::vector<int>{11, kErsterSchluessel}));
    const Satz s = saetze(QStringLiteral("SCHLUESSEL = 1000"))[0];
    EXPECT_EQ(s.betrag, geld("10,25"));
    EXPECT_EQ(s.betraege.I, geld("10,25"));
    EXPECT_EQ(s.gegenBez, QStringLiteral("Mitgliedsbeiträge"));
    // A replaced booking is not marked as reversed.
    EXPECT_TRUE(db::isNull(s.storno));
}

// umbuchung seeds a pair under keys 10 and 11. Changing row 10 removes both of them and stores a
// new pair keyed from kErsterSchluessel, while pair 20/21 stays.
TEST_F(Aenderung, UnlockedTransferLosesBothOldKeysAndGetsANewPair)
{
    umbuchung(10, 100, 110, "-20,00");
    umbuchung(20, 100, 110, "-5,00");
    ASSERT_TRUE(aendern(10, eingabe("110", "-50,00")).ok());

    EXPECT_EQ(schluessel(), (std::vector<int>{20, 21, kErsterSchluessel, kErsterSchluessel + 1}));
    for (const Satz& s : saetze(QStringLiteral("SCHLUESSEL >= 1000"))) {
        EXPECT_EQ(std::get<qint64>(s.fingegen), kErsterSchluessel);
        EXPECT_EQ(s.anteile.Summe(), 0);
        EXPECT_TRUE(s.betraege.I.isZero() && s.betraege.W.isZero() && s.betraege.Z.isZero());
    }
    // Balance of account 100: the new -50,00 plus the untouched -5,00 gives -55,00.
    EXPECT_EQ(saldo(100), -geld("55,00"));
    EXPECT_EQ(saldo(110), geld("55,00"));
}

// The context flag claims the data is not locked, but the stored stamp "Anna" makes the change
// take the reversal path. The old row is kept and marked, a negated copy locked by the current
// user takes kErsterSchluessel, and the new booking follows at kErsterSchluessel + 1.
TEST_F(Aenderung, LockedBookingIsReversedAndBookedAnewWhateverTheFrameThought)
{
    zeile({.schluessel = 10, .betrag = "10,25", .anteile = {50, 25, 25, 0},
           .betraege = {geld("5,13"), geld("2,56"), geld("2,56"), {}}, .fest = QStringLiteral("Anna")});
    k.BooelanDatenFestgeschrieben = false; // the database decides
    ASSERT_TRUE(aendern(10, eingabe("400", "12,00", {100, 0, 0, 0})).ok());

    const auto alle = saetze();
    ASSERT_EQ(alle.size(), 3u);
    const Satz& alt = alle[0];
    const Satz& kopie = alle[1];
    const Satz& neu = alle[2];
    EXPECT_EQ(std::get<qint64>(alt.storno), 10);
    EXPECT_EQ(alt.geaendertVon, QStringLiteral("Kassenwart"));
    EXPECT_EQ(alt.festVon, QStringLiteral("Anna"));
    EXPECT_EQ(alt.betrag, geld("10,25"));
    EXPECT_EQ(std::get<qint64>(kopie.storno), 10);
    EXPECT_EQ(kopie.betrag, -geld("10,25"));
    EXPECT_EQ(kopie.festVon, QStringLiteral("Kassenwart"));
    EXPECT_EQ(neu.schluessel, kErsterSchluessel + 1);
    EXPECT_TRUE(db::isNull(neu.storno));
    EXPECT_EQ(neu.betrag, geld("12,00"));
    EXPECT_TRUE(neu.festVon.isEmpty());
    // On account 100, 10,25 - 10,25 + 12,00 leaves 12,00.
    EXPECT_EQ(saldo(100), geld("12,00"));
}

// Changing a locked transfer keeps both old rows marked, adds two reversal copies at
// kErsterSchluessel and +1, and adds the new pair from kErsterSchluessel + 2.
TEST_F(Aenderung, LockedTransferGivesFourNewRows)
{
    umbuchung(10, 100, 110, "-20,00", QStringLiteral("Anna"));
    ASSERT_TRUE(aendern(10, eingabe("110", "-30,00")).ok());

    const auto alle = saetze();
    ASSERT_EQ(alle.size(), 6u);
    EXPECT_EQ(std::get<qint64>(alle[0].storno), 10);
    EXPECT_EQ(std::get<qint64>(alle[1].storno), 11);
    // the two reversal copies, locked, without split
    for (int i : {2, 3}) {
        EXPECT_EQ(alle[i].betrag, -alle[i - 2].betrag);
        EXPECT_EQ(alle[i].fin, alle[i - 2].fin);
        EXPECT_EQ(std::get<qint64>(alle[i].storno), alle[i - 2].schluessel);
        EXPECT_EQ(alle[i].festVon, QStringLiteral("Kassenwart"));
        EXPECT_EQ(alle[i].anteile.Summe(), 0);
    }
    // the new pair
    EXPECT_EQ(alle[4].schluessel, kErsterSchluessel + 2);
    EXPECT_EQ(std::get<qint64>(alle[4].fingegen), kErsterSchluessel + 2);
    EXPECT_EQ(std::get<qint64>(alle[5].fingegen), kErsterSchluessel + 2);
    EXPECT_EQ(saldo(100), -geld("30,00"));
    EXPECT_EQ(saldo(110), geld("30,00"));
}

// For each kind of change, the key that the new booking needs is already taken by an unrelated row
// on account 120. The change fails and must leave the old booking, the keys, the balance and the
// context as they were.
TEST_F(Aenderung, FailureKeepsTheOldBookingAsItWas)
{
    struct Fall {
        const char* was;
        bool umbuchung;
        db::Value fest;
        int belegt; // the key taken: the new booking's, after the reversal copies' when locked
    };
    const Fall faelle[] = {
        {"unlocked", false, {}, kErsterSchluessel},
        {"locked", false, QStringLiteral("Anna"), kErsterSchluessel + 1},
        {"unlocked transfer", true, {}, kErsterSchluessel},
        {"locked transfer", true, QStringLiteral("Anna"), kErsterSchluessel + 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The table is cleared for each case, because all the cases share one fixture.
        ausfuehren(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN"), {});
        if (f.umbuchung)
            umbuchung(10, 100, 110, "-7,00", f.fest);
        else
            zeile({.schluessel = 10, .betrag = "-7,00", .fest = f.fest});
        zeile({.schluessel = f.belegt, .fin = 120, .betrag = "1,00"});
        const std::vector<int> vorher = schluessel();
        // The counter and the context values are reset so that the change runs into the occupied
        // key and any change to them would show.
        k.IntegerSchluesselBuchungen = kErsterSchluessel;
        k.FloatFinKoTot = Money();
        k.IntegerLetzteBelegnummer = 5;

        const Ergebnis r = aendern(10, eingabe());
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.meldung().startsWith(QStringLiteral("Die Buchung wurde nicht gespeichert"))) << r.meldung().toStdString();
        EXPECT_EQ(schluessel(), vorher);
        // None of the old rows may be left marked as reversed after the rollback.
        for (const Satz& s : saetze(QStringLiteral("SCHLUESSEL < 1000")))
            EXPECT_TRUE(db::isNull(s.storno));
        EXPECT_EQ(saldo(100), -geld("7,00"));
        EXPECT_EQ(k.IntegerLetzteBelegnummer, 5);
        EXPECT_TRUE(k.FloatFinKoTot.isZero());
        // what the bookings query holds is what is stored
        EXPECT_FALSE(dc->Query_BUCHUNGEN.updatesPending());
        // When the query is open, it holds just the stored rows of the original booking: two for a
        // transfer, one otherwise.
        if (dc->Query_BUCHUNGEN.active()) {
            EXPECT_EQ(dc->Query_BUCHUNGEN.recordCount(), f.umbuchung ? 2 : 1);
        }
    }
}

// --- reversal --------------------------------------------------------------------------------------------

using Storno = BuchungFixture;

// The reversal copy negates the area amounts as stored. With four and with two areas the account
// balance goes from 110,25 back to 100,00.
TEST_F(Storno, CopyNegatesTheStoredAreasAndTheBalanceDropsByTheAmount)
{
    struct Fall {
        bool vier;
        aufteilung::Anteile anteile;
        aufteilung::Betraege gespeichert;
        aufteilung::Betraege kopie;
    };
    // the remainder cent of I leaves I again: computed from -10,25 the copy would have -5,12
    const Fall faelle[] = {
        {true, {50, 25, 25, 0}, {geld("5,13"), geld("2,56"), geld("2,56"), {}}, {-geld("5,13"), -geld("2,56"), -geld("2,56"), {}}},
        {false, {50, 50, 0, 0}, {geld("5,13"), geld("5,12"), {}, {}}, {-geld("5,13"), -geld("5,12"), {}, {}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vier ? "four areas" : "two areas");
        ausfuehren(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN"), {});
        k.BooelanVierBereiche = f.vier;
        // The counter is reset so that the copy takes kErsterSchluessel in each case.
        k.IntegerSchluesselBuchungen = kErsterSchluessel;
        eroeffnung(1, 100, "100,00", QStringLiteral("Anna"));
        zeile({.schluessel = 10, .gegen = 200, .betrag = "10,25", .anteile = f.anteile, .betraege = f.gespeichert,
               .fest = QStringLiteral("Anna")});
        ASSERT_EQ(saldo(100), geld("110,25"));

        // The reversal copy gets the original's voucher, date, text and counter account, and is
        // locked by the current user today.
        ASSERT_TRUE(buchen::Buchung_Stornieren(*dc, k, 10).ok());

        const auto alle = saetze(QStringLiteral("SCHLUESSEL >= 10"));
        ASSERT_EQ(alle.size(), 2u);
        const Satz& alt = alle[0];
        const Satz& kopie = alle[1];
        EXPECT_EQ(std::get<qint64>(alt.storno), 10);
        EXPECT_EQ(alt.geaendertVon, QStringLiteral("Kassenwart"));
        EXPECT_EQ(alt.geaendertAm, QDate::currentDate());
        EXPECT_EQ(alt.festVon, QStringLiteral("Anna"));
        EXPECT_EQ(alt.betraege.I, f.gespeichert.I);
        EXPECT_EQ(kopie.schluessel, kErsterSchluessel);
        EXPECT_EQ(std::get<qint64>(kopie.storno), 10);
        EXPECT_EQ(kopie.festVon, QStringLiteral("Kassenwart"));
        EXPECT_EQ(kopie.festAm, QDate::currentDate());
        EXPECT_EQ(kopie.betrag, -geld("10,25"));
        EXPECT_EQ(kopie.betraege.I, f.kopie.I);
        EXPECT_EQ(kopie.betraege.W, f.kopie.W);
        EXPECT_EQ(kopie.betraege.Z, f.kopie.Z);
        EXPECT_EQ(kopie.betraege.V, f.kopie.V);
        EXPECT_EQ(kopie.anteile.I, f.anteile.I);
        EXPECT_EQ(kopie.anteile.Z, f.anteile.Z);
        EXPECT_EQ(std::make_tuple(kopie.beleg, kopie.datum, kopie.text, kopie.gegen, kopie.gegenBez),
                  std::make_tuple(alt.beleg, alt.datum, alt.text, alt.gegen, alt.gegenBez));
        EXPECT_EQ(saldo(100), geld("100,00"));
    }
}

// Five bookings whose splits leave odd cents are saved and locked. Four are reversed directly and
// the fifth through a change. The area amounts of all reversed rows must then cancel in every
// area, and the balance ends at 100,00 - 0,05 = 99,95.
TEST_F(Storno, OverAYearTheReversedPairsAddUpToZeroInEveryArea)
{
    eroeffnung(1, 100, "100,00", QStringLiteral("Anna"));
    ansicht();
    struct Fall {
        const char* betrag;
        aufteilung::Anteile anteile;
    };
    // Amounts such as 33,33 at 33/33/34 and -0,05 at 10/30/30/30 cannot be split evenly, so the
    // rounding cents are what the sums test.
    for (const Fall& f : {Fall{"10,25", {50, 25, 25, 0}}, Fall{"0,25", {50, 50, 0, 0}}, Fall{"33,33", {33, 33, 34, 0}},
                          Fall{"-7,77", {25, 25, 25, 25}}, Fall{"-0,05", {10, 30, 30, 30}}})
        ASSERT_TRUE(speichern(eingabe("200", f.betrag, f.anteile)).ok());
    // Locking first makes the reversals produce copies and sends the change down the
    // reverse-and-rebook path.
    ASSERT_TRUE(buchen::Daten_Festschreiben(*dc, k).ok());
    const std::vector<int> gebucht = schluessel(QStringLiteral("GEGENKONTONUMMER = 200"));
    ASSERT_EQ(gebucht.size(), 5u);
    // reversed on its own, and through the change of a locked booking
    for (int i : {0, 1, 2, 3})
        ASSERT_TRUE(buchen::Buchung_Stornieren(*dc, k, gebucht[i]).ok());
    ansicht();
    ASSERT_TRUE(aendern(gebucht[4], eingabe("200", "-0,05", {10, 30, 30, 30})).ok());

    aufteilung::Betraege storniert, alle, lebend;
    auto addieren = [](aufteilung::Betraege& summe, const aufteilung::Betraege& b) {
        summe = {summe.I + b.I, summe.W + b.W, summe.Z + b.Z, summe.V + b.V};
    };
    // Rows with a reversal mark go to storniert and the others to lebend; every row of 2026 also
    // goes to alle.
    for (const Satz& z : saetze(QStringLiteral("JAHR = 2026"))) {
        addieren(alle, z.betraege);
        addieren(db::isNull(z.storno) ? lebend : storniert, z.betraege);
    }
    EXPECT_EQ(storniert.I, Money());
    EXPECT_EQ(storniert.W, Money());
    EXPECT_EQ(storniert.Z, Money());
    EXPECT_EQ(storniert.V, Money());
    // what is left is the new booking of the change alone, with the split its save gave it
    const aufteilung::Betraege neu = aufteilung::Aufteilen(-geld("0,05"), {10, 30, 30, 30}).betraege;
    EXPECT_EQ(lebend.I, neu.I);
    EXPECT_EQ(alle.I, neu.I);
    EXPECT_EQ(alle.W, neu.W);
    EXPECT_EQ(alle.Z, neu.Z);
    EXPECT_EQ(alle.V, neu.V);
    EXPECT_EQ(saldo(100), geld("99,95"));
}

// Reversing mirror row 11 also reverses its partner 10, and pair 20/21 stays untouched. With no
// user name, the copies are locked as "System".
TEST_F(Storno, TransferPartnerIsReversedTooAndAnEmptyUserLocksAsSystem)
{
    umbuchung(10, 100, 110, "-20,00", QStringLiteral("Anna"));
    umbuchung(20, 100, 110, "-5,00", QStringLiteral("Anna"));
    k.StringBenutzerName.clear();

    // reversed from the mirror row on the other account
    ASSERT_TRUE(buchen::Buchung_Stornieren(*dc, k, 11).ok());

    const auto alle = saetze();
    ASSERT_EQ(alle.size(), 6u);
    EXPECT_EQ(std::get<qint64>(alle[0].storno), 10);
    EXPECT_EQ(std::get<qint64>(alle[1].storno), 11);
    EXPECT_TRUE(db::isNull(alle[2].storno));
    for (int i : {4, 5}) {
        EXPECT_EQ(alle[i].festVon, QStringLiteral("System"));
        EXPECT_EQ(alle[i].anteile.Summe(), 0);
        EXPECT_TRUE(alle[i].betraege.Summe().isZero());
    }
    // The copy of the chosen row comes first, and its partner's copy follows.
    EXPECT_EQ(std::get<qint64>(alle[4].storno), 11);
    EXPECT_EQ(std::get<qint64>(alle[5].storno), 10);
    EXPECT_EQ(saldo(100), -geld("5,00"));
    EXPECT_EQ(saldo(110), geld("5,00"));
}

// The first copy can be written, but the partner copy's key is taken. The whole reversal must then
// roll back, so row 10 must not stay marked either.
TEST_F(Storno, AFailedPartnerReversalLeavesTheFirstRowUnreversedToo)
{
    umbuchung(10, 100, 110, "-20,00", QStringLiteral("Anna"));
    zeile({.schluessel = kErsterSchluessel + 1, .fin = 120, .betrag = "1,00"}); // the partner copy's key
    const Ergebnis r = buchen::Buchung_Stornieren(*dc, k, 10);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.meldung().startsWith(QStringLiteral("Die Buchung wurde nicht storniert; es wurde nichts davon geschrieben.\r\rGrund: ")));
    EXPECT_EQ(schluessel(), (std::vector<int>{10, 11, kErsterSchluessel + 1}));
    EXPECT_EQ(saldo(100), -geld("20,00"));
    EXPECT_EQ(saldo(110), geld("20,00"));
}

// A second reversal of row 10 is refused with its reason, and only row 10 and its single copy
// exist. An unknown key such as 4711 is refused as well.
TEST_F(Storno, AReversedBookingIsNotReversedAgain)
{
    zeile({.schluessel = 10, .betrag = "-7,00", .fest = QStringLiteral("Anna")});
    ASSERT_TRUE(buchen::Buchung_Stornieren(*dc, k, 10).ok());
    const Ergebnis r = buchen::Buchung_Stornieren(*dc, k, 10);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.meldung(), QStringLiteral("Die Buchung wurde nicht storniert; es wurde nichts davon geschrieben.\r\r"
                                          "Grund: Die Buchung ist bereits storniert."));
    EXPECT_EQ(schluessel().size(), 2u);
    EXPECT_FALSE(buchen::Buchung_Stornieren(*dc, k, 4711).ok());
}

// --- deletion ------------------------------------------------------------------------------------------------

using Loeschen = BuchungFixture;

// A plain booking is deleted by itself, and the program stays open on account 100.
TEST_F(Loeschen, ALedgerBookingGoesAlone)
{
    zeile({.schluessel = 10});
    zeile({.schluessel = 11});
    const buchen::Loeschung l = buchen::Buchung_Loeschen(*dc, k, 10);
    ASSERT_TRUE(l.ergebnis.ok()) << l.ergebnis.meldung().toStdString();
    EXPECT_FALSE(l.ProgrammSchliessen);
    EXPECT_EQ(schluessel(), std::vector<int>{11});
    EXPECT_EQ(k.IntegerAktFinKto, 100);
}

// Deleting row 11 removes its partner 10 but not row 30, even though row 30 carries the same
// pairing key. Deleting 40 removes only 40, because its partner 41 is locked.
TEST_F(Loeschen, ATransferRowTakesItsPartnerAndNoMore)
{
    umbuchung(10, 100, 110, "-20,00");
    umbuchung(20, 100, 110, "-5,00");
    // a third row that carries the same pairing key by mistake
    zeile({.schluessel = 30, .fin = 110, .gegen = 100, .betrag = "1,00", .fingegen = qint64(10)});
    // a pair whose other row is locked: only the unlocked row goes
    zeile({.schluessel = 40, .fin = 100, .gegen = 110, .betrag = "-2,00", .fingegen = qint64(40)});
    zeile({.schluessel = 41, .fin = 110, .gegen = 100, .betrag = "2,00", .fingegen = qint64(40), .fest = QStringLiteral("Anna")});

    ASSERT_TRUE(buchen::Buchung_Loeschen(*dc, k, 11).ergebnis.ok());
    EXPECT_EQ(schluessel(), (std::vector<int>{20, 21, 30, 40, 41}));
    ASSERT_TRUE(buchen::Buchung_Loeschen(*dc, k, 40).ergebnis.ok());
    EXPECT_EQ(schluessel(), (std::vector<int>{20, 21, 30, 41}));
}

// With a pairing key of 0, 1 or NULL, deleting row 10 takes no partner along, so rows 11 and 12
// stay.
TEST_F(Loeschen, ATransferRowWithoutPairingKeyGoesAlone)
{
    for (const db::Value& p : {db::Value(qint64(0)), db::Value(qint64(1)), db::Value()}) {
        SCOPED_TRACE(db::isNull(p) ? std::string("NULL") : std::to_string(std::get<qint64>(p)));
        ausfuehren(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN"), {});
        zeile({.schluessel = 10, .fin = 100, .gegen = 110, .betrag = "-20,00", .fingegen = p});
        zeile({.schluessel = 11, .fin = 110, .gegen = 100, .betrag = "20,00", .fingegen = p});
        zeile({.schluessel = 12, .fin = 110, .gegen = 100, .betrag = "3,00", .fingegen = p});
        ASSERT_TRUE(buchen::Buchung_Loeschen(*dc, k, 10).ergebnis.ok());
        EXPECT_EQ(schluessel(), (std::vector<int>{11, 12}));
    }
}

// Deleting is refused for a locked plain row and for the mirror row 21 of a locked pair, and
// nothing is removed.
TEST_F(Loeschen, ALockedBookingIsRefused)
{
    zeile({.schluessel = 10, .fest = QStringLiteral("Anna")});
    umbuchung(20, 100, 110, "-5,00", QStringLiteral("Anna"));
    for (int s : {10, 21}) {
        const buchen::Loeschung l = buchen::Buchung_Loeschen(*dc, k, s);
        EXPECT_FALSE(l.ergebnis.ok());
        EXPECT_TRUE(l.ergebnis.meldung().startsWith(QStringLiteral("Diese Buchung kann nicht gelöscht werden, da sie festgeschrieben ist.")));
    }
    EXPECT_EQ(schluessel(), (std::vector<int>{10, 20, 21}));
}

// The opening on account 100 cannot be deleted while the account holds other rows. The row
// reversed here counts too, so three keys remain and the account stays opened.
TEST_F(Loeschen, AnOpeningBookingWithOtherRowsOnTheAccountIsRefused)
{
    const QString meldung = QStringLiteral(
        "Diese Buchung kann nicht gelöscht werden.\r\rEröffnungsbuchungen können nur gelöscht werden, wenn sich keine anderen "
        "Buchungen auf dem Finanzkonto befinden.\r\rUm den Eröffnungsbestand zu ändern, wählen Sie die Eröffnungsbuchung im "
        "Rollbalken aus und klicken Sie auf den Button \"Buchung ändern\", bzw. \"Buchung stornieren\".");
    eroeffnung(1, 100, "100,00");
    // a reversed row counts too
    zeile({.schluessel = 10, .fest = QStringLiteral("Anna")});
    ASSERT_TRUE(buchen::Buchung_Stornieren(*dc, k, 10).ok());

    const buchen::Loeschung l = buchen::Buchung_Loeschen(*dc, k, 1);
    EXPECT_FALSE(l.ProgrammSchliessen);
    EXPECT_EQ(l.ergebnis.meldung(), meldung);
    EXPECT_EQ(schluessel().size(), 3u);
    EXPECT_EQ(status(100), QStringLiteral("eröffnet"));
}

// Deleting the only row of account 110 marks that account "nicht eröffnet" and switches the
// context to the still opened account 100, Kasse.
TEST_F(Loeschen, TheOnlyBookingOfAnAccountLeavesItNotOpened)
{
    eroeffnung(1, 110, "0,00");
    eroeffnung(2, 100, "100,00");
    k.IntegerAktFinKto = 110;
    k.StringAktFinKtoBez = QStringLiteral("Girokonto");

    const buchen::Loeschung l = buchen::Buchung_Loeschen(*dc, k, 1);
    ASSERT_TRUE(l.ergebnis.ok()) << l.ergebnis.meldung().toStdString();
    EXPECT_FALSE(l.ProgrammSchliessen);
    EXPECT_EQ(status(110), QStringLiteral("nicht eröffnet"));
    EXPECT_EQ(k.IntegerAktFinKto, 100);
    EXPECT_EQ(k.StringAktFinKtoBez, QStringLiteral("Kasse"));
    EXPECT_EQ(schluessel(), std::vector<int>{2});
    // a status change writes no change-log row
    EXPECT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG")), 0);
}

// Account 110 is closed first, so 100 is the last opened account. Deleting its opening closes it,
// clears the current account to 0 and asks the caller to end the program, without writing any
// opening of 0,00 in its place.
TEST_F(Loeschen, TheLastOpenedAccountEndsTheProgramWithoutAnOpeningOfZero)
{
    ausfuehren(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'nicht eröffnet' WHERE KONTONUMMER = 110"), {});
    eroeffnung(1, 100, "100,00");

    const buchen::Loeschung l = buchen::Buchung_Loeschen(*dc, k, 1);
    ASSERT_TRUE(l.ergebnis.ok()) << l.ergebnis.meldung().toStdString();
    EXPECT_TRUE(l.ProgrammSchliessen);
    EXPECT_EQ(k.IntegerAktFinKto, 0);
    EXPECT_EQ(status(100), QStringLiteral("nicht eröffnet"));
    EXPECT_TRUE(schluessel().empty());
}

// --- locking -------------------------------------------------------------------------------------------------------

using Festschreiben = BuchungFixture;

// Locking stamps every row of club 123456 and year 2026 whose stamp is NULL, empty or blank with
// the user and today's date. Row 12, already locked by "Anna", and rows 13 (year 2025) and 14
// (club 654321) keep theirs.
TEST_F(Festschreiben, LocksRowsWithEmptyAndNullStampsOfTheClubAndYearOnly)
{
    zeile({.schluessel = 10});
    zeile({.schluessel = 11, .fest = QStringLiteral("")});
    zeile({.schluessel = 12, .fest = QStringLiteral("Anna")});
    zeile({.schluessel = 13, .jahr = 2025});
    zeile({.schluessel = 14, .verein = "654321"});
    umbuchung(20, 100, 110, "-5,00");
    k.StringBenutzerName.clear();
    // Before locking, row 11 has an empty stamp, and rows 10, 13, 14, 20 and 21 have NULL stamps.
    ASSERT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON = ''")), 1);
    ASSERT_EQ(anzahl(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE FESTGESCHRIEBEN_VON IS NULL")), 5);
    // a stamp of blanks, as a backup keeps it, is none either
    zeile({.schluessel = 15, .fest = QStringLiteral("   ")});

    ASSERT_TRUE(buchen::Daten_Festschreiben(*dc, k).ok());

    // An empty user name is replaced by "System" in the context itself, and that name goes into
    // the stamps.
    EXPECT_EQ(k.StringBenutzerName, QStringLiteral("System"));
    for (const Satz& s : saetze()) {
        SCOPED_TRACE(s.schluessel);
        if (s.schluessel == 12) {
            EXPECT_EQ(s.festVon, QStringLiteral("Anna"));
            EXPECT_FALSE(s.festAm.isValid());
        } else if (s.schluessel == 13 || s.schluessel == 14) {
            EXPECT_TRUE(s.festVon.isEmpty());
        } else {
            EXPECT_EQ(s.festVon, QStringLiteral("System"));
            EXPECT_EQ(s.festAm, QDate::currentDate());
        }
    }

    // A second run stamps only the newly added row 30 with the current user, and row 10 keeps
    // "System".
    zeile({.schluessel = 30});
    k.StringBenutzerName = QStringLiteral("Kassenwart");
    ASSERT_TRUE(buchen::Daten_Festschreiben(*dc, k).ok());
    EXPECT_EQ(saetze(QStringLiteral("SCHLUESSEL = 30"))[0].festVon, QStringLiteral("Kassenwart"));
    EXPECT_EQ(saetze(QStringLiteral("SCHLUESSEL = 10"))[0].festVon, QStringLiteral("System"));
}
