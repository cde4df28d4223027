/*
 * Sets up the data module: one query per table with field definitions from the column macros,
 * narrower list queries without an update table, member pointers to the fields, and the handlers
 * that fill in new rows and finish writes. New bookings and chart rows are stamped with user,
 * date, time, club and a key drawn from the counters in Kontext, so those counters must hold the
 * next free keys before any insert. Writes go through cached updates; afterApply commits the cache
 * on success and cancels it on failure. Saving the chart with its change log runs two apply passes
 * in one transaction, the first writing only change-log rows and the second the chart rows.
 */
#include "core/Unit_DataCon.h"

#include "core/Kontext.h"

#include <QDate>
#include <QTime>

// Set by the program; the destructor clears it only while it still points to the object being
// destroyed.
TForm_DataCon* Form_DataCon = nullptr;

namespace {

const QString kVereinsstamm = QStringLiteral("SELECT * FROM QORXQ_VEREIN_STAMM");

// With an empty table name no update table is set. Key fields name the row for writing:
// VEREINSNUMMER for the club master, SCHLUESSEL for the other tables.
void defineQuery(db::Query& q, const std::vector<db::FieldDef>& defs, const QString& table, const QStringList& keys)
{
    q.defineFields(defs);
    q.setCachedUpdates(true);
    if (!table.isEmpty())
        q.setUpdateTable(table, keys);
}

// List queries deliver some columns of a table and are only read.
void defineListQuery(db::Query& q, const std::vector<db::FieldDef>& all, const QStringList& wanted)
{
    // Keeps the definitions in the order of all, not of wanted; a wanted name that is no column is
    // dropped without notice.
    std::vector<db::FieldDef> defs;
    for (const auto& d : all)
        if (wanted.contains(d.name))
            defs.push_back(d);
    q.defineFields(defs);
    q.setCachedUpdates(true);
}

} // namespace

