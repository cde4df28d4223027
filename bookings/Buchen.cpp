#include "bookings/Buchen.h"

#include "bookings/Gegenkonto.h"
#include "core/Abfrage.h"
#include "core/Festschreibung.h"
#include "core/Kontext.h"
#include "core/Schrittweise.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "core/Zaehlregel.h"
#include "platform/base/Formate.h"
#include "platform/base/Win1252.h"

#include <QRegularExpression>
#include <QTime>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace buchen {

namespace {

const QString kErfassungKorrigieren = QStringLiteral(
    "Bitte korrigieren Sie Ihre Eingabe vor der Verbuchung oder brechen Sie den Buchungsvorgang durch einen Klick auf den "
    "Button \"Buchung abbrechen\" ab.");
const QString kAnteileKorrigieren = QStringLiteral(
    "Bitte korrigieren Sie Ihre Eingabe vor der Verbuchung oder brechen Sie den Buchungsvorgang durch einen Klick auf den "
    "Button \"Erfassung beenden\" ab.");
const QString kBelegFalsch = QStringLiteral("Die eingegebene Belegnummer ist falsch.");
const QString kDatumFalsch = QStringLiteral("Das eingegebene Buchungsdatum ist falsch.");
const QString kBetragFalsch = QStringLiteral("Der eingegebene Betrag ist falsch.");
const QString kGegenkontoFalsch = QStringLiteral("Das eingegebene Gegenkonto ist falsch.");

const QString kUngesperrt = festschreibung::offenBedingung();

Ergebnis falsch(const QString& erster, const QString& zweiter = kErfassungKorrigieren)
{
    return Ergebnis::Fehler(erster + QStringLiteral("\r\r") + zweiter);
}

Ergebnis mitGrund(const QString& was, const QString& grund)
{
    return Ergebnis::Fehler(was + QStringLiteral("\r\rGrund: ") + grund);
}

const QString kNichtGespeichert = QStringLiteral("Die Buchung wurde nicht gespeichert; es wurde nichts davon geschrieben.");
const QString kNichtStorniert = QStringLiteral("Die Buchung wurde nicht storniert; es wurde nichts davon geschrieben.");
const QString kNichtGeloescht = QStringLiteral("Die Buchung wurde nicht gelöscht.");

QString nichtVorhanden(int schluessel)
{
    return QStringLiteral("Die Buchung mit dem Schlüssel %1 ist nicht mehr vorhanden.").arg(schluessel);
}

// Query_Help with a statement on the current club and year (abfrage::VereinJahr) and further values.
db::Query& hilfe(TForm_DataCon& dc, const Kontext& k, const QString& sql, const abfrage::Werte& werte = {})
{
    abfrage::setzen(dc.Query_Help, sql, abfrage::vereinJahr(k, werte));
    return dc.Query_Help;
}

// What the operations read of a stored booking before they act.
struct Gespeichert {
    int schluessel = 0;
    int finanzkonto = 0;
    int gegenkonto = 0;
    int fingegenkto = 0; // NULL reads as 0
    bool gesperrt = false;
    bool storniert = false;
};

// The booking of the current club and year with the key; none when there is no such row.
Ergebnis lesen(TForm_DataCon& dc, const Kontext& k, int schluessel, std::optional<Gespeichert>& out)
{
    out.reset();
    db::Query& q = hilfe(dc, k,
                         QStringLiteral("SELECT FINANZKONTONUMMER, GEGENKONTONUMMER, FINGEGENKTO, FESTGESCHRIEBEN_VON, "
                                        "STORNOSCHLUESSEL FROM QORXQ_BUCHUNGEN WHERE ")
                             + abfrage::VereinJahr + QStringLiteral(" AND SCHLUESSEL = :K"),
                         {{"K", qint64(schluessel)}});
    if (!q.open())
        return Ergebnis::Fehler(q.lastError());
    if (!q.isEmpty()) {
        Gespeichert g;
        g.schluessel = schluessel;
        g.finanzkonto = q.field(QStringLiteral("FINANZKONTONUMMER")).asInteger();
        g.gegenkonto = q.field(QStringLiteral("GEGENKONTONUMMER")).asInteger();
        g.fingegenkto = q.field(QStringLiteral("FINGEGENKTO")).asInteger();
        g.gesperrt = festschreibung::istFestgeschrieben(q.field(QStringLiteral("FESTGESCHRIEBEN_VON")).asString());
        g.storniert = !q.field(QStringLiteral("STORNOSCHLUESSEL")).isNull();
        out = g;
    }
    q.close();
    return {};
}

enum class Partnerwahl { ZumLoeschen, ZumStornieren };

// The other row of a transfer: a transfer row of the club and year with the same pairing key
// (above 1), preferring the one on the row's counter account. To delete, only unlocked rows
// count; to reverse, only rows not yet reversed.
Ergebnis partnerSuchen(TForm_DataCon& dc, const Kontext& k, const Gespeichert& z, Partnerwahl wahl, std::optional<int>& partner)
{
    partner.reset();
    if (!kontonummern::istUmbuchung(z.gegenkonto) || z.fingegenkto <= 1)
        return {};
    const QString bedingung = wahl == Partnerwahl::ZumLoeschen ? QStringLiteral(" AND ") + kUngesperrt
                                                               : zaehlregel::undZaehlt();
    db::Query& q = hilfe(dc, k,
                         QStringLiteral("SELECT SCHLUESSEL, FINANZKONTONUMMER, GEGENKONTONUMMER FROM QORXQ_BUCHUNGEN WHERE ")
                             + abfrage::VereinJahr + QStringLiteral(" AND FINGEGENKTO = :P AND SCHLUESSEL <> :K AND ")
                             + kontonummern::umbuchungBedingung(QStringLiteral("GEGENKONTONUMMER")) + bedingung
                             + QStringLiteral(" ORDER BY SCHLUESSEL"),
                         {{"P", qint64(z.fingegenkto)}, {"K", qint64(z.schluessel)}});
    if (!q.open())
        return Ergebnis::Fehler(q.lastError());
    for (q.first(); !q.eof(); q.next()) {
        const int s = q.fieldAt(0).asInteger();
        if (!partner)
            partner = s;
        if (q.fieldAt(1).asInteger() == z.gegenkonto && q.fieldAt(2).asInteger() == z.finanzkonto) {
            partner = s;
            break;
        }
    }
    q.close();
    return {};
}

// Deletes the unlocked booking and its transfer partner; never a locked row, never more than the
// two. geaendert is the reason when the statement meets other rows than were read (a row that
// changed meanwhile).
Ergebnis offenLoeschen(TForm_DataCon& dc, const Kontext& k, const Gespeichert& z, const QString& geaendert,
                       std::optional<int>& partner)
{
    if (Ergebnis e = partnerSuchen(dc, k, z, Partnerwahl::ZumLoeschen, partner); !e)
        return e;
    db::Query& h = hilfe(dc, k,
                         QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr
                             + QStringLiteral(" AND SCHLUESSEL IN (:K1, :K2) AND ") + kUngesperrt,
                         {{QStringLiteral("K1"), qint64(z.schluessel)}, {QStringLiteral("K2"), qint64(partner.value_or(z.schluessel))}});
    if (!h.execSQL())
        return Ergebnis::Fehler(h.lastError());
    if (h.rowsAffected() != (partner ? 2 : 1))
        return Ergebnis::Fehler(geaendert);
    return {};
}

// Loads the rows of the current club and year with these keys into Query_BUCHUNGEN.
bool zeilenLaden(TForm_DataCon& dc, const Kontext& k, int k1, int k2)
{
    return abfrage::oeffnen(dc.Query_BUCHUNGEN,
                            QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr
                                + QStringLiteral(" AND SCHLUESSEL IN (:K1, :K2)"),
                            abfrage::vereinJahr(k, {{QStringLiteral("K1"), qint64(k1)}, {QStringLiteral("K2"), qint64(k2)}}));
}

// The account view of the current financial account, for a save that finds the bookings
// query closed.
bool ansichtLaden(TForm_DataCon& dc, const Kontext& k)
{
    return abfrage::oeffnen(dc.Query_BUCHUNGEN,
                            QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE ") + abfrage::VereinJahr
                                + QStringLiteral(" AND FINANZKONTONUMMER = :F") + zaehlregel::undZaehlt()
                                + QStringLiteral(" ORDER BY ") + Sortierungen::oderStandard(k.StringAktSort),
                            abfrage::vereinJahr(k, {{QStringLiteral("F"), qint64(k.IntegerAktFinKto)}}));
}

// After a rolled-back transaction the cache of Query_BUCHUNGEN may hold what was not written:
// it is read again, or closed when that fails too.
void neuLesen(db::Query& q)
{
    q.close();
    if (!q.open())
        q.close();
}

// One operation on a stored booking, in one transaction: it reads the booking first, so that
// what is read is what is acted on. A failure rolls everything back and, once rows of it were
// loaded into Query_BUCHUNGEN, reads them again, so that the cache holds nothing unwritten.
class Vorgang {
public:
    Vorgang(TForm_DataCon& dc, QString was) : m_dc(dc), m_tx(dc.FDConnection_QORXQ), m_was(std::move(was)) {}

