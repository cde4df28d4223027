// The operations behind the update dialog: the service's access, the version check, the
// download and its signature check.
#pragma once

#include "platform/net/Http.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <optional>

struct Kontext;

// The access data of the update service, decoded from the access files; kept in memory only,
// never written to disk, logged or shown.
struct Updatezugang {
    QByteArray Reserviert;   // line 1, not used
    QByteArray StringUpdate; // the update server: a host, or https://host[:port]
    QByteArray StringU;
    QByteArray StringP;
};

// true when both access files were fetched and their lines 1 to 4 decoded and stored; the
// lines stored before an error stay.
bool Zugangladen(Updatezugang& zugang);
// 1: the service offers a newer version than StringAktVersion; 2: it does not; 3: fetching
// or reading the access data or the version file failed, or the update is not set up; 4: an
// address that is not https was refused, and the user has been told which setting it concerns.
int Updatepruefen(const Kontext& k);
// Whether the update service is set up (access server, download address, scrambling).
bool UpdateEingerichtet();

namespace update {

// The settings of the update service; none has a built-in value.
namespace schluessel {
inline const QString Zugangsserver = QStringLiteral("UPDATE_ZUGANGSSERVER");    // https address (or host) of "/Datei1"
inline const QString Download = QStringLiteral("UPDATE_DOWNLOAD");              // http(s) address of the setup file
inline const QString Schema = QStringLiteral("UPDATE_SCHEMA");                  // see Schema::lesen
inline const QString Signatur = QStringLiteral("UPDATE_SIGNATURSCHLUESSEL");    // the publisher's Ed25519 key
inline const QString Downloadbereich = QStringLiteral("DOWNLOADBEREICH");       // the web page for downloads
} // namespace schluessel

inline const QString Setupdatei = QStringLiteral("SETUP_QOR_XQ.EXE");
// The folder in the data folder that holds the download, readable by the user only.
inline const QString Updateordner = QStringLiteral("Update/");
inline constexpr std::chrono::milliseconds Pruefdauer{15000};

// The constants of the access-file scrambling, shared with whoever makes the access files.
// Positions count from 0.
struct Schema {
    // Key lines: the rolling byte starts at startwert, grows by schritt and, on reaching
    // grenze, restarts at neustart.
    int startwert = 0, schritt = 1, grenze = 256, neustart = 0;
    // Data lines: the two-digit start value at wertposition of the key; the digit pointer starts
    // at the key digit at zeigerposition; a pointer beyond zeigergrenze restarts at the key digit
    // at ruecksetzposition; a value reaching wertgrenze restarts at its start value.
    int wertposition = 0, zeigerposition = 0, zeigergrenze = 9, ruecksetzposition = 0, wertgrenze = 256;

    // Nine integers separated by commas, in the order above; nullopt when malformed.
    static std::optional<Schema> lesen(const QString& text);
    // The shortest key that the data lines can use.
    int schluessellaenge() const;
};

// The byte streams of the scrambling, combined with the bytes by exclusive or, so that the
// same call scrambles and unscrambles. wertStrom: nullopt when the key is not all digits or
// too short for the schema.
QByteArray schluesselStrom(const QByteArray& bytes, const Schema& schema);
std::optional<QByteArray> wertStrom(const QByteArray& bytes, const QByteArray& schluessel, const Schema& schema);

struct Einrichtung {
    QString zugangsserver;
    QString download;
    std::optional<Schema> schema;
    QString signaturschluessel;
    QString downloadbereich;

    bool eingeschaltet() const { return !zugangsserver.isEmpty() && !download.isEmpty() && schema.has_value(); }
    static Einrichtung lesen();
};

// Where an address of the update check comes from.
enum class Herkunft { Einstellung, Zugangsdateien };

// The credentials come from the access server and go to the update server, so both are
// reached over https only: an https address stays, a bare host becomes https, any other
// scheme (http) gives nullopt and, in fehler, a German message naming the setting.
std::optional<QString> httpsAdresse(const QString& adresse, Herkunft herkunft, QString* fehler = nullptr);

// The steps of Zugangladen and Updatepruefen, within the deadline; fehler gets the message of
// a refused address.
bool zugangLaden(const Einrichtung& einrichtung, const QDeadlineTimer& frist, Updatezugang& zugang,
                 QString* fehler = nullptr);
int pruefen(const Einrichtung& einrichtung, const QString& version, const QDeadlineTimer& frist, QString* fehler = nullptr);

// The sentence that points to the download area of the web site; empty when it is not set.
QString downloadbereichSatz(const Einrichtung& einrichtung);

// true when signatur is a valid Ed25519 signature of inhalt by the key (base64 of the raw
// 32 bytes or of the DER public key, as in a PEM file's body).
bool signaturGueltig(const QByteArray& inhalt, const QByteArray& signatur, const QString& schluessel);

enum class Ladung {
    Geprueft,       // downloaded and its signature holds: ready to start
    Fehlgeschlagen, // not downloaded (no connection, server or write error, cancelled); a part may stay
    Abgelehnt,      // downloaded, but the signature is missing, bad or foreign: the file is deleted
};
struct Ladeergebnis {
    Ladung ladung = Ladung::Fehlgeschlagen;
    QString datei; // the setup file in the update folder
};

// Deletes an earlier setup file, downloads the setup file and its signature (the address
// followed by ".sig") into the update folder of datenordner and checks the signature.
Ladeergebnis herunterladen(const Einrichtung& einrichtung, const QString& datenordner, const net::Fortschritt& fortschritt);
// Starts the checked setup file without arguments and without a shell; does not wait for it.
bool starten(const QString& datei);

} // namespace update
