#pragma once
// How much memory the running game holds, for the autopilot's memory report: the resident pages on the desktop,
// the WebAssembly memory in the browser, which has no view of the process.
class ProcessMemory {
public:
    /// In KiB; 0 where the platform cannot say.
    static long residentKiB();
    /// The most that was ever resident, in KiB; 0 where the platform cannot say.
    static long peakKiB();
};
