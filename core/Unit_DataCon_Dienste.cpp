// Services of the data module that other windows call.
#include "core/Kontext.h"
#include "core/Umbuchungspaare.h"
#include "core/Unit_DataCon.h"

void TForm_DataCon::StammdatenZurueckschreiben()
{
    db::Query& q = Query_VEREIN_STAMM;
    q.close();
    q.setSQL(QStringLiteral("SELECT * from QORXQ_VEREIN_STAMM"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        Query_VEREIN_STAMMGELADEN->setString(QString());
        if (!StringAktVereinsNummer.isEmpty() && Query_VEREIN_STAMMVEREINSNUMMER->asString() == StringAktVereinsNummer) {
            Query_VEREIN_STAMMGELADEN->setString(QStringLiteral("X"));
            Query_VEREIN_STAMMAKT_JAHR->setInteger(IntegerAktJahr);
            Query_VEREIN_STAMMAKT_FINKO->setInteger(IntegerAktFinKto);
            Query_VEREIN_STAMMAKT_SORT->setString(StringAktSort);
        }
        q.post();
    }
    q.applyUpdates(0);
}

bool TForm_DataCon::Finanzkontenumbuchungenkorregieren()
{
    db::Query& q = Query_BUCHUNGEN;
    const bool indexes = q.indexesActive();
    q.setIndexesActive(false);

    // Clearing and rebuilding the pairing are one change: written together or not at all.
    db::Transaction tx(FDConnection_QORXQ);

    // Rows that are no transfer end with 0.
    Query_Help.close();
    bool ok = Query_Help.execSQL(QStringLiteral(
        "UPDATE QORXQ_BUCHUNGEN SET FINGEGENKTO = 0 "
        "WHERE (GEGENKONTONUMMER IS NULL OR GEGENKONTONUMMER >= 200) AND FINGEGENKTO IS DISTINCT FROM 0"));

    if (ok) {
        q.close();
        q.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE GEGENKONTONUMMER < 200 ORDER BY SCHLUESSEL"));
        ok = q.open();
    }
    if (ok) {
        std::vector<Umbuchungszeile> zeilen;
        zeilen.reserve(q.recordCount());
        for (q.first(); !q.eof(); q.next()) {
            zeilen.push_back({Query_BUCHUNGENSCHLUESSEL->asInteger(), Query_BUCHUNGENVEREINSNUMMER->asString(),
                              Query_BUCHUNGENDATUM->asDate(), Query_BUCHUNGENBEMERKUNG->asString(),
                              Query_BUCHUNGENBETRAG->asMoney().cents(), Query_BUCHUNGENFINANZKONTONUMMER->asInteger(),
                              Query_BUCHUNGENGEGENKONTONUMMER->asInteger()});
        }
        const std::vector<int> paar = umbuchungenPaaren(zeilen);
        // Only rows whose pairing changes are written.
        int i = 0;
        q.disableControls();
        for (q.first(); !q.eof(); q.next(), ++i) {
            if (Query_BUCHUNGENFINGEGENKTO->isNull() || Query_BUCHUNGENFINGEGENKTO->asInteger() != paar[i]) {
                q.edit();
                Query_BUCHUNGENFINGEGENKTO->setInteger(paar[i]);
                q.post();
            }
        }
        q.enableControls();
        ok = q.applyUpdates(0) == 0;
    }
    ok = ok && tx.commit();
    if (!ok)
        tx.rollback();
    q.close();
    q.setIndexesActive(indexes);
    return ok;
}

void TForm_DataCon::KontenbezeichnungenNachtragen()
{
    static const QString statement = QStringLiteral(
        "UPDATE QORXQ_BUCHUNGEN B SET B.%1 = COALESCE((SELECT K.KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE K "
        "WHERE K.VEREINSNUMMER = B.VEREINSNUMMER AND K.JAHR = B.JAHR AND K.KONTONUMMER = B.%2), '') "
        "WHERE B.JAHR = :JAHR AND B.VEREINSNUMMER = :VEREINSNUMMER");
    db::Transaction tx(FDConnection_QORXQ);
    bool ok = true;
    for (const auto& [name, nummer] : {std::pair{QStringLiteral("FINANZKONTO_BEZEICHNUNG"), QStringLiteral("FINANZKONTONUMMER")},
                                      std::pair{QStringLiteral("GEGENKONTOBEZEICHNUNG"), QStringLiteral("GEGENKONTONUMMER")}}) {
        Query_Help.close();
        Query_Help.setSQL(statement.arg(name, nummer));
        Query_Help.setParam(QStringLiteral("JAHR"), qint64(IntegerAktJahr));
        Query_Help.setParam(QStringLiteral("VEREINSNUMMER"), StringAktVereinsNummer);
        ok = ok && Query_Help.execSQL();
    }
    if (!(ok && tx.commit()))
        tx.rollback();
}
