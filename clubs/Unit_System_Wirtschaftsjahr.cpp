#include "clubs/Unit_System_Wirtschaftsjahr.h"

#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "core/Wirtschaftsjahr.h"
#include "platform/base/Formate.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_System_Wirtschaftsjahr* Form_System_Wirtschaftsjahr = nullptr;

TForm_System_Wirtschaftsjahr::TForm_System_Wirtschaftsjahr(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QDialog(parent)
    , m_dc(dc)
    , m_k(k)
{
    const ui::DialogFrame frame = ui::dialogFrame(this, QStringLiteral("Form_System_Wirtschaftsjahr"), QSize(639, 275), QMargins(40, 40, 40, 30), 8);
    auto* row = frame.row;
    auto* left = frame.left;
    auto* col = frame.column;
    QLabel* label = ui::plainLabel(QStringLiteral("Monat in dem das abweichende Wirtschaftsjahr beginnt"), left,
                                   QStringLiteral("TextMonat"));
    label->setWordWrap(true);
    col->addWidget(label);
    ComboBoxVereinsartJahr = new QComboBox(left);
    ComboBoxVereinsartJahr->setObjectName(QStringLiteral("ComboBoxVereinsartJahr"));
    ComboBoxVereinsartJahr->addItems(wirtschaftsjahr::monatsnamen());
    ComboBoxVereinsartJahr->addItem(QString());
    ComboBoxVereinsartJahr->setCurrentIndex(0);
    ComboBoxVereinsartJahr->setFixedWidth(272);
    col->addWidget(ComboBoxVereinsartJahr);
    col->addStretch(1);
    CornerButtonOK = ui::cornerButton(QStringLiteral("OK"), QStringLiteral("CornerButtonOK"), left, 272);
    CornerButtonAbbrechen = ui::cornerButton(QStringLiteral("Abbrechen"), QStringLiteral("CornerButtonAbbrechen"), left, 272);
    col->addWidget(CornerButtonOK);
    col->addWidget(CornerButtonAbbrechen);
    row->addWidget(left, 1);

    auto* panel = new ui::HelpPanel(
        QStringLiteral("Einrichtung eines abweichenden Wirtschaftsjahres"),
        {QStringLiteral("Mit Hilfe dieser Funktion kann ein vom Kalenderjahr abweichendes Wirtschaftsjahr eingestellt werden."),
         QStringLiteral("Bitte wählen Sie auf der linken Seite aus, in welchem Monat das abweichende Wirtschaftsjahr beginnen "
                        "soll. Wenn Sie den Monat Januar auswählen, entspricht das Kalenderjahr dem Wirtschaftsjahr (kein "
                        "abweichendes Wirtschaftsjahr)."),
         QStringLiteral("Hinweis: Bitte klären Sie gegebenenfalls, ob Ihr Finanzamt ein vom Kalenderjahr abweichendes "
                        "Wirtschaftsjahr akzeptiert.")},
        275, this);
    row->addWidget(panel);

    connect(CornerButtonOK, &QPushButton::clicked, this, &TForm_System_Wirtschaftsjahr::CornerButtonOKClick);
    connect(CornerButtonAbbrechen, &QPushButton::clicked, this, &TForm_System_Wirtschaftsjahr::CornerButtonAbbrechenClick);
}

void TForm_System_Wirtschaftsjahr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormCreate();
}

void TForm_System_Wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen() { wirtschaftsjahr::JahresAnfang_JahresEnde_Setzen(m_dc, m_k); }

bool TForm_System_Wirtschaftsjahr::Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(const QString& StringMonat)
{
    return wirtschaftsjahr::Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(m_dc, m_k, StringMonat);
}

QDate TForm_System_Wirtschaftsjahr::DatumErmittlen(const QString& StringTag, const QString& StringMonat) const
{
    return wirtschaftsjahr::DatumErmittlen(m_k, StringTag, StringMonat);
}

static void ladeBuchungenDesJahres(TForm_DataCon& dc, const Kontext& k, const QString& bedingung)
{
    db::Query& q = dc.Query_BUCHUNGEN;
    q.close();
    q.setSQL(QStringLiteral("SELECT * FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :VEREINSNUMMER AND JAHR = :JAHR")
             + bedingung + QStringLiteral(" ORDER BY SCHLUESSEL"));
    q.setParam(QStringLiteral("VEREINSNUMMER"), k.StringAktVereinsNummer);
    q.setParam(QStringLiteral("JAHR"), qint64(k.IntegerAktJahr));
    q.open();
    q.first();
}

