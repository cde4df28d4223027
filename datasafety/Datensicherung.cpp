/*
 * Writes the loaded club's data into a temporary file in the data folder: either a full backup or
 * a tab-separated export of the current year's bookings. The backup gathers the years that have
 * bookings, newest first, and the club's master row. It then reads the chart of accounts, the
 * bookings and the audit log for each year, and hands the result to sicherung::sicherungSchreiben.
 * Dateikopieren then moves the temporary file to its destination by way of a sibling file and a
 * rename. Backup picks one of the rolling slots by file times. A Fortgang wraps the caller's
 * weiter and is asked every thousand rows and before each copy chunk; schreiben removes the
 * temporary file once it reports a stop.
 */
#include "datasafety/Datensicherung.h"

#include "core/Abfrage.h"
#include "core/Kontext.h"
#include "core/Schrittweise.h"
#include "core/Tabellen.h"
#include "core/Uebergabedateien.h"
#include "core/Unit_DataCon.h"
#include "core/format/Sicherungsdatei.h"
#include "platform/base/Dateifehler.h"
#include "platform/base/Einstellungen.h"
#include "platform/base/Formate.h"
#include "platform/base/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace datensicherung {

namespace {

using schrittweise::Fortgang;
using sicherung::Anteil;

// This is the opening of every read-failure message; the two carriage returns separate it from the
// detail.
const QString kSchreibfehler = QStringLiteral("Die Sicherung kann nicht geschrieben werden.\r\r");

Ergebnis abgebrochen()
{
    // Every stop is reported with this text, whatever the writer returned.
    return Ergebnis::Fehler(QStringLiteral("Die Datei wurde nicht geschrieben: die Arbeit wurde abgebrochen. Eine bisherige Datei "
                                           "bleibt, wie sie war."));
}

QString lesefehler(const QString& was, const db::Query& q)
{
    return kSchreibfehler + QStringLiteral("%1 können nicht gelesen werden: %2").arg(was, q.lastError());
}

std::optional<QDate> datum(const db::Field* f)
{
    // A null field becomes nullopt, so an empty date stays distinct from a real one.
    return f->isNull() ? std::nullopt : std::optional<QDate>(f->asDate());
}

std::optional<QTime> zeit(const db::Field* f)
{
    return f->isNull() ? std::nullopt : std::optional<QTime>(f->asTime());
}

qint32 ganz(const db::Field* f) { return qint32(f->asInteger()); }
float gleit(const db::Field* f) { return float(f->asFloat()); }
// The share is read as a float and then converted to an Anteil.
Anteil anteilVon(const db::Field* f) { return Anteil::ausFloat(gleit(f)); }

// Reads the current row of Query_VEREIN_STAMM, so the query must be positioned on the club first,
// as sichern does with locate. The macro pastes each column name into both the record member and
// the field pointer name.
sicherung::VereinStammZeile stammZeile(const TForm_DataCon& dc)
{
    sicherung::VereinStammZeile z;
#define QOR_TEXT(SPALTE) z.SPALTE = dc.Query_VEREIN_STAMM##SPALTE->asString();
    QOR_TEXT(VEREINSNUMMER) QOR_TEXT(VEREINSNAME) QOR_TEXT(VERSION) QOR_TEXT(VERSION_RES) QOR_TEXT(GELADEN)
    QOR_TEXT(AKT_SORT) QOR_TEXT(AN_VORNAME) QOR_TEXT(AN_NACHNAME) QOR_TEXT(AN_STRASSE) QOR_TEXT(AN_PLZ) QOR_TEXT(AN_ORT)
    QOR_TEXT(AN_TEL) QOR_TEXT(AN_MOBIL) QOR_TEXT(AN_EMAIL) QOR_TEXT(STEUERNUMMER) QOR_TEXT(ANGELEGT_VON)
    QOR_TEXT(GEAENDERT_VON) QOR_TEXT(DEFCHAR1) QOR_TEXT(DEFCHAR2) QOR_TEXT(DEFCHAR3) QOR_TEXT(DEFCHAR4) QOR_TEXT(DEFCHAR5)
#undef QOR_TEXT
    z.AKT_JAHR = ganz(dc.Query_VEREIN_STAMMAKT_JAHR);
    z.AKT_FINKO = ganz(dc.Query_VEREIN_STAMMAKT_FINKO);
    z.ANGELEGT_DATUM = datum(dc.Query_VEREIN_STAMMANGELEGT_DATUM);
    z.ANGELEGT_ZEIT = zeit(dc.Query_VEREIN_STAMMANGELEGT_ZEIT);
    z.GEAENDERT_DATUM = datum(dc.Query_VEREIN_STAMMGEAENDERT_DATUM);
    z.GEAENDERT_ZEIT = zeit(dc.Query_VEREIN_STAMMGEAENDERT_ZEIT);
    z.DEFFLOAT1 = gleit(dc.Query_VEREIN_STAMMDEFFLOAT1);
    z.DEFFLOAT2 = gleit(dc.Query_VEREIN_STAMMDEFFLOAT2);
    z.DEFFLOAT3 = gleit(dc.Query_VEREIN_STAMMDEFFLOAT3);
    z.DEFFLOAT4 = gleit(dc.Query_VEREIN_STAMMDEFFLOAT4);
    z.DEFFLOAT5 = gleit(dc.Query_VEREIN_STAMMDEFFLOAT5);
    z.DEFFDATE1 = datum(dc.Query_VEREIN_STAMMDEFFDATE1);
    z.DEFFDATE2 = datum(dc.Query_VEREIN_STAMMDEFFDATE2);
    z.DEFFDATE3 = datum(dc.Query_VEREIN_STAMMDEFFDATE3);
    z.DEFINTEGER1 = ganz(dc.Query_VEREIN_STAMMDEFINTEGER1);
    z.DEFINTEGER2 = ganz(dc.Query_VEREIN_STAMMDEFINTEGER2);
    z.DEFINTEGER3 = ganz(dc.Query_VEREIN_STAMMDEFINTEGER3);
    return z;
}

// Reads the current row of Query_KONTENPLAN_LIVE; jahrLesen calls it once for each row.
sicherung::KontenplanZeile kontenplanZeile(const TForm_DataCon& dc)
{
    sicherung::KontenplanZeile z;
    z.KONTONUMMER = ganz(dc.Query_KONTENPLAN_LIVEKONTONUMMER);
    z.KONTENBEZEICHNUNG = dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString();
    z.VEREINSBEREICH_LANG = dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_LANG->asString();
    z.VEREINSBEREICH_KURZ = dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->asString();
    z.ANZAHL_BEREICHE = dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->asString();
    z.STATUS = dc.Query_KONTENPLAN_LIVESTATUS->asString();
    z.ANGELEGT_VON = dc.Query_KONTENPLAN_LIVEANGELEGT_VON->asString();
    z.ANGELEGT_DATUM = datum(dc.Query_KONTENPLAN_LIVEANGELEGT_DATUM);
    z.ANGELEGT_ZEIT = zeit(dc.Query_KONTENPLAN_LIVEANGELEGT_ZEIT);
    z.GEAENDERT_VON = dc.Query_KONTENPLAN_LIVEGEAENDERT_VON->asString();
    z.GEAENDERT_DATUM = datum(dc.Query_KONTENPLAN_LIVEGEAENDERT_DATUM);
    z.GEAENDERT_ZEIT = zeit(dc.Query_KONTENPLAN_LIVEGEAENDERT_ZEIT);
    return z;
}

// The columns of the bookings that the file carries: only they are read, as a backup reads
// every booking of the club.
#define QOR_BUCHUNGSSPALTEN(X) \
    X(BELEGNUMMER) X(DATUM) X(BETRAG) X(BEMERKUNG) X(FINANZKONTONUMMER) X(FINANZKONTO_BEZEICHNUNG) \
    X(GEGENKONTONUMMER) X(GEGENKONTOBEZEICHNUNG) X(I_ANTEIL) X(I_BETRAG) X(W_ANTEIL) X(W_BETRAG) X(Z_ANTEIL) \
    X(Z_BETRAG) X(V_ANTEIL) X(V_BETRAG) X(FINGEGENKTO) X(ANGELEGT_VON) X(ANGELEGT_DATUM) X(ANGELEGT_ZEIT) \
    X(GEAENDERT_VON) X(GEAENDERT_DATUM) X(GEAENDERT_ZEIT) X(FESTGESCHRIEBEN_VON) X(FESTGESCHRIEBEN_DATUM) \
    X(FESTGESCHRIEBEN_ZEIT) X(STORNOSCHLUESSEL)

// Uses its own query, which defines only the listed columns, taking their definitions from
// tabellen::buchungen. The field pointers are looked up in the constructor after defineFields, and
// they point into m_q, so they are only valid while the reader lives.
class Buchungsleser {
public:
    explicit Buchungsleser(db::Connection& c) : m_q(c, QStringLiteral("Sicherung_Buchungen"))
    {
        QStringList spalten;
#define QOR_NAME(S) spalten << QStringLiteral(#S);
        QOR_BUCHUNGSSPALTEN(QOR_NAME)
#undef QOR_NAME
        std::vector<db::FieldDef> defs;
        for (const db::FieldDef& d : tabellen::buchungen())
            if (spalten.contains(d.name))
                defs.push_back(d);
        m_q.defineFields(defs);
        // Columns are selected in the order of the list above. The filter abfrage::VereinJahr is
        // filled per year by abfrage::vereinJahr.
        m_sql = QStringLiteral("SELECT %1 FROM QORXQ_BUCHUNGEN WHERE %2 ORDER BY SCHLUESSEL")
                    .arg(spalten.join(QStringLiteral(", ")), abfrage::VereinJahr);
// Each field pointer is looked up only after defineFields has created the fields.
#define QOR_FELD(S) S = &m_q.field(QStringLiteral(#S));
        QOR_BUCHUNGSSPALTEN(QOR_FELD)
#undef QOR_FELD
    }

