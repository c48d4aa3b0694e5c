// The thumbnails we make kept in the desktop's shared cache: written as the
// freedesktop.org standard asks and read back by a later run; stale, damaged
// and foreign entries made again; fail entries; a cache that cannot be
// written; the setting that turns writing off.
#include "core/files/IniFile.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SharedThumbnailSetting.h"
#include "core/thumbnails/SharedThumbnailWriter.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/thumbnails/ThumbnailService.h"
#include "core/thumbnails/ThumbnailSharedCache.h"
#include "support/FirstRead.h"
#include "support/FullFileSystem.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zlib.h>

namespace tavo {
namespace {

using test::FirstRead;
using test::TempFolder;
using test::WaitFor;

const QSize kCell(260, 192);
constexpr time_t kModified = 1700000000;

// A service as a run of the program has it: a memory cache of its own, the
// shared cache at root, writing as asked.
ThumbnailService::Options RunOptions(const std::string& root, bool write = true)
{
    ThumbnailService::Options options;
    options.sharedCacheRoot = QFile::decodeName(QByteArray::fromStdString(root));
    options.writeSharedCache = write;
    return options;
}

// The thumbnail served, after the work and its writing are done; empty
// bytes when the cell gets none.
QByteArray Serve(ThumbnailService& service, const std::string& path, QSize cell = kCell, qreal ratio = 1)
{
    bool answered = false;
    QByteArray served;
    service.ReplyWithThumbnail(path, cell, ratio, [&](const QByteArray& jpeg) {
        answered = true;
        served = jpeg;
    });
    EXPECT_TRUE(WaitFor([&] { return answered; })) << path;
    service.WaitForIdle();
    QCoreApplication::processEvents();
    return served;
}

QByteArray ServeInANewRun(const std::string& root, const std::string& path, QSize cell = kCell, qreal ratio = 1)
{
    ThumbnailService service(RunOptions(root));
    return Serve(service, path, cell, ratio);
}

std::string EntryPath(const std::string& root, const std::string& folder, const std::string& path)
{
    return root + "/" + folder + "/"
        + ThumbnailSharedCache::EntryName(ThumbnailSharedCache::FileUri(path)).toStdString();
}

std::string FailFolder()
{
    return ThumbnailSharedCache::FailFolder().toStdString();
}

QImage ReadPng(const std::string& path)
{
    return QImage(QFile::decodeName(QByteArray::fromStdString(path)), "PNG");
}

// Every file under folder, by its path below it.
std::set<std::string> FilesUnder(const std::string& folder, const std::string& below = "")
{
    std::set<std::string> files;
    for (const std::string& name : test::FolderNames(folder + below)) {
        const std::string relative = below + "/" + name;
        struct stat info { };
        if (lstat((folder + relative).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            const std::set<std::string> inside = FilesUnder(folder, relative);
            files.insert(inside.begin(), inside.end());
        } else {
            files.insert(relative);
        }
    }
    return files;
}

// The keys of a PNG's uncompressed text chunks (tEXt), read from its bytes.
std::set<std::string> TextChunkKeys(const std::string& png)
{
    std::set<std::string> keys;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = qFromBigEndian<quint32>(png.data() + at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "tEXt")
            keys.insert(png.substr(at + 8, png.find('\0', at + 8) - (at + 8)));
        at += 12 + length;
    }
    return keys;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void SetModified(const std::string& path, time_t seconds)
{
    const utimbuf times { seconds, seconds };
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

QColor CentreOf(const QImage& picture)
{
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

bool Near(const QColor& a, const QColor& b)
{
    return a.isValid()
        && std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
}

// The entry holds the keys the standard asks for, for the file as it is.
void ExpectKeysOf(const QImage& entry, const std::string& path)
{
    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(entry.text("Thumb::URI").toUtf8(), ThumbnailSharedCache::FileUri(path)) << path;
    EXPECT_EQ(entry.text("Thumb::MTime"), QString::number(info.st_mtim.tv_sec)) << path;
    EXPECT_EQ(entry.text("Thumb::Size"), QString::number(info.st_size)) << path;
}

TEST(SharedThumbnailCache, EntriesWrittenHoldTheStandardsKeysAndAreReadBackByTheNextRun)
{
    TempFolder pictures;
    TempFolder cache;
    const std::string root = cache.Path() + "/home/.cache/thumbnails";
    const QColor colour(200, 60, 30);
    struct Case {
        std::string name;
        QSize stored;
        int orientation; // EXIF; 0 for none
        qreal ratio;
        const char* folder;
        QSize entry;
    };
    const std::vector<Case> cases = {
        { "IMG 0001.jpg", { 1600, 1200 }, 0, 1, "large", { 256, 192 } },
        // Bytes that are no UTF-8, and a high-resolution screen.
        { "a b\xff#%.jpg", { 1600, 1200 }, 0, 2, "x-large", { 512, 384 } },
        // Kept upright, as the standard asks.
        { "turned.jpg", { 1600, 1200 }, 6, 1, "large", { 192, 256 } },
        // Smaller than the standard's size: the picture itself.
        { "small.jpg", { 200, 150 }, 0, 1, "large", { 200, 150 } },
        { "scan.bmp", { 800, 600 }, 0, 1, "large", { 256, 192 } },
    };
    for (const Case& c : cases) {
        const std::string path = pictures.Path() + "/" + c.name;
        QImage picture(c.stored, QImage::Format_RGB888);
        picture.fill(colour);
        if (c.name.size() > 4 && c.name.substr(c.name.size() - 4) == ".bmp")
            ASSERT_TRUE(picture.save(QFile::decodeName(QByteArray::fromStdString(path)), "BMP"));
        else
            test::WriteJpegPicture(path, picture, { false, false, 90, c.orientation, false });
        SetModified(path, kModified);

        ThumbnailService first(RunOptions(root));
        const QByteArray made = Serve(first, path, kCell, c.ratio);
        ASSERT_FALSE(made.isEmpty()) << c.name;

        const std::string entryPath = EntryPath(root, c.folder, path);
        const QImage entry = ReadPng(entryPath);
        ASSERT_FALSE(entry.isNull()) << c.name << ": no entry in " << c.folder;
        EXPECT_EQ(entry.size(), c.entry) << c.name;
        EXPECT_TRUE(entry.hasAlphaChannel()) << c.name;
        EXPECT_TRUE(Near(CentreOf(entry), colour)) << c.name;
        ExpectKeysOf(entry, path);
        const QSize upright = c.orientation >= 5 ? c.stored.transposed() : c.stored;
        EXPECT_EQ(entry.text("Thumb::Image::Width"), QString::number(upright.width())) << c.name;
        EXPECT_EQ(entry.text("Thumb::Image::Height"), QString::number(upright.height())) << c.name;
        const std::set<std::string> textKeys = TextChunkKeys(test::ReadFile(entryPath));
        for (const char* key : { "Thumb::URI", "Thumb::MTime", "Thumb::Size" })
            EXPECT_TRUE(textKeys.count(key)) << c.name << ": " << key << " is no tEXt chunk";
        EXPECT_EQ(ModeOf(entryPath), 0600u) << c.name;
        for (const std::string& folder : { cache.Path() + "/home/.cache", root, root + "/" + c.folder })
            EXPECT_EQ(ModeOf(folder), 0700u) << folder;

        // A new run takes the entry without reading the picture, and serves
        // the same thumbnail, and a smaller cell's, from it.
        FirstRead read(path);
        const QByteArray again = ServeInANewRun(root, path, kCell, c.ratio);
        EXPECT_FALSE(read.Happened()) << c.name << ": the picture was decoded again";
        // The JPEG served then, kept beside the entry, without a decode.
        EXPECT_EQ(again, made) << c.name;
        const QSize smallCell(130, 96);
        const QByteArray smaller = ServeInANewRun(root, path, smallCell, c.ratio);
        EXPECT_FALSE(read.Happened()) << c.name;
        EXPECT_EQ(QImage::fromData(smaller).size(), ThumbnailSize(upright, smallCell, c.ratio)) << c.name;
    }
    // Written whole and renamed: nothing else is left in the cache.
    std::set<std::string> expected;
    for (const Case& c : cases)
        expected.insert(EntryPath("", c.folder, pictures.Path() + "/" + c.name));
    EXPECT_EQ(FilesUnder(root), expected);
    // The name of the standard's example, the URI as GIO writes it.
    EXPECT_EQ(ThumbnailSharedCache::FileUri(pictures.Path() + "/a b\xff#%.jpg"),
        QByteArray::fromStdString("file://" + pictures.Path() + "/a%20b%FF%23%25.jpg"));
}

// The entry's pixels come back exactly as made, edges and grain included
// (each row is stored as differences from the pixels left of and above it), with the
// picture's colour profile, whatever the entry's width.
TEST(SharedThumbnailCache, AnEntryIsReadBackPixelForPixelWithItsProfile)
{
    TempFolder cache;
    const std::string root = cache.Path() + "/thumbnails";
    const SharedThumbnailWriter writer(QString::fromStdString(root));
    std::uint32_t seed = 7;
    for (const QSize size : { QSize(256, 192), QSize(1, 1), QSize(255, 7), QSize(512, 300) }) {
        QImage entry(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int edge = x < size.width() / 2 ? 20 : 235;
                entry.setPixel(x, y, qRgb(edge, int(seed >> 24), (x * 7 + y * 3) & 0xff));
            }
        }
        entry.setColorSpace(QColorSpace::DisplayP3);
        const std::string path = "/pictures/" + std::to_string(size.width()) + ".jpg";
        ASSERT_TRUE(writer.Write(path, kModified, 1234, entry, size * 4)) << size.width();
        const char* folder = std::max(size.width(), size.height()) <= 256 ? "large" : "x-large";
        const QImage read = ReadPng(EntryPath(root, folder, path));
        ASSERT_EQ(read.size(), size);
        EXPECT_TRUE(read.hasAlphaChannel());
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGBA8888), entry.convertToFormat(QImage::Format_RGBA8888))
            << size.width() << " x " << size.height();
        EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        EXPECT_EQ(read.text("Thumb::MTime"), QString::number(kModified));
        EXPECT_EQ(read.text("Thumb::Size"), QStringLiteral("1234"));
    }
}

// The writer takes the rows of an entry in the formats pictures come in
// straight, and any other by conversion: each read back as Qt reads the
// picture, transparency included.
TEST(SharedThumbnailCache, AnEntryOfAnyFormatIsReadBackAsItsPicture)
{
    TempFolder cache;
    const std::string root = cache.Path() + "/thumbnails";
    const SharedThumbnailWriter writer(QString::fromStdString(root));
    const QSize size(37, 11);
    for (const QImage::Format format :
        { QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGBA8888,
            QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8, QImage::Format_RGB16 }) {
        QImage picture(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 7, y * 23, (x * y) & 255, x < 3 ? 0 : 255 - x * 2));
        const QImage entry = picture.convertToFormat(format);
        const std::string path = "/pictures/" + std::to_string(int(format)) + ".jpg";
        ASSERT_TRUE(writer.Write(path, kModified, 1234, entry, size)) << format;
        const QImage read = ReadPng(EntryPath(root, "large", path));
        ASSERT_EQ(read.size(), size) << format;
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGBA8888), entry.convertToFormat(QImage::Format_RGBA8888))
            << format;
    }
}

