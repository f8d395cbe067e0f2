#pragma once
// Writes the player's files away from the frame: a write can wait on another game's lock and flushes the disk
// twice, so no frame may run one. On the desktop the writes run on a thread of their own, one after another in
// the order they were posted; the browser build has no threads, and runs them right after the frame's swap, when
// the picture is shown and the next frame has not begun. Owns what is posted until it has run, and its thread.
#include <functional>

class FileWriter {
public:
    FileWriter() = default;
    /// Waits for every write posted (finish), then lets the thread go.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// Takes `write` to run away from the frame, after every write posted before it. `done`, when set, runs on
    /// the game's own thread once `write` has run (at a later afterSwap or finish), so that it may hand the
    /// write's outcome back to what the frame reads. Neither may touch what the frame changes meanwhile: `write`
    /// works on its own copies.
    void post(std::function<void()> write, std::function<void()> done = nullptr);
    /// After the frame's swap: in the browser, runs the writes posted; on both, the `done` of the writes that
    /// have run. Never waits.
    void afterSwap();
    /// Waits until every write posted so far has run, then runs their `done` (shutdown; tests that read the disk).
    void finish();

    /// Runs before each write, where the write runs; null in play. A test holds it to make a write as slow as it
    /// likes.
    static void (*beforeWrite)();

    /// A posted write and what runs once it has.
    struct Job {
        std::function<void()> write;
        std::function<void()> done;
    };
    struct Pending;
    Pending* pending = nullptr;  ///< owned: the queue (and on the desktop the thread), made at the first post
};
