// Test support: finds texts that are cut off in a shown window.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

// Whether the texts of a shown window fit the room they are given.
namespace textplatz {

// Whether the label's whole text fits its rectangle, as the label lays it out.
inline bool passt(const QLabel* l)
{
    const QRect r = l->contentsRect();
    const QFontMetrics fm(l->font());
    if (l->wordWrap())
        return fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, l->text()).height() <= r.height();
    const QSize noetig = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, l->text()).size();
    return noetig.width() <= r.width() && noetig.height() <= r.height();
}

// Whether the edit shows its whole text as it lays it out: with the cursor at the end, the
// start of the text has not scrolled out of view.
inline bool zeigtGanz(QLineEdit* e)
{
    if (e->text().isEmpty())
        return true;
    // the cursor is moved only to look; nothing that follows it may notice
    const QSignalBlocker still(e);
    const int vorher = e->cursorPosition();
    const auto cursorX = [e](int position) {
        e->setCursorPosition(position);
        e->repaint(); // the edit scrolls to its cursor when it is painted
        return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int anfang = cursorX(0);
    const int ende = cursorX(int(e->text().size()));
    cursorX(vorher);
    return ende - anfang >= QFontMetrics(e->font()).horizontalAdvance(e->text()) - 1 && ende < e->width();
}

// The visible labels, edits, check boxes and radio buttons of the window whose text is cut (an
// edit may show a text it does not hold whole in its tooltip) or that reach outside the window.
inline QStringList abgeschnitten(QWidget* fenster)
{
    QStringList namen;
    const auto ausserhalb = [fenster](const QWidget* w) {
        return !fenster->rect().contains(QRect(w->mapTo(fenster, QPoint(0, 0)), w->size()));
    };
    for (const QLabel* l : fenster->findChildren<QLabel*>()) {
        // a tooltip is a window of its own
        if (l->window() == fenster->window() && l->isVisibleTo(fenster) && !l->text().isEmpty() && (!passt(l) || ausserhalb(l)))
            namen << l->objectName() + QStringLiteral(": ") + l->text().left(40);
    }
    for (QLineEdit* e : fenster->findChildren<QLineEdit*>()) {
        if (e->isVisibleTo(fenster) && ((!zeigtGanz(e) && e->toolTip() != e->text()) || ausserhalb(e)))
            namen << e->objectName() + QStringLiteral(": ") + e->text().left(40);
    }
    for (const QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        const bool schalter = qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b);
        if (schalter && b->isVisibleTo(fenster) && (b->sizeHint().width() > b->width() || ausserhalb(b)))
            namen << b->objectName() + QStringLiteral(": ") + b->text().left(40);
    }
    return namen;
}

} // namespace textplatz
