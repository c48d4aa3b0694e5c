#pragma once

#include <optional>
#include <string>

class QWidget;

namespace tavo {

// The modal folder chooser. Tests put a scripted chooser in its place.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // The folder the user chose (file system bytes), or nothing when cancelled.
    virtual std::optional<std::string> Choose(QWidget* parent, const std::string& startFolder) = 0;
};

std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& startFolder);

class ScopedFolderChooser {
public:
    explicit ScopedFolderChooser(FolderChooser& chooser);
    ~ScopedFolderChooser();
    ScopedFolderChooser(const ScopedFolderChooser&) = delete;
    ScopedFolderChooser& operator=(const ScopedFolderChooser&) = delete;

private:
    FolderChooser* previous_;
};

} // namespace tavo
