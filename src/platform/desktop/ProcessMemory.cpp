#include "platform/ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

long ProcessMemory::residentKiB() {
    // The kernel's page counts of this process: its size, then what of it is resident.
    long size = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long ProcessMemory::peakKiB() {
    // Linux counts the high-water mark in KiB.
    rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;
}
