// The command line: any arguments parse to one of its answers; a path
// written as a file:// URI (percent-encoded, with an empty host or
// "localhost") gives back the path's bytes; a URI of another host is
// refused. The input is split at "\xff\xfe" into a host, a path and up to
// three arguments.
#include "FuzzSupport.h"

#include "core/base/AppError.h"
#include "core/page/PictureAddress.h"
#include "core/start/CommandLine.h"

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return folded(x) == folded(y); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 5);
    const std::string& host = parts[0];
    const std::string path = "/" + parts[1];

    std::vector<std::string> arguments { "TAVOPhoto" };
    for (std::size_t i = 2; i < parts.size(); ++i)
        if (!parts[i].empty())
            arguments.push_back(parts[i]);
    const CommandLine command = ParseCommandLine(arguments);
    fuzz::Check((command.action == CommandLine::Action::BadUsage) == !command.error.empty(),
        "bad usage, and only bad usage, says why");

    // A host name as a URI holds it: no '/', '?' or '#'.
    if (host.find_first_of("/?#") != std::string::npos)
        return 0;
    const std::string uri = "file://" + host + PercentEncodedPath(path);
    const bool local = host.empty() || SameNoCase(host, "localhost");
    try {
        const std::string given = PathFromArgument(uri);
        fuzz::Check(local, "a URI of another host is refused");
        fuzz::Check(given == path, "a local file URI gives back its path");
    } catch (const AppError&) {
        fuzz::Check(!local, "a local file URI is taken");
    }
    return 0;
}
