// A picture's address in the page: the scheme handler reads back from it
// the path it was made of (less the leading slash that would make a host
// name), it holds nothing that ends the attribute it stands in, and a
// folder's addresses made once for the folder are the same bytes. The input
// is split at "\xff\xfe" into a folder and a name.
#include "FuzzSupport.h"

#include "core/files/FolderEntries.h"
#include "core/page/PictureAddress.h"

#include <QByteArray>

namespace {

bool IsAddressCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~' || c == '/' || c == '%' || c == '?' || c == '=';
}

// The path the handler reads from an address of a page "tavo:/?page=N":
// one that is only a query keeps the path "/".
std::optional<std::string> ReadBack(const std::string& address)
{
    const std::size_t query = address.find('?');
    const std::string path = address.substr(0, query);
    return tavo::PicturePath(path.empty() ? QByteArray("/") : QByteArray::fromStdString(path),
        query == std::string::npos ? QByteArray() : QByteArray::fromStdString(address.substr(query + 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 2);
    const std::string& folder = parts[0];
    const std::string& name = parts[1];
    // A name as a folder's listing gives it.
    if (name.empty() || name.find('/') != std::string::npos)
        return -1;
    const std::string path = JoinPath(folder, name);
    const std::string address = PictureAddress(path);
    fuzz::Check(std::all_of(address.begin(), address.end(), IsAddressCharacter), "an address holds no markup");
    const std::size_t slashes = path.find_first_not_of('/');
    const std::string expected = slashes > 1 ? path.substr(slashes - 1) : path;
    fuzz::Check(ReadBack(address) == expected, "an address gives back its path");

    std::string appended = "<img src='";
    FolderAddresses(folder).Append(appended, name);
    fuzz::Check(appended == "<img src='" + address, "a folder's addresses are its pictures' addresses");
    return 0;
}
