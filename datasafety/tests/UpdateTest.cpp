/*
 * Tests for the update check and download against the local UpdateDienst. They cover the
 * scrambling schema and its byte streams, result codes of update::pruefen, how access data is
 * loaded, the https-only rule, environment-based settings through the program's entry points, and
 * signature checking and folder handling of the download. Each fixture builds a fresh service, and
 * tests prepare it before running the code under test.
 */
#include "core/Kontext.h"
#include "datasafety/Update.h"
#include "datasafety/tests/UpdateDienst.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include "platform/ui/Meldungen.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Each call starts a new deadline, so every check gets the full update::Pruefdauer.
QDeadlineTimer frist() { return QDeadlineTimer(update::Pruefdauer); }

TEST(UpdateSchemaTest, NeunGanzeZahlenInGrenzen)
{
    // Spaces around the numbers are accepted.
    const auto s = update::Schema::lesen(QStringLiteral(" 7, 3 ,200,11,2,0,12,5,180"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->startwert, 7);
    EXPECT_EQ(s->schritt, 3);
    EXPECT_EQ(s->grenze, 200);
    EXPECT_EQ(s->neustart, 11);
    EXPECT_EQ(s->wertposition, 2);
    EXPECT_EQ(s->zeigerposition, 0);
    EXPECT_EQ(s->zeigergrenze, 12);
    EXPECT_EQ(s->ruecksetzposition, 5);
    EXPECT_EQ(s->wertgrenze, 180);
    // A key length of 13 matches wertStrom below, which refuses 12 digits and accepts 13.
    EXPECT_EQ(s->schluessellaenge(), 13);

    // Each string breaks one rule. There are missing, extra and non-numeric fields, a step of 0, a
    // start value equal to the limit (200), a limit of 257, a restart value equal to the limit, a
    // negative position, a pointer limit of 64, and a value limit of 0.
    for (const char* falsch : {"", "7,3,200,11,2,0,12,5", "7,3,200,11,2,0,12,5,180,1", "7,3,200,11,2,0,12,x,180",
                               "7,0,200,11,2,0,12,5,180", "200,3,200,11,2,0,12,5,180", "7,3,257,11,2,0,12,5,180",
                               "7,3,200,200,2,0,12,5,180", "7,3,200,11,-1,0,12,5,180", "7,3,200,11,2,0,64,5,180",
                               "7,3,200,11,2,0,12,5,0"}) {
        SCOPED_TRACE(falsch);
        EXPECT_FALSE(update::Schema::lesen(QString::fromLatin1(falsch)));
    }
}

TEST(UpdateSchemaTest, BytestroemeNachDerRegelVonHandGerechnet)
{
    const update::Schema s = *update::Schema::lesen(QStringLiteral("7,3,200,11,2,0,12,5,180"));
    const QByteArray schluessel = "31415926535897932384";
    EXPECT_EQ(update::schluesselStrom(schluessel, s).toHex().toUpper(), "343B3921262F2B2A2A1110101219080705090574");
    // the rolling byte restarts at 11 once it reaches 200
    EXPECT_EQ(update::schluesselStrom(QByteArray(70, '\0'), s).toHex().toUpper(),
              "070A0D101316191C1F2225282B2E3134373A3D404346494C4F5255585B5E6164676A6D707376797C7F8285888B8E9194979A9DA0A3A6A9"
              "ACAFB2B5B8BBBEC1C4C70B0E111417");
    EXPECT_EQ(update::wertStrom("update.example.org", schluessel, s)->toHex().toUpper(), "5F405C5A4A246A22322C3D233A3C72301002");
    // the value restarts at 41 (the key's digits 3 and 4) once it reaches 180
    EXPECT_EQ(update::wertStrom(QByteArray(40, '\0'), schluessel, s)->toHex().toUpper(),
              "2A30383B3E4144474A4D505356595C5F62656A727B7E838B94979CA4ADB0293134373A3D40434649");
    // the same call unscrambles
    const QByteArray verschleiert = *update::wertStrom("geheim", schluessel, s);
    EXPECT_EQ(*update::wertStrom(verschleiert, schluessel, s), "geheim");

    // A letter in the key makes the call fail, whatever its length.
    EXPECT_FALSE(update::wertStrom("x", "3141592653589a", s));
    EXPECT_FALSE(update::wertStrom("x", "314159265358", s)); // shorter than the schema needs
    EXPECT_TRUE(update::wertStrom("x", "3141592653589", s));
}

// Each test gets a service of its own, so no routes or requests carry over.
class UpdatePruefenTest : public ::testing::Test {
protected:
    UpdateDienst dienst;
};

TEST_F(UpdatePruefenTest, ErsteZeileDerVersionsdateiAlsTextVerglichen)
{
    struct Fall {
        QByteArray versionsdatei;
        int ergebnis;
    };
    // 1 means newer and 2 means not newer, compared as text against "3570" on the first line only;
    // 3 means an empty file. For example, "10000" counts as not newer because '1' sorts before
    // '3', and "3600\r\n3000" counts as newer because only "3600" is read.
    const Fall faelle[] = {
        {"3571\r\n", 1}, {"3570\r\n", 2}, {"\r\n", 2},   {"10000\r\n", 2}, {"", 3},
        {"3571", 1},     {"3600\r\n3000\r\n", 1}, {"3569\n9999\n", 2}, {"357\r\n", 2},
    };
    dienst.zugang();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.versionsdatei.toStdString());
        // Only the version file changes between cases; the access files from the call above stay.
        dienst.version(f.versionsdatei);
        EXPECT_EQ(update::pruefen(dienst.einrichtung(), QStringLiteral("3570"), frist()), f.ergebnis);
    }
}

