#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>

// A kernel timer with absolute deadlines, every interval after the start to the nanosecond: a
// late wakeup never pushes the next tick back, and no tick is rounded to whole milliseconds, as
// the event loop's own timers are. The event loop sees it as a descriptor that turns readable.
class KernelTimer {
public:
    // `tick` runs on the event loop's thread at each tick.
    explicit KernelTimer(std::function<void()> tick);
    ~KernelTimer();
    KernelTimer(const KernelTimer&) = delete;
    KernelTimer& operator=(const KernelTimer&) = delete;

    // Ticks every `ms` milliseconds from now; false when the kernel gives no timer.
    bool Start(std::uint32_t ms);
    void Stop();

private:
    bool Arm(std::uint32_t ms);
    // Ticks missed while the loop was busy come as one, as the system's timer messages do.
    void Drain();

    int fd_;
    std::unique_ptr<QSocketNotifier> ready_;
    std::function<void()> tick_;
};
