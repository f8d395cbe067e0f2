#pragma once
// What the records tests check of one entry, shared by the tests of one game's records and of several games'.
#include <gtest/gtest.h>

#include <string>

#include "trial/Records.h"

/// The entry of `kind` is held with these seconds, vehicle and date.
inline void expectEntry(const Records& records, Records::Kind kind, double seconds, const char* vehicle,
                        const char* date) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const Records::Entry& entry = records.best[kind];
    EXPECT_TRUE(entry.held);
    EXPECT_EQ(entry.seconds, seconds);
    EXPECT_EQ(entry.vehicle, vehicle);
    EXPECT_EQ(entry.date, date);
}
