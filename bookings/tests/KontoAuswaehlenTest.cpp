/*
 * Drives the account picker through each of its buttons over a small chart: 102 is opened, 104 and
 * 150 are not, and 200 and 999 are ledger accounts. Each case seeds the hand-over fields in k,
 * shows the picker, moves the chart query onto one account and calls one button. It then checks
 * the token left in k.StringAbbruchSteuerung, the messages shown, the handed-over number and name,
 * and whether the picker stays visible. It also checks that closing the picker leaves the chart
 * query open while its grid link is closed.
 */
#include "bookings/tests/KontenFixture.h"

#include "bookings/Unit_Buchung_Konto_Auswaehlen.h"
#include "core/Steuerung.h"
#include "platform/ui_db/GridLink.h"

#include <QTableView>

namespace {

// The exact text the picker must show when a financial account that is not opened is taken over,
// 104 below; the \r\r pairs are part of the comparison.
const QString nichtEroeffnet = QStringLiteral(
    "Beim ausgewählten Konto handelt es sich um ein Finanzkonto, das noch nicht eröffnet ist.\r\rKlicken Sie auf den Button "
    "\"Finanzkonto eröffnen\" um den Eröffnungsbestand des Kontos festzulegen.\r\rDanach kann das Konto bebucht werden.");
// Expected when the open button is used on an account that is not a financial account, 200 in the
// cases below.
const QString keinFinanzkonto =
    QStringLiteral("Das aufgerufene Konto kann nicht eröffnet werden, da es sich um kein Finanzkonto handelt");
// Expected when the open button is used on an account that is already opened, 102 in the cases
// below.
const QString schonEroeffnet = QStringLiteral(
    "Das aufgerufene Konto kann nicht eröffnet werden, da es bereits eröffnet ist.\r\rWenn Sie den Eröffnungsbetrag anpassen "
    "möchten, rufen Sie das Finanzkonto auf und klicken Sie im Buchungsrollbalken auf die Eröffnungsbuchung (erste Buchung ganz "
    "oben) und wählen Sie anschließend den Punkt \"Buchung ändern\" bzw. \"Buchung stornieren\".");

// The picker over the chart as the booking frame loads it for account 101: 102 opened, 104 and
// 150 not, the ledger account 200 and 999.
class KontoAuswaehlen : public KontenFixture {
protected:
    // The picker under test, built on the fixture's data context and k only after the chart query
    // has been positioned.
    std::unique_ptr<TForm_Buchung_Konto_Auswaehlen> w;

    void SetUp() override
    {
        KontenFixture::SetUp();
        // Adds account 999, which the status updates leave alone because it is not below 200.
        konto(6, 2024, 999, "Kontoeröffnung");
        // Order matters: every account below 200 is first marked not opened, then 101 and 102 are
        // set back to opened, so 104 and 150 end up closed while 200 and 999 keep their status.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'nicht eröffnet' WHERE KONTONUMMER < 200")));
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'eröffnet' WHERE KONTONUMMER IN (101, 102)")));
        db::Query& q = dc->Query_KONTENPLAN_LIVE;
        q.close();
        // Reloaded the way the booking frame holds it for account 101, without 101 itself, and
        // left on its last row so the test can see show() move it to the first.
        ASSERT_TRUE(q.open(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER <> 101 ORDER BY KONTONUMMER")));
        q.last();
        w = std::make_unique<TForm_Buchung_Konto_Auswaehlen>(*dc, k);
    }
    void TearDown() override
    {
        w.reset();
        KontenFixture::TearDown();
    }
};

TEST_F(KontoAuswaehlen, EachButtonLeavesItsTokenOrItsMessage)
{
    using F = TForm_Buchung_Konto_Auswaehlen;
    const struct {
        int konto;
        void (F::*knopf)();
        QString token; // the seed when the picker stays open
        // Expected message texts in order; empty when the button must show none.
        QStringList meldungen;
    } faelle[] = {
        {200, &F::CornerButtonKtoUebernehmenClick, Token::Konto_Auswaelen_Kto_Uebernahme, {}},
        {999, &F::CornerButtonKtoUebernehmenClick, Token::Konto_Auswaelen_Kto_Uebernahme, {}},
        {102, &F::CornerButtonKtoUebernehmenClick, Token::Konto_Auswaelen_Kto_Uebernahme, {}},
        {104, &F::CornerButtonKtoUebernehmenClick, Token::Konto_Auswaelen, {nichtEroeffnet}},
        {104, &F::CornerButtonFinKtoEroeffnenClick, Token::Konto_Auswaelen_Kto_Eroeffnen, {}},
        {200, &F::CornerButtonFinKtoEroeffnenClick, Token::Konto_Auswaelen, {keinFinanzkonto}},
        {102, &F::CornerButtonFinKtoEroeffnenClick, Token::Konto_Auswaelen, {schonEroeffnet}},
        {200, &F::CornerButtonKontenVerwaltenClick, Token::Kontenplan_verwalten, {}},
        {200, &F::CornerButtonDruckenClick, Token::Kontenplan_anzeigen, {}},
        {200, &F::CornerButtonAbbrechenClick, Token::Konto_Auswaelen_Abbrechen, {}},
        {200, &F::reject, Token::Konto_Auswaelen_Abbrechen, {}},
    };
    // Each case starts from the same seed: no handed-over account and the token that means the
    // picker stays open, so a button that writes nothing leaves exactly that token.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.konto);
        SCOPED_TRACE(f.token.toStdString());
        meldungen->clear();
        k.IntegerUebergabeKto = 0;
        k.StringAbbruchSteuerung = Token::Konto_Auswaelen;
        w->show();
        EXPECT_EQ(dc->Query_KONTENPLAN_LIVE.recNo(), 1); // opens on the first row
        // show() alone must not change the token.
        EXPECT_EQ(k.StringAbbruchSteuerung, Token::Konto_Auswaelen);
        // The buttons act on the current row, so the chart query is moved onto the case's account
        // first.
        ASSERT_TRUE(dc->Query_KONTENPLAN_LIVE.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(f.konto))}));
        (w.get()->*f.knopf)();
        EXPECT_EQ(k.StringAbbruchSteuerung, f.token);
        EXPECT_EQ(meldungen->texts(), f.meldungen);
        // Only taking over and opening hand the account on; every other outcome must leave the
        // number at the seeded 0.
        const bool uebergeben = f.token == Token::Konto_Auswaelen_Kto_Uebernahme || f.token == Token::Konto_Auswaelen_Kto_Eroeffnen;
        EXPECT_EQ(k.IntegerUebergabeKto, uebergeben ? f.konto : 0);
        if (uebergeben) {
            // The handed-over name must equal the chart's KONTENBEZEICHNUNG for that number.
            EXPECT_EQ(k.StringUebergabeKtoBezeichnung,
                      wert(QStringLiteral("SELECT KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE WHERE KONTONUMMER = %1").arg(f.konto)));
        }
        // Only a case that showed a message keeps the picker open, such as taking over 104; it is
        // rejected here, after its token has been checked, so the next case starts closed.
        EXPECT_EQ(w->isVisible(), f.token == Token::Konto_Auswaelen);
        if (w->isVisible())
            w->reject();
        // the chart stays loaded for the booking frame
        EXPECT_TRUE(dc->Query_KONTENPLAN_LIVE.active());
        // Closing the picker shuts its grid link but not the chart query underneath.
        EXPECT_FALSE(w->LinkGridToDataSource_Konten->active());
    }
}

} // namespace
