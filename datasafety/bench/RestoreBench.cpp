// Restoring a year of 20,000 bookings into a club that does not hold it (read and checked,
// written, transfers paired, in one transaction), beside a bare bulk insert of the same rows
// through the engine's interface into a year just as empty.
#include "Bestand.h"
#include "core/format/Sicherungsdatei.h"
#include "datasafety/Datensicherung.h"
#include "datasafety/Ruecksicherung.h"
#include "platform/ui/Meldungen.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kJahr = 2023;
constexpr int kBuchungen = 20000;

struct Vorrat {
    // A single year, 2023, of 20,000 bookings.
    bestand::Bestand b{kJahr, 1, kBuchungen};
    // Members are initialised in declaration order, so b and its folder exist when this path is
    // built.
    QString datei = b.ordner.filePath(QStringLiteral("Sicherung.XQS"));
    QString fehler;

    Vorrat()
    {
        // A failed Bestand is carried over, and no backup is attempted.
        fehler = b.fehler;
        if (!fehler.isEmpty())
            return;
        // The backup is made once, here; every pass of both benchmarks reads this same file.
        Ergebnis e = datensicherung::Datensichern(*b.dc, b.k);
        if (e)
            e = datensicherung::Dateikopieren(b.k, datei);
        if (!e)
            fehler = e.meldung();
    }

    QString jahrLeeren(int jahr);
};

// Removes a year before each pass, so that both passes write into a year the club does not
// hold; the engine's clean-up of the removed rows happens here too, outside the timing.
QString Vorrat::jahrLeeren(int jahr)
{
    db::Query& h = b.dc->Query_Help;
    // Only the rows of the given year are removed from each table; other years stay.
    for (const char* t : {"QORXQ_KONTENPLAN_LIVE", "QORXQ_BUCHUNGEN", "QORXQ_AUDITLOG"}) {
        h.close();
        if (!h.execSQL(QStringLiteral("DELETE FROM %1 WHERE JAHR = %2").arg(QLatin1String(t)).arg(jahr)))
            return h.lastError();
        h.close();
        if (!h.open(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))))
            return h.lastError();
    }
    // The query is left closed for the next user.
    h.close();
    return QString();
}

Vorrat& vorrat()
{
    // Built on first use and shared, so the bare pass runs on the database the program pass left,
    // with 2023 restored.
    static Vorrat v;
    return v;
}

void program(benchmark::State& state)
{
    Vorrat& v = vorrat();
    if (!v.fehler.isEmpty()) {
        state.SkipWithError(v.fehler.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // Emptying the year is excluded from the timing.
        state.PauseTiming();
        const QString fehler = v.jahrLeeren(kJahr);
        if (!fehler.isEmpty()) {
            state.SkipWithError(fehler.toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        // Restores 2023 from the backup file into the club, which no longer holds that year.
        const Ergebnis e = datensicherung::Datenherstellen(*v.b.dc, v.b.k, v.datei, kJahr);
        if (!e) {
            state.SkipWithError(e.meldung().toStdString().c_str());
            return;
        }
    }
    // For example, 5 iterations × 20,000 = 100,000 bookings.
    state.SetItemsProcessed(state.iterations() * kBuchungen);
}

// The rows the restore writes, with keys of their own, into another year.
void bare(benchmark::State& state)
{
    Vorrat& v = vorrat();
    if (!v.fehler.isEmpty()) {
        state.SkipWithError(v.fehler.toStdString().c_str());
        return;
    }
    // The year is read from the file once, outside the timed loop.
    const sicherung::GelesenesJahr j = sicherung::leseJahrAusDatei(v.datei, v.b.k.StringAktVereinsNummer, kJahr);
    if (!j.daten) {
        state.SkipWithError(j.meldung.toStdString().c_str());
        return;
    }
    const QString verein = v.b.k.StringAktVereinsNummer;
    // The bare rows go to 2050 so that they never touch the restored 2023.
    constexpr int kZieljahr = 2050;
    // Turns an empty optional into NULL.
    auto wert = [](const auto& o) { return o ? db::Value(*o) : db::Value(); };
    std::vector<bestand::Zeile> konten, buchungen;
    // Keys start at 10,000,000, above the keys the Bestand inserted; accounts and bookings share
    // one counter, and every pass reuses the same keys because the year is emptied first.
    int schluessel = 10'000'000;
    for (const auto& z : j.daten->jahr.kontenplan)
        konten.push_back({qint64(schluessel++), verein, qint64(kZieljahr), qint64(z.KONTONUMMER), z.KONTENBEZEICHNUNG,
                          z.VEREINSBEREICH_LANG, z.VEREINSBEREICH_KURZ, z.ANZAHL_BEREICHE, z.STATUS, z.ANGELEGT_VON,
                          wert(z.ANGELEGT_DATUM), wert(z.ANGELEGT_ZEIT), z.GEAENDERT_VON, wert(z.GEAENDERT_DATUM),
                          wert(z.GEAENDERT_ZEIT)});
    for (const auto& z : j.daten->jahr.buchungen)
        buchungen.push_back({qint64(schluessel++), verein, qint64(kZieljahr), qint64(z.BELEGNUMMER), z.DATUM, z.BETRAG,
                             z.BEMERKUNG, qint64(z.FINANZKONTONUMMER), z.FINANZKONTO_BEZEICHNUNG, qint64(z.GEGENKONTONUMMER),
                             z.GEGENKONTOBEZEICHNUNG, double(z.I_ANTEIL.alsFloat()), z.I_BETRAG, double(z.W_ANTEIL.alsFloat()),
                             z.W_BETRAG, double(z.Z_ANTEIL.alsFloat()), z.Z_BETRAG, double(z.V_ANTEIL.alsFloat()), z.V_BETRAG,
                             qint64(z.FINGEGENKTO), z.ANGELEGT_VON, wert(z.ANGELEGT_DATUM), wert(z.ANGELEGT_ZEIT),
                             z.GEAENDERT_VON, wert(z.GEAENDERT_DATUM), wert(z.GEAENDERT_ZEIT), z.FESTGESCHRIEBEN_VON,
                             wert(z.FESTGESCHRIEBEN_DATUM), wert(z.FESTGESCHRIEBEN_ZEIT),
                             z.STORNOSCHLUESSEL ? db::Value(qint64(*z.STORNOSCHLUESSEL)) : db::Value()});
    Firebird::IAttachment* att = v.b.dc->FDConnection_QORXQ.impl().att;
    for (auto _ : state) {
        state.PauseTiming();
        // The first pass finds 2050 empty; later passes remove the previous pass's rows.
        const QString geleert = v.jahrLeeren(kZieljahr);
        if (!geleert.isEmpty()) {
            state.SkipWithError(geleert.toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        QString fehler;
        // Each roheinfuegen call commits its own transaction, so a bare pass uses two.
        if (!bestand::roheinfuegen(att, QStringLiteral("QORXQ_KONTENPLAN_LIVE"), bestand::kKontenspalten, konten, &fehler)
            || !bestand::roheinfuegen(att, QStringLiteral("QORXQ_BUCHUNGEN"), bestand::kBuchungsspalten, buchungen, &fehler)) {
            state.SkipWithError(fehler.toStdString().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBuchungen);
}

} // namespace

// Five fixed iterations, reporting both wall-clock and process CPU time.
BENCHMARK(program)->Name("restore_year_20000/program")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);
BENCHMARK(bare)->Name("restore_year_20000/bare")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    // The application object exists before any benchmark builds the shared data set.
    QCoreApplication app(argc, argv);
    ui::ScriptedMessages stumm; // the query layer's own reports go nowhere
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