TEST(SharedThumbnailCache, AStaleDamagedOrForeignEntryIsNotUsedAndIsMadeAgain)
{
    TempFolder pictures;
    TempFolder cache;
    const std::string root = cache.Path();
    const QColor colour(30, 160, 60);
    const std::string other = test::WriteJpeg(pictures.Path() + "/other.jpg", 1600, 1200, QColor(20, 20, 200));
    ServeInANewRun(root, other);

    struct Case {
        const char* name;
        std::function<void(const std::string& picture, const std::string& entry)> spoil;
    };
    const std::vector<Case> cases = {
        { "the picture changed since",
            [](const std::string& picture, const std::string&) { SetModified(picture, kModified + 60); } },
        { "the entry is cut short",
            [](const std::string&, const std::string& entry) {
                const std::string bytes = test::ReadFile(entry);
                test::WriteWholeFile(entry, bytes.substr(0, bytes.size() / 2));
            } },
        { "a byte of the entry's pixels changed",
            [](const std::string&, const std::string& entry) {
                std::string bytes = test::ReadFile(entry);
                bytes[bytes.find("IDAT") + 40] ^= 0x10;
                test::WriteWholeFile(entry, bytes);
            } },
        // Another program's entry keeps no JPEG of ours: its pixels are read.
        { "another program's entry whose pixels do not inflate, its CRCs right",
            [](const std::string&, const std::string& entry) {
                std::string bytes = test::ReadFile(entry);
                const std::size_t ours = bytes.find(ThumbnailSharedCache::ServedChunk) - 4;
                bytes.erase(ours, 12 + qFromBigEndian<quint32>(bytes.data() + ours));
                const std::size_t type = bytes.find("IDAT");
                const std::size_t length = qFromBigEndian<quint32>(bytes.data() + type - 4);
                bytes[type + 4 + length / 2] ^= 0x10;
                const quint32 crc
                    = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + type), uInt(length + 4)));
                qToBigEndian(crc, bytes.data() + type + 4 + length);
                test::WriteWholeFile(entry, bytes);
            } },
        { "the entry is another file's",
            [&](const std::string&, const std::string& entry) {
                test::WriteWholeFile(entry, test::ReadFile(EntryPath(root, "large", other)));
            } },
    };
    for (const Case& c : cases) {
        const std::string path = test::WriteJpeg(pictures.Path() + "/" + c.name + ".jpg", 1600, 1200, colour);
        SetModified(path, kModified);
        ServeInANewRun(root, path);
        const std::string entry = EntryPath(root, "large", path);
        ASSERT_FALSE(ReadPng(entry).isNull()) << c.name;
        c.spoil(path, entry);

        FirstRead read(path);
        const QByteArray served = ServeInANewRun(root, path);
        EXPECT_TRUE(read.Happened()) << c.name << ": the entry was used";
        EXPECT_TRUE(Near(CentreOf(QImage::fromData(served)), colour)) << c.name;
        // Made again, for the file as it is now.
        const QImage remade = ReadPng(entry);
        ASSERT_FALSE(remade.isNull()) << c.name;
        ExpectKeysOf(remade, path);
        EXPECT_TRUE(Near(CentreOf(remade), colour)) << c.name;
    }
}

