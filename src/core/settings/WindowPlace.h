#pragma once

#include <QRect>
#include <array>
#include <string>

namespace tavo {

class IniFile;

// Where the main window stood when it last closed: its restored (not
// maximised) client area, whether it was maximised, and the width of the
// left panel. It lives in a section of its own of the settings file, apart
// from the settings the dialog edits.
struct WindowPlace {
    QRect restored;
    bool maximised = true;
    int leftPanel = 0;

    bool operator==(const WindowPlace& other) const
    {
        return restored == other.restored && maximised == other.maximised && leftPanel == other.leftPanel;
    }
};

// The place as read, and each key's text as it stood in the file: a save
// writes only the keys whose text it changes.
struct StoredWindowPlace {
    WindowPlace place;
    std::array<std::string, 6> texts;
};

// Reads the window's section. A value that is missing, negative, larger than
// any window can be (QWIDGETSIZE_MAX) or no whole number leaves its default;
// a width, height or panel of 0 too.
StoredWindowPlace ReadWindowPlace(const IniFile& file, const WindowPlace& defaults);

// Writes into the settings file at path the keys whose text for `now` differs
// from the text read at start, into the file as it is now: what another
// running copy saved meanwhile stays. Nothing is read or written when no key
// differs. A failed write throws AppError "Unable to write to <path>" and
// leaves the file as it was.
void SaveWindowPlace(const std::string& path, const StoredWindowPlace& stored, const WindowPlace& now);

// rect moved, and made smaller where it must be, so that it lies within area.
QRect FitIntoArea(const QRect& rect, const QRect& area);

} // namespace tavo
