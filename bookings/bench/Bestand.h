// Benchmark support: the large booking stock the booking benchmarks run on.
#pragma once

// A club whose financial account 100 holds 20,000 bookings of one year with current running
// balances, and the booking frame showing them, for the booking benchmarks.
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "bookings/tests/Rahmensicht.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui_db/GridLink.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <memory>

// The row count the stock is built with. The checks after the build and in the benchmarks compare
// the grid against this number.
constexpr int kZeilen = 20000;

// Each member is built in order by the constructor. A non-empty fehler means the build stopped
// there and the later members are not usable.
struct Bestand {
    Kontext k;
    QTemporaryDir dir;
    std::unique_ptr<TForm_DataCon> dc;
    std::unique_ptr<TForm_Buchung_Frame_Haupt> rahmen;
    Rahmensicht sicht;
    QString fehler;

    Bestand()
    {
        k.StringDatenbank = dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // The stock is built on a fresh copy of the empty database in the temporary directory, so
        // runs never share data.
        if (!testdb::copyEmptyDatabase(k.StringDatenbank)) {
            fehler = QStringLiteral("no database");
            return;
        }
        dc = std::make_unique<TForm_DataCon>(k);
        // Code that reaches the connection through the global Form_DataCon finds this instance.
        Form_DataCon = dc.get();
        dc->Datenbankeinrichten_Schluessellesen();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.IntegerAktJahr = 2024;
        k.IntegerAktFinKto = 100;
        k.StringAktFinKtoBez = QStringLiteral("Girokonto");
        k.StringAktSort = Sortierungen::Datum;
        k.BooelanVierBereiche = true;
        k.WirtschaftsJahresbegin = QDate(2024, 1, 1);
        k.WirtschaftsJahresende = QDate(2024, 12, 31);

        db::Query& q = dc->Query_BUCHUNGEN;
        // The append loop below needs the query open on this table, so a failed open stops the
        // build.
        if (!q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL < 0"))) {
            fehler = q.lastError();
            return;
        }
        // rows in the view's order with their running balances, as a database at rest has them
        Money saldo;
        for (int i = 0; i < kZeilen; ++i) {
            q.append();
            // Every third booking is positive and doubled, the rest are negative. For example, i=0
            // gives 2 cents, i=1 gives -38 cents and i=3 gives 224 cents. The magnitude before the
            // factor lies between 1 and 10000 cents.
            const Money betrag = Money::fromCents((i % 3 ? -1 : 2) * (i * 37 % 10000 + 1));
            dc->Query_BUCHUNGENBELEGNUMMER->setInteger(i + 1);
            // i*365/kZeilen climbs from 0 to 364, so dates run from 1 January to 30 December 2024
            // and never go backwards as i grows.
            dc->Query_BUCHUNGENDATUM->setDate(QDate(2024, 1, 1).addDays(i * 365 / kZeilen));
            dc->Query_BUCHUNGENBEMERKUNG->setString(QStringLiteral("Buchung Nr. %1").arg(i));
            dc->Query_BUCHUNGENFINANZKONTONUMMER->setInteger(100);
            dc->Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG->setString(QStringLiteral("Girokonto"));
            dc->Query_BUCHUNGENGEGENKONTONUMMER->setInteger(200 + i % 50);
            dc->Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->setString(QStringLiteral("Mitgliedsbeiträge"));
            dc->Query_BUCHUNGENBETRAG->setMoney(betrag);
            saldo += betrag;
            // The balance accumulates in append order. Since dates and Belegnummer both only grow
            // with i, this matches the view's date order.
            dc->Query_BUCHUNGENTOT_LINE->setMoney(saldo);
            dc->Query_BUCHUNGENI_ANTEIL->setInteger(50);
            dc->Query_BUCHUNGENW_ANTEIL->setInteger(50);
            dc->Query_BUCHUNGENI_BETRAG->setMoney(betrag.mulDivToCents(50, 100));
            dc->Query_BUCHUNGENW_BETRAG->setMoney(betrag - betrag.mulDivToCents(50, 100));
            if (!q.post()) {
                fehler = q.lastError();
                return;
            }
        }
        // A return value other than 0 is treated as failure.
        if (q.applyUpdates(0) != 0) {
            fehler = q.lastError();
            return;
        }
        q.close();
        db::Query& h = dc->Query_Help;
        // The three accounts are the chart of accounts for the club and year set above. Account
        // 100 is the financial account whose bookings the frame shows.
        for (const char* konto : {"(1, '123456', 2024, 100, 'Girokonto', 'F', '4', 'eröffnet')",
                                  "(2, '123456', 2024, 650, 'Bürobedarf', 'A', '4', NULL)",
                                  "(3, '123456', 2024, 999, 'Kontoeröffnung', 'S', '4', NULL)"}) {
            // Closed before each insert, so execSQL runs on a query that is not open.
            h.close();
            if (!h.execSQL(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                          "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS) VALUES ")
                           + QString::fromUtf8(konto))) {
                fehler = h.lastError();
                return;
            }
        }
        rahmen = std::make_unique<TForm_Buchung_Frame_Haupt>(*dc, k);
        sicht = Rahmensicht(rahmen.get());
        rahmen->resize(1280, 700);
        rahmen->PrepareScreen();
        rahmen->FinanzkontoWechseln();
        // The grid must show all kZeilen rows before any benchmark trusts the stock.
        if (sicht.LinkGridTo1Buchungen->rowCount() != kZeilen)
            fehler = QStringLiteral("the grid does not show every row");
    }

    ~Bestand()
    {
        // The frame goes first, while Form_DataCon still points to the live connection. The global
        // is then cleared so it does not dangle once dc is destroyed.
        rahmen.reset();
        Form_DataCon = nullptr;
    }
};

// Made once, inside the application, and gone before it.
inline std::unique_ptr<Bestand> g_bestand;

// The first call builds the stock and later calls return the same one, so all benchmarks share one
// build.
inline Bestand& bestand()
{
    if (!g_bestand)
        g_bestand = std::make_unique<Bestand>();
    return *g_bestand;
}
