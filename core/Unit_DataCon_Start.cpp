// The data module's creation: everything the program does before its main window is shown.
#include "platform/base/Dateifehler.h"
#include "platform/base/Einstellungen.h"
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Start.h"
#include "core/Unit_DataCon.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Meldungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// Folder of the database file with a trailing separator; every side file (reports, version file,
// shipped database, template, backup) is looked for there, so it means something only after
// PfadelesenWIN has set StringDatenbank.
QString datenordner(const Kontext& k) { return paths::withSlash(QFileInfo(k.StringDatenbank).absolutePath()); }

} // namespace

// The instance test comes first and, when another instance runs, returns before any file or
// database is touched. PfadelesenWIN must run before anything uses the data folder, and it may
// move a shipped database into place, so the existence test below and the opening in
// Datenbankeinrichten_Schluessellesen see the moved file.
void TForm_DataCon::FormCreate()
{
    QCoreApplication::setApplicationName(programm::kName);
    m_k.BooleanAndereInstanzLaeuft = ProcessExistsBoth();
    if (m_k.BooleanAndereInstanzLaeuft)
        return;
    // Widgets that format numbers and dates themselves follow the program's fixed formats.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_k.StringAktVersion = QStringLiteral("3570");
    // Stays "0" unless Versionspruefen runs and replaces it.
    m_k.StringVorgerigeVersion = QStringLiteral("0");
    PfadelesenWIN();
    m_k.StringBerichtsPfad = datenordner(m_k) + QStringLiteral("Berichte/");
    // Without a database the program ends at once; no version is recorded for it.
    if (QFile::exists(m_k.StringDatenbank))
        Versionspruefen();
    Datenbankeinrichten_Schluessellesen();
}

// true when more than one process has this name; a count of one is taken as this process alone.
bool TForm_DataCon::ProcessExistsWin() { return start::zaehleProzesse(QStringLiteral("QOR_XQ")) > 1; }

bool TForm_DataCon::ProcessExistsBoth() { return ProcessExistsWin(); }

// Sets the install folder and the database path, then handles a shipped database in the data
// folder: beside an existing database it is removed, a failed removal being ignored; otherwise it
// is renamed to the database path. A failed rename leaves its reason in m_umzugFehler, which the
// missing-file message of Datenbankeinrichten_Schluessellesen shows.
void TForm_DataCon::PfadelesenWIN()
{
    m_k.StringInstallationspfad = paths::programFolder();
    const QString standard = paths::defaultDataFolder();
    m_k.StringDatenbank = start::datenbankpfad(standard, m_k.StringInstallationspfad);

    const QString ordner = datenordner(m_k);
    const QString inst = ordner + QStringLiteral("QOR_XQ_X_INST.IB");
    // Cleared first so a reason from an earlier call is not reported again.
    m_umzugFehler.clear();
    if (QFile::exists(inst)) {
        QFile shipped(inst);
        // A shipped database that stays beside the real one does no harm; it goes at the next start.
        if (QFile::exists(m_k.StringDatenbank))
            shipped.remove();
        else if (!shipped.rename(m_k.StringDatenbank))
            m_umzugFehler = QStringLiteral("Die mitgelieferte Datenbank %1 kann nicht an ihren Platz gebracht werden: %2")
                                .arg(QDir::toNativeSeparators(inst), fileerrors::reason(shipped));
    }
}

void TForm_DataCon::Versionspruefen()
{
    // The previous version is taken from the result even when an error comes back; the error is
    // only shown and the start goes on.
    const auto r = start::versionsdateiPruefen(datenordner(m_k) + QStringLiteral("Kassenlotse.ini"), m_k.StringAktVersion);
    m_k.StringVorgerigeVersion = r.vorherigeVersion;
    if (!r.fehler.isEmpty())
        ui::message(r.fehler);
}

