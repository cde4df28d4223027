// Services of the data module that other windows call.
#include "core/Kontext.h"
#include "core/Kontonummern.h"
#include "core/Schrittweise.h"
#include "core/Tabellen.h"
#include "core/Umbuchungspaare.h"
#include "core/Unit_DataCon.h"

namespace {

const QString kAbgebrochen = QStringLiteral("Die Arbeit wurde abgebrochen.");

QString nichtGespeichert(const QString& grund)
{
    return QStringLiteral("Die Änderungen konnten nicht gespeichert werden; es wurde nichts davon geschrieben.\r\rGrund: ") + grund;
}

} // namespace

// Marks the current club in the club master data: every row's GELADEN is cleared, and rows whose
// number equals the context's current club number get "X" plus the current year, financial account
// and sort order. With an empty current club number no row is marked. The rows are posted one by
// one and written together by applyUpdates; a nonzero result from it counts as failure.
Ergebnis TForm_DataCon::StammdatenZurueckschreiben()
{
    db::Query& q = Query_VEREIN_STAMM;
    if (!VereinsstammOeffnen())
        return Ergebnis::Fehler(q.errorText());
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        Query_VEREIN_STAMMGELADEN->setString(QString());
        if (!m_k.StringAktVereinsNummer.isEmpty() && Query_VEREIN_STAMMVEREINSNUMMER->asString() == m_k.StringAktVereinsNummer) {
            Query_VEREIN_STAMMGELADEN->setString(QStringLiteral("X"));
            Query_VEREIN_STAMMAKT_JAHR->setInteger(m_k.IntegerAktJahr);
            Query_VEREIN_STAMMAKT_FINKO->setInteger(m_k.IntegerAktFinKto);
            Query_VEREIN_STAMMAKT_SORT->setString(m_k.StringAktSort);
        }
        // The reason is read before cancel and cancelUpdates run; together they drop the open edit
        // and every row posted before it, so a failure on the third row leaves the first two
        // unwritten as well.
        if (!q.post()) {
            const QString grund = q.lastError();
            q.cancel();
            q.cancelUpdates();
            return Ergebnis::Fehler(nichtGespeichert(grund));
        }
    }
    if (q.applyUpdates(0) != 0)
        return Ergebnis::Fehler(q.errorText());
    return {};
}

