#pragma once

#include "core/page/ThumbnailPage.h"

#include <QByteArray>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavo {

class ThumbnailService;

// Serves the private scheme the thumbnail page lives under: the page itself,
// from memory, at its own address; batches of its pictures, at an address
// listing theirs ("tavo:/?thumbnails&picture=ADDRESS&...", each address
// percent-encoded), as a ThumbnailStream; and every other address as a
// picture's address (PictureAddress.h). Only the pictures the current page
// lists are served, and only as thumbnails we made for their cells
// (ThumbnailService): the engine never parses a file from the disk.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    static constexpr const char* Scheme = "tavo";
    // Every page gets an address of its own, so a late answer for an earlier
    // page is never taken for the current one.
    static bool IsPageUrl(const QUrl& url);
    // The query that starts a batch's address (PictureQueue.h).
    static constexpr const char* BatchQuery = "thumbnails";

    explicit PageSchemeHandler(QObject* parent = nullptr);
    ~PageSchemeHandler() override;

    // Serves page from now on, and the pictures it lists; work for the
    // previous page's pictures is dropped; the page gets a new address.
    void Serve(ThumbnailPage page);
    // Serves the same page again at a new address, its pictures' work
    // started anew: for a render process that died with it.
    void ServeAgain();
    // The address of the page served now.
    const QUrl& PageUrl() const { return pageUrl_; }
    // The display's, for the thumbnails of the pages to come.
    void SetDevicePixelRatio(qreal ratio) { devicePixelRatio_ = ratio; }
    // Whether the thumbnails made from now on go into the shared cache too.
    void SetWritesSharedThumbnails(bool write);
    void requestStarted(QWebEngineUrlRequestJob* job) override;
    // Has the thumbnails of the current page's pictures at these addresses
    // (the ones in view, as the page resolved them) made before the others.
    void PutFirst(const QStringList& addresses);
    // The current page's pictures, in its order.
    const std::vector<PagePicture>& Pictures() const { return pictures_; }
    // Some of them have not been answered yet: the page's document may
    // have loaded long before its pictures come.
    bool PicturesComing() const { return answered_ < listed_.size(); }

private:
    struct Listing;
    // The listing of the current page's picture that url names, or null when
    // the page lists none there.
    Listing* ListingAt(const QUrl& url);
    Listing* ListingAt(const QString& address);
    void ReplyWithBatch(QWebEngineUrlRequestJob* job);
    // Counts the answer for the current page's picture at path; none: it
    // gave no thumbnail.
    void CountAnswer(const std::string& path, bool none);
    // Starts the work of the next pictures in page order, for a few
    // milliseconds, and comes back for the rest after the events waiting.
    void PrepareSome();

    ThumbnailService* thumbnails_;
    struct Listing {
        const PagePicture* picture;
        bool answered = false;
        // A batch had no thumbnail for it: the picture's own request that
        // follows fails at once instead of doing the work again.
        bool none = false;
    };
    // Keyed by the paths of pictures_, which hold them: each path once.
    std::unordered_map<std::string_view, Listing> listed_;
    std::size_t answered_ = 0; // of listed_
    std::vector<PagePicture> pictures_;
    std::size_t prepared_ = 0; // of pictures_, whose work has been started
    QTimer prepareLater_;
    qreal devicePixelRatio_ = 1;
    QByteArray page_;
    QUrl pageUrl_;
    quint64 generation_ = 0;
};

} // namespace tavo
