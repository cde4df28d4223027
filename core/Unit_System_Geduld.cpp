/*
 * Each Geduldsarbeit counts itself as running, disables its window and shows the global
 * please-wait window while it lives. weiter() yields to the event loop at most every 100 ms and
 * reports the shared stop flag, which nothing here ever clears.
 */
#include "core/Unit_System_Geduld.h"

#include "platform/ui/Widgets.h"

#include <QApplication>

TForm_System_Geduld* Form_System_Geduld = nullptr;

TForm_System_Geduld::TForm_System_Geduld(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_System_Geduld"));
    ui::hinweisfenster(this, 597, 92, QStringLiteral("Die Verarbeitung läuft, bitte haben Sie Geduld..."),
                       QStringLiteral("TextGeduld"), Qt::AlignLeft);
}

void TForm_System_Geduld::zeigen()
{
    ui::zentrieren(this, parentWidget() ? parentWidget()->window() : nullptr);
    show();
    raise();
    QApplication::processEvents();
}

void geduldZeigen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->zeigen();
}

void geduldSchliessen()
{
    if (Form_System_Geduld)
        Form_System_Geduld->close();
}

namespace {

int g_laufend = 0;
bool g_abbrechen = false;

} // namespace

Geduldsarbeit::Geduldsarbeit(QWidget* gesperrt)
    : m_gesperrt(gesperrt)
{
    ++g_laufend;
    if (m_gesperrt) {
        // The earlier state is kept, so nested work on one window restores it correctly: the inner
        // one restores false, the outer one true.
        m_warAktiv = m_gesperrt->isEnabled();
        m_gesperrt->setEnabled(false);
    }
    geduldZeigen();
    m_seit.start();
}

Geduldsarbeit::~Geduldsarbeit()
{
    geduldSchliessen();
    // If the window was deleted meanwhile, the QPointer is null and restoring is skipped.
    if (m_gesperrt)
        m_gesperrt->setEnabled(m_warAktiv);
    --g_laufend;
}

bool Geduldsarbeit::weiter()
{
    if (beiFrage)
        beiFrage();
    // Once stopping is asked, no more events are let through.
    if (!g_abbrechen && m_seit.elapsed() >= 100) {
        QCoreApplication::processEvents();
        m_seit.restart();
    }
    return !g_abbrechen;
}

bool Geduldsarbeit::abgebrochen() const { return g_abbrechen; }

std::function<bool()> Geduldsarbeit::frage()
{
    return [this] { return weiter(); };
}

bool geduldsarbeitAbgebrochen() { return g_abbrechen; }

bool geduldsarbeitAbbrechen()
{
    // The flag is set even when no work runs, so later work stops at its first weiter().
    g_abbrechen = true;
    return g_laufend > 0;
}
