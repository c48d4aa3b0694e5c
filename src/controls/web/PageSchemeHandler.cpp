#include "controls/web/PageSchemeHandler.h"

#include "core/files/PictureName.h"
#include "core/page/PictureAddress.h"
#include "core/thumbnails/ThumbnailCells.h"
#include "core/thumbnails/ThumbnailService.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>

namespace tavo {
namespace {

// Answers job with bytes held in memory; the buffer goes with the job.
void ReplyWith(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& bytes)
{
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}

} // namespace

bool PageSchemeHandler::IsPageUrl(const QUrl& url)
{
    return url.scheme() == QLatin1String(Scheme) && url.path() == QLatin1String("/")
        && url.query().startsWith(QLatin1String("page="));
}

QUrl PageSchemeHandler::SetPage(QByteArray page)
{
    thumbnails_->NewPage();
    listed_.clear();
    pictures_ = ListedPictures(page);
    prepared_ = 0;
    for (const ListedPicture& picture : pictures_)
        listed_.emplace(picture.path, picture.cell);
    // The engine asks for the pictures only once it has started the page and
    // read it; the first screenful comes sooner when the work starts now.
    PrepareSome();
    page_ = std::move(page);
    pageUrl_ = QUrl(QStringLiteral("tavo:/?page=%1").arg(++generation_));
    return pageUrl_;
}

void PageSchemeHandler::PrepareSome()
{
    // Starting a picture's work costs a stat and a queue entry: on a page of
    // 100,000 pictures, a second of the window not answering if done at once.
    constexpr std::size_t kAtLeast = 256;
    const QDeadlineTimer turn(10);
    const std::size_t first = prepared_;
    while (prepared_ < pictures_.size() && (prepared_ - first < kAtLeast || !turn.hasExpired())) {
        const ListedPicture& picture = pictures_[prepared_++];
        thumbnails_->Prepare(picture.path, picture.cell, devicePixelRatio_);
    }
    if (prepared_ < pictures_.size())
        prepareLater_.start();
}

PageSchemeHandler::PageSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , thumbnails_(new ThumbnailService(this))
{
    prepareLater_.setSingleShot(true);
    prepareLater_.setInterval(0);
    connect(&prepareLater_, &QTimer::timeout, this, &PageSchemeHandler::PrepareSome);
}

PageSchemeHandler::~PageSchemeHandler() = default;

std::optional<ListedPicture> PageSchemeHandler::Listed(const QUrl& url) const
{
    if (url.scheme() != QLatin1String(Scheme) || url.hasFragment())
        return std::nullopt;
    std::optional<std::string> path
        = PicturePath(url.path(QUrl::FullyEncoded).toLatin1(), url.query(QUrl::FullyEncoded).toLatin1());
    if (!path || !IsPictureName(*path))
        return std::nullopt;
    const auto listed = listed_.find(*path);
    if (listed == listed_.end())
        return std::nullopt;
    return ListedPicture { std::move(*path), listed->second };
}

void PageSchemeHandler::PutFirst(const QStringList& addresses)
{
    std::vector<ListedPicture> pictures;
    for (const QString& address : addresses)
        if (std::optional<ListedPicture> listed = Listed(QUrl(address, QUrl::StrictMode)))
            pictures.push_back(std::move(*listed));
    thumbnails_->PutFirst(pictures, devicePixelRatio_);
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
        ReplyWith(job, QByteArrayLiteral("text/html"), page_);
        return;
    }
    const std::optional<ListedPicture> listed = Listed(url);
    if (!listed) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The engine destroys a job whose request it cancels (a page replaced,
    // the view closed); the guard then reads null and the answer is dropped.
    QPointer<QWebEngineUrlRequestJob> guard(job);
    thumbnails_->Request(listed->path, listed->cell, devicePixelRatio_, [guard](const QByteArray& jpeg) {
        if (!guard)
            return;
        if (jpeg.isEmpty()) {
            guard->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        ReplyWith(guard, QByteArrayLiteral("image/jpeg"), jpeg);
    });
}

} // namespace tavo
