#include "core/page/PictureAddress.h"

#include "core/base/FileText.h"

namespace tavo {
namespace {

constexpr char RawQueryPrefix[] = "file=";

bool IsValidUtf8(const std::string& bytes)
{
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const int length = DecodeUtf8At(bytes, pos, codePoint);
        if (length == 0)
            return false;
        pos += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

std::string PictureAddress(const std::string& path)
{
    // "//a.jpg" (a name joined to "/") would read as a host name: one leading
    // '/' names the same file.
    const std::size_t extraSlashes = path.find_first_not_of('/');
    const QByteArray bytes = QByteArray::fromStdString(
        extraSlashes != std::string::npos && extraSlashes > 1 ? path.substr(extraSlashes - 1) : path);
    if (IsValidUtf8(bytes.toStdString()))
        return bytes.toPercentEncoding("/").toStdString();
    return "?" + std::string(RawQueryPrefix) + bytes.toHex().toStdString();
}

std::optional<std::string> PicturePath(const QByteArray& encodedPath, const QByteArray& encodedQuery)
{
    if (encodedQuery.isEmpty())
        return QByteArray::fromPercentEncoding(encodedPath).toStdString();
    if (encodedQuery.startsWith(RawQueryPrefix) && encodedPath == "/") {
        const QByteArray hex = encodedQuery.mid(int(sizeof RawQueryPrefix) - 1);
        const QByteArray bytes = QByteArray::fromHex(hex);
        if (bytes.toHex() == hex.toLower())
            return bytes.toStdString();
    }
    return std::nullopt;
}

} // namespace tavo
