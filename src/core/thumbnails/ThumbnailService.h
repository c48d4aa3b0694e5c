#pragma once

#include "core/page/ThumbnailPage.h"
#include "core/pictures/BoxReducer.h"
#include "core/thumbnails/ThumbnailCache.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

// Makes the thumbnails a page shows, off the user-interface thread, on a pool
// of all cores. Work is done in the order it is asked for (the page's own
// order, so the first screenful first), the pictures in view put first; a
// new page drops the work still
// queued for the previous one and stops the running work at its next row, so
// the new page's work starts at once. Results are kept in a cache sized in
// bytes, so a page shown again is served at once; the desktop's shared
// thumbnail cache is read before decoding and, unless turned off, what is
// decoded is written there too, after the page has its answer.
class ThumbnailService : public QObject {
    Q_OBJECT

public:
    struct Options {
        qsizetype cacheBytes = qsizetype(64) << 20;
        // The desktop's shared thumbnail cache; empty for none.
        QString sharedCacheRoot;
        int threads = 0; // 0: one per core
        // Whether the thumbnails made are written into the shared cache.
        bool writeSharedCache = false;
    };
    // Gets the thumbnail's bytes, or empty bytes when the file gives no
    // picture. Called on the service's thread.
    using Reply = std::function<void(const QByteArray& jpeg)>;

    explicit ThumbnailService(Options options, QObject* parent = nullptr);
    // Uses the desktop's shared cache, and writes into it until told not to.
    explicit ThumbnailService(QObject* parent = nullptr);
    ~ThumbnailService() override;

    // Whether the work started from now on writes into the shared cache.
    void SetWriteSharedCache(bool write) { options_.writeSharedCache = write; }

    // Drops the work still queued and stops the running work; their replies
    // never come.
    void NewPage();
    // Starts on a picture's thumbnail before it is asked for; asking for it
    // then waits for this work instead of queuing its own.
    void MakeBeforeAsked(const std::string& path, QSize cell, qreal devicePixelRatio);
    // Calls reply with the thumbnail of the picture file at path (a name
    // ending in "bmp" or "BMP" is read as a bitmap, any other as a JPEG):
    // before returning when it is cached or the path names no regular file,
    // later otherwise.
    void ReplyWithThumbnail(const std::string& path, QSize cell, qreal devicePixelRatio, Reply reply);
    // Has the work for these pictures (the ones in view), of those still
    // waiting for their turn, done next, in this order; the pictures put
    // first before go back to their place in the order asked.
    void PutFirst(const std::vector<PagePicture>& pictures, qreal devicePixelRatio);

    // Waits until the pool has nothing running (for tests and shutdown); the
    // destructor stops the running work first.
    void WaitForIdle();

private:
    struct Queue;
    struct Result;
    // Answers at once (from the cache, or empty for no regular file) or
    // queues the work, joining work already queued or running for the key.
    void AnswerOrQueue(const std::string& path, QSize cell, qreal devicePixelRatio, Reply reply);
    // The picture file as it is now; nothing when path names no regular file.
    static std::optional<ThumbnailKey> KeyOf(const std::string& path, QSize cell, qreal devicePixelRatio);
    // The thumbnail from the shared cache's entry, or decoded and reduced
    // when there is none to use; nothing when stopped. asked: the key's bytes.
    static std::optional<Result> FindOrMake(const ThumbnailKey& key, const QByteArray& asked,
        const QString& sharedCacheRoot, bool writeShared, const StopAsked& stop);
    // Keeps what the work made, or that it failed, in the shared cache.
    static void WriteShared(const Result& result, const QString& sharedCacheRoot);
    // Keeps the thumbnail in the cache and gives it to the replies waiting.
    void CacheAndReply(const Result& result);

    Options options_;
    ThumbnailCache cache_;
    QThreadPool pool_;
    std::shared_ptr<Queue> queue_;
    // Queued or running work by key, with the replies waiting for it.
    QHash<QByteArray, std::vector<Reply>> waiting_;
};

} // namespace tavo
