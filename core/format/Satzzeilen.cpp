/*
 * Turns rows of the backup format into record lines and back, and formats the problems found while
 * reading them. satzzeile scrambles each value and closes it with "|". The four *AusZeile
 * functions do the reverse: each builds a Leser over one line, which splits the line into field
 * views, unscrambles each field on demand and checks it against its column's rules. Every fault is
 * appended to the caller's shared list, and a row is returned only when that line added none. feld
 * maps the chart and booking enums to a 1-based number and a column name, for messages and for
 * indexing fields.
 */
#include "core/format/Satzzeilen.h"

#include "platform/base/Formate.h"

#include <QRegularExpression>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace sicherung {

// Every value, the last included, is followed by "|", so a line of n values holds exactly n
// separators; Leser relies on this when it compares the separator count with the field count. The
// reservation allows one separator per value plus four characters per input character, so that the
// appends seldom reallocate.
QString satzzeile(const QStringList& werte, const Feldschluessel& schluessel, const Startwertquelle& startwert)
{
    QString zeile;
    qsizetype laenge = werte.size();
    for (const QString& w : werte)
        laenge += w.size() * 4;
    zeile.reserve(laenge);
    for (const QString& w : werte) {
        VerschluesselAn(zeile, w, schluessel, startwert);
        zeile += QLatin1Char('|');
    }
    return zeile;
}

// Field number 0 marks a fault of the whole line, which gets the shorter message without field and
// column; otherwise the message reads, for example, "Zeile 12, Feld 3 (BETRAG): grund".
QString feldfehlerText(const Feldfehler& f)
{
    if (f.feld == 0)
        return QStringLiteral("Zeile %1: %2").arg(f.zeile).arg(f.grund);
    return QStringLiteral("Zeile %1, Feld %2 (%3): %4").arg(f.zeile).arg(f.feld).arg(f.spalte, f.grund);
}

// Lists at most ten faults and summarizes the rest. With 13 faults it yields ten texts plus "… und
// 3 weitere Fehler.", joined by carriage returns.
QString feldfehlerListe(const QList<Feldfehler>& fehler)
{
    constexpr int gezeigt = 10;
    QStringList texte;
    for (qsizetype k = 0; k < fehler.size() && k < gezeigt; ++k)
        texte << feldfehlerText(fehler[k]);
    if (fehler.size() > gezeigt)
        texte << QStringLiteral("… und %1 weitere Fehler.").arg(fehler.size() - gezeigt);
    return texte.join(QLatin1Char('\r'));
}

// Expands each name in the field lists to its string literal, so the name arrays follow the enum
// order by construction.
#define QOR_SPALTE(SPALTE) #SPALTE,
namespace {
constexpr const char* kKontenplanspalten[] = {QOR_KONTENPLANFELDER(QOR_SPALTE)};
constexpr const char* kBuchungsspalten[] = {QOR_BUCHUNGSFELDER(QOR_SPALTE)};
// The checks keep the name tables and the field counts in step, so indexing by enum value stays
// within the arrays.
static_assert(std::size(kKontenplanspalten) == kFelderKontenplan);
static_assert(std::size(kBuchungsspalten) == kFelderBuchung);
} // namespace
#undef QOR_SPALTE

// The enum value is the 0-based file position, so Buchungsfeld::BETRAG (third in the list) becomes
// field 3 with the column name "BETRAG".
Feld feld(Kontenplanfeld f) { return {int(f) + 1, kKontenplanspalten[int(f)]}; }
Feld feld(Buchungsfeld f) { return {int(f) + 1, kBuchungsspalten[int(f)]}; }

// The column name is copied out of the static C string into the fault, so the fault no longer
// depends on the Feld.
Feldfehler feldfehler(int zeile, Feld f, const QString& grund)
{
    return {zeile, f.nummer, QString::fromLatin1(f.spalte), grund};
}

