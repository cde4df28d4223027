// Test support: sample data for the report engine.
#pragma once

// Sample data sets and a journal template, shared by the tests, the benchmark and the preview
// demo. The columns are named as in the booking and club tables.

#include "platform/report/DataSet.h"

#include <QDate>
#include <QString>
#include <memory>
#include <ostream>

// Readable QStrings in the test output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace report::sample {

// Creates an empty data set with a fixed list of twelve fields. add() fills rows positionally in
// exactly this order, so adding, removing or reordering a field needs the same change there.
inline std::unique_ptr<MemoryDataSet> buchungen()
{
    return std::make_unique<MemoryDataSet>(QStringLiteral("Buchungen"), std::vector<FieldInfo> {
        {QStringLiteral("SCHLUESSEL"), FieldType::Integer},
        {QStringLiteral("FINANZKONTONUMMER"), FieldType::Integer},
        {QStringLiteral("FINANZKONTO_BEZEICHNUNG"), FieldType::Text},
        {QStringLiteral("BELEGNUMMER"), FieldType::Integer},
        {QStringLiteral("DATUM"), FieldType::Date},
        {QStringLiteral("BEMERKUNG"), FieldType::Text},
        {QStringLiteral("GEGENKONTONUMMER"), FieldType::Integer},
        {QStringLiteral("GEGENKONTOBEZEICHNUNG"), FieldType::Text},
        {QStringLiteral("BETRAG"), FieldType::Money},
        {QStringLiteral("STORNOSCHLUESSEL"), FieldType::Integer},
        {QStringLiteral("TOT_LINE"), FieldType::Money},
        {QStringLiteral("I_ANTEIL"), FieldType::Float},
    });
}

// Default values for one row, so that a test sets only the fields it cares about before calling
// add().
struct Buchung {
    int konto = 100;
    QString kontoName = QStringLiteral("Kasse");
    int beleg = 1;
    QDate datum = QDate(2024, 1, 2);
    QString text = QStringLiteral("Beitrag");
    int gegen = 200;
    QString gegenName = QStringLiteral("Mitgliedsbeiträge");
    // Left default-constructed unless the test sets an amount.
    Money betrag;
    // Left as a default FieldValue unless set. The journal template's filter keeps only rows whose
    // STORNOSCHLUESSEL compares equal to 0.
    FieldValue storno = {};
    FieldValue totLine = {};
};

inline void add(MemoryDataSet& set, const Buchung& b)
{
    // The values must follow the field order of buchungen(). SCHLUESSEL is rowCount + 1, so keys
    // run 1, 2, 3 in insertion order, and I_ANTEIL is always 100.0. Integer columns are passed as
    // qint64.
    set.addRow({qint64(set.rowCount() + 1), qint64(b.konto), b.kontoName, qint64(b.beleg), b.datum, b.text,
                qint64(b.gegen), b.gegenName, b.betrag, b.storno, b.totLine, 100.0});
}

// Two rows that differ in number, name and the period text in DEFCHAR1. The journal template reads
// VEREINSNAME and DEFCHAR1 in its title.
inline std::unique_ptr<MemoryDataSet> vereinsdaten()
{
    auto set = std::make_unique<MemoryDataSet>(QStringLiteral("Vereinsdaten"), std::vector<FieldInfo> {
        {QStringLiteral("VEREINSNUMMER"), FieldType::Text},
        {QStringLiteral("VEREINSNAME"), FieldType::Text},
        {QStringLiteral("AKT_JAHR"), FieldType::Integer},
        {QStringLiteral("DEFCHAR1"), FieldType::Text},
    });
    set->addRow({QStringLiteral("100001"), QStringLiteral("Heimatverein Musterdorf e. V."), qint64(2024),
                 QStringLiteral("01.01.2024 bis 31.12.2024")});
    set->addRow({QStringLiteral("100002"), QStringLiteral("Schützenbruderschaft St. Georg"), qint64(2024),
                 QStringLiteral("01.03.2024 bis 30.06.2024")});
    return set;
}