TEST(SharedThumbnailCache, APictureThatCannotBeDecodedIsNotTriedAgainUntilItChanges)
{
    TempFolder pictures;
    TempFolder cache;
    const std::string root = cache.Path();
    const std::string path = pictures.WriteFile("damaged.jpg", std::string("\xff\xd8\xff\xe0") + " not a picture");
    SetModified(path, kModified);

    EXPECT_TRUE(ServeInANewRun(root, path).isEmpty());
    const std::string failEntry = EntryPath(root, FailFolder(), path);
    const QImage failure = ReadPng(failEntry);
    ASSERT_FALSE(failure.isNull()) << "no fail entry";
    ExpectKeysOf(failure, path);
    EXPECT_EQ(ModeOf(failEntry), 0600u);
    EXPECT_EQ(FilesUnder(root), (std::set<std::string> { EntryPath("", FailFolder(), path) }));

    // The next run shows the broken cell as before, without reading it.
    {
        FirstRead read(path);
        EXPECT_TRUE(ServeInANewRun(root, path).isEmpty());
        EXPECT_FALSE(read.Happened()) << "decoded again despite the fail entry";
    }
    // Mended: a new mtime, tried again and shown.
    test::WriteJpeg(path, 800, 600, QColor(200, 200, 40));
    SetModified(path, kModified + 60);
    EXPECT_TRUE(Near(CentreOf(QImage::fromData(ServeInANewRun(root, path))), QColor(200, 200, 40)));
    EXPECT_FALSE(ReadPng(EntryPath(root, "large", path)).isNull());
}