TForm_DataCon::TForm_DataCon(Kontext& k, QObject* parent)
    : QObject(parent)
    , Query_VEREIN_STAMM(FDConnection_QORXQ, QStringLiteral("Query_VEREIN_STAMM"))
    , Query_KONTENPLAN_Vorlage(FDConnection_QORXQ, QStringLiteral("Query_KONTENPLAN_Vorlage"))
    , Query_KONTENPLAN_LIVE(FDConnection_QORXQ, QStringLiteral("Query_KONTENPLAN_LIVE"))
    , Query_JAHR_KONTENPLAN_LIVE(FDConnection_QORXQ, QStringLiteral("Query_JAHR_KONTENPLAN_LIVE"))
    , Query_BUCHUNGEN(FDConnection_QORXQ, QStringLiteral("Query_BUCHUNGEN"))
    , Query_BUCHUNGEN_JAHR(FDConnection_QORXQ, QStringLiteral("Query_BUCHUNGEN_JAHR"))
    , Query_BUCHUNGEN_FINKTO(FDConnection_QORXQ, QStringLiteral("Query_BUCHUNGEN_FINKTO"))
    , Query_BUCHUNGEN_SACHKONTO(FDConnection_QORXQ, QStringLiteral("Query_BUCHUNGEN_SACHKONTO"))
    , Query_AUDITLOG(FDConnection_QORXQ, QStringLiteral("Query_AUDITLOG"))
    , Query_Help(FDConnection_QORXQ, QStringLiteral("Query_Help"))
    , m_k(k)
{
    setObjectName(QStringLiteral("Form_DataCon"));

    // Query_BUCHUNGEN gets no SQL here, unlike the other table queries.
    defineQuery(Query_VEREIN_STAMM, tabellen::vereinStamm(), QStringLiteral("QORXQ_VEREIN_STAMM"), {QStringLiteral("VEREINSNUMMER")});
    Query_VEREIN_STAMM.setSQL(kVereinsstamm);
    defineQuery(Query_KONTENPLAN_Vorlage, tabellen::kontenplanVorlage(), QStringLiteral("QORXQ_KONTENPLAN_VORLAGE"), {QStringLiteral("SCHLUESSEL")});
    Query_KONTENPLAN_Vorlage.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE"));
    defineQuery(Query_KONTENPLAN_LIVE, tabellen::kontenplanLive(), QStringLiteral("QORXQ_KONTENPLAN_LIVE"), {QStringLiteral("SCHLUESSEL")});
    Query_KONTENPLAN_LIVE.setSQL(QStringLiteral("SELECT * from QORXQ_KONTENPLAN_LIVE order by SCHLUESSEL"));
    defineQuery(Query_BUCHUNGEN, tabellen::buchungen(), QStringLiteral("QORXQ_BUCHUNGEN"), {QStringLiteral("SCHLUESSEL")});
    defineQuery(Query_AUDITLOG, tabellen::auditlog(), QStringLiteral("QORXQ_AUDITLOG"), {QStringLiteral("SCHLUESSEL")});
    Query_AUDITLOG.setSQL(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG"));

    // Each list query defines and binds only the named fields, although its SQL selects all
    // columns.
    const QString jahr = QStringLiteral("JAHR");
    defineListQuery(Query_BUCHUNGEN_JAHR, tabellen::buchungen(), {jahr});
    Query_BUCHUNGEN_JAHR.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));
    defineListQuery(Query_BUCHUNGEN_FINKTO, tabellen::buchungen(), {QStringLiteral("FINANZKONTONUMMER"), QStringLiteral("FINANZKONTO_BEZEICHNUNG")});
    Query_BUCHUNGEN_FINKTO.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));
    defineListQuery(Query_BUCHUNGEN_SACHKONTO, tabellen::buchungen(), {QStringLiteral("GEGENKONTONUMMER"), QStringLiteral("GEGENKONTOBEZEICHNUNG")});
    Query_BUCHUNGEN_SACHKONTO.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN"));
    defineListQuery(Query_JAHR_KONTENPLAN_LIVE, tabellen::kontenplanLive(), {jahr});
    // DISTINCT gives one row per year that has chart rows.
    Query_JAHR_KONTENPLAN_LIVE.setSQL(QStringLiteral("SELECT DISTINCT JAHR FROM QORXQ_KONTENPLAN_LIVE"));

    Query_Help.setCachedUpdates(false);

// Each bind macro pastes query and column into a member name, so QOR_BIND_BU(DATUM, ...) sets
// Query_BUCHUNGENDATUM to &Query_BUCHUNGEN.field("DATUM"). This runs after defineFields, so the
// fields exist, and a column added to a macro needs a member of that name.
#define QOR_BIND_VS(col, t, s, r) Query_VEREIN_STAMM##col = &Query_VEREIN_STAMM.field(QStringLiteral(#col));
#define QOR_BIND_KV(col, t, s, r) Query_KONTENPLAN_Vorlage##col = &Query_KONTENPLAN_Vorlage.field(QStringLiteral(#col));
#define QOR_BIND_KL(col, t, s, r) Query_KONTENPLAN_LIVE##col = &Query_KONTENPLAN_LIVE.field(QStringLiteral(#col));
#define QOR_BIND_BU(col, t, s, r) Query_BUCHUNGEN##col = &Query_BUCHUNGEN.field(QStringLiteral(#col));
#define QOR_BIND_AU(col, t, s, r) Query_AUDITLOG##col = &Query_AUDITLOG.field(QStringLiteral(#col));
    QOR_COLUMNS_VEREIN_STAMM(QOR_BIND_VS)
    QOR_COLUMNS_KONTENPLAN_VORLAGE(QOR_BIND_KV)
    QOR_COLUMNS_KONTENPLAN_LIVE(QOR_BIND_KL)
    QOR_COLUMNS_BUCHUNGEN(QOR_BIND_BU)
    QOR_COLUMNS_AUDITLOG(QOR_BIND_AU)
