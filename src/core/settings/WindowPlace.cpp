/*
 * Keeps the main window's place as six texts in one settings section, and fits a rectangle into an
 * area. Keys, Numbers and StoredWindowPlace::texts share one order, so an index means the same
 * value in reading and saving. ReadWindowPlace starts from the defaults and overwrites those for
 * which the file holds a number within limits. SaveWindowPlace pairs the texts read then with the
 * numbers of now.
 */
#include "core/settings/WindowPlace.h"

#include "core/base/WholeNumber.h"
#include "core/files/IniFile.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tavo {
namespace {

constexpr char Section[] = "Window";
// Qt's QWIDGETSIZE_MAX: no window is larger, nor stands further out.
constexpr int LargestPlace = (1 << 24) - 1;

struct Key {
    const char* name;
    int least;
    int largest;
};

// Must follow the order of Keys and Numbers: the static_assert below compares only the counts, not
// the positions.
enum KeyIndex { Left, Top, Width, Height, Maximized, LeftPanel };

constexpr Key Keys[] = {
    { "Left", 0, LargestPlace },
    { "Top", 0, LargestPlace },
    { "Width", 1, LargestPlace },
    { "Height", 1, LargestPlace },
    { "Maximized", 0, 1 },
    { "Splitter", 1, LargestPlace },
};
static_assert(std::size(Keys) == std::tuple_size_v<decltype(StoredWindowPlace::texts)>);

std::array<int, std::size(Keys)> Numbers(const WindowPlace& place)
{
    const QRect& r = place.restored;
    return { r.x(), r.y(), r.width(), r.height(), place.maximised ? 1 : 0, place.leftPanel };
}

} // namespace

StoredWindowPlace ReadWindowPlace(const IniFile& file, const WindowPlace& defaults)
{
    StoredWindowPlace stored;
    std::array<int, std::size(Keys)> numbers = Numbers(defaults);
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        // The text is kept even when its number is refused, since the save compares with it: a
        // Width of "0" reads as the default and is later replaced by the real width.
        stored.texts[i] = file.ReadString(Section, Keys[i].name);
        const std::optional<std::int32_t> number = ParseWholeNumber(stored.texts[i]);
        if (number && *number >= Keys[i].least && *number <= Keys[i].largest)
            numbers[i] = *number;
    }
    stored.place.restored = QRect(numbers[Left], numbers[Top], numbers[Width], numbers[Height]);
    stored.place.maximised = numbers[Maximized] == 1;
    stored.place.leftPanel = numbers[LeftPanel];
    return stored;
}

void SaveWindowPlace(const std::string& path, const StoredWindowPlace& stored, const WindowPlace& now)
{
    const std::array<int, std::size(Keys)> numbers = Numbers(now);
    std::vector<IniFile::Change> changes;
    for (std::size_t i = 0; i < std::size(Keys); ++i)
        changes.push_back({ Section, Keys[i].name, stored.texts[i], std::to_string(numbers[i]) });
    IniFile::SaveChanges(path, changes);
}

QRect FitIntoArea(const QRect& rect, const QRect& area)
{
    const QSize size = rect.size().boundedTo(area.size());
    // size is already bounded by the area, so the upper limit cannot fall below the lower, which
    // std::clamp requires. In an area from 0, 1920 wide, a window 800 wide at x 1800 moves to
    // 1120.
    const int left = std::clamp(rect.x(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(rect.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(left, top), size);
}

} // namespace tavo