    db::Query& query() { return m_q; }
    const QString& sql() const { return m_sql; }

    // Reads the current row of m_q into a record.
    sicherung::BuchungZeile zeile() const
    {
        sicherung::BuchungZeile z;
        z.BELEGNUMMER = ganz(BELEGNUMMER);
        z.DATUM = DATUM->asDate();
        z.BETRAG = BETRAG->asMoney();
        z.BEMERKUNG = BEMERKUNG->asString();
        z.FINANZKONTONUMMER = ganz(FINANZKONTONUMMER);
        z.FINANZKONTO_BEZEICHNUNG = FINANZKONTO_BEZEICHNUNG->asString();
        z.GEGENKONTONUMMER = ganz(GEGENKONTONUMMER);
        z.GEGENKONTOBEZEICHNUNG = GEGENKONTOBEZEICHNUNG->asString();
        z.I_ANTEIL = anteilVon(I_ANTEIL);
        z.I_BETRAG = I_BETRAG->asMoney();
        z.W_ANTEIL = anteilVon(W_ANTEIL);
        z.W_BETRAG = W_BETRAG->asMoney();
        z.Z_ANTEIL = anteilVon(Z_ANTEIL);
        z.Z_BETRAG = Z_BETRAG->asMoney();
        z.V_ANTEIL = anteilVon(V_ANTEIL);
        z.V_BETRAG = V_BETRAG->asMoney();
        z.FINGEGENKTO = ganz(FINGEGENKTO);
        z.ANGELEGT_VON = ANGELEGT_VON->asString();
        z.ANGELEGT_DATUM = datum(ANGELEGT_DATUM);
        z.ANGELEGT_ZEIT = zeit(ANGELEGT_ZEIT);
        z.GEAENDERT_VON = GEAENDERT_VON->asString();
        z.GEAENDERT_DATUM = datum(GEAENDERT_DATUM);
        z.GEAENDERT_ZEIT = zeit(GEAENDERT_ZEIT);
        z.FESTGESCHRIEBEN_VON = FESTGESCHRIEBEN_VON->asString();
        z.FESTGESCHRIEBEN_DATUM = datum(FESTGESCHRIEBEN_DATUM);
        z.FESTGESCHRIEBEN_ZEIT = zeit(FESTGESCHRIEBEN_ZEIT);
        // The reversal key is the only integer left unset when null; the other integer columns are
        // read with asInteger as they are.
        if (!STORNOSCHLUESSEL->isNull())
            z.STORNOSCHLUESSEL = ganz(STORNOSCHLUESSEL);
        return z;
    }

private:
    db::Query m_q;
    QString m_sql;
#define QOR_ZEIGER(S) db::Field* S = nullptr;
    QOR_BUCHUNGSSPALTEN(QOR_ZEIGER)
#undef QOR_ZEIGER
};

#undef QOR_BUCHUNGSSPALTEN

// Reads the current audit-log row; its time column is named ANGELEGT_UM rather than ANGELEGT_ZEIT.
sicherung::AuditLogZeile auditLogZeile(const TForm_DataCon& dc)
{
    sicherung::AuditLogZeile z;
#define QOR_TEXT(SPALTE) z.SPALTE = dc.Query_AUDITLOG##SPALTE->asString();
    QOR_TEXT(TABELLENNAME) QOR_TEXT(STATUS) QOR_TEXT(FELDNAME1) QOR_TEXT(FELDINHALT1) QOR_TEXT(FELDNAME2)
    QOR_TEXT(FELDINHALT2) QOR_TEXT(FELDNAME3) QOR_TEXT(FELDINHALT3) QOR_TEXT(FELDNAME4) QOR_TEXT(FELDINHALT4)
    QOR_TEXT(FELDNAME5) QOR_TEXT(FELDINHALT5) QOR_TEXT(ANGELEGT_VON)
#undef QOR_TEXT
    z.ANGELEGT_DATUM = datum(dc.Query_AUDITLOGANGELEGT_DATUM);
    z.ANGELEGT_UM = zeit(dc.Query_AUDITLOGANGELEGT_UM);
    return z;
}

// The rows of one year of a table, each turned into its record.
template <class Zeile, class Lesen>
bool jahrLesen(db::Query& q, const QString& sql, const Kontext& k, int jahr, QList<Zeile>& ziel, Lesen lesen, Fortgang& fortgang)
{
    // The guard holds fortgang's question on q until the function returns.
    const db::GoOnScope halt(q, fortgang.frage());
    if (!abfrage::oeffnen(q, sql, abfrage::vereinJahr(k.StringAktVereinsNummer, jahr)))
        return false;
    // Space is reserved for the reported row count, so appending does not reallocate.
    ziel.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        // The check runs when 999, 1999 and so on rows are already stored. A stop returns false,
        // which the caller turns into a read error; schreiben then replaces that error with the
        // stop message.
        if (ziel.size() % 1000 == 999 && !fortgang())
            return false;
        ziel.append(lesen());
    }
    return true;
}

