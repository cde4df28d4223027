// The guard runs its work in this test program, started afresh as the child: the jobs below.
#include "platform/paradox/Kindprozess.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace paradox;
using namespace std::chrono_literals;

namespace {

// Held by the caller while the child runs; a copy of the caller would find it held.
std::mutex gSperre;

// The child's jobs: the first argument names one, the others are its parameters.
QByteArray auftrag(const QStringList& a, const Voran& voran)
{
    const QString was = a.value(0);
    if (was == QLatin1String("ergebnis"))
        return QByteArray(a.value(1).toInt(), 'x') + "ende";
    if (was == QLatin1String("argumente"))
        return a.mid(1).join(QLatin1Char('|')).toUtf8();
    if (was == QLatin1String("absturz"))
        std::raise(SIGSEGV);
    if (was == QLatin1String("ausnahme"))
        throw std::runtime_error("kaputt");
    if (was == QLatin1String("haenger"))
        for (;;)
            std::this_thread::sleep_for(10ms);
    if (was == QLatin1String("sperre")) {
        const std::lock_guard<std::mutex> l(gSperre);
        return "frei";
    }
    if (was == QLatin1String("stelle")) {
        // names the tables given, a few signs between them, then crashes or hangs at the last
        const QStringList tabellen = a.mid(2);
        for (const QString& t : tabellen) {
            voran.stelle(t);
            voran();
        }
        if (a.value(1) == QLatin1String("absturz"))
            std::raise(SIGSEGV);
        for (;;)
            std::this_thread::sleep_for(10ms);
    }
    if (was == QLatin1String("voran")) {
        // calls voran for the first time span, then sleeps for the second
        const auto bis = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.value(1).toInt());
        while (std::chrono::steady_clock::now() < bis) {
            voran();
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(a.value(2).toInt()));
        return "fertig";
    }
    return {};
}

Kindergebnis starten(const QStringList& argumente, std::chrono::milliseconds stillstand,
                     const std::function<void()>& beiFortschritt = {})
{
    return imKindprozess(eigenesProgramm(), argumente, stillstand, beiFortschritt);
}

} // namespace

TEST(Kindprozess, GibtDasErgebnisDerArbeitZurueck)
{
    const Kindergebnis e = starten({QStringLiteral("ergebnis"), QStringLiteral("200000")}, 30s);
    ASSERT_TRUE(e.fertig()) << e.grund.toStdString();
    EXPECT_EQ(e.daten.size(), 200004) << "more than a pipe holds at once";
    EXPECT_TRUE(e.daten.endsWith("ende"));

    // Arguments arrive as they were given: blanks, quotes, umlauts, an empty one.
    const QStringList argumente = {QStringLiteral("/tmp/Alte Sicherung \"2006\"/"), QStringLiteral("Öhringen $HOME"), QString()};
    const Kindergebnis a = starten(QStringList{QStringLiteral("argumente")} + argumente, 30s);
    ASSERT_TRUE(a.fertig()) << a.grund.toStdString();
    EXPECT_EQ(QString::fromUtf8(a.daten), argumente.join(QLatin1Char('|')));
}

TEST(Kindprozess, DasKindTeiltKeineSperreMitDemAufrufer)
{
    // The caller holds a lock the whole time; a forked copy of this process would find it held
    // and wait until the time limit.
    std::unique_lock<std::mutex> gehalten(gSperre);
    const Kindergebnis e = starten({QStringLiteral("sperre")}, 30s);
    EXPECT_TRUE(e.fertig()) << e.grund.toStdString();
    EXPECT_EQ(e.daten, QByteArray("frei"));
}

