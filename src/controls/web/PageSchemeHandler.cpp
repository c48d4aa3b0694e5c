#include "controls/web/PageSchemeHandler.h"

#include "controls/web/ThumbnailStream.h"

#include "core/files/PictureName.h"
#include "core/page/PictureAddress.h"
#include "core/thumbnails/ThumbnailService.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <optional>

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

// The addresses a batch's address lists, each as the page resolved it.
QStringList BatchAddresses(const QUrl& url)
{
    QStringList addresses;
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray& item : query.split('&')) {
        if (item.startsWith("picture="))
            addresses.append(QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(8))));
    }
    return addresses;
}

bool IsBatchUrl(const QUrl& url)
{
    const QString query = url.query();
    const QLatin1String batch(PageSchemeHandler::BatchQuery);
    return url.scheme() == QLatin1String(PageSchemeHandler::Scheme) && url.path() == QLatin1String("/")
        && (query == batch || query.startsWith(batch + QLatin1Char('&')));
}

} // namespace

bool PageSchemeHandler::IsPageUrl(const QUrl& url)
{
    return url.scheme() == QLatin1String(Scheme) && url.path() == QLatin1String("/")
        && url.query().startsWith(QLatin1String("page="));
}

void PageSchemeHandler::Serve(ThumbnailPage page)
{
    pictures_ = std::move(page.pictures);
    page_ = std::move(page.bytes);
    ServeAgain();
}

void PageSchemeHandler::ServeAgain()
{
    thumbnails_->NewPage();
    listed_.clear();
    answered_ = 0;
    prepared_ = 0;
    listed_.reserve(pictures_.size());
    for (const PagePicture& picture : pictures_)
        listed_.emplace(picture.path, Listing { &picture });
    // The engine asks for the pictures only once it has started the page and
    // read it; the first screenful comes sooner when the work starts now.
    PrepareSome();
    pageUrl_ = QUrl(QStringLiteral("tavo:/?page=%1").arg(++generation_));
}

void PageSchemeHandler::PrepareSome()
{
    // Starting a picture's work costs a stat and a queue entry: on a page of
    // 100,000 pictures, a second of the window not answering if done at once.
    constexpr std::size_t kAtLeast = 256;
    const QDeadlineTimer turn(10);
    const std::size_t first = prepared_;
    while (prepared_ < pictures_.size() && (prepared_ - first < kAtLeast || !turn.hasExpired())) {
        const PagePicture& picture = pictures_[prepared_++];
        thumbnails_->MakeBeforeAsked(picture.path, picture.cell, devicePixelRatio_);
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

void PageSchemeHandler::SetWritesSharedThumbnails(bool write)
{
    thumbnails_->SetWriteSharedCache(write);
}

PageSchemeHandler::Listing* PageSchemeHandler::ListingAt(const QUrl& url)
{
    if (url.scheme() != QLatin1String(Scheme) || url.hasFragment())
        return nullptr;
    const std::optional<std::string> path
        = PicturePath(url.path(QUrl::FullyEncoded).toLatin1(), url.query(QUrl::FullyEncoded).toLatin1());
    if (!path || !IsPictureName(*path))
        return nullptr;
    const auto listed = listed_.find(*path);
    return listed == listed_.end() ? nullptr : &listed->second;
}

PageSchemeHandler::Listing* PageSchemeHandler::ListingAt(const QString& address)
{
    return ListingAt(QUrl(address, QUrl::StrictMode));
}

void PageSchemeHandler::CountAnswer(const std::string& path, bool none)
{
    const auto listed = listed_.find(path);
    if (listed == listed_.end())
        return;
    listed->second.none = none;
    if (!std::exchange(listed->second.answered, true))
        ++answered_;
}

void PageSchemeHandler::PutFirst(const QStringList& addresses)
{
    std::vector<PagePicture> pictures;
    for (const QString& address : addresses)
        if (const Listing* listing = ListingAt(address))
            pictures.push_back(*listing->picture);
    thumbnails_->PutFirst(pictures, devicePixelRatio_);
}

void PageSchemeHandler::ReplyWithBatch(QWebEngineUrlRequestJob* job)
{
    const QStringList addresses = BatchAddresses(job->requestUrl());
    auto* stream = new ThumbnailStream(std::size_t(addresses.size()), job);
    job->reply(QByteArrayLiteral("text/plain"), stream);
    // The job, and the stream with it, goes when the engine cancels the
    // request; an answer coming later is dropped.
    const QPointer<ThumbnailStream> guard(stream);
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const Listing* listing = ListingAt(addresses[i]);
        if (!listing) {
            stream->Put(std::size_t(i), {});
            continue;
        }
        // A new page drops the work of the last, so the answer is this
        // page's.
        const PagePicture& picture = *listing->picture;
        thumbnails_->ReplyWithThumbnail(picture.path, picture.cell, devicePixelRatio_,
            [this, guard, i, path = picture.path](const QByteArray& jpeg) {
                if (!guard)
                    return;
                CountAnswer(path, jpeg.isEmpty());
                guard->Put(std::size_t(i), jpeg);
            });
    }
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
    if (IsBatchUrl(url)) {
        ReplyWithBatch(job);
        return;
    }
    const Listing* listing = ListingAt(url);
    if (!listing) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (listing->none) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // The engine destroys a job whose request it cancels (a page replaced,
    // the view closed); the guard then reads null and the answer is dropped.
    QPointer<QWebEngineUrlRequestJob> guard(job);
    const PagePicture& picture = *listing->picture;
    thumbnails_->ReplyWithThumbnail(
        picture.path, picture.cell, devicePixelRatio_, [this, guard, path = picture.path](const QByteArray& jpeg) {
            if (!guard)
                return;
            CountAnswer(path, jpeg.isEmpty());
            if (jpeg.isEmpty()) {
                guard->fail(QWebEngineUrlRequestJob::RequestFailed);
                return;
            }
            ReplyWith(guard, QByteArrayLiteral("image/jpeg"), jpeg);
        });
}

} // namespace tavo
