#include "core/BackgroundSearch.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <system_error>
#include <thread>

// What the search's thread and the starting thread share; it lives as long as either holds it.
struct BackgroundSearch::Channel {
    std::atomic_bool stopped{false};
    QMutex mutex;
    // Guarded by the mutex. receiver is cleared on stop, so that nothing reaches it after.
    BackgroundSearch* receiver = nullptr;
    FolderSearch::Result pending;
    bool ended = false;
};

class BackgroundSearch::ChannelListener : public FolderSearch::Listener {
public:
    explicit ChannelListener(std::shared_ptr<Channel> channel)
        : channel_(std::move(channel))
    {
    }

    bool stopped() const override { return channel_->stopped.load(std::memory_order_relaxed); }

    void add(FolderSearch::Result&& part) override
    {
        const QMutexLocker lock(&channel_->mutex);
        channel_->pending.add(part);
    }

    // The search's end is handed over at once rather than with the next batch.
    void end()
    {
        const QMutexLocker lock(&channel_->mutex);
        channel_->ended = true;
        if (BackgroundSearch* receiver = channel_->receiver)
            QMetaObject::invokeMethod(
                receiver, [receiver] { receiver->deliver(); }, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<Channel> channel_;
};

BackgroundSearch::BackgroundSearch(QObject* parent)
    : QObject(parent)
{
    batches_.setInterval(BatchMilliseconds);
    connect(&batches_, &QTimer::timeout, this, &BackgroundSearch::deliver);
}

BackgroundSearch::~BackgroundSearch()
{
    stop();
}

bool BackgroundSearch::start(const FolderSearch& search)
{
    return start([search](FolderSearch::Listener& listener) { search.run(listener); });
}

bool BackgroundSearch::start(Job job)
{
    stop();
    auto channel = std::make_shared<Channel>();
    channel->receiver = this;
    try {
        // Detached: a thread stuck in a read of a file system that stopped answering can be neither
        // joined nor ended, and must keep neither this object nor the program from ending.
        std::thread([channel, job = std::move(job)] {
            ChannelListener listener(channel);
            job(listener);
            listener.end();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    channel_ = std::move(channel);
    batches_.start();
    return true;
}

void BackgroundSearch::stop()
{
    if (!channel_)
        return;
    {
        const QMutexLocker lock(&channel_->mutex);
        channel_->receiver = nullptr;
    }
    channel_->stopped = true;
    channel_.reset();
    batches_.stop();
}

void BackgroundSearch::deliver()
{
    // A delivery asked for by a search that was stopped since finds the next search's channel, or
    // none: either way it hands over only what belongs to the search that runs now.
    if (!channel_)
        return;
    FolderSearch::Result batch;
    bool ended = false;
    {
        const QMutexLocker lock(&channel_->mutex);
        batch = std::exchange(channel_->pending, FolderSearch::Result());
        ended = channel_->ended;
    }
    if (ended) {
        channel_.reset();
        batches_.stop();
    } else if (batch.filesFound == 0 && batch.filesDone == 0 && batch.skipped.isEmpty()
        && batch.folderProblem == FolderSearch::FolderProblem::None) {
        return;
    }
    emit found(batch);
    if (ended)
        emit finished();
}
