#pragma once

#include "core/thumbnails/ThumbnailCells.h"

#include <QByteArray>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavo {

class ThumbnailService;

// Serves the private scheme the thumbnail page lives under: the page itself,
// from memory, at its own address; and every other address as a picture's
// address (PictureAddress.h). Only the pictures the current page lists are
// served, and only as thumbnails we made for their cells (ThumbnailService):
// the engine never parses a file from the disk.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    static constexpr const char* Scheme = "tavo";
    // Every page gets an address of its own, so a late answer for an earlier
    // page is never taken for the current one.
    static bool IsPageUrl(const QUrl& url);

    explicit PageSchemeHandler(QObject* parent = nullptr);
    ~PageSchemeHandler() override;

    // Serves page from now on, and the pictures it lists; work for the
    // previous page's pictures is dropped. Returns the page's address.
    QUrl SetPage(QByteArray page);
    // The address SetPage last returned.
    const QUrl& PageUrl() const { return pageUrl_; }
    // The display's, for the thumbnails of the pages to come.
    void SetDevicePixelRatio(qreal ratio) { devicePixelRatio_ = ratio; }
    void requestStarted(QWebEngineUrlRequestJob* job) override;
    // Has the thumbnails of the current page's pictures at these addresses
    // (the ones in view, as the page resolved them) made before the others.
    void PutFirst(const QStringList& addresses);
    // The current page's pictures, each once, in its order.
    const std::vector<ListedPicture>& Pictures() const { return pictures_; }

private:
    // The current page's picture that url names, if it lists one there.
    std::optional<ListedPicture> Listed(const QUrl& url) const;
    // Starts the work of the next pictures in page order, for a few
    // milliseconds, and comes back for the rest after the events waiting.
    void PrepareSome();

    ThumbnailService* thumbnails_;
    std::unordered_map<std::string, QSize> listed_;
    std::vector<ListedPicture> pictures_;
    std::size_t prepared_ = 0; // of pictures_, whose work has been started
    QTimer prepareLater_;
    qreal devicePixelRatio_ = 1;
    QByteArray page_;
    QUrl pageUrl_;
    quint64 generation_ = 0;
};

} // namespace tavo
