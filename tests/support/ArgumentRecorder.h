#pragma once

#include <optional>
#include <string>

namespace tavo::test {

// A desktop program, the default for image/jpeg and for nothing else, that
// writes the one argument it is started with into a file. GLib reads its
// folders once per process, so the association is put in place before main
// (XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_DATA_DIRS point into a temporary
// folder; only the MIME database of the system is kept).
class ArgumentRecorder {
public:
    static ArgumentRecorder& Instance();

    // Forgets any argument received so far.
    void Clear() const;
    // Waits for the program to report its argument; nothing when it never came.
    std::optional<std::string> WaitForArgument() const;
    // The argument received so far, if any.
    std::optional<std::string> Received() const;

    ArgumentRecorder();
    ~ArgumentRecorder();

private:
    std::string root_;
};

} // namespace tavo::test