namespace {

// The day the writer puts for an unset spare date; reservedatum reads it back as no date.
const QDate kTagNull(1899, 12, 30);

// Quotes a value for a message and cuts it after 40 characters with an ellipsis, so an overlong
// field cannot flood the message.
QString zitat(const QString& wert)
{
    return QLatin1Char('"') + (wert.size() > 40 ? wert.left(40) + QStringLiteral("…") : wert) + QLatin1Char('"');
}

// "-?[0-9]{1,vorKomma}(,[0-9]{1,nachKomma})?", checked by hand: a backup holds millions of
// numbers.
bool dezimal(const QString& t, int vorKomma, int nachKomma)
{
    // Traces "-12,5" with vorKomma 10 and nachKomma 4: the sign moves i to 1, the digits "12" move
    // it to 3, the comma to 4 and "5" to 5, which equals n, so the text is accepted. "12," fails
    // because the fraction has no digit, and with nachKomma 0 any comma is refused.
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && t[i] == QLatin1Char('-'))
        ++i;
    auto ziffern = [&](int hoechstens) {
        const qsizetype anfang = i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        // A run is valid only if it has at least one digit and no more than the limit; a longer
        // run makes the whole text fail and is not truncated.
        return i > anfang && i - anfang <= hoechstens;
    };
    if (!ziffern(vorKomma))
        return false;
    if (i == n)
        return true;
    if (nachKomma == 0 || t[i] != QLatin1Char(','))
        return false;
    ++i;
    return ziffern(nachKomma) && i == n;
}

// DECIMAL(14,4) holds ten digits before the comma and four after it; the writers put whole
// cents, other files may carry up to four places.
bool istGanzzahl(const QString& t) { return dezimal(t, 10, 0); }
// Up to ten digits before the comma and four after it, with an optional sign.
bool istBetrag(const QString& t) { return dezimal(t, 10, 4); }
// Up to seven digits before the comma and two after it, for example "100,00".
bool istAnteil(const QString& t) { return dezimal(t, 7, 2); }
// Built once and reused for every call. It takes a comma as the decimal mark and an exponent of at
// most three digits, for example "1,5e3".
const QRegularExpression& kGleitzahl()
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(,[0-9]+)?([eE][-+]?[0-9]{1,3})?")));
    return re;
}

bool passt(const QString& text, const QRegularExpression& re) { return re.match(text).hasMatch(); }

// Reads the fields of one record line in order; every problem goes into the shared list.
class Leser {
public:
    // A line that does not end in "|", or whose separator count differs from anzahl, gets one line
    // fault and stays unreadable. Every later getter then returns its empty value without adding
    // faults of its own, so a broken line is reported once. m_fehlerVorher records the list size
    // here, so fehlerfrei counts only this line's faults.
    Leser(const QString& zeile, int nr, int anzahl, const Feldschluessel& schluessel, QList<Feldfehler>& fehler)
        : m_nr(nr), m_schluessel(schluessel), m_fehler(fehler), m_fehlerVorher(fehler.size())
    {
        const qsizetype trenner = zeile.count(QLatin1Char('|'));
        if (!zeile.isEmpty() && !zeile.endsWith(QLatin1Char('|'))) {
            zeilenfehler(QStringLiteral("Der Datensatz endet nicht mit \"|\"."));
            return;
        }
        if (trenner != anzahl) {
            zeilenfehler(QStringLiteral("Der Datensatz hat %1 statt %2 Felder.").arg(trenner).arg(anzahl));
            return;
        }
        // Views into the line: a restore reads hundreds of thousands of fields.
        m_felder.reserve(anzahl);
        qsizetype anfang = 0;
        for (int k = 0; k < anzahl; ++k) {
            // The checks above guarantee that each search finds a separator: exactly anzahl of
            // them, the last at the end of the line.
            const qsizetype ende = zeile.indexOf(QLatin1Char('|'), anfang);
            m_felder.append(QStringView(zeile).mid(anfang, ende - anfang));
            anfang = ende + 1;
        }
        m_lesbar = true;
    }

    // False also when the line could not be split, even though that fault came from the
    // constructor rather than from a field.
    bool fehlerfrei() const { return m_lesbar && m_fehler.size() == m_fehlerVorher; }

