/*
 * Runs one HTTP GET through libcurl's easy interface on the calling thread. textHolen and
 * dateiHolen each fill a Lauf, either with a size-capped text buffer or with a target device and
 * progress callbacks, and then call holen. holen checks the address, configures the handle and
 * performs the transfer. The callbacks schreiben and fortschreiten reach the same Lauf through
 * curl's user pointers; when one of them stops the transfer it records its own reason, which holen
 * prefers over curl's code. The trusted PEM certificates are process-wide state behind a mutex,
 * copied at the start of each transfer.
 */
#include "platform/net/Http.h"

#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace net {

namespace {

void einmalInitialisieren()
{
    static std::once_flag flag;
    // curl_global_init must run once per process before any handle is made. call_once does this on
    // the first transfer, even when threads race.
    std::call_once(flag, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Function-local statics are built on first use, so the mutex and certificate store exist before
// any caller reaches them.
QMutex& vertrauensMutex()
{
    static QMutex m;
    return m;
}

QByteArray& vertrauteZertifikate()
{
    static QByteArray pem;
    return pem;
}

bool adresseErlaubt(const QString& adresse)
{
    const QUrl url(adresse, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) && !url.host().isEmpty()
           && url.userInfo().isEmpty();
}

// State shared with the callbacks of one transfer.
struct Lauf {
    CURL* curl = nullptr;
    // Exactly one of text and ziel is set by the callers; schreiben writes to text when it is
    // non-null and otherwise to ziel.
    QByteArray* text = nullptr;
    qint64 hoechstens = 0;
    QIODevice* ziel = nullptr;
    const Fortschritt* fortschritt = nullptr;
    // Keeps beginn to a single call, although both callbacks may call beginnen many times.
    bool begonnen = false;
    Fehler eigenerFehler = Fehler::Keiner; // why a callback stopped the transfer
    long status = 0;

    // Reads the response code into status. Before any answer it is 0, which counts as not good.
    bool statusGut()
    {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status < 300;
    }

    void beginnen()
    {
        if (begonnen || !fortschritt)
            return;
        begonnen = true;
        // curl reports -1 when the length is unknown; both that and 0 reach beginn as 0.
        curl_off_t laenge = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &laenge);
        if (fortschritt->beginn)
            fortschritt->beginn(laenge > 0 ? qint64(laenge) : 0);
    }
};

// curl's write callback. Returning anything other than n makes curl abort with CURLE_WRITE_ERROR,
// but the reason stored in eigenerFehler wins in holen.
size_t schreiben(char* daten, size_t, size_t n, void* benutzer)
{
    auto* lauf = static_cast<Lauf*>(benutzer);
    try {
        // the body of an error or redirect answer is nobody's content
        if (!lauf->statusGut()) {
            lauf->eigenerFehler = Fehler::Server;
            return 0;
        }
        lauf->beginnen();
        if (lauf->text) {
            // The cap allows the body to reach hoechstens exactly. With a limit of 2000, a
            // 2000-byte body passes; with 1999, the last chunk overflows and gives Zugross.
            if (lauf->text->size() + qint64(n) > lauf->hoechstens) {
                lauf->eigenerFehler = Fehler::Zugross;
                return 0;
            }
            lauf->text->append(daten, qsizetype(n));
            return n;
        }
        if (lauf->ziel->write(daten, qint64(n)) != qint64(n)) {
            lauf->eigenerFehler = Fehler::Schreiben;
            return 0;
        }
        return n;
    } catch (...) {
        lauf->eigenerFehler = Fehler::Abgebrochen;
        return 0;
    }
}

// curl's progress callback; a nonzero return aborts the transfer. beginnen runs only once a 2xx
// status is known, so error answers never fire beginn.
int fortschreiten(void* benutzer, curl_off_t, curl_off_t bisher, curl_off_t, curl_off_t)
{
    auto* lauf = static_cast<Lauf*>(benutzer);
    try {
        long status = 0;
        curl_easy_getinfo(lauf->curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status < 300)
            lauf->beginnen();
        // fortschritt is non-null here, since holen installs this callback only when it is set;
        // arbeit itself may be empty.
        if (lauf->fortschritt->arbeit && !lauf->fortschritt->arbeit(qint64(bisher))) {
            lauf->eigenerFehler = Fehler::Abgebrochen;
            return 1;
        }
        return 0;
    } catch (...) {
        lauf->eigenerFehler = Fehler::Abgebrochen;
        return 1;
    }
}

// Any code not listed counts as a connection failure.
Fehler fehlerVon(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return Fehler::Keiner;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Fehler::Adresse;
    case CURLE_OPERATION_TIMEDOUT:
        return Fehler::Zeit;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return Fehler::Zertifikat;
    case CURLE_ABORTED_BY_CALLBACK:
        return Fehler::Abgebrochen;
    case CURLE_WRITE_ERROR:
        return Fehler::Schreiben;
    default:
        return Fehler::Verbindung;
    }
}

struct CurlFrei {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

Ergebnis holen(const QString& adresse, const std::optional<Anmeldung>& anmeldung, const Fristen& fristen, Lauf& lauf)
{
    Ergebnis e;
    if (!adresseErlaubt(adresse)) {
        e.fehler = Fehler::Adresse;
        return e;
    }
    einmalInitialisieren();
    // The unique_ptr frees the handle on every return path below.
    std::unique_ptr<CURL, CurlFrei> curl(curl_easy_init());
    if (!curl) {
        e.fehler = Fehler::Verbindung;
        return e;
    }
    // Set before perform, because both callbacks query the handle through lauf.
    lauf.curl = curl.get();
    CURL* c = curl.get();
    // Zeroed, so an empty first byte means curl left no detailed message.
    char meldung[CURL_ERROR_SIZE] = {};
    const QByteArray url = QUrl(adresse).toEncoded();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only http and https, no redirects, and both the peer certificate and the host name are
    // verified.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray vertraut;
    {
        // Copied under the lock so that a concurrent zertifikateVertrauen cannot change the bytes
        // while they are handed over; CURL_BLOB_COPY makes curl keep its own copy.
        QMutexLocker lock(&vertrauensMutex());
        vertraut = vertrauteZertifikate();
    }
    if (!vertraut.isEmpty()) {
        curl_blob blob{vertraut.data(), size_t(vertraut.size()), CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Keeps curl from using signals for its timeouts, which matters when transfers run on several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, meldung);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(fristen.verbinden.count()));
    // A gesamt of 0 sets no overall limit, leaving curl's unlimited default.
    if (fristen.gesamt.count() > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(fristen.gesamt.count()));
    if (anmeldung) {
        // Basic only, so curl sends the credentials with the first request rather than waiting for
        // a 401 challenge.
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, anmeldung->benutzer.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, anmeldung->passwort.constData());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, schreiben);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &lauf);
    if (lauf.fortschritt) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, fortschreiten);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &lauf);
    }

    const CURLcode code = curl_easy_perform(c);
    // Reads the final status even when no callback ran, as with an empty body.
    lauf.statusGut();
    e.status = lauf.status;
    e.grund = QString::fromUtf8(meldung[0] ? meldung : curl_easy_strerror(code));
    // Precedence: the callback's own reason, then curl's code, then a non-2xx status. The last
    // catches answers with no body, where schreiben never saw the status.
    if (lauf.eigenerFehler != Fehler::Keiner)
        e.fehler = lauf.eigenerFehler;
    else if (code != CURLE_OK)
        e.fehler = fehlerVon(code);
    else if (lauf.status < 200 || lauf.status >= 300) // an answer without a body
        e.fehler = Fehler::Server;
    // A refused login becomes Zugang only when no other cause was recorded first.
    if (e.fehler == Fehler::Server && (lauf.status == 401 || lauf.status == 403))
        e.fehler = Fehler::Zugang;
    return e;
}

} // namespace

// Replaces the whole set; an empty array makes later transfers use the system's certificates
// again.
void zertifikateVertrauen(const QByteArray& pem)
{
    QMutexLocker lock(&vertrauensMutex());
    vertrauteZertifikate() = pem;
}

Text textHolen(const QString& adresse, const std::optional<Anmeldung>& anmeldung, const Fristen& fristen, qint64 hoechstens)
{
    Text t;
    Lauf lauf;
    lauf.text = &t.inhalt;
    lauf.hoechstens = hoechstens;
    t.ergebnis = holen(adresse, anmeldung, fristen, lauf);
    // Drops a partial body, so that for example a Zugross failure leaves no truncated text.
    if (!t.ergebnis.ok())
        t.inhalt.clear();
    return t;
}

Ergebnis dateiHolen(const QString& adresse, QIODevice& ziel, const Fortschritt& fortschritt, const Fristen& fristen)
{
    Lauf lauf;
    lauf.ziel = &ziel;
    lauf.fortschritt = &fortschritt;
    const Ergebnis e = holen(adresse, std::nullopt, fristen, lauf);
    // Runs after every holen, even when the address is refused before any connection.
    if (fortschritt.ende)
        fortschritt.ende();
    return e;
}

} // namespace net
