// Test support: a local HTTP server for the network tests.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QObject;
class QThread;

// A small HTTP server on 127.0.0.1 for tests, on a thread of its own (the client blocks the
// test's thread). Unknown paths get 404; every answer closes the connection.
class HttpTestServer {
public:
    struct Antwort {
        Antwort(int status = 200, const QByteArray& inhalt = {})
            : status(status)
            , inhalt(inhalt)
        {
        }
        // basic authentication with benutzer:passwort required, 401 otherwise
        Antwort& anmeldung(const QByteArray& b, const QByteArray& p) { benutzer = b; passwort = p; return *this; }
        // sends that much of the body, then nothing more
        Antwort& stocken(qint64 nach) { stockenNach = nach; return *this; }
        // reads the request and never answers
        Antwort& still() { schweigen = true; return *this; }
        // a further header line
        Antwort& kopf(const QByteArray& zeile) { kopfzeilen += zeile + "\r\n"; return *this; }

        int status;
        QByteArray inhalt;
        QByteArray benutzer;
        QByteArray passwort;
        qint64 stockenNach = -1;
        bool schweigen = false;
        QByteArray kopfzeilen;
    };
    struct Anfrage {
        QByteArray pfad;
        QByteArray autorisierung; // the Authorization header, empty when none came
    };

    // tls: https with a freshly made self-signed certificate that no client trusts.
    explicit HttpTestServer(bool tls = false);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    void setze(const QByteArray& pfad, const Antwort& antwort);
    void entferne(const QByteArray& pfad);
    // "http://127.0.0.1:PORT" (or https), without a trailing slash.
    QString basis() const;
    // The certificate (PEM) of the https server; empty for http.
    QByteArray zertifikat() const;
    QList<Anfrage> anfragen() const;
    void anfragenLeeren();

    struct Innen;

private:
    std::shared_ptr<Innen> m_innen;
    QThread* m_thread;
    QObject* m_arbeiter = nullptr;
    QString m_basis;
    QByteArray m_zertifikat;
};
