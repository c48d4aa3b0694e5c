#pragma once

#include <stdexcept>
#include <string>

namespace tavo {

// A failure whose text (UTF-8) is meant for the user; the error guard shows it.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tavo