// The start failures below end here: the flag BooleanDatenbanktreiberNachinstallieren is set, the
// connection closed and one message names the file and the reason.
void TForm_DataCon::datenbankFehler(const QString& grund)
{
    m_k.BooleanDatenbanktreiberNachinstallieren = true;
    FDConnection_QORXQ.close();
    ui::message(QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden.\r\rGrund: %2\r\rDas Programm wird beendet.")
                    .arg(QDir::toNativeSeparators(m_k.StringDatenbank), grund));
}

// Gives counter the next free key, the highest SCHLUESSEL plus one: a highest key of 41 gives 42,
// an empty table (MAX is NULL) gives 1, and a negative highest key is raised to 0 and also gives
// 1. When the query fails, false comes back and counter keeps its value.
bool TForm_DataCon::schluesselLesen(const QString& table, int& counter)
{
    Query_Help.close();
    if (!Query_Help.open(QStringLiteral("SELECT MAX(SCHLUESSEL) AS HOECHSTER FROM ") + table))
        return false;
    const qint64 hoechster = Query_Help.fieldAt(0).isNull() ? 0 : Query_Help.fieldAt(0).asLargeInt();
    counter = int(std::max<qint64>(hoechster, 0) + 1);
    Query_Help.close();
    return true;
}

void TForm_DataCon::Datenbankeinrichten_Schluessellesen()
{
    // Reset first, so the flag is true only when this run fails.
    m_k.BooleanDatenbanktreiberNachinstallieren = false;
    db::Connection::Params p;
    p.database = m_k.StringDatenbank;
    p.password = settings::value(QStringLiteral("DBPASSWORD"));
    // A missing file is reported with the reason the shipped database could not be moved, when
    // there is one.
    if (!QFile::exists(m_k.StringDatenbank)) {
        datenbankFehler(m_umzugFehler.isEmpty() ? QStringLiteral("Die Datei ist nicht vorhanden.") : m_umzugFehler);
        return;
    }
    if (!FDConnection_QORXQ.open(p)) {
        datenbankFehler(FDConnection_QORXQ.lastError());
        return;
    }
    // A failed upgrade step is told and the start goes on, as its rows stay usable. It is told
    // at the end: when a damaged database fails the start after it, the one message of the
    // failed start names the reason.
    const Ergebnis anpassung = FelderInDatenbankAktualisieren();

    // Floatumstellung has shown its own message on each of its failures, so here only the flag is
    // set and the connection closed.
    if (FloatumstellungNoetig() && !Floatumstellung()) {
        m_k.BooleanDatenbanktreiberNachinstallieren = true;
        FDConnection_QORXQ.close();
        return;
    }
    // Every counter is read before the first row can be appended, or keys would repeat.
    Query_BUCHUNGEN.setIndexesActive(false);
    Query_BUCHUNGEN.close();
    Query_BUCHUNGEN.setSQL(QStringLiteral("SELECT FIRST 1 * FROM QORXQ_BUCHUNGEN"));
    if (!Query_BUCHUNGEN.open()) {
        datenbankFehler(Query_BUCHUNGEN.lastError());
        return;
    }
    Query_BUCHUNGEN.close();
    if (!schluesselLesen(QStringLiteral("QORXQ_BUCHUNGEN"), m_k.IntegerSchluesselBuchungen)
        || !schluesselLesen(QStringLiteral("QORXQ_KONTENPLAN_LIVE"), m_k.IntegerSchluesselKONTENPLAN_LIVE)) {
        datenbankFehler(Query_Help.lastError());
        return;
    }
    Query_BUCHUNGEN.setIndexesActive(true);

    // A template file that cannot be imported has been told and stays for the next start.
    if (QFile::exists(datenordner(m_k) + QStringLiteral("KONTENVORLAGE.XQS")))
        Kontenvorlagelesen();

    if (!schluesselLesen(QStringLiteral("QORXQ_AUDITLOG"), m_k.IntegerSchluesselAUDITLOG)) {
        datenbankFehler(Query_Help.lastError());
        return;
    }
    if (!anpassung)
        ui::message(anpassung.meldung());
}

