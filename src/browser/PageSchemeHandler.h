#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace tavo {

// Serves the private scheme the thumbnail page lives under: the page itself,
// from memory, at PageUrl(); and every other address as a picture's address
// (PictureAddress.h). Only regular files whose names pass the picture test are
// served, so the page can read nothing else from the disk.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    static constexpr const char* Scheme = "tavo";
    // Every page gets an address of its own, so a late answer for an earlier
    // page is never taken for the current one.
    static bool IsPageUrl(const QUrl& url);

    explicit PageSchemeHandler(QObject* parent = nullptr);

    // Serves page from now on; returns its address.
    QUrl SetPage(QByteArray page);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QByteArray page_;
    QUrl pageUrl_;
    quint64 generation_ = 0;
};

} // namespace tavo
