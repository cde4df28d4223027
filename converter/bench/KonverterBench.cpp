// An old backup of 100,000 bookings over 10 years converted as the main program has it done
// (hand-over mode, no windows), beside a bare pass that reads the same tables record by record
// through pxlib alone and writes the same backup from memory.
#include "converter/Altbestand.h"
#include "converter/Datensichern.h"
#include "converter/Lauf.h"
#include "converter/Uebergabe.h"
#include "converter/tests/Altbau.h"
#include "platform/base/Win1252.h"
#include "platform/ui/Meldungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace {

// Ten years, each with four financial accounts of 2500 bookings, give kBuchungen = 10 × 4 × 2500 =
// 100000.
constexpr int kJahre = 10;
constexpr int kKonten = 4;            // financial accounts per year
constexpr int kProKonto = 2500;       // bookings per financial account and year
constexpr int kBuchungen = kJahre * kKonten * kProKonto;
const QString kNummer = QStringLiteral("123456");
const QString kName = QStringLiteral("Turnverein Grün-Weiß");

// The two-digit year text starts at 14: j = 0 gives "14", and j = 9 gives "23".
QString jahrText(int j) { return QStringLiteral("%1").arg(14 + j, 2, 10, QLatin1Char('0')); }

// The old backup, written once: a chart of 4 financial and 40 counter accounts, the names in
// the bookings as the old version kept them.
struct Altsicherung {
    QTemporaryDir alt, antwort;
    QString fehler;

    Altsicherung()
    {
        QList<altbau::Konto> plan;
        for (int k = 0; k < kKonten; ++k)
            plan.append({double(101 + k), QStringLiteral("Finanzkonto %1").arg(101 + k), QStringLiteral("eröffnet")});
        for (int g = 0; g < 40; ++g)
            plan.append({double(200 + 10 * g), QStringLiteral("Sachkonto %1").arg(200 + 10 * g), QString()});
        // Any exception while the old tables are built is kept in fehler, and both benchmarks then
        // skip with it.
        try {
            altbau::kontenplan(ordner(), plan);
            for (int j = 0; j < kJahre; ++j) {
                const QString yy = jahrText(j);
                QList<double> konten;
                for (int k = 0; k < kKonten; ++k)
                    konten << double(101 + k);
                altbau::finanzkonten(ordner(), yy, konten);
                for (int k = 0; k < kKonten; ++k) {
                    QList<altbau::Buchung> zeilen;
                    zeilen.reserve(kProKonto);
                    for (int i = 0; i < kProKonto; ++i) {
                        altbau::Buchung b;
                        // The counter account cycles through the 40 counter accounts: i = 0, k = 0
                        // gives 200, and i = 1, k = 0 gives 200 + 10 × 7 = 270.
                        const int gegen = 200 + 10 * ((i * 7 + k) % 40);
                        b.Belegnr = double(i + 1);
                        // Months 1 to 12 and days 1 to 28 keep every date valid in every month.
                        b.Datum = QDate(2014 + j, 1 + i % 12, 1 + i % 28);
                        // Every third booking is negative, and the cents vary with i: i = 3 gives
                        // -(3 + 0.75) = -3.75, and i = 5 gives 5.25.
                        b.Betrag = (i % 3 == 0 ? -1.0 : 1.0) * (double(i % 5000) + 0.25 * (i % 4));
                        b.Gegenkonto = gegen;
                        // The whole amount is put into the first share at 100, so the shares add
                        // up to the amount.
                        b.Iant = 100;
                        b.Ibet = b.Betrag;
                        b.Kontobez = QStringLiteral("Sachkonto %1").arg(gegen);
                        b.Bemerkung = QStringLiteral("Buchung %1 Beitrag").arg(i + 1);
                        b.Finkto = 101 + k;
                        b.Finktobez = QStringLiteral("Finanzkonto %1").arg(101 + k);
                        zeilen << b;
                    }
                    altbau::buchungen(ordner(), yy, 101 + k, zeilen);
                }
            }
        } catch (const std::exception& e) {
            fehler = QString::fromStdString(e.what());
        }
    }
    QString ordner() const { return alt.path() + QLatin1Char('/'); }
    QString ziel() const { return antwort.path() + QLatin1Char('/'); }
};

Altsicherung& daten()
{
    // Built once on first use and shared by both benchmarks, so the old backup is written only
    // once per program.
    static Altsicherung a;
    return a;
}

