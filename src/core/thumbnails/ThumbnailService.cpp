#include "core/thumbnails/ThumbnailService.h"

#include "core/base/AppError.h"
#include "core/files/PictureName.h"
#include "core/thumbnails/SharedThumbnailWriter.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/thumbnails/ThumbnailSharedCache.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <atomic>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

std::int64_t ModifiedNs(const struct stat& info)
{
    return std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

struct ThumbnailService::Result {
    QByteArray asked; // the key the work was queued under
    ThumbnailKey read; // the file as it was read
    QByteArray readBytes; // its bytes, made here off the window's thread
    QByteArray jpeg;
    // For the shared cache: the file's mtime as it keeps it, and what to
    // write there, if anything.
    std::int64_t modifiedSeconds = 0;
    QImage entry;
    QSize picture; // the upright picture's size
    QSize shown; // the thumbnail's size
    bool undecodable = false;
};

// Shared with the pool's runnables, which may outlive a page.
struct ThumbnailService::Queue {
    using Flag = std::shared_ptr<std::atomic<bool>>;
    // A key with its bytes, made once outside the lock.
    struct Queued {
        ThumbnailKey key;
        QByteArray bytes;
    };
    struct Job : Queued {
        Flag pageLeft; // set once the job's page is left
    };

    QMutex mutex;
    std::deque<Queued> keys; // all for the current page, in the order asked
    // The pictures in view, taken before the others; each stays in keys
    // too, and is done once, whichever line reaches it first.
    std::deque<Queued> inView;
    QSet<QByteArray> taken;
    Flag pageLeft = std::make_shared<std::atomic<bool>>(false);

    void Push(Queued queued)
    {
        QMutexLocker lock(&mutex);
        // Asked again after it was done (its thumbnail left the cache).
        taken.remove(queued.bytes);
        keys.push_back(std::move(queued));
    }

    void PutFirst(std::vector<Queued> first)
    {
        QMutexLocker lock(&mutex);
        inView.assign(std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
    }

    std::optional<Job> Take()
    {
        QMutexLocker lock(&mutex);
        for (std::deque<Queued>* line : { &inView, &keys }) {
            while (!line->empty()) {
                Queued queued = std::move(line->front());
                line->pop_front();
                if (taken.contains(queued.bytes))
                    continue;
                taken.insert(queued.bytes);
                return Job { std::move(queued), pageLeft };
            }
        }
        return std::nullopt;
    }

    // Drops the queued work and has the running work stop at its next row.
    void LeavePage()
    {
        QMutexLocker lock(&mutex);
        keys.clear();
        inView.clear();
        taken.clear();
        pageLeft->store(true);
        pageLeft = std::make_shared<std::atomic<bool>>(false);
    }
};

ThumbnailService::ThumbnailService(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , cache_(options_.cacheBytes)
    , queue_(std::make_shared<Queue>())
{
    pool_.setMaxThreadCount(options_.threads > 0 ? options_.threads : QThread::idealThreadCount());
}

ThumbnailService::ThumbnailService(QObject* parent)
    : ThumbnailService(Options { qsizetype(64) << 20, ThumbnailSharedCache::DefaultRoot(), 0, true }, parent)
{
}

ThumbnailService::~ThumbnailService()
{
    NewPage();
    WaitForIdle();
}

void ThumbnailService::NewPage()
{
    queue_->LeavePage();
    // Neither the dropped work nor the stopped work answers; a new page's
    // request for the same picture starts again.
    waiting_.clear();
}

void ThumbnailService::WaitForIdle()
{
    pool_.waitForDone();
}

void ThumbnailService::MakeBeforeAsked(const std::string& path, QSize cell, qreal devicePixelRatio)
{
    AnswerOrQueue(path, cell, devicePixelRatio, Reply());
}

void ThumbnailService::ReplyWithThumbnail(const std::string& path, QSize cell, qreal devicePixelRatio, Reply reply)
{
    AnswerOrQueue(path, cell, devicePixelRatio, std::move(reply));
}

void ThumbnailService::PutFirst(const std::vector<PagePicture>& pictures, qreal devicePixelRatio)
{
    std::vector<Queue::Queued> first;
    for (const PagePicture& picture : pictures) {
        std::optional<ThumbnailKey> key = KeyOf(picture.path, picture.cell, devicePixelRatio);
        if (!key)
            continue;
        QByteArray bytes = key->Bytes();
        // Only work still waiting for its turn: the rest is running, done or
        // was never asked for.
        if (waiting_.contains(bytes))
            first.push_back({ std::move(*key), std::move(bytes) });
    }
    queue_->PutFirst(std::move(first));
}

std::optional<ThumbnailKey> ThumbnailService::KeyOf(const std::string& path, QSize cell, qreal devicePixelRatio)
{
    // stat, not open: a FIFO named like a picture must not block this thread.
    struct stat info { };
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return ThumbnailKey { path, std::int64_t(info.st_size), ModifiedNs(info), cell, devicePixelRatio };
}

void ThumbnailService::AnswerOrQueue(const std::string& path, QSize cell, qreal devicePixelRatio, Reply reply)
{
    std::optional<ThumbnailKey> known = KeyOf(path, cell, devicePixelRatio);
    if (!known) {
        if (reply)
            reply(QByteArray());
        return;
    }
    ThumbnailKey& key = *known;
    const QByteArray keyBytes = key.Bytes();
    if (std::optional<QByteArray> cached = cache_.Find(keyBytes)) {
        if (reply)
            reply(*cached);
        return;
    }
    const auto waiting = waiting_.find(keyBytes);
    if (waiting != waiting_.end()) {
        if (reply)
            waiting->push_back(std::move(reply));
        return;
    }
    std::vector<Reply>& replies = waiting_[keyBytes];
    if (reply)
        replies.push_back(std::move(reply));
    queue_->Push({ std::move(key), keyBytes });
    // One runnable per key; each takes whatever is first in the queue when
    // it runs, so the order is the queue's and dropped work costs nothing.
    pool_.start([queue = queue_, root = options_.sharedCacheRoot, write = options_.writeSharedCache, service = this] {
        const std::optional<Queue::Job> next = queue->Take();
        if (!next)
            return;
        const std::optional<Result> result
            = FindOrMake(next->key, next->bytes, root, write, [pageLeft = next->pageLeft] { return pageLeft->load(); });
        if (!result)
            return;
        QMetaObject::invokeMethod(
            service, [service, result = *result] { service->CacheAndReply(result); }, Qt::QueuedConnection);
        // After the answer: the page never waits for the disk.
        if (write)
            WriteShared(*result, root);
    });
}

std::optional<ThumbnailService::Result> ThumbnailService::FindOrMake(const ThumbnailKey& key, const QByteArray& asked,
    const QString& sharedCacheRoot, bool writeShared, const StopAsked& stop)
{
    Result result;
    result.asked = asked;
    result.read = key;
    const int fd = open(key.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return result;
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return result;
    }
    // The file may have changed since the request: the result belongs to
    // what was read.
    result.read.size = std::int64_t(info.st_size);
    result.read.modifiedNs = ModifiedNs(info);
    result.modifiedSeconds = std::int64_t(info.st_mtim.tv_sec);
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "rb"));
    if (!file) {
        close(fd);
        return result;
    }
    const ThumbnailSharedCache shared(sharedCacheRoot);
    const ThumbnailSharedCache::Names names = shared.NamesOf(key.path);
    try {
        const ThumbnailSharedCache::Entry entry
            = shared.Find(names, result.modifiedSeconds, result.read.size, key.cell, key.devicePixelRatio);
        if (!entry.jpeg.isEmpty()) {
            result.jpeg = entry.jpeg;
        } else if (!entry.picture.isNull()) {
            result.jpeg = MakeThumbnailOf(entry.picture, key.cell, key.devicePixelRatio, stop).jpeg;
        } else if (!shared.FailedBefore(names, result.modifiedSeconds, result.read.size)) {
            EntrySize entrySize;
            if (writeShared)
                entrySize = [&result, &key](QSize upright) {
                    result.picture = upright;
                    return SharedThumbnailWriter::EntrySize(upright, key.cell, key.devicePixelRatio);
                };
            Thumbnail made
                = MakeThumbnail(file.get(), !IsJpegName(key.path), key.cell, key.devicePixelRatio, stop, entrySize);
            result.jpeg = std::move(made.jpeg);
            result.shown = made.size;
            result.entry = std::move(made.entry);
        }
    } catch (const AppError&) {
        // A damaged file, or one too large to hold: its cell shows nothing.
        result.jpeg.clear();
        result.undecodable = true;
    } catch (const std::exception&) {
        result.jpeg.clear();
    }
    // Stopped: its page is gone, and nobody waits for it.
    if (result.jpeg.isEmpty() && Asked(stop))
        return std::nullopt;
    result.readBytes
        = result.read.size == key.size && result.read.modifiedNs == key.modifiedNs ? asked : result.read.Bytes();
    return result;
}

void ThumbnailService::WriteShared(const Result& result, const QString& sharedCacheRoot)
{
    const SharedThumbnailWriter writer(sharedCacheRoot);
    if (!result.entry.isNull())
        writer.Write(result.read.path, result.modifiedSeconds, result.read.size, result.entry, result.picture,
            result.jpeg, result.shown);
    else if (result.undecodable)
        writer.WriteFailure(result.read.path, result.modifiedSeconds, result.read.size);
}

void ThumbnailService::CacheAndReply(const Result& result)
{
    if (!result.jpeg.isEmpty())
        cache_.Insert(result.readBytes, result.jpeg);
    const std::vector<Reply> replies = waiting_.take(result.asked);
    for (const Reply& reply : replies)
        reply(result.jpeg);
}

} // namespace tavo