// The transfer selection is built once and used for both Query_BUCHUNGEN and the private query q.
// Inside one transaction, non-transfer rows are set to FINGEGENKTO 0 first; then the transfer rows
// are read in key order, paired by umbuchungenPaaren, and only changed pairings are posted.
// Query_BUCHUNGEN is only closed and given the new SQL here; its indexes flag is restored at the
// end on every path, as nothing returns early.
Ergebnis TForm_DataCon::Finanzkontenumbuchungenkorregieren(const QString& verein, const std::function<bool()>& weiter)
{
    // The club filter goes into both the selection and the clearing condition, so with a club both
    // passes stay inside it; the :VEREIN parameter is set on the selection queries only when the
    // filter is present.
    const QString nurVerein = verein.isEmpty() ? QString() : QStringLiteral(" AND VEREINSNUMMER = :VEREIN");
    const QString auswahl =
        QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE %1%2 ORDER BY SCHLUESSEL")
            .arg(kontonummern::umbuchungBedingung(QStringLiteral("GEGENKONTONUMMER")), nurVerein);
    db::Query& b = Query_BUCHUNGEN;
    const bool indexes = b.indexesActive();
    b.setIndexesActive(false);
    b.close();
    b.setSQL(auswahl);
    if (!verein.isEmpty())
        b.setParam(QStringLiteral("VEREIN"), verein);

    // Only the columns the pairing compares are read; the repair touches nothing else.
    db::Query q(FDConnection_QORXQ, QStringLiteral("Umbuchungen"));
    std::vector<db::FieldDef> defs;
    // Keeps the table's own definitions of the nine named columns, in the order
    // tabellen::buchungen() gives them.
    for (const auto& d : tabellen::buchungen())
        if (QStringList{QStringLiteral("SCHLUESSEL"), QStringLiteral("VEREINSNUMMER"), QStringLiteral("DATUM"),
                        QStringLiteral("BEMERKUNG"), QStringLiteral("BETRAG"), QStringLiteral("FINANZKONTONUMMER"),
                        QStringLiteral("GEGENKONTONUMMER"), QStringLiteral("FINGEGENKTO"), QStringLiteral("STORNOSCHLUESSEL")}
                .contains(d.name))
            defs.push_back(d);
    q.defineFields(defs);
    q.setCachedUpdates(true);
    q.setUpdateTable(QStringLiteral("QORXQ_BUCHUNGEN"), {QStringLiteral("SCHLUESSEL")});
    schrittweise::Fortgang fortgang(weiter);
    const db::GoOnScope halt(q, fortgang.frage());

    // Clearing and rebuilding the pairing are one change: written together or not at all.
    db::Transaction tx(FDConnection_QORXQ);

    // Rows that are no transfer end with 0.
    QString fehler;
    // Clears non-transfer rows whose FINGEGENKTO is not already 0; IS DISTINCT FROM also catches
    // NULL. A failure counts as a stop when fortgang was answered no, else it carries Query_Help's
    // error.
    if (!schrittweise::ausfuehren(Query_Help, QStringLiteral("QORXQ_BUCHUNGEN"),
                                  QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FINGEGENKTO = 0"),
                                  kontonummern::keineUmbuchungBedingung(QStringLiteral("GEGENKONTONUMMER"))
                                      + QStringLiteral(" AND FINGEGENKTO IS DISTINCT FROM 0") + nurVerein,
                                  {{QStringLiteral("VEREIN"), verein}}, fortgang.frage()))
        fehler = fortgang.gestoppt() ? kAbgebrochen : Query_Help.errorText();
    else {
        q.setSQL(auswahl);
        if (!verein.isEmpty())
            q.setParam(QStringLiteral("VEREIN"), verein);
        if (!q.open())
            fehler = q.errorText();
    }
    if (fehler.isEmpty()) {
        db::Field& schluessel = q.field(QStringLiteral("SCHLUESSEL"));
        db::Field& fingegen = q.field(QStringLiteral("FINGEGENKTO"));
        std::vector<Umbuchungszeile> zeilen;
        zeilen.reserve(q.recordCount());
        for (q.first(); !q.eof(); q.next()) {
            // Asks fortgang once per thousand rows, when 999, 1999, ... rows are held; a no ends
            // the reading.
            if (zeilen.size() % 1000 == 999 && !fortgang())
                break;
            // Rows are appended in q's order, which is key order, so paar[i] belongs to the i-th
            // row of the write loop below.
            zeilen.push_back({schluessel.asInteger(), q.field(QStringLiteral("VEREINSNUMMER")).asString(),
                              q.field(QStringLiteral("DATUM")).asDate(), q.field(QStringLiteral("BEMERKUNG")).asString(),
                              q.field(QStringLiteral("BETRAG")).asMoney().cents(),
                              q.field(QStringLiteral("FINANZKONTONUMMER")).asInteger(),
                              q.field(QStringLiteral("GEGENKONTONUMMER")).asInteger(),
                              !q.field(QStringLiteral("STORNOSCHLUESSEL")).isNull()});
        }
        // After a stop paar stays empty, and the write loop's own stop test keeps it from being
        // indexed.
        const std::vector<int> paar = fortgang.gestoppt() ? std::vector<int>() : umbuchungenPaaren(zeilen);
        // Only rows whose pairing changes are written.
        std::size_t i = 0;
        for (q.first(); !fortgang.gestoppt() && !q.eof(); q.next(), ++i) {
            if (i % 1000 == 999 && !fortgang())
                break;
            // A NULL or differing FINGEGENKTO is posted; equal values are left, so a second run
            // over unchanged data posts nothing.
            if (fingegen.isNull() || fingegen.asInteger() != paar[i]) {
                q.edit();
                fingegen.setInteger(paar[i]);
                if (!q.post()) {
                    fehler = nichtGespeichert(q.lastError());
                    q.cancel();
                    break;
                }
            }
        }
        if (fehler.isEmpty() && !fortgang.gestoppt() && q.applyUpdates(0) != 0)
            fehler = q.errorText();
    }
    // A stop at any stage wins over an earlier error text.
    if (fortgang.gestoppt())
        fehler = kAbgebrochen;
    if (fehler.isEmpty() && !tx.commit())
        fehler = nichtGespeichert(tx.error());
    if (!fehler.isEmpty())
        tx.rollback();
    b.setIndexesActive(indexes);
    if (fehler.isEmpty())
        return {};
    return Ergebnis::Fehler(QStringLiteral("Die Umbuchungen konnten nicht neu zugeordnet werden.\r\r") + fehler);
}

// Copies account names from the live chart into the current club's bookings of the current year,
// once for the financial and once for the counter account. In the template %1 is the name column
// and %2 the number column, each filled twice by arg; the first pass sets
// B.FINANZKONTO_BEZEICHNUNG to the chart name of B.FINANZKONTONUMMER. COALESCE gives an empty name
// when that club and year have no chart row with the number.
Ergebnis TForm_DataCon::KontenbezeichnungenNachtragen()
{
    // Only rows whose stored name differs are written: a load without changes writes nothing,
    // so the file does not grow with every load.
    static const QString name = QStringLiteral(
        "COALESCE((SELECT K.KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE K "
        "WHERE K.VEREINSNUMMER = B.VEREINSNUMMER AND K.JAHR = B.JAHR AND K.KONTONUMMER = B.%2), '')");
    static const QString statement = QStringLiteral("UPDATE QORXQ_BUCHUNGEN B SET B.%1 = ") + name
                                     + QStringLiteral(" WHERE B.JAHR = :JAHR AND B.VEREINSNUMMER = :VEREINSNUMMER AND B.%1 IS DISTINCT FROM ")
                                     + name;
    // Both updates share one transaction: if the second fails, the first is rolled back with it.
    db::Transaction tx(FDConnection_QORXQ);
    for (const auto& [name, nummer] : {std::pair{QStringLiteral("FINANZKONTO_BEZEICHNUNG"), QStringLiteral("FINANZKONTONUMMER")},
                                      std::pair{QStringLiteral("GEGENKONTOBEZEICHNUNG"), QStringLiteral("GEGENKONTONUMMER")}}) {
        Query_Help.close();
        Query_Help.setSQL(statement.arg(name, nummer));
        Query_Help.setParam(QStringLiteral("JAHR"), qint64(m_k.IntegerAktJahr));
        Query_Help.setParam(QStringLiteral("VEREINSNUMMER"), m_k.StringAktVereinsNummer);
        if (!Query_Help.execSQL()) {
            const QString fehler = Query_Help.errorText();
            tx.rollback();
            return Ergebnis::Fehler(fehler);
        }
    }
    if (!tx.commit())
        return Ergebnis::Fehler(nichtGespeichert(tx.error()));
    return {};
}
