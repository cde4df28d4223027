// The last guard of the event loop: an exception that escapes an event handler becomes a
// German message and the program goes on. Runs under the program's own application object.
#include "platform/ui_db/Anwendung.h"
#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString kAnfang = QStringLiteral("Bei der Verarbeitung ist ein Fehler aufgetreten, der Vorgang wurde abgebrochen.\r\rGrund: ");

TEST(Waechter, EinEntkommenerFehlerWirdGemeldetUndDasProgrammLaeuftWeiter)
{
    struct Fall {
        const char* name;
        std::function<void()> wirft;
        QString grund;
    };
    const Fall faelle[] = {
        {"db::Error", [] { throw db::Error(QStringLiteral("Das Feld BETRAG ist nicht vorhanden.")); },
         QStringLiteral("Das Feld BETRAG ist nicht vorhanden.")},
        {"std::exception", [] { throw std::runtime_error("Speicher erschöpft"); }, QStringLiteral("Speicher erschöpft")},
        {"anything else", [] { throw 42; }, QStringLiteral("Unbekannter Fehler.")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ui::ScriptedMessages meldungen;
        bool weiter = false;
        QTimer::singleShot(0, f.wirft);
        // the loop goes on after the failed handler: a later timer still runs and ends it
        QTimer::singleShot(20, [&] {
            weiter = true;
            QCoreApplication::exit(0);
        });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(weiter);
        EXPECT_EQ(meldungen->texts(), QStringList{kAnfang + f.grund});
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAnwendung app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