TEST_F(UpdatePruefenTest, ZugangsdatenAusDenZugangsdateienDieAnmeldungGehtMitDerErstenAnfrage)
{
    dienst.zugang();
    dienst.version("3571\r\n");
    Updatezugang z;
    // The four decoded lines land in the four fields of Updatezugang.
    ASSERT_TRUE(update::zugangLaden(dienst.einrichtung(), frist(), z));
    EXPECT_EQ(z.Reserviert, "reserviert");
    EXPECT_EQ(z.StringUpdate, dienst.server.basis().toLatin1());
    EXPECT_EQ(z.StringU, UpdateDienst::Benutzer);
    EXPECT_EQ(z.StringP, UpdateDienst::Passwort);

    // Only the requests of the following check are counted.
    dienst.server.anfragenLeeren();
    EXPECT_EQ(update::pruefen(dienst.einrichtung(), QStringLiteral("3570"), frist()), 1);
    const auto anfragen = dienst.server.anfragen();
    // Exactly three requests are made. The access files go without credentials, and the version
    // file carries basic authentication on its first request, with no challenge round trip.
    ASSERT_EQ(anfragen.size(), 3);
    EXPECT_EQ(anfragen[0].pfad, "/Datei1");
    EXPECT_EQ(anfragen[1].pfad, "/Datei2");
    EXPECT_TRUE(anfragen[0].autorisierung.isEmpty());
    EXPECT_TRUE(anfragen[1].autorisierung.isEmpty());
    EXPECT_EQ(anfragen[2].pfad, "/XQUpdate");
    EXPECT_EQ(anfragen[2].autorisierung, "Basic " + (UpdateDienst::Benutzer + ':' + UpdateDienst::Passwort).toBase64());
}

