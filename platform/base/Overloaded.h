#pragma once

// The handlers of a std::visit, one for each alternative of the variant. An alternative takes
// only a handler of exactly its type (a qint64 never lands in the handler for double), so a
// variant whose alternatives are reordered still means the same, and one that gains an
// alternative no handler takes no longer compiles.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
    template <class T> void operator()(const T&) const = delete;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;
