// The boundary between Qt's slots and the database layer's exceptions.
#pragma once

#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"

#include <QObject>
#include <utility>

// Qt lets no exception unwind through its own frames. Domain code reached from a signal runs
// through here: a db::Error becomes the German message, and the slot returns.
namespace ui {

// "Bei der Verarbeitung ist ein Fehler aufgetreten, …" with the reason.
QString abbruchText(const QString& grund);

// Runs work; false after a db::Error, which has then been shown.
template <class F>
bool ohneAusnahme(F&& arbeit)
{
    try {
        std::forward<F>(arbeit)();
        return true;
    } catch (const db::Error& e) {
        message(abbruchText(e.message()));
        return false;
    }
}

// QObject::connect whose slot runs through ohneAusnahme.
template <class Sender, class Signal, class Slot>
QMetaObject::Connection verbinden(const Sender* sender, Signal signal, const QObject* context, Slot slot)
{
    return QObject::connect(sender, signal, context, [slot = std::move(slot)](auto&&... args) mutable {
        ohneAusnahme([&] { slot(std::forward<decltype(args)>(args)...); });
    });
}

} // namespace ui