    // The booking of the current club and year with the key; a failure when it is gone.
    Ergebnis buchungLesen(const Kontext& k, int schluessel, Gespeichert& z)
    {
        std::optional<Gespeichert> g;
        if (Ergebnis e = lesen(m_dc, k, schluessel, g); !e)
            return fehler(e.meldung());
        if (!g)
            return fehler(nichtVorhanden(schluessel));
        z = *g;
        return {};
    }
    // Query_BUCHUNGEN holds rows of the operation from now on.
    void geladen() { m_geladen = true; }

    // "<was>", a blank line and the reason.
    Ergebnis fehler(const QString& grund)
    {
        m_tx.rollback();
        if (m_geladen)
            neuLesen(m_dc.Query_BUCHUNGEN);
        return mitGrund(m_was, grund);
    }
    // A refusal: the text alone.
    Ergebnis abgelehnt(const QString& text)
    {
        m_tx.rollback();
        return Ergebnis::Fehler(text);
    }
    Ergebnis abschliessen() { return m_tx.commit() ? Ergebnis() : fehler(m_tx.error()); }
    // The cached rows of Query_BUCHUNGEN in one apply, then the commit.
    Ergebnis schreiben()
    {
        if (m_dc.Query_BUCHUNGEN.applyUpdates(0) != 0)
            return fehler(m_dc.Query_BUCHUNGEN.lastError());
        return abschliessen();
    }

private:
    TForm_DataCon& m_dc;
    db::Transaction m_tx;
    QString m_was;
    bool m_geladen = false;
};

void anteileSetzen(TForm_DataCon& dc, const aufteilung::Anteile& a, const aufteilung::Betraege& b)
{
    dc.Query_BUCHUNGENI_ANTEIL->setInteger(a.I);
    dc.Query_BUCHUNGENW_ANTEIL->setInteger(a.W);
    dc.Query_BUCHUNGENZ_ANTEIL->setInteger(a.Z);
    dc.Query_BUCHUNGENV_ANTEIL->setInteger(a.V);
    dc.Query_BUCHUNGENI_BETRAG->setMoney(b.I);
    dc.Query_BUCHUNGENW_BETRAG->setMoney(b.W);
    dc.Query_BUCHUNGENZ_BETRAG->setMoney(b.Z);
    dc.Query_BUCHUNGENV_BETRAG->setMoney(b.V);
}

// Marks the loaded row reversed and appends its negated copy, locked at once, whose area
// amounts are the row's stored ones negated, so that every area of the pair adds up to 0. The
// copy of a transfer partner carries no split.
Ergebnis stornoAnhaengen(TForm_DataCon& dc, Kontext& k, int schluessel, bool mitAufteilung)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    if (!q.locate({QStringLiteral("SCHLUESSEL")}, {qint64(schluessel)}))
        return Ergebnis::Fehler(nichtVorhanden(schluessel));

