/*
 * A modal, read-only confirmation dialog for one booking. The constructor builds a red title band,
 * a grid of fields and the two buttons. The caller fills the fields with `fuellen`, and each
 * program-initiated show runs `FormShow`. `FormShow` presets the answer in
 * `StringAbbruchSteuerung` to cancelled and hides the Zweckbetrieb and Vermögensverwaltung rows
 * unless `BooelanVierBereiche` is set. Only "Buchen" or Enter turns the answer into booked and
 * accepts. "Daten nochmals ändern" rejects and leaves the cancelled token. Escape does nothing,
 * whether it reaches the dialog or either button.
 */
#include "bookings/Unit_Buchung_Buchungsbestaetigung.h"

#include "bookings/Buchen.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "platform/base/Programmname.h"
#include "platform/ui/Tastatur.h"
#include "platform/ui/Widgets.h"
#include "platform/ui_db/Grenze.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

// The global instance pointer, null until a caller sets it; nothing in this file assigns it.
TForm_Buchung_Buchungsbestaetigung* Form_Buchung_Buchungsbestaetigung = nullptr;

TForm_Buchung_Buchungsbestaetigung::TForm_Buchung_Buchungsbestaetigung(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    setObjectName(QStringLiteral("Form_Buchung_Buchungsbestaetigung"));
    setWindowTitle(programm::kName);
    // `CustomizeWindowHint` with only `WindowTitleHint` gives a title bar without a close button,
    // so the two buttons are the way out of the dialog.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // 480 is the height with all four areas; `FormShow` switches to 405 when only two are shown.
    setFixedSize(549, 480);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("RectTitel"));
    band->setFixedHeight(45);
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, ui::DarkRed);
    bp.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bp);
    auto* bl = new QVBoxLayout(band);
    bl->setContentsMargins(12, 2, 12, 2);
    bl->setSpacing(0);
    QLabel* titel = ui::plainLabel(QStringLiteral("Folgende Daten werden gespeichert"), band, QStringLiteral("TextTitel"));
    titel->setFont(ui::arial(14));
    QLabel* unter = ui::plainLabel(QStringLiteral("Bitte überprüfen Sie die Werte vor der Speicherung sorgfältig auf deren Richtigkeit"),
                                   band, QStringLiteral("TextUntertitel"));
    for (QLabel* l : {titel, unter}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(lp);
        bl->addWidget(l);
    }
    aussen->addWidget(band);

    auto* inhalt = new QWidget(this);
    auto* g = new QGridLayout(inhalt);
    g->setContentsMargins(24, 14, 24, 14);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    // Every field is read-only and takes no focus, so Tab and Enter only ever reach the two
    // buttons. A width of 0 leaves the field free to stretch with its columns.
    auto edit = [inhalt](const char* name, int breite = 0) {
        auto* e = new QLineEdit(inhalt);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (breite > 0)
            e->setFixedWidth(breite);
        return e;
    };
    // By default the field spans columns 1 and 2, so the six upper fields are as wide as a share
    // field and an amount field together.
    auto zeile = [&](int r, const QString& text, const char* labelName, QLineEdit* e, int spalten = 2) {
        g->addWidget(ui::plainLabel(text, inhalt, QString::fromLatin1(labelName)), r, 0);
        g->addWidget(e, r, 1, 1, spalten);
    };
    EditBeleg = edit("EditBeleg", 140);
    EditDatum = edit("EditDatum", 140);
    EditBetrag = edit("EditBetrag", 140);
    EditBemerkung = edit("EditBemerkung");
    EditGegenkonto = edit("EditGegenkonto", 140);
    EditKontenbezeichnung = edit("EditKontenbezeichnung");
    EditBetrag->setAlignment(Qt::AlignRight);
    zeile(0, QStringLiteral("Belegnummer"), "TextBeleg", EditBeleg);
    zeile(1, QStringLiteral("Datum"), "TextDatum", EditDatum);
    zeile(2, QStringLiteral("Betrag"), "TextBetrag", EditBetrag);
    zeile(3, QStringLiteral("Bemerkung"), "TextBemerkung", EditBemerkung);
    zeile(4, QStringLiteral("Gegenkonto"), "TextGegenkonto", EditGegenkonto);
    zeile(5, QStringLiteral("Kontenbezeichnung"), "TextKontenbezeichnung", EditKontenbezeichnung);

    // Each entry holds the addresses of the member pointers, so the loop below both creates the
    // two edits of an area and stores them in their members.
    struct Bereich {
        const char* text;
        const char* name;
        QLineEdit** anteil;
        const char* anteilName;
        QLineEdit** betrag;
        const char* betragName;
    };
    const Bereich bereiche[] = {
        {"Ideeller Bereich", "TextIdeell", &EditIdeellAnteil, "EditIdeellAnteil", &EditideellBetrag, "EditideellBetrag"},
        {"Wirtschaftlicher Bereich", "TextWirtschaftlich", &EditwirtschaftlichAnteil, "EditwirtschaftlichAnteil",
         &EditWirtschaftlichBetrag, "EditWirtschaftlichBetrag"},
        {"Zweckbetrieb", "TextZweck", &EditZweckAnteil, "EditZweckAnteil", &EditZweckBetrag, "EditZweckBetrag"},
        {"Vermögensverwaltung", "TextVermoegen", &EditVermoegenAnteil, "EditVermoegenAnteil", &EditVermoegenBetrag,
         "EditVermoegenBetrag"},
    };
    // The labels are kept because the third and fourth (index 2 and 3) become `TextZweck` and
    // `TextVermoegen`, which `FormShow` hides.
    QLabel* texte[4];
    for (int i = 0; i < 4; ++i) {
        const Bereich& b = bereiche[i];
        texte[i] = ui::plainLabel(QString::fromUtf8(b.text), inhalt, QString::fromLatin1(b.name));
        *b.anteil = edit(b.anteilName, 80);
        *b.betrag = edit(b.betragName, 140);
        (*b.anteil)->setAlignment(Qt::AlignRight);
        (*b.betrag)->setAlignment(Qt::AlignRight);
        g->addWidget(texte[i], 6 + i, 0);
        g->addWidget(*b.anteil, 6 + i, 1);
        // The amount field is left-aligned in the stretching column 2, so it keeps its own width
        // instead of filling the column.
        g->addWidget(*b.betrag, 6 + i, 2, Qt::AlignLeft);
    }
    // The amounts with their unit stand whole up to the largest amount a booking takes; the
    // texts show whole in their tooltips when they are wider than the dialog.
    const auto mitEuro = [](QStringList texte) {
        for (QString& t : texte)
            t += QStringLiteral(" €");
        return texte;
    };
    // The area amounts are measured against `HoechstbetragTexte(true)` and the main amount against
    // `HoechstbetragTexte(false)`, each with " €" appended. `std::max` means a field is only ever
    // widened beyond its set 140, never narrowed.
    const QStringList betraege = mitEuro(buchen::HoechstbetragTexte(true));
    EditBetrag->setFixedWidth(std::max(EditBetrag->width(), ui::feldbreite(EditBetrag, mitEuro(buchen::HoechstbetragTexte(false)))));
    for (QLineEdit* e : {EditideellBetrag, EditWirtschaftlichBetrag, EditZweckBetrag, EditVermoegenBetrag})
        e->setFixedWidth(std::max(e->width(), ui::feldbreite(e, betraege)));
    for (QLineEdit* e : {EditBemerkung, EditKontenbezeichnung})
        ui::einpassen(e, e->font().pointSize());
    TextZweck = texte[2];
    TextVermoegen = texte[3];
    // Column 2 takes the spare width, and the stretch on row 10, below the last area row (9),
    // keeps the rows packed at the top.
    g->setColumnStretch(2, 1);
    g->setRowStretch(10, 1);
    aussen->addWidget(inhalt, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->setContentsMargins(24, 0, 24, 16);
    CornerButtonBuchen = ui::cornerButton(QStringLiteral("Buchen"), QStringLiteral("CornerButtonBuchen"), this, 240);
    CornerButtonKontoloeschen =
        ui::cornerButton(QStringLiteral("Daten nochmals ändern"), QStringLiteral("CornerButtonKontoloeschen"), this, 240);
    knoepfe->addWidget(CornerButtonBuchen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(CornerButtonKontoloeschen);
    aussen->addLayout(knoepfe);
    // Enter books unless "Daten nochmals ändern" has the focus: then it presses that button.
    ui::hauptknopf(CornerButtonBuchen);
    // Escape is swallowed whichever button has the focus.
    for (QPushButton* b : {CornerButtonBuchen, CornerButtonKontoloeschen})
        b->installEventFilter(this);

    ui::verbinden(CornerButtonBuchen, &QPushButton::clicked, this, &TForm_Buchung_Buchungsbestaetigung::CornerButtonBuchenClick);
    ui::verbinden(CornerButtonKontoloeschen, &QPushButton::clicked, this,
            &TForm_Buchung_Buchungsbestaetigung::CornerButtonKontoloeschenClick);
}

// The texts are set exactly as given; no formatting happens here, and `FormShow` does not touch
// them, so this may be called before or after the dialog is shown.
void TForm_Buchung_Buchungsbestaetigung::fuellen(const Werte& w)
{
    EditBeleg->setText(w.Beleg);
    EditDatum->setText(w.Datum);
    EditBetrag->setText(w.Betrag);
    EditBemerkung->setText(w.Bemerkung);
    EditGegenkonto->setText(w.Gegenkonto);
    EditKontenbezeichnung->setText(w.Kontenbezeichnung);
    EditIdeellAnteil->setText(w.IAnteil);
    EditwirtschaftlichAnteil->setText(w.WAnteil);
    EditZweckAnteil->setText(w.ZAnteil);
    EditVermoegenAnteil->setText(w.VAnteil);
    EditideellBetrag->setText(w.IBetrag);
    EditWirtschaftlichBetrag->setText(w.WBetrag);
    EditZweckBetrag->setText(w.ZBetrag);
    EditVermoegenBetrag->setText(w.VBetrag);
}

// Shows caused by the window system (spontaneous ones, such as restoring from minimized) do not
// run `FormShow` again, so the token and the layout are reset only when the program shows the
// dialog.
void TForm_Buchung_Buchungsbestaetigung::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_Buchung_Buchungsbestaetigung::FormShow()
{
    // Set first so that every way out other than "Buchen" leaves the cancelled token for the
    // caller.
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Abgebrochen;
    const bool vier = m_k.BooelanVierBereiche;
    for (QWidget* w : std::initializer_list<QWidget*>{TextZweck, TextVermoegen, EditZweckAnteil, EditZweckBetrag,
                                                     EditVermoegenAnteil, EditVermoegenBetrag})
        w->setVisible(vier);
    // Without the two hidden rows the dialog is 75 pixels shorter: 480 becomes 405.
    setFixedSize(549, vier ? 480 : 405);
    // Centred only after the final size is set, so the position matches the height just chosen.
    ui::zentrieren(this, parentWidget());
    // With the focus on "Buchen", Enter books right away.
    CornerButtonBuchen->setFocus();
}

void TForm_Buchung_Buchungsbestaetigung::CornerButtonBuchenClick()
{
    // The token is written before `accept()` so the caller sees it as soon as `exec` returns.
    m_k.StringAbbruchSteuerung = Token::Buchungsbestaetigung_Buchen;
    accept();
}

// `reject()` does not touch the token; it stays the cancelled value set in `FormShow`.
void TForm_Buchung_Buchungsbestaetigung::CornerButtonKontoloeschenClick() { reject(); }

void TForm_Buchung_Buchungsbestaetigung::FormKeyDown(QKeyEvent* e)
{
    // Both the main Return key and the keypad Enter key count.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !e->isAutoRepeat())
        CornerButtonBuchenClick();
}

// Not passing the event on to `QDialog::keyPressEvent` keeps `QDialog` from rejecting on Escape or
// pressing a default button by itself.
void TForm_Buchung_Buchungsbestaetigung::keyPressEvent(QKeyEvent* e)
{
    // Escape, too, does nothing: the choice is one of the two buttons.
    FormKeyDown(e);
}

// Installed on both buttons: returning true drops an Escape press before the watched button sees
// it; every other event goes on to `QDialog`'s own filter.
bool TForm_Buchung_Buchungsbestaetigung::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, e);
}