// A DOS time stamp of the local time: seconds in steps of two, as the slot rule compares them.
quint32 dosZeit(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime z = t.time();
    // A date before 1980 does not fit the 7-bit year field, so it becomes 0 and sorts as the
    // oldest. A missing file gives an invalid date, which ends up here as well.
    if (d.year() < 1980)
        return 0;
    // The bits are the year since 1980 at 25, the month at 21, the day at 16, the hour at 11, the
    // minute at 5 and half the second below that. For example, 2024-03-15 10:30:41 gives
    // (44<<25)|(3<<21)|(15<<16)|(10<<11)|(30<<5)|20, and 10:30:40 gives the same value.
    return quint32(d.year() - 1980) << 25 | quint32(d.month()) << 21 | quint32(d.day()) << 16 | quint32(z.hour()) << 11
           | quint32(z.minute()) << 5 | quint32(z.second() / 2);
}

QString schreibfehlerText(const QString& pfad, const QString& grund)
{
    return QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, grund);
}

// Copies quelle to a file beside ziel and renames it over ziel; readable by the owner only.
// A stop leaves ziel as it was.
bool kopieren(const QString& quelle, const QString& ziel, QString& grund, Fortgang& fortgang)
{
    QFile von(quelle);
    // The source is opened first, so an unreadable source fails before any file appears beside
    // ziel.
    if (!von.open(QIODevice::ReadOnly)) {
        grund = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(quelle, fileerrors::reason(von));
        return false;
    }
    // A directory named as the destination is reported as EISDIR before a temporary file is
    // created in its parent.
    if (QFileInfo(ziel).isDir()) {
        grund = schreibfehlerText(ziel, fileerrors::reason(EISDIR));
        return false;
    }
    // QTemporaryFile creates its file for the owner only and removes it unless renamed.
    QTemporaryFile nach(ziel + QStringLiteral(".XXXXXX"));
    // The temporary file sits in the same folder as ziel, which keeps the later rename within one
    // file system.
    if (!nach.open()) {
        grund = schreibfehlerText(ziel, fileerrors::reason(nach));
        return false;
    }
    // The kernel copies without passing the bytes through the program; where it cannot (another
    // file system, an old kernel), the blocks go through here.
    bool kern = true;
    // Each call copies up to 16 MiB (1<<24) and advances both file offsets, because the offset
    // arguments are null. A return of 0 means the source is at its end. Fortgang is asked before
    // every call.
    for (qint64 kopiert = 0;;) {
        if (!fortgang())
            return false;
        const ssize_t n = ::copy_file_range(von.handle(), nullptr, nach.handle(), nullptr, 1 << 24, 0);
        if (n > 0) {
            kopiert += n;
            continue;
        }
        if (n == 0)
            break;
        // The fallback is taken only when nothing has been copied yet; after a partial kernel
        // copy, any error is reported instead.
        if (kopiert == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            kern = false;
            break;
        }
        grund = schreibfehlerText(ziel, fileerrors::reason(errno));
        return false;
    }
    QByteArray block;
    // The loop reads 1 MiB blocks and is skipped when the kernel copied everything. It ends on an
    // empty read, which is either the end of the file or an error, or on a stop.
    while (!kern && fortgang() && !(block = von.read(1 << 20)).isEmpty()) {
        if (const int fehlernummer = fileerrors::writeFd(nach.handle(), block)) {
            grund = schreibfehlerText(ziel, fileerrors::reason(fehlernummer));
            return false;
        }
    }
    // A stop in either loop leaves here, and the QTemporaryFile destructor removes the partial
    // file.
    if (fortgang.gestoppt())
        return false;
    // An empty read is told apart from a read error here.
    if (von.error() != QFileDevice::NoError) {
        grund = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(quelle, fileerrors::reason(von));
        return false;
    }
    // The data is flushed to disk before the rename, so ziel is never replaced by a file whose
    // contents are still unwritten.
    if (::fsync(nach.handle()) != 0) {
        grund = schreibfehlerText(ziel, fileerrors::reason(errno));
        return false;
    }
    nach.close();
    // rename replaces ziel in one step, so readers see either the old file or the complete new
    // one.
    if (std::rename(QFile::encodeName(nach.fileName()).constData(), QFile::encodeName(ziel).constData()) != 0) {
        grund = schreibfehlerText(ziel, fileerrors::reason(errno));
        return false;
    }
    // After the rename the file lives under ziel; auto-removal is switched off so the destructor
    // leaves it alone.
    nach.setAutoRemove(false);
    return true;
}

} // namespace

