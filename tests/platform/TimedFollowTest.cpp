// Where a timed tone asked for after another starts: at the gap, at the
// program's own distance, or at once.
#include "TimedFollow.h"

#include <gtest/gtest.h>

namespace tonara::test {

TEST(TimedFollow, ANextToneFollowsAtTheGapOrAtThePauseTheProgramAskedFor) {
    struct Case {
        int sinceToldMs;
        int waitedMs;
        std::int64_t frames; // at 48 kHz
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 0, "asked at once"},
        {kChainMs, kChainMs, 0, "a pause within the chain window still follows directly"},
        {kChainMs + 1, kChainMs + 1, (kChainMs + 1) * 48, "a longer pause keeps its distance to the tone's end"},
        {95, 95, 95 * 48, "a Morse letter's gap"},
        {143, 95, 95 * 48, "woken 48 ms late from a letter's gap: the gap it asked for"},
        {98, 95, 95 * 48, "work of its own after the pause adds no silence"},
        {67, 0, 0, "a busy machine let the program ask late: it meant no silence"},
        {130, 50, 0, "a short pause it asked for, woken late, still follows directly"},
        {70, 200, 70 * 48, "a wait that an event ended early counts what passed"},
        {kFollowMs, 0, 0, "late, but the stream has not rested"},
        {kFollowMs, kFollowMs, std::int64_t(kFollowMs) * 48, "the longest distance kept"},
        {kFollowMs + 1, 0, -1, "too late to follow anything"},
        {kFollowMs + 1, kFollowMs + 1, -1, "a long pause follows nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(followingFrames(c.sinceToldMs, c.waitedMs, 48000), c.frames) << c.what;
}

} // namespace tonara::test