    const QString name = k.StringBenutzerName;
    const QDate heute = QDate::currentDate();
    const QTime jetzt = QTime::currentTime();
    q.edit();
    dc.Query_BUCHUNGENSTORNOSCHLUESSEL->setInteger(schluessel);
    dc.Query_BUCHUNGENGEAENDERT_VON->setString(name);
    dc.Query_BUCHUNGENGEAENDERT_DATUM->setDate(heute);
    dc.Query_BUCHUNGENGEAENDERT_ZEIT->setTime(jetzt);
    if (!q.post())
        return Ergebnis::Fehler(q.lastError());

    // The copied columns, taken before the append moves off the row.
    std::vector<std::pair<db::Field*, db::Value>> kopiert;
    for (db::Field* f : {dc.Query_BUCHUNGENBELEGNUMMER, dc.Query_BUCHUNGENDATUM, dc.Query_BUCHUNGENBEMERKUNG,
                         dc.Query_BUCHUNGENFINANZKONTONUMMER, dc.Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG,
                         dc.Query_BUCHUNGENGEGENKONTONUMMER, dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG})
        kopiert.emplace_back(f, f->value());
    const Money betrag = dc.Query_BUCHUNGENBETRAG->asMoney();
    aufteilung::Anteile a;
    aufteilung::Betraege gespeichert;
    if (mitAufteilung) {
        a.I = dc.Query_BUCHUNGENI_ANTEIL->asInteger();
        a.W = dc.Query_BUCHUNGENW_ANTEIL->asInteger();
        if (k.BooelanVierBereiche) {
            a.Z = dc.Query_BUCHUNGENZ_ANTEIL->asInteger();
            a.V = dc.Query_BUCHUNGENV_ANTEIL->asInteger();
        }
        // The stored area amounts, not computed again from the negated amount: a remainder
        // cent that went to one area on saving must leave that area again.
        gespeichert = {dc.Query_BUCHUNGENI_BETRAG->asMoney(), dc.Query_BUCHUNGENW_BETRAG->asMoney(),
                       dc.Query_BUCHUNGENZ_BETRAG->asMoney(), dc.Query_BUCHUNGENV_BETRAG->asMoney()};
    }

