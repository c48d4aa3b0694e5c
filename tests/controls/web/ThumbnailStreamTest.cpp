// The answer to a batch of the page's pictures, read as the engine reads it:
// on a thread of its own, while the thumbnails come in any order.
#include "controls/web/ThumbnailStream.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace tavo {
namespace {

// Reads stream on a thread of its own until it ends, as the engine does:
// a read that gives nothing waits for the next readyRead (or the end).
class Reader : public QThread {
public:
    explicit Reader(ThumbnailStream& stream)
        : stream_(stream)
    {
        // Told on the thread that tells, as the engine's reader is.
        for (const auto signal : { &QIODevice::readyRead, &QIODevice::readChannelFinished })
            QObject::connect(
                &stream, signal, &stream, [this] { Tell(); }, Qt::DirectConnection);
    }
    QByteArray Read() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return read_;
    }
    // It has read all there was and waits to be told of more.
    bool Waits() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waits_;
    }
    // It waited long for a readyRead that never came.
    bool Stalled() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stalled_;
    }
    std::atomic<bool> ended { false };

protected:
    void run() override
    {
        char buffer[7]; // small: a line comes in several reads
        while (!ended) {
            std::unique_lock<std::mutex> lock(mutex_);
            const quint64 told = told_;
            lock.unlock();
            const qint64 size = stream_.read(buffer, sizeof buffer);
            lock.lock();
            if (size > 0)
                read_.append(buffer, size);
            if (stream_.atEnd()) {
                ended = true;
            } else if (size <= 0) {
                waits_ = true;
                if (!told_changed_.wait_for(lock, std::chrono::seconds(10), [&] { return told_ != told; })) {
                    stalled_ = true;
                    ended = true;
                }
                waits_ = false;
            }
        }
    }

private:
    void Tell()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++told_;
        }
        told_changed_.notify_all();
    }

    ThumbnailStream& stream_;
    mutable std::mutex mutex_;
    std::condition_variable told_changed_;
    quint64 told_ = 0;
    bool waits_ = false;
    bool stalled_ = false;
    QByteArray read_;
};

QByteArray LineOf(const QByteArray& jpeg)
{
    return jpeg.isEmpty() ? QByteArray("\n") : "data:image/jpeg;base64," + jpeg.toBase64() + "\n";
}

TEST(ThumbnailStreamTest, LinesComeInTheBatchsOrderWhateverTheOrderOfTheThumbnails)
{
    const std::vector<QByteArray> thumbnails = { "first bytes", "", "third, longer bytes \xff\x00 here", "4" };
    const std::vector<std::vector<std::size_t>> orders = { { 0, 1, 2, 3 }, { 3, 2, 1, 0 }, { 2, 0, 3, 1 } };
    QByteArray expected;
    for (const QByteArray& jpeg : thumbnails)
        expected += LineOf(jpeg);
    for (const std::vector<std::size_t>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        ThumbnailStream stream(thumbnails.size(), nullptr);
        int told = 0, finished = 0;
        QObject::connect(&stream, &QIODevice::readyRead, [&] { ++told; });
        QObject::connect(&stream, &QIODevice::readChannelFinished, [&] { ++finished; });
        Reader reader(stream);
        reader.start();
        std::size_t firstMissing = 0;
        std::vector<bool> put(thumbnails.size());
        for (const std::size_t index : order) {
            stream.Put(index, thumbnails[index]);
            // Again: a picture answered twice keeps its first line.
            stream.Put(index, "again");
            put[index] = true;
            while (firstMissing < put.size() && put[firstMissing])
                ++firstMissing;
            QByteArray ready;
            for (std::size_t i = 0; i < firstMissing; ++i)
                ready += LineOf(thumbnails[i]);
            // Until it has read what is ready and waits for more, or ended.
            ASSERT_TRUE(test::WaitFor(
                [&] { return reader.Read().size() >= ready.size() && (reader.Waits() || reader.ended); }, 5000));
            EXPECT_FALSE(reader.ended && firstMissing < put.size()) << "ended before its last line";
        }
        ASSERT_TRUE(test::WaitFor([&] { return reader.ended.load(); }, 5000));
        reader.wait();
        EXPECT_FALSE(reader.Stalled()) << "no readyRead for what came";
        EXPECT_EQ(reader.Read(), expected);
        ASSERT_TRUE(test::WaitFor([&] { return finished == 1; }, 5000));
        EXPECT_GE(told, 1);
    }
}

TEST(ThumbnailStreamTest, AnEmptyBatchEndsAtOnce)
{
    ThumbnailStream stream(0, nullptr);
    int finished = 0;
    QObject::connect(&stream, &QIODevice::readChannelFinished, [&] { ++finished; });
    char byte = 0;
    EXPECT_TRUE(stream.atEnd());
    EXPECT_LE(stream.read(&byte, 1), 0);
    EXPECT_TRUE(test::WaitFor([&] { return finished == 1; }, 5000));
}

} // namespace
} // namespace tavo
