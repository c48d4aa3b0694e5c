#include "core/page/PictureAddress.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace tavo {
namespace {

// What the engine asks for when a page at the page address names a picture:
// the address resolved against the page, then split as the handler sees it.
std::optional<std::string> RoundTrip(const std::string& path)
{
    const QUrl page(QStringLiteral("tavo:/?page=1"));
    const QUrl resolved = page.resolved(QUrl::fromEncoded(QByteArray::fromStdString(PictureAddress(path))));
    return PicturePath(resolved.path(QUrl::FullyEncoded).toLatin1(), resolved.query(QUrl::FullyEncoded).toLatin1());
}

TEST(PictureAddress, GivesBackEveryPathByteForByte)
{
    const std::string paths[] = {
        "/home/u/a.jpg",
        "/photos/a b  (1).jpg",
        "/photos/100%.jpg",
        "/photos/%20%27.jpg",
        "/photos/#1?.jpg",
        "/相片/照片.JPG",
        "/photos/it's \"x\" <b>&amp;.jpg",
        "/photos/back\\slash.bmp",
        "/photos/new\nline.jpg",
        "/photos/\xff\xfe odd.jpg",
        "/\xe7\x85 cut.jpg",
    };
    for (const std::string& path : paths) {
        const std::string address = PictureAddress(path);
        // Nothing in the address can end the attribute or string it stands in.
        EXPECT_EQ(address.find_first_of("'\"<>&\\ \n#"), std::string::npos) << address;
        EXPECT_EQ(RoundTrip(path), path) << address;
    }
    // A name joined to the root folder: the same file, not a host name.
    EXPECT_EQ(RoundTrip("//a.jpg"), std::optional<std::string>("/a.jpg"));
    EXPECT_EQ(RoundTrip("///\xff.jpg"), std::optional<std::string>("/\xff.jpg"));
}

TEST(PictureAddress, EncodesEveryByteAsQtDoes)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += char(byte);
    const std::string paths[] = { "", "/home/u/IMG_0001.JPG", "/a b/%41~x-y_z.jpg", "/相片/照片.JPG", everyByte };
    for (const std::string& path : paths)
        EXPECT_EQ(PercentEncodedPath(path), QByteArray::fromStdString(path).toPercentEncoding("/").toStdString());
}

// A scan encodes its folder once; every address must be the joined path's.
TEST(PictureAddress, AFolderEncodedOnceGivesEachPathsOwnAddress)
{
    const std::string folders[] = { "/", "/home/u", "/a b/100%", "/\xe7\x85\xa7", "/odd\xff", "/cut\xe7\x85", "//x" };
    const std::string names[] = { "a.jpg", "IMG_0001.JPG", "it's #1?.jpg", "\xe7\x89\x87.jpg", "\xff.jpg", "\x85.jpg" };
    for (const std::string& folder : folders) {
        const FolderAddresses addresses(folder);
        for (const std::string& name : names) {
            std::string address = "kept";
            addresses.Append(address, name);
            EXPECT_EQ(address, "kept" + PictureAddress(folder + "/" + name)) << folder << " " << name;
        }
    }
}

TEST(PictureAddress, RefusesAddressesThatNameNoPath)
{
    EXPECT_EQ(PicturePath("/", "page=1"), std::nullopt);
    EXPECT_EQ(PicturePath("/", "file=zz"), std::nullopt);
    EXPECT_EQ(PicturePath("/a.jpg", "file=2f"), std::nullopt);
    EXPECT_EQ(PicturePath("/", "file=2F612E6A7067"), std::optional<std::string>("/a.jpg"));
}

} // namespace
} // namespace tavo
