#include "components/Timer.h"

#include <chrono>
#include <thread>

#include "Harness.h"

namespace {

struct TickCounter : TObject {
    int ticks = 0;
    void Tick(TObject*) { ++ticks; }
};

// The timer runs only with a handler, so the handler may well come last.
TEST(TimerTest, AHandlerGivenAfterSwitchingOnStartsTheTicksAndTakingItAwayStopsThem) {
    TickCounter counter;
    TTimer timer(nullptr);
    timer.Interval = 5;
    timer.Enabled = true;
    timer.OnTimer = TNotifyEvent::Bind<&TickCounter::Tick, TickCounter>(&counter);
    Pump(60);
    EXPECT_GT(counter.ticks, 0);
    timer.OnTimer = TNotifyEvent();
    const int before = counter.ticks;
    Pump(60);
    EXPECT_EQ(counter.ticks, before);
}

// A loop kept busy over several intervals finds the timer due once, not once an interval, and
// not again until the next interval has passed.
TEST(TimerTest, TicksMissedWhileTheLoopWasBusyComeAsOne) {
    TickCounter counter;
    TTimer timer(nullptr);
    timer.Interval = 50;
    timer.OnTimer = TNotifyEvent::Bind<&TickCounter::Tick, TickCounter>(&counter);
    std::this_thread::sleep_for(std::chrono::milliseconds(260));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.ticks, 1);
}

}  // namespace
