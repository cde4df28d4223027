/*
 * A local update service for the update tests, with helpers for its keys and settings.
 * Schluesselpaar wraps an OpenSSL Ed25519 key used to sign the setup file. UpdateDienst fills an
 * HttpTestServer with the access files, the version file, the setup file and its signature, and
 * einrichtung() returns the matching update::Einrichtung. UpdateEinstellungen writes such an
 * Einrichtung into QOR_XQ_ environment variables under a temporary HOME. Tests construct the
 * service, call zugang, version and setup as needed, and then hand einrichtung() to the code under
 * test.
 */
#include "datasafety/tests/UpdateDienst.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <openssl/evp.h>
#include <openssl/x509.h>

struct Schluesselpaar::Innen {
    EVP_PKEY* k = nullptr;
};

Schluesselpaar::Schluesselpaar()
    : m(std::make_unique<Innen>())
{
    // Each instance generates its own key, so herausgeber and fremd never share one; the "foreign
    // key" test depends on that.
    m->k = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

Schluesselpaar::~Schluesselpaar() { EVP_PKEY_free(m->k); }

QByteArray Schluesselpaar::signieren(const QByteArray& inhalt) const
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // An Ed25519 signature is always 64 bytes, so the buffer is sized up front. Ed25519 takes no
    // separate digest, so the digest arguments stay null and the message is signed in one
    // EVP_DigestSign call.
    QByteArray sig(64, '\0');
    size_t n = size_t(sig.size());
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m->k);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n, reinterpret_cast<const unsigned char*>(inhalt.constData()),
                   size_t(inhalt.size()));
    EVP_MD_CTX_free(ctx);
    return sig;
}

QString Schluesselpaar::oeffentlichRoh() const
{
    // A raw Ed25519 public key is exactly 32 bytes.
    QByteArray roh(32, '\0');
    size_t n = 32;
    EVP_PKEY_get_raw_public_key(m->k, reinterpret_cast<unsigned char*>(roh.data()), &n);
    return QString::fromLatin1(roh.toBase64());
}

