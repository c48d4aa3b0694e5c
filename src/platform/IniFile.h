#pragma once

#include <string>
#include <vector>

namespace tavo {

// An INI file read the way the Windows private-profile functions read one:
// "[name]" opens a section, "key=value" holds a value; section and key names
// match without regard to case; names and values are trimmed of blanks and a
// value in matching quotes loses them; the first section and key of a name
// win. Text is kept as the file's bytes.
class IniFile {
public:
    // A missing or unreadable file reads as an empty one.
    static IniFile Load(const std::string& path);
    static IniFile Parse(const std::string& text);

    // The value, at most MaxValueBytes of it; the empty text when the
    // section or key is missing.
    std::string ReadString(const std::string& section, const std::string& key) const;

    static constexpr std::size_t MaxValueBytes = 2047;

private:
    std::vector<std::string> lines_;
};

} // namespace tavo
