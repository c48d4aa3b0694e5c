// The INI reader and its save. The input is split at "\xff\xfe" into a
// file's text, a section, key and value to write, and another section and
// key to read. Properties: an unchanged file writes back byte for byte; a
// value written reads back the same, in memory and after a save and load;
// every other key keeps its value; the file read whole.
#include "FuzzSupport.h"

#include "core/base/AppError.h"
#include "core/files/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool Trimmed(const std::string& text)
{
    return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()));
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A name that a "[section]" or "key=" line written with it reads back as.
bool ReadableSection(const std::string& section)
{
    return Trimmed(section) && section.find(']') == std::string::npos;
}

bool ReadableKey(const std::string& key)
{
    return Trimmed(key) && key.find('=') == std::string::npos && (key.empty() || (key[0] != ';' && key[0] != '['));
}

// A value that ReadString gives back as it was written: no blanks around
// it, no matching quotes and not too long.
bool ReadableValue(const std::string& value)
{
    const bool quoted
        = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return Trimmed(value) && !quoted && value.size() <= tavo::IniFile::MaxValueBytes;
}

void WriteFile(const std::string& path, const std::string& text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size()) || close(fd) != 0)
        tavo::fuzz::Fail("cannot write the INI file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 6);
    const std::string& text = parts[0];
    const std::string& section = parts[1];
    const std::string& key = parts[2];
    const std::string& value = parts[3];
    const std::string& otherSection = parts[4];
    const std::string& otherKey = parts[5];

    IniFile file = IniFile::Parse(text);
    fuzz::Check(file.Text() == text, "an unchanged file's text is the file");
    const std::string otherBefore = file.ReadString(otherSection, otherKey);
    fuzz::Check(otherBefore.size() <= IniFile::MaxValueBytes, "a value is at most MaxValueBytes");

    const bool breaks = (section + key + value).find_first_of("\r\n") != std::string::npos;
    try {
        file.SetString(section, key, value);
        fuzz::Check(!breaks, "a line break is refused");
    } catch (const AppError&) {
        fuzz::Check(breaks, "only a line break is refused");
        return 0;
    }
    // The program writes names of its own; others may read as another
    // section or key ("[a]b]" opens section "a").
    const bool names = ReadableSection(section) && ReadableKey(key);
    const bool readable = names && ReadableValue(value);
    if (readable)
        fuzz::Check(file.ReadString(section, key) == value, "a value written reads back the same");
    if (names && !(SameName(section, otherSection) && SameName(key, otherKey)))
        fuzz::Check(file.ReadString(otherSection, otherKey) == otherBefore, "another key keeps its value");

    // The same change through the file: loaded, saved, loaded again.
    const std::string path = fuzz::ScratchFolder() + "/settings.ini";
    WriteFile(path, text);
    IniFile loaded = IniFile::Load(path);
    fuzz::Check(loaded.Text() == text, "a loaded file's text is the file");
    loaded.SetString(section, key, value);
    loaded.Save();
    const IniFile saved = IniFile::Load(path);
    fuzz::Check(saved.Text() == file.Text(), "the saved file is the changed text");
    if (readable)
        fuzz::Check(saved.ReadString(section, key) == value, "a value saved reads back the same");
    return 0;
}