    // Reports at most one fault per field, checking in this order: length, then control
    // characters, then emptiness of a required field. The text is returned even when a fault was
    // recorded.
    QString text(Feld f, int laenge, bool pflicht = false)
    {
        const auto t = klartext(f);
        if (!t)
            return QString();
        const auto steuer = std::find_if(t->cbegin(), t->cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        if (t->size() > laenge)
            fehler(f, QStringLiteral("Der Text %1 ist %2 Zeichen lang; erlaubt sind %3.").arg(zitat(*t)).arg(t->size()).arg(laenge));
        else if (steuer != t->cend())
            // the writers turn line breaks and tabs into blanks; what else is there was put in
            fehler(f, QStringLiteral("Der Text enthält an Stelle %1 ein Steuerzeichen (Code %2).")
                                     .arg(steuer - t->cbegin() + 1)
                                     .arg(steuer->unicode()));
        else if (pflicht && t->isEmpty())
            fehler(f, QStringLiteral("Das Feld darf nicht leer sein."));
        return *t;
    }

    // leerErlaubt: the converter leaves some of them empty; they count as 0.
    qint32 ganzzahl(Feld f, bool leerErlaubt = false)
    {
        const auto t = klartext(f);
        if (!t || (leerErlaubt && t->isEmpty()))
            return 0;
        return ganzzahlAus(*t, f);
    }

    // An empty field, zero or a negative number means no key and adds no fault. A non-number adds
    // a fault through ganzzahlAus and also yields no key, because the 0 it returns fails the test.
    std::optional<qint32> stornoschluessel(Feld f)
    {
        const auto t = klartext(f);
        if (!t || t->isEmpty())
            return std::nullopt;
        const qint32 v = ganzzahlAus(*t, f);
        return v > 0 ? std::optional<qint32>(v) : std::nullopt;
    }

    // The pattern check comes first, so Money::parse only sees texts such as "-1234,5678". A
    // failure of either check gives the same fault and an empty Money.
    Money betrag(Feld f)
    {
        const auto t = klartext(f);
        if (!t)
            return Money();
        if (istBetrag(*t))
            if (const auto m = Money::parse(*t, 4))
                return *m;
        fehler(f, QStringLiteral("%1 ist kein Betrag in Euro mit höchstens vier Nachkommastellen.").arg(zitat(*t)));
        return Money();
    }

    // The value is parsed with two decimal places, and its cents() count is passed to
    // Anteil::ausHundertsteln as hundredths.
    Anteil anteil(Feld f)
    {
        const auto t = klartext(f);
        if (!t)
            return Anteil();
        if (istAnteil(*t))
            if (const auto m = Money::parse(*t, 2))
                return Anteil::ausHundertsteln(qint32(m->cents()));
        fehler(f, QStringLiteral("%1 ist kein Anteil in Prozent.").arg(zitat(*t)));
        return Anteil();
    }

    QDate buchungsdatum(Feld f)
    {
        const auto t = klartext(f);
        if (!t)
            return QDate();
        if (const auto d = formats::parseDate(*t))
            return *d;
        fehler(f, QStringLiteral("%1 ist kein Datum der Form TT.MM.JJJJ.").arg(zitat(*t)));
        return QDate();
    }

    // Unlike buchungsdatum, an empty field is allowed and means no stamp; only a non-empty text
    // that is not a date is a fault.
    std::optional<QDate> stempelDatum(Feld f)
    {
        const auto t = klartext(f);
        if (!t || t->isEmpty())
            return std::nullopt;
        if (const auto d = formats::parseDate(*t))
            return d;
        fehler(f, QStringLiteral("%1 ist kein Datum der Form TT.MM.JJJJ.").arg(zitat(*t)));
        return std::nullopt;
    }

    std::optional<QTime> stempelZeit(Feld f)
    {
        const auto t = klartext(f);
        if (!t || t->isEmpty())
            return std::nullopt;
        if (const auto z = formats::parseTime(*t))
            return z;
        fehler(f, QStringLiteral("%1 ist keine Uhrzeit der Form hh:mm.").arg(zitat(*t)));
        return std::nullopt;
    }

    // The writer puts 30.12.1899 for an unset spare date; the converter leaves it empty.
    std::optional<QDate> reservedatum(Feld f)
    {
        const auto d = stempelDatum(f);
        if (d && *d == kTagNull)
            return std::nullopt;
        return d;
    }

    float reservezahl(Feld f)
    {
        const auto t = klartext(f);
        if (!t || t->isEmpty())
            return 0;
        if (t->size() <= 40 && passt(*t, kGleitzahl())) {
            QString c = *t;
            c.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double v = c.toDouble(&ok);
            if (ok && std::isfinite(v) && std::fabs(v) <= double(FLT_MAX))
                return float(v);
        }
        fehler(f, QStringLiteral("%1 ist keine Zahl.").arg(zitat(*t)));
        return 0;
    }

private:
    // Unscrambles one field each time it is called. The 1-based field number selects the view, and
    // an incomplete unscrambling records a fault and yields no text.
    std::optional<QString> klartext(Feld f)
    {
        if (!m_lesbar)
            return std::nullopt;
        const Entschluesselung e = entschluesseln(m_felder[f.nummer - 1], m_schluessel);
        if (!e.vollstaendig()) {
            fehler(f, QStringLiteral("Der Inhalt lässt sich nicht entschlüsseln."));
            return std::nullopt;
        }
        return e.text;
    }

    // The ten-digit pattern still lets "9999999999" through, so the value is read as 64 bits and
    // checked against the 32-bit range before narrowing.
    qint32 ganzzahlAus(const QString& t, Feld f)
    {
        if (istGanzzahl(t)) {
            const qint64 v = t.toLongLong();
            if (v >= INT32_MIN && v <= INT32_MAX)
                return qint32(v);
        }
        fehler(f, QStringLiteral("%1 ist keine ganze Zahl.").arg(zitat(t)));
        return 0;
    }

    void fehler(Feld f, const QString& grund) { m_fehler.append(feldfehler(m_nr, f, grund)); }
    void zeilenfehler(const QString& grund) { m_fehler.append({m_nr, 0, QString(), grund}); }

    int m_nr;
    const Feldschluessel& m_schluessel;
    QList<Feldfehler>& m_fehler;
    qsizetype m_fehlerVorher;
    QList<QStringView> m_felder;
    bool m_lesbar = false;
};

// The row is moved out only when the Leser added no fault, so callers drop the partly filled row
// of a faulty line.
template <class Zeile>
std::optional<Zeile> wennFehlerfrei(const Leser& l, Zeile z)
{
    return l.fehlerfrei() ? std::optional<Zeile>(std::move(z)) : std::nullopt;
}

} // namespace

