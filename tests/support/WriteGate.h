#pragma once
// Holds the player's files' writes at a gate the test opens: FileWriter's seam before each write waits there, as
// a slow disk or another game's lock would make it wait. A write that reaches the gate on the test's own thread
// (the frame's) is counted instead of held, so a fault that writes in the frame shows as a count, not a hang.
// One gate at a time; its end opens it and takes the seam away.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/FileWriter.h"

class WriteGate {
public:
    WriteGate() {
        gate = this;
        FileWriter::beforeWrite = &arrive;
    }
    ~WriteGate() {
        open();
        FileWriter::beforeWrite = nullptr;
        gate = nullptr;
    }
    WriteGate(const WriteGate&) = delete;
    WriteGate& operator=(const WriteGate&) = delete;

    void open() {
        std::lock_guard<std::mutex> held(lock);
        opened = true;
        changed.notify_all();
    }
    /// Waits until `count` writes have come to the gate on the writer's side and wait there, or until one came
    /// on the test's thread (which never will be held: the test goes on to fail on it).
    void waitForHeld(int count) {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return heldWrites >= count || writesInTestThread > 0; });
    }

    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
    int heldWrites = 0;        ///< writes that came to the gate on another thread than the test's
    int writesInTestThread = 0;  ///< writes that came to it on the test's thread: in the frame
    const std::thread::id testThread = std::this_thread::get_id();

private:
    static void arrive() {
        WriteGate& g = *gate;
        std::unique_lock<std::mutex> held(g.lock);
        if (std::this_thread::get_id() == g.testThread) {
            ++g.writesInTestThread;
            g.changed.notify_all();
            return;
        }
        ++g.heldWrites;
        g.changed.notify_all();
        g.changed.wait(held, [&] { return g.opened; });
    }
    static inline WriteGate* gate = nullptr;  ///< not owned: the gate of the test running
};
