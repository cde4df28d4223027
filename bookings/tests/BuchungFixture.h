// Test support: the club and data module the booking-frame tests start from.
#pragma once

#include "bookings/Buchen.h"
#include "core/tests/DataConBasis.h"

#include <QDate>
#include <optional>
#include <ostream>
#include <vector>

// Lets gtest print a QString in a failed assertion. The quotes show an empty text or one with
// padding.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Prints a Money in a failed assertion through its toString4 form, so both compared amounts can be
// read in the output.
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toString4().toStdString(); }

// Turns a test literal such as "-10,00" into Money. The optional from Money::parse is dereferenced
// without a check, so every literal passed to geld, and so every Zeile::betrag, must be a text
// that Money::parse accepts.
inline Money geld(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// A four-area club 123456 in 2026 (fiscal year = calendar year) with the cash box 100 and the
// giro account 110 opened, the savings book 120 not, the ledger accounts 200 (I) and 400 (A),
// and 999; the cash box is the current account and the bookings query shows its view.
class BuchungFixture : public DataConTest {
protected:
    // SetUp copies this into the booking-key counter IntegerSchluesselBuchungen. Keys the code
    // under test hands out therefore start at 1000, apart from the hand-picked keys given to
    // zeile, eroeffnung and umbuchung.
    static constexpr int kErsterSchluessel = 1000; // keys of the fixture rows stay below

    // Order matters: the base set-up and starten() run before the context k is filled. The chart
    // rows are inserted next, and the booking counter is set last.
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.IntegerAktJahr = 2026;
        k.WirtschaftsJahresbegin = QDate(2026, 1, 1);
        k.WirtschaftsJahresende = QDate(2026, 12, 31);
        k.StringWirtschaftsJahrMonat = QStringLiteral("Januar");
        k.StringBenutzerName = QStringLiteral("Kassenwart");
        k.BooelanVierBereiche = true;
        k.IntegerAktFinKto = 100;
        k.StringAktFinKtoBez = QStringLiteral("Kasse");
        k.StringAktSort = Sortierungen::Datum;
        k.StringVerarbeitungsStatus = QStringLiteral("neu");
        // Chart keys count from 1 in list order, so the cash box gets key 1 and account 999 key 6.
        // They live in the chart table and are unrelated to the booking keys.
        int s = 1;
        // Each tuple is number, name, area code and status. The ledger accounts and 999 get an
        // empty status text, which kontoAnlegen stores as an empty string, not as NULL.
        for (const auto& [nummer, name, kurz, status] :
             {std::tuple{100, "Kasse", "F", "eröffnet"}, std::tuple{110, "Girokonto", "F", "eröffnet"},
              std::tuple{120, "Sparbuch", "F", "nicht eröffnet"}, std::tuple{200, "Mitgliedsbeiträge", "I", ""},
              std::tuple{400, "Raummiete", "A", ""}, std::tuple{999, "Kontoeröffnung", "S", ""}})
            kontoAnlegen(s++, nummer, name, kurz, status);
        k.IntegerSchluesselBuchungen = kErsterSchluessel;
    }

    // Runs one statement on the shared helper query Query_Help, closing it first in case another
    // helper left it open. The ASSERT_TRUE ends only this helper on failure, not the calling test;
    // the test goes on and fails later.
    void ausfuehren(const QString& statement, std::initializer_list<std::pair<const char*, db::Value>> params)
    {
        // Query_Help is also used by saetze and wert, so no statement may be run here while a
        // result of those is still being read.
        db::Query& q = dc->Query_Help;
        q.close();
        q.setSQL(statement);
        for (const auto& [n, v] : params)
            q.setParam(QString::fromLatin1(n), v);
        ASSERT_TRUE(q.execSQL()) << q.lastError().toStdString();
    }

    // ANZAHL_BEREICHE is always written as '4' and GEAENDERT_VON as 'Januar', both as literals.
    // verein and jahr default to the fixture's club and year, so a test can add an account for
    // another club or year by passing them.
    void kontoAnlegen(int schluessel, int nummer, const char* name, const char* kurz, const char* status,
                      const char* verein = "123456", int jahr = 2026)
    {
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                  "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS, GEAENDERT_VON) "
                                  "VALUES (:S, :V, :J, :N, :B, :K, '4', :ST, 'Januar')"),
                   {{"S", qint64(schluessel)}, {"V", QString::fromUtf8(verein)}, {"J", qint64(jahr)}, {"N", qint64(nummer)},
                    {"B", QString::fromUtf8(name)}, {"K", QString::fromUtf8(kurz)}, {"ST", QString::fromUtf8(status)}});
    }

    // A stored booking as an earlier run left it.
    struct Zeile {
        // Zero by default. Each row a test writes needs its own key, chosen below
        // kErsterSchluessel.
        int schluessel = 0;
        // Defaults describe a 10,00 payment from the cash box 100 to the rent account 400.
        int fin = 100;
        int gegen = 400;
        const char* betrag = "-10,00";
        // Shares and area amounts are value-initialised, so a default row carries no split.
        aufteilung::Anteile anteile{};
        aufteilung::Betraege betraege{};
        db::Value fingegen = {}; // NULL unless given
        db::Value fest = {};     // FESTGESCHRIEBEN_VON; NULL unless given
        const char* text = "Miete";
        QDate datum = QDate(2026, 3, 1);
        const char* verein = "123456";
        int jahr = 2026;
    };

    // BELEGNUMMER is bound to the same :S as SCHLUESSEL, so a row written here has a voucher
    // number equal to its key. The two account names are fixed as 'Konto' and 'Gegen' rather than
    // read from the chart.
    void zeile(const Zeile& z)
    {
        // Parameters are bound by name, so :S can appear twice in the VALUES list with one
        // binding.
        ausfuehren(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BEMERKUNG, "
                                  "FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, "
                                  "I_ANTEIL, W_ANTEIL, Z_ANTEIL, V_ANTEIL, I_BETRAG, W_BETRAG, Z_BETRAG, V_BETRAG, BETRAG, "
                                  "FINGEGENKTO, FESTGESCHRIEBEN_VON) VALUES (:S, :V, :J, :S, :D, :T, :F, 'Konto', :G, 'Gegen', "
                                  ":IA, :WA, :ZA, :VA, :IB, :WB, :ZB, :VB, :B, :P, :FV)"),
                   {{"S", qint64(z.schluessel)}, {"V", QString::fromUtf8(z.verein)}, {"J", qint64(z.jahr)}, {"D", z.datum},
                    {"T", QString::fromUtf8(z.text)}, {"F", qint64(z.fin)}, {"G", qint64(z.gegen)},
                    {"IA", qint64(z.anteile.I)}, {"WA", qint64(z.anteile.W)}, {"ZA", qint64(z.anteile.Z)},
                    {"VA", qint64(z.anteile.V)}, {"IB", z.betraege.I}, {"WB", z.betraege.W}, {"ZB", z.betraege.Z},
                    {"VB", z.betraege.V}, {"B", geld(z.betrag)}, {"P", z.fingegen}, {"FV", z.fest}});
    }

    // An opening booking: the account against 999, dated 1 January 2026, with the given amount.
    // fest is passed through to FESTGESCHRIEBEN_VON, so a test can mark the opening as written
    // down.
    void eroeffnung(int schluessel, int konto, const char* betrag, db::Value fest = {})
    {
        zeile({.schluessel = schluessel, .fin = konto, .gegen = 999, .betrag = betrag, .fest = fest, .text = "Kontoeröffnung",
               .datum = QDate(2026, 1, 1)});
    }

    // A transfer pair as the save writes it: both rows carry the first row's key.
    void umbuchung(int schluessel, int von, int nach, const char* betrag, db::Value fest = {})
    {
        // The first row goes from von to nach with the given amount. Its FINGEGENKTO holds its own
        // key, which links the pair.
        zeile({.schluessel = schluessel, .fin = von, .gegen = nach, .betrag = betrag, .fingegen = qint64(schluessel), .fest = fest});
        // The mirror row carries the negated amount. For betrag "-50,00" it is +50, so the two
        // rows of the pair sum to zero.
        const Money gegen = -geld(betrag);
        // Zeile takes the amount as text, so the negated Money is formatted again. The byte array
        // must outlive the zeile call below, which holds only a pointer into it.
        const QByteArray text = gegen.toString(false).toUtf8();
        // The mirror row uses key + 1 with the accounts swapped and the same FINGEGENKTO. The
        // caller must keep both keys free.
        zeile({.schluessel = schluessel + 1, .fin = nach, .gegen = von, .betrag = text.constData(), .fingegen = qint64(schluessel),
               .fest = fest});
    }

    // What a stored booking holds.
    struct Satz {
        int schluessel = 0;
        int jahr = 0;
        QString verein;
        int beleg = 0;
        QDate datum;
        QString text;
        int fin = 0;
        QString finBez;
        int gegen = 0;
        QString gegenBez;
        aufteilung::Anteile anteile;
        aufteilung::Betraege betraege;
        Money betrag;
        // The nullable columns stay db::Value, so a test can tell NULL apart from zero.
        db::Value fingegen;
        db::Value storno;
        db::Value totLine;
        QString angelegtVon;
        QDate angelegtAm;
        QString geaendertVon;
        QDate geaendertAm;
        QString festVon;
        QDate festAm;
    };

    // Reads every matching booking ordered by key. bedingung is pasted into the SQL text as it
    // stands, and the default "1 = 1" matches every row. EXPECT_TRUE is used because ASSERT_TRUE
    // cannot be used in a function that returns a value.
    std::vector<Satz> saetze(const QString& bedingung = QStringLiteral("1 = 1"))
    {
        std::vector<Satz> out;
        db::Query& q = dc->Query_Help;
        q.close();
        EXPECT_TRUE(q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE ") + bedingung + QStringLiteral(" ORDER BY SCHLUESSEL")))
            << q.lastError().toStdString();
        // Looks a column up by name on the open helper query and returns the field by reference.
        auto f = [&](const char* n) -> db::Field& { return q.field(QString::fromLatin1(n)); };
        for (q.first(); !q.eof(); q.next()) {
            Satz s;
            s.schluessel = f("SCHLUESSEL").asInteger();
            s.jahr = f("JAHR").asInteger();
            s.verein = f("VEREINSNUMMER").asString();
            s.beleg = f("BELEGNUMMER").asInteger();
            s.datum = f("DATUM").asDate();
            // The remark is trimmed, so padding in the stored text does not break a comparison
            // with the text a test wrote.
            s.text = f("BEMERKUNG").asString().trimmed();
            s.fin = f("FINANZKONTONUMMER").asInteger();
            s.finBez = f("FINANZKONTO_BEZEICHNUNG").asString();
            s.gegen = f("GEGENKONTONUMMER").asInteger();
            s.gegenBez = f("GEGENKONTOBEZEICHNUNG").asString();
            s.anteile = {f("I_ANTEIL").asInteger(), f("W_ANTEIL").asInteger(), f("Z_ANTEIL").asInteger(), f("V_ANTEIL").asInteger()};
            s.betraege = {f("I_BETRAG").asMoney(), f("W_BETRAG").asMoney(), f("Z_BETRAG").asMoney(), f("V_BETRAG").asMoney()};
            s.betrag = f("BETRAG").asMoney();
            s.fingegen = f("FINGEGENKTO").value();
            s.storno = f("STORNOSCHLUESSEL").value();
            s.totLine = f("TOT_LINE").value();
            s.angelegtVon = f("ANGELEGT_VON").asString();
            s.angelegtAm = f("ANGELEGT_DATUM").asDate();
            s.geaendertVon = f("GEAENDERT_VON").asString();
            s.geaendertAm = f("GEAENDERT_DATUM").asDate();
            s.festVon = f("FESTGESCHRIEBEN_VON").asString();
            s.festAm = f("FESTGESCHRIEBEN_DATUM").asDate();
            out.push_back(s);
        }
        // The helper query is closed before returning, so it is free again for ausfuehren and
        // wert.
        q.close();
        return out;
    }

    // Only the keys of saetze(bedingung), in key order, for comparing which rows exist.
    std::vector<int> schluessel(const QString& bedingung = QStringLiteral("1 = 1"))
    {
        std::vector<int> out;
        for (const Satz& s : saetze(bedingung))
            out.push_back(s.schluessel);
        return out;
    }

    // The balance of the account view: the not-reversed rows of the account.
    Money saldo(int konto)
    {
        // The condition filters neither club nor year, so rows of another club or year on the same
        // account number count too. For example, eroeffnung with 500 plus a default Zeile of
        // -10,00 on account 100 gives 490,00.
        Money summe;
        for (const Satz& s : saetze(QStringLiteral("FINANZKONTONUMMER = %1 AND STORNOSCHLUESSEL IS NULL").arg(konto)))
            summe += s.betrag;
        return summe;
    }

    // The account view of the current account in the bookings query, as the frame loads it.
    void ansicht()
    {
        db::Query& q = dc->Query_BUCHUNGEN;
        q.close();
        q.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :V AND JAHR = :J "
                                "AND FINANZKONTONUMMER = :F AND STORNOSCHLUESSEL IS NULL ORDER BY DATUM, BELEGNUMMER, SCHLUESSEL"));
        q.setParam(QStringLiteral("V"), k.StringAktVereinsNummer);
        q.setParam(QStringLiteral("J"), qint64(k.IntegerAktJahr));
        q.setParam(QStringLiteral("F"), qint64(k.IntegerAktFinKto));
        ASSERT_TRUE(q.open()) << q.lastError().toStdString();
        // The total is reset before summing, so calling ansicht twice does not add the rows to the
        // old total. The loop leaves the query at its end.
        k.FloatFinKoTot = Money();
        for (q.first(); !q.eof(); q.next())
            k.FloatFinKoTot += dc->Query_BUCHUNGENBETRAG->asMoney();
    }

    QString status(int konto)
    {
        // Year 2026 is fixed in the statement and the club is not filtered.
        return wert(QStringLiteral("SELECT STATUS FROM QORXQ_KONTENPLAN_LIVE WHERE JAHR = 2026 AND KONTONUMMER = %1").arg(konto));
    }

    // Builds an entry as the user types it, every field as text. The defaults are voucher 17,
    // 05.04.2026 (inside the fiscal year), 10,25 to account 400 and the shares 50/25/25/0, which
    // sum to 100.
    static buchen::Eingabe eingabe(const char* gegen = "400", const char* betrag = "10,25", aufteilung::Anteile a = {50, 25, 25, 0})
    {
        buchen::Eingabe e;
        e.Beleg = QStringLiteral("17");
        e.Datum = QStringLiteral("05.04.2026");
        e.Betrag = QString::fromUtf8(betrag);
        e.Gegenkonto = QString::fromUtf8(gegen);
        e.Bemerkung = QStringLiteral("Hallenmiete April");
        e.IAnteil = QString::number(a.I);
        e.WAnteil = QString::number(a.W);
        e.ZAnteil = QString::number(a.Z);
        e.VAnteil = QString::number(a.V);
        return e;
    }

    // Checks and writes an entry as the frame's save does.
    Ergebnis speichern(const buchen::Eingabe& e)
    {
        // BuchungPruefen fills b from the entry. If it fails, its Ergebnis is returned and
        // BuchungSchreiben is never reached, so nothing is written.
        buchen::Buchung b;
        if (Ergebnis r = buchen::BuchungPruefen(*dc, k, e, b); !r)
            return r;
        return buchen::BuchungSchreiben(*dc, k, b);
    }

    // The change of a stored booking, as the frame's change mode saves it.
    Ergebnis aendern(int alt, const buchen::Eingabe& e)
    {
        // Change mode and the key of the changed booking are set in k before the save and stay set
        // afterwards. A later speichern in the same test is still treated as a change unless the
        // test resets StringVerarbeitungsStatus.
        k.StringVerarbeitungsStatus = QStringLiteral("ändern");
        k.IntegerAenderungsschluesselMerker = alt;
        return speichern(e);
    }
};
