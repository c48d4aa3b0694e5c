#include "controls/web/ThumbnailStream.h"

#include <QTimer>
#include <cstring>

namespace tavo {

ThumbnailStream::ThumbnailStream(std::size_t pictures, QObject* parent)
    : QIODevice(parent)
    , waiting_(pictures)
{
    open(QIODevice::ReadOnly);
    if (pictures == 0)
        TellSoon();
}

void ThumbnailStream::Put(std::size_t index, const QByteArray& jpeg)
{
    if (index >= waiting_.size() || index < next_ || waiting_[index])
        return;
    QByteArray line;
    if (!jpeg.isEmpty())
        line = QByteArrayLiteral("data:image/jpeg;base64,") + jpeg.toBase64();
    line += '\n';
    waiting_[index] = std::move(line);
    const std::size_t first = next_;
    for (; next_ < waiting_.size() && waiting_[next_]; ++next_) {
        lines_ += *waiting_[next_];
        waiting_[next_].reset();
    }
    if (next_ != first)
        TellSoon();
}

void ThumbnailStream::TellSoon()
{
    if (telling_)
        return;
    telling_ = true;
    QTimer::singleShot(0, this, [this] {
        telling_ = false;
        emit readyRead();
        if (Complete())
            emit readChannelFinished();
    });
}

qint64 ThumbnailStream::bytesAvailable() const
{
    return lines_.size() - read_ + QIODevice::bytesAvailable();
}

bool ThumbnailStream::atEnd() const
{
    return Complete() && read_ == lines_.size() && QIODevice::atEnd();
}

qint64 ThumbnailStream::readData(char* data, qint64 maxSize)
{
    const qint64 size = std::min<qint64>(maxSize, lines_.size() - read_);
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
