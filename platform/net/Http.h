#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QIODevice;

// HTTP GET on libcurl, on the calling thread. Only http and https; certificates and host
// names are checked; redirects are not followed; only a 2xx answer counts. Credentials are
// never logged or shown.
namespace net {

// Basic authentication, sent with the first request.
struct Anmeldung {
    QByteArray benutzer;
    QByteArray passwort;
};

struct Fristen {
    std::chrono::milliseconds verbinden{5000};
    std::chrono::milliseconds gesamt{0}; // 0: no limit for the whole transfer
};

enum class Fehler {
    Keiner,
    Adresse,     // not an http or https address
    Verbindung,  // host unknown or unreachable, connection lost
    Zeit,        // a time limit ran out
    Zertifikat,  // the server's certificate was refused
    Zugang,      // 401 or 403
    Server,      // any other answer than 2xx
    Zugross,     // a text longer than allowed
    Schreiben,   // the target could not be written
    Abgebrochen, // cancelled through the progress callback
};

struct Ergebnis {
    Fehler fehler = Fehler::Keiner;
    long status = 0; // the HTTP status, 0 without an answer
    QString grund;   // the library's reason, for diagnosis; holds no secret
    bool ok() const { return fehler == Fehler::Keiner; }
};

struct Text {
    Ergebnis ergebnis;
    QByteArray inhalt;
};

// Certificates (PEM) trusted in place of the system's from now on; empty: the system's again.
// For a server of one's own, such as a test's.
void zertifikateVertrauen(const QByteArray& pem);

Text textHolen(const QString& adresse, const std::optional<Anmeldung>& anmeldung, const Fristen& fristen,
               qint64 hoechstens = 1 << 20);

// Callbacks of a file transfer. beginn gets the expected size (0 when unknown) once the
// answer has begun; arbeit gets the bytes received so far, about once a second at least, and
// cancels the transfer by returning false; ende follows every transfer.
struct Fortschritt {
    std::function<void(qint64 erwartet)> beginn;
    std::function<bool(qint64 bisher)> arbeit;
    std::function<void()> ende;
};

// Writes the body into ziel, which must be open for writing; what was written before a
// failure stays there.
Ergebnis dateiHolen(const QString& adresse, QIODevice& ziel, const Fortschritt& fortschritt, const Fristen& fristen);

} // namespace net
