#include "qt/DisplayWake.h"

#include <sys/epoll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QSocketNotifier>

// Edge-triggered, the watcher becomes readable as new input arrives and stays quiet once told,
// however much of it is still unread; watched level-triggered, the connection would keep the
// main thread spinning until the reader thread got to it.
DisplayWake::DisplayWake(int connection, QObject* parent) : QObject(parent) {
    watcher_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (watcher_ < 0) return;
    epoll_event input{};
    input.events = EPOLLIN | EPOLLET;
    input.data.fd = connection;
    if (::epoll_ctl(watcher_, EPOLL_CTL_ADD, connection, &input) < 0) {
        ::close(watcher_);
        watcher_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(watcher_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DisplayWake::Woken);
}

DisplayWake::~DisplayWake() {
    delete notifier_;
    if (watcher_ >= 0) ::close(watcher_);
}

// Being awake was the point; taking the edge lets the watcher sleep until the next one.
void DisplayWake::Woken() noexcept {
    epoll_event told[1];
    [[maybe_unused]] const int edges = ::epoll_wait(watcher_, told, 1, 0);
}

void WakeWithDisplay(QObject* parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    new DisplayWake(xcb_get_file_descriptor(x11->connection()), parent);
}
