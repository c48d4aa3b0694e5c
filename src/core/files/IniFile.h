#pragma once

#include <string>
#include <vector>

namespace tavo {

// An INI file read and written the way the Windows private-profile functions
// read and write one: "[name]" opens a section, "key=value" holds a value;
// section and key names match without regard to case; names and values are
// trimmed of blanks and a value in matching quotes loses them; the first
// section and key of a name win. Text is kept as the file's bytes.
class IniFile {
public:
    // A missing or unreadable file reads as an empty one; so does one that
    // is no regular file (a FIFO, a folder, a device: never waited on) or is
    // larger than MaxFileBytes, which ReadProblem then names. The file is
    // remembered for Save and WriteString.
    static IniFile Load(const std::string& path);
    static IniFile Parse(const std::string& text);

    // The value, at most MaxValueBytes of it; the empty text when the
    // section or key is missing.
    std::string ReadString(const std::string& section, const std::string& key) const;

    // Sets a value in memory: the entry that ReadString finds gets the new
    // value in its own line; a new key goes after the last line of its
    // section, a new section at the end of the file. Every other line stays
    // as it was. Throws AppError for a line break, which would split the line.
    void SetString(const std::string& section, const std::string& key, const std::string& value);

    // The file's text with the changes made so far.
    std::string Text() const;

    // Writes Text() over the file it was loaded from: into a temporary file
    // in the same folder, renamed over the old one, so a failure leaves the
    // old file as it was. A missing folder is made, with its missing parents
    // (mode 0700). A file or folder whose mode bits forbid writing is left
    // alone. Throws AppError "Unable to write to <path>".
    void Save() const;

    // One private-profile write: SetString, then Save.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    // A key's text as it was read and as it is to be.
    struct Change {
        std::string section;
        std::string key;
        std::string before;
        std::string after;
    };
    // Writes the keys whose text changed into the file at path as it is now,
    // in one Save, so another running copy's changes to other keys stay; a
    // file where nothing changed is neither read nor written.
    static void SaveChanges(const std::string& path, const std::vector<Change>& changes);

    const std::string& Path() const { return path_; }
    // Why Load read the file as missing when it is there, for the user; empty
    // when it was read, or is missing.
    const std::string& ReadProblem() const { return problem_; }

    static constexpr std::size_t MaxValueBytes = 2047;
    // A settings file is a few lines: one of a megabyte is no settings file,
    // and reading its lines for every key would cost the start seconds.
    static constexpr std::size_t MaxFileBytes = 1 << 20;

private:
    // The line ReadString takes key's value from, or npos.
    std::size_t FindKeyLine(const std::string& section, const std::string& key) const;

    std::string path_;
    std::vector<std::string> lines_;
    bool finalNewline_ = false;
    // False when the file exists but could not be read: saving over it would
    // lose what it holds.
    bool complete_ = true;
    std::string problem_;
};

} // namespace tavo
