#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

// When a window's titles go to the window system. No screen shows a title more often than it
// shows a new frame, about sixty times a second; a title for every move of a stroke, a hundred
// or a thousand a second, would only keep the window system, and the window manager that draws
// the title bar, from the next frame. So a title is held until a frame's time has passed since
// the last one went, and of the titles set meanwhile only the latest goes.
class TitleThrottle {
public:
    // Where the throttle reads the time and asks to be woken.
    class Clock {
    public:
        virtual ~Clock() = default;
        // Milliseconds on a clock that never goes back.
        virtual std::int64_t Now() const = 0;
        // Calls the throttle's Due `ms` from now, and for 0 once the events already queued
        // are done; in the place of a wake-up asked for before.
        virtual void WakeIn(std::int64_t ms) = 0;
        virtual void Cancel() = 0;
    };

    TitleThrottle(Clock& clock, std::function<void(const QString&)> send);

    // Held until it may go, in the place of the title held before.
    void Set(QString title);
    // The wake-up: the title held goes.
    void Due();
    // Forgets the title held, for a window whose title has been set another way.
    void Drop();

private:
    Clock& clock_;
    std::function<void(const QString&)> send_;
    std::optional<QString> held_;
    std::optional<std::int64_t> sent_;  // when the last title went
};

// The event loop's clock. The loop serves a timer after the events already posted, so a title
// woken for at once goes behind the repaint that the same event asked for.
class EventLoopClock final : public TitleThrottle::Clock {
public:
    explicit EventLoopClock(std::function<void()> wake);

    std::int64_t Now() const override;
    void WakeIn(std::int64_t ms) override;
    void Cancel() override { timer_.stop(); }

private:
    QTimer timer_;
};
