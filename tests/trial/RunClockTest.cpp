// The run clock's count and its text.
#include <gtest/gtest.h>

#include "trial/RunClock.h"

TEST(RunClockTest, CountsFromThePlayersFirstActingStepToTheWin) {
    RunClock clock;
    for (int i = 0; i < 30; ++i) clock.afterStep(false);  // the help screen and idle steps before the first key
    clock.addBadNotePause();                               // nothing to add before the start
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(clock.steps, 0);

    clock.afterStep(true);   // this step starts and counts
    clock.afterStep(false);  // idle steps count once started
    EXPECT_EQ(clock.steps, 2);
    clock.addBadNotePause();
    EXPECT_EQ(clock.steps, 62);
    clock.stop();
    clock.afterStep(true);
    clock.addBadNotePause();
    EXPECT_EQ(clock.steps, 62);
    EXPECT_DOUBLE_EQ(clock.seconds(), 62.0 / 60.0);

    clock.reset();
    EXPECT_FALSE(clock.started);
    EXPECT_EQ(clock.steps, 0);
}

TEST(RunClockTest, FormatsMinutesSecondsAndHundredths) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.0, "0:00.00"},       {1.0 / 60.0, "0:00.01"}, {59.999, "0:59.99"}, {60.0, "1:00.00"},
                 {185.5, "3:05.50"},     {4502.5, "75:02.50"},    {-3.0, "0:00.00"},   {0.0 / 0.0, "0:00.00"},
                 {7261.0 / 60.0, "2:01.01"}};
    for (const auto& c : cases) EXPECT_EQ(RunClock::format(c.seconds), c.text) << c.seconds;
}
