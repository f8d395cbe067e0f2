#include "platform/FileWriter.h"

#include <deque>
#include <utility>

// The page's build has no threads: the writes wait for the frame's swap and run there, on the game's thread,
// before the browser gets control back (which then copies the changed files to the page's lasting storage).
struct FileWriter::Pending {
    std::deque<Job> queued;
};

FileWriter::~FileWriter() {
    finish();
    delete pending;
    pending = nullptr;
}

void FileWriter::post(std::function<void()> write, std::function<void()> done) {
    if (!pending) pending = new Pending();
    pending->queued.push_back(Job{std::move(write), std::move(done)});
}

void FileWriter::afterSwap() {
    if (!pending) return;
    // A write that posts another runs it in the same go: the queue is read until it is empty.
    while (!pending->queued.empty()) {
        Job job = std::move(pending->queued.front());
        pending->queued.pop_front();
        if (FileWriter::beforeWrite) FileWriter::beforeWrite();
        job.write();
        if (job.done) job.done();
    }
}

void FileWriter::finish() { afterSwap(); }