    q.append();
    for (const auto& [f, wert] : kopiert)
        f->setValue(wert);
    dc.Query_BUCHUNGENBETRAG->setMoney(-betrag);
    anteileSetzen(dc, a, {-gespeichert.I, -gespeichert.W, -gespeichert.Z, -gespeichert.V});
    dc.Query_BUCHUNGENSTORNOSCHLUESSEL->setInteger(schluessel);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_VON->setString(festschreibung::Sperrname(k.StringBenutzerName));
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_DATUM->setDate(heute);
    dc.Query_BUCHUNGENFESTGESCHRIEBEN_ZEIT->setTime(jetzt);
    if (!q.post())
        return Ergebnis::Fehler(q.lastError());
    return {};
}

// Reverses the booking and its transfer partner within the operation: reads the partner, loads
// both into Query_BUCHUNGEN, marks them reversed and appends their copies.
Ergebnis stornieren(TForm_DataCon& dc, Kontext& k, const Gespeichert& z, Vorgang& v)
{
    if (z.storniert)
        return v.fehler(QStringLiteral("Die Buchung ist bereits storniert."));
    std::optional<int> partner;
    if (Ergebnis e = partnerSuchen(dc, k, z, Partnerwahl::ZumStornieren, partner); !e)
        return v.fehler(e.meldung());
    if (!zeilenLaden(dc, k, z.schluessel, partner.value_or(z.schluessel)))
        return v.fehler(dc.Query_BUCHUNGEN.lastError());
    v.geladen();
    if (Ergebnis e = stornoAnhaengen(dc, k, z.schluessel, true); !e)
        return v.fehler(e.meldung());
    if (partner) {
        if (Ergebnis e = stornoAnhaengen(dc, k, *partner, false); !e)
            return v.fehler(e.meldung());
    }
    return {};
}

