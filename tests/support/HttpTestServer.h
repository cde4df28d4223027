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
        int status = 200;
        QByteArray inhalt;
        QByteArray benutzer;        // not empty: basic authentication with benutzer:passwort required
        QByteArray passwort;
        qint64 stockenNach = -1;    // 0 or more: sends that much of the body, then nothing more
        bool schweigen = false;     // reads the request and never answers
        QByteArray kopfzeilen;      // further header lines, each ending in CR LF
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
    QList<Anfrage> anfragen() const;
    void anfragenLeeren();

    struct Innen;

private:
    std::shared_ptr<Innen> m_innen;
    QThread* m_thread;
    QObject* m_arbeiter = nullptr;
    QString m_basis;
};
