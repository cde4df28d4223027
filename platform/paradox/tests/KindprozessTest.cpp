#include "platform/paradox/Kindprozess.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace paradox;
using namespace std::chrono_literals;

TEST(Kindprozess, GibtDasErgebnisDerArbeitZurueck)
{
    const Kindergebnis e = imKindprozess([] { return QByteArray(200000, 'x') + "ende"; }, 5s);
    ASSERT_TRUE(e.fertig()) << e.grund.toStdString();
    EXPECT_EQ(e.daten.size(), 200004) << "more than a pipe holds at once";
    EXPECT_TRUE(e.daten.endsWith("ende"));
}

TEST(Kindprozess, AbsturzAusnahmeUndHaengerGebenKeineDaten)
{
    struct Fall { const char* name; std::function<QByteArray()> arbeit; Kindergebnis::Art art; };
    const Fall faelle[] = {
        {"Absturz", [] { std::raise(SIGSEGV); return QByteArray("nie"); }, Kindergebnis::Art::Abgebrochen},
        {"Ausnahme", []() -> QByteArray { throw std::runtime_error("kaputt"); }, Kindergebnis::Art::Abgebrochen},
        {"Haenger", [] { for (;;) std::this_thread::sleep_for(10ms); return QByteArray(); }, Kindergebnis::Art::Zeitueberschreitung},
    };
    for (const Fall& f : faelle) {
        const auto start = std::chrono::steady_clock::now();
        const Kindergebnis e = imKindprozess(f.arbeit, 300ms);
        EXPECT_EQ(e.art, f.art) << f.name;
        EXPECT_TRUE(e.daten.isEmpty()) << f.name;
        EXPECT_FALSE(e.grund.isEmpty()) << f.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << f.name;
    }
}

TEST(Kindprozess, GestopptWirdNurWerNichtVorankommt)
{
    struct Fall {
        const char* name;
        std::chrono::milliseconds laufzeit;   // how long the work calls voran
        std::chrono::milliseconds danachStill; // then how long it sleeps without
        Kindergebnis::Art art;
    };
    // The limit is 200 ms of no progress.
    const Fall faelle[] = {
        {"kommt voran, weit ueber die Grenze", 900ms, 0ms, Kindergebnis::Art::Fertig},
        {"kurz still, unter der Grenze", 300ms, 80ms, Kindergebnis::Art::Fertig},
        {"kommt voran, dann haengt sie", 300ms, 60s, Kindergebnis::Art::Zeitueberschreitung},
    };
    for (const Fall& f : faelle) {
        int zeichen = 0;
        const auto start = std::chrono::steady_clock::now();
        const Kindergebnis e = imKindprozess(
            [&](const Voran& voran) {
                const auto bis = std::chrono::steady_clock::now() + f.laufzeit;
                while (std::chrono::steady_clock::now() < bis) {
                    voran();
                    std::this_thread::sleep_for(1ms);
                }
                std::this_thread::sleep_for(f.danachStill);
                return QByteArray("fertig");
            },
            200ms, [&] { ++zeichen; });
        const auto dauer = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(e.art, f.art) << f.name << ": " << e.grund.toStdString();
        EXPECT_EQ(e.daten, e.fertig() ? QByteArray("fertig") : QByteArray()) << f.name;
        EXPECT_GT(zeichen, 2) << f.name << ": the caller hears of the progress";
        if (!e.fertig()) {
            EXPECT_FALSE(e.grund.isEmpty()) << f.name;
            EXPECT_LT(dauer, f.laufzeit + 2s) << f.name << ": stopped soon after the progress ended";
        }
    }
}
