#include "clubs/Unit_System_Registrier.h"

#include "clubs/Benutzer.h"
#include "clubs/Passwort.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Win1252.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_System_Registrier* Form_System_Registrier = nullptr;

namespace {

struct Vorlage {
    QString vereinsart;
    int bereiche;
};

// The template of each accepted club type; the prompt entry and unknown texts have none.
std::optional<Vorlage> vorlageZu(const QString& auswahl)
{
    const QStringList& arten = TForm_System_Registrier::Vereinsarten();
    if (auswahl == arten[1])
        return Vorlage{QStringLiteral("Heidegildeverein"), 2};
    if (auswahl == arten[2])
        return Vorlage{QStringLiteral("Andere Vereine"), 2};
    if (auswahl == arten[3])
        return Vorlage{QStringLiteral("Andere Vereine"), 4};
    return std::nullopt;
}

// The club number is the key of the password derivations and of the backup scrambler.
bool nummerGueltig(const QString& nummer)
{
    if (nummer.size() < 5 || nummer.size() > 10)
        return false;
    for (QChar c : nummer)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

const QString kBereitsRegistriert = QStringLiteral(" ist bereits registriert. Sie können einen Verein nicht zweimal registrieren");

// What the creation changes of the working context, to put back when it fails.
struct Kontextstand {
    explicit Kontextstand(const Kontext& k)
        : kontext(k)
    {
    }
    Kontext kontext;

    void zurueck(Kontext& k) const
    {
        k.StringAktVereinsNummer = kontext.StringAktVereinsNummer;
        k.StringAktVereinsname = kontext.StringAktVereinsname;
        k.IntegerAktJahr = kontext.IntegerAktJahr;
        k.IntegerAktFinKto = kontext.IntegerAktFinKto;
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

QLabel* feldLabel(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* l = ui::plainLabel(text, parent, name);
    l->setFont(ui::arial(11));
    return l;
}

} // namespace

const QStringList& TForm_System_Registrier::Vereinsarten()
{
    static const QStringList arten = {
        QStringLiteral("- bitte Vereinsart hier festlegen -"),
        QStringLiteral("HeideGilde mit 2 Vereinsbereichen"),
        QStringLiteral("Andere Vereine mit 2 Vereinsbereichen"),
        QStringLiteral("Vereine mit 4 Vereinsbereichen"),
    };
    return arten;
}

TForm_System_Registrier::TForm_System_Registrier(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Registrier"), QSize(817, 437), QMargins(30, 30, 30, 30), 4);
    auto* zeile = frame.row;
    auto* links = frame.left;
    auto* spalte = frame.column;

    EditVereinsname = new QLineEdit(links);
    EditVereinsname->setObjectName(QStringLiteral("EditVereinsname"));
    EditVereinsname->setFixedWidth(354);
    EditVereinsname->setMaxLength(70);
    EditVereinsnummer = new QLineEdit(links);
    EditVereinsnummer->setObjectName(QStringLiteral("EditVereinsnummer"));
    EditVereinsnummer->setFixedWidth(129);
    EditVereinsnummer->setMaxLength(10);
    EditJahr = new QLineEdit(links);
    EditJahr->setObjectName(QStringLiteral("EditJahr"));
    EditJahr->setFixedWidth(129);
    ComboBoxVereinsart = new QComboBox(links);
    ComboBoxVereinsart->setObjectName(QStringLiteral("ComboBoxVereinsart"));
    ComboBoxVereinsart->setFixedWidth(288);
    ComboBoxVereinsart->addItems(Vereinsarten());

    const auto feld = [&](const QString& text, const QString& name, QWidget* w) {
        spalte->addWidget(feldLabel(text, name, links));
        spalte->addWidget(w);
        spalte->addSpacing(10);
    };
    feld(QStringLiteral("Vereinsname"), QStringLiteral("LabelVereinsname"), EditVereinsname);
    feld(QStringLiteral("Vereinsnummer"), QStringLiteral("LabelVereinsnummer"), EditVereinsnummer);
    feld(QStringLiteral("Aktuelles Jahr"), QStringLiteral("LabelJahr"), EditJahr);
    feld(QStringLiteral("Vereinsart"), QStringLiteral("LabelVereinsart"), ComboBoxVereinsart);
    spalte->addStretch(1);

    auto* knoepfe = new QHBoxLayout();
    knoepfe->setSpacing(10);
    CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), links, 137);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), links, 137);
    knoepfe->addWidget(CornerButtonOK);
    knoepfe->addWidget(CornerButtonAbbrechen);
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);
    zeile->addWidget(links, 1);

    // The help panel of this window carries the program's title band instead of a heading.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("HelpPanel"));
    panel->setFixedWidth(393);
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, ui::Linen);
    panel->setPalette(pp);
    auto* panelSpalte = new QVBoxLayout(panel);
    panelSpalte->setContentsMargins(0, 0, 0, 8);
    panelSpalte->setSpacing(12);

    auto* band = new QFrame(panel);
    band->setObjectName(QStringLiteral("RectTitel"));
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, ui::DarkRed);
    bp.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bp);
    auto* bandSpalte = new QVBoxLayout(band);
    bandSpalte->setContentsMargins(12, 10, 12, 10);
    QLabel* titel = ui::plainLabel(QStringLiteral("QOR Kassenlotse"), band, QStringLiteral("TextTitel"));
    titel->setFont(ui::arial(18));
    QLabel* untertitel = ui::plainLabel(QStringLiteral("Buchhaltungsprogramm für nicht\numsatzsteuerpflichtige Vereine"), band,
                                        QStringLiteral("TextUntertitel"));
    untertitel->setFont(ui::arial(14));
    bandSpalte->addWidget(titel);
    bandSpalte->addWidget(untertitel);
    panelSpalte->addWidget(band);

    QLabel* hinweis = ui::plainLabel(QStringLiteral("Des weiteren muss im Feld \"aktuelles Jahr\" das Jahr eingegeben werden, "
                                                    "für welches die Buchhaltung erstellt werden soll."),
                                     panel, QStringLiteral("TextHilfe1"));
    hinweis->setWordWrap(true);
    hinweis->setFont(ui::arial(10));
    hinweis->setContentsMargins(12, 0, 12, 0);
    panelSpalte->addWidget(hinweis);
    panelSpalte->addStretch(1);
    zeile->addWidget(panel);

    setTabOrder(EditVereinsname, EditVereinsnummer);
    setTabOrder(EditVereinsnummer, EditJahr);
    setTabOrder(EditJahr, ComboBoxVereinsart);
    setTabOrder(ComboBoxVereinsart, CornerButtonOK);
    setTabOrder(CornerButtonOK, CornerButtonAbbrechen);

    connect(CornerButtonOK, &QPushButton::clicked, this, &TForm_System_Registrier::CornerButtonOKClick);
    connect(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Registrier::CornerButtonAbbrechenClick);
}

