/*
 * Tests gegenkonto::Pruefen, which classifies typed counter-account text against the current
 * financial account 104. The lookup callback is fed from the fixed chart kPlan, and Nachschlag
 * records each number asked for, so every case can also check whether the chart was consulted.
 * Leaving the field, the default occasion, and saving apply different rules: leaving accepts 0 and
 * a financial account without status, while saving refuses both. A failing lookup is turned into
 * Lesefehler carrying the callback's own message, for both occasions.
 */
#include "bookings/Gegenkonto.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using gegenkonto::Anlass;
using gegenkonto::Art;

// The common tail of every refusal that offers choosing the account from a list; the cases append
// it to their own first sentence.
const QString kListe = QStringLiteral("Wollen Sie das Gegenkonto aus einer Liste auswählen?");

// The chart of the tests: 104 the current account, 101 opened, 102 not opened, 103 a financial
// account without status; 200 to 204 ledger accounts of the areas; 999 the opening account.
const std::map<int, gegenkonto::Eintrag> kPlan = {
    {101, {QStringLiteral("Girokonto"), QStringLiteral("eröffnet"), QStringLiteral("F")}},
    {102, {QStringLiteral("Sparbuch"), QStringLiteral("nicht eröffnet "), QStringLiteral("F")}},
    {103, {QStringLiteral("Handkasse"), QString(), QStringLiteral("F")}},
    {104, {QStringLiteral("Barkasse"), QStringLiteral("eröffnet"), QStringLiteral("F")}},
    {200, {QStringLiteral("Beiträge"), QString(), QStringLiteral("I")}},
    {201, {QStringLiteral("Verkauf"), QString(), QStringLiteral("W")}},
    {202, {QStringLiteral("Kurse"), QString(), QStringLiteral("Z")}},
    {203, {QStringLiteral("Zinsen"), QString(), QStringLiteral("V")}},
    {204, {QStringLiteral("Durchlauf"), QString(), QStringLiteral("A")}},
    {999, {QStringLiteral("Eröffnung"), QString(), QStringLiteral("A")}},
};

// Stands in for the chart lookup. With fehler set, every call fails with that text. Otherwise a
// number found in kPlan fills e, and an unknown number leaves e untouched with success.
struct Nachschlag {
    std::vector<int> gefragt;
    QString fehler;
    gegenkonto::Nachschlagen fn()
    {
        // The lambda captures this, so the Nachschlag must live as long as Pruefen uses the
        // callback; each case keeps n alive for its whole loop body.
        return [this](int konto, std::optional<gegenkonto::Eintrag>& e) {
            gefragt.push_back(konto);
            if (!fehler.isEmpty())
                return Ergebnis::Fehler(fehler);
            if (const auto it = kPlan.find(konto); it != kPlan.end())
                e = it->second;
            return Ergebnis();
        };
    }
};