// Appends the booking row and, for a transfer, its mirror row on the counter account.
Ergebnis buchungAnhaengen(TForm_DataCon& dc, const Kontext& k, const Buchung& b, Money saldo)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    const bool umbuchung = b.Umbuchung();
    const aufteilung::Anteile anteile = umbuchung ? aufteilung::Anteile{} : b.Anteile;
    // A transfer's split is 0: its amount belongs to no area.
    const aufteilung::Betraege betraege =
        umbuchung ? aufteilung::Betraege{} : aufteilung::Aufteilen(b.Betrag, anteile).betraege;

    q.append();
    const int schluessel = dc.Query_BUCHUNGENSCHLUESSEL->asInteger();
    dc.Query_BUCHUNGENBELEGNUMMER->setInteger(b.Belegnummer);
    dc.Query_BUCHUNGENDATUM->setDate(b.Datum);
    dc.Query_BUCHUNGENBETRAG->setMoney(b.Betrag);
    dc.Query_BUCHUNGENBEMERKUNG->setString(b.Bemerkung);
    dc.Query_BUCHUNGENFINANZKONTONUMMER->setInteger(k.IntegerAktFinKto);
    dc.Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG->setString(k.StringAktFinKtoBez);
    dc.Query_BUCHUNGENGEGENKONTONUMMER->setInteger(b.Gegenkonto);
    dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->setString(b.Gegenkontobezeichnung);
    anteileSetzen(dc, anteile, betraege);
    dc.Query_BUCHUNGENTOT_LINE->setMoney(saldo);
    if (umbuchung)
        dc.Query_BUCHUNGENFINGEGENKTO->setInteger(schluessel);
    if (!q.post())
        return Ergebnis::Fehler(q.lastError());
    if (!umbuchung)
        return {};

    q.append();
    dc.Query_BUCHUNGENFINGEGENKTO->setInteger(schluessel);
    dc.Query_BUCHUNGENBELEGNUMMER->setInteger(b.Belegnummer);
    dc.Query_BUCHUNGENDATUM->setDate(b.Datum);
    dc.Query_BUCHUNGENBEMERKUNG->setString(b.Bemerkung);
    dc.Query_BUCHUNGENBETRAG->setMoney(-b.Betrag);
    dc.Query_BUCHUNGENFINANZKONTONUMMER->setInteger(b.Gegenkonto);
    dc.Query_BUCHUNGENFINANZKONTO_BEZEICHNUNG->setString(b.Gegenkontobezeichnung);
    dc.Query_BUCHUNGENGEGENKONTONUMMER->setInteger(k.IntegerAktFinKto);
    dc.Query_BUCHUNGENGEGENKONTOBEZEICHNUNG->setString(k.StringAktFinKtoBez);
    anteileSetzen(dc, {}, {});
    if (!q.post())
        return Ergebnis::Fehler(q.lastError());
    return {};
}

// The hand-over values for the next booking, once the booking is written.
void uebergeben(Uebergabewerte& k, const Buchung& b, Money saldo)
{
    ++k.IntegerLetzteBelegnummer;
    k.DateLetztesBuchungsdatum = b.Datum;
    k.FloatFinKoTot = saldo;
}

Ergebnis neuSchreiben(TForm_DataCon& dc, Kontext& k, const Buchung& b)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    if (!q.active() && !ansichtLaden(dc, k))
        return mitGrund(kNichtGespeichert, q.lastError());
    const Money saldo = k.FloatFinKoTot + b.Betrag;
    if (Ergebnis e = buchungAnhaengen(dc, k, b, saldo); !e) {
        q.cancelUpdates();
        return mitGrund(kNichtGespeichert, e.meldung());
    }
    // One apply: the booking and its mirror row are written together or not at all; a
    // failed apply takes them out of the cache again.
    if (q.applyUpdates(0) != 0)
        return mitGrund(kNichtGespeichert, q.lastError());
    uebergeben(k, b, saldo);
    return {};
}

