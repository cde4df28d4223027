/*
 * Start-up checks. zaehleProzesse counts running copies of the program under a proc-style folder,
 * keeping only those of the same user and data folder that have not ended. datenbankpfad picks the
 * database file, and versionsdateiPruefen reads the previous version from the version file's first
 * line and writes the current one there. vorlagedateiLesen reads the tab-separated account
 * template and checks every field. It then checks each club type with its area count as one chart
 * through kontenregeln, and requires every template type the program offers.
 */
#include "core/Start.h"

#include "core/Kontenregeln.h"

#include "platform/base/Dateifehler.h"
#include "platform/base/Win1252.h"
#include "core/Kontonummern.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <unistd.h>

namespace start {

namespace {

// The real user id of a process from its status file, -1 when it cannot be read.
long benutzerkennung(const QString& statusPfad)
{
    QFile status(statusPfad);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (!zeile.startsWith("Uid:"))
            continue;
        // The "Uid:" line lists real, effective, saved and filesystem ids; the first one is the
        // real id. simplified turns the tabs between them into single spaces.
        const QList<QByteArray> teile = zeile.mid(4).simplified().split(' ');
        bool ok = false;
        const long uid = teile.value(0).toLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

// The value of QOR_XQ_DATA_DIR in a process's environment file; empty when it is not set or
// cannot be read.
QByteArray datenordnerVon(const QString& environPfad)
{
    QFile environ(environPfad);
    if (!environ.open(QIODevice::ReadOnly))
        return {};
    static const QByteArray kName = QByteArrayLiteral("QOR_XQ_DATA_DIR=");
    // The environment file separates its entries with NUL bytes.
    for (const QByteArray& eintrag : environ.readAll().split('\0'))
        if (eintrag.startsWith(kName))
            return eintrag.mid(kName.size());
    return {};
}

} // namespace

int zaehleProzesse(const QString& prefix, const QString& procDir, long uid, const std::optional<QByteArray>& datenordner)
{
    // another user's running copy does not stop this one
    if (uid < 0)
        uid = long(::getuid());
    // A given folder replaces this process's own variable. A process without the variable matches
    // when the own value is empty too.
    const QByteArray eigenerOrdner = datenordner.value_or(qgetenv("QOR_XQ_DATA_DIR"));
    int count = 0;
    const QDir dir(procDir);
    static const QRegularExpression pidName(QStringLiteral("^\\d+$"));
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only folders with purely numeric names are processes.
        if (!pidName.match(entry).hasMatch())
            continue;
        // comm holds the program name (cut to 15 characters, enough for the prefix)
        QFile comm(dir.filePath(entry + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed().toUpper();
        // The prefix comparison ignores case.
        if (!name.startsWith(prefix.toUpper()))
            continue;
        if (benutzerkennung(dir.filePath(entry + QStringLiteral("/status"))) != uid)
            continue;
        if (datenordnerVon(dir.filePath(entry + QStringLiteral("/environ"))) != eigenerOrdner)
            continue;
        // an ended program that its parent has not yet reaped is no running instance
        QFile stat(dir.filePath(entry + QStringLiteral("/stat")));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray s = stat.readAll();
            // The state letter follows the last ')' and one space. The last ')' is searched for
            // because the program name in parentheses may itself contain ')' or spaces. Z and X
            // are ended processes.
            const qsizetype close = s.lastIndexOf(')');
            if (close >= 0 && close + 2 < s.size() && (s.at(close + 2) == 'Z' || s.at(close + 2) == 'X'))
                continue;
        }
        ++count;
    }
    return count;
}

QString datenbankpfad(const QString& datenordner, const QString& programmordner)
{
    const QString imDatenordner = datenordner + QStringLiteral("QOR_XQ_X.IB");
    const QString beimProgramm = programmordner + QStringLiteral("QOR_XQ_X.IB");
    // the program's own folder is not the user's
    if (!QFile::exists(imDatenordner) && !QFile::exists(datenordner + QStringLiteral("QOR_XQ_X_INST.IB"))
        && QFile::exists(beimProgramm))
        return beimProgramm;
    return imDatenordner;
}

Versionsergebnis versionsdateiPruefen(const QString& pfad, const QString& aktVersion)
{
    // The previous version stays "0" when the file is new or its first line does not begin with
    // four digits.
    Versionsergebnis r{QStringLiteral("0"), QString()};
    const QByteArray neueZeile = "VERSION=" + aktVersion.toLatin1();
    QFile f(pfad);
    if (!f.exists()) {
        // A new file gets three lines; if writing fails, the reason is returned in r.fehler.
        textfile::writeLines(pfad, {QString::fromLatin1(neueZeile), QStringLiteral("DBCHARSET=UTF8"), QStringLiteral("BACKUP=ON")},
                             false, &r.fehler);
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.fehler = QStringLiteral("Die Versionsdatei %1 kann nicht gelesen werden: %2").arg(pfad, fileerrors::reason(f));
        return r;
    }
    QList<QByteArray> zeilen = textfile::splitLines(f.readAll());
    f.close();
    // Only four digits are taken: "VERSION=3570a" gives "3570", while "VERSION=357" does not
    // match.
    static const QRegularExpression vier(QStringLiteral("^VERSION=(\\d{4})"));
    const auto m = vier.match(QString::fromLatin1(zeilen.value(0)));
    if (m.hasMatch())
        r.vorherigeVersion = m.captured(1);
    // only line 1 changes; the other lines keep their bytes, every line ends with CR LF
    if (zeilen.isEmpty())
        zeilen.append(neueZeile);
    else
        zeilen[0] = neueZeile;
    QByteArray inhalt;
    for (const QByteArray& z : zeilen)
        inhalt += z + "\r\n";
    textfile::writeBytes(pfad, inhalt, false, &r.fehler);
    return r;
}

const std::vector<Vorlageart>& angeboteneVorlagen()
{
    // Three types are offered; "Andere Vereine" appears twice, once with 2 areas and once with 4.
    static const std::vector<Vorlageart> arten = {
        {QStringLiteral("Heidegildeverein"), 2},
        {QStringLiteral("Andere Vereine"), 2},
        {QStringLiteral("Andere Vereine"), 4},
    };
    return arten;
}

std::variant<std::vector<Vorlagezeile>, QString> vorlagedateiLesen(const QString& pfad)
{
    const auto lines = textfile::readLinesAnyEnd(pfad);
    if (!lines)
        return QStringLiteral("Die Kontenvorlage %1 kann nicht gelesen werden.").arg(pfad);
    std::vector<Vorlagezeile> rows;
    std::vector<int> zeilenNr;
    auto fehlerIn = [&](int nr, const QString& was) {
        return QStringLiteral("Die Kontenvorlage %1 ist fehlerhaft: Zeile %2: %3\r\rDie bisherigen Kontenvorlagen "
                              "bleiben erhalten.")
            .arg(QDir::toNativeSeparators(pfad))
            .arg(nr)
            .arg(was);
    };
    // nr also counts blank lines, so messages name the file's own line numbers.
    int nr = 0;
    for (const QString& line : *lines) {
        ++nr;
        if (line.trimmed().isEmpty())
            continue;
        auto fehler = [&](const QString& was) { return fehlerIn(nr, was); };
        // Fields beyond the sixth would be lost without a word.
        const qsizetype felder = line.count(QLatin1Char('\t')) + 1;
        if (felder > 6)
            return fehler(QStringLiteral("Die Zeile hat %1 Felder (erwartet sind sechs durch Tabulatoren getrennte Felder).")
                              .arg(felder));
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 6)
            return fehler(QStringLiteral("Es fehlen Felder (erwartet sind sechs durch Tabulatoren getrennte Felder)."));
        Vorlagezeile z;
        z.vereinsart = f[0];
        bool ok1 = false, ok2 = false;
        z.anzahlBereiche = f[1].toInt(&ok1);
        z.kontonummer = f[2].toInt(&ok2);
        z.kontenbezeichnung = f[3];
        z.bereichLang = f[4];
        // Only the first character of the code is kept: "FX" becomes "F".
        z.bereichKurz = f[5].left(1);
        if (z.vereinsart.isEmpty() || z.vereinsart.size() > 30)
            return fehler(QStringLiteral("Die Vereinsart muss 1 bis 30 Zeichen lang sein."));
        if (!ok1 || (z.anzahlBereiche != 2 && z.anzahlBereiche != 4))
            return fehler(QStringLiteral("Die Anzahl der Vereinsbereiche muss 2 oder 4 sein."));
        if (!ok2 || !kontonummern::istKonto(z.kontonummer))
            return fehler(QStringLiteral("Die Kontonummer muss eine Zahl von 100 bis 999 sein."));
        if (z.kontenbezeichnung.isEmpty() || z.kontenbezeichnung.size() > 30)
            return fehler(QStringLiteral("Die Kontenbezeichnung muss 1 bis 30 Zeichen lang sein."));
        if (z.bereichLang.isEmpty() || z.bereichLang.size() > 25)
            return fehler(QStringLiteral("Der Vereinsbereich muss 1 bis 25 Zeichen lang sein."));
        // A code that is a single blank counts as missing.
        if (z.bereichKurz.isEmpty() || z.bereichKurz == QLatin1String(" "))
            return fehler(QStringLiteral("Das Kürzel des Vereinsbereichs fehlt."));
        const std::pair<const QString*, const char*> texte[] = {
            {&z.vereinsart, "Die Vereinsart"}, {&z.kontenbezeichnung, "Die Kontenbezeichnung"}, {&z.bereichLang, "Der Vereinsbereich"}};
        for (const auto& [text, was] : texte) {
            if (std::any_of(text->begin(), text->end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
                return fehler(QStringLiteral("%1 enthält ein Steuerzeichen.").arg(QString::fromUtf8(was)));
            // A file in UTF-8 can hold characters the database cannot store.
            if (const QString zeichen = win1252::firstUnencodable(*text); !zeichen.isEmpty())
                return fehler(QStringLiteral("%1 enthält das Zeichen \"%2\", das die Datenbank nicht speichern kann.")
                                  .arg(QString::fromUtf8(was), zeichen));
        }
        rows.push_back(z);
        zeilenNr.push_back(nr);
    }
    // Each template becomes a club's chart as it stands: checked as one.
    std::vector<std::pair<QString, int>> arten;
    // Club types are collected in the order they first appear.
    for (const Vorlagezeile& z : rows)
        if (std::find(arten.begin(), arten.end(), std::pair(z.vereinsart, z.anzahlBereiche)) == arten.end())
            arten.emplace_back(z.vereinsart, z.anzahlBereiche);
    std::optional<std::pair<int, QString>> erster;
    for (const auto& [art, bereiche] : arten) {
        QList<kontenregeln::Konto> konten;
        std::vector<int> nummern;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].vereinsart == art && rows[i].anzahlBereiche == bereiche) {
                konten.append({rows[i].kontonummer, rows[i].bereichKurz});
                nummern.push_back(zeilenNr[i]);
            }
        const QList<kontenregeln::Verstoss> v = kontenregeln::kontenplanPruefen(konten, bereiche);
        // Only each type's first problem counts. Of these, the one on the earliest file line is
        // reported; nummern maps the problem's chart index back to that line.
        if (!v.isEmpty() && (!erster || nummern[v[0].index] < erster->first))
            erster = std::pair(nummern[v[0].index], v[0].regel);
    }
    if (erster)
        return fehlerIn(erster->first, erster->second);
    // Club creation would find no chart for a missing type.
    QStringList fehlen;
    // Every offered type must have at least one row, since otherwise club creation would find no
    // chart for it.
    for (const Vorlageart& art : angeboteneVorlagen()) {
        const bool da = std::any_of(rows.begin(), rows.end(), [&](const Vorlagezeile& z) {
            return z.vereinsart == art.vereinsart && z.anzahlBereiche == art.bereiche;
        });
        if (!da)
            fehlen << QStringLiteral("\"%1\" mit %2 Vereinsbereichen").arg(art.vereinsart).arg(art.bereiche);
    }
    if (!fehlen.isEmpty())
        return QStringLiteral("Die Kontenvorlage %1 ist unvollständig: Es fehlen die Konten der Vereinsart %2.\r\rDie "
                              "bisherigen Kontenvorlagen bleiben erhalten.")
            .arg(QDir::toNativeSeparators(pfad), fehlen.join(QStringLiteral(", der Vereinsart ")));
    return rows;
}

} // namespace start
