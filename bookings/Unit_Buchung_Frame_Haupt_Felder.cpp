// The booking frame's entry fields: their enter, exit and key handlers and the split over the areas.
#include "bookings/Unit_Buchung_Frame_Haupt.h"

#include "core/Aufteilung.h"
#include "bookings/Gegenkonto.h"
#include "bookings/Kontoansicht.h"
#include "bookings/Unit_Buchung_Frame_Haupt_intern.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Formate.h"
#include "platform/ui/Meldungen.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <climits>
#include <utility>

using namespace buchungsrahmen;

namespace {

// Grau doubles as a flag: anteileFaerben paints locked share fields with it and istGrau reads it
// back, so the text colour is the only record that the shares are locked.
const QColor Grau(0x80, 0x80, 0x80);

const QString HinweisDatum = QStringLiteral(
    "Hinweis: Mit der \"Pfeiltaste nach oben\" (Cursor) erhöhen Sie das Datum um einen Tag. Mit \"Pfeiltaste nach unten\" "
    "verringern Sie das Datum um einen Tag.   ");
const QString HinweisGegenkonto = QStringLiteral(
    "Hinweis: Klicken Sie auf das Kreuz rechts neben dem Eingabefeld für das Konto, um das Konto aus einer Liste auszuwählen.   ");
const QString HinweisEnter = QStringLiteral(
    "Hinweis: Zwischen den Eingabefeldern springen Sie am einfachsten mit der Entertaste. Das Programm führt Sie dann "
    "komplett durch den Buchungsvorgang.   ");
const QString MeldungDatum = wirtschaftsjahr::Datumshinweis();
const QString MeldungGrau = QStringLiteral("Bei dem gewählten Gegenkonto kann keine manuelle Verteilung hinterlegt werden.");

// Reads a share field as a whole number and treats empty or unreadable text as 0. For example, "
// 40 " gives 40, while "4,5" gives 0.
int ganzzahl(const QLineEdit* e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// True only when the field's text colour is exactly Grau, as anteileFaerben sets it. Any other
// colour counts as an editable field.
bool TForm_Buchung_Frame_Haupt::istGrau(const QLineEdit* e) { return e->palette().color(QPalette::Text) == Grau; }

// Acts on all four share fields together. Locking makes them grey, read-only and "0". Unlocking
// restores black, editable text but keeps whatever values they hold.
void TForm_Buchung_Frame_Haupt::anteileFaerben(bool grau)
{
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditZweckAnteil, EditVermoegenAnteil}) {
        textfarbe(e, grau ? Grau : QColor(Qt::black));
        e->setReadOnly(grau);
        if (grau)
            e->setText(QStringLiteral("0"));
    }
}

// Sets the account back to "0" and empties the shown name, so a refused account leaves no name of
// an earlier lookup behind.
void TForm_Buchung_Frame_Haupt::gegenkontoLeeren()
{
    EditGegenkonto->setText(QStringLiteral("0"));
    EditKontenbezeichnung->clear();
}

// m_zurueckIn names e only while setFocus runs. The scoped rollback restores its earlier value
// when this method returns.
void TForm_Buchung_Frame_Haupt::fokusZurueck(QLineEdit* e)
{
    const QScopedValueRollback<QLineEdit*> zurueck(m_zurueckIn, e);
    e->setFocus(Qt::OtherFocusReason);
    // What is typed next replaces the "0"; when e is being left just now, its own leaving
    // clears the selection after this, so it is selected again once that is done. After a
    // message the window gets the keyboard back only later: e is then its focus widget.
    e->selectAll();
    QMetaObject::invokeMethod(
        e,
        [e] {
            // The queued call runs once pending events are handled. It selects again only if e
            // still holds the window's focus, so a field the user has meanwhile left is not
            // touched.
            if (e->window()->focusWidget() == e)
                e->selectAll();
        },
        Qt::QueuedConnection);
}

