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
    static QUrl PageUrl();

    explicit PageSchemeHandler(QObject* parent = nullptr);

    void SetPage(QByteArray page) { page_ = std::move(page); }
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QByteArray page_;
};

} // namespace tavo
