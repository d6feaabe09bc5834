#pragma once

#include "core/FolderSearch.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// Runs a folder search on a thread of its own and hands what it finds to the thread that started
// it, in batches a few times a second, through that thread's event loop. Nothing ever waits for the
// search's thread: stop() is at once (nothing more is handed over, and the thread ends by itself
// at its next file, or when a read stuck in a file system that stopped answering returns), and so
// is the destructor, also when the program ends.
class BackgroundSearch : public QObject {
    Q_OBJECT
public:
    // A search, run on the search's thread with the listener it is to tell.
    using Job = std::function<void(FolderSearch::Listener&)>;
    // How often what was found is handed over.
    static constexpr int BatchMilliseconds = 40;

    explicit BackgroundSearch(QObject* parent = nullptr);
    ~BackgroundSearch() override;

    // Stops the search that runs, if one does, and starts this one; false when no thread could be
    // started for it.
    bool start(const FolderSearch& search);
    bool start(Job job);
    void stop();
    bool running() const { return channel_ != nullptr; }

signals:
    // What was found since the last batch, as one part (see FolderSearch::Result).
    void found(const FolderSearch::Result& batch);
    // The search came to its end; its last batch came before. Never after stop().
    void finished();

private:
    struct Channel;
    class ChannelListener;
    void deliver();

    std::shared_ptr<Channel> channel_;
    QTimer batches_;
};
