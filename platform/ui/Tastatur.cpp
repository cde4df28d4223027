#include "platform/ui/Tastatur.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace ui {
namespace {

const char* const kHauptknopf = "qorHauptknopf";

// The program's own windows and dialogs, not its pop-ups, tooltips or splash.
bool istFenster(const QWidget* w)
{
    const Qt::WindowType art = w->windowType();
    return w->isWindow() && (art == Qt::Window || art == Qt::Dialog || art == Qt::Tool || art == Qt::Sheet);
}

// A list, a grid or a page view shows the keyboard focus on its frame, as a field does; the
// style draws it only on the current cell, inside the selection's colour, where nobody sees it.
class Fokusstil : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        QProxyStyle::drawPrimitive(pe, o, p, w);
        if (pe != PE_Frame || !(o->state & State_HasFocus) || !qobject_cast<const QAbstractScrollArea*>(w))
            return;
        // the colour of a field's focus frame, also where a grid marks its rows in a colour of its own
        QColor farbe = QApplication::palette().color(QPalette::Highlight).darker(125);
        if (farbe.value() > 160)
            farbe.setHsl(farbe.hue(), farbe.saturation(), 160);
        p->save();
        p->setPen(farbe);
        p->setBrush(Qt::NoBrush);
        p->drawRect(o->rect.adjusted(0, 0, -1, -1));
        p->restore();
    }
};

class Tastatur : public QObject {
public:
    explicit Tastatur(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("qorTastatur"));
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::KeyPress:
            return taste(w, static_cast<QKeyEvent*>(e));
        case QEvent::FocusIn:
            // Qt shows the frame only after a Tab; the user is to see it whatever moved the focus.
            if (QWidget* f = w->window(); !f->testAttribute(Qt::WA_KeyboardFocusChange))
                f->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        case QEvent::WindowActivate:
            if (istFenster(w)) {
                m_folge.removeIf([w](const QPointer<QWidget>& f) { return f.isNull() || f == w; });
                m_folge.append(w);
            }
            break;
        case QEvent::Hide:
            if (!e->spontaneous() && istFenster(w))
                geschlossen(w);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool taste(QWidget* w, QKeyEvent* k)
    {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The key goes to the window's focus widget first, then to its parents up to the window;
        // the window sees it only when no control took it.
        QAbstractButton* knopf = nullptr;
        if (w == w->window()->focusWidget() && (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)))
            knopf = static_cast<QAbstractButton*>(w);
        else if (istFenster(w))
            knopf = hauptknopfVon(w);
        if (!knopf || !knopf->isEnabled())
            return false;
        // a held key presses once: the next window must not get the repeats
        if (!k->isAutoRepeat())
            knopf->click();
        return true;
    }

    // Without a window manager nobody hands the keyboard back when a window closes: the window
    // below stays inactive, and its focused control neither has the focus nor shows it. The
    // keyboard goes back to the window that was active before, when the closed one had it.
    void geschlossen(QWidget* w)
    {
        const bool hatteTastatur = !m_folge.isEmpty() && m_folge.last() == w;
        m_folge.removeAll(w);
        if (!hatteTastatur)
            return;
        QTimer::singleShot(0, this, [this] {
            if (const QWidget* aktiv = QApplication::activeWindow(); aktiv && aktiv->isVisible())
                return;
            QWidget* ziel = QApplication::activeModalWidget();
            for (qsizetype i = m_folge.size() - 1; !ziel && i >= 0; --i)
                if (m_folge[i] && m_folge[i]->isVisible())
                    ziel = m_folge[i];
            if (ziel)
                ziel->activateWindow();
        });
    }

    // The windows in the order they last got the keyboard, the latest last.
    QList<QPointer<QWidget>> m_folge;
};

} // namespace

void tastaturEinrichten()
{
    if (!qApp || qApp->findChild<QObject*>(QStringLiteral("qorTastatur"), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new Tastatur(qApp));
    if (QStyle* stil = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new Fokusstil(stil));
}

void hauptknopf(QAbstractButton* b)
{
    b->setProperty(kHauptknopf, true);
    // Qt's own default button would be drawn as if it had the focus
    if (auto* p = qobject_cast<QPushButton*>(b)) {
        p->setDefault(false);
        p->setAutoDefault(false);
    }
}

QAbstractButton* hauptknopfVon(const QWidget* w)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->property(kHauptknopf).toBool() && b->isVisible() && b->isEnabled() && b->window() == w)
            return b;
    return nullptr;
}

FokusZurueck::FokusZurueck()
    : m_fokus(QApplication::focusWidget())
{
}

FokusZurueck::~FokusZurueck()
{
    // In a window that is not active yet (a dialog has just closed) the control gets the focus
    // when the window gets the keyboard back.
    if (m_fokus && m_fokus->isVisible() && m_fokus->isEnabled() && m_fokus->window()->focusWidget() != m_fokus)
        m_fokus->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
