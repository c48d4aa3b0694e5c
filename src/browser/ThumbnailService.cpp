/*
 * Makes thumbnails on a thread pool and hands each one to a callback, from a memory cache where
 * possible. Request checks the file and the cache on the calling thread, then parks the reply
 * under a new id and queues a task. A worker runs Work and posts the result back to the service's
 * thread, where Finish caches it and calls the reply. Only the queue is locked; cache_ and
 * waiting_ have no lock, so Request and NewPage belong on the service's thread.
 */
#include "browser/ThumbnailService.h"

#include "browser/PictureName.h"
#include "browser/ThumbnailMaker.h"
#include "browser/ThumbnailSharedCache.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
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

struct ThumbnailService::Task {
    quint64 id = 0;
    ThumbnailKey key;
};

// An empty jpeg means that no thumbnail could be made.
struct ThumbnailService::Result {
    quint64 id = 0;
    ThumbnailKey key;
    QByteArray jpeg;
};

// Shared with the pool's runnables, which may outlive a page.
struct ThumbnailService::Queue {
    QMutex mutex;
    std::deque<Task> tasks;

    // Testing and popping under one lock keeps two workers from taking the same task. Nothing is
    // returned once NewPage has emptied the queue.
    std::optional<Task> Take()
    {
        QMutexLocker lock(&mutex);
        if (tasks.empty())
            return std::nullopt;
        Task task = std::move(tasks.front());
        tasks.pop_front();
        return task;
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

// Uses a memory cache of 64 MiB; the thread count of 0 selects Qt's ideal count.
ThumbnailService::ThumbnailService(QObject* parent)
    : ThumbnailService(Options { qsizetype(64) << 20, ThumbnailSharedCache::DefaultRoot(), 0 }, parent)
{
}

// Runnables hold a bare pointer to the service, so it must outlive them. Emptying the queue first
// leaves only the tasks already running to wait for.
ThumbnailService::~ThumbnailService()
{
    NewPage();
    WaitForIdle();
}

// Replies still waiting are dropped without being called. A task already running goes on, and its
// result can still enter the cache.
void ThumbnailService::NewPage()
{
    {
        QMutexLocker lock(&queue_->mutex);
        queue_->tasks.clear();
    }
    waiting_.clear();
}

// Waits for the workers only: results they posted reach Finish when the event loop next runs.
void ThumbnailService::WaitForIdle()
{
    pool_.waitForDone();
}

// The reply may run before this returns, on a cache hit or, with empty bytes, for a path that is
// no regular file.
void ThumbnailService::Request(const std::string& path, QSize cell, qreal devicePixelRatio, Reply reply)
{
    // stat, not open: a FIFO named like a picture must not block this thread.
    struct stat info { };
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reply(QByteArray());
        return;
    }
    Task task;
    task.id = ++nextId_;
    // Size and modification time are part of the key, so an edited file misses the entry of its
    // earlier content.
    task.key = ThumbnailKey { path, std::int64_t(info.st_size), ModifiedNs(info), cell, devicePixelRatio };
    if (std::optional<QByteArray> cached = cache_.Find(task.key)) {
        reply(*cached);
        return;
    }
    waiting_.emplace(task.id, std::move(reply));
    {
        QMutexLocker lock(&queue_->mutex);
        queue_->tasks.push_back(std::move(task));
    }
    // One runnable per task; each takes whatever is first in the queue when
    // it runs, so the order is the queue's and a dropped task costs nothing.
    pool_.start([queue = queue_, root = options_.sharedCacheRoot, service = this] {
        const std::optional<Task> next = queue->Take();
        if (!next)
            return;
        const Result result = Work(*next, root);
        QMetaObject::invokeMethod(
            service, [service, result] { service->Finish(result); }, Qt::QueuedConnection);
    });
}

// Runs on a pool thread and works from its arguments alone, leaving the service's members
// untouched.
ThumbnailService::Result ThumbnailService::Work(const Task& task, const QString& sharedCacheRoot)
{
    Result result { task.id, task.key, {} };
    const int fd = open(task.key.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return result;
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return result;
    }
    // The file may have changed since the request: the result belongs to
    // what was read.
    result.key.size = std::int64_t(info.st_size);
    result.key.modifiedNs = ModifiedNs(info);
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "rb"));
    if (!file) {
        // fdopen takes over the descriptor only when it succeeds.
        close(fd);
        return result;
    }
    try {
        const QImage shared = ThumbnailSharedCache(sharedCacheRoot)
                                  .Find(task.key.path, std::int64_t(info.st_mtim.tv_sec), std::int64_t(info.st_size),
                                      task.key.cell, task.key.devicePixelRatio);
        // A shared thumbnail is still reduced to this cell and encoded; without one the file
        // itself is decoded.
        result.jpeg = shared.isNull()
            ? MakeThumbnail(file.get(), !IsJpegName(task.key.path), task.key.cell, task.key.devicePixelRatio).jpeg
            : MakeThumbnailOf(shared, task.key.cell, task.key.devicePixelRatio).jpeg;
    } catch (const std::exception&) {
        // A damaged file, or one too large to hold: its cell shows nothing.
        result.jpeg.clear();
    }
    return result;
}

void ThumbnailService::Finish(const Result& result)
{
    // Done before the id is looked up, so work for a page already left still fills the cache.
    // Failures are not cached and are tried again on the next request.
    if (!result.jpeg.isEmpty())
        cache_.Insert(result.key, result.jpeg);
    const auto waiting = waiting_.find(result.id);
    if (waiting == waiting_.end())
        return;
    // The reply is moved out and its entry erased before the call, because it may call Request or
    // NewPage, which change waiting_.
    const Reply reply = std::move(waiting->second);
    waiting_.erase(waiting);
    reply(result.jpeg);
}

} // namespace tavo
