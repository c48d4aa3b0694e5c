#pragma once

#include "browser/ThumbnailCache.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace tavo {

// Makes the thumbnails a page shows, off the user-interface thread, on a pool
// of all cores. Requests are served in the order they come (the page's own
// order, so the first screenful first); a new page drops the work still
// queued for the previous one. Results are kept in a cache sized in bytes, so
// a page shown again is served at once.
class ThumbnailService : public QObject {
    Q_OBJECT

public:
    struct Options {
        qsizetype cacheBytes = qsizetype(64) << 20;
        // The desktop's shared thumbnail cache, read only; empty for none.
        QString sharedCacheRoot;
        int threads = 0; // 0: one per core
    };
    // Gets the thumbnail's bytes, or empty bytes when the file gives no
    // picture. Called on the service's thread.
    using Reply = std::function<void(const QByteArray& jpeg)>;

    explicit ThumbnailService(Options options, QObject* parent = nullptr);
    // Uses the desktop's shared cache.
    explicit ThumbnailService(QObject* parent = nullptr);
    ~ThumbnailService() override;

    // Drops the work still queued; its replies never come.
    void NewPage();
    // Calls reply with the thumbnail of the picture file at path (a name
    // ending in "bmp" or "BMP" is read as a bitmap, any other as a JPEG):
    // before returning when it is cached or the path names no regular file,
    // later otherwise.
    void Request(const std::string& path, QSize cell, qreal devicePixelRatio, Reply reply);

    // Waits until the pool has nothing running (for tests and shutdown).
    void WaitForIdle();

private:
    struct Task;
    struct Queue;
    struct Result;
    static Result Work(const Task& task, const QString& sharedCacheRoot);
    void Finish(const Result& result);

    Options options_;
    ThumbnailCache cache_;
    QThreadPool pool_;
    std::shared_ptr<Queue> queue_;
    std::unordered_map<quint64, Reply> waiting_;
    quint64 nextId_ = 0;
};

} // namespace tavo
