// Saving one booking in an account of 20,000 bookings as the booking frame does it during
// entry (the checks, the apply and the grid refreshed), beside the bare INSERT and COMMIT of the
// same row through the engine's interface.
#include "bookings/bench/Bestand.h"
#include "core/Dialoge.h"
#include "core/Steuerung.h"
#include "platform/db/ConnectionImpl.h"
#include "platform/ui/Meldungen.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ibase.h>

namespace {

// Measures the frame's own save path. The field filling and the follow-up NeueBuchung run with the
// timer paused, so each timed step covers BuchungSpeichern alone: its checks, the write and the
// grid refresh.
void programm(benchmark::State& state)
{
    // The last text shown through meldungen is what gets reported when a save does not reach the
    // confirmation.
    ui::ScriptedMessages meldungen;
    dialoge::Ersetzung ersetzung;
    Bestand& b = bestand();
    // bestand() is shared by both benchmarks. When its setup recorded an error, that text is
    // reported and the run is skipped instead of timing a half-built account.
    if (!b.fehler.isEmpty()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    Kontext& k = b.k;
    // The callback answers the confirmation dialog by setting the abort token to
    // Buchungsbestaetigung_Buchen. After each save, any other token value means the save stopped
    // before the confirmation and is treated as a failure.
    dialoge::eintragen(Fenster::Form_Buchung_Buchungsbestaetigung, [&k] {
        k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen;
        return true;
    });
    TForm_Buchung_Frame_Haupt& f = *b.rahmen;
    const Rahmensicht& sicht = b.sicht;
    // The status "neu", then VerbuchungVorbereiten, then NeueBuchung put the frame into entry mode
    // once before the loop.
    k.StringVerarbeitungsStatus = QStringLiteral("neu");
    f.VerbuchungVorbereiten();
    f.NeueBuchung();
    // The row count taken here is the baseline for the check after the loop. Each save must add
    // exactly one grid row, so 50 iterations must end at vorher + 50.
    const int vorher = sicht.LinkGridTo1Buchungen->rowCount();
    for (auto _ : state) {
        state.PauseTiming();
        // All nine fields are set again before every save. This keeps every iteration's input the
        // same: an expense of 10,25 on counter account 650 with the split 50/25/25/0.
        sicht.EditDatum->setText(QStringLiteral("15.06.2024"));
        sicht.EditBetrag->setText(QStringLiteral("-10,25"));
        sicht.EditGegenkonto->setText(QStringLiteral("650"));
        sicht.EditKontenbezeichnung->setText(QStringLiteral("Bürobedarf"));
        sicht.EditBemerkung->setText(QStringLiteral("Porto"));
        sicht.EditIdeellAnteil->setText(QStringLiteral("50"));
        sicht.EditWirtschaftlichAnteil->setText(QStringLiteral("25"));
        sicht.EditZweckAnteil->setText(QStringLiteral("25"));
        sicht.EditVermoegenAnteil->setText(QStringLiteral("0"));
        state.ResumeTiming();
        f.BuchungSpeichern(nullptr);
        if (k.StringAbbruchSteuerung != Token::Buchungsbestaetigung_Buchen) {
            state.SkipWithError(meldungen->lastText().toStdString().c_str());
            return;
        }
        state.PauseTiming();
        // Starting the next booking is left out of the timing.
        f.NeueBuchung();
        state.ResumeTiming();
    }
    if (sicht.LinkGridTo1Buchungen->rowCount() != vorher + int(state.iterations()))
        state.SkipWithError("the grid does not show every saved booking");
}

// The same row as one INSERT, prepared and executed in a transaction of its own, and committed.
void roh(benchmark::State& state)
{
    using namespace Firebird;
    Bestand& b = bestand();
    if (!b.fehler.isEmpty()) {
        state.SkipWithError(b.fehler.toStdString().c_str());
        return;
    }
    // Goes straight to the engine's attachment, bypassing the program's query layer.
    IAttachment* att = b.dc->FDConnection_QORXQ.impl().att;
    // Because the increment comes before use, the keys run from 5000001 upward, one per iteration.
    int schluessel = 5000000;
    for (auto _ : state) {
        // The statement text is built inside the timed loop, so formatting and UTF-8 conversion
        // count toward the bare figure.
        const QByteArray sql =
            QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, BEMERKUNG, "
                           "FINANZKONTONUMMER, FINANZKONTO_BEZEICHNUNG, GEGENKONTONUMMER, GEGENKONTOBEZEICHNUNG, I_ANTEIL, "
                           "W_ANTEIL, Z_ANTEIL, V_ANTEIL, ANGELEGT_VON, ANGELEGT_DATUM, ANGELEGT_ZEIT, BETRAG, I_BETRAG, "
                           "W_BETRAG, Z_BETRAG, V_BETRAG, TOT_LINE) VALUES (%1, 2024, '123456', 20001, '2024-06-15', 'Porto', "
                           "100, 'Girokonto', 650, 'Bürobedarf', 50, 25, 25, 0, 'Erika', '2024-06-15', '10:00:00', -10.25, "
                           "-5.13, -2.56, -2.56, 0, 1000)")
                .arg(++schluessel)
                .toUtf8();
        // The wrapper turns an engine error into a C++ exception. It is disposed at the end of
        // each iteration.
        ThrowStatusWrapper st(db::engine::master()->getStatus());
        // The transaction parameters ask for a writable, read-committed, record-version
        // transaction that fails at once instead of waiting on a lock.
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        ITransaction* tx = att->startTransaction(&st, sizeof tpb, tpb);
        // Executed without input or output metadata, because every value is already inlined in the
        // SQL text.
        att->execute(&st, tx, 0, sql.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
        tx->commit(&st);
        st.dispose();
    }
}

} // namespace

// Both benchmarks run a fixed 50 iterations and report in milliseconds, so their figures are
// directly comparable.
BENCHMARK(programm)->Name("booking_save_20000/program")->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(roh)->Name("booking_save_20000/bare")->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv)
{
    // The offscreen platform has to be set before QApplication is constructed, so the widgets work
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared account and its frame are released while QApplication still exists, because app
    // is only destroyed on return.
    g_bestand.reset();
    return 0;
}
