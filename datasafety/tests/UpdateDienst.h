// Test support: a local update service for the update tests.
#pragma once

#include "datasafety/Update.h"
#include "tests/support/HttpTestServer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// An Ed25519 key pair made for the test.
class Schluesselpaar {
public:
    Schluesselpaar();
    ~Schluesselpaar();
    QByteArray signieren(const QByteArray& inhalt) const;
    QString oeffentlichRoh() const; // base64 of the raw 32 bytes
    QString oeffentlichDer() const; // base64 of the DER public key, as in a PEM file

private:
    struct Innen;
    std::unique_ptr<Innen> m;
};

// The update service on loopback over https, its certificate trusted while it lives: the access files "/Datei1" and "/Datei2", the version file
// "/XQUpdate" behind basic authentication and the setup file with its signature, signed by
// the publisher's key. The setup file is a script that leaves a marker file when it runs.
class UpdateDienst {
public:
    UpdateDienst();
    ~UpdateDienst();
    UpdateDienst(const UpdateDienst&) = delete;
    UpdateDienst& operator=(const UpdateDienst&) = delete;

    update::Einrichtung einrichtung() const;
    // Access files that hold these lines (line 2 the update server, 3 the user, 4 the password).
    void zugang(const QList<QByteArray>& zeilen);
    // Access files for this server with the right credentials.
    void zugang();
    void version(const QByteArray& inhalt);
    // The setup file; signatur nullopt: the publisher's signature of it; empty: none served.
    void setup(const QByteArray& inhalt, std::optional<QByteArray> signatur = std::nullopt);
    // A setup file that writes the marker.
    QByteArray setupSkript() const;
    // true when the setup script ran (waits for it a little).
    bool gestartet() const;
    // true when the script has not run a while later.
    bool nichtGestartet() const;

    static inline const QByteArray Benutzer = "xq-nutzer";
    static inline const QByteArray Passwort = "g3h:eim";
    static inline const QByteArray Downloadpfad = "/down/SETUP_QOR_XQ.EXE";

    HttpTestServer server{true};
    update::Schema schema;
    Schluesselpaar herausgeber;
    Schluesselpaar fremd;
    QTemporaryDir ordner; // data folder; the marker lies here too
    QString marke;
};

// The settings of an Einrichtung as environment variables, with a home folder of its own so
// that no configuration file interferes; everything is put back at the end.
class UpdateEinstellungen {
public:
    explicit UpdateEinstellungen(const update::Einrichtung& e);
    ~UpdateEinstellungen();
    void setze(const QString& schluessel, const QString& wert);
    void entferne(const QString& schluessel);

private:
    QTemporaryDir m_home;
    QByteArray m_alterHome;
};
