// Reaches a window's control by its object name, as the tests do for the controls a window
// keeps to itself.
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

// A missing control throws, which fails the test that asked for it rather than crashing the run.
template <class T>
T* kind(const QObject* eltern, const char* name)
{
    T* k = eltern->findChild<T*>(QString::fromLatin1(name));
    if (!k)
        throw std::logic_error(std::string("no control named ") + name + " of the expected type");
    return k;
}
