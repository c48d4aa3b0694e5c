#include "core/files/IniFile.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/files/FileWriting.h"
#include "core/files/WriteProtection.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

// '\r' counts as a blank, so the lines of a CR LF file compare like those of an LF file.
std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // For " a b " the first non-blank is at 1 and the last at 3, so three bytes are taken: "a b".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// ASCII letters without regard to case, every byte compared: strncasecmp
// stopped at a NUL byte, so "K\0x" and "K\0y" were one key.
bool SameName(const std::string& a, const std::string& b)
{
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return folded(x) == folded(y); });
}

// The name of a section line, or false when the line opens no section.
bool SectionName(const std::string& line, std::string& name)
{
    if (line.empty() || line[0] != '[')
        return false;
    const std::size_t end = line.find(']');
    // The line must come in trimmed, with '[' at its start. "[ Main ] x" has its ']' at 7, so six
    // bytes from 1 are taken and trimmed to "Main". Without a ']' the rest of the line is the
    // name.
    name = Trimmed(line.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    return true;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

enum class FileRead { Whole, Missing, Failed, NotRegular, TooLarge };

// Reads the whole file. Opened without blocking and asked for its status
// before a byte is read: a FIFO named like the file would otherwise hold the
// open (and the start) until someone writes into it, and a device could give
// bytes without end.
FileRead ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    struct stat info { };
    FileRead result = FileRead::Whole;
    if (fstat(fd, &info) != 0)
        result = FileRead::Failed;
    else if (!S_ISREG(info.st_mode))
        result = FileRead::NotRegular;
    else if (info.st_size > off_t(IniFile::MaxFileBytes))
        result = FileRead::TooLarge;
    char buffer[65536];
    while (result == FileRead::Whole) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            // It may have grown since its status was asked for.
            if (text.size() > IniFile::MaxFileBytes)
                result = FileRead::TooLarge;
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            result = FileRead::Failed;
        }
    }
    close(fd);
    if (result != FileRead::Whole)
        text.clear();
    return result;
}

[[noreturn]] void ThrowUnableToWrite(const std::string& path)
{
    throw AppError(FillIn(QCoreApplication::translate("IniFile", "Unable to write to %1"), { path }));
}

} // namespace

IniFile IniFile::Load(const std::string& path)
{
    std::string text;
    const FileRead read = ReadWholeFile(path, text);
    IniFile file = Parse(text);
    file.path_ = path;
    // What cannot be read whole is not saved over: that would lose what it
    // holds, or put a file in the place of a FIFO, a folder or a device.
    file.complete_ = read == FileRead::Whole || read == FileRead::Missing;
    if (read == FileRead::NotRegular)
        file.problem_ = FillIn(
            QCoreApplication::translate("IniFile", "%1 is not a regular file; it is read as missing"), { path });
    else if (read == FileRead::TooLarge)
        file.problem_
            = FillIn(QCoreApplication::translate("IniFile", "%1 is larger than %2 bytes; it is read as missing"),
                { path, std::to_string(MaxFileBytes) });
    return file;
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
        // Without a last '\n' this steps past the end of the text and stops the loop. "a\nb" and
        // "a\nb\n" give the same two lines; only finalNewline_ tells them apart.
        start = end + 1;
    }
    file.finalNewline_ = !text.empty() && text.back() == '\n';
    return file;
}

// Keys above the first section line are never matched, and the search stops at the section line
// that follows the wanted section.
std::size_t IniFile::FindKeyLine(const std::string& section, const std::string& key) const
{
    bool inSection = false;
    bool sectionSeen = false;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        const std::string line = Trimmed(lines_[index]);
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
        // A line without '=' is taken whole as a key, since substr up to npos is the full line;
        // ReadString then gives an empty value for it.
        if (SameName(Trimmed(line.substr(0, equals)), key))
            return index;
    }
    return std::string::npos;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key) const
{
    const std::size_t index = FindKeyLine(section, key);
    if (index == std::string::npos)
        return {};
    const std::string line = Trimmed(lines_[index]);
    const std::size_t equals = line.find('=');
    std::string value = equals == std::string::npos ? std::string() : Trimmed(line.substr(equals + 1));
    // Blanks inside the quotes survive, as trimming came first: "' a '" gives " a ". The size
    // check keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value.substr(0, MaxValueBytes);
}

