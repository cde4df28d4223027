// Test support: the club with the longest name, for the page layout tests.
#pragma once

// A club with a name of the full 70 characters and a small year of bookings in memory, over
// the columns the report templates read: the current account runs over several pages, the
// savings book and the ledger account 300 have a single booking each.
#include "platform/report/DataSet.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <map>
#include <vector>

namespace feuerwehr {

using namespace report;

// The title test compares whole texts against this constant, so the club's name must appear
// unchanged in both the title and the page footer.
inline const QString kVereinsname = QStringLiteral("Förderverein der Freiwilligen Feuerwehr Oberhausen-Sterkrade e.V. 1919");

// One booking: konto is the financial account, gegen the counter account, beleg the voucher
// number, and cent the signed amount in cents.
struct Zeile {
    int konto, gegen, beleg;
    QDate datum;
    qint64 cent;
    QString text;
};

inline QString kontoname(int konto)
{
    static const std::map<int, QString> namen = {
        {100, QStringLiteral("Barkasse")}, {110, QStringLiteral("Girokonto Sparkasse")}, {120, QStringLiteral("Sparbuch")},
        {200, QStringLiteral("Mitgliedsbeiträge")}, {210, QStringLiteral("Spenden")}, {300, QStringLiteral("Zuschuss der Stadt")},
        {400, QStringLiteral("Übungsleiterpauschalen")}, {500, QStringLiteral("Festbetrieb Sommerfest")},
        {999, QStringLiteral("Kontoeröffnung")}};
    // at() throws std::out_of_range for a number not in the map, so every konto and gegen used in
    // zeilen() must be listed here.
    return namen.at(konto);
}

// Yields 95 bookings: 2 on account 100, 92 on 110 and 1 on 120. The test counts of 95, 92 and 1
// depend on these numbers.
inline std::vector<Zeile> zeilen()
{
    std::vector<Zeile> z;
    z.push_back({100, 999, 1, QDate(2024, 1, 1), 15000, QStringLiteral("Eröffnung")});
    z.push_back({100, 210, 2, QDate(2024, 2, 3), 2500, QStringLiteral("Spende Frühlingsfest")});
    z.push_back({110, 999, 3, QDate(2024, 1, 1), 250000, QStringLiteral("Eröffnung")});
    // Cycling through six counter accounts gives ledger 210 fifteen loop rows, plus the cash
    // donation, for 16 in all.
    const int gegen[] = {200, 210, 400, 500, 200, 500};
    for (int i = 0; i < 90; ++i) {
        const int g = gegen[i % 6];
        // Only counter account 400 yields outgoings, e.g. i = 2 gives -(12000 + 74) = -12074
        // cents, while i = 0 gives +3000.
        const qint64 cent = g == 400 ? -(12000 + 37 * i) : 3000 + 91 * i;
        // Dates run every four days from 2 January, so i = 89 falls on 23 December 2024, and
        // vouchers run from 10 to 99.
        z.push_back({110, g, 10 + i, QDate(2024, 1, 2).addDays(i * 4), cent, QStringLiteral("Buchung %1").arg(i + 1)});
    }
    z.push_back({110, 300, 200, QDate(2024, 6, 1), 100000, QStringLiteral("Zuschuss Jugendarbeit")});
    z.push_back({120, 999, 201, QDate(2024, 1, 1), 500000, QStringLiteral("Eröffnung")});
    return z;
}

// Holds three in-memory data sets registered in sets. The constructor fills the club row and the
// chart of accounts once, while laden() refills the bookings for each template.
struct Daten {
    MemoryDataSet buchungen {QStringLiteral("Buchungen"), felder()};
    MemoryDataSet kontenplan {QStringLiteral("Kontenplan"), {
        {QStringLiteral("KONTONUMMER"), FieldType::Integer}, {QStringLiteral("KONTENBEZEICHNUNG"), FieldType::Text},
        {QStringLiteral("VEREINSBEREICH_LANG"), FieldType::Text}, {QStringLiteral("VEREINSBEREICH_KURZ"), FieldType::Text},
        {QStringLiteral("STATUS"), FieldType::Text}, {QStringLiteral("JAHR"), FieldType::Integer},
        {QStringLiteral("ANZAHL_BEREICHE"), FieldType::Integer}}};
    MemoryDataSet verein {QStringLiteral("Vereinsdaten"), {
        {QStringLiteral("VEREINSNUMMER"), FieldType::Text}, {QStringLiteral("VEREINSNAME"), FieldType::Text},
        {QStringLiteral("AKT_JAHR"), FieldType::Integer}, {QStringLiteral("DEFCHAR1"), FieldType::Text}}};
    DataSets sets;

