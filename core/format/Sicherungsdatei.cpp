/*
 * Writes and reads the backup file. erzeugen emits the lines in file order: four header lines, the
 * year list, "Stammdaten" and the club's record, then for each of the three sections a title per
 * year with its records, closed by one end line. It feeds them to a Zeilenziel that either
 * collects strings or encodes bytes directly. On reading, the bytes are split into lines;
 * leseJahresliste validates only the part up to "Stammdaten", while leseJahr checks the whole
 * structure, finds the chosen year's blocks and converts their records through the Satzzeilen
 * functions. Faults from those records are gathered into one message.
 */
#include "core/format/Sicherungsdatei.h"

#include "platform/base/Formate.h"
#include "platform/base/Win1252.h"
#include "core/format/Satzzeilen.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace sicherung {
namespace {

// The first line must equal this text exactly; otherwise every reader reports that the file is not
// a backup.
const QString kKopfzeile = QStringLiteral("Sicherungsdatei QOR Software / Kassenlotse");
const QString kStammdaten = QStringLiteral("Stammdaten");
const QString kEnde = QStringLiteral(" Ende");
// The index of each name is the section kind used both when writing and in the abschnitte array of
// leseJahr, so this order fixes the order of the sections in the file.
const std::array<QString, 3> kAbschnitte = {QStringLiteral("Kontenplan"), QStringLiteral("Buchungen"),
                                            QStringLiteral("AuditLog")};

// At most this many problems are listed in one message.
constexpr int kGezeigteFehler = 10;

QString schreibfehler(const QString& grund)
{
    return QStringLiteral("Die Sicherung kann nicht geschrieben werden.\r\r") + grund;
}

QString keineSicherungsdatei()
{
    return QStringLiteral("Datei kann nicht geladen werden.\rBei der ausgewählten Datei handelt es sich um keine "
                          "Sicherungsdatei des QOR Kassenlotsen.");
}

QString ladefehler(const QString& grund)
{
    return QStringLiteral("Die Sicherungsdatei kann nicht geladen werden.\r\r") + grund;
}

QString zitat(const QString& zeile)
{
    return QLatin1Char('"') + (zeile.size() > 40 ? zeile.left(40) + QStringLiteral("…") : zeile) + QLatin1Char('"');
}

// Accepts "20" followed by two ASCII digits, so the years 2000 to 2099. The code check is needed
// because isDigit also accepts non-ASCII digits.
bool istJahreszeile(const QString& z)
{
    return z.size() == 4 && z.startsWith(QLatin1String("20")) && z[2].isDigit() && z[3].isDigit()
        && z[2].unicode() < 128 && z[3].unicode() < 128;
}

// Scrambled text begins with a digit or "X"; an empty first field leaves the "|".
bool istSatzzeile(const QString& z)
{
    // An empty line is never a record, so a blank line inside a section fails as an unexpected
    // line in leseJahr.
    if (z.isEmpty())
        return false;
    const QChar c = z[0];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('X') || c == QLatin1Char('|');
}

// A record line where the year list should go on: the line that ends the list is missing.
QString stammdatenFehlen(qsizetype index)
{
    // The index is 0-based and the message counts lines from 1.
    return QStringLiteral("Zeile %1: Vor diesem Datensatz fehlt die Zeile \"Stammdaten\".").arg(index + 1);
}

// Receives the lines of the file in order.
class Zeilenziel {
public:
    virtual ~Zeilenziel() = default;
    virtual void zeile(const QString& z) = 0;
};

class Zeilenliste : public Zeilenziel {
public:
    QStringList zeilen;
    // Keeps each line as text, for sicherungszeilen.
    void zeile(const QString& z) override { zeilen.append(z); }
};

// Each line encoded into the file's bytes at once, CR LF after it, so that a large file is never
// held as text as well. Record lines are ASCII but for the raw characters outside the
// scrambler's table.
class Dateibytes : public Zeilenziel {
public:
    QByteArray bytes;
    // Grows the buffer to at least double its capacity: with capacity 1000 and a line needing 1010
    // bytes it reserves 2000, so appending many lines stays amortized linear. ASCII characters are
    // copied directly; any other character is encoded alone and its first byte written.
    void zeile(const QString& z) override
    {
        const qsizetype alt = bytes.size();
        const qsizetype neu = alt + z.size() + 2;
        if (bytes.capacity() < neu)
            bytes.reserve(std::max(neu, 2 * bytes.capacity()));
        bytes.resize(neu);
        char* p = bytes.data() + alt;
        for (QChar c : z)
            *p++ = c.unicode() < 0x80 ? char(c.unicode()) : win1252::encode(QString(c)).front();
        *p++ = '\r';
        *p = '\n';
    }
};

// Appends one scrambled record; refuses a value that the code page cannot hold.
class Satzschreiber {
public:
    Satzschreiber(Zeilenziel& ziel, const Feldschluessel& s, const Startwertquelle& q)
        : m_ziel(ziel), m_schluessel(s), m_startwert(q) {}

