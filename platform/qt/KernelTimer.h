#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <memory>

#include "components/WindowSystem.h"

class TTimer;

// A kernel timer with absolute deadlines, every interval after the start to the nanosecond: a
// late wakeup never pushes the next tick back, and no tick is rounded to whole milliseconds, as
// the event loop's own timers are. The event loop sees it as a descriptor that turns readable.
class KernelTimer : public NativeTimer {
public:
    // Ticks `timer`, on the event loop's thread.
    explicit KernelTimer(TTimer& timer);
    ~KernelTimer() override;
    KernelTimer(const KernelTimer&) = delete;
    KernelTimer& operator=(const KernelTimer&) = delete;

    bool Start(std::uint32_t ms) override;
    void Stop() override;

private:
    bool Arm(std::uint32_t ms);
    // Ticks missed while the loop was busy come as one, as the system's timer messages do:
    // one read takes the count of all of them, and a second would only find none.
    void Drain();

    int fd_;
    std::unique_ptr<QSocketNotifier> ready_;
    TTimer& timer_;
};
