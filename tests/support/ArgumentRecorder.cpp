/*
 * Builds a private set of desktop folders in which a small shell script is the default program for
 * JPEG files, then reads back what that script was started with. The constructor writes the files
 * and points the environment at them; afterwards Clear, the launch and WaitForArgument follow in
 * that order, sharing one file named received.
 */
#include "support/ArgumentRecorder.h"

#include "support/Wait.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace tavo::test {

namespace {

void Write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Made during static initialisation, before anything in the process asks
// GLib for its folders.
const ArgumentRecorder& early = ArgumentRecorder::Instance();

} // namespace

ArgumentRecorder& ArgumentRecorder::Instance()
{
    static ArgumentRecorder recorder;
    return recorder;
}

ArgumentRecorder::ArgumentRecorder()
{
    std::string pattern = "/tmp/tavo-programs-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    namespace fs = std::filesystem;
    fs::create_directories(root_ + "/data/applications");
    fs::create_directories(root_ + "/config");
    fs::create_directories(root_ + "/system");
    fs::create_directory_symlink("/usr/share/mime", root_ + "/system/mime");

    const std::string program = root_ + "/record-argument";
    // The script writes to received.part and then renames it, so a reader polling for received
    // does not find it half written. printf '%s' adds no newline, which keeps the argument's bytes
    // exact.
    Write(program,
        "#!/bin/sh\nprintf '%s' \"$1\" > '" + root_ + "/received.part' && mv '" + root_ + "/received.part' '" + root_
            + "/received'\n");
    chmod(program.c_str(), 0755);
    Write(root_ + "/data/applications/tavo-argument-recorder.desktop",
        "[Desktop Entry]\nType=Application\nName=Argument recorder\nExec=" + program
            + " %f\nMimeType=image/jpeg;\nNoDisplay=true\n");
    Write(root_ + "/config/mimeapps.list", "[Default Applications]\nimage/jpeg=tavo-argument-recorder.desktop\n");

    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ + "/system").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ + "/system").c_str(), 1);
}

ArgumentRecorder::~ArgumentRecorder()
{
    // With an error code given, a failed cleanup does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

// Without this, WaitForArgument would return the previous launch's argument at once.
void ArgumentRecorder::Clear() const
{
    std::remove((root_ + "/received").c_str());
}

// A missing file means the program has not reported; an empty string means it ran with an empty
// argument or none.
std::optional<std::string> ArgumentRecorder::Received() const
{
    std::ifstream in(root_ + "/received", std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> ArgumentRecorder::WaitForArgument() const
{
    WaitFor([this] { return Received().has_value(); });
    return Received();
}

} // namespace tavo::test