TEST_F(UpdatePruefenTest, JederFehlerBeimZugangOderDerVersionsdateiGibtDrei)
{
    const QByteArray basis = dienst.server.basis().toLatin1();
    struct Fall {
        const char* name;
        std::function<void()> einrichten;
        // This says whether zugangLaden alone succeeds. Refused credentials, a path in the update
        // server address and a missing version file still load the access data, yet the check
        // returns 3 in every case.
        bool zugangGeladen;
    };
    const Fall faelle[] = {
        {"access files with only three lines", [&] { dienst.zugang({"r", basis, UpdateDienst::Benutzer}); }, false},
        {"credentials refused", [&] { dienst.zugang({"r", basis, UpdateDienst::Benutzer, "falsch"}); }, true},
        {"key file missing", [&] { dienst.zugang(); dienst.server.entferne("/Datei2"); }, false},
        {"key line not hexadecimal",
         [&] {
             dienst.zugang();
             dienst.server.setze("/Datei2", {200, "zz\r\n00\r\n00\r\n00\r\n"});
         },
         false},
        {"key that is not all digits",
         [&] {
             dienst.zugang();
             // The key stream is well-formed hex, but its key contains a letter, so decoding is
             // refused.
             const QByteArray k = update::schluesselStrom("3141592653589a", dienst.schema).toHex();
             dienst.server.setze("/Datei2", {200, k + "\r\n" + k + "\r\n" + k + "\r\n" + k + "\r\n"});
         },
         false},
        {"update server address with a path", [&] { dienst.zugang({"r", basis + "/x", UpdateDienst::Benutzer, UpdateDienst::Passwort}); },
         true},
        {"version file missing",
         [&] {
             dienst.zugang();
             dienst.server.entferne("/XQUpdate");
         },
         true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The version file is set again before each case, because the last case removes it and
        // einrichten may change it.
        dienst.version("3571\r\n");
        f.einrichten();
        Updatezugang z;
        EXPECT_EQ(update::zugangLaden(dienst.einrichtung(), frist(), z), f.zugangGeladen);
        EXPECT_EQ(update::pruefen(dienst.einrichtung(), QStringLiteral("3570"), frist()), 3);
    }
}

TEST(UpdateAdresseTest, ZugangsdatenNurUeberHttps)
{
    using update::Herkunft;
    struct Fall {
        const char* adresse;
        Herkunft herkunft;
        const char* erwartet;   // nullptr: refused
    };
    const Fall faelle[] = {
        {"https://zugang.example.org/", Herkunft::Einstellung, "https://zugang.example.org/"},
        {"HTTPS://zugang.example.org:8443", Herkunft::Einstellung, "HTTPS://zugang.example.org:8443"},
        {"  zugang.example.org ", Herkunft::Einstellung, "https://zugang.example.org"},
        {"zugang.example.org:8443/", Herkunft::Einstellung, "https://zugang.example.org:8443/"},
        {"http://zugang.example.org/", Herkunft::Einstellung, nullptr},
        {"HTTP://zugang.example.org", Herkunft::Einstellung, nullptr},
        {"ftp://zugang.example.org", Herkunft::Einstellung, nullptr},
        {"https://update.example.org", Herkunft::Zugangsdateien, "https://update.example.org"},
        {"update.example.org", Herkunft::Zugangsdateien, "https://update.example.org"},
        {"http://update.example.org", Herkunft::Zugangsdateien, nullptr},
        {"", Herkunft::Zugangsdateien, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.adresse);
        QString fehler;
        const auto a = update::httpsAdresse(QString::fromLatin1(f.adresse), f.herkunft, &fehler);
        EXPECT_EQ(a, f.erwartet ? std::optional<QString>(QString::fromLatin1(f.erwartet)) : std::nullopt);
        // An empty address is refused without a message; every other refusal must name the setting
        // and https, and mention Zugangsdateien only when the address came from the access files.
        if (f.erwartet || !*f.adresse) {
            EXPECT_TRUE(fehler.isEmpty());
            continue;
        }
        EXPECT_TRUE(fehler.contains(QStringLiteral("UPDATE_ZUGANGSSERVER"))) << fehler.toStdString();
        EXPECT_TRUE(fehler.contains(QStringLiteral("https"))) << fehler.toStdString();
        EXPECT_EQ(fehler.contains(QStringLiteral("Zugangsdateien")), f.herkunft == Herkunft::Zugangsdateien)
            << fehler.toStdString();
    }
}

TEST_F(UpdatePruefenTest, HttpWirdAbgelehntEinBlosserHostGehtUeberHttps)
{
    const QString basis = dienst.server.basis();
    ASSERT_TRUE(basis.startsWith(QStringLiteral("https://")));
    const QString ohneSchema = basis.mid(8);
    const QString http = QStringLiteral("http://") + ohneSchema;
    struct Fall {
        const char* name;
        QString zugangsserver;
        QByteArray updateserver;   // line 2 of the access files
        int ergebnis;
        QStringList pfade;          // the requests that reached the server
        bool meldung;
    };
    const QStringList alle = {QStringLiteral("/Datei1"), QStringLiteral("/Datei2"), QStringLiteral("/XQUpdate")};
    // An http setting stops the check before any request. An http update server in the access
    // files lets only the two access files be fetched, so the password is never sent.
    const Fall faelle[] = {
        {"https everywhere", basis, basis.toLatin1(), 1, alle, false},
        {"bare hosts", ohneSchema, ohneSchema.toLatin1(), 1, alle, false},
        {"http in the setting", http, basis.toLatin1(), 3, {}, true},
        {"http in the access files", basis, http.toLatin1(), 3, alle.mid(0, 2), true},
    };
    dienst.version("3571\r\n");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dienst.zugang({"r", f.updateserver, UpdateDienst::Benutzer, UpdateDienst::Passwort});
        update::Einrichtung e = dienst.einrichtung();
        e.zugangsserver = f.zugangsserver;
        dienst.server.anfragenLeeren();
        QString fehler;
        EXPECT_EQ(update::pruefen(e, QStringLiteral("3570"), frist(), &fehler), f.ergebnis);
        QStringList pfade;
        for (const auto& a : dienst.server.anfragen())
            pfade << QString::fromLatin1(a.pfad);
        EXPECT_EQ(pfade, f.pfade) << "the credentials never go out over http";
        EXPECT_EQ(!fehler.isEmpty(), f.meldung) << fehler.toStdString();
    }
}