// The database path is made absolute first, so a relative path still gives a full folder.
QString datenordner(const Kontext& k) { return paths::withSlash(QFileInfo(k.StringDatenbank).absolutePath()); }

QString temporaerdatei(const Kontext& k) { return datenordner(k) + uebergabedateien::Sicherungsdatei; }

namespace {

// The tables are read one after another, each for all years, before anything is written; the file
// is only written once everything has been read.
Ergebnis sichern(TForm_DataCon& dc, const Kontext& k, Fortgang& fortgang)
{
    const QString& verein = k.StringAktVereinsNummer;
    sicherung::Sicherungsinhalt inhalt;
    inhalt.version = k.StringAktVersion;
    inhalt.zeitpunkt = QDateTime::currentDateTime();

    db::Query& jahre = dc.Query_BUCHUNGEN_JAHR;
    // The descending order puts the newest year first in inhalt.jahre, and the later tables keep
    // that order.
    if (!abfrage::oeffnen(jahre,
                          QStringLiteral("SELECT DISTINCT JAHR FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER "
                                         "ORDER BY JAHR DESC"),
                          {{abfrage::Verein, verein}}))
        return Ergebnis::Fehler(lesefehler(QStringLiteral("Die Buchungsjahre"), jahre));
    for (jahre.first(); !jahre.eof(); jahre.next()) {
        sicherung::Sicherungsjahr j;
        j.jahr = ganz(dc.Query_BUCHUNGEN_JAHRJAHR);
        inhalt.jahre.append(j);
    }

    db::Query& stamm = dc.Query_VEREIN_STAMM;
    if (!dc.VereinsstammOeffnen())
        return Ergebnis::Fehler(lesefehler(QStringLiteral("Die Vereinsdaten"), stamm));
    // An empty club number is refused without calling locate.
    if (verein.isEmpty() || !stamm.locate({QStringLiteral("VEREINSNUMMER")}, {db::Value(verein)}))
        return Ergebnis::Fehler(kSchreibfehler + QStringLiteral("Der Verein mit der Nummer \"%1\" ist nicht vorhanden.").arg(verein));
    inhalt.stamm = stammZeile(dc);

    for (sicherung::Sicherungsjahr& j : inhalt.jahre) {
        if (!jahrLesen(dc.Query_KONTENPLAN_LIVE,
                       QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_LIVE WHERE ") + abfrage::VereinJahr, k,
                       j.jahr, j.kontenplan, [&] { return kontenplanZeile(dc); }, fortgang))
            return Ergebnis::Fehler(lesefehler(QStringLiteral("Der Kontenplan"), dc.Query_KONTENPLAN_LIVE));
    }
    // The booking reader is built once and reused for every year; its query is closed after the
    // last year.
    Buchungsleser buchungen(dc.FDConnection_QORXQ);
    for (sicherung::Sicherungsjahr& j : inhalt.jahre) {
        if (!jahrLesen(buchungen.query(), buchungen.sql(), k, j.jahr, j.buchungen, [&] { return buchungen.zeile(); }, fortgang))
            return Ergebnis::Fehler(lesefehler(QStringLiteral("Die Buchungen"), buchungen.query()));
    }
    buchungen.query().close();
    for (sicherung::Sicherungsjahr& j : inhalt.jahre) {
        if (!jahrLesen(dc.Query_AUDITLOG,
                       QStringLiteral("SELECT * FROM QORXQ_AUDITLOG WHERE JAHR = :JAHR AND VEREINNUMMER = :VEREINSNUMMER "
                                      "ORDER BY SCHLUESSEL"),
                       k, j.jahr, j.auditlog, [&] { return auditLogZeile(dc); }, fortgang))
            return Ergebnis::Fehler(lesefehler(QStringLiteral("Die Einträge des Änderungsprotokolls"), dc.Query_AUDITLOG));
    }

    QString fehler;
    if (!sicherung::sicherungSchreiben(temporaerdatei(k), inhalt, &fehler, {}, fortgang.frage()))
        return Ergebnis::Fehler(fehler);
    return {};
}

Ergebnis exportieren(TForm_DataCon& dc, const Kontext& k, Fortgang& fortgang)
{
    namespace wt = sicherung::werttext;
    const bool vier = k.BooelanVierBereiche;
    // The header has 11 columns, plus 4 with four areas, plus 2 at the end, so 13 or 17 in all;
    // the economic area comes before the non-profit area.
    QStringList kopf = {QStringLiteral("Belenummer"), QStringLiteral("Datum"), QStringLiteral("Betrag"),
                        QStringLiteral("Finanzkontonummer"), QStringLiteral("Finanzkontenbezeichnung"),
                        QStringLiteral("Sachkontonummer"), QStringLiteral("Sachkontenbezeichnung"),
                        QStringLiteral("Anteil wirtschaftlich"), QStringLiteral("Betrag wirtschaftlich"),
                        QStringLiteral("Anteil Ideell"), QStringLiteral("Betrag Ideell")};
    if (vier)
        kopf << QStringLiteral("Anteil Vermögensverwaltung") << QStringLiteral("Bereich Vermögensverwaltung")
             << QStringLiteral("Anteil Zweckbetrieb") << QStringLiteral("Betrag Zweckbetrieb");
    kopf << QStringLiteral("Bemerkung") << QStringLiteral("Stornovermerk");

    db::Query& q = dc.Query_BUCHUNGEN;
    const db::GoOnScope halt(q, fortgang.frage());
    // Rows are ordered by financial account, then date, then voucher number, then key.
    if (!abfrage::oeffnen(q,
                          QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr
                              + QStringLiteral(" ORDER BY FINANZKONTONUMMER, DATUM, BELEGNUMMER, SCHLUESSEL"),
                          abfrage::vereinJahr(k)))
        return Ergebnis::Fehler(QStringLiteral("Der Export kann nicht geschrieben werden.\r\rDie Buchungen können nicht "
                                               "gelesen werden: %1").arg(q.lastError()));

    const QChar tab(QLatin1Char('\t'));
    QStringList zeilen;
    zeilen.reserve(q.recordCount() + 1);
    zeilen << kopf.join(tab);
    for (q.first(); !q.eof(); q.next()) {
        // A stop returns success here; schreiben sees that fortgang stopped and reports the abort
        // instead.
        if (zeilen.size() % 1000 == 999 && !fortgang())
            return {};
        QStringList w = {QString::number(dc.Query_BUCHUNGENBELEGNUMMER->asInteger()),
                         formats::formatDate(dc.Query_BUCHUNGENDATUM->asDate()),
                         wt::betrag(dc.Query_BUCHUNGENBETRAG->asMoney()),
                         QString::number(dc.Query_BUCHUNGENFINANZKONTONUMMER->asInteger()),
                         dc.Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG->asString(),
                         QString::number(dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger()),
                         dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->asString(),
                         wt::anteil(anteilVon(dc.Query_BUCHUNGENW_ANTEIL)),
                         wt::betrag(dc.Query_BUCHUNGENW_BETRAG->asMoney()),
                         wt::anteil(anteilVon(dc.Query_BUCHUNGENI_ANTEIL)),
                         wt::betrag(dc.Query_BUCHUNGENI_BETRAG->asMoney())};
        if (vier)
            w << wt::anteil(anteilVon(dc.Query_BUCHUNGENV_ANTEIL)) << wt::betrag(dc.Query_BUCHUNGENV_BETRAG->asMoney())
              << wt::anteil(anteilVon(dc.Query_BUCHUNGENZ_ANTEIL)) << wt::betrag(dc.Query_BUCHUNGENZ_BETRAG->asMoney());
        w << dc.Query_BUCHUNGENBEMERKUNG->asString() << QString::number(dc.Query_BUCHUNGENSTORNOSCHLUESSEL->asInteger());
        // Each data line ends with an extra tab after its last field, which the header line does
        // not have.
        zeilen << w.join(tab) + tab;
    }

    QString grund;
    if (!textfile::writeLines(temporaerdatei(k), zeilen, true, &grund))
        return Ergebnis::Fehler(QStringLiteral("Der Export kann nicht geschrieben werden.\r\r") + grund);
    return {};
}

// A writer that stopped leaves no temporary file.
template <class Schreiber>
Ergebnis schreiben(const Kontext& k, const std::function<bool()>& weiter, Schreiber schreiber)
{
    // A fresh Fortgang for each writer means a stop from an earlier step does not carry over.
    Fortgang fortgang(weiter);
    const Ergebnis e = schreiber(fortgang);
    // Without a stop, the writer's own result, success or error, is returned unchanged.
    if (!fortgang.gestoppt())
        return e;
    QFile::remove(temporaerdatei(k));
    return abgebrochen();
}

} // namespace

