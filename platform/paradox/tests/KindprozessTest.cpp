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