void IniFile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    // Checked before a line is touched, so a throw leaves the object as it was.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        throw AppError(QCoreApplication::translate("IniFile", "A setting cannot hold a line break").toStdString());
    // New lines end as the file's first line does, so a CR LF file stays one.
    const std::string ending = !lines_.empty() && !lines_[0].empty() && lines_[0].back() == '\r' ? "\r" : "";

    const std::size_t found = FindKeyLine(section, key);
    if (found != std::string::npos) {
        std::string& line = lines_[found];
        // The key keeps the file's spelling, not the caller's, but blanks around it go: setting
        // "width" to 20 turns " Width = 10" into "Width=20". The line's own '\r' is put back.
        const std::string name = Trimmed(Trimmed(line).substr(0, Trimmed(line).find('=')));
        const bool crlf = !line.empty() && line.back() == '\r';
        line = name + "=" + value + (crlf ? "\r" : "");
        return;
    }

    // The end of the first section of the name: after its last non-blank line.
    std::size_t insertAt = std::string::npos;
    // With the lines "[A]", "x=1", "" and "[B]", a new key for A gets insertAt 1, then 2; the
    // blank line does not move it and "[B]" ends the loop. The entry lands at 2, ahead of the
    // blank line.
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        std::string name;
        const std::string line = Trimmed(lines_[index]);
        if (SectionName(line, name)) {
            if (insertAt != std::string::npos)
                break;
            if (SameName(name, section))
                insertAt = index + 1;
        } else if (insertAt != std::string::npos && !line.empty()) {
            insertAt = index + 1;
        }
    }
    const std::string entry = key + "=" + value + ending;
    if (insertAt != std::string::npos) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
        lines_.push_back("[" + section + "]" + ending);
        lines_.push_back(entry);
    }
    // The size already includes the new entry, so this holds just when the entry is the last line;
    // it then gets a line end even if the file had none.
    if (insertAt == std::string::npos || insertAt == lines_.size() - 1)
        finalNewline_ = true;
}

std::string IniFile::Text() const
{
    std::string text;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        if (index > 0)
            text += '\n';
        text += lines_[index];
    }
    if (finalNewline_)
        text += '\n';
    return text;
}

void IniFile::SaveChanges(const std::string& path, const std::vector<Change>& changes)
{
    const auto changed = [](const Change& change) { return change.after != change.before; };
    if (std::none_of(changes.begin(), changes.end(), changed))
        return;
    // Loaded only once a change is known. All changes are set before the one Save, so a line break
    // in any of them throws with the file on disk untouched.
    IniFile file = Load(path);
    for (const Change& change : changes) {
        if (changed(change))
            file.SetString(change.section, change.key, change.after);
    }
    file.Save();
}

void IniFile::Save() const
{
    if (path_.empty())
        throw std::logic_error("IniFile::Save needs a file loaded from a path");
    if (!complete_)
        ThrowUnableToWrite(path_);

    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    // A file or folder marked read-only stays as it is, also for root, whom
    // the rename below would let through.
    // A configuration folder a new account does not have yet is made.
    if (!MakeMissingFolders(folder, 0700) || WriteProtected(path_) || WriteProtected(folder))
        ThrowUnableToWrite(path_);
    std::string temporary = folder + "/.TAVOPhoto-ini-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowUnableToWrite(path_);

    // The new file keeps the old one's permissions.
    struct stat old { };
    const mode_t mode = stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const std::string text = Text();
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path_.c_str()) != 0) {
        unlink(temporary.c_str());
        ThrowUnableToWrite(path_);
    }
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // If Save throws afterwards, the new value still stays in memory.
    SetString(section, key, value);
    Save();
}

} // namespace tavo