// Makes folder read-only while it lives: a read-only file system where
// mounting is allowed, else the mode bits (which the program keeps even as
// root).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder, bool mount)
        : folder_(std::move(folder))
        , mounted_(mount
              && ::mount("tavo-test", folder_.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "mode=0755") == 0)
    {
        if (!mounted_)
            chmod(folder_.c_str(), 0500);
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
        else
            chmod(folder_.c_str(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string folder_;
    bool mounted_;
};

// A picture whose entry is large (noise compresses badly), so a small file
// system fills after a few.
std::string WriteNoise(const std::string& path, std::uint32_t seed)
{
    return test::WriteWholeFile(path, test::EncodeJpeg(640, 480, [&seed](int, unsigned char* row) {
        for (int x = 0; x < 640 * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = static_cast<unsigned char>(seed >> 24);
        }
    }));
}

TEST(SharedThumbnailCache, ACacheThatCannotBeWrittenCostsOnlyTheWriting)
{
    enum class Fault { ReadOnlyFileSystem, MarkedReadOnly, Full };
    for (const Fault fault : { Fault::ReadOnlyFileSystem, Fault::MarkedReadOnly, Fault::Full }) {
        TempFolder pictures;
        TempFolder cache;
        const std::string root = cache.MakeFolder("thumbnails");
        // Plain pictures have entries of a few kilobytes; noise has entries
        // larger than the full file system.
        std::vector<std::string> plain;
        std::vector<std::string> noise;
        for (int i = 0; i < 4; ++i) {
            plain.push_back(test::WriteJpeg(pictures.Path() + "/plain" + std::to_string(i) + ".jpg", 640, 480));
            noise.push_back(WriteNoise(pictures.Path() + "/noise" + std::to_string(i) + ".jpg", std::uint32_t(i + 1)));
        }
        const std::string broken = pictures.WriteFile("broken.jpg", "no picture");

        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<test::FullFileSystem> full;
        if (fault == Fault::Full)
            full = std::make_unique<test::FullFileSystem>(root, 128 * 1024);
        else
            readOnly = std::make_unique<ReadOnlyFolder>(root, fault == Fault::ReadOnlyFileSystem);

        ThumbnailService service(RunOptions(root));
        for (const std::vector<std::string>* paths : { &plain, &noise })
            for (const std::string& path : *paths)
                EXPECT_EQ(QImage::fromData(Serve(service, path)).size(), QSize(256, 192)) << int(fault) << path;
        EXPECT_TRUE(Serve(service, broken).isEmpty());

        // What is there is whole: no temporary file, every entry complete.
        std::set<std::string> written;
        for (const std::string& file : FilesUnder(root)) {
            const QImage entry = ReadPng(root + file);
            EXPECT_FALSE(entry.isNull()) << int(fault) << ": half-written " << file;
            EXPECT_FALSE(entry.text("Thumb::URI").isEmpty()) << int(fault) << file;
            written.insert(file);
        }
        std::set<std::string> expected;
        if (fault == Fault::Full) {
            for (const std::string& path : plain)
                expected.insert(EntryPath("", "large", path));
            expected.insert(EntryPath("", FailFolder(), broken));
        }
        EXPECT_EQ(written, expected) << int(fault);
    }
}

TEST(SharedThumbnailCache, NothingIsWrittenForAFileInsideTheCache)
{
    TempFolder cache;
    TempFolder pictures;
    const std::string root = cache.Path() + "/thumbnails";
    const std::string inside = test::WriteJpeg(cache.MakeFolder("thumbnails/large") + "/inside.jpg", 800, 600);
    // The same file reached through a link from outside.
    const std::string link = pictures.Path() + "/link.jpg";
    ASSERT_EQ(symlink(inside.c_str(), link.c_str()), 0);
    const std::set<std::string> before = FilesUnder(root);

    for (const std::string& path : { inside, link })
        EXPECT_FALSE(ServeInANewRun(root, path).isEmpty()) << path;
    EXPECT_EQ(FilesUnder(root), before);
}

TEST(SharedThumbnailCache, TheSettingTurnsWritingOffAndIsOnWithoutIt)
{
    struct Case {
        const char* ini;
        bool writes;
    };
    const std::vector<Case> cases = {
        { "", true },
        { "[SmallIcon]\nPicsize_W=300\n", true },
        { "[Thumbnails]\nWriteSharedCache=1\n", true },
        { "[Thumbnails]\nWriteSharedCache=0\n", false },
        { "[thumbnails]\nwritesharedcache = 0\n", false },
        { "[Thumbnails]\nWriteSharedCache=no\n", true },
    };
    TempFolder pictures;
    const std::string path = test::WriteJpeg(pictures.Path() + "/a.jpg", 1600, 1200);
    const QByteArray keptCacheHome = qgetenv("XDG_CACHE_HOME");
    for (const Case& c : cases) {
        EXPECT_EQ(WritesSharedThumbnails(IniFile::Parse(c.ini)), c.writes) << c.ini;

        // The program's own service, told what its settings file says as the
        // main window tells it.
        TempFolder home;
        ScopedSettingsFile settings(home.WriteFile("TAVOPhoto.ini", c.ini));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home.Path() + "/cache"));
        {
            ThumbnailService service;
            service.SetWriteSharedCache(WritesSharedThumbnails(ReadSettingsFile(SettingsFilePath())));
            EXPECT_FALSE(Serve(service, path).isEmpty());
        }
        const bool written = !ReadPng(EntryPath(home.Path() + "/cache/thumbnails", "large", path)).isNull();
        EXPECT_EQ(written, c.writes) << c.ini;
        if (!c.writes) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(home.Path() + "/cache"))) << c.ini;
        }
    }
    qputenv("XDG_CACHE_HOME", keptCacheHome);
}

} // namespace
} // namespace tavo
