/*
 * Serves reads from one cached block of the file, refilled by pread at the position asked for. The
 * first read that finds no bytes records the end, and later reads from there on skip the system
 * call.
 */
#include "core/pictures/BitmapFileDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace tavo {

BitmapFileDevice::BitmapFileDevice(int descriptor, qint64 start)
    : descriptor_(descriptor)
    , start_(start)
    , block_(std::size_t(1) << 16)
{
    // Unbuffered, pos() is where readData reads, as in QBuffer.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 BitmapFileDevice::size() const
{
    // Half the maximum leaves room for adding to a position without overflow.
    return std::numeric_limits<qint64>::max() / 2;
}

qint64 BitmapFileDevice::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize && !failed_) {
        const qint64 at = pos() + done;
        if (end_ >= 0 && at >= end_)
            break;
        if (at >= blockAt_ && at < blockAt_ + blockBytes_) {
            const qint64 n = std::min(maxSize - done, blockAt_ + blockBytes_ - at);
            std::memcpy(data + done, block_.data() + (at - blockAt_), std::size_t(n));
            done += n;
            continue;
        }
        const ssize_t n = pread(descriptor_, block_.data(), block_.size(), off_t(start_ + at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed_ = true;
        else if (n == 0)
            end_ = at;
        else
            blockAt_ = at, blockBytes_ = n;
    }
    // With 100 bytes in the file, a read of 150 from 0 copies 100 and zeros 50. A failed read also
    // returns maxSize, so callers must ask Failed().
    std::memset(data + done, 0, std::size_t(maxSize - done));
    return maxSize;
}

qint64 BitmapFileDevice::writeData(const char*, qint64)
{
    return -1;
}

} // namespace tavo