    // Every value is checked before anything is appended, so a refused record adds no partial
    // line. The message names the field from 1 and the first character the code page cannot take.
    bool satz(const QStringList& werte, const QString& wo, QString* fehler)
    {
        for (int i = 0; i < werte.size(); ++i) {
            const QString c = win1252::firstUnencodable(werte[i]);
            if (!c.isEmpty()) {
                if (fehler)
                    *fehler = schreibfehler(QStringLiteral("%1, Feld %2: Der Text %3 enthält das Zeichen \"%4\", das die "
                                                           "Sicherungsdatei nicht aufnehmen kann.")
                                                .arg(wo).arg(i + 1).arg(zitat(werte[i]), QString(c)));
                return false;
            }
        }
        m_ziel.zeile(satzzeile(werte, m_schluessel, m_startwert));
        return true;
    }

private:
    Zeilenziel& m_ziel;
    const Feldschluessel& m_schluessel;
    const Startwertquelle& m_startwert;
};

// The lines of the file into ziel; false (and *fehler) when the content is refused or weiter
// answers false.
bool erzeugen(const Sicherungsinhalt& inhalt, QString* fehler, const Startwertquelle& startwert, Zeilenziel& ziel,
              const Weiter& weiter)
{
    const QString& nummer = inhalt.stamm.VEREINSNUMMER;
    // Without a key nothing can be scrambled, and the message says the club number does not begin
    // with five digits.
    const auto schluessel = Feldschluessel::ausVereinsnummer(nummer);
    if (!schluessel) {
        if (fehler)
            *fehler = schreibfehler(QStringLiteral("Die Vereinsnummer %1 beginnt nicht mit fünf Ziffern; mit ihr lässt "
                                                   "sich die Sicherungsdatei nicht verschlüsseln.")
                                        .arg(zitat(nummer)));
        return false;
    }
    // An empty startwert falls back to zufallsStartwert(); only a given source makes the scrambled
    // output repeatable.
    const Startwertquelle quelle = startwert ? startwert : zufallsStartwert();

    // The four header lines: the fixed title, the version, the club number, and the timestamp as
    // date " - " time, with seconds only for Zeitform::Sekunden.
    const QStringList kopf = {
        kKopfzeile, inhalt.version, nummer,
        formats::formatDate(inhalt.zeitpunkt.date()) + QStringLiteral(" - ")
            + (inhalt.zeitform == Zeitform::Sekunden ? inhalt.zeitpunkt.time().toString(QStringLiteral("HH:mm:ss"))
                                                     : formats::formatTime(inhalt.zeitpunkt.time()))};
    // Index 0 is the fixed title, so only the three variable lines are checked. The message counts
    // lines from 1.
    for (int i = 1; i < 4; ++i)
        if (!win1252::canEncode(kopf[i])) {
            if (fehler)
                *fehler = schreibfehler(QStringLiteral("Zeile %1 %2 enthält Zeichen, die die Sicherungsdatei nicht "
                                                       "aufnehmen kann.").arg(i + 1).arg(zitat(kopf[i])));
            return false;
        }
    // The five spare numbers are fields 29 to 33 of the club record, which is how the message
    // numbers them; a value that is not finite is refused here before anything is written.
    const float reserve[] = {inhalt.stamm.DEFFLOAT1, inhalt.stamm.DEFFLOAT2, inhalt.stamm.DEFFLOAT3,
                             inhalt.stamm.DEFFLOAT4, inhalt.stamm.DEFFLOAT5};
    for (int k = 0; k < 5; ++k)
        if (!std::isfinite(reserve[k])) {
            if (fehler)
                *fehler = schreibfehler(QStringLiteral("Stammdaten, Feld %1: Der Wert ist keine Zahl.").arg(29 + k));
            return false;
        }

    // Nothing has reached ziel before this point, so a refusal up to here leaves the target empty.
    // Later refusals leave partial content, which the callers discard.
    for (const QString& z : kopf)
        ziel.zeile(z);
    for (const Sicherungsjahr& j : inhalt.jahre)
        ziel.zeile(QString::number(j.jahr));
    ziel.zeile(kStammdaten);

    Satzschreiber s(ziel, *schluessel, quelle);
    if (!s.satz(wertetexte(inhalt.stamm, inhalt.zeitform), QStringLiteral("Stammdaten"), fehler))
        return false;

    // One counter over all records of all sections: weiter is asked at every 500th record, so 1200
    // records poll it at 500 and 1000.
    qint64 saetze = 0;
    // For each year writes a title such as "Buchungen 2023" followed by that year's records, then
    // one end line after all years; this is the layout leseJahr expects.
    auto abschnitte = [&](int art, auto zeilenVon) -> bool {
        for (const Sicherungsjahr& j : inhalt.jahre) {
            const QString titel = kAbschnitte[art] + QLatin1Char(' ') + QString::number(j.jahr);
            ziel.zeile(titel);
            const auto& zeilen = zeilenVon(j);
            for (int k = 0; k < zeilen.size(); ++k) {
                if (weiter && ++saetze % 500 == 0 && !weiter()) {
                    if (fehler)
                        *fehler = schreibfehler(QStringLiteral("Das Schreiben wurde abgebrochen."));
                    return false;
                }
                if (!s.satz(wertetexte(zeilen[k], inhalt.zeitform), QStringLiteral("%1, Datensatz %2").arg(titel).arg(k + 1), fehler))
                    return false;
            }
        }
        ziel.zeile(kAbschnitte[art] + kEnde);
        return true;
    };
    // The sections are written in the order of kAbschnitte, and writing stops at the first one
    // that fails.
    return abschnitte(0, [](const Sicherungsjahr& j) -> const auto& { return j.kontenplan; })
        && abschnitte(1, [](const Sicherungsjahr& j) -> const auto& { return j.buchungen; })
        && abschnitte(2, [](const Sicherungsjahr& j) -> const auto& { return j.auditlog; });
}

} // namespace

