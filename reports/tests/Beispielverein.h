// Test support: the sample club the report tests run on.
#pragma once

// A sample club in a copy of the shipped empty database, with the data module on it: its
// chart, its bookings (written through a query of the layer, as the booking frame writes them)
// and the working context of the club and year. Shared by the tests and the benchmark.

#include "core/Kontext.h"
#include "core/Tabellen.h"
#include "core/Unit_DataCon.h"
#include "reports/Aufbereitung.h"
#include "reports/Vorlagen.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toString().toStdString(); }

namespace beispiel {

inline const QString kVerein = QStringLiteral("4711007");
inline const QString kVereinsname = QStringLiteral("Turn- und Sportverein Lindenau 1911 e. V.");
constexpr int kJahr = 2024;

struct Konto {
    int nummer;
    QString name;
    QString kurz;
};

inline QString bereichLang(const QString& kurz)
{
    static const std::map<QString, QString> lang = {
        {QStringLiteral("F"), QStringLiteral("Finanzkonto")}, {QStringLiteral("I"), QStringLiteral("Einnahmen ideell")},
        {QStringLiteral("W"), QStringLiteral("Einnahmen wirtschaftlich")}, {QStringLiteral("V"), QStringLiteral("Einnahmen Vermögensverw.")},
        {QStringLiteral("Z"), QStringLiteral("Einnahmen Zweckbetrieb")}, {QStringLiteral("A"), QStringLiteral("Ausgaben zuteilbar")},
        {QStringLiteral("S"), QStringLiteral("Sonderkonto")}};
    return lang.at(kurz);
}

// The chart of a club on two or on four areas (numbers by the area rule of the chart templates).
inline std::vector<Konto> kontenplan(bool vier)
{
    std::vector<Konto> k = {{100, QStringLiteral("Kasse"), QStringLiteral("F")},
                            {110, QStringLiteral("Girokonto"), QStringLiteral("F")},
                            {120, QStringLiteral("Sparbuch"), QStringLiteral("F")},
                            {200, QStringLiteral("Mitgliedsbeiträge"), QStringLiteral("I")},
                            {210, QStringLiteral("Spenden"), QStringLiteral("I")}};
    if (vier) {
        k.push_back({260, QStringLiteral("Zinsen"), QStringLiteral("V")});
        k.push_back({280, QStringLiteral("Startgelder"), QStringLiteral("Z")});
        k.push_back({505, QStringLiteral("Bewirtung Getränke"), QStringLiteral("W")});
        k.push_back({600, QStringLiteral("Raummiete"), QStringLiteral("A")});
        k.push_back({610, QStringLiteral("Bürobedarf"), QStringLiteral("A")});
    } else {
        k.push_back({305, QStringLiteral("Bewirtung Getränke"), QStringLiteral("W")});
        k.push_back({400, QStringLiteral("Raummiete"), QStringLiteral("A")});
        k.push_back({410, QStringLiteral("Bürobedarf"), QStringLiteral("A")});
    }
    k.push_back({999, QStringLiteral("Eröffnungsbilanz"), QStringLiteral("S")});
    return k;
}

inline QString kontoname(int nummer, bool vier)
{
    for (const Konto& k : kontenplan(vier))
        if (k.nummer == nummer)
            return k.name;
    return QString();
}

struct Buchung {
    int schluessel = 0;
    int finanzkonto = 100;
    QDate datum;
    int beleg = 0;
    QString text;
    int gegenkonto = 0;
    Money betrag;
    int anteilI = 0, anteilW = 0, anteilZ = 0, anteilV = 0;
    Money i, w, z, v; // area amounts
    std::optional<int> storno;
    int fingegen = 0;
};

// The area amounts as the booking frame saves them: each share rounded to cents, the rounding
// remainder to the first of I, V and Z that is not zero.
inline void aufteilen(Buchung& b)
{
    b.i = b.betrag.mulDivToCents(b.anteilI, 100);
    b.w = b.betrag.mulDivToCents(b.anteilW, 100);
    b.z = b.betrag.mulDivToCents(b.anteilZ, 100);
    b.v = b.betrag.mulDivToCents(b.anteilV, 100);
    const Money rest = b.betrag - b.i - b.w - b.z - b.v;
    if (rest.isZero() || b.anteilI + b.anteilW + b.anteilZ + b.anteilV == 0)
        return;
    if (!b.i.isZero())
        b.i += rest;
    else if (!b.v.isZero())
        b.v += rest;
    else if (!b.z.isZero())
        b.z += rest;
}

// One booking without a split (the tests' small fixtures); amount as "-12.50".
inline Buchung buchung(int key, int fin, QDate datum, int gegen, const char* amount)
{
    Buchung b;
    b.schluessel = key;
    b.finanzkonto = fin;
    b.datum = datum;
    b.beleg = key;
    b.text = QStringLiteral("Buchung %1").arg(key);
    b.gegenkonto = gegen;
    b.betrag = *Money::parse(QString::fromLatin1(amount));
    return b;
}

// A year of bookings: an opening booking of each financial account on 01.01., then n receipts,
// payments and transfers spread over the year, each split over the club's areas, a refund on
// an income account and a reversed payment with its reversal.
inline std::vector<Buchung> buchungen(bool vier, int n)
{
    std::vector<Buchung> out;
    int key = 1;
    auto add = [&](Buchung b) {
        b.schluessel = key++;
        aufteilen(b);
        out.push_back(b);
        return out.back().schluessel;
    };
    const QDate start(kJahr, 1, 1);
    for (const auto& [konto, cents] : {std::pair{100, 50000}, {110, 1234567}, {120, 300000}}) {
        Buchung b;
        b.finanzkonto = konto;
        b.datum = start;
        b.beleg = konto * 1000 + 1;
        b.text = QStringLiteral("Kontoeröffnung Konto: %1").arg(konto);
        b.gegenkonto = 999;
        b.betrag = Money::fromCents(cents);
        add(b);
    }
    const int w = vier ? 505 : 305;
    const int miete = vier ? 600 : 400;
    const int buero = vier ? 610 : 410;
    for (int k = 0; k < n; ++k) {
        Buchung b;
        b.finanzkonto = (k % 5 == 1 || k % 5 == 2) ? 110 : (k % 5 == 4 ? 120 : 100);
        b.datum = start.addDays(1 + (k * 360) / std::max(n, 1));
        b.beleg = k + 1;
        switch (k % 7) {
        case 0:
            b.text = QStringLiteral("Beitrag Mitglied %1").arg(k);
            b.gegenkonto = 200;
            b.betrag = Money::fromCents(3000 + 100 * (k % 40));
            b.anteilI = 100;
            break;
        case 1:
            b.text = QStringLiteral("Getränkeverkauf Fest");
            b.gegenkonto = w;
            b.betrag = Money::fromCents(1250 * (1 + k % 30));
            b.anteilW = 100;
            break;
        case 2:
            b.text = QStringLiteral("Miete Halle");
            b.gegenkonto = miete;
            b.betrag = Money::fromCents(-15000);
            if (vier && k % 2) {
                b.anteilI = 40;
                b.anteilW = 20;
                b.anteilZ = 20;
                b.anteilV = 20;
            } else if (vier) {
                b.anteilI = 50;
                b.anteilZ = 50;
            } else {
                b.anteilI = 60;
                b.anteilW = 40;
            }
            break;
        case 3:
            b.text = QStringLiteral("Spende \"Jugend\" & Co.");
            b.gegenkonto = 210;
            b.betrag = Money::fromCents(2500 + 333 * (k % 11));
            b.anteilI = 100;
            break;
        case 4:
            b.text = QStringLiteral("Papier, Porto <Büro>");
            b.gegenkonto = buero;
            b.betrag = Money::fromCents(-(799 + 101 * (k % 13)));
            if (vier)
                b.anteilI = b.anteilW = b.anteilZ = b.anteilV = 25;
            else
                b.anteilI = b.anteilW = 50;
            break;
        case 5: {
            // A transfer: both rows carry the first row's key.
            b.text = QStringLiteral("Bargeld zur Bank");
            b.finanzkonto = 100;
            b.gegenkonto = 110;
            b.betrag = Money::fromCents(-5000);
            b.fingegen = key;
            add(b);
            b.finanzkonto = 110;
            b.gegenkonto = 100;
            b.betrag = Money::fromCents(5000);
            add(b);
            continue;
        }
        default:
            if (vier) {
                b.text = k % 2 ? QStringLiteral("Zinsen Sparbuch") : QStringLiteral("Startgeld Turnier");
                b.gegenkonto = k % 2 ? 260 : 280;
                b.betrag = Money::fromCents(k % 2 ? 123 : 1500);
                (k % 2 ? b.anteilV : b.anteilZ) = 100;
            } else {
                b.text = QStringLiteral("Sonderbeitrag");
                b.gegenkonto = 200;
                b.betrag = Money::fromCents(1000);
                b.anteilI = 70;
                b.anteilW = 30;
            }
            break;
        }
        add(b);
    }
    // A refund of a membership fee: a payment on an income account.
    Buchung r;
    r.finanzkonto = 110;
    r.datum = QDate(kJahr, 6, 10);
    r.beleg = 9001;
    r.text = QStringLiteral("Erstattung Beitrag");
    r.gegenkonto = 200;
    r.betrag = Money::fromCents(-3000);
    r.anteilI = 100;
    add(r);
    // A reversed payment: the row keeps its key as reversal key, its negated copy carries it.
    Buchung s;
    s.finanzkonto = 100;
    s.datum = QDate(kJahr, 3, 1);
    s.beleg = 9002;
    s.text = QStringLiteral("Fehlbuchung");
    s.gegenkonto = buero;
    s.betrag = Money::fromCents(-99900);
    s.anteilI = 100;
    s.storno = key;
    const int reversed = add(s);
    s.betrag = -s.betrag;
    s.anteilI = 0;
    s.storno = reversed;
    add(s);
    return out;
}

// The year with the largest amounts a booking can show, 9.999.999,99, and negative totals: a
// legacy paid into the savings account, the new club house paid from it, a loan repaid from the
// current account. Dated inside every period of the reports.
inline std::vector<Buchung> mitGrossbetraegen(std::vector<Buchung> out, bool vier)
{
    int key = 0;
    for (const Buchung& b : out)
        key = std::max(key, b.schluessel);
    const int miete = vier ? 600 : 400;
    struct Gross { int finanz; QDate datum; int beleg; const char* text; int gegen; qint64 cents; };
    const Gross gross[] = {
        {120, QDate(kJahr, 2, 15), 9101, "Erbschaft Vereinsheim", 210, 999999999},
        {120, QDate(kJahr, 3, 20), 9102, "Neubau Vereinsheim", miete, -999999999},
        {110, QDate(kJahr, 5, 2), 9103, "Tilgung Darlehen Halle", miete, -123456789},
    };
    for (const Gross& g : gross) {
        Buchung b;
        b.schluessel = ++key;
        b.finanzkonto = g.finanz;
        b.datum = g.datum;
        b.beleg = g.beleg;
        b.text = QString::fromUtf8(g.text);
        b.gegenkonto = g.gegen;
        b.betrag = Money::fromCents(g.cents);
        // Spread over the areas, so that the area columns show amounts of millions too.
        if (vier) {
            b.anteilI = 40;
            b.anteilW = b.anteilZ = b.anteilV = 20;
        } else {
            b.anteilI = 60;
            b.anteilW = 40;
        }
        aufteilen(b);
        out.push_back(b);
    }
    return out;
}

// The load that precedes a template in the program: the journals of the ledger accounts over
// the first half year, the balance lists to 30.09., the financial journals with balances from
// 01.04. to 30.09., the others over the year. The dialogs' detail choice is the template's, so
// that the token they leave names it.
inline berichte::Ergebnis vorlageLaden(const QString& name, TForm_DataCon& dc, Kontext& k)
{
    const bool einzel = name.contains(QLatin1String("Einzel"));
    const bool details = !name.contains(QLatin1String("_0_"));
    const QDate beginn(kJahr, 1, 1), halbjahr(kJahr, 6, 30), september(kJahr, 9, 30), ende(kJahr, 12, 31);
    if (name == vorlagen::Kontenplan)
        return berichte::KontenplanLaden(dc, k);
    if (name == vorlagen::Hauptbuch)
        return berichte::HauptbuchLaden(dc, k);
    if (name.startsWith(QLatin1String("Abschluss_GuV")))
        return berichte::GuVLaden(dc, k);
    if (name == vorlagen::Vermoegen)
        return berichte::VermoegenLaden(dc, k);
    if (name.startsWith(QLatin1String("Journal_Sach")))
        return einzel ? berichte::SachJournalKonto(dc, k, {beginn, halbjahr}, 200, details)
                      : berichte::SachJournalAlleKonten(dc, k, {beginn, halbjahr}, details);
    if (name.startsWith(QLatin1String("Salden_Sach")))
        return berichte::SachSaldenliste(dc, k, september, details);
    if (name.startsWith(QLatin1String("Journal_Finanz"))) {
        const berichte::Zeitraum z = name.contains(QLatin1String("Salden")) ? berichte::Zeitraum {QDate(kJahr, 4, 1), september}
                                                                            : berichte::Zeitraum {beginn, ende};
        return einzel ? berichte::FinanzJournalKonto(dc, k, z, 110, details) : berichte::FinanzJournalAlleKonten(dc, k, z, details);
    }
    if (name.startsWith(QLatin1String("Salden_Finanz")))
        return berichte::FinanzSaldenliste(dc, k, september, details);
    berichte::Ergebnis leer;
    leer.ok = true;
    return leer;
}

// The database, the data module and the working context of the sample club.
class Verein {
public:
    explicit Verein(bool vier) : m_vier(vier)
    {
        m_pfad = m_ordner.filePath(QStringLiteral("QOR_XQ_X.IB"));
        if (!m_ordner.isValid() || !testdb::copyEmptyDatabase(m_pfad)) {
            m_fehler = QStringLiteral("keine Kopie der leeren Datenbank");
            return;
        }
        k.StringDatenbank = m_pfad;
        k.StringAktVereinsNummer = kVerein;
        k.StringAktVereinsname = kVereinsname;
        k.IntegerAktJahr = kJahr;
        k.IntegerAktFinKto = 100;
        k.StringAktSort = QStringLiteral("DATUM, BELEGNUMMER, SCHLUESSEL");
        k.BooelanVierBereiche = vier;
        k.WirtschaftsJahresbegin = QDate(kJahr, 1, 1);
        k.WirtschaftsJahresende = QDate(kJahr, 12, 31);
        dc = std::make_unique<TForm_DataCon>(k);
        Form_DataCon = dc.get();
        if (!dc->FDConnection_QORXQ.open({m_pfad})) {
            m_fehler = dc->FDConnection_QORXQ.lastError();
            return;
        }
        sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, "
                           "STEUERNUMMER, DEFCHAR1) VALUES ('0815', '', 'x', 'Anderer Verein', 2023, '', 'alt')"));
        sql(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, "
                           "STEUERNUMMER) VALUES ('%1', '', 'pbkdf2$geheim', '%2', 2023, '12/345/67890')")
                .arg(kVerein, kVereinsname));
        int key = 1;
        for (const Konto& k : kontenplan(vier)) {
            sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, KONTENBEZEICHNUNG, "
                               "VEREINSBEREICH_KURZ, VEREINSBEREICH_LANG, ANZAHL_BEREICHE, STATUS, GEAENDERT_VON) "
                               "VALUES (%1, '%2', %3, %4, '%5', '%6', '%7', '%8', %9, 'Januar')")
                    .arg(key++).arg(kVerein).arg(kJahr).arg(k.nummer)
                    .arg(k.name, k.kurz, bereichLang(k.kurz), vier ? QStringLiteral("4") : QStringLiteral("2"),
                         k.kurz == QLatin1String("F") ? QStringLiteral("'eröffnet'") : QStringLiteral("NULL")));
        }
    }

    ~Verein()
    {
        Form_DataCon = nullptr;
        dc.reset();
    }

    bool gueltig() const { return m_fehler.isEmpty(); }
    const QString& fehler() const { return m_fehler; }
    bool vier() const { return m_vier; }

    Kontext k;
    std::unique_ptr<TForm_DataCon> dc;

    bool sql(const QString& statement)
    {
        dc->Query_Help.close();
        if (dc->Query_Help.execSQL(statement))
            return true;
        m_fehler = dc->Query_Help.lastError() + QStringLiteral(" in ") + statement;
        return false;
    }

    // Writes the bookings of the club and year in one apply.
    bool buchen(const std::vector<Buchung>& buchungen)
    {
        db::Query q(dc->FDConnection_QORXQ, QStringLiteral("Beispielbuchungen"));
        q.defineFields(tabellen::buchungen());
        q.setCachedUpdates(true);
        q.setUpdateTable(QStringLiteral("QORXQ_BUCHUNGEN"), {QStringLiteral("SCHLUESSEL")});
        if (!q.open(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL < 0"))) {
            m_fehler = q.lastError();
            return false;
        }
        auto setzen = [&](const char* feld, const db::Value& v) { q.field(QLatin1String(feld)).setValue(v); };
        for (const Buchung& b : buchungen) {
            q.append();
            setzen("SCHLUESSEL", qint64(b.schluessel));
            setzen("JAHR", qint64(kJahr));
            setzen("VEREINSNUMMER", kVerein);
            setzen("BELEGNUMMER", qint64(b.beleg));
            setzen("DATUM", b.datum);
            setzen("BEMERKUNG", b.text);
            setzen("FINANZKONTONUMMER", qint64(b.finanzkonto));
            setzen("FINANZKONTO_BEZEICHNUNG", kontoname(b.finanzkonto, m_vier));
            setzen("GEGENKONTONUMMER", qint64(b.gegenkonto));
            setzen("GEGENKONTOBEZEICHNUNG", b.gegenkonto == 999 ? QStringLiteral("Kontoeröffnung") : kontoname(b.gegenkonto, m_vier));
            setzen("I_ANTEIL", double(b.anteilI));
            setzen("W_ANTEIL", double(b.anteilW));
            setzen("Z_ANTEIL", double(b.anteilZ));
            setzen("V_ANTEIL", double(b.anteilV));
            setzen("FINGEGENKTO", qint64(b.fingegen));
            setzen("ANGELEGT_VON", QStringLiteral("Kassenwart"));
            setzen("ANGELEGT_DATUM", b.datum);
            setzen("ANGELEGT_ZEIT", QTime(18, 30));
            if (b.storno)
                setzen("STORNOSCHLUESSEL", qint64(*b.storno));
            setzen("BETRAG", b.betrag);
            setzen("I_BETRAG", b.i);
            setzen("W_BETRAG", b.w);
            setzen("Z_BETRAG", b.z);
            setzen("V_BETRAG", b.v);
            if (!q.post()) {
                m_fehler = q.lastError();
                return false;
            }
        }
        if (q.applyUpdates(0) != 0) {
            m_fehler = q.lastError();
            return false;
        }
        q.commitUpdates();
        return true;
    }

private:
    bool m_vier;
    QTemporaryDir m_ordner;
    QString m_pfad;
    QString m_fehler;
};

} // namespace beispiel