// For rows without a field enum the number is written by hand and must match the field's position
// in the line; the macro also turns the member name into the column name for messages.
#define QOR_TEXT(nr, SPALTE, laenge) z.SPALTE = l.text({nr, #SPALTE}, laenge)
// The chart and booking records by the names of their fields.
#define QOR_K(SPALTE) feld(Kontenplanfeld::SPALTE)
#define QOR_B(SPALTE) feld(Buchungsfeld::SPALTE)

// Every field is read even after a fault, so one pass reports all of the line's problems. Fields
// 29 to 33 are the five spare numbers whose finiteness the writer checks.
std::optional<VereinStammZeile> stammAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                              QList<Feldfehler>& fehler)
{
    Leser l(zeile, zeilennummer, kFelderStamm, schluessel, fehler);
    VereinStammZeile z;
    QOR_TEXT(1, VEREINSNUMMER, 10);
    QOR_TEXT(2, VEREINSNAME, 70);
    QOR_TEXT(3, VERSION, 50);
    QOR_TEXT(4, VERSION_RES, 50);
    QOR_TEXT(5, GELADEN, 1);
    // An empty value is allowed here and counts as 0.
    z.AKT_JAHR = l.ganzzahl({6, "AKT_JAHR"}, true);
    z.AKT_FINKO = l.ganzzahl({7, "AKT_FINKO"}, true);
    QOR_TEXT(8, AKT_SORT, 50);
    QOR_TEXT(9, AN_VORNAME, 50);
    QOR_TEXT(10, AN_NACHNAME, 50);
    QOR_TEXT(11, AN_STRASSE, 50);
    QOR_TEXT(12, AN_PLZ, 10);
    QOR_TEXT(13, AN_ORT, 50);
    QOR_TEXT(14, AN_TEL, 30);
    QOR_TEXT(15, AN_MOBIL, 30);
    QOR_TEXT(16, AN_EMAIL, 50);
    QOR_TEXT(17, STEUERNUMMER, 50);
    QOR_TEXT(18, ANGELEGT_VON, 50);
    z.ANGELEGT_DATUM = l.stempelDatum({19, "ANGELEGT_DATUM"});
    z.ANGELEGT_ZEIT = l.stempelZeit({20, "ANGELEGT_ZEIT"});
    QOR_TEXT(21, GEAENDERT_VON, 50);
    z.GEAENDERT_DATUM = l.stempelDatum({22, "GEAENDERT_DATUM"});
    z.GEAENDERT_ZEIT = l.stempelZeit({23, "GEAENDERT_ZEIT"});
    QOR_TEXT(24, DEFCHAR1, 50);
    QOR_TEXT(25, DEFCHAR2, 50);
    QOR_TEXT(26, DEFCHAR3, 50);
    QOR_TEXT(27, DEFCHAR4, 50);
    QOR_TEXT(28, DEFCHAR5, 50);
    z.DEFFLOAT1 = l.reservezahl({29, "DEFFLOAT1"});
    z.DEFFLOAT2 = l.reservezahl({30, "DEFFLOAT2"});
    z.DEFFLOAT3 = l.reservezahl({31, "DEFFLOAT3"});
    z.DEFFLOAT4 = l.reservezahl({32, "DEFFLOAT4"});
    z.DEFFLOAT5 = l.reservezahl({33, "DEFFLOAT5"});
    z.DEFFDATE1 = l.reservedatum({34, "DEFFDATE1"});
    z.DEFFDATE2 = l.reservedatum({35, "DEFFDATE2"});
    z.DEFFDATE3 = l.reservedatum({36, "DEFFDATE3"});
    z.DEFINTEGER1 = l.ganzzahl({37, "DEFINTEGER1"}, true);
    z.DEFINTEGER2 = l.ganzzahl({38, "DEFINTEGER2"}, true);
    z.DEFINTEGER3 = l.ganzzahl({39, "DEFINTEGER3"}, true);
    return wennFehlerfrei(l, std::move(z));
}

