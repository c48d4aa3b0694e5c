#include "core/pictures/BitmapFileDevice.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace tavo {

BitmapFileDevice::BitmapFileDevice(int descriptor, qint64 start)
    : descriptor_(descriptor)
    , start_(start)
{
    // Unbuffered, pos() is where readData reads, as in QBuffer.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 BitmapFileDevice::size() const
{
    return std::numeric_limits<qint64>::max() / 2;
}

qint64 BitmapFileDevice::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize && !failed_) {
        const ssize_t n = pread(descriptor_, data + done, std::size_t(maxSize - done), off_t(start_ + pos() + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed_ = true;
        if (n <= 0)
            break;
        done += n;
    }
    std::memset(data + done, 0, std::size_t(maxSize - done));
    return maxSize;
}

qint64 BitmapFileDevice::writeData(const char*, qint64)
{
    return -1;
}

} // namespace tavo