// Shows the "still to distribute" notice and the four area amounts from the share fields and the
// amount field. Outside input mode nothing changes.
void TForm_Buchung_Frame_Haupt::AnteilAktualisieren()
{
    if (!Eingabemodus())
        return;
    const aufteilung::Anteile a{ganzzahl(EditIdeellAnteil), ganzzahl(EditWirtschaftlichAnteil), ganzzahl(EditZweckAnteil),
                                ganzzahl(EditVermoegenAnteil)};
    // The notice is visible only while NochZuVerteilen returns a value, and it shows that value
    // with a percent sign.
    if (const auto rest = aufteilung::NochZuVerteilen(a)) {
        TextVerteilung->setText(QStringLiteral("Noch zu verteilen: %1 %").arg(*rest));
        TextVerteilung->setVisible(true);
    } else {
        TextVerteilung->setVisible(false);
    }
    // An emptied or unreadable amount shows the areas at 0; the save refuses it.
    const Money betrag = Money::parseEingabe(EditBetrag->text()).value_or(Money());
    const aufteilung::Aufteilung auf = aufteilung::Anzeigen(betrag, a);
    // Every area in one form, the one that takes the rest of the rounding too.
    const std::pair<QLabel*, Money> panels[] = {
        {TextIdeellBetrag2, auf.betraege.I},
        {TextWirtschaftlichBetrag2, auf.betraege.W},
        {TextZweckBetrag2, auf.betraege.Z},
        {TextVermogenBetrag2, auf.betraege.V},
    };
    // Each label gets its area's amount formatted by toString(true) through betragZeigen.
    for (const auto& [anzeige, wert] : panels)
        betragZeigen(anzeige, wert.toString(true));
}

void TForm_Buchung_Frame_Haupt::EditBelegEnter(QObject*)
{
    if (Eingabemodus())
        hinweisSetzen(HinweisBeleg);
}

// A full ten-character "dd.MM.yyyy" text is cut back to the four-digit "ddMM" form that typing and
// the arrow keys work on. It keeps the first two characters and the two after the first dot.
void TForm_Buchung_Frame_Haupt::EditDatumEnter(QObject*)
{
    if (!Eingabemodus())
        return;
    const QString t = EditDatum->text();
    if (t.size() == 10 && t[2] == QLatin1Char('.') && t[5] == QLatin1Char('.'))
        EditDatum->setText(t.left(2) + t.mid(3, 2));
    hinweisSetzen(HinweisDatum);
}

void TForm_Buchung_Frame_Haupt::EditGegenkontoEnter(QObject*)
{
    if (Eingabemodus())
        hinweisSetzen(HinweisGegenkonto);
}

// Shared exit handler for the voucher, date and amount fields, told apart by sender. A failed
// check shows a message, resets the field, returns the focus there and returns at once, so the
// share check and the Enter hint are skipped.
void TForm_Buchung_Frame_Haupt::EditBelegExit(QObject* sender)
{
    if (Eingabemodus()) {
        if (sender == EditDatum && !EditDatum->text().isEmpty()) {
            const QString t = EditDatum->text();
            // Day and month come from the four-digit text. DatumErmittlen, given the context m_k,
            // settles the full date.
            const QDate d = wirtschaftsjahr::DatumErmittlen(m_k, t.left(2), t.mid(2, 2));
            if (d == wirtschaftsjahr::ungueltig() || !d.isValid()) {
                ui::message(MeldungDatum);
                EditDatum->clear();
                fokusZurueck(EditDatum);
                return;
            }
            EditDatum->setText(formats::formatDate(d));
        }
        if (sender == EditBeleg && !EditBeleg->text().isEmpty()) {
            bool ok = false;
            const qlonglong n = EditBeleg->text().toLongLong(&ok);
            // Accepts any whole number whose magnitude fits in an int. The sign is dropped below,
            // so "-42" is written back as "42".
            if (!ok || n > INT_MAX || n < -qlonglong(INT_MAX)) {
                ui::message(QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben, die zwischen zwischen 1 und "
                                           "999.999 liegen."));
                EditBeleg->setText(QStringLiteral("0"));
                fokusZurueck(EditBeleg);
                return;
            }
            EditBeleg->setText(QString::number(n < 0 ? -n : n));
        }
        if (sender == EditBetrag && !EditBetrag->text().isEmpty()) {
            const auto betrag = Money::parseEingabe(EditBetrag->text());
            if (!betrag) {
                ui::message(QStringLiteral("Achtung: In diesem Feld können Sie nur Zahlen eingeben."));
                EditBetrag->setText(QStringLiteral("0"));
                fokusZurueck(EditBetrag);
                return;
            }
            // A readable amount is written back in the form toString(false) gives it.
            EditBetrag->setText(betrag->toString(false));
        }
        // Every accepted exit rechecks the shares and refreshes the split, since a new amount
        // changes the area amounts.
        EditIdeellAnteilExit(sender);
    }
    hinweisSetzen(HinweisEnter);
}

