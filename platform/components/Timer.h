#pragma once

#include <memory>

#include "components/Component.h"
#include "components/WindowSystem.h"

// Calls OnTimer every Interval milliseconds on the GUI thread while enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Property<TTimer, bool, &TTimer::GetEnabled, &TTimer::SetEnabled> Enabled{this};

    std::uint32_t GetInterval() const { return interval_; }
    void SetInterval(std::uint32_t interval);
    Property<TTimer, std::uint32_t, &TTimer::GetInterval, &TTimer::SetInterval> Interval{this};

    // Runs only with a handler: setting one starts a full interval afresh, as Enabled does.
    TNotifyEvent GetOnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);
    Property<TTimer, TNotifyEvent, &TTimer::GetOnTimer, &TTimer::SetOnTimer> OnTimer{this};

    const PropertyTable& StoredProperties() const override;

    // Called by the window system at each tick.
    void Tick();

private:
    // Stops, then starts a full interval afresh when the timer should run.
    void Restart();

    bool enabled_ = true;
    std::uint32_t interval_ = 1000;
    TNotifyEvent onTimer_;
    std::unique_ptr<NativeTimer> native_;
};
