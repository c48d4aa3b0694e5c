#pragma once

#include "core/base/ScopedOverride.h"

#include <optional>
#include <string>

class QWidget;

namespace tavo {

enum class FolderCreation {
    Refused, // only an existing folder can be chosen
    AfterAsking, // a typed folder that does not exist is created once the user agrees
};

// The modal folder chooser's two faces the user sees. Tests put a scripted
// chooser in its place.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // The folder the user confirmed (file system bytes), which with
    // FolderCreation::AfterAsking may not exist yet; nothing when cancelled.
    virtual std::optional<std::string> Pick(QWidget* parent, const std::string& startFolder, FolderCreation creation)
        = 0;
    // Whether the user agrees to create folder, which does not exist.
    virtual bool ConfirmCreate(QWidget* parent, const std::string& folder) = 0;
};

// Opens the chooser on startFolder, or on the process's current folder when
// startFolder cannot be entered. A chosen folder that does not exist yet is
// created with its missing parents once the user agrees; when the user does
// not, nothing is chosen. Throws AppError when the folder cannot be created.
std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& startFolder, FolderCreation creation);

class ScopedFolderChooser : public ScopedOverride<FolderChooser*> {
public:
    explicit ScopedFolderChooser(FolderChooser& chooser);
};

} // namespace tavo