#undef QOR_BIND_VS
#undef QOR_BIND_KV
#undef QOR_BIND_KL
#undef QOR_BIND_BU
#undef QOR_BIND_AU
    Query_BUCHUNGEN_JAHRJAHR = &Query_BUCHUNGEN_JAHR.field(jahr);
    // The list queries' pointers are bound by hand, because those queries hold only these fields.
    Query_BUCHUNGEN_FINKTOFINANZKONTONUMMER = &Query_BUCHUNGEN_FINKTO.field(QStringLiteral("FINANZKONTONUMMER"));
    Query_BUCHUNGEN_FINKTOFINANZKONTO_BEZEICHNUNG = &Query_BUCHUNGEN_FINKTO.field(QStringLiteral("FINANZKONTO_BEZEICHNUNG"));
    Query_BUCHUNGEN_SACHKONTOGEGENKONTONUMMER = &Query_BUCHUNGEN_SACHKONTO.field(QStringLiteral("GEGENKONTONUMMER"));
    Query_BUCHUNGEN_SACHKONTOGEGENKONTOBEZEICHNUNG = &Query_BUCHUNGEN_SACHKONTO.field(QStringLiteral("GEGENKONTOBEZEICHNUNG"));
    Query_JAHR_KONTENPLAN_LIVEJAHR = &Query_JAHR_KONTENPLAN_LIVE.field(jahr);

    // The chart is presented by account number while its indexes are active.
    Query_KONTENPLAN_LIVE.addIndex(QStringLiteral("KONTONUMMER"), QStringLiteral("KONTONUMMER"));
    Query_KONTENPLAN_LIVE.setIndexName(QStringLiteral("KONTONUMMER"));
    Query_KONTENPLAN_LIVE.setIndexesActive(true);

    // The booking view's orders; off until the start-up has read the key counter.
    Query_BUCHUNGEN.addIndex(QStringLiteral("BELEGNUMMER"), QStringLiteral("BELEGNUMMER;DATUM;SCHLUESSEL"));
    Query_BUCHUNGEN.addIndex(QStringLiteral("DATUM"), QStringLiteral("DATUM;BELEGNUMMER;SCHLUESSEL"));
    Query_BUCHUNGEN.addIndex(QStringLiteral("SCHLUESSEL"), QStringLiteral("SCHLUESSEL"));
    Query_BUCHUNGEN.setIndexesActive(false);
    Query_BUCHUNGENSCHLUESSEL->setVisible(false);

    // BuchungenStempelAn and KontenplanStempelAn later put back these same insert handlers or
    // remove them.
    Query_BUCHUNGEN.afterInsert = [this](db::Query& q) { Query_BUCHUNGENAfterInsert(q); };
    Query_KONTENPLAN_LIVE.afterInsert = [this](db::Query& q) { Query_KONTENPLAN_LIVEAfterInsert(q); };
    Query_BUCHUNGEN.afterApplyUpdates = [this](db::Query& q, int e) { Query_BUCHUNGENAfterApplyUpdates(q, e); };
    Query_VEREIN_STAMM.afterApplyUpdates = [this](db::Query& q, int e) { Query_VEREIN_STAMMAfterApplyUpdates(q, e); };
    Query_KONTENPLAN_Vorlage.afterApplyUpdates = [this](db::Query& q, int e) { Query_KONTENPLAN_VorlageAfterApplyUpdates(q, e); };
    Query_KONTENPLAN_LIVE.beforeApplyUpdates = [this](db::Query& q) { Query_KONTENPLAN_LIVEBeforeApplyUpdates(q); };
    Query_KONTENPLAN_LIVE.onUpdateError = [this](db::Query& q, const QString& e, db::UpdateAction& a) {
        Query_KONTENPLAN_LIVEUpdateError(q, e, a);
    };
    Query_KONTENPLAN_LIVE.afterApplyUpdates = [this](db::Query& q, int e) { Query_KONTENPLAN_LIVEAfterApplyUpdates(q, e); };
    // The audit query's change log is cleared by the chart's after-apply handler; a failed
    // apply leaves nothing pending in either query.
    Query_AUDITLOG.afterApplyUpdates = [](db::Query& q, int e) {
        if (e > 0)
            q.cancelUpdates();
    };
}