Ergebnis Datensichern(TForm_DataCon& dc, const Kontext& k, const std::function<bool()>& weiter)
{
    return schreiben(k, weiter, [&](Fortgang& f) { return sichern(dc, k, f); });
}

Ergebnis Datenexportieren(TForm_DataCon& dc, const Kontext& k, const std::function<bool()>& weiter)
{
    return schreiben(k, weiter, [&](Fortgang& f) { return exportieren(dc, k, f); });
}

QString erfolgsmeldung() { return QStringLiteral("Sicherung wurde erfolgreich durchgeführt."); }

Ergebnis Dateikopieren(const Kontext& k, const QString& StringFileUebergabe, const std::function<bool()>& weiter)
{
    // The temporary file is removed after the copy whether it worked or not, unless it is itself
    // the destination.
    const QString quelle = temporaerdatei(k);
    QString grund;
    Fortgang fortgang(weiter);
    const bool ok = kopieren(quelle, StringFileUebergabe, grund, fortgang);
    // The copy itself stays when it was chosen as the destination.
    if (QFileInfo(quelle) != QFileInfo(StringFileUebergabe))
        QFile::remove(quelle);
    if (ok)
        return {};
    // A stop gets the abort text rather than the message about disk space.
    if (fortgang.gestoppt())
        return abgebrochen();
    return Ergebnis::Fehler(
        QStringLiteral("Bei der Datensicherung ist ein Problem aufgetreten. Eventuell steht nicht genügend Speicherplatz zur "
                       "Verfügung um die Datei zu speichern. Bitte versuchen Sie die Datensicherung nochmals auf einem anderen "
                       "Pfad durchzuführen.\r\r")
        + grund);
}

