#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CaseName.h"
#include "qt/TitleThrottle.h"

namespace {

using testcase::PrintTo;

// A clock that moves only when the test moves it, and wakes the throttle when it passes the
// time asked for.
class TestClock final : public TitleThrottle::Clock {
public:
    std::int64_t Now() const override { return now; }
    void WakeIn(std::int64_t ms) override { wake = now + ms; }
    void Cancel() override { wake.reset(); }

    std::int64_t now = 0;
    std::optional<std::int64_t> wake;
};

// A title set, or with none the title dropped, at a time; steps at one time are one event.
struct Step {
    std::int64_t at;
    const char* title;
};

struct ThrottleCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> sent;  // each title with the time it went
};

class TitleThrottleTest : public testing::TestWithParam<ThrottleCase> {};

TEST_P(TitleThrottleTest, SendsTheLatestTitleAtMostOnceAFrame) {
    TestClock clock;
    std::vector<std::string> sent;
    TitleThrottle throttle(clock, [&](const QString& title) {
        sent.push_back(title.toStdString() + " at " + std::to_string(clock.now));
    });
    // A wake-up due at the time of a step comes after it: the step's event was queued first.
    auto runUntil = [&](std::int64_t t) {
        while (clock.wake && *clock.wake < t) {
            clock.now = *std::exchange(clock.wake, std::nullopt);
            throttle.Due();
        }
        clock.now = t;
    };
    for (const Step& step : GetParam().steps) {
        runUntil(step.at);
        if (step.title)
            throttle.Set(step.title);
        else
            throttle.Drop();
    }
    runUntil(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleThrottleTest,
    testing::Values(
        ThrottleCase{"FirstGoesAtOnce", {{0, "a"}}, {"a at 0"}},
        ThrottleCase{"OfOneEventsTitlesTheLast", {{0, "a"}, {0, "b"}}, {"b at 0"}},
        ThrottleCase{"HeldUntilAFramesTimeHasPassed", {{0, "a"}, {5, "b"}}, {"a at 0", "b at 16"}},
        ThrottleCase{"AtOnceAfterAQuietSpell", {{0, "a"}, {40, "b"}}, {"a at 0", "b at 40"}},
        ThrottleCase{"AStrokeGoesAtTheScreensPaceAndItsLastArrives",
                     {{0, "a"}, {5, "b"}, {10, "c"}, {15, "d"}, {20, "e"}, {25, "f"}, {30, "g"}},
                     {"a at 0", "d at 16", "g at 32"}},
        // As when a title is set on the hidden window: the one held never comes back over
        // it, and the next still goes.
        ThrottleCase{"DroppedIsNeverSentAndTheNextGoes",
                     {{0, "a"}, {5, "b"}, {8, nullptr}, {20, "c"}},
                     {"a at 0", "c at 20"}}),
    CaseName());

}  // namespace
