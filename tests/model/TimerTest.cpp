#include "ModelHarness.h"
#include "components/Timer.h"

namespace {

struct TickCounter : TObject {
    int ticks = 0;
    void Tick(TObject*) { ++ticks; }
};

class TimerSwitchTest : public testing::Test {
protected:
    void TearDown() override { Fake().TimersLeft = true; }

    // A timer of 1000 ms with its handler: it runs from here on.
    void Arm() {
        timer.Interval = 1000;
        timer.OnTimer = TNotifyEvent::Bind<&TickCounter::Tick, TickCounter>(&counter);
    }

    TickCounter counter;
    TTimer timer{nullptr};
};

// Writing what a running timer already has, as a handler that switches it on at every turn
// does, leaves its interval running: its next tick is not put off.
TEST_F(TimerSwitchTest, SettingWhatItHasAlreadyLeavesARunningTimerAlone) {
    Arm();
    FakeTimer& native = FakeOf(&timer);
    ASSERT_TRUE(native.Running);
    const int starts = native.Starts;
    timer.Enabled = true;
    timer.Interval = 1000;
    EXPECT_EQ(native.Starts, starts);
    timer.Interval = 400;
    EXPECT_EQ(native.Starts, starts + 1);
    EXPECT_EQ(native.Interval, 400u);
}

TEST_F(TimerSwitchTest, NoSystemTimerLeftIsAnError) {
    Fake().TimersLeft = false;
    try {
        Arm();
        FAIL() << "the timer started without a system timer";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message, "Not enough timers available");
    }
}

}  // namespace
