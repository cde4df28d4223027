// How long the program takes to end after SIGTERM while long work runs on a year of 60,000
// bookings: the work runs in a second process (this executable started again), and the signal
// comes when the work has asked half of its questions whether to go on. exit_ms is the longest
// time from the signal to the process's end over the runs (the promise: at most 5,000, also
// on a busy machine); arbeit_ms is how long the whole work takes without a signal, angehalten in
// how many runs the signal stopped the work before its end. A new year
// is left out: with its carry-over it is over in a fraction of a second.
#include "app/tests/Arbeitsende.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>

namespace {

using arbeitsende::Arbeit;

constexpr int kBuchungen = 60000;
// Only to catch a hang.
constexpr int kGrenze = 600000;

const arbeitsende::Vorrat& vorrat()
{
    static const arbeitsende::Vorrat v(kBuchungen);
    return v;
}

void messen(benchmark::State& state, Arbeit arbeit)
{
    const arbeitsende::Vorrat& v = vorrat();
    if (!v.fehler().isEmpty()) {
        state.SkipWithError(v.fehler().toStdString().c_str());
        return;
    }
    const QString programm = QCoreApplication::applicationFilePath();

    // The whole work once: how long it takes and how often it asks.
    QTemporaryDir ganz;
    if (!v.kopieren(ganz.path())) {
        state.SkipWithError("Der Datenordner lässt sich nicht kopieren.");
        return;
    }
    QElapsedTimer uhr;
    uhr.start();
    QProcess ohne;
    ohne.setProcessChannelMode(QProcess::MergedChannels);
    ohne.start(programm, arbeitsende::argumente(arbeit, ganz.path(), 0, 0));
    if (!ohne.waitForFinished(kGrenze) || ohne.exitCode() != 0) {
        state.SkipWithError(("Die Arbeit läuft nicht durch: " + ohne.readAll()).constData());
        return;
    }
    const qint64 dauer = uhr.elapsed();
    const int fragen = arbeitsende::fragen(ohne.readAll());
    if (fragen < 2) {
        state.SkipWithError("Die Arbeit fragt nicht, ob sie weitermachen soll.");
        return;
    }

    const int mitte = fragen / 2;
    const QByteArray marke = "Frage " + QByteArray::number(mitte) + "\n";
    double laengste = 0;
    int angehalten = 0;
    for (auto _ : state) {
        QTemporaryDir ordner;
        if (!v.kopieren(ordner.path())) {
            state.SkipWithError("Der Datenordner lässt sich nicht kopieren.");
            return;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programm, arbeitsende::argumente(arbeit, ordner.path(), mitte, 0));
        QByteArray ausgabe;
        p.waitForStarted(kGrenze);
        while (!ausgabe.contains(marke) && p.state() == QProcess::Running)
            if (p.waitForReadyRead(kGrenze))
                ausgabe += p.readAll();
        if (!ausgabe.contains(marke)) {
            state.SkipWithError(("Die Arbeit kommt nicht zur Hälfte: " + ausgabe).constData());
            return;
        }
        QElapsedTimer ende;
        ende.start();
        ::kill(pid_t(p.processId()), SIGTERM);
        const bool beendet = p.waitForFinished(kGrenze);
        const double ms = double(ende.nsecsElapsed()) / 1e6;
        if (!beendet || p.exitCode() != 128 + SIGTERM) {
            p.kill();
            p.waitForFinished();
            state.SkipWithError(("Das Programm endet nicht mit dem Signal: " + ausgabe + p.readAll()).constData());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        laengste = std::max(laengste, ms);
        // the work had not asked all its questions: the signal stopped it
        ausgabe += p.readAll();
        angehalten += arbeitsende::fragen(ausgabe) < fragen ? 1 : 0;
    }
    state.counters["exit_ms"] = laengste;
    state.counters["angehalten"] = angehalten;
    state.counters["arbeit_ms"] = double(dauer);
    state.counters["fragen"] = fragen;
}

} // namespace

#define QOR_ENDE(NAME, ARBEIT)                                                                                                \
    BENCHMARK_CAPTURE(messen, NAME, ARBEIT)->Name("signal_end/" #NAME "_60000")->UseManualTime()->Unit(benchmark::kMillisecond) \
        ->Iterations(3)
QOR_ENDE(backup, Arbeit::Sicherung);
QOR_ENDE(export, Arbeit::Export);
QOR_ENDE(lock, Arbeit::Festschreiben);
QOR_ENDE(restore, Arbeit::Ruecksicherung);
QOR_ENDE(delete_year, Arbeit::JahrLoeschen);
QOR_ENDE(delete_club, Arbeit::VereinLoeschen);
#undef QOR_ENDE

int main(int argc, char** argv)
{
    return arbeitsende::hauptblock(argc, argv, [](int& n, char** a) {
        benchmark::Initialize(&n, a);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