TForm_DataCon::~TForm_DataCon()
{
    if (Form_DataCon == this)
        Form_DataCon = nullptr;
}

bool TForm_DataCon::VereinsstammOeffnen()
{
    // Closing first makes the open read the table again even when the query was already open; the
    // result is open's success.
    Query_VEREIN_STAMM.close();
    return Query_VEREIN_STAMM.open(kVereinsstamm);
}

void TForm_DataCon::BuchungenStempelAn(bool on)
{
    // When off, an insert leaves key, year, club and stamp fields as the caller sets them and does
    // not advance IntegerSchluesselBuchungen.
    if (on)
        Query_BUCHUNGEN.afterInsert = [this](db::Query& q) { Query_BUCHUNGENAfterInsert(q); };
    else
        Query_BUCHUNGEN.afterInsert = nullptr;
}

void TForm_DataCon::KontenplanStempelAn(bool on)
{
    if (on)
        Query_KONTENPLAN_LIVE.afterInsert = [this](db::Query& q) { Query_KONTENPLAN_LIVEAfterInsert(q); };
    else
        Query_KONTENPLAN_LIVE.afterInsert = nullptr;
}

// The key is taken before the counter advances: with the counter at 500 the new row gets 500 and
// the counter reads 501.
void TForm_DataCon::Query_BUCHUNGENAfterInsert(db::Query&)
{
    Query_BUCHUNGENANGELEGT_VON->setString(m_k.StringBenutzerName);
    Query_BUCHUNGENANGELEGT_DATUM->setDate(QDate::currentDate());
    Query_BUCHUNGENANGELEGT_ZEIT->setTime(QTime::currentTime());
    Query_BUCHUNGENJAHR->setInteger(m_k.IntegerAktJahr);
    Query_BUCHUNGENVEREINSNUMMER->setString(m_k.StringAktVereinsNummer);
    Query_BUCHUNGENSCHLUESSEL->setInteger(m_k.IntegerSchluesselBuchungen);
    ++m_k.IntegerSchluesselBuchungen;
}

// GEAENDERT_VON receives StringWirtschaftsJahrMonat, not a user name; JAHR is not set here, unlike
// the booking stamp.
void TForm_DataCon::Query_KONTENPLAN_LIVEAfterInsert(db::Query&)
{
    Query_KONTENPLAN_LIVEANGELEGT_VON->setString(m_k.StringBenutzerName);
    Query_KONTENPLAN_LIVEANGELEGT_DATUM->setDate(QDate::currentDate());
    Query_KONTENPLAN_LIVEANGELEGT_ZEIT->setTime(QTime::currentTime());
    Query_KONTENPLAN_LIVEVEREINSNUMMER->setString(m_k.StringAktVereinsNummer);
    Query_KONTENPLAN_LIVESCHLUESSEL->setInteger(m_k.IntegerSchluesselKONTENPLAN_LIVE);
    Query_KONTENPLAN_LIVEGEAENDERT_VON->setString(m_k.StringWirtschaftsJahrMonat);
    ++m_k.IntegerSchluesselKONTENPLAN_LIVE;
}

// After a failed apply nothing of it is in the database; the cache goes back to the written
// state so that what is shown is what is stored.
static void afterApply(db::Query& q, int errors)
{
    if (errors == 0)
        q.commitUpdates();
    else
        q.cancelUpdates();
}

// The chart query uses afterApply only when no change log is being written.
void TForm_DataCon::Query_BUCHUNGENAfterApplyUpdates(db::Query& q, int errors) { afterApply(q, errors); }
void TForm_DataCon::Query_VEREIN_STAMMAfterApplyUpdates(db::Query& q, int errors) { afterApply(q, errors); }
void TForm_DataCon::Query_KONTENPLAN_VorlageAfterApplyUpdates(db::Query& q, int errors) { afterApply(q, errors); }

