#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The address a page writes in <img src> for a picture, and the path the
// page's scheme handler reads back from the address the engine asks for.
//
// A path that is valid UTF-8 is written percent-encoded (every byte but
// letters, digits, "-._~" and "/"), so the engine's URL parser gives back its
// exact bytes. The engine turns an escaped byte that is not UTF-8 into U+FFFD,
// so a path holding such bytes is written as "?file=" and the hex of its
// bytes instead; no other address of ours has a query.
std::string PictureAddress(const std::string& path);

// The same, appended to out: a page of many pictures writes them in place.
void AppendPictureAddress(std::string& out, const std::string& path);

// The path an address of path names back: its leading slashes as one
// ("//a.jpg", a name joined to the root folder, as "/a.jpg").
std::string AddressedPath(std::string path);

// The addresses of a folder's pictures, the same bytes as
// AppendPictureAddress(out, folder + "/" + name), the folder's part made
// once: a scan writes thousands.
class FolderAddresses {
public:
    explicit FolderAddresses(const std::string& folder);
    void Append(std::string& out, std::string_view name) const;
    // The path the address of name names back (AddressedPath), and where
    // the name starts in it.
    std::string Path(std::string_view name) const { return std::string(addressedFolder_).append(name); }
    std::size_t NameAt() const { return addressedFolder_.size(); }

private:
    std::string folder_;
    std::string addressedFolder_; // folder + "/", its leading slashes as one
    std::string encodedFolder_; // of folder + "/", when all of it is UTF-8
    bool folderIsUtf8_;
};

// Every byte of path but letters, digits, "-._~" and "/" as %XX, the same
// bytes QByteArray::toPercentEncoding("/") gives, without its copies.
std::string PercentEncodedPath(const std::string& path);

// The path an address of the page's scheme names (its encoded path and
// query, as the engine hands them over), or nothing when it names none.
std::optional<std::string> PicturePath(const QByteArray& encodedPath, const QByteArray& encodedQuery);

} // namespace tavo