Ergebnis aendernSchreiben(TForm_DataCon& dc, Kontext& k, const Buchung& b)
{
    const int alt = k.IntegerAenderungsschluesselMerker;
    const Money saldo = k.FloatFinKoTot + b.Betrag;
    // Reading the lock, removing or reversing the old booking and adding the new one are one
    // transaction.
    Vorgang v(dc, kNichtGespeichert);
    Gespeichert z;
    if (Ergebnis e = v.buchungLesen(k, alt, z); !e)
        return e;

    if (z.gesperrt) {
        if (Ergebnis e = stornieren(dc, k, z, v); !e)
            return e;
    } else {
        std::optional<int> partner;
        if (Ergebnis e = offenLoeschen(dc, k, z, QStringLiteral("Die zu ändernde Buchung hat sich in der Datenbank geändert."),
                                       partner);
            !e)
            return v.fehler(e.meldung());
        // The query then holds the rows of the new booking only.
        if (!zeilenLaden(dc, k, alt, partner.value_or(alt)))
            return v.fehler(dc.Query_BUCHUNGEN.lastError());
        v.geladen();
    }
    if (Ergebnis e = buchungAnhaengen(dc, k, b, saldo); !e)
        return v.fehler(e.meldung());
    if (Ergebnis e = v.schreiben(); !e)
        return e;
    uebergeben(k, b, saldo);
    return {};
}

// The share field of an area: a whole number from 0 to 100.
bool anteilLesen(const QString& text, const QString& bereich, int& wert, Ergebnis& fehler)
{
    bool ok = false;
    wert = text.trimmed().toInt(&ok);
    if (ok && wert >= 0 && wert <= 100)
        return true;
    fehler = falsch(QStringLiteral("Der eingegebene Anteil im Bereich \"%1\" ist falsch. Es können nur ganze Zahlen "
                                   "(ohne Komma) mit einem Wert zwischen 0 und 100 eingetragen werden.")
                        .arg(bereich),
                    kAnteileKorrigieren);
    return false;
}

} // namespace

QStringList HoechstbetragTexte(bool tausenderpunkte)
{
    return {QLatin1Char('+') + Hoechstbetrag.toString(tausenderpunkte), (-Hoechstbetrag).toString(tausenderpunkte)};
}

