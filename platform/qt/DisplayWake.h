#pragma once

#include <QObject>

class QSocketNotifier;

// The toolkit reads the display's connection on a thread of its own and then wakes the main
// thread to handle what it read: two wake-ups one after the other, each from an idle processor
// when input comes slowly. Watching the same connection from the main thread as well wakes
// both at once, so that the second is under way when the first hands over.
//
// Only new input wakes the main thread, once: what the reader thread has not yet taken does
// not wake it again and again. Nothing is read here; the toolkit's reader takes it all.
class DisplayWake final : public QObject {
public:
    // Watches `connection`, a descriptor that the wake neither reads nor closes; where the
    // descriptor to watch it by cannot be had, nothing is watched, and all goes as before.
    DisplayWake(int connection, QObject* parent);
    ~DisplayWake() override;
    DisplayWake(const DisplayWake&) = delete;
    DisplayWake& operator=(const DisplayWake&) = delete;

private:
    // Runs nothing of the program's and cannot throw, so it needs no guard of its own.
    void Woken() noexcept;

    int watcher_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

// The wake for the X display's connection, where the program runs on X.
void WakeWithDisplay(QObject* parent);
