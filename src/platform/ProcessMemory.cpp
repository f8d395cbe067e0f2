#include "platform/ProcessMemory.h"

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
