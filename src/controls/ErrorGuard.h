#pragma once

#include <utility>

namespace tavo {

// Shows the exception being handled as the application's error report: its
// text with the full-stop rule, the error icon, OK. Call only from a catch.
void ReportCurrentException() noexcept;

// Runs one event handler. An exception leaving it is reported and the rest
// of the handler is skipped; none ever reaches Qt's event loop.
template <class Handler> void Guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportCurrentException();
    }
}

// A slot for connect() that runs handler inside the guard.
template <class Handler> auto GuardedSlot(Handler handler)
{
    return [handler = std::move(handler)](
               auto&&... args) { Guarded([&] { handler(std::forward<decltype(args)>(args)...); }); };
}

} // namespace tavo
