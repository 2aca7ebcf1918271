#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <memory>

class TTimer;

// A kernel timer with absolute deadlines, every interval after the start to the nanosecond: a
// late wakeup never pushes the next tick back, and no tick is rounded to whole milliseconds, as
// the event loop's own timers are. The event loop sees it as a descriptor that turns readable.
class KernelTimer {
public:
    // Ticks `timer`, on the event loop's thread.
    explicit KernelTimer(TTimer& timer);
    ~KernelTimer();
    KernelTimer(const KernelTimer&) = delete;
    KernelTimer& operator=(const KernelTimer&) = delete;

    // Ticks every `ms` milliseconds from now; false when the kernel gives no timer.
    bool Start(std::uint32_t ms);
    void Stop();

private:
    bool Arm(std::uint32_t ms);
    // Ticks missed while the loop was busy come as one, as the system's timer messages do:
    // one read takes the count of all of them, and a second would only find none.
    void Drain();

    int fd_;
    std::unique_ptr<QSocketNotifier> ready_;
    TTimer& timer_;
};
