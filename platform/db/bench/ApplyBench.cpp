// 10,000 booking rows with all 46 columns: appended to a query and applied through the layer,
// beside the same rows inserted with one prepared INSERT in one transaction through the
// engine's interface. Each run writes into a fresh copy of the empty database. The heap bytes
// a cached booking row costs are counters: of the rows read back by open, and of the appended rows.
#include "platform/db/ConnectionImpl.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ibase.h>
#include <malloc.h>

using db::FieldType;

namespace {

constexpr int kRows = 10000;

// The money columns are appended after the other columns in this order. rowValues leaves the first
// of them NULL and gives the m-th the row's amount divided by m.
const char* const kMoney[] = {"VERSION", "BETRAG", "BETRAG_EINNAHMEN", "BETRAG_AUSGABEN", "I_BETRAG", "I_BETRAG_EINNAHMEN",
                              "I_BETRAG_AUSGABEN", "V_BETRAG", "V_BETRAG_EINNAHMEN", "V_BETRAG_AUSGABEN", "W_BETRAG",
                              "W_BETRAG_EINNAHMEN", "W_BETRAG_AUSGABEN", "Z_BETRAG", "Z_BETRAG_EINNAHMEN", "Z_BETRAG_AUSGABEN",
                              "TOT_LINE", "TOT_TOTAL", "BETRAG_UMBUCHUNG", "BETRAG_EROEFFNUNG", "BETRAG_ZUWACHS"};

// Gives the columns in table order. layer binds each row's values by this position through
// fieldAt, and bare builds its INSERT column list in the same order, so these 25 columns plus the
// 21 money columns must line up with the 46 values of each row.
std::vector<db::FieldDef> bookingFields()
{
    std::vector<db::FieldDef> d = {
        {"SCHLUESSEL", FieldType::Integer, 0, true}, {"JAHR", FieldType::Integer}, {"VEREINSNUMMER", FieldType::String, 10},
        {"BELEGNUMMER", FieldType::Integer}, {"DATUM", FieldType::Date}, {"BEMERKUNG", FieldType::FixedChar, 30},
        {"FINANZKONTONUMMER", FieldType::Integer}, {"FINANZKONTO_BEZEICHNUNG", FieldType::String, 30},
        {"GEGENKONTONUMMER", FieldType::Integer}, {"GEGENKONTOBEZEICHNUNG", FieldType::String, 30},
        {"I_ANTEIL", FieldType::Single}, {"W_ANTEIL", FieldType::Single}, {"Z_ANTEIL", FieldType::Single},
        {"V_ANTEIL", FieldType::Single}, {"FINGEGENKTO", FieldType::Integer}, {"ANGELEGT_VON", FieldType::String, 50},
        {"ANGELEGT_DATUM", FieldType::Date}, {"ANGELEGT_ZEIT", FieldType::Time}, {"GEAENDERT_VON", FieldType::String, 50},
        {"GEAENDERT_DATUM", FieldType::Date}, {"GEAENDERT_ZEIT", FieldType::Time}, {"FESTGESCHRIEBEN_VON", FieldType::String, 50},
        {"FESTGESCHRIEBEN_DATUM", FieldType::Date}, {"FESTGESCHRIEBEN_ZEIT", FieldType::Time},
        {"STORNOSCHLUESSEL", FieldType::Integer}};
    for (const char* m : kMoney)
        d.push_back({m, FieldType::Money});
    return d;
}

// The values of row i, in column order; empty stays NULL.
std::vector<db::Value> rowValues(int i)
{
    // Days cycle through 365 days from the first of January 2024: row 400 gets 400 % 365 = 35 days
    // later, the fifth of February.
    const QDate day = QDate(2024, 1, 1).addDays(i % 365);
    // Signs alternate with the row's parity and sizes stay within 1 to 100000 cents: row 3 gives
    // -(3 * 37 % 100000 + 1) = -112 cents, row 0 gives +1 cent.
    const Money amount = Money::fromCents((i % 2 ? -1 : 1) * (i * 37 % 100000 + 1));
    // SCHLUESSEL is i + 1, so keys 1 to 10000 never repeat in the empty table. The last seven
    // entries (the GEAENDERT and FESTGESCHRIEBEN columns and STORNOSCHLUESSEL) stay NULL.
    std::vector<db::Value> v = {qint64(i + 1), qint64(2024), QStringLiteral("123456"), qint64(i), day,
                                QStringLiteral("Buchung Nr. %1 Müller").arg(i), qint64(100), QStringLiteral("Kasse"),
                                qint64(200 + i % 50), QStringLiteral("Mitgliedsbeiträge"), 50.0, 50.0, 0.0, 0.0, qint64(0),
                                QStringLiteral("Kassenwart"), day, QTime(10, 15, 0), db::Value(), db::Value(), db::Value(),
                                db::Value(), db::Value(), db::Value(), db::Value()};
    v.emplace_back(); // the first money column stays empty
    // Uses integer division of the raw scaled value, so each money column differs and remainders
    // are truncated toward zero.
    for (std::size_t m = 1; m < std::size(kMoney); ++m)
        v.emplace_back(Money::fromRaw(amount.raw() / qint64(m)));
    return v;
}

// Heap bytes in use, the large blocks malloc maps on their own included.
double heap()
{
    const auto m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// Times appending, applying and committing through db::Query. Copying the database, opening the
// query, building the rows and the read-back that measures cached bytes all run with the clock
// paused.
void layer(benchmark::State& state)
{
    // Both are overwritten in each run, so the counters report the last of the five runs.
    double angehaengt = 0, gelesen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testdb::TestDatabase t;
        if (!t.isValid()) {
            state.SkipWithError(t.error().toStdString().c_str());
            return;
        }
        // Field layout and update table are set before open; opening on the empty table makes the
        // query active so append can add cached rows.
        db::Query q(t.connection(), QStringLiteral("Query_BUCHUNGEN"));
        q.defineFields(bookingFields());
        q.setUpdateTable(QStringLiteral("QORXQ_BUCHUNGEN"), {QStringLiteral("SCHLUESSEL")});
        if (!q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"))) {
            state.SkipWithError(q.lastError().toStdString().c_str());
            return;
        }
        std::vector<std::vector<db::Value>> rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back(rowValues(i));
        // The baseline is taken after the row vectors exist, so their own heap does not count
        // against the cached rows.
        const double vorher = heap();
        state.ResumeTiming();

        for (const auto& r : rows) {
            q.append();
            // Each value goes to the field at the same position, which is why bookingFields and
            // rowValues share one column order.
            for (int f = 0; f < q.fieldCount(); ++f)
                q.fieldAt(f).setValue(r[std::size_t(f)]);
            if (!q.post()) {
                state.SkipWithError(q.lastError().toStdString().c_str());
                return;
            }
        }
        // No errors are allowed, so any failing row undoes the whole apply and the run is reported
        // as skipped.
        if (q.applyUpdates(0) != 0)
            state.SkipWithError(q.lastError().toStdString().c_str());
        // Clears the change log, which the apply leaves in place; this step is timed too.
        q.commitUpdates();

        state.PauseTiming();
        angehaengt = (heap() - vorher) / kRows;
        q.close();
        // the same rows read back into the cache, as a club's bookings are
        const double leer = heap();
        // open without SQL reuses the earlier SELECT. The heap it adds, divided by kRows, is the
        // cost of one row read back into the cache.
        if (!q.open() || q.recordCount() != kRows)
            state.SkipWithError("the rows were not read back");
        gelesen = (heap() - leer) / kRows;
        q.close();
        t.connection().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["bytes_per_cached_row"] = gelesen;
    state.counters["bytes_per_appended_row"] = angehaengt;
}

// The same rows, bound directly into the engine's message of a prepared INSERT.
void bare(benchmark::State& state)
{
    using namespace Firebird;
    // The INSERT lists the columns in bookingFields order with one placeholder each, so parameter
    // i takes value i of a row. It is built once, outside the timed loop.
    const auto defs = bookingFields();
    QStringList cols, marks;
    for (const auto& d : defs) {
        cols << d.name;
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (%1) VALUES (%2)")
                               .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        testdb::TestDatabase t;
        if (!t.isValid()) {
            state.SkipWithError(t.error().toStdString().c_str());
            return;
        }
        // Uses the engine attachment behind the connection directly, so no query-layer code runs
        // in the timed part.
        IAttachment* att = t.connection().impl().att;
        std::vector<std::vector<db::Value>> rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back(rowValues(i));
        // The throwing wrapper turns engine errors into exceptions, so the calls below carry no
        // error checks.
        ThrowStatusWrapper st(db::engine::master()->getStatus());
        state.ResumeTiming();

        // Starting the transaction and preparing the statement are timed along with the rows.
        ITransaction* tx = att->startTransaction(&st, 0, nullptr);
        IStatement* stmt = att->prepare(&st, tx, 0, sql.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getInputMetadata(&st);
        // Reads each parameter's offsets, type and length once, so the per-row loop only copies
        // bytes.
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned> off(n), nul(n), type(n), len(n);
        for (unsigned i = 0; i < n; ++i) {
            off[i] = meta->getOffset(&st, i);
            nul[i] = meta->getNullOffset(&st, i);
            // The lowest bit of the engine's type code marks a nullable parameter; clearing it
            // lets one case serve both.
            type[i] = meta->getType(&st, i) & ~1u;
            len[i] = meta->getLength(&st, i);
        }
        // One message buffer is reused for all rows. Each row rewrites every null indicator and
        // the data of every non-NULL column.
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        for (const auto& r : rows) {
            unsigned char* m = buf.data();
            for (unsigned i = 0; i < n; ++i) {
                const db::Value& v = r[i];
                // The engine reads -1 in the indicator as NULL and 0 as a present value; a NULL
                // column skips its data.
                const ISC_SHORT null = db::isNull(v) ? -1 : 0;
                std::memcpy(m + nul[i], &null, sizeof null);
                if (null)
                    continue;
                unsigned char* p = m + off[i];
                switch (type[i]) {
                case SQL_VARYING:
                case SQL_TEXT: {
                    const QByteArray s = std::get<QString>(v).toUtf8();
                    if (type[i] == SQL_TEXT) {
                        // A fixed-length text is blank-padded to its full length, then the UTF-8
                        // bytes are copied over the front.
                        std::memset(p, ' ', len[i]);
                        std::memcpy(p, s.constData(), std::size_t(s.size()));
                    } else {
                        // A varying text is a two-byte length followed by the bytes.
                        const ISC_USHORT l = ISC_USHORT(s.size());
                        std::memcpy(p, &l, sizeof l);
                        std::memcpy(p + 2, s.constData(), l);
                    }
                    break;
                }
                case SQL_LONG: { const ISC_LONG x = ISC_LONG(std::get<qint64>(v)); std::memcpy(p, &x, sizeof x); break; }
                // Money goes in as its raw integer scaled by 10^4, the same scale as the
                // DECIMAL(14,4) column, with no conversion.
                case SQL_INT64: { const ISC_INT64 x = std::get<Money>(v).raw(); std::memcpy(p, &x, sizeof x); break; }
                case SQL_FLOAT: { const float x = float(std::get<double>(v)); std::memcpy(p, &x, sizeof x); break; }
                // Dates and times are converted from Qt's Julian day and milliseconds since
                // midnight into the engine's own day and time counts.
                case SQL_TYPE_DATE: { const ISC_DATE x = ISC_DATE(std::get<QDate>(v).toJulianDay() - 2400001); std::memcpy(p, &x, sizeof x); break; }
                case SQL_TYPE_TIME: { const ISC_TIME x = ISC_TIME(std::get<QTime>(v).msecsSinceStartOfDay()) * 10; std::memcpy(p, &x, sizeof x); break; }
                }
            }
            // Runs one execute per row, all inside the single transaction.
            stmt->execute(&st, tx, meta, buf.data(), nullptr, nullptr);
        }
        meta->release();
        stmt->free(&st);
        tx->commit(&st);

        state.PauseTiming();
        st.dispose();
        t.connection().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// Both benchmarks use five fixed iterations, since each iteration pays, with the timer paused, for
// a fresh database copy.
BENCHMARK(layer)->Name("append_and_apply_10000_bookings/query_layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(bare)->Name("append_and_apply_10000_bookings/bare_prepared_insert")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The Qt application object exists for the whole run, before any benchmark builds a database.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
