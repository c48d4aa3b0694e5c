#pragma once

#include <QByteArray>
#include <QIODevice>
#include <mutex>
#include <optional>
#include <vector>

namespace tavo {

// The answer to the page's request for a batch of its pictures
// (PictureQueue.h): a line for each picture, in the batch's order, holding
// its thumbnail as a data: address, or nothing when the picture gives none.
// Lines are read as the thumbnails come; a picture made before those ahead
// of it waits for them. The engine loads an address of that kind inside
// the page: a request of its own for each picture cost the engine about
// three times as much.
//
// Written on the window's thread; the engine reads it on a thread of its
// own.
class ThumbnailStream : public QIODevice {
    Q_OBJECT

public:
    ThumbnailStream(std::size_t pictures, QObject* parent);

    // The thumbnail of the picture at index in the batch, or empty bytes.
    void Put(std::size_t index, const QByteArray& jpeg);

    bool isSequential() const override { return true; }
    // Unknown until the last line: a size given here would be sent as the
    // answer's length.
    qint64 size() const override { return 0; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Tells the reader once for all the lines written in one turn of the
    // event loop.
    void TellSoon();
    bool Complete() const; // every picture's line written; mutex_ held

    mutable std::mutex mutex_; // for all below but telling_
    std::vector<std::optional<QByteArray>> waiting_; // lines not yet written
    std::size_t next_ = 0; // the first picture whose line is not written
    QByteArray lines_;
    qsizetype read_ = 0; // of lines_
    bool telling_ = false;
};

} // namespace tavo