std::optional<KontenplanZeile> kontenplanAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                                  QList<Feldfehler>& fehler)
{
    Leser l(zeile, zeilennummer, kFelderKontenplan, schluessel, fehler);
    KontenplanZeile z;
    z.KONTONUMMER = l.ganzzahl(QOR_K(KONTONUMMER));
    // The description and the short area code must not be empty; the long area name may be.
    z.KONTENBEZEICHNUNG = l.text(QOR_K(KONTENBEZEICHNUNG), 30, true);
    z.VEREINSBEREICH_LANG = l.text(QOR_K(VEREINSBEREICH_LANG), 25);
    z.VEREINSBEREICH_KURZ = l.text(QOR_K(VEREINSBEREICH_KURZ), 1, true);
    z.ANZAHL_BEREICHE = l.text(QOR_K(ANZAHL_BEREICHE), 1, true);
    z.STATUS = l.text(QOR_K(STATUS), 15);
    z.ANGELEGT_VON = l.text(QOR_K(ANGELEGT_VON), 50);
    z.ANGELEGT_DATUM = l.stempelDatum(QOR_K(ANGELEGT_DATUM));
    z.ANGELEGT_ZEIT = l.stempelZeit(QOR_K(ANGELEGT_ZEIT));
    z.GEAENDERT_VON = l.text(QOR_K(GEAENDERT_VON), 50);
    z.GEAENDERT_DATUM = l.stempelDatum(QOR_K(GEAENDERT_DATUM));
    z.GEAENDERT_ZEIT = l.stempelZeit(QOR_K(GEAENDERT_ZEIT));
    return wennFehlerfrei(l, std::move(z));
}

