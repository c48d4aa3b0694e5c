/*
 * Answers the web engine's GET requests from two sources: the current page, held in memory, and
 * picture files on disk. SetPage swaps the page and gives it a newly numbered address;
 * requestStarted serves only that address and turns older page numbers away. Any other address
 * must pass the address parser, the name test and the regular-file check, in that order. The
 * device behind each reply is a child of its job, which therefore also ends its life.
 */
#include "browser/PageSchemeHandler.h"

#include "browser/PictureAddress.h"
#include "browser/PictureName.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

// Opens path for reading only when it is a regular file (a link to one
// counts). The check is made on the open descriptor, so a file swapped for
// a FIFO or a device in between is refused too. -1 when refused.
int OpenRegularFile(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
    // refuse it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

QByteArray MimeTypeOf(const std::string& path)
{
    // Needs at least three bytes, or the subtraction wraps; IsPictureName has made sure of that
    // before the call.
    const std::string last = path.substr(path.size() - 3);
    return (last == "bmp" || last == "BMP") ? QByteArrayLiteral("image/bmp") : QByteArrayLiteral("image/jpeg");
}

} // namespace

bool PageSchemeHandler::IsPageUrl(const QUrl& url)
{
    // Matches a page of any number; whether it is the current one is decided in requestStarted.
    return url.scheme() == QLatin1String(Scheme) && url.path() == QLatin1String("/")
        && url.query().startsWith(QLatin1String("page="));
}

QUrl PageSchemeHandler::SetPage(QByteArray page)
{
    page_ = std::move(page);
    pageUrl_ = QUrl(QStringLiteral("tavo:/?page=%1").arg(++generation_));
    return pageUrl_;
}

PageSchemeHandler::PageSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrl url = job->requestUrl();
    if (IsPageUrl(url)) {
        if (url != pageUrl_) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(page_);
        buffer->open(QIODevice::ReadOnly);
        job->reply(QByteArrayLiteral("text/html"), buffer);
        return;
    }
    const std::optional<std::string> path
        = PicturePath(url.path(QUrl::FullyEncoded).toLatin1(), url.query(QUrl::FullyEncoded).toLatin1());
    if (!path || url.hasFragment() || !IsPictureName(*path)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const int fd = OpenRegularFile(*path);
    if (fd < 0) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(job);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // The file takes over the descriptor only when open succeeds, so on failure it is closed
        // here.
        close(fd);
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    job->reply(MimeTypeOf(*path), file);
}

} // namespace tavo
