/*
 * Gives the fuzz targets their common start-up, input handling and failure exit. libFuzzer calls
 * the initializer once before the first input, so the image limits and locale are set before a
 * decoder runs. Between inputs only the scratch folder stays, made on first use.
 */
#include "FuzzSupport.h"

#include "core/pictures/BitmapMemory.h"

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
    // write may take fewer bytes than asked, so the rest is sent again from where it stopped.
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            Fail("write to memfd");
        written += std::size_t(n);
    }
    // Writing left the offset at the end; without this a reader would find no bytes.
    lseek(fd, 0, SEEK_SET);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr)
        Fail("fdopen");
    return File(file);
}

std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Stops one short of count, so the last part keeps further separators: with count 2,
    // "a\xff\xfeb\xff\xfec" gives "a" and "b\xff\xfec".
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
        // The loop condition keeps total - at - 12 from wrapping; a chunk running past the end
        // stops the walk unchanged.
        if (length > total - at - 12)
            break;
        // The CRC covers the four type bytes and the data, not the length field.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data + at + 4), uInt(length + 4));
        qToBigEndian(quint32(crc), data + at + 8 + length);
        at += 12 + length;
    }
    return png;
}

} // namespace tavo::fuzz

// Every target starts as the program does.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavo::fuzz::PrepareFuzzing();
    return 0;
}