    static std::vector<FieldInfo> felder()
    {
        std::vector<FieldInfo> f = {
            {QStringLiteral("SCHLUESSEL"), FieldType::Integer}, {QStringLiteral("FINANZKONTONUMMER"), FieldType::Integer},
            {QStringLiteral("FINANZKONTO_BEZEICHNUNG"), FieldType::Text}, {QStringLiteral("BELEGNUMMER"), FieldType::Integer},
            {QStringLiteral("DATUM"), FieldType::Date}, {QStringLiteral("BEMERKUNG"), FieldType::Text},
            {QStringLiteral("GEGENKONTONUMMER"), FieldType::Integer}, {QStringLiteral("GEGENKONTOBEZEICHNUNG"), FieldType::Text},
            {QStringLiteral("BETRAG"), FieldType::Money}, {QStringLiteral("STORNOSCHLUESSEL"), FieldType::Integer},
            {QStringLiteral("ANGELEGT_VON"), FieldType::Text}, {QStringLiteral("ANGELEGT_DATUM"), FieldType::Date},
            {QStringLiteral("ANGELEGT_ZEIT"), FieldType::Time}, {QStringLiteral("FESTGESCHRIEBEN_VON"), FieldType::Text},
            {QStringLiteral("FESTGESCHRIEBEN_DATUM"), FieldType::Date}, {QStringLiteral("FESTGESCHRIEBEN_ZEIT"), FieldType::Time},
            {QStringLiteral("TOT_LINE"), FieldType::Money}, {QStringLiteral("TOT_TOTAL"), FieldType::Money}};
        // Five totals per booking, split by kind: income, outgoings, transfers, opening and
        // growth.
        for (const char* s : {"BETRAG_EINNAHMEN", "BETRAG_AUSGABEN", "BETRAG_UMBUCHUNG", "BETRAG_EROEFFNUNG", "BETRAG_ZUWACHS"})
            f.push_back({QString::fromLatin1(s), FieldType::Money});
        // Four areas times three amounts give twelve more columns, filled in laden() in the same
        // order.
        for (const char* b : {"I", "W", "Z", "V"})
            for (const char* s : {"_BETRAG", "_BETRAG_EINNAHMEN", "_BETRAG_AUSGABEN"})
                f.push_back({QString::fromLatin1(b) + QString::fromLatin1(s), FieldType::Money});
        return f;
    }

    Daten()
    {
        sets.add(&buchungen);
        sets.add(&kontenplan);
        sets.add(&verein);
        verein.addRow({QStringLiteral("4711007"), kVereinsname, qint64(2024), QStringLiteral("01.01.2024 bis 31.12.2024")});
        // The chart lists eight accounts without 999, and numbers below 200 go to the financial
        // area.
        for (int k : {100, 110, 120, 200, 210, 300, 400, 500}) {
            const bool finanz = k < 200;
            kontenplan.addRow({qint64(k), kontoname(k), finanz ? QStringLiteral("Finanzkonten") : QStringLiteral("Ideeller Bereich"),
                               finanz ? QStringLiteral("F") : QStringLiteral("I"), QStringLiteral("aktiv"), qint64(2024), qint64(4)});
        }
    }

    // The bookings in the order the program loads them for this template.
    void laden(const QString& vorlage)
    {
        std::vector<Zeile> z = zeilen();
        // Templates are chosen by name prefix; the ledger journals and balances group by counter
        // account.
        const bool sach = vorlage.startsWith(QLatin1String("Journal_Sach")) || vorlage.startsWith(QLatin1String("Salden_Sach"));
        if (sach)
            z.erase(std::remove_if(z.begin(), z.end(), [](const Zeile& r) { return r.gegen < 200 || r.gegen > 998; }), z.end());
        // A stable sort keeps the generation order inside each account, so the 1 June grant stays
        // after the December rows of account 110.
        std::stable_sort(z.begin(), z.end(), [&](const Zeile& a, const Zeile& b) {
            return sach ? a.gegen < b.gegen : a.konto < b.konto;
        });
        // Daten is reused across templates, so without clearing, the rows would pile up.
        buchungen.clearRows();
        qint64 schluessel = 0;
        for (const Zeile& r : z) {
            const Money betrag = Money::fromCents(r.cent);
            const bool ledger = r.gegen >= 200 && r.gegen <= 998;
            // Truncating division splits the amount into areas, and v takes the remainder so the
            // four parts sum to betrag, e.g. 2500 gives 1250, 625, 312 and 313.
            const Money i = Money::fromCents(r.cent / 2), w = Money::fromCents(r.cent / 4), zz = Money::fromCents(r.cent / 8);
            const Money v = betrag - i - w - zz;
            // Only ledger bookings fill the income and outgoing columns, and zero counts as
            // income.
            auto ein = [&](Money m) { return ledger && !(m < Money()) ? FieldValue(m) : FieldValue(); };
            auto aus = [&](Money m) { return ledger && m < Money() ? FieldValue(m) : FieldValue(); };
            // Values must follow felder() column by column: 18 fixed fields, then the five totals.
            // Transfers are counter accounts below 200, openings are 999, and growth is everything
            // else.
            std::vector<FieldValue> row = {
                ++schluessel, qint64(r.konto), kontoname(r.konto), qint64(r.beleg), r.datum, r.text, qint64(r.gegen),
                kontoname(r.gegen), betrag, qint64(0), QStringLiteral("kassierer"), r.datum, QTime(18, 30),
                QStringLiteral("vorstand"), QDate(2025, 1, 15), QTime(9, 0), Money::fromCents(1000), Money::fromCents(99999),
                ein(betrag), aus(betrag), r.gegen < 200 ? FieldValue(betrag) : FieldValue(), r.gegen == 999 ? FieldValue(betrag) : FieldValue(),
                r.gegen != 999 ? FieldValue(betrag) : FieldValue()};
            // The order i, w, zz, v matches the prefixes I, W, Z and V in felder().
            for (Money m : {i, w, zz, v}) {
                row.push_back(m);
                row.push_back(ein(m));
                row.push_back(aus(m));
            }
            buchungen.addRow(std::move(row));
        }
    }
};

} // namespace feuerwehr
