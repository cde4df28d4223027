/*
 * Checks the values typed for a new club and creates it. Pruefen scans the club list for a
 * duplicate name or number, then checks name, number, year and club type in that order and hands
 * back the parsed year. VereinAnlegen writes the club row, deletes chart rows left under the same
 * number, makes the new club current in the context and fills its chart through Kontenplanfuellen,
 * all inside one transaction. On any failure it rolls back, puts back the saved context fields and
 * rereads the cached queries. Kontenplanfuellen copies the template rows of the club type into
 * Query_KONTENPLAN_LIVE.
 */
#include "clubs/Vereinsanlage.h"

#include "clubs/Benutzer.h"
#include "clubs/Passwort.h"
#include "core/Abfrage.h"
#include "core/Benutzername.h"
#include "core/Kontext.h"
#include "core/Start.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Win1252.h"

namespace vereinsanlage {

namespace {

using Vorlage = start::Vorlageart;

// The template of each accepted club type, in the order of the entries after the prompt; the
// prompt entry and unknown texts have none.
std::optional<Vorlage> vorlageZu(const QString& auswahl)
{
    // Index 0 is the prompt, so entry i maps to template i-1: the third type (index 3) takes
    // angeboteneVorlagen()[2]. An unknown text (index -1), the prompt, or an index past the
    // template count gives nullopt.
    const qsizetype i = Vereinsarten().indexOf(auswahl);
    if (i < 1 || std::size_t(i) > start::angeboteneVorlagen().size())
        return std::nullopt;
    return start::angeboteneVorlagen()[std::size_t(i - 1)];
}

// The club number is the key of the password derivations and of the backup scrambler.
bool nummerGueltig(const QString& nummer)
{
    // Length 5 to 10, ASCII digits only: "12345" passes, while "1234" and "12a45" fail. Signs,
    // blanks and non-Latin digits fail too, because each code point is compared against '0'..'9'.
    if (nummer.size() < 5 || nummer.size() > 10)
        return false;
    for (QChar c : nummer)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Appended after the name or the number in both duplicate messages.
const QString kBereitsRegistriert = QStringLiteral(" ist bereits registriert. Sie können einen Verein nicht zweimal registrieren");

// What the creation changes of the working context, to put back when it fails.
struct Kontextstand {
    // Copies the whole context, but zurueck writes back only the fields that creation can change.
    explicit Kontextstand(const Kontext& k)
        : kontext(k)
    {
    }
    Kontext kontext;

    // Puts back every context field that VereinAnlegen or the year-bounds setter may have changed.
    // The finance account goes through AktFinKtoSetzen, the same way VereinAnlegen cleared it.
    void zurueck(Kontext& k) const
    {
        k.StringAktVereinsNummer = kontext.StringAktVereinsNummer;
        k.StringAktVereinsname = kontext.StringAktVereinsname;
        k.IntegerAktJahr = kontext.IntegerAktJahr;
        AktFinKtoSetzen(k, kontext.IntegerAktFinKto, kontext.StringAktFinKtoBez);
        k.StringAktSort = kontext.StringAktSort;
        k.StringBenutzerName = kontext.StringBenutzerName;
        k.StringWirtschaftsJahrMonat = kontext.StringWirtschaftsJahrMonat;
        k.WirtschaftsJahresbegin = kontext.WirtschaftsJahresbegin;
        k.WirtschaftsJahresende = kontext.WirtschaftsJahresende;
        k.BooelanVierBereiche = kontext.BooelanVierBereiche;
        // recomputed from the table inside the transaction; the rollback brings back the rows it saw gone
        k.IntegerSchluesselKONTENPLAN_LIVE = kontext.IntegerSchluesselKONTENPLAN_LIVE;
    }
};

} // namespace

// After the prompt, the order must match start::angeboteneVorlagen(), because vorlageZu maps
// entries to templates by position.
const QStringList& Vereinsarten()
{
    static const QStringList arten = {
        QStringLiteral("- bitte Vereinsart hier festlegen -"),
        QStringLiteral("HeideGilde mit 2 Vereinsbereichen"),
        QStringLiteral("Andere Vereine mit 2 Vereinsbereichen"),
        QStringLiteral("Vereine mit 4 Vereinsbereichen"),
    };
    return arten;
}

// Every duplicate is collected, so a taken name and a taken number give two messages. The field
// checks after that stop at the first refusal. jahr is written only once the year check is
// reached.
QStringList Pruefen(TForm_DataCon& dc, const Eingaben& e, int& jahr)
{
    QStringList doppelt;
    db::Query& q = dc.Query_VEREIN_STAMM;
    // without the list of clubs no duplicate could be found
    if (!q.active() && !dc.VereinsstammOeffnen())
        return {QStringLiteral("Die registrierten Vereine konnten nicht gelesen werden, es wurde nichts gespeichert.\r\r")
                + q.errorText()};
    // Blank name or empty number is skipped in the comparison, so empty input never counts as a
    // duplicate; it is refused further down.
    for (q.first(); !q.eof(); q.next()) {
        if (!e.name.trimmed().isEmpty() && dc.Query_VEREIN_STAMMVEREINSNAME->asString() == e.name)
            doppelt << QStringLiteral("Der Verein mit dem Namen ") + e.name + kBereitsRegistriert;
        if (!e.nummer.isEmpty() && dc.Query_VEREIN_STAMMVEREINSNUMMER->asString() == e.nummer)
            doppelt << QStringLiteral("Der Verein mit der Nummer ") + e.nummer + kBereitsRegistriert;
    }
    if (!doppelt.isEmpty())
        return doppelt;

    // blanks and tabs alone name nothing
    if (e.name.trimmed().isEmpty())
        return {QStringLiteral("Bitte Vereinsname eingeben")};
    // Control characters such as a tab are refused before the encoding check.
    for (const QChar c : e.name)
        if (c.category() == QChar::Other_Control)
            return {QStringLiteral("Der Vereinsname enthält ein Steuerzeichen (etwa einen Tabulator), das nicht gespeichert werden "
                                   "kann. Bitte korrigieren Sie Ihre Eingabe.")};
    // The name must be storable in Windows-1252; the first character outside it is quoted in the
    // message.
    if (const QString c = win1252::firstUnencodable(e.name); !c.isEmpty())
        return {QStringLiteral("Der Vereinsname enthält das Zeichen \"") + c
                + QStringLiteral("\", das nicht gespeichert werden kann. Bitte korrigieren Sie Ihre Eingabe.")};
    if (e.nummer.isEmpty())
        return {QStringLiteral("Bitte Vereinsnummer eingeben")};
    if (!nummerGueltig(e.nummer))
        return {QStringLiteral("Die Vereinsnummer muss aus 5 bis 10 Ziffern (0 bis 9) bestehen, bitte korrigieren Sie Ihre "
                               "Eingabe.")};

    bool ok = false;
    // A text that is no number leaves ok false and becomes 0, which the range check refuses:
    // "2024" passes, "24" and "abc" fail.
    jahr = e.jahr.toInt(&ok);
    if (!ok)
        jahr = 0;
    if (jahr < 2000 || jahr > 2500)
        return {QStringLiteral("Aktuelles Jahr falsch eingegeben")};

    // The prompt entry and any unknown text have no template.
    if (!vorlageZu(e.art))
        return {QStringLiteral("Bitte legen Sie die Vereinsart fest, für die Sie das Programm registrieren möchten")};
    return {};
}

// The checks before the transaction write nothing. After it starts, each error goes into fehler,
// each later step runs only while fehler is empty, and one common path rolls back.
Ergebnis VereinAnlegen(TForm_DataCon& dc, Kontext& k, const QString& name, const QString& nummer, int jahr, const QString& art)
{
    const QString nichtAngelegt = QStringLiteral("Der Verein wurde nicht angelegt, es wurde nichts gespeichert.\r\r");
    // An empty result is reported as a number that does not begin with five digits.
    const auto keinPasswort = passwort::keinPasswortWert(name, nummer);
    if (!keinPasswort)
        return Ergebnis::Fehler(nichtAngelegt + QStringLiteral("Die Vereinsnummer beginnt nicht mit 5 Ziffern."));
    // A club without a chart could book nothing.
    const std::optional<Vorlage> vorlage = vorlageZu(art);
    qint64 vorlagezeilen = 0;
    // Without a template, vorlagezeilen stays 0, so an unknown club type also ends in the
    // missing-template refusal. A failing count query refuses with the query's error.
    if (vorlage
        && !abfrage::zahl(dc.Query_Help,
                          QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = :VEREINSART "
                                         "AND ANZAHL_VEREINSBERICHE = :ANZAHL"),
                          {{QStringLiteral("VEREINSART"), vorlage->vereinsart}, {QStringLiteral("ANZAHL"), qint64(vorlage->bereiche)}},
                          vorlagezeilen))
        return Ergebnis::Fehler(nichtAngelegt + QStringLiteral("Die Kontenvorlagen konnten nicht gelesen werden.\r\rGrund: ")
                                + dc.Query_Help.lastError());
    if (vorlagezeilen == 0)
        return Ergebnis::Fehler(nichtAngelegt + QStringLiteral("Für die Vereinsart \"%1\" ist keine Kontenvorlage vorhanden. Bitte "
                                                               "legen Sie die Datei \"KONTENVORLAGE.XQS\" mit den Konten dieser "
                                                               "Vereinsart in den Datenordner und starten Sie das Programm neu.")
                                                    .arg(art));
    // Snapshot taken before any context field is touched.
    const Kontextstand vorher(k);