void program(benchmark::State& state)
{
    Altsicherung& a = daten();
    if (!a.fehler.isEmpty()) {
        state.SkipWithError(a.fehler.toStdString().c_str());
        return;
    }
    const QString uebergabe = a.ziel() + QStringLiteral("XQ_UEBERGABE.XQ");
    // The hand-over file has four lines the converter reads plus a fifth describing them, which
    // Uebergabelesen leaves unread.
    textfile::writeLines(uebergabe, {kNummer, kName, a.ordner(), a.ziel(), QStringLiteral("Vereinsnummer, Vereinsname, "
                                                                                          "Sicherungspfad, Rückmeldepfad")});
    const konvertierung::Laufumgebung umgebung = konvertierung::standardumgebung();
    // Each iteration runs the whole conversion, child process included, and counts only when the
    // exit code is 0 and the answer's first line is "in Ordnung".
    for (auto _ : state) {
        konvertierung::Laufdaten d;
        const int code = konvertierung::Konvertierungslauf(uebergabe, umgebung, &d);
        const auto antwort = textfile::readLines(a.ziel() + uebergabedateien::Rueckmeldedatei);
        if (code != 0 || !antwort || antwort->value(0) != QStringLiteral("in Ordnung")) {
            state.SkipWithError("the conversion did not answer \"in Ordnung\"");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBuchungen);
    // The size of the written backup file in MiB, taken after the last iteration.
    state.counters["datei_MB"] = double(QFileInfo(a.ziel() + uebergabedateien::Sicherungsdatei).size()) / (1024.0 * 1024.0);
}

// One table through pxlib alone: every record retrieved, handed on as its values.
template <typename F>
bool tabelleLesen(const QString& pfad, F&& jederSatz)
{
    // Returns false only when the file cannot be opened; a record that cannot be retrieved is
    // skipped. After the callback, each record's strings and values are freed through the
    // document's own free function, so the callback must copy whatever it keeps.
    pxdoc_t* px = PX_new();
    if (!px || PX_open_file(px, QFile::encodeName(pfad).constData()) < 0) {
        if (px)
            PX_delete(px);
        return false;
    }
    const int n = PX_get_num_records(px);
    const int felder = PX_get_num_fields(px);
    for (int i = 0; i < n; ++i) {
        pxval_t** satz = PX_retrieve_record(px, i);
        if (!satz)
            continue;
        jederSatz(satz);
        for (int f = 0; f < felder; ++f) {
            if (satz[f]->type == pxfAlpha && satz[f]->value.str.val)
                px->free(px, satz[f]->value.str.val);
            px->free(px, satz[f]);
        }
        px->free(px, satz);
    }
    PX_close(px);
    PX_delete(px);
    return true;
}

// A null number reads as 0, and a null or missing string as an empty text; strings are decoded
// from Windows-1252 with their stored length.
double zahl(pxval_t* v) { return v->isnull ? 0.0 : v->value.dval; }
QString text(pxval_t* v)
{
    return v->isnull || !v->value.str.val ? QString() : win1252::decode(QByteArray(v->value.str.val, v->value.str.len));
}

void bare(benchmark::State& state)
{
    Altsicherung& a = daten();
    if (!a.fehler.isEmpty()) {
        state.SkipWithError(a.fehler.toStdString().c_str());
        return;
    }
    // pxlib is booted once around all iterations and shut down after them.
    PX_boot();
    for (auto _ : state) {
        konvertierung::Altbestand alt;
        tabelleLesen(a.ordner() + konvertierung::kontenplanDatei(), [&](pxval_t** s) {
            alt.kontenplan.append({zahl(s[0]), text(s[1]), text(s[2])});
        });
        for (int j = 0; j < kJahre; ++j) {
            konvertierung::AltJahr jahr{jahrText(j), {}};
            QList<qint64> konten;
            tabelleLesen(a.ordner() + konvertierung::finanzkontenDatei(jahr.jahr),
                         [&](pxval_t** s) { konten << qint64(zahl(s[0])); });
            for (qint64 konto : konten)
                tabelleLesen(a.ordner() + konvertierung::buchungsDatei(jahr.jahr, konto), [&](pxval_t** s) {
                    konvertierung::AltBuchung b;
                    b.Belegnr = zahl(s[1]);
                    // A null date leaves Datum unset.
                    if (!s[2]->isnull)
                        b.Datum = QDate::fromJulianDay(1721425 + s[2]->value.lval);
                    b.Betrag = zahl(s[3]);
                    b.Gegenkonto = zahl(s[4]);
                    b.Iant = zahl(s[6]);
                    b.Vant = zahl(s[8]);
                    b.Zant = zahl(s[10]);
                    b.Want = zahl(s[12]);
                    b.Kontobez = text(s[13]);
                    b.Bemerkung = text(s[14]);
                    b.Finkoref = zahl(s[17]);
                    b.Finkto = zahl(s[18]);
                    b.Finktobez = text(s[19]);
                    jahr.buchungen << b;
                });
            alt.jahre << jahr;
        }
        QString fehler;
        // No clock is passed, so Datensichern uses its default.
        if (!konvertierung::Datensichern(alt, kNummer, kName, a.ziel(), &fehler)) {
            state.SkipWithError(fehler.toStdString().c_str());
            break;
        }
        // After writing, checks that there are ten years and that the first year holds the
        // bookings of all four accounts.
        if (alt.jahre.size() != kJahre || alt.jahre.first().buchungen.size() != kKonten * kProKonto) {
            state.SkipWithError("the bare pass did not read every booking");
            break;
        }
    }
    PX_shutdown();
    state.SetItemsProcessed(state.iterations() * kBuchungen);
    state.counters["datei_MB"] = double(QFileInfo(a.ziel() + uebergabedateien::Sicherungsdatei).size()) / (1024.0 * 1024.0);
}

} // namespace

// Three fixed iterations each, measured in wall time, which includes the child process of the
// program pass.
BENCHMARK(program)->Name("convert_100000/program")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(bare)->Name("convert_100000/bare")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    // The conversion starts this program itself to read the old tables, as the converter does.
    if (const auto code = paradox::alsKindprozess(argc, argv, konvertierung::altbestandAlsKind))
        return *code;
    QCoreApplication app(argc, argv);
    ui::ScriptedMessages stumm; // the hand-over mode shows nothing; should it, it goes nowhere
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
