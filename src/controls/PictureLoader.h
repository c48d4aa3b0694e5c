#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <exception>
#include <memory>
#include <string>

namespace tavo {

// Loads one picture file at a time off the window's thread (LoadPicture on a
// thread of its own) and hands the picture, or the error that ended its
// load, back on the thread that asked. The newest request wins: the outcome
// of one that a later Load or Drop replaced is never reported, and one that
// had not started yet is never read. One decode at a time, so a run of
// clicks costs the memory of one picture, not of all of them.
class PictureLoader : public QObject {
    Q_OBJECT

public:
    explicit PictureLoader(QObject* parent = nullptr);
    // Waits for the decode that runs; its outcome is dropped.
    ~PictureLoader() override;

    // Starts loading path (file-system bytes); Started comes at once.
    void Load(const std::string& path);
    // Forgets the request that runs, if any: Settled comes, nothing else.
    void Drop();
    // A request is waiting for its outcome.
    bool Loading() const { return loading_; }

signals:
    void Started();
    void Loaded(const std::string& path, const QImage& picture);
    // error: what LoadPicture threw, for the error report.
    void Failed(const std::string& path, const std::exception_ptr& error);
    // After Loaded or Failed (or a Drop): no request waits any more.
    void Settled();

private:
    struct Outcome {
        QImage picture;
        std::exception_ptr error;
    };
    void Finish(quint64 number, const std::string& path, QFutureWatcher<Outcome>& watcher);

    QThreadPool pool_;
    // The number of the newest request, read by the loading threads.
    std::shared_ptr<std::atomic<quint64>> newest_ = std::make_shared<std::atomic<quint64>>(0);
    bool loading_ = false;
};

} // namespace tavo
