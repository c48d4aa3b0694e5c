/*
 * Splits INI text into lines once and searches them from the top at every lookup. Load reads the
 * bytes and hands them to Parse, which keeps the lines as they are. Trimming and the matching of
 * names wait until ReadString, so blank lines and comments stay in lines_ and are skipped there.
 */
#include "platform/IniFile.h"

#include <fstream>
#include <iterator>
#include <strings.h>

namespace tavo {
namespace {

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // For "  ab " first is 2 and the last non-blank is at 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    // The sizes are compared first, so that "key" does not match the start of "keys".
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The name of a section line, or false when the line opens no section.
bool SectionName(const std::string& line, std::string& name)
{
    if (line.empty() || line[0] != '[')
        return false;
    const std::size_t end = line.find(']');
    // "[ab]" has its bracket at 3, so two characters are taken; without a "]" the rest of the line
    // is the name.
    name = Trimmed(line.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    return true;
}

} // namespace

IniFile IniFile::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

IniFile IniFile::Parse(const std::string& text)
{
    IniFile file;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        file.lines_.push_back(text.substr(start, end - start));
        // Steps over the newline; one at the very end of the text adds no empty last line.
        start = end + 1;
    }
    return file;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key) const
{
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string& raw : lines_) {
        const std::string line = Trimmed(raw);
        std::string name;
        if (SectionName(line, name)) {
            if (sectionSeen && inSection)
                break; // only the first section of the name is read
            inSection = SameName(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || line.empty() || line[0] == ';')
            continue;
        const std::size_t equals = line.find('=');
        // A line without "=" is compared whole and, when it matches, gives an empty value.
        if (!SameName(Trimmed(line.substr(0, equals)), key))
            continue;
        std::string value = equals == std::string::npos ? std::string() : Trimmed(line.substr(equals + 1));
        // The size test keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value.substr(0, MaxValueBytes);
    }
    return {};
}

} // namespace tavo
