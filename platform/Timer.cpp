/*
 * Fires OnTimer periodically through a precise QTimer. Changing the enabled flag or the interval,
 * or reading a handler from a design, ends in Restart, which alone starts the timer. Each timeout
 * runs Tick inside Application->Guarded.
 */
#include "Timer.h"

#include <QTimer>

#include "Application.h"
#include "DesignReader.h"

struct TTimer::Native {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>()) {
    native_->timer.setTimerType(Qt::PreciseTimer);
    // The lambda can hold a bare `this` because the QTimer belongs to native_ and goes with this
    // object.
    QObject::connect(&native_->timer, &QTimer::timeout,
                     [this] { Application->Guarded(this, [this] { Tick(); }); });
}

TTimer::~TTimer() = default;

void TTimer::Tick() {
    if (OnTimer) OnTimer(this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(std::uint32_t interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Restart();
}

void TTimer::Restart() {
    native_->timer.stop();
    if (!enabled_ || interval_ == 0 || !OnTimer) return;
    // QTimer takes an int, so larger intervals are capped: 3000000000 becomes 2147483647.
    native_->timer.start(static_cast<int>(std::min<std::uint32_t>(interval_, INT32_MAX)));
    if (!native_->timer.isActive()) throw EOutOfResources();
}

bool TTimer::ReadProperty(const DesignProperty& property, DesignReader& reader) {
    const String& name = property.name;
    const DesignValue& value = property.value;
    if (name == "Enabled") return SetEnabled(reader.Boolean(value)), true;
    if (name == "Interval") {
        std::int32_t interval = reader.Integer(value);
        // Checked before the cast, which would turn -1 into 4294967295.
        if (interval < 0) throw EReadError("Invalid property value");
        return SetInterval(static_cast<std::uint32_t>(interval)), true;
    }
    if (name == "OnTimer") {
        // Set before Restart, which starts nothing without a handler.
        OnTimer = reader.Event<TNotifyEvent>(value);
        return Restart(), true;
    }
    return TComponent::ReadProperty(property, reader);
}