// VEREINSNAME is widened to 70 only when it is exactly 30 long, outside any transaction; a failure
// there returns before the step for account 999, which runs in its own transaction.
Ergebnis TForm_DataCon::FelderInDatenbankAktualisieren()
{
    const QString nichtAngepasst = QStringLiteral("Die Datenbank konnte nicht vollständig an diese Programmversion angepasst "
                                                  "werden.\r\r");
    const auto name = FDConnection_QORXQ.columnInfo(QStringLiteral("QORXQ_VEREIN_STAMM"), QStringLiteral("VEREINSNAME"));
    if (name && name->length == 30) {
        Query_Help.close();
        if (!Query_Help.execSQL(QStringLiteral("ALTER TABLE QORXQ_VEREIN_STAMM ALTER VEREINSNAME TYPE VARCHAR(70)")))
            return Ergebnis::Fehler(nichtAngepasst + Query_Help.errorText());
    }

    // Account 999 is the opening-balance account "S". A row with another code goes where the
    // club and year already have their "S" row; otherwise it becomes that row.
    db::Transaction tx(FDConnection_QORXQ);
    Query_Help.close();
    const QString k999 = kontonummern::eroeffnungBedingung(QStringLiteral("K.KONTONUMMER"));
    const QString s999 = kontonummern::eroeffnungBedingung(QStringLiteral("S.KONTONUMMER"));
    // The delete must run first: after the update every 999 row would have code "S" and the delete
    // would find nothing. Example: club A, year J with one 999 row coded "S" and one coded "B":
    // the "B" row is deleted; with the "B" row alone, it is set to "S". && keeps the update from
    // running after a failed delete, so errorText names the failed statement.
    const bool ok = Query_Help.execSQL(QStringLiteral(
                                           "DELETE FROM QORXQ_KONTENPLAN_LIVE K WHERE %1 AND K.VEREINSBEREICH_KURZ <> 'S' AND EXISTS "
                                           "(SELECT 1 FROM QORXQ_KONTENPLAN_LIVE S WHERE %2 AND S.VEREINSBEREICH_KURZ = 'S' "
                                           "AND S.VEREINSNUMMER = K.VEREINSNUMMER AND S.JAHR = K.JAHR)")
                                           .arg(k999, s999))
                    && Query_Help.execSQL(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET VEREINSBEREICH_KURZ = 'S' WHERE "
                                                         "%1 AND VEREINSBEREICH_KURZ IS DISTINCT FROM 'S'")
                                              .arg(kontonummern::eroeffnungBedingung(QStringLiteral("KONTONUMMER"))));
    if (!ok) {
        const QString fehler = Query_Help.errorText();
        tx.rollback();
        return Ergebnis::Fehler(nichtAngepasst + fehler);
    }
    if (!tx.commit())
        return Ergebnis::Fehler(nichtAngepasst + QStringLiteral("Grund: ") + tx.error());
    return {};
}

bool TForm_DataCon::FloatumstellungNoetig()
{
    for (const QString& c : tabellen::geldspaltenBuchungen()) {
        const auto info = FDConnection_QORXQ.columnInfo(QStringLiteral("QORXQ_BUCHUNGEN"), c);
        // A missing column counts as needing the change, as does one not stored as a 64-bit
        // integer or with a scale other than Money::kDecimals.
        if (!info || !info->int64Storage || info->scale != Money::kDecimals)
            return true;
    }
    return false;
}

