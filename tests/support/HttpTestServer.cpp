#include "tests/support/HttpTestServer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// Held through shared_ptr by both the test-facing object and the worker. setze and anfragen run on
// the test's thread while lesen runs on the server thread, so every access takes the mutex.
struct HttpTestServer::Innen {
    QMutex mutex;
    QHash<QByteArray, Antwort> antworten;
    QList<Anfrage> anfragen;
};

namespace {

// BIO_get_mem_data only points into the BIO's own buffer, so the bytes are copied out before the
// caller frees the BIO.
QByteArray bioText(BIO* bio)
{
    char* daten = nullptr;
    const long n = BIO_get_mem_data(bio, &daten);
    return QByteArray(daten, n);
}

// A self-signed certificate for 127.0.0.1 and its key, both PEM.
std::pair<QByteArray, QByteArray> selbstSigniert()
{
    // The EC P-256 key matches the QSsl::Ec that starten uses to read it back. The certificate is
    // valid from one minute before now to one hour after. Version value 2 means X.509 v3, which
    // the extension needs. It is self-signed because issuer equals subject and it is signed with
    // its own key.
    EVP_PKEY* schluessel = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, schluessel);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    // a client that is told to trust the certificate also checks the address against it
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(x, san, -1);
    X509_EXTENSION_free(san);
    X509_sign(x, schluessel, EVP_sha256());
    BIO* z = BIO_new(BIO_s_mem());
    BIO* k = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(z, x);
    PEM_write_bio_PrivateKey(k, schluessel, nullptr, nullptr, 0, nullptr, nullptr);
    std::pair<QByteArray, QByteArray> paar{bioText(z), bioText(k)};
    BIO_free(z);
    BIO_free(k);
    X509_free(x);
    EVP_PKEY_free(schluessel);
    return paar;
}

class Arbeiter : public QObject {
public:
    Arbeiter(std::shared_ptr<HttpTestServer::Innen> innen, bool tls)
        : m_innen(std::move(innen))
        , m_tls(tls)
    {
    }

    // Runs on the server thread. It writes through zertifikatPem only for TLS. Listening on port 0
    // lets the system choose a free port, which serverPort then reports.
    quint16 starten(QByteArray* zertifikatPem)
    {
        if (m_tls) {
            auto* s = new QSslServer(this);
            const auto [zertifikat, schluessel] = selbstSigniert();
            *zertifikatPem = zertifikat;
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(QSslCertificate(zertifikat, QSsl::Pem));
            c.setPrivateKey(QSslKey(schluessel, QSsl::Ec, QSsl::Pem));
            s->setSslConfiguration(c);
            m_server = s;
        } else {
            m_server = new QTcpServer(this);
        }
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { annehmen(); });
        m_server->listen(QHostAddress::LocalHost, 0);
        return m_server->serverPort();
    }

    // Aborting drops each socket at once, without flushing. The QPointer skips sockets that
    // deleteLater has already removed after a disconnect.
    void beenden()
    {
        for (const QPointer<QTcpSocket>& s : m_verbindungen)
            if (s)
                s->abort();
        delete m_server;
        m_server = nullptr;
    }