// Checks all four share fields, not only the one being left. Each field outside 0..100 or not a
// whole number gets its own message and is reset to "0". The focus goes back only if the field
// being left was among those reset.
void TForm_Buchung_Frame_Haupt::EditIdeellAnteilExit(QObject* sender)
{
    if (!Eingabemodus())
        return;
    bool verlassenAbgelehnt = false;
    for (QLineEdit* e : {EditIdeellAnteil, EditWirtschaftlichAnteil, EditVermoegenAnteil, EditZweckAnteil}) {
        bool ok = false;
        const int n = e->text().trimmed().toInt(&ok);
        if (ok && (n < 0 || n > 100)) {
            ui::message(QStringLiteral("Sie haben einen falschen Betrag eingegeben. Der Betrag muss zwischen 0 und 100 liegen."));
            e->setText(QStringLiteral("0"));
        } else if (!ok) {
            ui::message(QStringLiteral("Sie haben einen falschen Betrag eingegeben. Es können nur ganze Zahlen (ohne Komma) mit "
                                       "einem Wert zwischen 0 und 100 eingetragen werden."));
            e->setText(QStringLiteral("0"));
        } else {
            continue;
        }
        // Only a rejected field that is also the sender asks for the focus to return.
        verlassenAbgelehnt = verlassenAbgelehnt || e == sender;
    }
    // The split is refreshed after the resets, so the shown amounts use the corrected shares.
    AnteilAktualisieren();
    if (verlassenAbgelehnt)
        fokusZurueck(static_cast<QLineEdit*>(sender));
}

// Only the last three characters of the account are kept, so "12345" becomes "345".
// gegenkonto::Pruefen then judges it with the current financial account and a lookup in the live
// chart of accounts.
void TForm_Buchung_Frame_Haupt::EditGegenkontoExit(QObject*)
{
    if (!Eingabemodus())
        return;
    // The area starts as "A" and is replaced only when the account is found.
    StringBereich = QStringLiteral("A");
    QString text = EditGegenkonto->text();
    if (text.size() > 3) {
        text = text.right(3);
        EditGegenkonto->setText(text);
    }
    // Yes: the list to choose from; No: the field is entered again. Either way it is cleared
    // and the check ends.
    const auto frage = [this](const QString& f) {
        const bool liste = ui::question(f);
        gegenkontoLeeren();
        if (liste)
            Button1GegenkontoClick(EditGegenkonto);
        else
            fokusZurueck(EditGegenkonto);
    };
    const gegenkonto::Urteil u =
        gegenkonto::Pruefen(text, m_k.IntegerAktFinKto, [this](int konto, std::optional<gegenkonto::Eintrag>& e) -> Ergebnis {
            db::Query& plan = m_dc.Query_KONTENPLAN_LIVE;
            if (!plan.active()) {
                // the chart was reloaded for something else meanwhile
                if (Ergebnis r = kontoansicht::gegenkontenLaden(m_dc, m_k); !r)
                    return r;
            }
            if (plan.locate({QStringLiteral("KONTONUMMER")}, {db::Value(qint64(konto))}))
                e = gegenkonto::Eintrag{m_dc.Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->asString(),
                                        m_dc.Query_KONTENPLAN_LIVESTATUS->asString(),
                                        m_dc.Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->asString()};
            return {};
        });
    // A read error clears the account and ends the check without offering the list.
    if (u.art == gegenkonto::Art::Lesefehler) {
        ui::message(u.Meldung);
        gegenkontoLeeren();
        return;
    }
    // The found name and area are shown even when the verdict then asks a question.
    if (u.Gefunden) {
        EditKontenbezeichnung->setText(u.Bezeichnung);
        StringBereich = u.Bereich;
    }
    if (!u.ok()) {
        frage(u.Meldung);
        return;
    }

    // Area "F" locks the shares at 0. Any other area unlocks them and, when the account has a
    // Vorgabe, fills in its four shares before the split is recomputed.
    if (StringBereich == QLatin1String("F")) {
        anteileFaerben(true);
    } else {
        anteileFaerben(false);
        if (u.Vorgabe) {
            EditIdeellAnteil->setText(QString::number(u.Vorgabe->I));
            EditWirtschaftlichAnteil->setText(QString::number(u.Vorgabe->W));
            EditZweckAnteil->setText(QString::number(u.Vorgabe->Z));
            EditVermoegenAnteil->setText(QString::number(u.Vorgabe->V));
        }
    }
    AnteilAktualisieren();
    hinweisSetzen(HinweisEnter);
}