// Converts the money columns through the helper column VERSION: it is added when absent, and for
// each money column the values are copied into it, the column dropped, added again as
// DECIMAL(14,4) and filled back, so n columns give up to 4n+1 statements. The connection is closed
// for the file copy and reopened; on success the backup is removed, on any failure the database
// file is replaced by it.
bool TForm_DataCon::Floatumstellung()
{
    // The engine takes each column change only after its own commit, so the statements run
    // one by one; a copy of the file beside it is the way back.
    const QString datei = m_k.StringDatenbank;
    const QString kopie = datenordner(m_k) + QStringLiteral("QOR_XQ_X_VOR_UMSTELLUNG.IB");
    db::Connection::Params p;
    p.database = datei;
    p.password = settings::value(QStringLiteral("DBPASSWORD"));

    FDConnection_QORXQ.close();
    // An older backup goes first, as QFile::copy does not overwrite an existing file.
    QFile::remove(kopie);
    // The connection stays closed on this path.
    if (!QFile::copy(datei, kopie)) {
        ui::message(QStringLiteral("Die Datenbank muss umgestellt werden. Vorher wird sie gesichert, das ist aber nicht "
                                   "gelungen (%1).\r\rDas Programm wird beendet.")
                        .arg(QDir::toNativeSeparators(kopie)));
        return false;
    }
    QFile::setPermissions(kopie, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!FDConnection_QORXQ.open(p)) {
        datenbankFehler(FDConnection_QORXQ.lastError());
        return false;
    }

    QStringList statements;
    if (!FDConnection_QORXQ.columnInfo(QStringLiteral("QORXQ_BUCHUNGEN"), QStringLiteral("VERSION")))
        statements << QStringLiteral("ALTER TABLE QORXQ_BUCHUNGEN ADD VERSION DECIMAL (14,4)");
    for (const QString& c : tabellen::geldspaltenBuchungen()) {
        statements << QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET VERSION = ") + c
                   << QStringLiteral("ALTER TABLE QORXQ_BUCHUNGEN DROP ") + c
                   << QStringLiteral("ALTER TABLE QORXQ_BUCHUNGEN ADD ") + c + QStringLiteral(" DECIMAL (14,4)")
                   << QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET ") + c + QStringLiteral(" = VERSION");
    }
    QString fehler;
    Query_Help.close();
    for (const QString& s : statements) {
        if (!Query_Help.execSQL(s)) {
            fehler = Query_Help.lastError();
            break;
        }
    }
    // The column types are checked again, as statements that all ran do not prove the result; an
    // error-free run with the wrong types is also undone through the backup.
    if (fehler.isEmpty() && !FloatumstellungNoetig()) {
        QFile::remove(kopie);
        return true;
    }
    FDConnection_QORXQ.close();
    // The file is removed first, as QFile::rename does not overwrite an existing target; the
    // message tells whether the backup took its place or where it lies.
    QFile::remove(datei);
    const bool zurueck = QFile::rename(kopie, datei);
    ui::message(QStringLiteral("Die Umstellung der Betragsfelder der Datenbank ist fehlgeschlagen.\r\rGrund: %1\r\r%2")
                    .arg(fehler.isEmpty() ? QStringLiteral("Die Spalten haben danach nicht den erwarteten Typ.") : fehler,
                         zurueck ? QStringLiteral("Die Datenbank wurde in den Zustand vor der Umstellung zurückversetzt. Das "
                                                  "Programm wird beendet.")
                                 : QStringLiteral("Die Datenbank konnte nicht zurückgesetzt werden. Die Sicherung liegt unter %1.")
                                       .arg(QDir::toNativeSeparators(kopie))));
    return false;
}

