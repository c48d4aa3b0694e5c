#include "core/page/PictureAddress.h"

#include "core/base/FileText.h"
#include "core/files/FolderEntries.h"

#include <algorithm>

namespace tavo {
namespace {

// Written after the '?' and looked for by PicturePath, so both ends must change together.
constexpr char RawQueryPrefix[] = "file=";

bool IsKeptInAddress(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~' || c == '/';
}

void AppendPercentEncoded(std::string& out, std::string_view path, std::size_t from)
{
    static const char hex[] = "0123456789ABCDEF";
    // The runs of kept bytes in one piece each.
    std::size_t run = from;
    for (std::size_t i = from; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (IsKeptInAddress(byte))
            continue;
        // A space, 0x20, becomes "%20". The array has no closing zero, so its size is passed
        // along.
        const char escape[] = { '%', hex[byte >> 4], hex[byte & 0xF] };
        out.append(path, run, i - run).append(escape, sizeof escape);
        run = i + 1;
    }
    out.append(path, run, std::string_view::npos);
}

// "//a.jpg" (a name joined to "/") would read as a host name: one leading
// '/' names the same file. Where the address's bytes start, after so many
// leading slashes.
std::size_t AddressStart(std::size_t leadingSlashes)
{
    // Three leading slashes give 2, which keeps just the third; one or none gives 0.
    return leadingSlashes > 1 ? leadingSlashes - 1 : 0;
}

} // namespace

std::string PercentEncodedPath(const std::string& path)
{
    std::string out;
    out.reserve(path.size() + 8);
    AppendPercentEncoded(out, path, 0);
    return out;
}

void AppendPictureAddress(std::string& out, const std::string& path)
{
    const std::size_t slashes = path.find_first_not_of('/');
    const std::size_t from = slashes != std::string::npos ? AddressStart(slashes) : 0;
    if (IsValidUtf8(path, from)) {
        AppendPercentEncoded(out, path, from);
        return;
    }
    out += '?';
    out += RawQueryPrefix;
    out += QByteArray::fromStdString(path.substr(from)).toHex().toStdString();
}

FolderAddresses::FolderAddresses(const std::string& folder)
    : folder_(folder)
{
    // A name never starts with '/': the path's leading slashes are the
    // folder's, all of "/" for the root.
    const std::string joined = folder + '/';
    const std::size_t slashes = std::min(joined.find_first_not_of('/'), joined.size());
    const std::size_t from = AddressStart(slashes);
    addressedFolder_ = joined.substr(from);
    folderIsUtf8_ = IsValidUtf8(joined, from);
    if (folderIsUtf8_)
        AppendPercentEncoded(encodedFolder_, joined, from);
}

void FolderAddresses::Append(std::string& out, std::string_view name) const
{
    // No UTF-8 sequence spans the '/', so the path is UTF-8 when both
    // parts are.
    if (folderIsUtf8_ && (IsAscii(name) || IsValidUtf8(name, 0))) {
        out += encodedFolder_;
        AppendPercentEncoded(out, name, 0);
        return;
    }
    // The hex form covers folder and name together, so the encoded folder is of no use here and
    // the whole path is built again.
    AppendPictureAddress(out, JoinPath(folder_, std::string(name)));
}

std::string AddressedPath(std::string path)
{
    const std::size_t slashes = path.find_first_not_of('/');
    if (slashes != std::string::npos)
        path.erase(0, AddressStart(slashes));
    return path;
}

std::string PictureAddress(const std::string& path)
{
    std::string out;
    out.reserve(path.size() + 8);
    AppendPictureAddress(out, path);
    return out;
}

std::optional<std::string> PicturePath(const QByteArray& encodedPath, const QByteArray& encodedQuery)
{
    if (encodedQuery.isEmpty())
        return QByteArray::fromPercentEncoding(encodedPath).toStdString();
    if (encodedQuery.startsWith(RawQueryPrefix) && encodedPath == "/") {
        // sizeof counts the closing zero, so less 1 it is the prefix's five characters.
        const QByteArray hex = encodedQuery.mid(int(sizeof RawQueryPrefix) - 1);
        const QByteArray bytes = QByteArray::fromHex(hex);
        // fromHex skips what is not a hex digit, so the bytes are written out again and compared:
        // a stray character or an odd count of digits gives nothing. Capital digits pass through
        // toLower.
        if (bytes.toHex() == hex.toLower())
            return bytes.toStdString();
    }
    return std::nullopt;
}

} // namespace tavo
