// The central data module of the main program; every subsystem reaches the database through it.
#pragma once

#include "core/Ergebnis.h"
#include "core/Kontext.h"
#include "core/Tabellen.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QObject>
#include <QString>
#include <functional>

// The data module: the one connection, the shared queries with their field objects, the
// handlers that stamp new rows and write the chart's change log, and the services that
// other windows call. Created once at start-up, never shown; works on the program's context.
class TForm_DataCon : public QObject {
    Q_OBJECT
public:
    explicit TForm_DataCon(Kontext& k, QObject* parent = nullptr);
    ~TForm_DataCon() override;

    db::Connection FDConnection_QORXQ;

    db::Query Query_VEREIN_STAMM;
    db::Query Query_KONTENPLAN_Vorlage;
    db::Query Query_KONTENPLAN_LIVE;
    db::Query Query_JAHR_KONTENPLAN_LIVE;
    db::Query Query_BUCHUNGEN;
    db::Query Query_BUCHUNGEN_JAHR;
    db::Query Query_BUCHUNGEN_FINKTO;
    db::Query Query_BUCHUNGEN_SACHKONTO;
    db::Query Query_AUDITLOG;
    db::Query Query_Help;

    // The application style used by every window.
    QString StyleBook1;

    // Field objects, named after the query and the column.
#define QOR_MEMBER_VS(col, t, s, r) db::Field* Query_VEREIN_STAMM##col = nullptr;
#define QOR_MEMBER_KV(col, t, s, r) db::Field* Query_KONTENPLAN_Vorlage##col = nullptr;
#define QOR_MEMBER_KL(col, t, s, r) db::Field* Query_KONTENPLAN_LIVE##col = nullptr;
#define QOR_MEMBER_BU(col, t, s, r) db::Field* Query_BUCHUNGEN##col = nullptr;
#define QOR_MEMBER_AU(col, t, s, r) db::Field* Query_AUDITLOG##col = nullptr;
    QOR_COLUMNS_VEREIN_STAMM(QOR_MEMBER_VS)
    QOR_COLUMNS_KONTENPLAN_VORLAGE(QOR_MEMBER_KV)
    QOR_COLUMNS_KONTENPLAN_LIVE(QOR_MEMBER_KL)
    QOR_COLUMNS_BUCHUNGEN(QOR_MEMBER_BU)
    QOR_COLUMNS_AUDITLOG(QOR_MEMBER_AU)
#undef QOR_MEMBER_VS
#undef QOR_MEMBER_KV
#undef QOR_MEMBER_KL
#undef QOR_MEMBER_BU
#undef QOR_MEMBER_AU
    db::Field* Query_BUCHUNGEN_JAHRJAHR = nullptr;
    db::Field* Query_BUCHUNGEN_FINKTOFINANZKONTONUMMER = nullptr;
    db::Field* Query_BUCHUNGEN_FINKTOFINANZKONTO_BEZEICHNUNG = nullptr;
    db::Field* Query_BUCHUNGEN_SACHKONTOGEGENKONTONUMMER = nullptr;
    db::Field* Query_BUCHUNGEN_SACHKONTOGEGENKONTOBEZEICHNUNG = nullptr;
    db::Field* Query_JAHR_KONTENPLAN_LIVEJAHR = nullptr;

    // Event handlers of the queries
    void Query_BUCHUNGENAfterInsert(db::Query& q);
    void Query_KONTENPLAN_LIVEAfterInsert(db::Query& q);
    void Query_BUCHUNGENAfterApplyUpdates(db::Query& q, int errors);
    void Query_VEREIN_STAMMAfterApplyUpdates(db::Query& q, int errors);
    void Query_KONTENPLAN_VorlageAfterApplyUpdates(db::Query& q, int errors);
    void Query_KONTENPLAN_LIVEBeforeApplyUpdates(db::Query& q);
    void Query_KONTENPLAN_LIVEUpdateRecord(db::Query& q, db::UpdateKind kind, db::UpdateAction& action);
    void Query_KONTENPLAN_LIVEUpdateError(db::Query& q, const QString& error, db::UpdateAction& action);
    void Query_KONTENPLAN_LIVEAfterApplyUpdates(db::Query& q, int errors);

    // The insert handlers are attached for the whole run; appenders that bring their own keys
    // and stamps detach them for that time.
    void BuchungenStempelAn(bool on);
    void KontenplanStempelAn(bool on);

    // Writes the pending chart changes with the two-pass apply: first the change-log rows,
    // then the chart rows, both in one transaction. On failure nothing of it was written.
    Ergebnis KontenplanMitAuditSpeichern();
    // One ordinary pass of the chart (no change-log rows). On failure nothing was written.
    Ergebnis KontenplanSpeichern();

    // Start-up: instance test, formats, data folder, version file, database and its upgrades
    void FormCreate();
    bool ProcessExistsBoth();
    bool ProcessExistsWin();
    void PfadelesenWIN();
    void Versionspruefen();
    void Datenbankeinrichten_Schluessellesen();
    Ergebnis FelderInDatenbankAktualisieren();
    // true when the money columns of the bookings are not yet 64-bit decimals with four places
    bool FloatumstellungNoetig();
    bool Floatumstellung();
    bool Kontenvorlagelesen();
    Ergebnis DoppelanalgenKontenplanLiveLoeschen();

    // Opens Query_VEREIN_STAMM anew on every registered club. false: the query stays closed and
    // lastError() and errorText() tell why.
    [[nodiscard]] bool VereinsstammOeffnen();

    // Services; on failure nothing of the service was written.
    Ergebnis StammdatenZurueckschreiben();
    // The transfer pairing rebuilt over all bookings, or with verein over that club's: pairs
    // never cross a club, so the club's pairs come out as in the run over all. weiter is asked
    // while the rows are read, paired and written; when it answers false, nothing is written
    // (inside a caller's transaction scope, that scope fails).
    Ergebnis Finanzkontenumbuchungenkorregieren(const QString& verein = {}, const std::function<bool()>& weiter = {});
    Ergebnis KontenbezeichnungenNachtragen();

private:
    Kontext& m_k;
    bool schluesselLesen(const QString& table, int& counter);
    void datenbankFehler(const QString& grund);
    bool schreibeAuditZeile(db::Query& chart, const QString& status);
    // why the change log could not be read for the audit pass; empty when it could
    QString m_auditFehler;
    // why the shipped database could not be moved into place; empty when it could or need not
    QString m_umzugFehler;
};

extern TForm_DataCon* Form_DataCon;