Ergebnis BuchungPruefen(TForm_DataCon& dc, const Kontext& k, const Eingabe& e, Buchung& b)
{
    if (k.IntegerAktFinKto < kontonummern::ErstesFinanzkonto)
        return Ergebnis::Fehler(QStringLiteral("Es ist kein Finanzkonto gewählt, auf das gebucht werden kann."));
    Buchung out;

    bool ok = false;
    out.Belegnummer = e.Beleg.trimmed().toInt(&ok);
    if (!ok || out.Belegnummer < 1)
        return falsch(kBelegFalsch);

    // Day and month alone when the date field was not left before the save.
    const QString datum = e.Datum.trimmed();
    static const QRegularExpression tagMonat(QStringLiteral("^\\d{4}$"));
    if (tagMonat.match(datum).hasMatch())
        out.Datum = wirtschaftsjahr::DatumErmittlen(k, datum.left(2), datum.mid(2, 2));
    else if (const auto d = formats::parseDate(datum))
        out.Datum = *d;
    if (!out.Datum.isValid() || out.Datum == wirtschaftsjahr::ungueltig())
        return falsch(kDatumFalsch);
    if (!k.WirtschaftsJahresbegin.isValid() || out.Datum < k.WirtschaftsJahresbegin || out.Datum > k.WirtschaftsJahresende)
        return falsch(kDatumFalsch + QStringLiteral("\r\rDas Datum muss im Wirtschaftsjahr vom %1 bis zum %2 liegen.")
                                         .arg(formats::formatDate(k.WirtschaftsJahresbegin),
                                              formats::formatDate(k.WirtschaftsJahresende)));

    // The plain "0" is the untouched field; a typed 0,00 is a booking of 0,00.
    const QString betrag = e.Betrag.trimmed();
    const auto wert = betrag == QLatin1String("0") ? std::nullopt : Money::parseEingabe(betrag);
    if (!wert)
        return falsch(kBetragFalsch);
    if (*wert > Hoechstbetrag || *wert < -Hoechstbetrag)
        return falsch(kBetragFalsch + QStringLiteral("\r\rDer Betrag darf höchstens %1 € betragen.").arg(Hoechstbetrag.toString()));
    out.Betrag = *wert;

    const gegenkonto::Urteil g = gegenkonto::Pruefen(
        e.Gegenkonto.trimmed(), k.IntegerAktFinKto,
        [&](int konto, std::optional<gegenkonto::Eintrag>& eintrag) -> Ergebnis {
            db::Query& q = hilfe(dc, k,
                                 QStringLiteral("SELECT KONTENBEZEICHNUNG, STATUS FROM QORXQ_KONTENPLAN_LIVE "
                                                "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR AND KONTONUMMER = :N"),
                                 {{"N", qint64(konto)}});
            if (!q.open())
                return mitGrund(QStringLiteral("Das Gegenkonto konnte nicht gelesen werden."), q.lastError());
            if (!q.isEmpty())
                eintrag = gegenkonto::Eintrag{q.fieldAt(0).asString(), q.fieldAt(1).asString(), QString()};
            q.close();
            return {};
        },
        gegenkonto::Anlass::Speichern);
    if (g.art == gegenkonto::Art::Lesefehler)
        return Ergebnis::Fehler(g.Meldung);
    if (!g.ok())
        return falsch(kGegenkontoFalsch);
    out.Gegenkonto = g.Konto;
    out.Gegenkontobezeichnung = g.Bezeichnung;

    if (!out.Umbuchung()) {
        Ergebnis fehler;
        aufteilung::Anteile& a = out.Anteile;
        if (!anteilLesen(e.IAnteil, QStringLiteral("Ideeller Bereich"), a.I, fehler)
            || !anteilLesen(e.WAnteil, QStringLiteral("Wirtschaftlicher Bereich"), a.W, fehler))
            return fehler;
        if (k.BooelanVierBereiche
            && (!anteilLesen(e.ZAnteil, QStringLiteral("Zweckbetrieb"), a.Z, fehler)
                || !anteilLesen(e.VAnteil, QStringLiteral("Vermögensverwaltung"), a.V, fehler)))
            return fehler;
        if (a.Summe() != 100)
            return falsch(k.BooelanVierBereiche
                              ? QStringLiteral("Die Summer der Prozentanteile in den vier Vereinsbereichen ergibt nicht 100.")
                              : QStringLiteral("Die Summer der Prozentanteile in den zwei Vereinsbereichen ergibt nicht 100."),
                          kAnteileKorrigieren);
    }

    // CHAR(30) pads with blanks; trailing blanks carry nothing.
    QString text = e.Bemerkung;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (const QString c = win1252::firstUnencodable(text); !c.isEmpty())
        return falsch(QStringLiteral("Die eingegebene Bemerkung enthält das Zeichen \"%1\", das nicht gespeichert werden kann.")
                          .arg(c));
    if (text.size() > 30)
        return falsch(QStringLiteral("Die eingegebene Bemerkung ist zu lang: Sie hat %1 Zeichen, erlaubt sind höchstens 30.")
                          .arg(text.size()));
    out.Bemerkung = text;

    b = out;
    return {};
}

Ergebnis BuchungSchreiben(TForm_DataCon& dc, Kontext& k, const Buchung& b)
{
    if (k.StringVerarbeitungsStatus == QStringLiteral("ändern"))
        return aendernSchreiben(dc, k, b);
    return neuSchreiben(dc, k, b);
}

Ergebnis Buchung_Stornieren(TForm_DataCon& dc, Kontext& k, int schluessel)
{
    Vorgang v(dc, kNichtStorniert);
    Gespeichert z;
    if (Ergebnis e = v.buchungLesen(k, schluessel, z); !e)
        return e;
    if (Ergebnis e = stornieren(dc, k, z, v); !e)
        return e;
    return v.schreiben();
}