void TForm_DataCon::Query_KONTENPLAN_LIVEBeforeApplyUpdates(db::Query& q)
{
    // The change-log query is reopened for each apply, so its cache holds only the rows this apply
    // adds.
    if (m_k.BooleanAuditLogSchreiben) {
        Query_AUDITLOG.close();
        Query_AUDITLOG.setSQL(QStringLiteral("SELECT * FROM QORXQ_AUDITLOG"));
        m_auditFehler.clear();
        if (!Query_AUDITLOG.open()) {
            // without the change log no row of the chart may be written
            m_auditFehler = Query_AUDITLOG.errorText();
            // Every chart record fails, so this pass writes nothing.
            q.onUpdateRecord = [](db::Query&, db::UpdateKind, db::UpdateAction& a) { a = db::UpdateAction::Fail; };
            return;
        }
        q.onUpdateRecord = [this](db::Query& c, db::UpdateKind k, db::UpdateAction& a) {
            Query_KONTENPLAN_LIVEUpdateRecord(c, k, a);
        };
    } else {
        // Without a record handler the apply writes the chart rows in the ordinary way.
        q.onUpdateRecord = nullptr;
    }
}

// Appends and posts one row to the change-log query's cache; it reaches the database only when the
// chart's after-apply handler applies that query. A key is taken from IntegerSchluesselAUDITLOG
// even when the post fails, and KontenplanMitAuditSpeichern restores the counter on failure.
bool TForm_DataCon::schreibeAuditZeile(db::Query& chart, const QString& status)
{
    Query_AUDITLOG.append();
    Query_AUDITLOGSCHLUESSEL->setInteger(m_k.IntegerSchluesselAUDITLOG);
    ++m_k.IntegerSchluesselAUDITLOG;
    Query_AUDITLOGTABELLENNAME->setString(QStringLiteral("KONTENPLAN_LIVE"));
    Query_AUDITLOGSTATUS->setString(status);
    Query_AUDITLOGVEREINNUMMER->setString(m_k.StringAktVereinsNummer);
    // Copied as a value, so an empty year stays empty rather than becoming 0.
    Query_AUDITLOGJAHR->setValue(chart.field(QStringLiteral("JAHR")).value());
    Query_AUDITLOGANGELEGT_VON->setString(m_k.StringBenutzerName);
    Query_AUDITLOGANGELEGT_DATUM->setDate(QDate::currentDate());
    Query_AUDITLOGANGELEGT_UM->setTime(QTime::currentTime());
    Query_AUDITLOGFELDNAME1->setString(QStringLiteral("Kontonummer"));
    Query_AUDITLOGFELDINHALT1->setString(QString::number(chart.field(QStringLiteral("KONTONUMMER")).asInteger()));
    Query_AUDITLOGFELDNAME2->setString(QStringLiteral("Kontenbezeichnung"));
    Query_AUDITLOGFELDINHALT2->setString(chart.field(QStringLiteral("KONTENBEZEICHNUNG")).asString());
    if (Query_AUDITLOG.post())
        return true;
    m_auditFehler = QStringLiteral("Das Änderungsprotokoll konnte nicht geschrieben werden.\r\rGrund: ") + Query_AUDITLOG.lastError();
    Query_AUDITLOG.cancel();
    return false;
}

// A modify writes a change-log row only when KONTENBEZEICHNUNG changed; a row whose account number
// alone changed leaves no entry.
void TForm_DataCon::Query_KONTENPLAN_LIVEUpdateRecord(db::Query& q, db::UpdateKind kind, db::UpdateAction& action)
{
    bool ok = true;
    switch (kind) {
    case db::UpdateKind::Insert:
        ok = schreibeAuditZeile(q, QStringLiteral("Neues Konto angelegt"));
        break;
    case db::UpdateKind::Modify: {
        const db::Field& name = q.field(QStringLiteral("KONTENBEZEICHNUNG"));
        if (!db::sameValue(name.value(), name.oldValue()))
            ok = schreibeAuditZeile(q, QStringLiteral("Kontenbezeichnung geändert"));
        break;
    }
    case db::UpdateKind::Delete:
        ok = schreibeAuditZeile(q, QStringLiteral("Konto gelöscht"));
        break;
    }
    // The chart rows themselves are written by the ordinary pass that follows.
    action = ok ? db::UpdateAction::Applied : db::UpdateAction::Fail;
}

