#include "FuzzSupport.h"

#include "core/base/AppError.h"
#include "core/pictures/BitmapMemory.h"
#include "core/pictures/JpegDecoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace tavo::fuzz {

void PrepareFuzzing()
{
    LimitImageReading();
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
}

File MemoryFile(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd < 0)
        Fail("memfd_create");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            Fail("write to memfd");
        written += std::size_t(n);
    }
    lseek(fd, 0, SEEK_SET);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr)
        Fail("fdopen");
    return File(file);
}

namespace {

std::uint32_t Little(const std::uint8_t* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

} // namespace

std::int64_t BitmapPixels(const std::uint8_t* data, std::size_t size)
{
    if (size < 26)
        return 0;
    if (Little(data + 14, 4) == 12)
        return std::int64_t(Little(data + 18, 2)) * Little(data + 20, 2);
    const std::int64_t width = std::int32_t(Little(data + 18, 4));
    const std::int64_t height = std::int32_t(Little(data + 22, 4));
    return std::abs(width) * std::abs(height);
}

std::int64_t JpegPixels(const std::uint8_t* data, std::size_t size)
{
    try {
        const ScaledJpegReader reader(data, size, 0);
        return std::int64_t(reader.Facts().width) * reader.Facts().height;
    } catch (const AppError&) {
        return 0;
    }
}

std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < count) {
        const std::size_t end = input.find("\xff\xfe", start);
        if (end == std::string::npos)
            break;
        parts.push_back(input.substr(start, end - start));
        start = end + 2;
    }
    parts.push_back(input.substr(start));
    parts.resize(count);
    return parts;
}

const std::string& ScratchFolder()
{
    static QTemporaryDir folder(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + QStringLiteral("/tavo-fuzz-XXXXXX"));
    static const std::string path = QFile::encodeName(folder.path()).toStdString();
    return path;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

} // namespace tavo::fuzz

#include <QtEndian>
#include <zlib.h>

namespace tavo::fuzz {

QByteArray WithRightCrcs(QByteArray png)
{
    char* data = png.data();
    const std::size_t total = std::size_t(png.size());
    for (std::size_t at = 8; at + 12 <= total;) {
        const std::size_t length = qFromBigEndian<quint32>(data + at);
        if (length > total - at - 12)
            break;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data + at + 4), uInt(length + 4));
        qToBigEndian(quint32(crc), data + at + 8 + length);
        at += 12 + length;
    }
    return png;
}

} // namespace tavo::fuzz
