#pragma once

#include "core/settings/WindowPlace.h"

#include <string>

class QSplitter;
class QWidget;

namespace tavo {

class IniFile;

// Where a window opens and what of its place is kept at close: read from the
// settings file at start, written back into that file at close.
class WindowPlaceKeeper {
public:
    // settingsPath: the file the place is read from and kept in.
    explicit WindowPlaceKeeper(std::string settingsPath);

    const std::string& SettingsPath() const { return settingsPath_; }

    // Puts the created window (QWidget::create) where settingsFile, read
    // from SettingsPath, has it, fitted with its frame and least size into
    // the screen it opens on, then maximised if it was; splitter's left part
    // gets the width remembered, or designedLeftPanel.
    void Apply(QWidget& window, QSplitter& splitter, const IniFile& settingsFile, int designedLeftPanel);
    // Writes the window's place now into the settings file, only the keys
    // whose text changed; a failure is one line on standard error.
    void Keep(const QWidget& window, const QSplitter& splitter) const;

private:
    std::string settingsPath_;
    StoredWindowPlace stored_;
};

} // namespace tavo