// Passes no weiter, so this form cannot be cancelled.
std::optional<QStringList> sicherungszeilen(const Sicherungsinhalt& inhalt, QString* fehler, const Startwertquelle& startwert)
{
    Zeilenliste liste;
    if (!erzeugen(inhalt, fehler, startwert, liste, {}))
        return std::nullopt;
    return std::move(liste.zeilen);
}

// Builds the whole file in memory as bytes; sicherungSchreiben writes them only if building
// succeeded.
std::optional<QByteArray> sicherungsbytes(const Sicherungsinhalt& inhalt, QString* fehler, const Startwertquelle& startwert,
                                          const Weiter& weiter)
{
    Dateibytes datei;
    if (!erzeugen(inhalt, fehler, startwert, datei, weiter))
        return std::nullopt;
    return std::move(datei.bytes);
}

bool sicherungSchreiben(const QString& pfad, const Sicherungsinhalt& inhalt, QString* fehler, const Startwertquelle& startwert,
                        const Weiter& weiter)
{
    const auto bytes = sicherungsbytes(inhalt, fehler, startwert, weiter);
    if (!bytes)
        return false;
    QString grund;
    // A write fault is wrapped in the same heading as a content refusal, so the caller gets one
    // kind of message.
    if (!textfile::writeBytes(pfad, *bytes, true, &grund)) {
        if (fehler)
            *fehler = schreibfehler(grund);
        return false;
    }
    return true;
}

// Splits on LF and drops one CR before it, so "A\r\nB" gives "A" and "B". A final LF adds no empty
// line, because the loop ends when start reaches the size; an empty line in the middle stays as
// "".
QStringList zeilenAusBytes(const QByteArray& inhalt)
{
    QStringList zeilen;
    qsizetype start = 0;
    while (start < inhalt.size()) {
        qsizetype ende = inhalt.indexOf('\n', start);
        if (ende < 0)
            ende = inhalt.size();
        QByteArray zeile = inhalt.mid(start, ende - start);
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        zeilen.append(win1252::decode(zeile));
        start = ende + 1;
    }
    return zeilen;
}