void TForm_System_Registrier::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_System_Registrier::FormShow()
{
    db::Query& q = m_dc.Query_VEREIN_STAMM;
    q.close();
    q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM"));
    EditJahr->setText(QString::number(QDate::currentDate().year()));
    ComboBoxVereinsart->setCurrentIndex(0);
    m_k.StringAbbruchSteuerung = Token::System_Registrier_Abgebrochen;
    EditVereinsname->clear();
    EditVereinsnummer->clear();
    EditVereinsname->setFocus();
}

void TForm_System_Registrier::CornerButtonAbbrechenClick()
{
    reject();
}

QStringList TForm_System_Registrier::eingabenPruefen(int& jahr) const
{
    const QString name = EditVereinsname->text();
    const QString nummer = EditVereinsnummer->text();

    QStringList doppelt;
    db::Query& q = m_dc.Query_VEREIN_STAMM;
    // without the list of clubs no duplicate could be found
    if (!q.active() && !q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")))
        return {QStringLiteral("Die registrierten Vereine konnten nicht gelesen werden, es wurde nichts gespeichert.")};
    for (q.first(); !q.eof(); q.next()) {
        if (!name.isEmpty() && m_dc.Query_VEREIN_STAMMVEREINSNAME->asString() == name)
            doppelt << QStringLiteral("Der Verein mit dem Namen ") + name + kBereitsRegistriert;
        if (!nummer.isEmpty() && m_dc.Query_VEREIN_STAMMVEREINSNUMMER->asString() == nummer)
            doppelt << QStringLiteral("Der Verein mit der Nummer ") + nummer + kBereitsRegistriert;
    }
    if (!doppelt.isEmpty())
        return doppelt;

    if (name.isEmpty())
        return {QStringLiteral("Bitte Vereinsname eingeben")};
    if (const QChar c = win1252::firstUnencodable(name); !c.isNull())
        return {QStringLiteral("Der Vereinsname enthält das Zeichen \"") + c
                + QStringLiteral("\", das nicht gespeichert werden kann. Bitte korrigieren Sie Ihre Eingabe.")};
    if (nummer.isEmpty())
        return {QStringLiteral("Bitte Vereinsnummer eingeben")};
    if (!nummerGueltig(nummer))
        return {QStringLiteral("Die Vereinsnummer muss aus 5 bis 10 Ziffern (0 bis 9) bestehen, bitte korrigieren Sie Ihre "
                               "Eingabe.")};

    bool ok = false;
    jahr = EditJahr->text().toInt(&ok);
    if (!ok)
        jahr = 0;
    if (jahr < 2000 || jahr > 2500)
        return {QStringLiteral("Aktuelles Jahr falsch eingegeben")};

    if (!vorlageZu(ComboBoxVereinsart->currentText()))
        return {QStringLiteral("Bitte legen Sie die Vereinsart fest, für die Sie das Programm registrieren möchten")};
    return {};
}

void TForm_System_Registrier::CornerButtonOKClick()
{
    int jahr = 0;
    const QStringList refusal = eingabenPruefen(jahr);
    for (const QString& text : refusal)
        ui::message(text);
    if (!refusal.isEmpty())
        return;

    if (!vereinAnlegen(EditVereinsname->text(), EditVereinsnummer->text(), jahr, ComboBoxVereinsart->currentText()))
        return;
    m_k.StringAbbruchSteuerung = Token::System_Registrier_Erfolgreich;
    ui::message(QStringLiteral("Die Registrierung wurde erfolgreich durchgeführt. "));
    accept();
}

bool TForm_System_Registrier::vereinAnlegen(const QString& name, const QString& nummer, int jahr, const QString& art)
{
    TForm_DataCon* dc = &m_dc;
    const Kontextstand vorher(m_k);
    const auto keinPasswort = KeinPasswortErstellen(name, nummer);

    // Club row, removal of stale chart rows and the new chart: all of it or nothing.
    db::Transaction tx(dc->FDConnection_QORXQ);
    db::Query& q = dc->Query_VEREIN_STAMM;
    bool ok = q.active() || q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM"));
    if (!ok)
        return false;
    q.append();
    dc->Query_VEREIN_STAMMVEREINSNAME->setString(name);
    dc->Query_VEREIN_STAMMVEREINSNUMMER->setString(nummer);
    dc->Query_VEREIN_STAMMAKT_JAHR->setInteger(jahr);
    dc->Query_VEREIN_STAMMAKT_SORT->setString(Sortierungen::Standard);
    dc->Query_VEREIN_STAMMVERSION_RES->setString(QString::number(*keinPasswort));
    dc->Query_VEREIN_STAMMVERSION->setString(QString());
    if (!q.post()) {
        ui::message(QStringLiteral("Der Verein konnte nicht angelegt werden.\r\r") + q.lastError());
        q.cancel();
        ok = false;
    }
    ok = ok && q.applyUpdates(0) == 0;

    if (ok) {
        // chart rows of an earlier club of this number, every year
        dc->Query_Help.close();
        dc->Query_Help.setSQL(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE WHERE VEREINSNUMMER = :VEREINSNUMMER"));
        dc->Query_Help.setParam(QStringLiteral("VEREINSNUMMER"), nummer);
        ok = dc->Query_Help.execSQL();
    }

    if (ok) {
        if (m_k.StringBenutzerName.isEmpty())
            m_k.StringBenutzerName = benutzer::Erstregistrierung;
        m_k.StringAktVereinsNummer = nummer;
        m_k.StringAktVereinsname = name;
        m_k.IntegerAktJahr = jahr;
        m_k.IntegerAktFinKto = 0;
        m_k.StringAktSort = Sortierungen::Standard;
        wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(m_dc, m_k);
        ok = Kontenplanfuellen(art, nummer, jahr);
    }

    // A failed step has shown its reason already; a failed commit has not.
    QString grund;
    if (!ok)
        tx.rollback();
    else if (!tx.commit())
        grund = QStringLiteral("\r\r") + tx.error();
    else
        return true;

    // The caches may hold what the rollback took back: read them anew.
    vorher.zurueck(m_k);
    dc->Query_KONTENPLAN_LIVE.cancelUpdates();
    dc->Query_KONTENPLAN_LIVE.close();
    dc->Query_KONTENPLAN_LIVE.setIndexesActive(true);
    q.cancelUpdates();
    q.close();
    q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM"));
    ui::message(QStringLiteral("Der Verein wurde nicht angelegt, es wurde nichts gespeichert.") + grund);
    return false;
}

bool TForm_System_Registrier::Kontenplanfuellen(const QString& Auswahl, const QString& Vereinsnummer, int Jahr)
{
    Q_UNUSED(Vereinsnummer) // the rows take the club of the working context
    TForm_DataCon* dc = &m_dc;
    const std::optional<Vorlage> vorlage = vorlageZu(Auswahl);

    // The next key follows the highest key of the table, read in key order.
    db::Query& live = dc->Query_KONTENPLAN_LIVE;
    live.close();
    live.setIndexesActive(false);
    if (!live.open(QStringLiteral("Select * from QORXQ_KONTENPLAN_LIVE order by SCHLUESSEL"))) {
        live.setIndexesActive(true);
        return false;
    }
    live.last();
    const int letzter = live.isEmpty() ? 0 : dc->Query_KONTENPLAN_LIVESCHLUESSEL->asInteger();
    m_k.IntegerSchluesselKONTENPLAN_LIVE = std::max(letzter, 0) + 1;
    live.first();

    bool ok = true;
    if (vorlage) {
        db::Query& v = dc->Query_KONTENPLAN_Vorlage;
        v.close();
        v.setSQL(QStringLiteral("SELECT * FROM QORXQ_KONTENPLAN_VORLAGE WHERE VEREINSART = :VEREINSART "
                                "AND ANZAHL_VEREINSBERICHE = :ANZAHL"));
        v.setParam(QStringLiteral("VEREINSART"), vorlage->vereinsart);
        v.setParam(QStringLiteral("ANZAHL"), static_cast<qint64>(vorlage->bereiche));
        ok = v.open();
        const QString bereiche = QString::number(vorlage->bereiche);
        for (v.first(); ok && !v.eof(); v.next()) {
            live.append();
            dc->Query_KONTENPLAN_LIVEJAHR->setInteger(Jahr);
            dc->Query_KONTENPLAN_LIVEANZAHL_BEREICHE->setString(bereiche);
            dc->Query_KONTENPLAN_LIVEKONTONUMMER->setInteger(dc->Query_KONTENPLAN_VorlageKONTONUMMER->asInteger());
            dc->Query_KONTENPLAN_LIVEKONTENBEZEICHNUNG->setString(dc->Query_KONTENPLAN_VorlageKONTENBEZEICHNUNG->asString());
            dc->Query_KONTENPLAN_LIVEVEREINSBEREICH_LANG->setString(dc->Query_KONTENPLAN_VorlageVEREINSBEREICH_LANG->asString());
            const QString kurz = dc->Query_KONTENPLAN_VorlageVEREINSBEREICH_KURZ->asString();
            dc->Query_KONTENPLAN_LIVEVEREINSBEREICH_KURZ->setString(kurz);
            if (kurz == QLatin1String("F"))
                dc->Query_KONTENPLAN_LIVESTATUS->setString(QStringLiteral("nicht eröffnet"));
            if (!live.post()) {
                ui::message(QStringLiteral("Der Kontenplan konnte nicht angelegt werden.\r\r") + live.lastError());
                live.cancel();
                ok = false;
            }
        }
    }
    if (ok)
        ok = dc->KontenplanMitAuditSpeichern();
    else
        live.cancelUpdates();

    // The area flag belongs to the loaded year; a chart for another year leaves it alone.
    if (ok && Jahr == m_k.IntegerAktJahr)
        m_k.BooelanVierBereiche = vorlage && vorlage->bereiche == 4;
    live.setIndexesActive(true);
    return ok;
}

std::optional<int> TForm_System_Registrier::KeinPasswortErstellen(const QString& VereinsName, const QString& Vereinsnummer) const
{
    return passwort::keinPasswortWert(VereinsName, Vereinsnummer);
}
