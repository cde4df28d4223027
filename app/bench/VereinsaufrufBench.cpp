// The load of a club with 200,000 bookings in its year (ten financial accounts of 20,000), as
// the main window does it after the club choice, beside a bare SELECT of those bookings into
// memory through the engine's interface. The club has been loaded once before, so a load finds
// every account name and running balance current; the growth of the database file per load is
// a counter.
#include "app/Unit_Master.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "platform/db/ConnectionImpl.h"
#include "platform/ui/Meldungen.h"
#include "tests/support/RoheLesung.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ibase.h>
#include <memory>

namespace {

// The number of rows fuellen writes; roh fails unless it reads exactly this many.
constexpr int kBuchungen = 200000;

// Builds the whole test club once. fehler is non-empty when any step failed, and both benchmarks
// then skip. dir is declared before the constructor body runs, so it exists when the paths below
// are built.
struct Verein {
    Kontext k;
    QTemporaryDir dir;
    TForm_Master* master = nullptr;
    QString fehler;

    Verein()
    {
        k.StringDatenbank = dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // The database file and the data folder both live in the temporary directory, which is
        // removed together with the Verein.
        qputenv("QOR_XQ_DATA_DIR", dir.path().toLocal8Bit());
        if (!testdb::copyEmptyDatabase(k.StringDatenbank)) {
            fehler = QStringLiteral("no database");
            return;
        }
        // Sets the global data module, through which fuellen and the windows reach the database.
        Form_DataCon = new TForm_DataCon(k);
        Form_DataCon->Datenbankeinrichten_Schluessellesen();
        // This flag being set after the key read is taken to mean the database did not open.
        if (k.BooleanDatenbanktreiberNachinstallieren) {
            fehler = QStringLiteral("the database did not open");
            return;
        }
        if (!fuellen())
            return;
        k.StringVorgerigeVersion = QStringLiteral("3570");
        Form_System_Wirtschaftsjahr = new TForm_System_Wirtschaftsjahr(*Form_DataCon, k);
        master = new TForm_Master(*Form_DataCon, k);
        Form_System_Geduld = new TForm_System_Geduld(master);
        master->resize(1280, 800);
        // the first load writes the running balances of the account; later loads find them current
        ui::ScriptedMessages meldungen;
        laden();
        if (!meldungen->shown.empty())
            fehler = meldungen->lastText();
    }

    // The main window goes first, while the data module it holds still exists. Only the global of
    // Form_System_Geduld is cleared here.
    ~Verein()
    {
        delete master;
        Form_System_Geduld = nullptr;
        delete Form_System_Wirtschaftsjahr;
        Form_System_Wirtschaftsjahr = nullptr;
        delete Form_DataCon;
        Form_DataCon = nullptr;
    }

    // What the club choice leaves in the working context, then the load.
    void laden()
    {
        // Sets every field the club choice would set before Verein_aufrufen. It runs on each
        // iteration, so every load starts from the same context.
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.StringAktVereinsname = QStringLiteral("Sportverein");
        k.StringAktSort = Sortierungen::Standard;
        k.IntegerAktJahr = 2024;
        k.IntegerAktFinKto = 100;
        k.StringBenutzerName = QStringLiteral("Kassenwart");
        master->Verein_aufrufen();
    }