TEST(Gegenkonto, JedeRegelBeimVerlassenDesFeldes)
{
    struct Fall {
        const char* text;
        Art art;
        QString meldung;
        bool nachgeschlagen;
        bool gefunden;
        QString bereich;
        std::optional<aufteilung::Anteile> vorgabe;
    };
    const QString nichtEroeffnet = QStringLiteral("\"102\" ist ein Finanzkonto welches noch nicht eröffnet ist.\r\r"
                                                  "Wollen Sie das Gegenkonto aus einer Liste auswählen ? \r\r"
                                                  "In dieser Liste können Sie das gewünschte Finanzkonto ggf. auch eröffnen.");
    const QString a = QStringLiteral("A"), f = QStringLiteral("F");
    // "x1" and 104 are refused before any lookup. 999 is looked up and found, yet refused. 0 is
    // looked up and not found, yet valid. Bereich falls back to A when nothing is found; F marks
    // financial accounts. Only I, W, Z and V bring a default split of 100 to their own area, while
    // A and F bring none.
    const Fall faelle[] = {
        {"x1", Art::KeinKonto, QStringLiteral("\"x1\" ist kein gültiges Konto. \r\r") + kListe, false, false, a, {}},
        {"104", Art::AktuellesKonto,
         QStringLiteral("Sie können auf dieses Konto keine Buchung durchführen, da es sich um das aktuell geöffnete "
                        "Finanzkonto handelt. \r\r")
             + kListe,
         false, false, a, {}},
        {"102", Art::NichtEroeffnet, nichtEroeffnet, true, false, a, {}},
        {"555", Art::Unbekannt, QStringLiteral("\"555\" ist kein gültiges Konto.\r\r") + kListe, true, false, a, {}},
        {"999", Art::Konto999, QStringLiteral("Das Konto 999 kann nicht manuell bebucht werden.\r\r") + kListe, true, true, a, {}},
        // the untouched field
        {"0", Art::Gueltig, QString(), true, false, a, {}},
        // a financial account without status passes here; saving refuses it
        {"103", Art::Gueltig, QString(), true, true, f, {}},
        {"101", Art::Gueltig, QString(), true, true, f, {}},
        {"200", Art::Gueltig, QString(), true, true, QStringLiteral("I"), aufteilung::Anteile{100, 0, 0, 0}},
        {"201", Art::Gueltig, QString(), true, true, QStringLiteral("W"), aufteilung::Anteile{0, 100, 0, 0}},
        {"202", Art::Gueltig, QString(), true, true, QStringLiteral("Z"), aufteilung::Anteile{0, 0, 100, 0}},
        {"203", Art::Gueltig, QString(), true, true, QStringLiteral("V"), aufteilung::Anteile{0, 0, 0, 100}},
        {"204", Art::Gueltig, QString(), true, true, a, {}},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.text);
        Nachschlag n;
        const gegenkonto::Urteil u = gegenkonto::Pruefen(QString::fromLatin1(c.text), 104, n.fn());
        EXPECT_EQ(u.art, c.art);
        // ok() must be true exactly for Gueltig, so every refused kind is also checked to be not
        // ok.
        EXPECT_EQ(u.ok(), c.art == Art::Gueltig);
        EXPECT_EQ(u.Meldung, c.meldung);
        EXPECT_EQ(n.gefragt.size(), c.nachgeschlagen ? 1u : 0u);
        EXPECT_EQ(u.Gefunden, c.gefunden);
        EXPECT_EQ(u.Bereich, c.bereich);
        if (c.gefunden) {
            // The name is compared only when the chart had the number, since Konto is then a key
            // of kPlan.
            EXPECT_EQ(u.Bezeichnung, kPlan.at(u.Konto).Bezeichnung);
        }
        ASSERT_EQ(u.Vorgabe.has_value(), c.vorgabe.has_value());
        if (c.vorgabe) {
            EXPECT_EQ(u.Vorgabe->I, c.vorgabe->I);
            EXPECT_EQ(u.Vorgabe->W, c.vorgabe->W);
            EXPECT_EQ(u.Vorgabe->Z, c.vorgabe->Z);
            EXPECT_EQ(u.Vorgabe->V, c.vorgabe->V);
        }
    }
}

TEST(Gegenkonto, BeimSpeichernNurEinBebuchbaresUndEroeffnetesKonto)
{
    struct Fall {
        const char* text;
        Art art;
        bool nachgeschlagen;
    };
    // When saving, the empty text, the current account 104, 0, -5 and 999 are all refused without
    // a lookup. 555 is refused only after the chart lacks it, and 103, valid when leaving, now
    // counts as not opened.
    const Fall faelle[] = {
        {"", Art::KeinKonto, false},
        {"104", Art::AktuellesKonto, false},
        {"0", Art::Unbekannt, false},
        {"-5", Art::Unbekannt, false},
        {"999", Art::Konto999, false},
        {"555", Art::Unbekannt, true},
        {"102", Art::NichtEroeffnet, true},
        {"103", Art::NichtEroeffnet, true},
        {"101", Art::Gueltig, true},
        {"204", Art::Gueltig, true},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.text);
        Nachschlag n;
        const gegenkonto::Urteil u = gegenkonto::Pruefen(QString::fromLatin1(c.text), 104, n.fn(), Anlass::Speichern);
        EXPECT_EQ(u.art, c.art);
        EXPECT_EQ(n.gefragt.size(), c.nachgeschlagen ? 1u : 0u);
        if (u.ok()) {
            // kPlan.at is reached only for accepted accounts, which are always in the chart here.
            EXPECT_EQ(u.Bezeichnung, kPlan.at(u.Konto).Bezeichnung);
        }
    }
}

TEST(Gegenkonto, EinLesefehlerKommtMitDerMeldungDesNachschlagens)
{
    // The same failing lookup is tried on leaving and on saving; both must report it identically
    // and mark nothing as found.
    for (const Anlass anlass : {Anlass::Verlassen, Anlass::Speichern}) {
        Nachschlag n;
        n.fehler = QStringLiteral("Das Gegenkonto konnte nicht gelesen werden.");
        const gegenkonto::Urteil u = gegenkonto::Pruefen(QStringLiteral("200"), 104, n.fn(), anlass);
        EXPECT_EQ(u.art, Art::Lesefehler);
        EXPECT_EQ(u.Meldung, n.fehler);
        EXPECT_FALSE(u.Gefunden);
    }
}

} // namespace
