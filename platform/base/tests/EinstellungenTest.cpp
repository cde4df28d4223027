/*
 * Points HOME at a temporary folder, writes the settings file there as raw bytes, and reads it
 * back through settings::isSet() and settings::value(). The cases cover trimmed spaces and a
 * trailing CR, quoted values that keep their spaces, values full of separator characters, a group
 * header, a UTF-8 byte order mark and an empty value. Further cases check comment lines, keys of
 * another group, and an environment variable with the prefix QOR_XQ_ that overrides the file.
 */
#include "platform/base/Einstellungen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A home folder of its own with the settings file written as the user writes it.
class EinstellungenTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // The real HOME is saved before SetUp changes it, and TearDown puts it back so later tests see
    // the real home folder.
    QByteArray alterHome = qgetenv("HOME");

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        // QFile::open does not create folders, so the folder of the settings file has to exist
        // before datei() writes it.
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral(".config/QOR"))));
    }
    void TearDown() override { qputenv("HOME", alterHome); }

    void datei(const QByteArray& inhalt)
    {
        QFile f(settings::configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    }
};

} // namespace

TEST_F(EinstellungenTest, JedeZeileDerDateiWirdGanzGelesen)
{
    struct Fall {
        const char* zeile;
        const char* schluessel;
        const char* wert;
    };
    // For example "UPDATE_SCHEMA = 17, 3, 250 \r" must give "17, 3, 250": spaces around the equals
    // sign and the trailing space and CR go, the inner spaces stay.
    const Fall faelle[] = {
        {"UPDATE_SCHEMA=17,3,250,5,2,1,9,4,240", "UPDATE_SCHEMA", "17,3,250,5,2,1,9,4,240"},
        {"UPDATE_SCHEMA = 17, 3, 250 \r", "UPDATE_SCHEMA", "17, 3, 250"},
        {"SUPPORT_EMAIL=\"  hilfe@example.org, Zentrale  \"", "SUPPORT_EMAIL", "  hilfe@example.org, Zentrale  "},
        {"DBPASSWORD=a\\b;c#d=e\"f", "DBPASSWORD", "a\\b;c#d=e\"f"},
        {"[General]\nSUPPORT_TELEFON=07131 / 12 34-0", "SUPPORT_TELEFON", "07131 / 12 34-0"},
        {"VIDEOSEITE=https://example.org/videos?a=1&b=2", "VIDEOSEITE", "https://example.org/videos?a=1&b=2"},
        {"\xEF\xBB\xBFSUPPORT_TELEFON=Grün-Weiß", "SUPPORT_TELEFON", "Grün-Weiß"},
        {"UPDATE_DOWNLOAD=", "UPDATE_DOWNLOAD", ""},
    };
    for (const Fall& f : faelle) {
        // A comment line comes first in every file, so the key is never on the file's first line
        // except behind the byte order mark.
        datei(QByteArray("; von Hand geschrieben\n") + f.zeile + "\n");
        const QString key = QString::fromUtf8(f.schluessel);
        EXPECT_TRUE(settings::isSet(key)) << f.zeile;
        // The default "(fehlt)" shows a missing key apart from an empty value such as that of
        // UPDATE_DOWNLOAD.
        EXPECT_EQ(settings::value(key, QStringLiteral("(fehlt)")), QString::fromUtf8(f.wert)) << f.zeile;
    }
}

TEST_F(EinstellungenTest, KommentareAndereGruppenUndDieUmgebung)
{
    // The key behind '#' is commented out, and SUPPORT_TELEFON lies under [Anderes], not under
    // [General].
    datei("# SUPPORT_EMAIL=alt@example.org\n"
          "[Anderes]\nSUPPORT_TELEFON=0\n"
          "[General]\nUPDATE_SCHEMA=1,2,3\n");
    EXPECT_FALSE(settings::isSet(QStringLiteral("SUPPORT_EMAIL")));
    EXPECT_EQ(settings::value(QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("(fehlt)")), QStringLiteral("(fehlt)"));
    EXPECT_FALSE(settings::isSet(QStringLiteral("SUPPORT_TELEFON"))) << "a key of another group is another key";

    // The environment overrides the file, also with a comma.
    qputenv("QOR_XQ_UPDATE_SCHEMA", "9,8,7");
    EXPECT_EQ(settings::value(QStringLiteral("UPDATE_SCHEMA")), QStringLiteral("9,8,7"));
    // Once the variable is gone, the file's value comes back, so the environment is read on every
    // call.
    qunsetenv("QOR_XQ_UPDATE_SCHEMA");
    EXPECT_EQ(settings::value(QStringLiteral("UPDATE_SCHEMA")), QStringLiteral("1,2,3"));
}
