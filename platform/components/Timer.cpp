#include "components/Timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

#include "design/ComponentClasses.h"
#include "design/PropertyTable.h"
#include "process/Application.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TTimer>("TTimer");
}  // namespace

// A kernel timer with absolute deadlines, every interval after the start to the nanosecond: a
// late wakeup never pushes the next tick back, and no tick is rounded to whole milliseconds, as
// the event loop's own timers are. The event loop sees it as a descriptor that turns readable.
struct TTimer::Native {
    int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    std::unique_ptr<QSocketNotifier> ready;

    ~Native() {
        ready.reset();
        if (fd >= 0) ::close(fd);
    }
    bool Arm(std::uint32_t ms) {
        itimerspec every{};
        every.it_interval = {static_cast<time_t>(ms / 1000),
                             static_cast<long>(ms % 1000) * 1000000};
        every.it_value = every.it_interval;
        return fd >= 0 && ::timerfd_settime(fd, 0, &every, nullptr) == 0;
    }
    void Disarm() {
        itimerspec never{};
        if (fd >= 0) ::timerfd_settime(fd, 0, &never, nullptr);
        Drain();
    }
    // Ticks missed while the loop was busy come as one, as the system's timer messages do:
    // one read takes the count of all of them, and a second would only find none.
    void Drain() {
        if (fd < 0) return;
        std::uint64_t expirations;
        [[maybe_unused]] const ssize_t got = ::read(fd, &expirations, sizeof expirations);
    }
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>()) {
    if (native_->fd < 0) return;  // switching on will say so
    native_->ready = std::make_unique<QSocketNotifier>(native_->fd, QSocketNotifier::Read);
    native_->ready->setEnabled(false);
    QObject::connect(native_->ready.get(), &QSocketNotifier::activated, [this] {
        native_->Drain();
        Application->Guarded(this, [this] { Tick(); });
    });
}

TTimer::~TTimer() = default;

void TTimer::Tick() {
    if (onTimer_) onTimer_(this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = handler;
    Restart();
}

void TTimer::SetInterval(std::uint32_t interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Restart();
}

void TTimer::Restart() {
    native_->Disarm();
    if (native_->ready) native_->ready->setEnabled(false);
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    if (!native_->ready || !native_->Arm(interval_)) throw EOutOfResources();
    native_->ready->setEnabled(true);
}

const PropertyTable& TTimer::StoredProperties() const {
    using V = DesignValueReader;
    static const PropertyTable table(
        &TComponent::StoredProperties(),
        {
            Stored<&V::Boolean, &TTimer::SetEnabled>("Enabled"),
            Stored<&V::Cardinal, &TTimer::SetInterval>("Interval"),
            Stored<&V::Event<TNotifyEvent>, &TTimer::SetOnTimer>("OnTimer"),
        });
    return table;
}
