// Test support: finds texts that are cut off in a shown window.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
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

// The visible labels, check boxes and radio buttons of the window whose text is cut or that
// reach outside the window.
inline QStringList abgeschnitten(QWidget* fenster)
{
    QStringList namen;
    const auto ausserhalb = [fenster](const QWidget* w) {
        return !fenster->rect().contains(QRect(w->mapTo(fenster, QPoint(0, 0)), w->size()));
    };
    for (const QLabel* l : fenster->findChildren<QLabel*>()) {
        if (l->isVisibleTo(fenster) && !l->text().isEmpty() && (!passt(l) || ausserhalb(l)))
            namen << l->objectName() + QStringLiteral(": ") + l->text().left(40);
    }
    for (const QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        const bool schalter = qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b);
        if (schalter && b->isVisibleTo(fenster) && (b->sizeHint().width() > b->width() || ausserhalb(b)))
            namen << b->objectName() + QStringLiteral(": ") + b->text().left(40);
    }
    return namen;
}

} // namespace textplatz
