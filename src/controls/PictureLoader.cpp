/*
 * Numbers the requests with a shared counter that Load, Drop and the destructor raise, which
 * outdates every earlier number. A request's number is checked on the pool's thread before
 * decoding and again in Finish before reporting: if a second Load comes while request 1 decodes,
 * the counter is 2 and the outcome of 1 is discarded.
 */
#include "controls/PictureLoader.h"

#include "core/pictures/PictureLoading.h"

#include <QtConcurrent/QtConcurrentRun>

namespace tavo {

PictureLoader::PictureLoader(QObject* parent)
    : QObject(parent)
{
    pool_.setMaxThreadCount(1);
}

PictureLoader::~PictureLoader()
{
    // Requests not started yet return at once; the one that runs is waited for.
    newest_->fetch_add(1);
    pool_.waitForDone();
}

void PictureLoader::Load(const std::string& path)
{
    const quint64 number = newest_->fetch_add(1) + 1;
    loading_ = true;
    auto* watcher = new QFutureWatcher<Outcome>(this);
    // Connected before setFuture, so that even a load that ends at once is noticed.
    connect(watcher, &QFutureWatcherBase::finished, this,
        [this, watcher, number, path] { Finish(number, path, *watcher); });
    watcher->setFuture(QtConcurrent::run(&pool_, [path, number, newest = newest_]() -> Outcome {
        // A later request came before this one started: nobody waits for it.
        if (newest->load() != number)
            return {};
        try {
            return { LoadPicture(path), nullptr };
        } catch (...) {
            // Carried as a value, so the original exception reaches Failed on the other thread.
            return { QImage(), std::current_exception() };
        }
    }));
    emit Started();
}

void PictureLoader::Drop()
{
    newest_->fetch_add(1);
    if (!loading_)
        return;
    // Cleared before the signal, so slots already see Loading() as false.
    loading_ = false;
    emit Settled();
}

void PictureLoader::Finish(quint64 number, const std::string& path, QFutureWatcher<Outcome>& watcher)
{
    const Outcome outcome = watcher.result();
    watcher.deleteLater();
    if (number != newest_->load())
        return;
    loading_ = false;
    if (outcome.error)
        emit Failed(path, outcome.error);
    else
        emit Loaded(path, outcome.picture);
    emit Settled();
}

} // namespace tavo