    // Chart and bookings are made inside the engine, which is many times faster than the layer.
    bool fuellen()
    {
        Firebird::IAttachment* att = Form_DataCon->FDConnection_QORXQ.impl().att;
        QString error;
        // All three statements share one transaction. The && chain stops at the first failure, and
        // the whole transaction is then rolled back.
        Firebird::ITransaction* tx = db::engine::startTransaction(att, false, &error);
        const QString club = QStringLiteral(
            "INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, AKT_FINKO, AKT_SORT) "
            "VALUES ('123456', '', '0', 'Sportverein', 2024, 100, 'DATUM, BELEGNUMMER, SCHLUESSEL')");
        const QString chart = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; BEGIN "
            "WHILE (I < 61) DO BEGIN "
            "K = CASE WHEN I < 10 THEN 100 + I WHEN I < 60 THEN 190 + I ELSE 999 END; "
            "INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, KONTENBEZEICHNUNG, "
            "VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, STATUS, GEAENDERT_VON) VALUES (:I + 1, '123456', 2024, :K, "
            "'Konto ' || :K, CASE WHEN :K < 200 THEN 'F' WHEN :K = 999 THEN 'S' ELSE 'I' END, '2', "
            "CASE WHEN :K < 200 THEN 'eröffnet' END, 'Januar'); "
            "I = I + 1; END END");
        const QString bookings = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE F INTEGER; DECLARE G INTEGER; DECLARE B DECIMAL(14,4); BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "F = 100 + MOD(I, 10); G = 200 + MOD(I, 50); "
            "B = (MOD(I * 37, 10000) + 1) / 100.0 * CASE WHEN MOD(I, 3) = 0 THEN 2 ELSE -1 END; "
            "INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, BEMERKUNG, FINANZKONTONUMMER, "
            "FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, I_ANTEIL, W_ANTEIL, FINGEGENKTO, ANGELEGT_VON, "
            "ANGELEGT_DATUM, ANGELEGT_ZEIT, BETRAG, I_BETRAG, W_BETRAG) VALUES (:I + 1, 2024, '123456', :I / 10 + 1, "
            "DATEADD(DAY, MOD(:I / 10, 366), DATE '2024-01-01'), 'Buchung Nr. ' || :I, :F, 'Konto ' || :F, :G, "
            "'Konto ' || :G, 50, 50, 0, 'Kassenwart', DATE '2024-01-02', TIME '10:15:00', :B, :B / 2, :B - :B / 2); "
            "I = I + 1; END END").arg(kBuchungen);
        bool ok = tx && db::engine::executeImmediate(att, tx, club, &error) && db::engine::executeImmediate(att, tx, chart, &error)
                  && db::engine::executeImmediate(att, tx, bookings, &error) && db::engine::commit(tx, &error);
        if (!ok) {
            db::engine::rollback(tx);
            fehler = error;
            return false;
        }
        // The next free keys: the bookings used keys 1 to kBuchungen and the chart used keys 1 to
        // 61.
        k.IntegerSchluesselBuchungen = kBuchungen + 1;
        k.IntegerSchluesselKONTENPLAN_LIVE = 62;
        return true;
    }
};

// Created on first use and shared by both benchmarks. main resets it while the QApplication still
// exists.
std::unique_ptr<Verein> g_verein;

Verein& verein()
{
    if (!g_verein)
        g_verein = std::make_unique<Verein>();
    return *g_verein;
}

void programm(benchmark::State& state)
{
    Verein& v = verein();
    if (!v.fehler.isEmpty()) {
        state.SkipWithError(v.fehler.toStdString().c_str());
        return;
    }
    ui::ScriptedMessages meldungen;
    // The file size before the loop; its growth is divided by the iteration count to give the
    // growth per load.
    const qint64 vorher = QFileInfo(v.k.StringDatenbank).size();
    for (auto _ : state)
        v.laden();
    if (!meldungen->shown.empty())
        state.SkipWithError(meldungen->lastText().toStdString().c_str());
    else if (v.k.IntegerAktFinKto != 100 || v.master->windowTitle().indexOf(QStringLiteral("Sportverein")) < 0)
        state.SkipWithError("the club was not loaded");
    state.counters["file_growth_MB_per_load"] =
        double(QFileInfo(v.k.StringDatenbank).size() - vorher) / (1024.0 * 1024.0) / double(state.iterations());
}

// Every booking of the club and year, prepared and fetched through the engine's interface, each
// row's message copied into memory.
void roh(benchmark::State& state)
{
    Verein& v = verein();
    if (!v.fehler.isEmpty()) {
        state.SkipWithError(v.fehler.toStdString().c_str());
        return;
    }
    const char* sql = "SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = '123456' AND JAHR = 2024";
    std::size_t zeilen = 0;
    for (auto _ : state)
        zeilen = testdb::rohLesen(Form_DataCon->FDConnection_QORXQ, sql, std::size_t(kBuchungen) + 100);
    // A row count other than kBuchungen marks the run as failed.
    if (zeilen != std::size_t(kBuchungen))
        state.SkipWithError("not every row was read");
    state.SetItemsProcessed(state.iterations() * kBuchungen);
}

} // namespace

BENCHMARK(programm)->Name("club_load_200000/program")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(roh)->Name("club_load_200000/bare")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Must be set before the QApplication is created, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the Verein and its windows here, while app still exists, instead of at static
    // destruction.
    g_verein.reset();
    return 0;
}