// Replaces all account templates with the rows of the template file: the table is emptied, the
// rows are appended with keys 1, 2, ... in file order, then applied and committed together. A file
// with no rows leaves the table empty. The file is removed only after a successful commit, so a
// failed import is tried again at the next start.
bool TForm_DataCon::Kontenvorlagelesen()
{
    const QString datei = datenordner(m_k) + QStringLiteral("KONTENVORLAGE.XQS");
    const auto gelesen = start::vorlagedateiLesen(datei);
    if (const auto* fehler = std::get_if<QString>(&gelesen)) {
        ui::message(*fehler);
        return false;
    }
    const auto& zeilen = std::get<std::vector<start::Vorlagezeile>>(gelesen);

    // The old templates are replaced as a whole or stay.
    db::Transaction tx(FDConnection_QORXQ);
    db::Query& q = Query_KONTENPLAN_Vorlage;
    q.close();
    Query_Help.close();
    QString fehler;
    if (!Query_Help.execSQL(QStringLiteral("DELETE from QORXQ_KONTENPLAN_VORLAGE")))
        fehler = Query_Help.errorText();
    else if (!q.open(QStringLiteral("SELECT * from QORXQ_KONTENPLAN_VORLAGE")))
        fehler = q.errorText();
    if (fehler.isEmpty()) {
        int key = 1;
        for (const auto& z : zeilen) {
            q.append();
            Query_KONTENPLAN_VorlageSCHLUESSEL->setInteger(key++);
            Query_KONTENPLAN_VorlageVEREINSART->setString(z.vereinsart);
            Query_KONTENPLAN_VorlageANZAHL_VEREINSBERICHE->setInteger(z.anzahlBereiche);
            Query_KONTENPLAN_VorlageKONTONUMMER->setInteger(z.kontonummer);
            Query_KONTENPLAN_VorlageKONTENBEZEICHNUNG->setString(z.kontenbezeichnung);
            Query_KONTENPLAN_VorlageVEREINSBEREICH_LANG->setString(z.bereichLang);
            Query_KONTENPLAN_VorlageVEREINSBEREICH_KURZ->setString(z.bereichKurz);
            if (!q.post()) {
                fehler = QStringLiteral("Grund: ") + q.lastError();
                q.cancel();
                break;
            }
        }
        if (fehler.isEmpty() && q.applyUpdates(0) != 0)
            fehler = q.errorText();
    }
    if (fehler.isEmpty() && !tx.commit())
        fehler = QStringLiteral("Grund: ") + tx.error();
    if (!fehler.isEmpty())
        tx.rollback();
    // On both outcomes the shared query is left closed and without cached rows.
    q.cancelUpdates();
    q.close();
    if (!fehler.isEmpty()) {
        ui::message(QStringLiteral("Die Kontenvorlage %1 konnte nicht übernommen werden. Die bisherigen Kontenvorlagen bleiben "
                                   "erhalten.\r\r")
                        .arg(QDir::toNativeSeparators(datei))
                    + fehler);
        return false;
    }
    QFile::remove(datei);
    return true;
}

// Compares the count of all chart rows with the count of distinct club, year and account triples;
// equal counts mean no duplicates, and nothing is written. RDB$DATABASE has exactly one row, so
// both counts come back in one record.
Ergebnis TForm_DataCon::DoppelanalgenKontenplanLiveLoeschen()
{
    const QString nicht = QStringLiteral("Doppelte Konten im Kontenplan konnten nicht entfernt werden.\r\r");
    Query_Help.close();
    if (!Query_Help.open(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE) AS ALLE, (SELECT COUNT(*) FROM (SELECT DISTINCT "
            "VEREINSNUMMER, JAHR, KONTONUMMER FROM QORXQ_KONTENPLAN_LIVE) D) AS EINZELN FROM RDB$DATABASE")))
        return Ergebnis::Fehler(nicht + Query_Help.errorText());
    const bool doppelt = Query_Help.fieldAt(0).asLargeInt() != Query_Help.fieldAt(1).asLargeInt();
    Query_Help.close();
    if (!doppelt)
        return {};
    // The row with the lowest key of each club, year and account stays.
    db::Transaction tx(FDConnection_QORXQ);
    // Deletes each row for which a row with the same triple and a lower key exists: keys 5, 9 and
    // 12 of one triple leave only 5.
    if (!Query_Help.execSQL(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE K WHERE EXISTS (SELECT 1 FROM QORXQ_KONTENPLAN_LIVE O "
                                           "WHERE O.VEREINSNUMMER = K.VEREINSNUMMER AND O.JAHR = K.JAHR AND O.KONTONUMMER = "
                                           "K.KONTONUMMER AND O.SCHLUESSEL < K.SCHLUESSEL)"))) {
        const QString fehler = Query_Help.errorText();
        tx.rollback();
        return Ergebnis::Fehler(nicht + fehler);
    }
    if (!tx.commit())
        return Ergebnis::Fehler(nicht + QStringLiteral("Grund: ") + tx.error());
    return {};
}