TEST_F(UpdatePruefenTest, EinSchweigenderServerHaeltDiePruefungNurBisZurFristAuf)
{
    dienst.zugang();
    // The version file gets a response that never answers, so only the 400 ms deadline can end the
    // check.
    dienst.server.setze("/XQUpdate", HttpTestServer::Antwort().still());
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(update::pruefen(dienst.einrichtung(), QStringLiteral("3570"), QDeadlineTimer(400ms)), 3);
    // only against a hang
    EXPECT_LT(uhr.elapsed(), 60000);
}

// The settings as the program reads them: environment variables, no configuration file.
class UpdateEinstellungenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test here starts with valid access files and a version file newer than the check
        // expects.
        dienst.zugang();
        dienst.version("3571\r\n");
    }

    UpdateDienst dienst;
    Kontext k;
};

TEST_F(UpdateEinstellungenTest, DieEingerichtetePruefungVergleichtMitDerProgrammversion)
{
    // The object sets the environment for this scope and restores it when it goes out of scope.
    UpdateEinstellungen einstellungen(dienst.einrichtung());
    EXPECT_TRUE(UpdateEingerichtet());
    Updatezugang z;
    EXPECT_TRUE(Zugangladen(z));
    // The program context's version counts 3571 as newer; once the version is set to 3571 itself,
    // the result is 2.
    EXPECT_EQ(Updatepruefen(k), 1);
    k.StringAktVersion = QStringLiteral("3571");
    EXPECT_EQ(Updatepruefen(k), 2);
}

TEST_F(UpdateEinstellungenTest, EineHttpAdresseWirdMitEinerMeldungAbgelehnt)
{
    UpdateEinstellungen einstellungen(dienst.einrichtung());
    einstellungen.setze(update::schluessel::Zugangsserver, QStringLiteral("http://") + dienst.server.basis().mid(8));
    // The scripted messages catch what the program shows, so exactly one message can be checked.
    ui::ScriptedMessages meldungen;
    dienst.server.anfragenLeeren();
    // Through the program's entry point, a refused http address gives 4 with a message, where
    // update::pruefen gives 3.
    EXPECT_EQ(Updatepruefen(k), 4);
    ASSERT_EQ(meldungen->texts().size(), 1);
    EXPECT_TRUE(meldungen->texts().first().contains(QStringLiteral("Die Einstellung UPDATE_ZUGANGSSERVER")))
        << meldungen->texts().first().toStdString();
    EXPECT_TRUE(dienst.server.anfragen().isEmpty());
}