QString Schluesselpaar::oeffentlichDer() const
{
    unsigned char* der = nullptr;
    // Passing a pointer to nullptr makes i2d_PUBKEY allocate the DER buffer itself, which is why
    // it is released with OPENSSL_free after copying.
    const int n = i2d_PUBKEY(m->k, &der);
    const QByteArray b(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return QString::fromLatin1(b.toBase64());
}

UpdateDienst::UpdateDienst()
    : schema(*update::Schema::lesen(QStringLiteral("7,3,200,11,2,0,12,5,180")))
    , marke(ordner.filePath(QStringLiteral("gestartet")))
{
    // The server's certificate is trusted for the network layer for as long as the service lives;
    // the destructor resets the list to empty.
    net::zertifikateVertrauen(server.zertifikat());
}

UpdateDienst::~UpdateDienst() { net::zertifikateVertrauen({}); }

update::Einrichtung UpdateDienst::einrichtung() const
{
    update::Einrichtung e;
    // The access server address gets a trailing slash; the download address is the same base
    // followed by Downloadpfad.
    e.zugangsserver = server.basis() + QStringLiteral("/");
    e.download = server.basis() + QString::fromLatin1(Downloadpfad);
    e.schema = schema;
    e.signaturschluessel = herausgeber.oeffentlichRoh();
    return e;
}

void UpdateDienst::zugang(const QList<QByteArray>& zeilen)
{
    // Line i is scrambled with key i % 5. Datei1 holds the scrambled values and Datei2 holds the
    // key streams, one hex line per input line, separated by CRLF. For the four default lines,
    // keys 0 to 3 are used. Every key has 20 digits, more than the 13 this schema needs, so
    // wertStrom yields a value.
    static const QByteArray schluessel[] = {"31415926535897932384", "27182818284590452353", "16180339887498948482",
                                            "14142135623730950488", "17320508075688772935"};
    QByteArray daten, schl;
    for (int i = 0; i < zeilen.size(); ++i) {
        const QByteArray& k = schluessel[i % 5];
        schl += update::schluesselStrom(k, schema).toHex() + "\r\n";
        daten += update::wertStrom(zeilen[i], k, schema)->toHex() + "\r\n";
    }
    server.setze("/Datei1", {200, daten});
    server.setze("/Datei2", {200, schl});
}

void UpdateDienst::zugang() { zugang({"reserviert", server.basis().toLatin1(), Benutzer, Passwort}); }

// The version file is served only with basic authentication as Benutzer and Passwort.
void UpdateDienst::version(const QByteArray& inhalt) { server.setze("/XQUpdate", HttpTestServer::Antwort(200, inhalt).anmeldung(Benutzer, Passwort)); }

void UpdateDienst::setup(const QByteArray& inhalt, std::optional<QByteArray> signatur)
{
    server.setze(Downloadpfad, {200, inhalt});
    // value_or evaluates its argument first, so the publisher's signature is computed even when
    // one is given. An empty result stops serving a .sig file.
    const QByteArray sig = signatur.value_or(herausgeber.signieren(inhalt));
    if (sig.isEmpty())
        server.entferne(Downloadpfad + ".sig");
    else
        server.setze(Downloadpfad + ".sig", {200, sig});
}

// The marker path is single-quoted so that spaces in the temporary path stay in one argument.
QByteArray UpdateDienst::setupSkript() const { return "#!/bin/sh\necho ja > '" + marke.toLocal8Bit() + "'\n"; }

bool UpdateDienst::gestartet() const
{
    QElapsedTimer uhr;
    uhr.start();
    // the script's mark, waited for as long as a busy machine may need
    while (uhr.elapsed() < 60000) {
        if (QFile::exists(marke))
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool UpdateDienst::nichtGestartet() const
{
    // The script gets a fixed 300 ms; the marker must still be missing after that.
    QThread::msleep(300);
    return !QFile::exists(marke);
}

namespace {
// The key is upper-cased behind a fixed prefix; for example, "abc" becomes QOR_XQ_ABC.
QByteArray umgebung(const QString& k) { return "QOR_XQ_" + k.toUpper().toLatin1(); }
// These are the five keys the destructor unsets, whichever of them were set.
const QString alle[] = {update::schluessel::Zugangsserver, update::schluessel::Download, update::schluessel::Schema,
                        update::schluessel::Signatur, update::schluessel::Downloadbereich};
} // namespace

UpdateEinstellungen::UpdateEinstellungen(const update::Einrichtung& e)
    : m_alterHome(qgetenv("HOME"))
{
    // HOME points at a fresh folder, so no configuration file from the real home is read.
    qputenv("HOME", m_home.path().toLocal8Bit());
    setze(update::schluessel::Zugangsserver, e.zugangsserver);
    setze(update::schluessel::Download, e.download);
    if (e.schema) {
        const update::Schema& s = *e.schema;
        // The nine fields are written back comma-separated, in the order Schema::lesen reads them.
        setze(update::schluessel::Schema, QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
                                              .arg(s.startwert)
                                              .arg(s.schritt)
                                              .arg(s.grenze)
                                              .arg(s.neustart)
                                              .arg(s.wertposition)
                                              .arg(s.zeigerposition)
                                              .arg(s.zeigergrenze)
                                              .arg(s.ruecksetzposition)
                                              .arg(s.wertgrenze));
    }
    setze(update::schluessel::Signatur, e.signaturschluessel);
    setze(update::schluessel::Downloadbereich, e.downloadbereich);
}

UpdateEinstellungen::~UpdateEinstellungen()
{
    for (const QString& k : alle)
        entferne(k);
    qputenv("HOME", m_alterHome);
}

void UpdateEinstellungen::setze(const QString& schluessel, const QString& wert)
{
    // An empty value unsets the variable instead of setting it to an empty string.
    if (wert.isEmpty())
        entferne(schluessel);
    else
        qputenv(umgebung(schluessel).constData(), wert.toUtf8());
}

void UpdateEinstellungen::entferne(const QString& schluessel) { qunsetenv(umgebung(schluessel).constData()); }