    // Club row, removal of stale chart rows and the new chart: all of it or nothing.
    db::Transaction tx(dc.FDConnection_QORXQ);
    db::Query& q = dc.Query_VEREIN_STAMM;
    QString fehler;
    if (!q.active() && !dc.VereinsstammOeffnen())
        return Ergebnis::Fehler(nichtAngelegt + q.errorText());
    q.append();
    dc.Query_VEREIN_STAMMVEREINSNAME->setString(name);
    dc.Query_VEREIN_STAMMVEREINSNUMMER->setString(nummer);
    dc.Query_VEREIN_STAMMAKT_JAHR->setInteger(jahr);
    dc.Query_VEREIN_STAMMAKT_SORT->setString(Sortierungen::Standard);
    // VERSION_RES stores the value from keinPasswortWert as decimal text.
    dc.Query_VEREIN_STAMMVERSION_RES->setString(QString::number(*keinPasswort));
    dc.Query_VEREIN_STAMMVERSION->setString(QString());
    // A rejected post cancels the pending insert. A nonzero result from applyUpdates also counts
    // as failure.
    if (!q.post()) {
        fehler = QStringLiteral("Grund: ") + q.lastError();
        q.cancel();
    } else if (q.applyUpdates(0) != 0) {
        fehler = q.errorText();
    }