TEST_F(UpdateEinstellungenTest, OhneZugangsserverDownloadadresseOderSchemaIstDasUpdateAus)
{
    for (const QString& fehlt : {update::schluessel::Zugangsserver, update::schluessel::Download, update::schluessel::Schema}) {
        SCOPED_TRACE(fehlt.toStdString());
        // A fresh settings object per case restores the environment before the next key is
        // removed.
        UpdateEinstellungen einstellungen(dienst.einrichtung());
        einstellungen.entferne(fehlt);
        dienst.server.anfragenLeeren();
        EXPECT_FALSE(UpdateEingerichtet());
        Updatezugang z;
        EXPECT_FALSE(Zugangladen(z));
        EXPECT_EQ(Updatepruefen(k), 3);
        // Without any one of these three settings, no request reaches the server.
        EXPECT_TRUE(dienst.server.anfragen().isEmpty());
    }
    {
        UpdateEinstellungen einstellungen(dienst.einrichtung());
        // A schema of only three fields counts as not set up, just like a missing one.
        einstellungen.setze(update::schluessel::Schema, QStringLiteral("7,3,200"));
        EXPECT_FALSE(UpdateEingerichtet());
    }
    // the publisher's key is needed only to start a download
    UpdateEinstellungen einstellungen(dienst.einrichtung());
    einstellungen.entferne(update::schluessel::Signatur);
    EXPECT_TRUE(UpdateEingerichtet());
}