TEST(Kindprozess, AbsturzAusnahmeHaengerUndFehlendesProgrammGebenKeineDaten)
{
    struct Fall {
        const char* name;
        QString programm;
        QString auftrag;
        Kindergebnis::Art art;
    };
    const QString selbst = eigenesProgramm();
    const Fall faelle[] = {
        {"Absturz", selbst, QStringLiteral("absturz"), Kindergebnis::Art::Abgebrochen},
        {"Ausnahme", selbst, QStringLiteral("ausnahme"), Kindergebnis::Art::Abgebrochen},
        {"Haenger", selbst, QStringLiteral("haenger"), Kindergebnis::Art::Zeitueberschreitung},
        {"unbekannter Auftrag", selbst, QStringLiteral("gibt es nicht"), Kindergebnis::Art::Fertig},
        {"kein Programm", QStringLiteral("/nirgends/Konvertierung"), QStringLiteral("ergebnis"), Kindergebnis::Art::Abgebrochen},
    };
    // Only the hanging one waits for its limit; the others' limit leaves a busy machine all the
    // time it needs to start the child.
    for (const Fall& f : faelle) {
        const auto start = std::chrono::steady_clock::now();
        const Kindergebnis e = imKindprozess(f.programm, {f.auftrag}, f.art == Kindergebnis::Art::Zeitueberschreitung ? 2s : 60s);
        EXPECT_EQ(e.art, f.art) << f.name;
        EXPECT_TRUE(e.daten.isEmpty()) << f.name;
        EXPECT_EQ(e.grund.isEmpty(), e.fertig()) << f.name;
        // only against a hang
        EXPECT_LT(std::chrono::steady_clock::now() - start, 60s) << f.name;
    }
}

TEST(Kindprozess, DerGrundNenntDieTabelleDieDasKindZuletztNannte)
{
    struct Fall {
        const char* name;
        QString ende;
        std::chrono::milliseconds stillstand;   // what a busy machine's start of the child fits in
        Kindergebnis::Art art;
        QString grund;
    };
    const QString letzte = QStringLiteral("/alt/Sicherung 2006/S06101.DB");
    const Fall faelle[] = {
        {"Haenger", QStringLiteral("haenger"), 10s, Kindergebnis::Art::Zeitueberschreitung,
         QStringLiteral("Das Lesen der alten Tabelle %1 wurde abgebrochen, da es 10 Sekunden lang nicht vorankam.").arg(letzte)},
        {"Absturz", QStringLiteral("absturz"), 60s, Kindergebnis::Art::Abgebrochen,
         QStringLiteral("Das Lesen der alten Tabelle %1 ist abgebrochen.").arg(letzte)},
    };
    for (const Fall& f : faelle) {
        const Kindergebnis e = starten({QStringLiteral("stelle"), f.ende, QStringLiteral("/alt/Sktopl.DB"), letzte}, f.stillstand);
        EXPECT_EQ(e.art, f.art) << f.name;
        EXPECT_EQ(e.stelle, letzte) << f.name;
        EXPECT_EQ(e.grund, f.grund) << f.name;
    }
}

TEST(Kindprozess, GestopptWirdNurWerNichtVorankommt)
{
    struct Fall {
        const char* name;
        int laufzeit;     // ms the work calls voran
        int danachStill;  // then ms it sleeps without
        Kindergebnis::Art art;
    };
    // The limit is 2 s of no progress, which leaves a busy machine time to start the child.
    const Fall faelle[] = {
        {"kommt voran, weit ueber die Grenze", 3000, 0, Kindergebnis::Art::Fertig},
        {"kurz still, unter der Grenze", 1500, 300, Kindergebnis::Art::Fertig},
        {"kommt voran, dann haengt sie", 1500, 120000, Kindergebnis::Art::Zeitueberschreitung},
    };
    for (const Fall& f : faelle) {
        int zeichen = 0;
        const auto start = std::chrono::steady_clock::now();
        const Kindergebnis e = starten({QStringLiteral("voran"), QString::number(f.laufzeit), QString::number(f.danachStill)},
                                       2s, [&] { ++zeichen; });
        const auto dauer = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(e.art, f.art) << f.name << ": " << e.grund.toStdString();
        EXPECT_EQ(e.daten, e.fertig() ? QByteArray("fertig") : QByteArray()) << f.name;
        EXPECT_GT(zeichen, 2) << f.name << ": the caller hears of the progress";
        if (!e.fertig()) {
            EXPECT_FALSE(e.grund.isEmpty()) << f.name;
            // only against a hang: the still child would sleep for two minutes
            EXPECT_LT(dauer, std::chrono::milliseconds(f.laufzeit) + 60s) << f.name << ": stopped after the progress ended";
        }
    }
}

int main(int argc, char** argv)
{
    if (const auto code = alsKindprozess(argc, argv, auftrag))
        return *code;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