bool TForm_System_Wirtschaftsjahr::Jahr_in_Buchungshistorie_anpassen()
{
    const bool indexes = m_dc.Query_BUCHUNGEN.indexesActive();
    m_dc.Query_BUCHUNGEN.setIndexesActive(false);
    ladeBuchungenDesJahres(m_dc, m_k, QString());
    db::Query& q = m_dc.Query_BUCHUNGEN;
    for (q.first(); !q.eof(); q.next()) {
        const QDate alt = m_dc.Query_BUCHUNGENDATUM->asDate();
        QDate neu;
        if (m_dc.Query_BUCHUNGENGEGENKONTONUMMER->asInteger() == 999)
            neu = m_k.WirtschaftsJahresbegin;
        else
            neu = DatumErmittlen(QString::number(alt.day()), QString::number(alt.month()));
        if (neu == alt)
            continue;
        q.edit();
        m_dc.Query_BUCHUNGENDATUM->setDate(neu);
        q.post();
    }
    const bool ok = q.applyUpdates(0) == 0;
    q.close();
    m_dc.Query_BUCHUNGEN.setIndexesActive(indexes);
    return ok;
}

QString TForm_System_Wirtschaftsjahr::pruefeAenderung(const QString& monat)
{
    ladeBuchungenDesJahres(m_dc, m_k, QStringLiteral(" AND FESTGESCHRIEBEN_VON IS NOT NULL AND FESTGESCHRIEBEN_VON <> ''"));
    const bool gesperrt = !m_dc.Query_BUCHUNGEN.isEmpty();
    m_dc.Query_BUCHUNGEN.close();
    if (gesperrt)
        return QStringLiteral(
            "Eine Änderung des Wirtschaftsjahres kann nicht mehr durchgeführt werden, da im aufgerufenen Jahr bereits "
            "festgeschriebene Buchungen vorhanden sind.\r\rSofern Sie das Wirtschaftsjahr dennoch ändern möchten, müssen Sie "
            "das Buchungsjahr löschen, danach können Sie es neu anlegen, anschließend das Wirtschaftsjahr abändern und dann "
            "mit den Buchungen, basierend auf dem abweichenden Wirtschaftsjahr, beginnen.");

    // A day that the new fiscal year does not have (29 February) would leave a booking
    // without a valid date.
    const auto g = wirtschaftsjahr::grenzen(monat.isEmpty() ? QStringLiteral("Januar") : monat, m_k.IntegerAktJahr);
    if (!g)
        return QString();
    ladeBuchungenDesJahres(m_dc, m_k, QStringLiteral(" AND (GEGENKONTONUMMER IS NULL OR GEGENKONTONUMMER <> 999)"));
    db::Query& q = m_dc.Query_BUCHUNGEN;
    QString fehler;
    for (q.first(); !q.eof() && fehler.isEmpty(); q.next()) {
        const QDate d = m_dc.Query_BUCHUNGENDATUM->asDate();
        if (wirtschaftsjahr::datumErmitteln(QString::number(d.day()), QString::number(d.month()), g->beginn, m_k.IntegerAktJahr)
            == wirtschaftsjahr::ungueltig()) {
            fehler = QStringLiteral(
                         "Eine Änderung des Wirtschaftsjahres kann nicht durchgeführt werden, da die Buchung mit der "
                         "Belegnummer %1 vom %2 im neuen Wirtschaftsjahr kein gültiges Datum hätte.\r\rBitte ändern Sie "
                         "zuerst das Datum dieser Buchung.")
                         .arg(m_dc.Query_BUCHUNGENBELEGNUMMER->asInteger())
                         .arg(formats::formatDate(d));
        }
    }
    q.close();
    return fehler;
}

void TForm_System_Wirtschaftsjahr::FormCreate()
{
    const int i = ComboBoxVereinsartJahr->findText(m_k.StringWirtschaftsJahrMonat, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        ComboBoxVereinsartJahr->setCurrentIndex(i);
}

void TForm_System_Wirtschaftsjahr::CornerButtonOKClick()
{
    const QString monat = ComboBoxVereinsartJahr->currentText();
    const QString refusal = pruefeAenderung(monat);
    if (!refusal.isEmpty()) {
        ui::message(refusal);
        accept();
        return;
    }
    bool ok;
    {
        // month, bounds and re-dating together or not at all
        db::Transaction tx(m_dc.FDConnection_QORXQ);
        ok = Wirtschaftsjahr_in_Kontenplan_Live_Schreiben(monat);
        if (ok) {
            JahresAnfang_JahresEnde_Setzen();
            ok = Jahr_in_Buchungshistorie_anpassen();
        }
        ok = ok && tx.commit();
    }
    if (ok) {
        ui::message(QStringLiteral("Das Wirtschaftsjahr wurde erfolgreich geändert. \r\rAchtung: Die Daten der einzelnen "
                                   "Buchungen wurden entsprechend angepasst (z.B. das Datum in der Eröffnungsbuchungen)."));
    } else {
        // what was written is rolled back: the context follows the stored month again
        JahresAnfang_JahresEnde_Setzen();
    }
    accept();
}

void TForm_System_Wirtschaftsjahr::CornerButtonAbbrechenClick() { reject(); }
