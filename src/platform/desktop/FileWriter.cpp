#include "platform/FileWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// One thread for the game's whole run, started at the first write: writes are rare (the room switch, the win),
// so a thread per write would do as well, but one keeps them in the order posted, which the ghost and the
// records rely on (the ghost's file first).
struct FileWriter::Pending {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> queued;             ///< posted, not yet run
    std::vector<std::function<void()>> written;  ///< the `done` of writes that ran, for the game's thread
    bool writing = false;               ///< a write is running now
    bool stopping = false;
    std::thread thread;

    void run() {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [this] { return stopping || !queued.empty(); });
            if (queued.empty()) return;
            Job job = std::move(queued.front());
            queued.pop_front();
            writing = true;
            held.unlock();
            if (FileWriter::beforeWrite) FileWriter::beforeWrite();
            job.write();
            held.lock();
            writing = false;
            if (job.done) written.push_back(std::move(job.done));
            changed.notify_all();
        }
    }
};

FileWriter::~FileWriter() {
    if (!pending) return;
    finish();
    {
        std::lock_guard<std::mutex> held(pending->lock);
        pending->stopping = true;
    }
    pending->changed.notify_all();
    pending->thread.join();
    delete pending;
    pending = nullptr;
}

void FileWriter::post(std::function<void()> write, std::function<void()> done) {
    if (!pending) {
        pending = new Pending();
        pending->thread = std::thread(&Pending::run, pending);
    }
    {
        std::lock_guard<std::mutex> held(pending->lock);
        pending->queued.push_back(Job{std::move(write), std::move(done)});
    }
    pending->changed.notify_all();
}

namespace {
void runEach(std::vector<std::function<void()>>& done) {
    for (std::function<void()>& each : done) each();
}
}  // namespace

void FileWriter::afterSwap() {
    if (!pending) return;
    std::vector<std::function<void()>> done;
    {
        std::lock_guard<std::mutex> held(pending->lock);
        done.swap(pending->written);
    }
    runEach(done);
}

void FileWriter::finish() {
    if (!pending) return;
    std::vector<std::function<void()>> done;
    {
        std::unique_lock<std::mutex> held(pending->lock);
        pending->changed.wait(held, [this] { return pending->queued.empty() && !pending->writing; });
        done.swap(pending->written);
    }
    runEach(done);
}
