/*
 * Exercises net::textHolen and net::dateiHolen against a local HttpTestServer, whose paths get
 * canned answers through setze and which lists the requests it received. The cases cover status
 * handling and refused redirects, basic authentication, refused addresses, certificate rejection,
 * time and size limits, and the progress, cancel and write-failure paths of file transfers.
 */
#include "platform/net/Http.h"
#include "tests/support/HttpTestServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Limits that only catch a hang: on a busy machine, under the sanitizer, the test server's TLS
// handshake alone can take seconds. The time limits themselves are tested with limits of their own.
const net::Fristen kurz{60s, 60s};

TEST(HttpTest, TextNurBeiZweihunderterAntwortUmleitungenWerdenNichtVerfolgt)
{
    HttpTestServer server;
    server.setze("/ziel", {200, "richtig"});
    server.setze("/ok", {200, "Zeile 1\r\nZeile 2\r\n"});
    server.setze("/leer", {200, ""});
    server.setze("/umleitung", HttpTestServer::Antwort(302, "weiter").kopf("Location: /ziel"));
    server.setze("/kaputt", {500, "Fehlerseite"});
    struct Fall {
        const char* pfad;
        net::Fehler fehler;
        long status;
        QByteArray inhalt;
    };
    // A redirect yields Server with its 302 and no content; /fehlt was never set, and the test
    // expects a 404 for it.
    const Fall faelle[] = {
        {"/ok", net::Fehler::Keiner, 200, "Zeile 1\r\nZeile 2\r\n"},
        {"/leer", net::Fehler::Keiner, 200, ""},
        {"/umleitung", net::Fehler::Server, 302, ""},
        {"/kaputt", net::Fehler::Server, 500, ""},
        {"/fehlt", net::Fehler::Server, 404, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad);
        const net::Text t = net::textHolen(server.basis() + QLatin1String(f.pfad), std::nullopt, kurz);
        EXPECT_EQ(t.ergebnis.fehler, f.fehler);
        EXPECT_EQ(t.ergebnis.status, f.status);
        EXPECT_EQ(t.inhalt, f.inhalt);
    }
    // No request for /ziel proves that the Location header was not followed.
    for (const auto& a : server.anfragen())
        EXPECT_NE(a.pfad, "/ziel");
}

TEST(HttpTest, BasisanmeldungMitDerErstenAnfrageAbgewieseneZugangsdatenSindEinZugangsfehler)
{
    HttpTestServer server;
    server.setze("/geheim", HttpTestServer::Antwort(200, "3571").anmeldung("nutzer", "pa:ss\xe4"));
    const net::Text gut = net::textHolen(server.basis() + QStringLiteral("/geheim"), net::Anmeldung{"nutzer", "pa:ss\xe4"}, kurz);
    EXPECT_TRUE(gut.ergebnis.ok());
    EXPECT_EQ(gut.inhalt, "3571");
    // A single recorded request shows that the credentials went with the first request.
    ASSERT_EQ(server.anfragen().size(), 1); // no unauthenticated round first
    // The header must be "Basic " followed by the Base64 of user, colon and password, with the
    // bytes unchanged.
    EXPECT_EQ(server.anfragen()[0].autorisierung, "Basic " + QByteArray("nutzer:pa:ss\xe4").toBase64());

    const net::Text falsch = net::textHolen(server.basis() + QStringLiteral("/geheim"), net::Anmeldung{"nutzer", "anders"}, kurz);
    EXPECT_EQ(falsch.ergebnis.fehler, net::Fehler::Zugang);
    EXPECT_EQ(falsch.ergebnis.status, 401);
    EXPECT_TRUE(falsch.inhalt.isEmpty());
    // The refused password must not leak into the diagnostic text.
    EXPECT_FALSE(falsch.ergebnis.grund.contains(QLatin1String("anders")));

    const net::Text ohne = net::textHolen(server.basis() + QStringLiteral("/geheim"), std::nullopt, kurz);
    EXPECT_EQ(ohne.ergebnis.fehler, net::Fehler::Zugang);
}

TEST(HttpTest, AdressenAusserHttpUndHttpsUndNichtErreichbareServerScheitern)
{
    QTcpServer frei;
    // Port 0 asks the system for a free port; closing the listener right away leaves an address
    // where connections are refused, giving Verbindung.
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost, 0));
    const QString geschlossen = QStringLiteral("http://127.0.0.1:%1/x").arg(frei.serverPort());
    frei.close();
    struct Fall {
        QString adresse;
        net::Fehler fehler;
    };
    const Fall faelle[] = {
        {QStringLiteral("file:///etc/passwd"), net::Fehler::Adresse},
        {QStringLiteral("ftp://127.0.0.1/x"), net::Fehler::Adresse},
        {QStringLiteral("http://nutzer:pw@127.0.0.1/x"), net::Fehler::Adresse},
        {QStringLiteral("kein Ort"), net::Fehler::Adresse},
        {QString(), net::Fehler::Adresse},
        {geschlossen, net::Fehler::Verbindung},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.adresse.toStdString());
        EXPECT_EQ(net::textHolen(f.adresse, std::nullopt, kurz).ergebnis.fehler, f.fehler);
    }
}