Jahresliste leseJahresliste(const QStringList& zeilen)
{
    Jahresliste l;
    if (zeilen.isEmpty() || zeilen[0] != kKopfzeile) {
        l.status = Jahresliste::Status::KeineSicherungsdatei;
        l.meldungen << keineSicherungsdatei();
        return l;
    }
    int falsche = 0;
    qsizetype i = 4;
    for (; i < zeilen.size() && zeilen[i] != kStammdaten; ++i) {
        if (zeilen[i].contains(QLatin1Char('|'))) {
            l.meldungen << QStringLiteral("Datei kann nicht geladen werden.\r\r") + stammdatenFehlen(i);
            l.status = Jahresliste::Status::Fehlerhaft;
            return l;
        }
        if (istJahreszeile(zeilen[i])) {
            l.jahre << zeilen[i].toInt();
        } else if (++falsche <= kGezeigteFehler) {
            l.meldungen << keineSicherungsdatei()
                    + QStringLiteral("\r\rZeile %1: %2 ist kein Buchungsjahr von 2000 bis 2099.").arg(i + 1).arg(zitat(zeilen[i]));
        }
    }
    if (falsche > kGezeigteFehler)
        l.meldungen << keineSicherungsdatei()
                + QStringLiteral("\r\rDazu %1 weitere Zeilen, die kein Buchungsjahr sind.").arg(falsche - kGezeigteFehler);
    // Reached when no "Stammdaten" line was found; fewer than five lines also end up here.
    if (i >= zeilen.size())
        l.meldungen << QStringLiteral("Datei kann nicht geladen werden.\r\rDie Datei endet nach Zeile %1, ohne dass die "
                                      "Zeile \"Stammdaten\" folgt; sie ist unvollständig.").arg(zeilen.size());
    l.status = l.meldungen.isEmpty() ? Jahresliste::Status::Ok : Jahresliste::Status::Fehlerhaft;
    return l;
}

// Reads lines only up to "Stammdaten", so that listing the years does not load a large file.
Jahresliste leseJahreslisteAusDatei(const QString& pfad)
{
    QFile datei(pfad);
    QStringList zeilen;
    if (datei.open(QIODevice::ReadOnly)) {
        while (!datei.atEnd()) {
            QByteArray z = datei.readLine();
            if (z.endsWith('\n'))
                z.chop(1);
            if (z.endsWith('\r'))
                z.chop(1);
            zeilen.append(win1252::decode(z));
            // Stops after the first line when it is not the title line, since leseJahresliste
            // rejects such a file anyway.
            if (zeilen.last() == kStammdaten || zeilen.first() != kKopfzeile)
                break;
        }
    }
    // A failed open or a read error gives only the message, without the year list.
    if (!datei.isOpen() || datei.error() != QFileDevice::NoError) {
        Jahresliste l;
        l.meldungen << QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(zitat(pfad));
        return l;
    }
    return leseJahresliste(zeilen);
}

namespace {

// The lines [erste, ende) of the records of one section.
struct Abschnitt {
    // -1 until leseJahr finds the chosen year's block; ende is the index of the line that closes
    // it.
    qsizetype erste = -1;
    qsizetype ende = -1;
};

GelesenesJahr abgelehnt(Lesestatus status, const QString& meldung) { return {status, meldung, std::nullopt}; }
GelesenesJahr fehlerhaft(const QString& grund) { return abgelehnt(Lesestatus::Fehlerhaft, ladefehler(grund)); }

QString unvollstaendig(qsizetype zeilen, const QString& was)
{
    return QStringLiteral("Die Datei endet nach Zeile %1; %2. Sie ist unvollständig.").arg(zeilen).arg(was);
}

} // namespace