    if (fehler.isEmpty()) {
        // chart rows of an earlier club of this number, every year
        dc.Query_Help.close();
        dc.Query_Help.setSQL(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER"));
        dc.Query_Help.setParam(QStringLiteral("VEREINSNUMMER"), nummer);
        if (!dc.Query_Help.execSQL())
            fehler = dc.Query_Help.errorText();
    }

    if (fehler.isEmpty()) {
        // The user name is filled in only when it is missing.
        if (benutzername::fehlt(k.StringBenutzerName))
            k.StringBenutzerName = benutzer::Erstregistrierung;
        k.StringAktVereinsNummer = nummer;
        k.StringAktVereinsname = name;
        k.IntegerAktJahr = jahr;
        // The new club starts with no current finance account.
        AktFinKtoSetzen(k, 0, QString());
        k.StringAktSort = Sortierungen::Standard;
        // Computes the fiscal-year bounds from the context fields set just above, so it must
        // follow them.
        if (const Ergebnis r = wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(dc, k); !r)
            fehler = r.meldung();
    }
    if (fehler.isEmpty()) {
        // Runs after the context switch, because the chart rows take the club from the context.
        if (const Ergebnis r = Kontenplanfuellen(dc, k, art, nummer, jahr); !r)
            fehler = r.meldung();
    }
    if (fehler.isEmpty() && !tx.commit())
        fehler = QStringLiteral("Grund: ") + tx.error();
    if (fehler.isEmpty())
        return {};

    // Reached on any failed step, including a failed commit.
    tx.rollback();
    // The caches may hold what the rollback took back: read them anew.
    vorher.zurueck(k);
    // Appended chart rows that were rolled back are dropped, and the query is closed so it holds
    // no stale rows.
    dc.Query_KONTENPLAN_LIVE.cancelUpdates();
    dc.Query_KONTENPLAN_LIVE.close();
    dc.Query_KONTENPLAN_LIVE.setIndexesActive(true);
    // Drops the club row still pending in the cache; reopening rereads the list without it.
    q.cancelUpdates();
    // the dialog stays open; its next try opens the list itself when this fails
    if (!dc.VereinsstammOeffnen())
        q.close();
    return Ergebnis::Fehler(nichtAngelegt + fehler);
}

// Reads the whole chart table in key order to find the next key, appends one row per template row,
// then saves through KontenplanMitAuditSpeichern. A failed append cancels all pending rows instead
// of saving.
Ergebnis Kontenplanfuellen(TForm_DataCon& dc, Kontext& k, const QString& Auswahl, const QString& Vereinsnummer, int Jahr)
{
    Q_UNUSED(Vereinsnummer) // the rows take the club of the working context
    const std::optional<Vorlage> vorlage = vorlageZu(Auswahl);
    const QString nichtAngelegt = QStringLiteral("Der Kontenplan konnte nicht angelegt werden.\r\r");

    // The next key follows the highest key of the table, read in key order.
    db::Query& live = dc.Query_KONTENPLAN_LIVE;
    live.close();
    // Indexes stay off while the rows are read and appended, and are switched back on in every
    // path.
    live.setIndexesActive(false);
    if (!live.open(QStringLiteral("Select * from QORXQ_KONTENPLAN_LIVE order by SCHLUESSEL"))) {
        live.setIndexesActive(true);
        return Ergebnis::Fehler(nichtAngelegt + live.errorText());
    }
    live.last();
    // An empty table gives key 1, and a highest key of 57 gives 58. A negative highest key is
    // clamped, so the next key is 1.
    const int letzter = live.isEmpty() ? 0 : dc.Query_KONTENPLAN_LIVESCHLUESSEL->asInteger();
    k.IntegerSchluesselKONTENPLAN_LIVE = std::max(letzter, 0) + 1;
    live.first();

    QString fehler;
    // Without a template, no rows are appended, but the save below still runs.
    if (vorlage) {
        db::Query& v = dc.Query_KONTENPLAN_Vorlage;
        v.close();
        v.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = :VEREINSART "
                                "AND ANZAHL_VEREINSBERICHE = :ANZAHL"));
        v.setParam(QStringLiteral("VEREINSART"), vorlage->vereinsart);
        v.setParam(QStringLiteral("ANZAHL"), static_cast<qint64>(vorlage->bereiche));
        if (!v.open())
            fehler = v.errorText();
        // The area count is stored as text in each row.
        const QString bereiche = QString::number(vorlage->bereiche);
        if (fehler.isEmpty()) {
            // The loop stops at the first failed post.
            for (v.first(); fehler.isEmpty() && !v.eof(); v.next()) {
                live.append();
                dc.Query_KONTENPLAN_LIVEJAHR->setInteger(Jahr);
                dc.Query_KONTENPLAN_LIVEANZAHL_BEREICHE->setString(bereiche);
                dc.Query_KONTENPLAN_LIVEKONTONUMMER->setInteger(dc.Query_KONTENPLAN_VorlageKONTONUMMER->asInteger());
                dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(dc.Query_KONTENPLAN_VorlageKONTENBEZEICHNUNG->asString());
                dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_LANG->setString(dc.Query_KONTENPLAN_VorlageVEREINSBEREICH_LANG->asString());
                const QString kurz = dc.Query_KONTENPLAN_VorlageVEREINSBEREICH_KURZ->asString();
                dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->setString(kurz);
                // Only rows of area "F" get a status here; the others get none.
                if (kurz == QLatin1String("F"))
                    dc.Query_KONTENPLAN_LIVESTATUS->setString(QStringLiteral("nicht eröffnet"));
                if (!live.post()) {
                    fehler = QStringLiteral("Grund: ") + live.lastError();
                    live.cancel();
                }
            }
        }
    }
    if (fehler.isEmpty()) {
        if (const Ergebnis r = dc.KontenplanMitAuditSpeichern(); !r)
            fehler = r.meldung();
    } else {
        // After a failure, all rows appended in this call are discarded.
        live.cancelUpdates();
    }
    live.setIndexesActive(true);
    if (!fehler.isEmpty())
        return Ergebnis::Fehler(nichtAngelegt + fehler);

    // The area flag belongs to the loaded year; a chart for another year leaves it alone.
    if (Jahr == k.IntegerAktJahr)
        k.BooelanVierBereiche = vorlage && vorlage->bereiche == 4;
    return {};
}

} // namespace vereinsanlage