Loeschung Buchung_Loeschen(TForm_DataCon& dc, Kontext& k, int schluessel)
{
    Vorgang v(dc, kNichtGeloescht);
    auto fehler = [&](const QString& grund) { return Loeschung{v.fehler(grund)}; };
    auto abgelehnt = [&](const QString& text) { return Loeschung{v.abgelehnt(text)}; };

    Gespeichert z;
    if (Ergebnis e = v.buchungLesen(k, schluessel, z); !e)
        return Loeschung{e};
    if (z.gesperrt)
        return abgelehnt(QStringLiteral("Diese Buchung kann nicht gelöscht werden, da sie festgeschrieben ist.\r\r"
                                        "Festgeschriebene Buchungen können nur storniert werden."));

    const bool eroeffnung = kontonummern::istEroeffnungskonto(z.gegenkonto);
    if (eroeffnung) {
        // Reversed rows count too: an account with any history keeps its opening booking.
        db::Query& q = hilfe(dc, k,
                             QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN "
                                            "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR AND FINANZKONTONUMMER = :F"),
                             {{"F", qint64(z.finanzkonto)}});
        if (!q.open())
            return fehler(q.lastError());
        const qint64 zeilen = q.fieldAt(0).asLargeInt();
        q.close();
        if (zeilen > 1)
            return abgelehnt(QStringLiteral(
                "Diese Buchung kann nicht gelöscht werden.\r\r"
                "Eröffnungsbuchungen können nur gelöscht werden, wenn sich keine anderen Buchungen auf dem Finanzkonto "
                "befinden.\r\r"
                "Um den Eröffnungsbestand zu ändern, wählen Sie die Eröffnungsbuchung im Rollbalken aus und klicken Sie auf "
                "den Button \"Buchung ändern\", bzw. \"Buchung stornieren\"."));
    }

    std::optional<int> partner;
    if (Ergebnis e = offenLoeschen(dc, k, z, QStringLiteral("Die Buchung hat sich in der Datenbank geändert."), partner); !e)
        return fehler(e.meldung());

    int neuesKonto = k.IntegerAktFinKto;
    QString neueBezeichnung = k.StringAktFinKtoBez;
    if (eroeffnung) {
        // A status change writes no change-log row.
        db::Query& s = hilfe(dc, k,
                             QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET STATUS = 'nicht eröffnet' "
                                            "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR AND KONTONUMMER = :F"),
                             {{"F", qint64(z.finanzkonto)}});
        if (!s.execSQL())
            return fehler(s.lastError());
        db::Query& o = hilfe(dc, k,
                             QStringLiteral("SELECT KONTONUMMER, KONTENBEZEICHNUNG FROM QORXQ_KONTENPLAN_LIVE "
                                            "WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR AND STATUS = 'eröffnet' "
                                            "ORDER BY KONTONUMMER"));
        if (!o.open())
            return fehler(o.lastError());
        neuesKonto = o.isEmpty() ? 0 : o.fieldAt(0).asInteger();
        neueBezeichnung = o.isEmpty() ? QString() : o.fieldAt(1).asString();
        o.close();
    }
    if (Ergebnis e = v.abschliessen(); !e)
        return Loeschung{e};

    AktFinKtoSetzen(k, neuesKonto, neueBezeichnung);
    return Loeschung{{}, eroeffnung && neuesKonto == 0};
}

Ergebnis Daten_Festschreiben(TForm_DataCon& dc, Kontext& k, const std::function<bool()>& weiter)
{
    k.StringBenutzerName = festschreibung::Sperrname(k.StringBenutzerName);
    const QString nichts = QStringLiteral("Die Buchungen wurden nicht festgeschrieben; es wurde nichts davon geschrieben.");
    db::Query& q = dc.Query_Help;
    db::Transaction tx(dc.FDConnection_QORXQ);
    if (!schrittweise::ausfuehren(q, QStringLiteral("QORXQ_BUCHUNGEN"),
                                  QStringLiteral("UPDATE QORXQ_BUCHUNGEN SET FESTGESCHRIEBEN_VON = :U, FESTGESCHRIEBEN_DATUM = :D, "
                                                 "FESTGESCHRIEBEN_ZEIT = :Z"),
                                  abfrage::VereinJahr + QStringLiteral(" AND ") + kUngesperrt,
                                  abfrage::vereinJahr(k, {{QStringLiteral("U"), k.StringBenutzerName},
                                                          {QStringLiteral("D"), QDate::currentDate()},
                                                          {QStringLiteral("Z"), QTime::currentTime()}}),
                                  weiter)) {
        const QString grund = q.lastError();
        tx.rollback();
        return mitGrund(nichts, grund);
    }
    if (!tx.commit())
        return mitGrund(nichts, tx.error());
    return {};
}

} // namespace buchen
