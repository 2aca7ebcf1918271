/*
 * Turns expirations of a timerfd into ticks of a timer, delivered through the application. A
 * socket notifier watches the descriptor and is enabled only once arming has succeeded; stopping
 * disarms, drains and disables in turn.
 */
#include "qt/KernelTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include "components/Timer.h"
#include "process/Application.h"

KernelTimer::KernelTimer(TTimer& timer)
    : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), timer_(timer) {
    if (fd_ < 0) return;  // starting will say so
    ready_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    ready_->setEnabled(false);
    QObject::connect(ready_.get(), &QSocketNotifier::activated, [this] {
        // Read first: an unread descriptor stays readable and would wake the loop again.
        Drain();
        Application->Deliver(TApplication::Delivery::Event, [this] { timer_.Tick(); });
    });
}

KernelTimer::~KernelTimer() {
    // The notifier goes before the descriptor it watches is closed.
    ready_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool KernelTimer::Start(std::uint32_t ms) {
    if (!ready_ || !Arm(ms)) return false;
    ready_->setEnabled(true);
    return true;
}

void KernelTimer::Stop() {
    // An all-zero value disarms the timer.
    itimerspec never{};
    if (fd_ >= 0) ::timerfd_settime(fd_, 0, &never, nullptr);
    Drain();
    if (ready_) ready_->setEnabled(false);
}

bool KernelTimer::Arm(std::uint32_t ms) {
    itimerspec every{};
    // 1500 ms becomes 1 s and 500000000 ns.
    every.it_interval = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    every.it_value = every.it_interval;
    return fd_ >= 0 && ::timerfd_settime(fd_, 0, &every, nullptr) == 0;
}

void KernelTimer::Drain() {
    if (fd_ < 0) return;
    std::uint64_t expirations;
    [[maybe_unused]] const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
}
