// The data module's repair of the transfer pairs on a database of about 100,000 transfer rows.
#include "../tests/UmbuchungenQuadratisch.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A database with the transfer rows of umbuchungsBestand (about 100,000 rows), every
// pairing cleared so that the repair has to write each row.
struct Bestand {
    Kontext k;
    QTemporaryDir dir;
    std::unique_ptr<TForm_DataCon> dc;
    std::vector<Umbuchungszeile> zeilen;
    QString fehler; // why the rows could not be written

    explicit Bestand(int paare)
    {
        k.StringDatenbank = dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        testdb::copyEmptyDatabase(k.StringDatenbank);
        dc = std::make_unique<TForm_DataCon>(k);
        Form_DataCon = dc.get();
        dc->Datenbankeinrichten_Schluessellesen();
        zeilen = umbuchungsBestand(paare, 3);
        db::Query& q = dc->Query_BUCHUNGEN;
        if (!q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"))) {
            fehler = q.lastError();
            return;
        }
        dc->BuchungenStempelAn(false);
        for (const auto& z : zeilen) {
            q.append();
            dc->Query_BUCHUNGENSCHLUESSEL->setInteger(z.schluessel);
            dc->Query_BUCHUNGENJAHR->setInteger(2024);
            dc->Query_BUCHUNGENVEREINSNUMMER->setString(z.vereinsnummer);
            dc->Query_BUCHUNGENDATUM->setDate(z.datum);
            dc->Query_BUCHUNGENBEMERKUNG->setString(z.bemerkung);
            dc->Query_BUCHUNGENBETRAG->setMoney(Money::fromCents(z.betragCent));
            dc->Query_BUCHUNGENFINANZKONTONUMMER->setInteger(z.finanzkonto);
            dc->Query_BUCHUNGENGEGENKONTONUMMER->setInteger(z.gegenkonto);
            if (z.storniert)
                dc->Query_BUCHUNGENSTORNOSCHLUESSEL->setInteger(z.schluessel);
            if (!q.post()) {
                fehler = q.lastError();
                return;
            }
        }
        if (q.applyUpdates(0) != 0)
            fehler = q.lastError();
        q.close();
        dc->BuchungenStempelAn(true);
    }

    std::vector<int> paarungInDb()
    {
        std::vector<int> out;
        db::Query& q = dc->Query_Help;
        if (!q.open(QStringLiteral("SELECT FINGEGENKTO FROM QORXQ_BUCHUNGEN ORDER BY SCHLUESSEL")))
            return out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldAt(0).asInteger());
        q.close();
        return out;
    }
};

void BM_UmbuchungsreparaturDb(benchmark::State& state)
{
    ui::ScriptedMessages meldungen;
    Bestand b(int(state.range(0)) / 2);
    if (!b.fehler.isEmpty()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // a read over all rows clears the old record versions, as a database at rest has them
        if (!b.dc->Query_Help.execSQL(QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FINGEGENKTO = NULL"))
            || !b.dc->Query_Help.open(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE FINGEGENKTO IS NULL"))) {
            state.SkipWithError(b.dc->Query_Help.lastError().toStdString().c_str());
            return;
        }
        b.dc->Query_Help.close();
        state.ResumeTiming();
        if (!b.dc->Finanzkontenumbuchungenkorregieren())
            state.SkipWithError("repair failed");
    }
    // what the database holds is the pairing of the indexed walk, which the pairing benchmark
    // compares with the direct walk
    if (umbuchungenPaaren(b.zeilen) != b.paarungInDb())
        state.SkipWithError("database pairing differs from the indexed pairing");
    state.counters["rows"] = double(b.zeilen.size());
    Form_DataCon = nullptr;
}
BENCHMARK(BM_UmbuchungsreparaturDb)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