// Checks the file in order: key, title line, year list, club record, the chosen year, then the
// layout of all sections and the trailing lines. Records are converted only after the whole
// structure is valid, and only those of the chosen year. Each structural fault returns at once;
// record faults are gathered and returned together at the end.
GelesenesJahr leseJahr(const QStringList& zeilen, const QString& vereinsnummer, int jahr, const Weiter& weiter)
{
    const auto schluessel = Feldschluessel::ausVereinsnummer(vereinsnummer);
    if (!schluessel)
        return fehlerhaft(QStringLiteral("Die Vereinsnummer %1 des geladenen Vereins beginnt nicht mit fünf Ziffern.")
                              .arg(zitat(vereinsnummer)));
    if (zeilen.isEmpty() || zeilen[0] != kKopfzeile)
        return abgelehnt(Lesestatus::KeineSicherungsdatei, keineSicherungsdatei());
    const qsizetype n = zeilen.size();
    if (n < 4)
        return fehlerhaft(unvollstaendig(n, QStringLiteral("es fehlen Version, Vereinsnummer und Datum")));

    QStringList jahre;
    qsizetype i = 4;
    for (; i < n && zeilen[i] != kStammdaten; ++i) {
        if (zeilen[i].contains(QLatin1Char('|')))
            return fehlerhaft(stammdatenFehlen(i));
        if (!istJahreszeile(zeilen[i]))
            return fehlerhaft(QStringLiteral("Zeile %1: %2 ist kein Buchungsjahr von 2000 bis 2099.").arg(i + 1).arg(zitat(zeilen[i])));
        jahre << zeilen[i];
    }
    if (i >= n)
        return fehlerhaft(unvollstaendig(n, QStringLiteral("die Zeile \"Stammdaten\" fehlt")));
    // The first increment moves past the "Stammdaten" line. stammZeile is the record after it, and
    // i then points to the first section title.
    if (++i >= n)
        return fehlerhaft(unvollstaendig(n, QStringLiteral("der Datensatz der Stammdaten fehlt")));
    const qsizetype stammZeile = i++;

    // The club number comes first, so that a file of another club is named as such.
    {
        const QString& z = zeilen[stammZeile];
        // Only the first field, the text before the first "|", is unscrambled here.
        const qsizetype trenner = z.indexOf(QLatin1Char('|'));
        if (!istSatzzeile(z) || trenner < 0)
            return fehlerhaft(QStringLiteral("Zeile %1: Der Datensatz der Stammdaten fehlt.").arg(stammZeile + 1));
        const Entschluesselung e = entschluesseln(z.left(trenner), *schluessel);
        // A field that cannot be unscrambled is a fault in the file. A readable but incomplete
        // result, or a number that differs from the loaded club's, means the file belongs to
        // another club and gets its own status.
        if (e.fehlerhafteGruppe != 0)
            return fehlerhaft(feldfehlerText({int(stammZeile + 1), 1, QStringLiteral("VEREINSNUMMER"),
                                              QStringLiteral("Der Inhalt lässt sich nicht entschlüsseln.")}));
        if (!e.vollstaendig() || e.text != vereinsnummer)
            return abgelehnt(Lesestatus::AndererVerein,
                             QStringLiteral("Die Sicherungsdatei kann nicht geladen werden.\r\rDie Sicherungsdatei wurde "
                                            "unter einer anderen Vereinsnummer angefertigt."));
    }

    // Years are compared as text, for example "2023", as they stand in the year list.
    const qsizetype gewaehlt = jahre.indexOf(QString::number(jahr));
    if (gewaehlt < 0)
        return fehlerhaft(QStringLiteral("Das Buchungsjahr %1 ist in der Sicherungsdatei nicht enthalten.").arg(jahr));

    // Every section of every year in the order of the year list, each block closed by its end
    // line; only then is the file whole.
    std::array<Abschnitt, 3> abschnitte;
    // For each section the expected non-record lines are, in turn, "Wort" plus each year of the
    // list, then "Wort Ende"; records may appear only after the first title. With years 2022 and
    // 2023 and 2023 chosen (gewaehlt 1), the title "Buchungen 2023" sets erste to the next line,
    // and the following "Buchungen Ende" sets ende, because naechstes is then 2.
    for (std::size_t art = 0; art < kAbschnitte.size(); ++art) {
        const QString& wort = kAbschnitte[art];
        const QString endzeile = wort + kEnde;
        qsizetype naechstes = 0;
        bool imAbschnitt = false;
        auto erwartet = [&] {
            return naechstes < jahre.size() ? wort + QLatin1Char(' ') + jahre[naechstes] : endzeile;
        };
        for (;; ++i) {
            if (i >= n)
                return fehlerhaft(unvollstaendig(n, QStringLiteral("die Zeile \"%1\" fehlt").arg(endzeile)));
            const QString& z = zeilen[i];
            if (istSatzzeile(z)) {
                if (!imAbschnitt)
                    return fehlerhaft(QStringLiteral("Zeile %1: Ein Datensatz steht vor der Zeile \"%2\".").arg(i + 1).arg(erwartet()));
                continue;
            }
            if (z != erwartet())
                return fehlerhaft(QStringLiteral("Zeile %1: Hier steht %2, erwartet wurde \"%3\".").arg(i + 1).arg(zitat(z), erwartet()));
            // The line after the chosen year's records, whether the next title or the end line,
            // closes the block.
            if (imAbschnitt && naechstes - 1 == gewaehlt)
                abschnitte[art].ende = i;
            if (z == endzeile) {
                ++i;
                break;
            }
            if (naechstes == gewaehlt)
                abschnitte[art].erste = i + 1;
            ++naechstes;
            imAbschnitt = true;
        }
    }
    // Only empty lines may follow the audit end line.
    for (; i < n; ++i)
        if (!zeilen[i].isEmpty())
            return fehlerhaft(QStringLiteral("Zeile %1: Nach der Zeile \"AuditLog Ende\" folgt noch %2.").arg(i + 1).arg(zitat(zeilen[i])));

    // Unscrambling and converting the records is the long part.
    auto gestoppt = [&, saetze = 0]() mutable { return weiter && ++saetze % 500 == 0 && !weiter(); };
    const GelesenesJahr abgebrochen = abgelehnt(Lesestatus::Abgebrochen, QStringLiteral("Das Lesen wurde abgebrochen."));
    QList<Feldfehler> fehler;
    Jahresdaten daten;
    daten.jahr.jahr = jahr;
    // The 1-based number of the first record line of each block.
    daten.kontenplanAb = int(abschnitte[0].erste + 1);
    daten.buchungenAb = int(abschnitte[1].erste + 1);
    // Faults of the club record go into the same list. The row then stays default-built, but the
    // year is refused at the end anyway.
    if (auto s = stammAusZeile(zeilen[stammZeile], int(stammZeile + 1), *schluessel, fehler))
        daten.stamm = std::move(*s);
    for (qsizetype k = abschnitte[0].erste; k < abschnitte[0].ende; ++k) {
        if (gestoppt())
            return abgebrochen;
        if (auto r = kontenplanAusZeile(zeilen[k], int(k + 1), *schluessel, fehler))
            daten.jahr.kontenplan.append(std::move(*r));
    }
    daten.jahr.buchungen.reserve(abschnitte[1].ende - abschnitte[1].erste);
    for (qsizetype k = abschnitte[1].erste; k < abschnitte[1].ende; ++k) {
        if (gestoppt())
            return abgebrochen;
        if (auto r = buchungAusZeile(zeilen[k], int(k + 1), *schluessel, fehler))
            daten.jahr.buchungen.append(std::move(*r));
    }
    for (qsizetype k = abschnitte[2].erste; k < abschnitte[2].ende; ++k) {
        if (gestoppt())
            return abgebrochen;
        if (auto r = auditLogAusZeile(zeilen[k], int(k + 1), *schluessel, fehler))
            daten.jahr.auditlog.append(std::move(*r));
    }

    // A single faulty record refuses the whole year; the message lists at most ten faults.
    if (!fehler.isEmpty()) {
        return fehlerhaft(QStringLiteral("Diese Angaben der Datei sind fehlerhaft:\r") + feldfehlerListe(fehler));
    }
    return {Lesestatus::Ok, QString(), std::move(daten)};
}

GelesenesJahr leseJahrAusDatei(const QString& pfad, const QString& vereinsnummer, int jahr, const Weiter& weiter)
{
    bool gestoppt = false;
    // The callback returns false to stop reading and records whether weiter asked for it. That
    // flag is checked before the result, so a cancelled read reports Abgebrochen rather than an
    // unreadable file.
    const auto zeilen = textfile::readLines(pfad, [&] { return !(gestoppt = weiter && !weiter()); });
    if (gestoppt)
        return abgelehnt(Lesestatus::Abgebrochen, QStringLiteral("Das Lesen wurde abgebrochen."));
    if (!zeilen)
        return abgelehnt(Lesestatus::NichtLesbar, QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(zitat(pfad)));
    return leseJahr(*zeilen, vereinsnummer, jahr, weiter);
}

} // namespace sicherung
