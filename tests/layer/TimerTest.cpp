#include "components/Timer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// The periods, in milliseconds, of the kernel timers this process has running, as the kernel
// reports them: what the ticks will follow however busy the machine is.
std::vector<long> RunningPeriods() {
    std::vector<long> periods;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream info(entry.path());
        long seconds = 0, nanoseconds = 0;
        for (std::string line; std::getline(info, line);)
            if (std::sscanf(line.c_str(), "it_interval: (%ld, %ld)", &seconds, &nanoseconds) == 2 &&
                (seconds || nanoseconds))
                periods.push_back(seconds * 1000 + nanoseconds / 1000000);
    }
    std::sort(periods.begin(), periods.end());
    return periods;
}

TEST(TimerTest, TicksEveryIntervalAndNoLongerWhenSwitchedOff) {
    const std::vector<long> before = RunningPeriods();
    auto with = [&](long period) {
        std::vector<long> periods = before;
        periods.insert(std::upper_bound(periods.begin(), periods.end(), period), period);
        return periods;
    };
    TickCounter counter;
    TTimer timer(nullptr);
    timer.OnTimer = TNotifyEvent::Bind<&TickCounter::Tick, TickCounter>(&counter);
    timer.Interval = 100;
    timer.Enabled = true;
    EXPECT_EQ(RunningPeriods(), with(100));
    timer.Interval = 1500;
    EXPECT_EQ(RunningPeriods(), with(1500));
    timer.Enabled = false;
    EXPECT_EQ(RunningPeriods(), before);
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
