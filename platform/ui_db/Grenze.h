// The boundary between Qt's slots and the database layer's exceptions.
#pragma once

#include "platform/db/Error.h"
#include "platform/ui/Meldungen.h"

#include <QObject>
#include <functional>
#include <type_traits>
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

namespace detail {

// Calls the slot with as many of the signal's arguments as it takes: a member function on
// its context, anything else directly.
template <class Args>
struct Grenzslot;

template <class... Args>
struct Grenzslot<QtPrivate::List<Args...>> {
    template <class Context, class Slot>
    static auto machen(Context* context, Slot slot)
    {
        return [context, slot = std::move(slot)](Args... args) mutable {
            ohneAusnahme([&] {
                if constexpr (std::is_member_function_pointer_v<Slot>)
                    std::invoke(slot, context, args...);
                else
                    std::invoke(slot, args...);
            });
        };
    }
};

template <class Signal, class Slot>
constexpr int slotArgumentCount()
{
    using SignalArgs = typename QtPrivate::FunctionPointer<Signal>::Arguments;
    if constexpr (QtPrivate::FunctionPointer<Slot>::ArgumentCount >= 0)
        return QtPrivate::FunctionPointer<Slot>::ArgumentCount;
    else
        return QtPrivate::ComputeFunctorArgumentCount<Slot, SignalArgs>::Value;
}

} // namespace detail

// QObject::connect whose slot runs through ohneAusnahme. The slot is a member function of
// context or a functor; it takes the leading arguments of the signal, as with connect.
template <class Sender, class Signal, class Context, class Slot>
QMetaObject::Connection verbinden(const Sender* sender, Signal signal, Context* context, Slot slot)
{
    using SignalArgs = typename QtPrivate::FunctionPointer<Signal>::Arguments;
    constexpr int anzahl = detail::slotArgumentCount<Signal, Slot>();
    static_assert(anzahl >= 0, "the slot does not take the signal's arguments");
    using SlotArgs = typename QtPrivate::List_Left<SignalArgs, anzahl>::Value;
    return QObject::connect(sender, signal, context, detail::Grenzslot<SlotArgs>::machen(context, std::move(slot)));
}

} // namespace ui
