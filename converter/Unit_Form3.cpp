#include "converter/Unit_Form3.h"

#include "converter/Unit_Form1.h"
#include "platform/ui_db/Grenze.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

TForm3* Form3 = nullptr;

TForm3::TForm3(const QString& StringUebergabeDatei, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_uebergabe(StringUebergabeDatei)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("QOR Kassenlotse Datenkonvertierung"));
    setFixedSize(376, 260);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    Umgebung = konvertierung::standardumgebung();
    Umgebung.vereinsdialog = []() -> std::optional<konvertierung::Vereinsangaben> {
        if (!Form1 || Form1->exec() != QDialog::Accepted || !Form1->BooleanKorrekt)
            return std::nullopt;
        return konvertierung::Vereinsangaben{Form1->MaskEdit1->text(), Form1->Edit1->text()};
    };
}

void TForm3::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The run starts once the window is on the screen, so that its progress can be seen.
    if (!m_gelaufen) {
        m_gelaufen = true;
        QTimer::singleShot(0, this, [this] { ui::ohneAusnahme([this] { FormActivate(); }); });
    }
}

void TForm3::FormActivate()
{
    // The window closes after the run whatever happens in it, so that the program ends; a run
    // that does not come back ends with a code of its own.
    const auto schliessen = qScopeGuard([this] { close(); });
    m_exitCode = konvertierung::kLaufAbgebrochen;
    m_exitCode = konvertierung::Konvertierungslauf(m_uebergabe, Umgebung, &Lauf);
}
