/*
 * Checks the backup and export file names suggested for a club name: dots, ampersands and slashes
 * are removed, while letters with umlauts, hyphens and spaces stay between the fixed prefix and
 * the extension.
 */
#include "core/Dateinamen.h"

#include <gtest/gtest.h>

struct Namensfall {
    const char* verein;
    const char* sicherung;
    const char* export_;
};

TEST(Dateinamen, VorschlagOhnePunktUndUndZeichenUndSchraegstrich)
{
    const Namensfall faelle[] = {
        {"A.&B. e.V.", "XQ Sicherungsdatei AB eV.XQS", "XQ_Datenexport_AB eV.TXT"},
        {"Sport/Spiel e.V.", "XQ Sicherungsdatei SportSpiel eV.XQS", "XQ_Datenexport_SportSpiel eV.TXT"},
        {"Förderverein Grün-Weiß", "XQ Sicherungsdatei Förderverein Grün-Weiß.XQS",
         "XQ_Datenexport_Förderverein Grün-Weiß.TXT"},
        {"../..", "XQ Sicherungsdatei .XQS", "XQ_Datenexport_.TXT"},
        {"", "XQ Sicherungsdatei .XQS", "XQ_Datenexport_.TXT"},
    };
    for (const auto& f : faelle) {
        const QString verein = QString::fromUtf8(f.verein);
        EXPECT_EQ(dateinamen::sicherungsdatei(verein), QString::fromUtf8(f.sicherung)) << f.verein;
        EXPECT_EQ(dateinamen::exportdatei(verein), QString::fromUtf8(f.export_)) << f.verein;
    }
}
