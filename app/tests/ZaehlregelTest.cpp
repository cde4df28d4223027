// The account view, the reports and the carry-over count the same bookings: a reversal mark
// that an earlier restore let in without its pair takes a booking out of all of them alike.
#include "bookings/Kontoansicht.h"
#include "clubs/Bestandsuebernahme.h"
#include "core/tests/DataConBasis.h"
#include "reports/Aufbereitung.h"

#include <ostream>

// gtest looks this up for QString, so failed comparisons print quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One club, accounts 110 (F), 200 (I) and 999 (S) in 2023 and 2024, and five 2023 bookings on
// account 110.
class Zaehlregel : public DataConTest {
protected:
    void SetUp() override
    {
        DataConTest::SetUp();
        starten();
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VEREINSNAME, VERSION, VERSION_RES) VALUES ('123456', 'Turnverein', '', '')")));
        // Counts up over the six chart rows and ends at 7, handed on as the next chart key.
        int schluessel = 1;
        for (int jahr : {2023, 2024})
            for (const auto& [nummer, kurz] : {std::pair(110, "F"), std::pair(200, "I"), std::pair(999, "S")})
                ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                               "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS) VALUES "
                                               "(%1, '123456', %2, %3, 'Konto %3', '%4', '2', '')")
                                    .arg(schluessel++)
                                    .arg(jahr)
                                    .arg(nummer)
                                    .arg(QLatin1String(kurz))));
        // 2023 on 110: opening 1.000,00, a receipt of 200,00, a sound reversal pair of 50,00
        // and a payment of 1.339,94 marked reversed without any reversal.
        struct Zeile {
            int schluessel;
            int gegen;
            const char* betrag;
            int storno; // 0: none
        };
        // Key 14 is marked reversed by itself with no reversal row; rows 12 and 13 form the sound
        // pair under mark 12.
        for (const Zeile& z : {Zeile{10, 999, "1000", 0}, Zeile{11, 200, "200", 0}, Zeile{12, 200, "50", 12},
                               Zeile{13, 200, "-50", 12}, Zeile{14, 200, "-1339.94", 14}})
            ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, BELEGNUMMER, DATUM, BETRAG, "
                                           "FINANZKONTONUMMER, GEGENKONTONUMMER, I_ANTEIL, I_BETRAG, W_ANTEIL, Z_ANTEIL, V_ANTEIL, "
                                           "STORNOSCHLUESSEL) VALUES (%1, '123456', 2023, %1, '2023-03-01', %3, 110, %2, %4, %5, 0, 0, "
                                           "0, %6)")
                                .arg(z.schluessel)
                                .arg(z.gegen)
                                .arg(QLatin1String(z.betrag))
                                .arg(z.gegen == 999 ? 0 : 100)
                                .arg(z.gegen == 999 ? QStringLiteral("0") : QLatin1String(z.betrag))
                                .arg(z.storno ? QString::number(z.storno) : QStringLiteral("NULL"))));
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");
        k.IntegerAktJahr = 2023;
        k.IntegerAktFinKto = 110;
        // The next booking key after the keys 10 to 14 used above.
        k.IntegerSchluesselBuchungen = 15;
        k.IntegerSchluesselKONTENPLAN_LIVE = schluessel;
        k.IntegerSchluesselAUDITLOG = 1;
    }
};

TEST_F(Zaehlregel, KontoansichtBerichteUndVortragZaehlenDieselbenBuchungen)
{
    // Worked: 1000 + 200 = 1200; the pair 12/13 adds +50 and -50, nothing either way, and the
    // -1339,94 of key 14 is left out.
    const Money gezeigt = *Money::parse(QStringLiteral("1200"));

    // the booking tab's total over the account view
    ASSERT_TRUE(kontoansicht::kontoansichtLaden(*dc, k).ok());
    ASSERT_TRUE(kontoansicht::laufendeSalden(*dc, k).ok());
    EXPECT_EQ(k.FloatFinKoTot, gezeigt);

    // the financial journal's closing balance and the asset statement's rows
    ASSERT_TRUE(berichte::Eroeffnung_und_Schlussbestaende_berechnen(*dc, k, 110, {QDate(2023, 2, 1), QDate(2023, 12, 31)}).ok);
    // DISTINCT gives one row only if every row carries the same closing balance.
    EXPECT_EQ(wert(QStringLiteral("SELECT DISTINCT TOT_TOTAL FROM QORXQ_BUCHUNGEN WHERE JAHR = 2023 AND TOT_TOTAL IS NOT NULL")),
              QStringLiteral("1200,00"));
    ASSERT_TRUE(berichte::VermoegenLaden(*dc, k).ok);
    Money vermoegen;
    for (dc->Query_BUCHUNGEN.first(); !dc->Query_BUCHUNGEN.eof(); dc->Query_BUCHUNGEN.next())
        vermoegen += dc->Query_BUCHUNGENBETRAG->asMoney();
    EXPECT_EQ(vermoegen, gezeigt);

    // the carry-over into the next year
    ASSERT_TRUE(bestand::Bestanduebernahme(*dc, k, 2024).ok());
    EXPECT_EQ(wert(QStringLiteral("SELECT BETRAG FROM QORXQ_BUCHUNGEN WHERE JAHR = 2024 AND FINANZKONTONUMMER = 110 "
                                  "AND GEGENKONTONUMMER = 999")),
              QStringLiteral("1200,00"));
    // The carry-over and the reports must have run without showing any message.
    EXPECT_TRUE(meldungen->shown.empty()) << meldungen->lastText().toStdString();
}

} // namespace
