#include "bookings/Unit_Buchung_Frame_Haupt.h"

#include "core/Unit_System_Geduld.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TForm_Buchung_Frame_Haupt::TForm_Buchung_Frame_Haupt(TForm_DataCon& dc, Kontext& k, QWidget* parent)
    : QWidget(parent)
    , m_dc(dc)
    , m_k(k)
{
    setObjectName(QStringLiteral("FFrame_Buchung_Frame_Haupt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RectBase = new QWidget(this);
    RectBase->setObjectName(QStringLiteral("RectBase"));
    RectBase->setAutoFillBackground(true);
    QPalette pal = RectBase->palette();
    pal.setColor(QPalette::Window, Qt::white);
    RectBase->setPalette(pal);
    layout->addWidget(RectBase);

    auto* base = new QVBoxLayout(RectBase);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(RectBase);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    EditBeleg = edit("EditBeleg");
    EditWirtschaftlichAnteil = edit("EditWirtschaftlichAnteil");
    EditZweckAnteil = edit("EditZweckAnteil");
    EditVermoegenAnteil = edit("EditVermoegenAnteil");
    EditFestgeschrieben = edit("EditFestgeschrieben");
    EditFestgeschrieben->setVisible(false);
    for (QLineEdit* e : {EditBeleg, EditWirtschaftlichAnteil, EditZweckAnteil, EditVermoegenAnteil})
        e->setVisible(false);
    TextStatus1 = ui::plainLabel(QString(), RectBase, QStringLiteral("TextStatus1"));
    base->addWidget(TextStatus1);
    StringGridBuch = new QTableView(RectBase);
    StringGridBuch->setObjectName(QStringLiteral("StringGridBuch"));
    base->addWidget(StringGridBuch, 1, Qt::AlignHCenter);
}

void TForm_Buchung_Frame_Haupt::PrepareScreen() {}
void TForm_Buchung_Frame_Haupt::DisconnectFields() {}
void TForm_Buchung_Frame_Haupt::ConnectFields() {}

void TForm_Buchung_Frame_Haupt::FinanzkontoWechseln()
{
    if (Form_System_Geduld)
        Form_System_Geduld->close();
}

void TForm_Buchung_Frame_Haupt::Button_FinKtoWechselClick(QObject*)
{
    if (Finanzkontoschleife)
        Finanzkontoschleife();
    FinanzkontoWechseln();
}

void TForm_Buchung_Frame_Haupt::BindSourceDB_BuchungenAktiv(bool) {}
