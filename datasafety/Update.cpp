/*
 * Checks for, fetches and verifies program updates. The settings give the access server, the
 * download address, a nine-number Schema, a signature key and a download area. zugangLaden fetches
 * two hex line files from the access server and, with the Schema, turns them into the update
 * server address and its login; pruefen uses these to read the newest version over https and
 * compares it with the running one. herunterladen writes the setup program into a folder only the
 * user can reach, checks its Ed25519 signature and only then makes it executable, and starten
 * launches it. The free functions at the end wrap these for the rest of the program with the fixed
 * Pruefdauer deadline.
 */
#include "datasafety/Update.h"

#include "core/Kontext.h"
#include "platform/base/Einstellungen.h"
#include "platform/ui/Meldungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <unistd.h>

namespace update {

namespace {

using namespace std::chrono;

// Surrounding spaces are ignored; any text that is not a whole int gives nullopt.
std::optional<int> zahl(const QString& text)
{
    bool ok = false;
    const int z = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(z) : std::nullopt;
}

int ziffer(char c) { return c - '0'; }

bool nurZiffern(const QByteArray& text)
{
    // An empty text does not count as digits only.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<QByteArray> hexLesen(const QByteArray& zeile)
{
    const QByteArray t = zeile.trimmed();
    // An odd length or any non-hex character refuses the line, so fromHex never gets text it would
    // have to skip.
    if (t.size() % 2 != 0 || !std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(uchar(c)); }))
        return std::nullopt;
    return QByteArray::fromHex(t);
}

// The lines of a text without their line ends; a final line end starts no further line.
QList<QByteArray> zeilen(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    QList<QByteArray> z = text.split('\n');
    if (text.endsWith('\n'))
        z.removeLast();
    for (QByteArray& l : z)
        if (l.endsWith('\r'))
            l.chop(1);
    return z;
}

// The time left of the deadline, for one request; nullopt when it has run out.
std::optional<net::Fristen> fristen(const QDeadlineTimer& frist)
{
    // An unlimited deadline gives 5 s for the first value and 0 for the second. Otherwise the
    // first is capped at 5 s and the second is the whole rest: 12,000 ms left gives {5000, 12000},
    // 3,000 ms gives {3000, 3000}.
    if (frist.isForever())
        return net::Fristen{5000ms, 0ms};
    const qint64 rest = frist.remainingTime();
    if (rest <= 0)
        return std::nullopt;
    return net::Fristen{milliseconds(std::min<qint64>(rest, 5000)), milliseconds(rest)};
}

std::optional<net::Text> holen(const QString& adresse, const std::optional<net::Anmeldung>& anmeldung,
                               const QDeadlineTimer& frist)
{
    const auto f = fristen(frist);
    if (!f)
        return std::nullopt;
    // Any failed request, including a run-out deadline, gives nullopt, so callers see only a
    // fetched text or nothing.
    net::Text t = net::textHolen(adresse, anmeldung, *f, 64 * 1024);
    if (!t.ergebnis.ok())
        return std::nullopt;
    return t;
}

QString ohneSchraegstrich(QString adresse)
{
    // Removes every trailing slash, so the appended parts always follow exactly one slash.
    while (adresse.endsWith(QLatin1Char('/')))
        adresse.chop(1);
    return adresse;
}

// The address of the version file on the update server named by the access data.
std::optional<QString> versionsadresse(const QString& basis)
{
    const QUrl url(basis, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return std::nullopt;
    return ohneSchraegstrich(basis) + QStringLiteral("/XQUpdate");
}

struct PkeyFrei {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFrei {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::unique_ptr<EVP_PKEY, PkeyFrei> oeffentlicherSchluessel(const QString& text)
{
    const auto roh = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!roh)
        return nullptr;
    const QByteArray& b = *roh;
    // A 32-byte key is taken as a raw Ed25519 public key; any other length must be a DER public
    // key structure whose type is Ed25519.
    if (b.size() == 32)
        return std::unique_ptr<EVP_PKEY, PkeyFrei>(EVP_PKEY_new_raw_public_key(
            EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size())));
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    std::unique_ptr<EVP_PKEY, PkeyFrei> k(d2i_PUBKEY(nullptr, &p, long(b.size())));
    if (!k || EVP_PKEY_get_base_id(k.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return k;
}

// The update folder, made or kept readable by the user only; nullopt when that fails or
// the path is not a folder of the user's own.
std::optional<QString> privaterOrdner(const QString& datenordner)
{
    // The last character of Updateordner is cut off so the checks and permissions below act on the
    // folder path itself; the slash is added back on return.
    const QString pfad = paths::withSlash(datenordner) + Updateordner.chopped(1);
    if (!QFileInfo::exists(pfad) && !QDir().mkpath(pfad))
        return std::nullopt;
    const QFileInfo info(pfad);
    // A link, a non-folder or a folder owned by another user is refused, so the setup program is
    // never written into a place someone else controls.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return std::nullopt;
    // Sets owner-only access to read, write and enter the folder, also on a folder that already
    // existed.
    if (!QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return std::nullopt;
    return pfad + QLatin1Char('/');
}

} // namespace

std::optional<Schema> Schema::lesen(const QString& text)
{
    const QStringList teile = text.split(QLatin1Char(','));
    // The setting must be exactly nine comma-separated integers; they fill the Schema fields in
    // the struct's declaration order.
    if (teile.size() != 9)
        return std::nullopt;
    int w[9];
    for (int i = 0; i < 9; ++i) {
        const auto z = zahl(teile[i]);
        if (!z)
            return std::nullopt;
        w[i] = *z;
    }
    Schema s{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]};
    // the rolling byte stays a byte; positions stay within a key of reasonable length
    const bool byteGut = s.grenze >= 1 && s.grenze <= 256 && s.startwert >= 0 && s.startwert < s.grenze && s.schritt >= 1
                         && s.schritt < 256 && s.neustart >= 0 && s.neustart < s.grenze;
    const auto position = [](int p) { return p >= 0 && p < 64; };
    const bool positionenGut = position(s.wertposition) && position(s.zeigerposition) && position(s.zeigergrenze)
                               && position(s.ruecksetzposition) && s.wertgrenze >= 1 && s.wertgrenze <= 256;
    if (!byteGut || !positionenGut)
        return std::nullopt;
    return s;
}

int Schema::schluessellaenge() const
{
    // a pointer reset from a key digit can be 9
    return std::max({wertposition + 2, zeigerposition + 1, ruecksetzposition + 1, zeigergrenze + 1, 10});
}

QByteArray schluesselStrom(const QByteArray& bytes, const Schema& s)
{
    // XORs each byte with a rolling value. Example with startwert 5, schritt 7, grenze 20 and
    // neustart 2: the values are 5, 12, 19, then 26 reaches 20 and becomes 2, then 9, 16 and so
    // on.
    QByteArray aus(bytes.size(), '\0');
    int wert = s.startwert;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        aus[i] = char(uchar(bytes[i]) ^ uchar(wert));
        wert += s.schritt;
        if (wert >= s.grenze)
            wert = s.neustart;
    }
    return aus;
}

std::optional<QByteArray> wertStrom(const QByteArray& bytes, const QByteArray& k, const Schema& s)
{
    // The key must be digits only and at least schluessellaenge long, which keeps every read of k
    // within range.
    if (!nurZiffern(k) || k.size() < s.schluessellaenge())
        return std::nullopt;
    // Example with key "3141592653", wertposition 0 and zeigerposition 2: start is 31 and zeiger
    // 4. For the first byte wert becomes 31 + k[4] = 36 and zeiger 4 + 3 (first digit of 36) = 7;
    // with zeigergrenze 8 and wertgrenze 200 neither resets, so the byte is XORed with 36.
    const int start = ziffer(k[s.wertposition]) * 10 + ziffer(k[s.wertposition + 1]);
    int wert = start;
    int zeiger = ziffer(k[s.zeigerposition]);
    QByteArray aus(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        wert += ziffer(k[zeiger]);
        zeiger += ziffer(QByteArray::number(wert)[0]);
        // When zeiger passes zeigergrenze it is reset to the digit at ruecksetzposition, so it
        // never points past the key.
        if (zeiger > s.zeigergrenze)
            zeiger = ziffer(k[s.ruecksetzposition]);
        if (wert >= s.wertgrenze)
            wert = start;
        aus[i] = char(uchar(bytes[i]) ^ uchar(wert));
    }
    return aus;
}

std::optional<QString> httpsAdresse(const QString& adresse, Herkunft herkunft, QString* fehler)
{
    QString a = adresse.trimmed();
    const qsizetype trenner = a.indexOf(QLatin1String("://"));
    if (trenner < 0)
        return a.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("https://") + a);
    if (a.left(trenner).compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return a;
    // Every other scheme is refused; the error text, if asked for, names the setting or the access
    // files, depending on where the address came from.
    if (fehler) {
        const QString warum = QStringLiteral(
            "Die Updateprüfung überträgt ihre Zugangsdaten nur verschlüsselt (https); eine Adresse mit \"http://\" oder "
            "einem anderen Protokoll wird nicht verwendet.");
        *fehler = herkunft == Herkunft::Einstellung
                      ? QStringLiteral("Die Einstellung %1 nennt keine https-Adresse.\r\r%2\r\rBitte tragen Sie in %1 "
                                       "eine Adresse ein, die mit \"https://\" beginnt.")
                            .arg(schluessel::Zugangsserver, warum)
                      : QStringLiteral("Die Zugangsdateien des Servers aus der Einstellung %1 nennen den Updateserver "
                                       "nicht mit einer https-Adresse.\r\r%2")
                            .arg(schluessel::Zugangsserver, warum);
    }
    return std::nullopt;
}

Einrichtung Einrichtung::lesen()
{
    Einrichtung e;
    e.zugangsserver = settings::value(schluessel::Zugangsserver).trimmed();
    e.download = settings::value(schluessel::Download).trimmed();
    const QString schema = settings::value(schluessel::Schema).trimmed();
    // An empty schema setting leaves schema empty; a malformed one also gives nullopt through
    // Schema::lesen.
    if (!schema.isEmpty())
        e.schema = Schema::lesen(schema);
    e.signaturschluessel = settings::value(schluessel::Signatur).trimmed();
    e.downloadbereich = settings::value(schluessel::Downloadbereich).trimmed();
    return e;
}

bool zugangLaden(const Einrichtung& e, const QDeadlineTimer& frist, Updatezugang& zugang, QString* fehler)
{
    if (!e.eingeschaltet())
        return false;
    const auto server = httpsAdresse(e.zugangsserver, Herkunft::Einstellung, fehler);
    if (!server)
        return false;
    const QString basis = ohneSchraegstrich(*server);
    // Both files are fetched without a login and share the one deadline.
    const auto daten = holen(basis + QStringLiteral("/Datei1"), std::nullopt, frist);
    if (!daten)
        return false;
    const auto schluesselDatei = holen(basis + QStringLiteral("/Datei2"), std::nullopt, frist);
    if (!schluesselDatei)
        return false;
    const QList<QByteArray> d = zeilen(daten->inhalt);
    const QList<QByteArray> k = zeilen(schluesselDatei->inhalt);
    // Only the first four lines of each file are used; further lines are ignored.
    if (d.size() < 4 || k.size() < 4)
        return false;
    // Line n of the key file, decoded by schluesselStrom, is the digit key for line n of the data
    // file; the four results go into these fields in this order.
    QByteArray* ziel[4] = {&zugang.Reserviert, &zugang.StringUpdate, &zugang.StringU, &zugang.StringP};
    for (int n = 0; n < 4; ++n) {
        const auto kb = hexLesen(k[n]);
        const auto db = hexLesen(d[n]);
        if (!kb || !db)
            return false;
        const auto wert = wertStrom(*db, schluesselStrom(*kb, *e.schema), *e.schema);
        // Any failure returns false right away, so fields filled in earlier rounds stay written.
        if (!wert)
            return false;
        *ziel[n] = *wert;
    }
    return true;
}

int pruefen(const Einrichtung& e, const QString& version, const QDeadlineTimer& frist, QString* fehler)
{
    Updatezugang zugang;
    // Result 3 stands for every failure; fehler is filled only by the https checks of the two
    // addresses.
    if (!zugangLaden(e, frist, zugang, fehler))
        return 3;
    const auto server = httpsAdresse(QString::fromLatin1(zugang.StringUpdate), Herkunft::Zugangsdateien, fehler);
    if (!server)
        return 3;
    const auto adresse = versionsadresse(*server);
    if (!adresse)
        return 3;
    const auto antwort = holen(*adresse, net::Anmeldung{zugang.StringU, zugang.StringP}, frist);
    if (!antwort || antwort->inhalt.isEmpty())
        return 3;
    // Only the first line of the answer is the newest version. It is compared with the running
    // version as text: "1.5" against "1.4" gives 1, equal versions give 2.
    const QString neueste = QString::fromLatin1(zeilen(antwort->inhalt).value(0));
    return QString::compare(neueste, version, Qt::CaseSensitive) > 0 ? 1 : 2;
}

QString downloadbereichSatz(const Einrichtung& e)
{
    if (e.downloadbereich.isEmpty())
        return {};
    return QStringLiteral("Sie können das Update auch im Downloadbereich unserer Internetseite herunterladen: ")
           + e.downloadbereich;
}

bool signaturGueltig(const QByteArray& inhalt, const QByteArray& signatur, const QString& schluessel)
{
    // An Ed25519 signature is always 64 bytes; any other size is refused before the key is parsed.
    if (signatur.size() != 64)
        return false;
    const auto k = oeffentlicherSchluessel(schluessel);
    std::unique_ptr<EVP_MD_CTX, MdFrei> ctx(EVP_MD_CTX_new());
    // Ed25519 is verified in one pass over the whole content, which is why no digest is given
    // here.
    if (!k || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signatur.constData()), size_t(signatur.size()),
                            reinterpret_cast<const unsigned char*>(inhalt.constData()), size_t(inhalt.size()))
           == 1;
}

Ladeergebnis herunterladen(const Einrichtung& e, const QString& datenordner, const net::Fortschritt& fortschritt)
{
    Ladeergebnis r;
    const auto ordner = privaterOrdner(datenordner);
    if (!ordner)
        return r;
    r.datei = *ordner + Setupdatei;
    // A file or a dangling link left from an earlier run is removed first; if that fails, nothing
    // is downloaded.
    if (QFileInfo::exists(r.datei) || QFileInfo(r.datei).isSymLink())
        if (!QFile::remove(r.datei))
            return r;

    QFile datei(r.datei);
    // NewOnly makes the open fail if something created the file again since the removal; the file
    // starts readable and writable by the owner only.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return r;
    const net::Ergebnis geladen = net::dateiHolen(e.download, datei, fortschritt, net::Fristen{5000ms, 0ms});
    // A failed flush counts as a failed download, just like a failed transfer or a cancel from the
    // progress callback.
    const bool geschrieben = datei.flush();
    datei.close();
    if (!geladen.ok() || !geschrieben)
        return r;

    // The signature lies next to the setup program under the same address with ".sig" appended.
    const auto signatur = holen(e.download + QStringLiteral(".sig"), std::nullopt, QDeadlineTimer(Pruefdauer));
    bool gueltig = false;
    if (signatur && datei.open(QIODevice::ReadOnly)) {
        gueltig = signaturGueltig(datei.readAll(), signatur->inhalt, e.signaturschluessel);
        datei.close();
    }
    // Only a file with a valid signature is made executable; in every other case it is removed and
    // the result is Abgelehnt.
    if (!gueltig
        || !QFile::setPermissions(r.datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        QFile::remove(r.datei);
        r.ladung = Ladung::Abgelehnt;
        return r;
    }
    r.ladung = Ladung::Geprueft;
    return r;
}

bool starten(const QString& datei)
{
    // Starts the program detached, with its own folder as the working directory, so it keeps
    // running after this program ends.
    return QProcess::startDetached(datei, {}, QFileInfo(datei).absolutePath());
}

} // namespace update

bool UpdateEingerichtet() { return update::Einrichtung::lesen().eingeschaltet(); }

bool Zugangladen(Updatezugang& zugang)
{
    return update::zugangLaden(update::Einrichtung::lesen(), QDeadlineTimer(update::Pruefdauer), zugang);
}

int Updatepruefen(const Kontext& k)
{
    QString fehler;
    const int ergebnis =
        update::pruefen(update::Einrichtung::lesen(), k.StringAktVersion, QDeadlineTimer(update::Pruefdauer), &fehler);
    if (fehler.isEmpty())
        return ergebnis;
    ui::message(fehler);
    return 4;
}
