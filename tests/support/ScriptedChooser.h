#pragma once

#include "controls/FolderChooser.h"

#include <optional>
#include <string>
#include <vector>

namespace tavo::test {

// Stands in for the folder chooser while it lives: answers as a user would
// and remembers where it opened and what it was asked.
class ScriptedChooser final : public FolderChooser {
public:
    std::optional<std::string> Pick(QWidget*, const std::string& startFolder, FolderCreation creation) override
    {
        starts.push_back(startFolder);
        creations.push_back(creation);
        return answer;
    }
    bool ConfirmCreate(QWidget*, const std::string& folder) override
    {
        questions.push_back(folder);
        return agree;
    }

    std::optional<std::string> answer;
    bool agree = false;
    std::vector<std::string> starts;
    std::vector<FolderCreation> creations;
    std::vector<std::string> questions;

private:
    ScopedFolderChooser scope_ { *this };
};

} // namespace tavo::test