std::optional<BuchungZeile> buchungAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                            QList<Feldfehler>& fehler)
{
    // The fields are read in the order of the booking field list; each getter reports its own
    // faults into the shared list.
    Leser l(zeile, zeilennummer, kFelderBuchung, schluessel, fehler);
    BuchungZeile z;
    z.BELEGNUMMER = l.ganzzahl(QOR_B(BELEGNUMMER));
    z.DATUM = l.buchungsdatum(QOR_B(DATUM));
    z.BETRAG = l.betrag(QOR_B(BETRAG));
    z.BEMERKUNG = l.text(QOR_B(BEMERKUNG), 30);
    z.FINANZKONTONUMMER = l.ganzzahl(QOR_B(FINANZKONTONUMMER));
    z.FINANZKONTO_BEZEICHNUNG = l.text(QOR_B(FINANZKONTO_BEZEICHNUNG), 30);
    z.GEGENKONTONUMMER = l.ganzzahl(QOR_B(GEGENKONTONUMMER));
    z.GEGENKONTOBEZEICHNUNG = l.text(QOR_B(GEGENKONTOBEZEICHNUNG), 30);
    z.I_ANTEIL = l.anteil(QOR_B(I_ANTEIL));
    z.I_BETRAG = l.betrag(QOR_B(I_BETRAG));
    z.W_ANTEIL = l.anteil(QOR_B(W_ANTEIL));
    z.W_BETRAG = l.betrag(QOR_B(W_BETRAG));
    z.Z_ANTEIL = l.anteil(QOR_B(Z_ANTEIL));
    z.Z_BETRAG = l.betrag(QOR_B(Z_BETRAG));
    z.V_ANTEIL = l.anteil(QOR_B(V_ANTEIL));
    z.V_BETRAG = l.betrag(QOR_B(V_BETRAG));
    z.FINGEGENKTO = l.ganzzahl(QOR_B(FINGEGENKTO));
    z.ANGELEGT_VON = l.text(QOR_B(ANGELEGT_VON), 50);
    z.ANGELEGT_DATUM = l.stempelDatum(QOR_B(ANGELEGT_DATUM));
    z.ANGELEGT_ZEIT = l.stempelZeit(QOR_B(ANGELEGT_ZEIT));
    z.GEAENDERT_VON = l.text(QOR_B(GEAENDERT_VON), 50);
    z.GEAENDERT_DATUM = l.stempelDatum(QOR_B(GEAENDERT_DATUM));
    z.GEAENDERT_ZEIT = l.stempelZeit(QOR_B(GEAENDERT_ZEIT));
    z.FESTGESCHRIEBEN_VON = l.text(QOR_B(FESTGESCHRIEBEN_VON), 50);
    z.FESTGESCHRIEBEN_DATUM = l.stempelDatum(QOR_B(FESTGESCHRIEBEN_DATUM));
    z.FESTGESCHRIEBEN_ZEIT = l.stempelZeit(QOR_B(FESTGESCHRIEBEN_ZEIT));
    // The reversal key is optional: an empty, zero or negative value leaves it unset.
    z.STORNOSCHLUESSEL = l.stornoschluessel(QOR_B(STORNOSCHLUESSEL));
    return wennFehlerfrei(l, std::move(z));
}

std::optional<AuditLogZeile> auditLogAusZeile(const QString& zeile, int zeilennummer, const Feldschluessel& schluessel,
                                              QList<Feldfehler>& fehler)
{
    // Audit records are text apart from the two stamps; all fields are optional.
    Leser l(zeile, zeilennummer, kFelderAuditLog, schluessel, fehler);
    AuditLogZeile z;
    QOR_TEXT(1, TABELLENNAME, 50);
    QOR_TEXT(2, STATUS, 30);
    QOR_TEXT(3, FELDNAME1, 30);
    QOR_TEXT(4, FELDINHALT1, 50);
    QOR_TEXT(5, FELDNAME2, 30);
    QOR_TEXT(6, FELDINHALT2, 50);
    QOR_TEXT(7, FELDNAME3, 30);
    QOR_TEXT(8, FELDINHALT3, 50);
    QOR_TEXT(9, FELDNAME4, 30);
    QOR_TEXT(10, FELDINHALT4, 50);
    QOR_TEXT(11, FELDNAME5, 30);
    QOR_TEXT(12, FELDINHALT5, 50);
    QOR_TEXT(13, ANGELEGT_VON, 50);
    z.ANGELEGT_DATUM = l.stempelDatum({14, "ANGELEGT_DATUM"});
    z.ANGELEGT_UM = l.stempelZeit({15, "ANGELEGT_UM"});
    return wennFehlerfrei(l, std::move(z));
}

#undef QOR_B
#undef QOR_K
#undef QOR_TEXT

} // namespace sicherung