QString backupdatei(const Kontext& k, int platz)
{
    // For example, club 12345 with slot 3 gives "<data folder>Backup/12345_3".
    return datenordner(k) + QStringLiteral("Backup/") + k.StringAktVereinsNummer + QLatin1Char('_') + QString::number(platz);
}

int FileFind(const Kontext& k)
{
    // Starting from slot 1, each slot is compared with the slot before it, and the last slot whose
    // time is strictly lower wins. If slots 1 to 7 were written after slot 8 and slots 9 to 25 are
    // not older than their predecessors, 8 is chosen. If no slot is older than the one before it,
    // slot 1 stays.
    int wahl = 1;
    quint32 vorige = dosZeit(QFileInfo(backupdatei(k, 1)).lastModified());
    for (int i = 1; i < Backupplaetze; ++i) {
        const quint32 naechste = dosZeit(QFileInfo(backupdatei(k, i + 1)).lastModified());
        if (naechste < vorige)
            wahl = i + 1;
        vorige = naechste;
    }
    return wahl;
}

int naechsterBackupplatz(const Kontext& k)
{
    // Missing slots are filled from the lowest number upwards before any slot is reused.
    for (int n = 1; n <= Backupplaetze; ++n)
        if (!QFileInfo::exists(backupdatei(k, n)))
            return n;
    return FileFind(k);
}

Ergebnis Backup(TForm_DataCon& dc, const Kontext& k, const std::function<bool()>& weiter)
{
    // With no club loaded, nothing is written and success is returned.
    if (k.StringAktVereinsNummer.isEmpty())
        return {};
    // A folder that cannot be made lets the copy fail, silently like every copy to a slot.
    const QString ordner = datenordner(k) + QStringLiteral("Backup");
    // The folder is created with owner-only permissions.
    if (!QFileInfo(ordner).isDir())
        QDir().mkdir(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The slot is chosen before Datensichern writes anything.
    const QString ziel = backupdatei(k, naechsterBackupplatz(k));
    if (Ergebnis e = Datensichern(dc, k, weiter); !e)
        return e;
    Fortgang fortgang(weiter);
    (void)Dateikopieren(k, ziel, fortgang.frage());
    return fortgang.gestoppt() ? abgebrochen() : Ergebnis();
}

} // namespace datensicherung