// A journal of the financial accounts: grouped by account with a running balance per account,
// sums per account and for the whole report, page n of m.
inline QString journalTemplate()
{
    // The template is one band per statement line, with objects indented below their band. The
    // data band iterates over Buchungen filtered on STORNOSCHLUESSEL = 0. The group header named
    // Konto starts a new group whenever FINANZKONTONUMMER changes and adds an outline entry for
    // it. RUNSUM takes that group name, and the summary formats its total with the currency
    // format. Page# and TotalPages# fill the page footer.
    return QStringLiteral(
        "report version=1\n"
        "page orientation=portrait left=15 top=10 right=10 bottom=10\n"
        "font family=\"Arial\" size=9\n"
        "title height=18\n"
        "  text x=0 y=0 w=185 h=8 size=14 bold text=\"Journal der Finanzkonten\"\n"
        "  text x=0 y=8 w=120 h=6 text=\"[Vereinsdaten.VEREINSNAME]\"\n"
        "  text x=120 y=8 w=65 h=6 align=right text=\"Zeitraum: [Vereinsdaten.DEFCHAR1]\"\n"
        "pageheader height=7\n"
        "  text x=0 y=0 w=20 h=6 bold fill=#E8E8E8 frame=b text=\"Datum\"\n"
        "  text x=20 y=0 w=15 h=6 bold fill=#E8E8E8 frame=b align=right text=\"Beleg\"\n"
        "  text x=35 y=0 w=60 h=6 bold fill=#E8E8E8 frame=b text=\"Buchungstext\"\n"
        "  text x=95 y=0 w=50 h=6 bold fill=#E8E8E8 frame=b text=\"Gegenkonto\"\n"
        "  text x=145 y=0 w=20 h=6 bold fill=#E8E8E8 frame=b align=right text=\"Betrag\"\n"
        "  text x=165 y=0 w=20 h=6 bold fill=#E8E8E8 frame=b align=right text=\"Saldo\"\n"
        "data name=Journal dataset=Buchungen filter=\"Buchungen.STORNOSCHLUESSEL = 0\"\n"
        "  groupheader name=Konto key=\"Buchungen.FINANZKONTONUMMER\" height=8"
        " outline=\"[Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]\"\n"
        "    text x=0 y=1 w=185 h=6 bold color=#8B0000"
        " text=\"Konto [Buchungen.FINANZKONTONUMMER] [Buchungen.FINANZKONTO_BEZEICHNUNG]\"\n"
        "  detail height=5\n"
        "    text x=0 y=0 w=20 h=5 text=\"[Buchungen.DATUM]\"\n"
        "    text x=20 y=0 w=15 h=5 align=right text=\"[Buchungen.BELEGNUMMER]\"\n"
        "    text x=35 y=0 w=60 h=5 text=\"[Buchungen.BEMERKUNG]\"\n"
        "    text x=95 y=0 w=50 h=5 text=\"[Buchungen.GEGENKONTONUMMER] [Buchungen.GEGENKONTOBEZEICHNUNG]\"\n"
        "    text x=145 y=0 w=20 h=5 align=right text=\"[Buchungen.BETRAG]\"\n"
        "    text x=165 y=0 w=20 h=5 align=right text=\"[RUNSUM(Buchungen.BETRAG, Konto)]\"\n"
        "  groupfooter height=9\n"
        "    line x1=145 y1=0.5 x2=185 y2=0.5 width=0.2\n"
        "    text x=65 y=1 w=80 h=6 bold text=\"Summe Konto [Buchungen.FINANZKONTONUMMER] ([COUNT()] Buchungen)\"\n"
        "    text x=145 y=1 w=20 h=6 bold align=right text=\"[SUM(Buchungen.BETRAG)]\"\n"
        "summary height=12\n"
        "  line x1=0 y1=1 x2=185 y2=1 width=0.4\n"
        "  text x=95 y=3 w=50 h=6 bold text=\"Summe aller Konten\"\n"
        "  text x=145 y=3 w=40 h=6 bold align=right text=\"[SUM(Buchungen.BETRAG)|currency]\"\n"
        "pagefooter height=8\n"
        "  line x1=0 y1=1 x2=185 y2=1 width=0.2\n"
        "  text x=0 y=2 w=90 h=5 size=8 text=\"Erstellt am [Date]\"\n"
        "  text x=95 y=2 w=90 h=5 size=8 align=right text=\"Seite [Page#] von [TotalPages#]\"\n");
}

// rows bookings spread over groups accounts, in account order.
inline void fillJournal(MemoryDataSet& set, int rows, int groups)
{
    const QString texts[] = {QStringLiteral("Mitgliedsbeitrag"), QStringLiteral("Spende Sommerfest"),
                             QStringLiteral("Miete Vereinsheim"), QStringLiteral("Porto & Papier <Büro>"),
                             QStringLiteral("Übungsleiterpauschale")};
    // This is ceiling division, so no account gets more rows than perGroup. With rows 10 and
    // groups 3, perGroup is 4 and the accounts get 4, 4 and 2 rows. With rows 2 and groups 5,
    // perGroup is 1 and only two accounts appear.
    const int perGroup = (rows + groups - 1) / groups;
    for (int i = 0; i < rows; ++i) {
        const int g = i / perGroup;
        Buchung b;
        // Accounts are numbered from 100 in row order, which keeps the rows sorted by account as
        // the group header needs.
        b.konto = 100 + g;
        b.kontoName = QStringLiteral("Bankkonto %1").arg(g + 1);
        b.beleg = i + 1;
        // Dates start on 1 January 2024 and repeat after 365 rows.
        b.datum = QDate(2024, 1, 1).addDays(i % 365);
        // The texts cycle every five rows and include &, <, > and umlauts.
        b.text = texts[i % 5];
        // Counter accounts run 200 to 249, repeating every 50 rows.
        b.gegen = 200 + (i % 50);
        b.gegenName = QStringLiteral("Sachkonto %1").arg(200 + (i % 50));
        // The remainder lies between 0 and 200000, so amounts run from -1000.00 to +1000.00 in
        // cents. Row 1 gives 7919 - 100000 = -92081 cents, that is -920.81; row 13 gives 102947 -
        // 100000 = 2947 cents, that is 29.47.
        b.betrag = Money::fromCents(((i * 7919) % 200001) - 100000);
        add(set, b);
    }
}

} // namespace report::sample
