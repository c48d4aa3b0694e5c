/*
 * Blocks each intercepted request whose address fails IsOwnAddress, then reports that address
 * through Refused.
 */
#include "controls/web/RequestGuard.h"

#include "controls/web/PageSchemeHandler.h"

namespace tavo {

RequestGuard::RequestGuard(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

bool RequestGuard::IsOwnAddress(const QUrl& url)
{
    // "about:blank#top" passes too: its path is still "blank", the fragment being separate.
    return url.scheme() == QLatin1String(PageSchemeHandler::Scheme)
        || (url.scheme() == QLatin1String("about") && url.path() == QLatin1String("blank"));
}

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (IsOwnAddress(info.requestUrl()))
        return;
    info.block(true);
    emit Refused(info.requestUrl());
}

} // namespace tavo
