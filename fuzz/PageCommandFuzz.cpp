// The page commands a click sends. Any address parses; a label's view and
// box commands, as the page sends them, give back its name whatever bytes
// it holds, and the action the command asks for, which no name can change.
// The input is split at "\xff\xfe" into an address, a name and a size.
#include "FuzzSupport.h"

#include "core/base/SizeText.h"
#include "core/page/PageCommand.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 3);
    const PageCommand any = ParsePageCommand(parts[0]);
    if (any.action == PageAction::None)
        fuzz::Check(any.name.empty(), "no command names nothing");

    const std::string& name = parts[1];
    // No file has an empty name.
    if (name.empty())
        return 0;
    std::int32_t fileSize = 0;
    std::memcpy(&fileSize, parts[2].data(), std::min(parts[2].size(), sizeof fileSize));
    // The label as a thumbnail's cell writes it.
    const std::string label = name + "  (" + SizeText(fileSize, 10) + ")";
    const std::string view = ViewCommandAddress(label);
    const PageCommand viewed = ParsePageCommand(view);
    fuzz::Check(viewed.action == PageAction::View, "a label's view command views");
    fuzz::Check(viewed.name == name, "a label's view command gives back its name");

    const std::string ending = "','view');";
    const std::string stem = view.substr(0, view.size() - ending.size());
    const struct {
        const char* ending;
        PageAction action;
    } boxes[] = { { "','selected','true');", PageAction::Add }, { "','selected','false');", PageAction::Remove },
        { "','selected','maybe');", PageAction::Invalid } };
    for (const auto& box : boxes) {
        const PageCommand command = ParsePageCommand(stem + box.ending);
        fuzz::Check(command.action == box.action, "a box command asks for its state");
        fuzz::Check(command.name == name, "a box command gives back its name");
    }
    return 0;
}
