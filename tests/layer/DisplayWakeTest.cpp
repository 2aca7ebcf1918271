#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "qt/DisplayWake.h"

namespace {

// One end of a socket pair stands for the display's connection; the test writes to the other
// as the server would.
class DisplayWakeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_), 0);
        wake_ = new DisplayWake(ends_[0], nullptr);
    }
    void TearDown() override {
        delete wake_;
        for (int end : ends_)
            if (end >= 0) ::close(end);
    }

    // Runs the loop for `longest`, or until `stop` says so as it wakes within the first half of
    // that; whether it did. The wake that ends the loop at `longest` does not count.
    template <class Stop>
    bool RunUntil(Stop stop, std::chrono::milliseconds longest) {
        QEventLoop loop;
        const QDeadlineTimer inTime(longest / 2);
        bool stopped = false;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         &loop, [&] {
                             if (stopped || inTime.hasExpired() || !stop()) return;
                             stopped = true;
                             loop.quit();
                         });
        QTimer::singleShot(longest, &loop, &QEventLoop::quit);
        loop.exec();
        return stopped;
    }

    void Send() { ASSERT_EQ(::write(ends_[1], "x", 1), 1); }

    int ends_[2] = {-1, -1};
    DisplayWake* wake_ = nullptr;
};

// The main thread waits in its loop, with nothing else to wake it for seconds; the server
// sends.
TEST_F(DisplayWakeTest, InputWakesTheWaitingLoop) {
    QCoreApplication::processEvents();
    std::atomic<bool> sent = false;
    std::thread server([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sent = true;
        Send();
    });
    const bool woken = RunUntil([&] { return sent.load(); }, std::chrono::seconds(10));
    server.join();
    EXPECT_TRUE(woken);
}

// Input that nobody reads for a while wakes the loop once, not again and again until it is
// read; and the wake itself leaves it for the toolkit's reader.
TEST_F(DisplayWakeTest, UnreadInputWakesTheLoopOnceAndStaysUnread) {
    QCoreApplication::processEvents();
    Send();
    int wakes = 0;
    RunUntil(
        [&] {
            ++wakes;
            return false;
        },
        std::chrono::milliseconds(200));
    EXPECT_LT(wakes, 10);
    char got = 0;
    EXPECT_EQ(::recv(ends_[0], &got, 1, MSG_DONTWAIT), 1);
    EXPECT_EQ(got, 'x');
}

}  // namespace