TEST(HttpTest, SelbstSigniertesZertifikatWirdAbgelehnt)
{
    HttpTestServer server(true);
    server.setze("/Datei1", {200, "geheim"});
    // No certificates are trusted through zertifikateVertrauen here, so the server's certificate
    // is checked against the system's and is expected to be refused.
    const net::Text t = net::textHolen(server.basis() + QStringLiteral("/Datei1"), std::nullopt, kurz);
    EXPECT_EQ(t.ergebnis.fehler, net::Fehler::Zertifikat) << t.ergebnis.grund.toStdString();
    EXPECT_TRUE(t.inhalt.isEmpty());
}

TEST(HttpTest, ZeitgrenzeUndGroessengrenzeDerTexte)
{
    HttpTestServer server;
    server.setze("/still", HttpTestServer::Antwort().still());
    server.setze("/gross", {200, QByteArray(2000, 'x')});
    QElapsedTimer uhr;
    uhr.start();
    // The /still path is expected to send nothing, so the 300 ms overall limit must end the
    // transfer with Zeit.
    EXPECT_EQ(net::textHolen(server.basis() + QStringLiteral("/still"), std::nullopt, {2000ms, 300ms}).ergebnis.fehler,
              net::Fehler::Zeit);
    // only against a hang
    EXPECT_LT(uhr.elapsed(), 60000);
    // The limit is one byte below the 2000-byte body; at exactly 2000 the text passes.
    EXPECT_EQ(net::textHolen(server.basis() + QStringLiteral("/gross"), std::nullopt, kurz, 1999).ergebnis.fehler,
              net::Fehler::Zugross);
    EXPECT_TRUE(net::textHolen(server.basis() + QStringLiteral("/gross"), std::nullopt, kurz, 2000).ergebnis.ok());
}

TEST(HttpTest, DateiMitFortschrittUndAbbruch)
{
    HttpTestServer server;
    // A 300 KiB body with a repeating pattern, so that lost, doubled or misplaced chunks change
    // the bytes compared below.
    QByteArray inhalt(300 * 1024, '\0');
    for (int i = 0; i < inhalt.size(); ++i)
        inhalt[i] = char(i * 7);
    server.setze("/ganz", {200, inhalt});
    server.setze("/stockt", HttpTestServer::Antwort(200, inhalt).stocken(64 * 1024));

    {
        QBuffer ziel;
        ziel.open(QIODevice::WriteOnly);
        std::vector<std::string> folge;
        qint64 erwartet = -1, zuletzt = 0;
        const net::Fortschritt f{[&](qint64 e) { erwartet = e; folge.push_back("beginn"); },
                                 [&](qint64 n) {
                                     // arbeit must see a count that never goes down.
                                     EXPECT_GE(n, zuletzt);
                                     zuletzt = n;
                                     return true;
                                 },
                                 [&] { folge.push_back("ende"); }};
        const net::Ergebnis e = net::dateiHolen(server.basis() + QStringLiteral("/ganz"), ziel, f, kurz);
        EXPECT_TRUE(e.ok()) << e.grund.toStdString();
        EXPECT_EQ(ziel.data(), inhalt);
        // The expected size equals the body, so the answer carried its length.
        EXPECT_EQ(erwartet, inhalt.size());
        EXPECT_EQ(zuletzt, inhalt.size());
        // beginn once, then ende once, in that order.
        EXPECT_EQ(folge, (std::vector<std::string>{"beginn", "ende"}));
    }
    {
        // cancelled once part of the file has come, while the server holds back the rest
        QBuffer ziel;
        ziel.open(QIODevice::WriteOnly);
        bool ende = false;
        // arbeit returns false once 64 KiB have arrived. With no overall limit ({2000ms, 0ms}),
        // only this cancel can end the stalled transfer.
        const net::Fortschritt f{{}, [](qint64 n) { return n < 64 * 1024; }, [&] { ende = true; }};
        QElapsedTimer uhr;
        uhr.start();
        const net::Ergebnis e = net::dateiHolen(server.basis() + QStringLiteral("/stockt"), ziel, f, {2000ms, 0ms});
        EXPECT_EQ(e.fehler, net::Fehler::Abgebrochen);
        // Exactly the first 64 KiB stay in the target, as promised for data written before a
        // failure.
        EXPECT_EQ(ziel.data(), inhalt.left(64 * 1024));
        EXPECT_TRUE(ende);
        // only against a hang
        EXPECT_LT(uhr.elapsed(), 60000);
    }
    {
        // the body of an error answer is never written into the file
        QBuffer ziel;
        ziel.open(QIODevice::WriteOnly);
        // An empty Fortschritt is still installed, since its address is non-null, but with no
        // arbeit it never cancels.
        const net::Ergebnis e = net::dateiHolen(server.basis() + QStringLiteral("/fehlt"), ziel, {}, kurz);
        EXPECT_EQ(e.fehler, net::Fehler::Server);
        EXPECT_EQ(e.status, 404);
        EXPECT_TRUE(ziel.data().isEmpty());
    }
    {
        QBuffer nurLesen;
        nurLesen.open(QIODevice::ReadOnly);
        // A buffer opened read-only refuses the write, which is expected to give Schreiben.
        EXPECT_EQ(net::dateiHolen(server.basis() + QStringLiteral("/ganz"), nurLesen, {}, kurz).fehler, net::Fehler::Schreiben);
    }
}

} // namespace
