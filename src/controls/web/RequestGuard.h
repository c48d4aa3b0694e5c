#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace tavo {

// Installed on the view's profile: every request the engine would make, for a
// page, a frame, a picture, a script or a socket, is refused unless it is for
// our own scheme. Nothing a page does can reach the network or a name lookup.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    explicit RequestGuard(QObject* parent = nullptr);

    static bool IsOwnAddress(const QUrl& url);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    void Refused(const QUrl& url);
};

} // namespace tavo
