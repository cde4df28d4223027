// Benchmark support: the large club the backup and restore benchmarks run on.
#pragma once

// A club with many bookings for the benchmarks of backup and restore, and the bare engine
// passes they are measured against: rows bound straight into a prepared statement's message,
// rows fetched and written as plain text lines.
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/db/ConnectionImpl.h"
#include "platform/db/Value.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <ibase.h>
#include <memory>
#include <vector>

namespace bestand {

using Zeile = std::vector<db::Value>;

// The columns of the bookings that the backup carries, with key, club and year first.
inline const QStringList kBuchungsspalten = {
    QStringLiteral("SCHLUESSEL"), QStringLiteral("VEREINSNUMMER"), QStringLiteral("JAHR"), QStringLiteral("BELEGNUMMER"),
    QStringLiteral("DATUM"), QStringLiteral("BETRAG"), QStringLiteral("BEMERKUNG"), QStringLiteral("FINANZKONTONUMMER"),
    QStringLiteral("FINANZKONTO_BEZEICHNUNG"), QStringLiteral("GEGENKONTONUMMER"), QStringLiteral("GEGENKONTOBEZEICHNUNG"),
    QStringLiteral("I_ANTEIL"), QStringLiteral("I_BETRAG"), QStringLiteral("W_ANTEIL"), QStringLiteral("W_BETRAG"),
    QStringLiteral("Z_ANTEIL"), QStringLiteral("Z_BETRAG"), QStringLiteral("V_ANTEIL"), QStringLiteral("V_BETRAG"),
    QStringLiteral("FINGEGENKTO"), QStringLiteral("ANGELEGT_VON"), QStringLiteral("ANGELEGT_DATUM"), QStringLiteral("ANGELEGT_ZEIT"),
    QStringLiteral("GEAENDERT_VON"), QStringLiteral("GEAENDERT_DATUM"), QStringLiteral("GEAENDERT_ZEIT"),
    QStringLiteral("FESTGESCHRIEBEN_VON"), QStringLiteral("FESTGESCHRIEBEN_DATUM"), QStringLiteral("FESTGESCHRIEBEN_ZEIT"),
    QStringLiteral("STORNOSCHLUESSEL")};

// The columns of the chart of accounts, in the same layout as kBuchungsspalten: key, club and year
// first.
inline const QStringList kKontenspalten = {
    QStringLiteral("SCHLUESSEL"), QStringLiteral("VEREINSNUMMER"), QStringLiteral("JAHR"), QStringLiteral("KONTONUMMER"),
    QStringLiteral("KONTENBEZEICHNUNG"), QStringLiteral("VEREINSBEREICH_LANG"), QStringLiteral("VEREINSBEREICH_KURZ"),
    QStringLiteral("ANZAHL_BEREICHE"), QStringLiteral("STATUS"), QStringLiteral("ANGELEGT_VON"), QStringLiteral("ANGELEGT_DATUM"),
    QStringLiteral("ANGELEGT_ZEIT"), QStringLiteral("GEAENDERT_VON"), QStringLiteral("GEAENDERT_DATUM"), QStringLiteral("GEAENDERT_ZEIT")};

// One prepared INSERT in one transaction, each row bound into the engine's message.
inline bool roheinfuegen(Firebird::IAttachment* att, const QString& tabelle, const QStringList& spalten,
                         const std::vector<Zeile>& zeilen, QString* fehler)
{
    using namespace Firebird;
    // One placeholder per column, so the values of each row must come in the order of spalten.
    QStringList marken;
    for (int i = 0; i < spalten.size(); ++i)
        marken << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tabelle, spalten.join(QLatin1Char(',')), marken.join(QLatin1Char(',')))
                               .toUtf8();
    // Every failed engine call throws an FbException, which is caught below; its status text goes
    // to fehler.
    ThrowStatusWrapper st(db::engine::master()->getStatus());
    try {
        // All rows go into this one transaction, committed once after the last execute.
        ITransaction* tx = att->startTransaction(&st, 0, nullptr);
        IStatement* stmt = att->prepare(&st, tx, 0, sql.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getInputMetadata(&st);
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned> off(n), nul(n), typ(n), len(n);
        std::vector<int> skala(n);
        for (unsigned i = 0; i < n; ++i) {
            off[i] = meta->getOffset(&st, i);
            nul[i] = meta->getNullOffset(&st, i);
            // Clearing the low bit, which marks a nullable column in the engine's type codes, lets
            // the nullable and the non-nullable form of a type match the same case.
            typ[i] = meta->getType(&st, i) & ~1u;
            len[i] = meta->getLength(&st, i);
            skala[i] = meta->getScale(&st, i);
        }
        // One message buffer is reused for every row; each row overwrites the null indicators and
        // the values of the types handled below.
        std::vector<unsigned char> puffer(meta->getMessageLength(&st));
        for (const Zeile& z : zeilen) {
            unsigned char* m = puffer.data();
            for (unsigned i = 0; i < n; ++i) {
                // Each row must hold at least n values, in the order of the columns.
                const db::Value& v = z[i];
                // The engine reads -1 as NULL and 0 as a value present; a NULL column keeps no
                // value bytes.
                const ISC_SHORT null = db::isNull(v) ? -1 : 0;
                std::memcpy(m + nul[i], &null, sizeof null);
                if (null)
                    continue;
                unsigned char* p = m + off[i];
                switch (typ[i]) {
                case SQL_VARYING:
                case SQL_TEXT: {
                    // A text column requires the Value to hold a QString; it is stored as UTF-8.
                    const QByteArray s = std::get<QString>(v).toUtf8();
                    if (typ[i] == SQL_TEXT) {
                        // CHAR is padded with blanks to its declared length; the UTF-8 bytes must
                        // not be longer than len[i].
                        std::memset(p, ' ', len[i]);
                        std::memcpy(p, s.constData(), std::size_t(s.size()));
                    } else {
                        // VARCHAR takes a two-byte length prefix followed by the bytes.
                        const ISC_USHORT l = ISC_USHORT(s.size());
                        std::memcpy(p, &l, sizeof l);
                        std::memcpy(p + 2, s.constData(), l);
                    }
                    break;
                }
                case SQL_LONG: {
                    const ISC_LONG x = ISC_LONG(std::get<qint64>(v));
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
                case SQL_INT64: {
                    // The Money's raw integer is written unchanged; the column's scale is not
                    // applied.
                    const ISC_INT64 x = std::get<Money>(v).raw();
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
                case SQL_FLOAT: {
                    // The double held by the Value is narrowed to float.
                    const float x = float(std::get<double>(v));
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
                case SQL_TYPE_DATE: {
                    // ISC_DATE counts days from Julian day 2400001, so 1 January 2014 (Julian day
                    // 2456659) is stored as 56658.
                    const ISC_DATE x = ISC_DATE(std::get<QDate>(v).toJulianDay() - 2400001);
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
                case SQL_TYPE_TIME: {
                    // ISC_TIME counts tenths of milliseconds since midnight, so 18:05:42 =
                    // 65,142,000 ms is stored as 651,420,000.
                    const ISC_TIME x = ISC_TIME(std::get<QTime>(v).msecsSinceStartOfDay()) * 10;
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
                // For any other type only the null indicator is written.
                default:
                    break;
                }
            }
            // Each row is a separate execute of the prepared statement; there is no batching.
            stmt->execute(&st, tx, meta, puffer.data(), nullptr, nullptr);
        }
        meta->release();
        stmt->free(&st);
        tx->commit(&st);
    } catch (const FbException& e) {
        // fehler may be null, in which case only false reports the failure.
        if (fehler)
            *fehler = db::engine::statusText(e.getStatus());
        return false;
    }
    return true;
}

// Fetches every row of the statement and writes it as one plain text line, the values joined
// by "|"; returns the number of rows or -1.
inline qint64 rohlesen(Firebird::IAttachment* att, const QString& select, QFile& ziel)
{
    using namespace Firebird;
    ThrowStatusWrapper st(db::engine::master()->getStatus());
    qint64 zeilen = 0;
    try {
        ITransaction* tx = att->startTransaction(&st, 0, nullptr);
        const QByteArray sql = select.toUtf8();
        IStatement* stmt = att->prepare(&st, tx, 0, sql.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        // The output metadata is used directly as the layout of the fetch buffer; no conversion
        // message is built.
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        const unsigned n = meta->getCount(&st);
        std::vector<unsigned> off(n), nul(n), typ(n), len(n);
        for (unsigned i = 0; i < n; ++i) {
            off[i] = meta->getOffset(&st, i);
            nul[i] = meta->getNullOffset(&st, i);
            typ[i] = meta->getType(&st, i) & ~1u;
            len[i] = meta->getLength(&st, i);
        }
        std::vector<unsigned char> puffer(meta->getMessageLength(&st));
        IResultSet* rs = stmt->openCursor(&st, tx, nullptr, nullptr, meta, 0);
        QByteArray zeile;
        // Rows are fetched until fetchNext returns something other than RESULT_OK, normally at the
        // end of the cursor.
        while (rs->fetchNext(&st, puffer.data()) == IStatus::RESULT_OK) {
            zeile.clear();
            const unsigned char* m = puffer.data();
            for (unsigned i = 0; i < n; ++i) {
                // The separator comes before every column after the first, even a NULL one, so a
                // NULL becomes an empty field: a, NULL, c gives "a||c".
                if (i > 0)
                    zeile += '|';
                ISC_SHORT null;
                std::memcpy(&null, m + nul[i], sizeof null);
                if (null)
                    continue;
                const unsigned char* p = m + off[i];
                switch (typ[i]) {
                case SQL_VARYING: {
                    ISC_USHORT l;
                    std::memcpy(&l, p, sizeof l);
                    zeile.append(reinterpret_cast<const char*>(p + 2), l);
                    break;
                }
                case SQL_TEXT:
                    // CHAR values are trimmed of their blank padding, and of leading whitespace
                    // too.
                    zeile.append(QByteArray(reinterpret_cast<const char*>(p), len[i]).trimmed());
                    break;
                case SQL_LONG: {
                    ISC_LONG x;
                    std::memcpy(&x, p, sizeof x);
                    zeile += QByteArray::number(x);
                    break;
                }
                case SQL_INT64: {
                    ISC_INT64 x;
                    std::memcpy(&x, p, sizeof x);
                    // INT64 is shown as the raw value / 10000 with two decimals, e.g. 123456 gives
                    // "12.35"; the column's scale is not read.
                    zeile += QByteArray::number(double(x) / 10000.0, 'f', 2);
                    break;
                }
                case SQL_FLOAT: {
                    float x;
                    std::memcpy(&x, p, sizeof x);
                    zeile += QByteArray::number(x);
                    break;
                }
                case SQL_TYPE_DATE: {
                    ISC_DATE x;
                    std::memcpy(&x, p, sizeof x);
                    // This is the reverse of the date conversion in roheinfuegen: 56658 gives
                    // "01.01.2014".
                    zeile += QDate::fromJulianDay(qint64(x) + 2400001).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
                    break;
                }
                case SQL_TYPE_TIME: {
                    ISC_TIME x;
                    std::memcpy(&x, p, sizeof x);
                    // Dividing by 10 gives milliseconds; only hours and minutes are written, so
                    // 651,420,000 gives "18:05".
                    zeile += QTime::fromMSecsSinceStartOfDay(int(x / 10)).toString(QStringLiteral("HH:mm")).toLatin1();
                    break;
                }
                default:
                    break;
                }
            }
            // Each line ends in CRLF and is written as soon as it is complete.
            zeile += "\r\n";
            ziel.write(zeile);
            ++zeilen;
        }
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tx->commit(&st);
    } catch (const FbException&) {
        // Any engine error returns -1; lines already written stay in the file.
        return -1;
    }
    return zeilen;
}

// Booking i of a year: receipts and payments on two accounts, every tenth pair of rows a
// transfer, every tenth booking locked, every 50th reversed by the row after it.
inline Zeile buchungswerte(int schluessel, const QString& verein, int jahr, int i)
{
    // Rows with i % 50 == 7 (7, 57, …) reverse row i - 1, whose i % 50 == 6, so the recursion is
    // one level deep; neither row ever falls on the transfer positions 18 and 19.
    if (i % 50 == 7) {
        // the reversal: the booking before it negated, under its key
        Zeile z = buchungswerte(schluessel - 1, verein, jahr, i - 1);
        // The copy keeps its document number and its STORNOSCHLUESSEL, which points at the
        // reversed booking, and takes its own key; BETRAG, I_BETRAG and W_BETRAG are negated,
        // while NULL amounts stay NULL.
        z[0] = qint64(schluessel);
        for (std::size_t spalte : {5, 12, 14})
            if (Money* m = std::get_if<Money>(&z[spalte]))
                *m = -*m;
        return z;
    }
    // Positions 18 and 19 of every block of 20 form a transfer pair.
    const bool umbuchung = i % 20 >= 18;
    // For example, i = 38 and i = 39 both get basis 38.
    const int basis = umbuchung ? i - i % 20 + 18 : i; // both rows of a transfer share date, text and amount
    // The day cycles through the year from 1 January, e.g. basis 400 gives day 35, 5 February.
    const QDate tag = QDate(jahr, 1, 1).addDays(basis % 365);
    // In a transfer, row 18 books on account 100 and row 19 on account 101; otherwise odd i use
    // 100 and even i use 101.
    const int fin = umbuchung ? (i % 20 == 18 ? 100 : 101) : (i % 2 ? 100 : 101);
    // A transfer's counter account is the other one of 100 and 101; other bookings use 200 + i %
    // 37, that is 200 to 236.
    const int gegen = umbuchung ? (fin == 100 ? 101 : 100) : 200 + i % 37;
    // The magnitude runs from 1 to 100,000 cents and is negative unless basis is divisible by 3,
    // e.g. basis 4 gives -(148 + 1) = -149 cents.
    const qint64 cent = (basis % 3 ? -1 : 1) * (qint64(basis) * 37 % 100000 + 1);
    // The row on account 100 gets the negated amount, so a pair has opposite amounts: basis 38
    // gives -1407 cents, so row 18 gets +1407 and row 19 gets -1407.
    const Money betrag = Money::fromCents(umbuchung && fin == 100 ? -cent : cent);
    // Integer division truncates toward zero, so -149 gives 70 % of -104 and W_BETRAG = -149 -
    // (-104) = -45 cents.
    const Money ideell = Money::fromCents(cent * 70 / 100);
    // i = 0, 10, 20, … are locked.
    const bool fest = i % 10 == 0;
    // The row with i % 50 == 6 points STORNOSCHLUESSEL at its own key, and its reversal copies
    // that value.
    const int storno = i % 50 == 6 ? schluessel : 0;
    // The 30 values follow kBuchungsspalten; change data is set only when i % 7 == 0, and
    // transfers leave I_BETRAG and W_BETRAG NULL.
    return {qint64(schluessel), verein, qint64(jahr), qint64(i + 1), tag, betrag,
            umbuchung ? QStringLiteral("Umbuchung %1").arg(basis) : QStringLiteral("Beitrag Müller Nr. %1").arg(i),
            qint64(fin), fin == 100 ? QStringLiteral("Girokonto Sparkasse") : QStringLiteral("Barkasse"), qint64(gegen),
            umbuchung ? QStringLiteral("Barkasse") : QStringLiteral("Mitgliedsbeiträge %1").arg(gegen),
            umbuchung ? 0.0 : 70.0, umbuchung ? db::Value() : db::Value(ideell), umbuchung ? 0.0 : 30.0,
            umbuchung ? db::Value() : db::Value(betrag - ideell), 0.0, Money(), 0.0, Money(),
            qint64(0), QStringLiteral("Erika Kassenwart"), tag, QTime(18, 5, 42),
            i % 7 ? db::Value() : db::Value(QStringLiteral("Hans Prüfer")), i % 7 ? db::Value() : db::Value(tag.addDays(2)),
            i % 7 ? db::Value() : db::Value(QTime(9, 0)),
            fest ? db::Value(QStringLiteral("Erika Kassenwart")) : db::Value(), fest ? db::Value(tag.addDays(30)) : db::Value(),
            fest ? db::Value(QTime(20, 15)) : db::Value(), storno ? db::Value(qint64(storno)) : db::Value()};
}

// A data folder with a database holding club 123456 with proJahr bookings in each year from
// ersterJahr on, a chart of 40 accounts and a few change-log rows per year.
struct Bestand {
    // The database file lives in this folder, which goes away with the Bestand.
    QTemporaryDir ordner;
    Kontext k;
    // The owned data connection; the destructor clears the global pointer before destroying it.
    std::unique_ptr<TForm_DataCon> dc;
    // Empty while construction succeeds; the first failure sets it and construction stops there.
    QString fehler;

    Bestand(int ersterJahr, int jahre, int proJahr)
    {
        k.StringDatenbank = ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        // Each Bestand starts from its own copy of the empty database.
        if (!testdb::copyEmptyDatabase(k.StringDatenbank)) {
            fehler = QStringLiteral("Die leere Datenbank fehlt.");
            return;
        }
        dc = std::make_unique<TForm_DataCon>(k);
        // The global pointer refers to this connection for as long as the Bestand lives.
        Form_DataCon = dc.get();
        dc->Datenbankeinrichten_Schluessellesen();
        k.StringAktVereinsNummer = QStringLiteral("123456");
        k.StringAktVereinsname = QStringLiteral("Turnverein Müller & Söhne e.V.");
        // The current year is the last one filled, e.g. 2014 + 10 - 1 = 2023.
        k.IntegerAktJahr = ersterJahr + jahre - 1;
        k.StringBenutzerName = QStringLiteral("Erika Kassenwart");

        db::Query& h = dc->Query_Help;
        h.close();
        // The club's master row goes through the query layer; only the bulk rows use the raw path.
        h.setSQL(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR) "
                                "VALUES ('123456', '', '4711', :NAME, :JAHR)"));
        h.setParam(QStringLiteral("NAME"), k.StringAktVereinsname);
        h.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
        if (!h.execSQL()) {
            fehler = h.lastError();
            return;
        }
        std::vector<Zeile> konten, buchungen;
        int schluessel = 1;
        for (int j = ersterJahr; j < ersterJahr + jahre; ++j) {
            // There are 40 accounts per year: a = 0 and 1 give 100 and 101, a = 2 to 38 give 200
            // to 236, and a = 39 gives 999.
            for (int a = 0; a < 40; ++a) {
                // the counter accounts of the bookings, 200 to 236, and the special account 999
                const int nummer = a < 2 ? 100 + a : a == 39 ? 999 : 198 + a;
                const QString kurz = nummer < 200 ? QStringLiteral("F") : nummer == 999 ? QStringLiteral("S") : QStringLiteral("I");
                // Account keys run on across years, 1 to 400 for 10 years.
                konten.push_back({qint64(schluessel++), k.StringAktVereinsNummer, qint64(j), qint64(nummer),
                                  QStringLiteral("Konto %1").arg(nummer), QStringLiteral("Einnahmen ideell"),
                                  kurz, QStringLiteral("2"),
                                  nummer < 200 ? QStringLiteral("eröffnet") : QString(), QStringLiteral("Erstregistrierung"),
                                  QDate(j, 1, 1), QTime(10, 0), QStringLiteral("Januar"), db::Value(), db::Value()});
            }
        }
        // Booking keys start again at 1 in their own table; the year index i restarts every year,
        // so each year repeats the same pattern under new keys.
        schluessel = 1;
        for (int j = ersterJahr; j < ersterJahr + jahre; ++j)
            for (int i = 0; i < proJahr; ++i, ++schluessel)
                buchungen.push_back(buchungswerte(schluessel, k.StringAktVereinsNummer, j, i));
        Firebird::IAttachment* att = dc->FDConnection_QORXQ.impl().att;
        // Accounts and then bookings are each inserted in one transaction; if the first insert
        // fails, the bookings are never inserted.
        if (!roheinfuegen(att, QStringLiteral("QORXQ_KONTENPLAN_LIVE"), kKontenspalten, konten, &fehler)
            || !roheinfuegen(att, QStringLiteral("QORXQ_BUCHUNGEN"), kBuchungsspalten, buchungen, &fehler))
            return;
        // The next free keys are stored, e.g. 401 and 200,001 for 10 × 20,000.
        k.IntegerSchluesselKONTENPLAN_LIVE = int(konten.size()) + 1;
        k.IntegerSchluesselBuchungen = schluessel;
        // Five change-log rows per year go through the query layer, each taking the next key from
        // the context's counter.
        for (int j = ersterJahr; j < ersterJahr + jahre; ++j) {
            for (int a = 0; a < 5; ++a) {
                h.close();
                h.setSQL(QStringLiteral("INSERT INTO QORXQ_AUDITLOG (SCHLUESSEL, TABELLENNAME, STATUS, VEREINNUMMER, JAHR, "
                                        "FELDNAME1, FELDINHALT1, ANGELEGT_VON, ANGELEGT_DATUM, ANGELEGT_UM) VALUES (:S, "
                                        "'KONTENPLAN_LIVE', 'Neues Konto angelegt', '123456', :J, 'Kontonummer', '250', "
                                        "'Erika Kassenwart', :D, '10:00')"));
                h.setParam(QStringLiteral("S"), qint64(k.IntegerSchluesselAUDITLOG++));
                h.setParam(QStringLiteral("J"), qint64(j));
                h.setParam(QStringLiteral("D"), QDate(j, 2, 1));
                if (!h.execSQL()) {
                    fehler = h.lastError();
                    return;
                }
            }
        }
    }

    ~Bestand()
    {
        // The global is cleared before the connection is destroyed, so it never refers to a
        // destroyed object.
        Form_DataCon = nullptr;
        dc.reset();
    }

    bool gueltig() const { return fehler.isEmpty(); }
};

} // namespace bestand
