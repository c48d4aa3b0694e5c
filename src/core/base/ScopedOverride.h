#pragma once

#include <utility>

namespace tavo {

// Puts a value in place of one of the program's own for as long as it lives,
// then the one before back: how tests put a recorder, a scripted chooser or a
// file of their own where the program's stand. Nested ones undo in turn.
template <typename T> class ScopedOverride {
public:
    ScopedOverride(T& place, T value)
        : place_(place)
        , previous_(std::exchange(place, std::move(value)))
    {
    }
    ~ScopedOverride() { place_ = std::move(previous_); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    T& place_;
    T previous_;
};

} // namespace tavo