bool TForm_Buchung_Frame_Haupt::EditBelegKeyDown(QObject* sender, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QLineEdit* weiter = nullptr;
        if (sender == EditBeleg)
            weiter = EditDatum;
        else if (sender == EditDatum)
            weiter = EditBetrag;
        else if (sender == EditBetrag)
            weiter = EditGegenkonto;
        else if (sender == EditGegenkonto)
            weiter = EditBemerkung;
        else if (sender == EditBemerkung)
            weiter = EditIdeellAnteil;
        else if (sender == EditIdeellAnteil)
            weiter = EditWirtschaftlichAnteil;
        else if (sender == EditZweckAnteil && m_vierBereiche)
            weiter = EditVermoegenAnteil;
        if (!weiter)
            return false;
        weiter->setFocus(Qt::TabFocusReason);
        return true;
    }
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
                          || key == Qt::Key_AltGr;
    if ((sender == EditIdeellAnteil || sender == EditZweckAnteil) && istGrau(static_cast<QLineEdit*>(sender)) && !modifier) {
        ui::message(MeldungGrau);
        return true;
    }
    if (!Eingabemodus() || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    const int schritt = key == Qt::Key_Up ? 1 : -1;
    if (sender == EditBeleg) {
        bool ok = false;
        const qlonglong n = EditBeleg->text().toLongLong(&ok);
        // without a number there is nothing to count on
        if (ok)
            EditBeleg->setText(QString::number(std::clamp<qlonglong>(n + schritt, 0, INT_MAX)));
        return true;
    }
    if (sender == EditDatum && !EditDatum->text().isEmpty()) {
        const QString t = EditDatum->text();
        bool tagOk = false, monatOk = false;
        const int tag = t.left(2).toInt(&tagOk);
        const int monat = t.mid(2, 2).toInt(&monatOk);
        // The date is built in the year m_k.IntegerAktJahr. Text that is not exactly four digits,
        // or an impossible day, gives an invalid date, which shows the message and empties the
        // field.
        const QDate d = tagOk && monatOk && t.size() == 4 ? QDate(m_k.IntegerAktJahr, monat, tag) : QDate();
        if (!d.isValid()) {
            ui::message(MeldungDatum);
            EditDatum->clear();
            return true;
        }
        // addDays crosses month ends, and because "ddMM" drops the year, stepping up from the last
        // day of the year shows the first of January.
        EditDatum->setText(d.addDays(schritt).toString(QStringLiteral("ddMM")));
        return true;
    }
    return false;
}
