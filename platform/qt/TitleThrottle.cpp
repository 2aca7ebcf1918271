/*
 * Spaces out a window's titles: Set holds one and asks the clock for a single wake-up, Due sends
 * the latest on that wake-up, and Drop cancels both.
 */
#include "qt/TitleThrottle.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {
constexpr std::int64_t kTitleIntervalMs = 16;
}  // namespace

TitleThrottle::TitleThrottle(Clock& clock, std::function<void(const QString&)> send)
    : clock_(clock), send_(std::move(send)) {}

void TitleThrottle::Set(QString title) {
    const bool woken = held_.has_value();
    held_ = std::move(title);
    if (woken) return;  // the wake-up asked for takes the latest
    // With a title sent at 100 and the clock at 105, the wait is 11 ms; at 130 it is 0, as for the
    // first title.
    clock_.WakeIn(sent_ ? std::max<std::int64_t>(0, *sent_ + kTitleIntervalMs - clock_.Now()) : 0);
}

void TitleThrottle::Due() {
    if (!held_) return;
    sent_ = clock_.Now();
    // The exchange empties held_ before send_ runs, so a Set made from inside it asks for a
    // wake-up of its own.
    send_(*std::exchange(held_, std::nullopt));
}

void TitleThrottle::Drop() {
    held_.reset();
    clock_.Cancel();
}

EventLoopClock::EventLoopClock(std::function<void()> wake) {
    timer_.setSingleShot(true);
    // A coarse timer may come a little early, and a title with it.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(wake));
}

std::int64_t EventLoopClock::Now() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void EventLoopClock::WakeIn(std::int64_t ms) {
    timer_.start(static_cast<int>(ms));
}
