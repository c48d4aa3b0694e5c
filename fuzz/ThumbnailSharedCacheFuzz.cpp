// The shared thumbnail cache's read of an entry: the input is the entry of
// one picture (in large/ and in our fail folder), which Find and
// FailedBefore read as they read any other program's. A first byte with its
// low bit set makes every CRC right first; its other bits pick the cell.
#include "FuzzSupport.h"

#include "core/thumbnails/ThumbnailSharedCache.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The picture the seed entries describe (fuzz/make-corpus writes them so).
constexpr char kPicture[] = "/fuzz/picture.jpg";
constexpr std::int64_t kModified = 1700000000;
constexpr std::int64_t kSize = 12345;

void WriteEntry(const QString& path, const QByteArray& bytes)
{
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size() || close(fd) != 0)
        tavo::fuzz::Fail("cannot write the entry");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    if (size < 1)
        return -1;
    static const QString root = QFile::decodeName(QByteArray::fromStdString(fuzz::ScratchFolder())) + "/thumbnails";
    static const ThumbnailSharedCache cache(root);
    static const ThumbnailSharedCache::Names names = cache.NamesOf(kPicture);
    static const bool folders = QDir().mkpath(root + "/large") && QDir().mkpath(root + "/x-large")
        && QDir().mkpath(root + "/" + ThumbnailSharedCache::FailFolder());
    fuzz::Check(folders && !names.entry.isEmpty(), "the cache's folders");

    QByteArray png(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if ((data[0] & 1) != 0)
        png = fuzz::WithRightCrcs(png);
    WriteEntry(root + "/large/" + names.entry, png);
    WriteEntry(root + "/" + ThumbnailSharedCache::FailFolder() + "/" + names.entry, png);

    const int side = 16 << ((data[0] >> 1) & 0x3);
    const qreal ratio = (data[0] & 0x8) != 0 ? 2.0 : 1.0;
    const ThumbnailSharedCache::Entry entry = cache.Find(names, kModified, kSize, QSize(side, side), ratio);
    if (!entry.jpeg.isEmpty())
        fuzz::Check(entry.jpeg.startsWith("\xff\xd8"), "a served JPEG starts as one");
    if (!entry.picture.isNull())
        fuzz::Check(entry.picture.width() <= 2048 && entry.picture.height() <= 2048, "an entry is at most 2048 a side");
    cache.FailedBefore(names, kModified, kSize);
    return 0;
}
