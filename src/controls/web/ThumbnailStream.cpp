/*
 * Turns thumbnails that arrive in any order into lines read in the batch's order. Put parks a line
 * in waiting_ and moves the unbroken run starting at next_ into lines_; TellSoon then signals the
 * reader, whose readData drains lines_ from read_. mutex_ guards what both threads touch, while
 * telling_ belongs to the writing thread alone.
 */
#include "controls/web/ThumbnailStream.h"

#include <QTimer>
#include <cstring>

namespace tavo {

ThumbnailStream::ThumbnailStream(std::size_t pictures, QObject* parent)
    : QIODevice(parent)
    , waiting_(pictures)
{
    // Unbuffered: QIODevice's own buffer would be filled on the engine's
    // thread, outside the lock.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (pictures == 0)
        TellSoon();
}

void ThumbnailStream::Put(std::size_t index, const QByteArray& jpeg)
{
    QByteArray line;
    if (!jpeg.isEmpty())
        line = QByteArrayLiteral("data:image/jpeg;base64,") + jpeg.toBase64();
    line += '\n';
    bool written = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A slot is reset once written, so index < next_ is what catches a late repeat.
        if (index >= waiting_.size() || index < next_ || waiting_[index])
            return;
        waiting_[index] = std::move(line);
        for (; next_ < waiting_.size() && waiting_[next_]; ++next_) {
            lines_ += *waiting_[next_];
            waiting_[next_].reset();
            written = true;
        }
    }
    if (written)
        TellSoon();
}

void ThumbnailStream::TellSoon()
{
    if (telling_)
        return;
    telling_ = true;
    QTimer::singleShot(0, this, [this] {
        telling_ = false;
        bool complete = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            complete = Complete();
        }
        // Emitted with the lock released: a slot called directly may read at once, and mutex_ is
        // not recursive.
        emit readyRead();
        if (complete)
            emit readChannelFinished();
    });
}

bool ThumbnailStream::Complete() const
{
    return next_ == waiting_.size();
}

qint64 ThumbnailStream::bytesAvailable() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size() - read_;
}

bool ThumbnailStream::atEnd() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return !isOpen() || (Complete() && read_ == lines_.size());
}

qint64 ThumbnailStream::readData(char* data, qint64 maxSize)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const qint64 size = std::min<qint64>(maxSize, lines_.size() - read_);
    // To QIODevice, -1 means no more data will come and 0 means none for now, so an unfinished
    // batch must give 0.
    if (size == 0)
        return Complete() ? -1 : 0;
    std::memcpy(data, lines_.constData() + read_, std::size_t(size));
    read_ += size;
    // Lines read are dropped, so a batch of big thumbnails is not held twice.
    if (read_ == lines_.size()) {
        lines_.clear();
        read_ = 0;
    }
    return size;
}

qint64 ThumbnailStream::writeData(const char*, qint64)
{
    return -1;
}

} // namespace tavo