private:
    void annehmen()
    {
        // One signal can stand for several waiting connections, so the loop drains them all.
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            m_verbindungen << s;
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { lesen(s); });
            QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_puffer.remove(s);
                s->deleteLater();
            });
        }
    }

    // For example, "GET /a HTTP/1.1\r\nAuthorization: Basic eA==\r\n\r\n" records pfad "/a" and
    // autorisierung "Basic eA==". trimmed() strips the '\r' left by splitting on '\n'. Any body
    // after the headers is ignored.
    void lesen(QTcpSocket* s)
    {
        QByteArray& puffer = m_puffer[s];
        puffer += s->readAll();
        if (puffer.startsWith('\x16')) { // a TLS handshake on the plain server
            s->abort();
            return;
        }
        const qsizetype ende = puffer.indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        const QList<QByteArray> zeilen = puffer.left(ende).split('\n');
        m_puffer.remove(s);
        const QList<QByteArray> anfang = zeilen.value(0).trimmed().split(' ');
        HttpTestServer::Anfrage anfrage{anfang.value(1), {}};
        for (const QByteArray& z : zeilen.mid(1))
            if (z.toLower().startsWith("authorization:"))
                anfrage.autorisierung = z.mid(z.indexOf(':') + 1).trimmed();

        HttpTestServer::Antwort a;
        bool bekannt = false;
        {
            QMutexLocker lock(&m_innen->mutex);
            // The request is logged before an answer is chosen, so 404 and silent requests appear
            // in anfragen too.
            m_innen->anfragen << anfrage;
            if (auto it = m_innen->antworten.constFind(anfrage.pfad); it != m_innen->antworten.constEnd()) {
                a = *it;
                bekannt = true;
            }
        }
        if (!bekannt) {
            a.status = 404;
            a.inhalt = "nicht da";
        }
        if (a.schweigen)
            return;
        QByteArray kopf;
        // The check comes after schweigen, so a silent answer never turns into a 401. With
        // benutzer "a" and passwort "b", the expected header is "Basic YTpi". The replacement
        // answer has no stockenNach, so it is sent whole.
        if (!a.benutzer.isEmpty() && anfrage.autorisierung != "Basic " + (a.benutzer + ':' + a.passwort).toBase64()) {
            a = HttpTestServer::Antwort(401, "nein").kopf("WWW-Authenticate: Basic realm=\"XQ\"");
        }
        // Content-Length is always the full body size, even when stalling, so the client keeps
        // waiting for bytes that never come.
        kopf = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Length: " + QByteArray::number(a.inhalt.size())
               + "\r\nConnection: close\r\n" + a.kopfzeilen + "\r\n";
        // The connection is not closed here. It stays open until the client gives up or beenden
        // aborts it.
        if (a.stockenNach >= 0) {
            s->write(kopf + a.inhalt.left(a.stockenNach));
            return;
        }
        s->write(kopf + a.inhalt);
        s->disconnectFromHost();
    }

    std::shared_ptr<HttpTestServer::Innen> m_innen;
    bool m_tls;
    QTcpServer* m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_verbindungen;
    QHash<QTcpSocket*, QByteArray> m_puffer;
};

// The server's thread. QThread::wait() returns once run() has returned, before the thread's
// own end, where OpenSSL frees what it keeps for the thread (its random generators among
// them): a process that ends right after the wait would find that still held. So the thread
// frees it itself, after its last TLS object is gone.
class Serverfaden : public QThread {
public:
    // Deleted inside run after the event loop ends, so its servers and sockets go on their own
    // thread before OPENSSL_thread_stop.
    QObject* arbeiter = nullptr;

protected:
    void run() override
    {
        exec();
        delete arbeiter;
        arbeiter = nullptr;
        OPENSSL_thread_stop();
    }
};

} // namespace

HttpTestServer::HttpTestServer(bool tls)
    : m_innen(std::make_shared<Innen>())
    , m_thread(new Serverfaden)
{
    auto* arbeiter = new Arbeiter(m_innen, tls);
    arbeiter->moveToThread(m_thread);
    static_cast<Serverfaden*>(m_thread)->arbeiter = arbeiter;
    m_thread->start();
    quint16 port = 0;
    // The blocking call returns only after starten has finished on the server thread. That makes
    // capturing by reference valid and sets port and m_zertifikat before m_basis is built.
    QMetaObject::invokeMethod(arbeiter, [&] { port = arbeiter->starten(&m_zertifikat); }, Qt::BlockingQueuedConnection);
    m_basis = QStringLiteral("%1://127.0.0.1:%2").arg(tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port);
    m_arbeiter = arbeiter;
}

HttpTestServer::~HttpTestServer()
{
    // beenden must run on the server thread, where the sockets live. Only after that do quit and
    // wait let run delete the worker.
    QMetaObject::invokeMethod(m_arbeiter, [this] { static_cast<Arbeiter*>(m_arbeiter)->beenden(); },
                              Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void HttpTestServer::setze(const QByteArray& pfad, const Antwort& antwort)
{
    QMutexLocker lock(&m_innen->mutex);
    m_innen->antworten.insert(pfad, antwort);
}

void HttpTestServer::entferne(const QByteArray& pfad)
{
    QMutexLocker lock(&m_innen->mutex);
    m_innen->antworten.remove(pfad);
}

QString HttpTestServer::basis() const { return m_basis; }
QByteArray HttpTestServer::zertifikat() const { return m_zertifikat; }

QList<HttpTestServer::Anfrage> HttpTestServer::anfragen() const
{
    QMutexLocker lock(&m_innen->mutex);
    return m_innen->anfragen;
}

void HttpTestServer::anfragenLeeren()
{
    QMutexLocker lock(&m_innen->mutex);
    m_innen->anfragen.clear();
}