// Failing the record makes applyUpdates count an error, which the save methods turn into their
// message.
void TForm_DataCon::Query_KONTENPLAN_LIVEUpdateError(db::Query&, const QString&, db::UpdateAction& action)
{
    // The caller of the apply tells the user, with the engine's reason.
    action = db::UpdateAction::Fail;
}

// With the change log on, only the log rows are written and committed; the chart's own changes
// stay pending, so the second pass in KontenplanMitAuditSpeichern writes them. The log query is
// closed after a failed pass as well.
void TForm_DataCon::Query_KONTENPLAN_LIVEAfterApplyUpdates(db::Query& q, int errors)
{
    if (m_k.BooleanAuditLogSchreiben) {
        if (errors == 0) {
            if (Query_AUDITLOG.applyUpdates(0) == 0)
                Query_AUDITLOG.commitUpdates();
            else
                m_auditFehler = Query_AUDITLOG.errorText();
        }
        Query_AUDITLOG.close();
    } else {
        afterApply(q, errors);
    }
}

// The flag is cleared first so that the before-apply handler removes any record handler and the
// chart rows are written directly. An empty Ergebnis means success.
Ergebnis TForm_DataCon::KontenplanSpeichern()
{
    m_k.BooleanAuditLogSchreiben = false;
    if (Query_KONTENPLAN_LIVE.applyUpdates(0) == 0)
        return {};
    return Ergebnis::Fehler(Query_KONTENPLAN_LIVE.errorText());
}

Ergebnis TForm_DataCon::KontenplanMitAuditSpeichern()
{
    // Change-log rows and chart rows are written together or not at all.
    db::Transaction tx(FDConnection_QORXQ);
    // Example: with the counter at 120, three logged changes raise it to 123; on failure it goes
    // back to 120.
    const int auditBefore = m_k.IntegerSchluesselAUDITLOG;
    m_auditFehler.clear();
    m_k.BooleanAuditLogSchreiben = true;
    // First pass: the record handler writes change-log rows only, and the after-apply handler
    // writes them to the database.
    const int auditErrors = Query_KONTENPLAN_LIVE.applyUpdates(0);
    m_k.BooleanAuditLogSchreiben = false;
    QString fehler;
    // Messages rank in this order: the change-log error, then a failed first pass or transaction,
    // then the second pass, then the commit.
    if (!m_auditFehler.isEmpty())
        fehler = m_auditFehler;
    else if (auditErrors != 0 || tx.failed())
        fehler = Query_KONTENPLAN_LIVE.errorText().isEmpty()
                     ? QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\r\rGrund: ") + tx.error()
                     : Query_KONTENPLAN_LIVE.errorText();
    else if (Query_KONTENPLAN_LIVE.applyUpdates(0) != 0)
        fehler = Query_KONTENPLAN_LIVE.errorText();
    else if (!tx.commit())
        fehler = QStringLiteral("Die Änderungen konnten nicht gespeichert werden; es wurde nichts davon geschrieben.\r\rGrund: ")
                 + tx.error();
    if (fehler.isEmpty())
        return {};
    // Rolling back undoes change-log and chart rows together; cancelling the cache makes the shown
    // chart match what is stored.
    tx.rollback();
    // keys of change-log rows that were never written may be given again
    m_k.IntegerSchluesselAUDITLOG = auditBefore;
    Query_KONTENPLAN_LIVE.cancelUpdates();
    return Ergebnis::Fehler(fehler);
}