class UpdateDownloadTest : public ::testing::Test {
protected:
    update::Ladeergebnis laden(const update::Einrichtung& e, const net::Fortschritt& f = {})
    {
        // Downloads go into the service's data folder, next to the marker.
        return update::herunterladen(e, dienst.ordner.path(), f);
    }
    // This is where a download is expected to land.
    QString setupdatei() const { return dienst.ordner.filePath(QStringLiteral("Update/SETUP_QOR_XQ.EXE")); }
    QByteArray inhalt(const QString& datei) const
    {
        QFile f(datei);
        // A file that is missing or unreadable reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    UpdateDienst dienst;
};

TEST_F(UpdateDownloadTest, GepruefteDateiLiegtNurFuerDenBenutzerLesbarBereitUndLaeuft)
{
    // Both key formats, raw and DER, must verify the same signature.
    const QString schluessel[] = {dienst.herausgeber.oeffentlichRoh(), dienst.herausgeber.oeffentlichDer()};
    for (const QString& k : schluessel) {
        SCOPED_TRACE(k.toStdString());
        // The marker is removed first, so gestartet reflects only this round's run.
        QFile::remove(dienst.marke);
        dienst.setup(dienst.setupSkript());
        update::Einrichtung e = dienst.einrichtung();
        e.signaturschluessel = k;
        const update::Ladeergebnis r = laden(e);
        ASSERT_EQ(r.ladung, update::Ladung::Geprueft);
        EXPECT_EQ(r.datei, setupdatei());
        EXPECT_EQ(inhalt(r.datei), dienst.setupSkript());
        // The mask 0x0777 keeps Qt's user, group and other flags and drops the owner flags. Only
        // the user's read, write and execute may remain, for the folder and the file alike.
        EXPECT_EQ(QFileInfo(dienst.ordner.filePath(QStringLiteral("Update"))).permissions() & 0x0777,
                  QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        EXPECT_EQ(QFileInfo(r.datei).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        EXPECT_TRUE(update::starten(r.datei));
        EXPECT_TRUE(dienst.gestartet());
    }
    // The download itself never sends credentials.
    for (const auto& a : dienst.server.anfragen())
        EXPECT_TRUE(a.autorisierung.isEmpty()) << a.pfad.toStdString();
}

TEST_F(UpdateDownloadTest, FehlendeFalscheOderFremdeSignaturLoeschtDieDatei)
{
    const QByteArray skript = dienst.setupSkript();
    struct Fall {
        const char* name;
        std::optional<QByteArray> signatur;
        QString schluessel;
    };
    const QString eigener = dienst.herausgeber.oeffentlichRoh();
    // The first four cases spoil the signature and the last three spoil the key; nullopt serves
    // the publisher's proper signature. left(63) is one byte short of the 64 an Ed25519 signature
    // has. The 44-byte value is valid base64 but no key.
    const Fall faelle[] = {
        {"signature of another file", dienst.herausgeber.signieren(skript + "x"), eigener},
        {"signed with a foreign key", dienst.fremd.signieren(skript), eigener},
        {"no signature beside the file", QByteArray(), eigener},
        {"shortened signature", dienst.herausgeber.signieren(skript).left(63), eigener},
        {"no publisher's key set", std::nullopt, QString()},
        {"publisher's key not base64", std::nullopt, QStringLiteral("kein*schluessel")},
        {"a key of another kind", std::nullopt, QString::fromLatin1(QByteArray(44, 'A').toBase64())},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dienst.setup(skript, f.signatur);
        update::Einrichtung e = dienst.einrichtung();
        e.signaturschluessel = f.schluessel;
        const update::Ladeergebnis r = laden(e);
        EXPECT_EQ(r.ladung, update::Ladung::Abgelehnt);
        // Each rejection also removes the downloaded file.
        EXPECT_FALSE(QFileInfo::exists(setupdatei()));
    }
}

TEST_F(UpdateDownloadTest, AbgebrochenerDownloadBleibtLiegenDerZweiteVersuchErsetztIhn)
{
    QByteArray gross(256 * 1024, '#');
    gross.prepend(dienst.setupSkript());
    dienst.setup(gross);
    // stocken(100 * 1024) holds the body at 100 KiB, so the abort falls at exactly that point and
    // the partial file is predictable.
    dienst.server.setze(UpdateDienst::Downloadpfad, HttpTestServer::Antwort(200, gross).stocken(100 * 1024));
    qint64 erwartet = 0;
    // The first callback records the announced size, which must equal the file's size. The second
    // callback returns false once 100 KiB have arrived, which aborts the transfer.
    const net::Fortschritt abbrechen{[&](qint64 n) { erwartet = n; }, [](qint64 n) { return n < 100 * 1024; }, {}};
    EXPECT_EQ(laden(dienst.einrichtung(), abbrechen).ladung, update::Ladung::Fehlgeschlagen);
    EXPECT_EQ(erwartet, gross.size());
    // The aborted download leaves exactly the first 100 KiB on disk.
    EXPECT_EQ(inhalt(setupdatei()), gross.left(100 * 1024));

    // Serving the file again without the stall lets the second try replace the partial file
    // completely.
    dienst.setup(gross);
    const update::Ladeergebnis r = laden(dienst.einrichtung());
    EXPECT_EQ(r.ladung, update::Ladung::Geprueft);
    EXPECT_EQ(inhalt(setupdatei()), gross);
}

TEST_F(UpdateDownloadTest, OhneDateiOderOhneEigenenOrdnerKeinDownload)
{
    struct Fall {
        const char* name;
        std::function<void()> einrichten;
    };
    // This folder is the target of the link case; it must stay empty, so nothing is written
    // through the link.
    QTemporaryDir anderswo;
    const Fall faelle[] = {
        {"setup file missing on the server", [&] { dienst.server.entferne(UpdateDienst::Downloadpfad); }},
        {"update folder is a file",
         [&] {
             QFile f(dienst.ordner.filePath(QStringLiteral("Update")));
             f.open(QIODevice::WriteOnly);
         }},
        {"update folder is a link to another folder",
         [&] { QFile::link(anderswo.path(), dienst.ordner.filePath(QStringLiteral("Update"))); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The file or link goes first, so removeRecursively only ever meets a real folder.
        QFile::remove(dienst.ordner.filePath(QStringLiteral("Update")));
        QDir(dienst.ordner.filePath(QStringLiteral("Update"))).removeRecursively();
        dienst.setup(dienst.setupSkript());
        f.einrichten();
        EXPECT_EQ(laden(dienst.einrichtung()).ladung, update::Ladung::Fehlgeschlagen);
        EXPECT_TRUE(QDir(anderswo.path()).isEmpty());
    }
}

} // namespace
