/*
 * Drives a native timer from three properties: each setter stores its value, then calls Restart,
 * the one place where the native timer is started or stopped. Ticks come back through Tick.
 */
#include "components/Timer.h"

#include "components/ComponentClasses.h"
#include "design/PropertyTable.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TTimer>("TTimer");
}  // namespace

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), native_(CurrentWindowSystem().MakeTimer(*this)) {}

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
    // Unlike the other setters, this restarts even when given the same handler.
    onTimer_ = handler;
    Restart();
}

void TTimer::SetInterval(std::uint32_t interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Restart();
}

void TTimer::Restart() {
    native_->Stop();
    // An interval of 0 means stopped. With the defaults, enabled and 1000, setting a handler is
    // enough to start.
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    // On failure the properties keep their new values.
    if (!native_->Start(interval_)) throw EOutOfResources();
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
