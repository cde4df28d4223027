// What a widget test reads off the screen: the focused widget and the colours at a widget's edge.
#pragma once

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QWidget>

inline QWidget* fokus() { return QApplication::focusWidget(); }

// Colours of the pixels on the line one pixel inside the widget's edge.
inline QSet<QRgb> randfarben(QWidget* w)
{
    const QImage bild = w->grab().toImage();
    QSet<QRgb> farben;
    for (int x = 1; x < bild.width() - 1; ++x)
        farben << bild.pixel(x, 1) << bild.pixel(x, bild.height() - 2);
    return farben;
}
