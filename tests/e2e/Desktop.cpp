/*
 * Starts programs as child processes, runs a private Xvfb display with them and acts on it as a
 * user and a window manager would. A Process forks, execs and is reaped through WaitExit; Desktop
 * owns one for the server and, once StartWindowManager has run, another for openbox. The remaining
 * Desktop methods share the single Xlib connection x_, which the constructor opens and StopServer
 * or the destructor closes, so they need a live server. Requests that change something end in a
 * sync: the server has then handled them, but a program or openbox may still be reacting, so
 * callers have to wait for the effect.
 */
#include "Desktop.h"

// Before Xlib, whose macros would clash with Qt's names.
#include <QImage>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// Windows come and go while they are looked at; a request about one that has just gone is
// no reason to end the test run, which is what Xlib's own handler would do.
int IgnoreXError(Display*, XErrorEvent*) {
    // Xlib ignores this value. The failed call still reports through its own result, as when
    // XGetWindowAttributes gives 0 and TopLevels passes over the window.
    return 0;
}

// Folds a wait status into one number the way a shell does: a normal exit keeps its code, and
// death by a signal becomes 128 plus its number, so SIGKILL (9) gives 137. A status that is
// neither gives -1.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string HexOf(Rgb color) {
    // Exactly "#", six digits and the terminator. The mask below keeps it so: without it a colour
    // with its top byte set would need eight digits and be cut short. 0xFF gives "#0000ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", color & 0xFFFFFFu);
    return text;
}

// A Rect with left 5, top 20, width 12 and height 30 reads "(5, 20) 12x30".
std::string ToString(const Rect& r) {
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap (-Wrestrict) that is none in
    // a short literal placed before a temporary string.
    std::string text("(");
    text.append(std::to_string(r.left)).append(", ").append(std::to_string(r.top)).append(") ");
    text.append(std::to_string(r.width)).append("x").append(std::to_string(r.height));
    return text;
}

void Shot::SavePng(const std::filesystem::path& path) const {
    // RGB32 expects the top byte to be 0xFF, which is why each pixel has it set before it is
    // stored.
    QImage image(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) image.setPixel(x, y, 0xFF000000u | At(x, y));
    std::filesystem::create_directories(path.parent_path());
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot write " + path.string());
}

// Only a failed fork throws here. What goes wrong later in the child shows as its exit code in
// WaitExit: 126 if the directory cannot be entered, 127 if the program cannot be run. argv needs
// at least the program's name, since args[0] is what gets executed.
Process::Process(const std::vector<std::string>& argv, const std::filesystem::path& directory,
                 const std::vector<std::string>& env, const std::filesystem::path& log) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Nothing may outlive a test that dies half-way.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Every signal at its default, as a session starts a program, whatever the test runner
        // was started with (a shell's background job ignores INT and QUIT).
        for (int signal = 1; signal < NSIG; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
        // A blocked-signal mask survives exec just as ignored signals do, so it is emptied too;
        // otherwise the SIGTERM sent by the destructor could stay pending for good.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Opened before the chdir, so a relative log path is taken from the test runner's
        // directory. The file is emptied first and then holds both output streams; if it cannot be
        // opened, the child keeps the runner's own streams.
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, STDIN_FILENO);
        if (chdir(directory.c_str()) != 0) _exit(126);
        // putenv keeps the pointer and does not copy the text, which is fine because env lives
        // until exec replaces the process. Coming before execvp, a PATH given here also decides
        // where the program is looked for.
        for (const std::string& assignment : env) putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if exec failed; the message goes to the log through the redirected stderr.
        // _exit rather than exit, so that the child does not run the test runner's exit handlers
        // or flush its copied buffers.
        std::perror(args[0]);
        _exit(127);
    }
}

// Asks with SIGTERM first and allows two seconds for an orderly end, then kills. The last waitpid
// blocks, but SIGKILL cannot be ignored, and it keeps a zombie from being left behind.
Process::~Process() {
    if (status_ || pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!WaitExit(milliseconds(2000))) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

// Polls every 5 ms until the child has ended or the timeout is over; an empty result means that no
// exit was seen. The child is looked at before the clock, so a timeout of 0 still checks once. The
// status can be collected from the system only once, so it is kept in status_ and later calls
// return it at once.
std::optional<int> Process::WaitExit(milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!status_) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = ExitCodeOf(status);
            break;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return status_;
}

void Process::Signal(int signal) {
    // Once the child has been reaped its number may belong to another process, so nothing is sent
    // after status_ is set.
    if (!status_ && pid_ > 0) kill(pid_, signal);
}

Desktop::Desktop(const std::filesystem::path& logDirectory, Point screen)
    : screen_(screen), logDirectory_(logDirectory) {
    // The server picks a free display number itself and tells it through the pipe, so that
    // servers started side by side never collide.
    int fds[2];
    // Only the write end goes to the server.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Clears close-on-exec on the write end, so this descriptor survives the exec and the server
    // can write to the number passed after -displayfd.
    fcntl(fds[1], F_SETFD, 0);
    server_.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(screen.x) + "x" + std::to_string(screen.y) + "x24",
                                 "-nolisten", "tcp", "-noreset"},
        logDirectory, std::vector<std::string>{}, logDirectory / "xvfb.log");
    // With our copy closed, the server holds the write end: if it dies early, read returns 0 and
    // the loop below stops at once instead of sitting out the 20 seconds.
    close(fds[1]);
    std::string number;
    auto deadline = Clock::now() + milliseconds(20000);
    // The number may arrive in pieces, so only the newline marks it complete: "1" followed by
    // "2\n" is display 12, not 1. The time left is worked out anew on each pass, which keeps the
    // whole wait within one deadline.
    while (number.empty() || number.back() != '\n') {
        pollfd ready{fds[0], POLLIN, 0};
        auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        char buffer[16];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n')
        throw std::runtime_error(std::string("Xvfb gave no display number; see ")
                                     .append((logDirectory / "xvfb.log").string()));
    display_ = std::stoi(number);
    // The handler applies to the whole process, not just to this connection.
    XSetErrorHandler(IgnoreXError);
    x_ = XOpenDisplay(DisplayName().c_str());
    if (!x_)
        throw std::runtime_error(std::string("cannot connect to Xvfb on ").append(DisplayName()));
    // Xlib insists on filling these four; only whether the extension exists matters here, since
    // MoveTo, Button and Key depend on it.
    int event, error, major, minor;
    if (!XTestQueryExtension(x_, &event, &error, &major, &minor))
        throw std::runtime_error("Xvfb has no XTEST extension");
}

Desktop::~Desktop() {
    // Runs before the members are destroyed, so the connection is closed while the server is still
    // up. After StopServer x_ is null and there is nothing left to close.
    if (x_) XCloseDisplay(x_);
}

// To be called before any program opens a window: the last step waits until openbox lists no
// windows at all, and would time out on one that stays. Both waits share one deadline of 20
// seconds.
void Desktop::StartWindowManager() {
    windowManager_.emplace(std::vector<std::string>{"openbox", "--sm-disable"}, logDirectory_,
                           std::vector<std::string>{"DISPLAY=" + DisplayName()},
                           logDirectory_ / "openbox.log");
    auto deadline = Clock::now() + milliseconds(20000);
    while (AtomNames(DefaultRootWindow(x_), "_NET_SUPPORTED").empty()) {
        if (Clock::now() >= deadline) throw std::runtime_error("openbox did not start");
        std::this_thread::sleep_for(milliseconds(10));
    }
    AwaitWindowManagerManaging(deadline);
}

// Openbox announces itself before its start-up is over, and a window that asks to be mapped
// in that stretch may never be: under load a program's window stayed unmapped for good. So a
// window of our own is mapped, again each second, until openbox has taken it on.
void Desktop::AwaitWindowManagerManaging(Clock::time_point deadline) {
    Window probe = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
    // With a window manager running, a map request is redirected to it, so the probe becomes
    // viewable only when openbox itself maps it.
    auto managed = [&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x_, probe, &attributes) && attributes.map_state == IsViewable;
    };
    while (!managed()) {
        if (Clock::now() >= deadline) throw std::runtime_error("openbox maps no window");
        XMapWindow(x_, probe);
        XSync(x_, False);
        for (auto next = Clock::now() + milliseconds(1000); !managed() && Clock::now() < next;)
            std::this_thread::sleep_for(milliseconds(10));
    }
    XDestroyWindow(x_, probe);
    XSync(x_, False);
    // The probe has to leave openbox's list too, or a test could take it for a window of its
    // program. TopLevels reads that list here because windowManager_ is already set.
    while (!TopLevels().empty()) {
        if (Clock::now() >= deadline) throw std::runtime_error("openbox keeps a gone window");
        std::this_thread::sleep_for(milliseconds(10));
    }
}

void Desktop::StopServer() {
    // Our own connection goes first: Xlib ends the process that finds its server gone.
    if (x_) XCloseDisplay(x_);
    x_ = nullptr;
    server_.reset();
}

// Gives the visible top-level windows from the bottom of the stack to the top. With a window
// manager they come from its client list, because the root's children are then its frames and not
// the programs' windows. Without one the root's children are taken directly.
std::vector<XWindow> Desktop::TopLevels() {
    std::vector<XWindow> found;
    if (windowManager_) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x_, DefaultRootWindow(x_),
                               XInternAtom(x_, "_NET_CLIENT_LIST_STACKING", False), 0, 1024, False,
                               XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands over format 32 items as longs, which take 8 bytes each on 64-bit Linux,
            // so reading them as 32-bit integers would split every entry in two.
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < items; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(x_, windows[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found.push_back(windows[i]);
            }
        }
        if (data) XFree(data);
        return found;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x_, children[i], &attributes)) continue;
        // Override-redirect windows are menus, tooltips and the like, and input-only windows show
        // nothing, so neither counts as a program's window.
        if (attributes.map_state == IsViewable && !attributes.override_redirect &&
            attributes.c_class == InputOutput)
            found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

// Resolves a property that lists atoms into their names. A property that is absent or of another
// type gives an empty list, which is what StartWindowManager polls for.
std::vector<std::string> Desktop::AtomNames(XWindow window, const char* property) {
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_, window, XInternAtom(x_, property, False), 0, 1024, False, XA_ATOM,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(x_, atoms[i]);
            if (name) names.emplace_back(name);
            if (name) XFree(name);
        }
    }
    if (data) XFree(data);
    return names;
}

// Gives IconicState (3) for a minimised window and NormalState (1) for a shown one. 0 is
// WithdrawnState, and also the answer if the property is not there.
long Desktop::WmState(XWindow window) {
    Atom wmState = XInternAtom(x_, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long state = 0;
    if (XGetWindowProperty(x_, window, wmState, 0, 2, False, wmState, &type, &format, &items,
                           &after, &data) == Success &&
        data && format == 32 && items >= 1)
        state = reinterpret_cast<const long*>(data)[0];
    if (data) XFree(data);
    return state;
}

namespace {

// Puts a request to the window manager: it goes to the root window with the substructure masks,
// which is where a window manager listens, while the event's window field names the window meant.
// With no window manager running nothing acts on it.
void SendToRoot(Display* x, XWindow window, const char* message, long first, long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(x, False);
}

}  // namespace

void Desktop::Iconify(XWindow window) {
    SendToRoot(x_, window, "WM_CHANGE_STATE", IconicState, 0);
}

void Desktop::Activate(XWindow window) {
    // From a pager or task bar (source 2), which a window manager always obeys.
    SendToRoot(x_, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

// The window openbox names as active, or 0 if there is none. Focused asks the server instead, and
// the two can differ while a change is under way.
XWindow Desktop::ActiveWindow() {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XWindow active = 0;
    if (XGetWindowProperty(x_, DefaultRootWindow(x_), XInternAtom(x_, "_NET_ACTIVE_WINDOW", False),
                           0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        active = reinterpret_cast<const unsigned long*>(data)[0];
    if (data) XFree(data);
    return active;
}

std::string Desktop::Title(XWindow window) {
    Atom utf8 = XInternAtom(x_, "UTF8_STRING", False);
    Atom name = XInternAtom(x_, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(x_, window, name, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data && type == utf8) {
        // The text is 8-bit data, so items is its length in bytes. An empty UTF-8 title stays
        // empty; only a missing one, or one of another type, falls back to the older WM_NAME.
        title.assign(reinterpret_cast<char*>(data), items);
    } else {
        char* plain = nullptr;
        if (XFetchName(x_, window, &plain) && plain) title = plain;
        if (plain) XFree(plain);
    }
    if (data) XFree(data);
    return title;
}

std::optional<Rect> Desktop::Bounds(XWindow window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_, window, &attributes)) return std::nullopt;
    // The attributes give a position relative to the parent, which is a frame once a window
    // manager has taken the window on. Translating the window's own corner (0, 0) to the root
    // gives its place on the screen; the size is that of the window without its frame.
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Rect{x, y, attributes.width, attributes.height};
}

// True if the window, or something inside it, is what lies at that screen point. A window covered
// there by another gives false, because the descent follows the topmost child at each level.
bool Desktop::Holds(XWindow window, Point screen) {
    // Down from the root, the child under the point at each level, to the deepest one.
    Window root = DefaultRootWindow(x_), level = root, child = 0;
    int x = 0, y = 0;
    while (XTranslateCoordinates(x_, root, level, screen.x, screen.y, &x, &y, &child) && child) {
        if (child == window) return true;
        level = child;
    }
    return false;
}

// The area has to lie within the screen; otherwise the server refuses the request and this throws.
Shot Desktop::Capture(const Rect& area) {
    // From the root window: what the screen shows there, whichever window shows it.
    XImage* image =
        XGetImage(x_, DefaultRootWindow(x_), area.left, area.top, static_cast<unsigned>(area.width),
                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    // Taken once the image has arrived, so the pixels are never newer than this time.
    auto taken = Clock::now();
    if (!image) throw std::runtime_error("cannot capture " + ToString(area));
    // With red in the high byte and blue in the low one, a masked pixel is already an Rgb value
    // and needs no shuffling of channels.
    if (image->bits_per_pixel != 32 || image->red_mask != 0xFF0000 || image->blue_mask != 0xFF) {
        XDestroyImage(image);
        throw std::runtime_error("unexpected screen pixel format");
    }
    std::vector<Rgb> pixels(static_cast<std::size_t>(area.width * area.height));
    for (int y = 0; y < area.height; ++y) {
        // Rows are stepped by bytes_per_line, since they may be padded beyond width times 4.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < area.width; ++x)
            pixels[static_cast<std::size_t>(y * area.width + x)] = row[x] & 0xFFFFFFu;
    }
    XDestroyImage(image);
    return Shot(area.width, area.height, std::move(pixels), taken);
}

// Sets the focus at the server directly, without asking a window manager. The server refuses a
// window that is not viewable, and that error is swallowed, so only Focused tells whether it
// worked.
void Desktop::Focus(XWindow window) {
    XSetInputFocus(x_, window, RevertToPointerRoot, CurrentTime);
    XSync(x_, False);
}

XWindow Desktop::Focused() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    return focus;
}

void Desktop::Resize(XWindow window, int width, int height) {
    XResizeWindow(x_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(x_, False);
}

bool Desktop::TakesDeleteRequests(XWindow window) {
    Atom wanted = XInternAtom(x_, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(x_, window, &protocols, &count))
        for (int i = 0; i < count; ++i) found = found || protocols[i] == wanted;
    if (protocols) XFree(protocols);
    return found;
}

// Only asks: the program receives the message and decides for itself, so the window may remain.
// TakesDeleteRequests tells beforehand whether it understands the request.
void Desktop::RequestClose(XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, window, False, NoEventMask, &event);
    XSync(x_, False);
}

// Tells whether the program behind the window still handles its events. It must answer by sending
// the message back to the root window before the timeout.
bool Desktop::Ping(XWindow window, milliseconds timeout) {
    Window root = DefaultRootWindow(x_);
    Atom protocols = XInternAtom(x_, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(x_, "_NET_WM_PING", False);
    // The answer goes to the root window, where a window manager would listen.
    XSelectInput(x_, root, StructureNotifyMask | SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    // A fresh number for each ping, so a late answer to an earlier one that timed out is not taken
    // for this one's.
    event.xclient.data.l[1] = ++pings_;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(x_, window, False, NoEventMask, &event);
    XFlush(x_);
    bool answered = false;
    auto deadline = Clock::now() + timeout;
    while (!answered && Clock::now() < deadline) {
        // Events that Xlib has already read no longer make the socket readable, so its queue is
        // emptied before poll waits. The wait is at most 5 ms, after which the deadline is checked
        // again.
        while (!answered && XPending(x_)) {
            XNextEvent(x_, &event);
            answered = event.type == ClientMessage && event.xclient.message_type == protocols &&
                       event.xclient.data.l[0] == static_cast<long>(ping) &&
                       event.xclient.data.l[1] == pings_;
        }
        if (!answered) {
            pollfd ready{ConnectionNumber(x_), POLLIN, 0};
            poll(&ready, 1, 5);
        }
    }
    XSelectInput(x_, root, NoEventMask);
    // True throws away whatever is still queued, so the root's other notifications do not pile up
    // for the next ping.
    XSync(x_, True);
    return answered;
}

void Desktop::MoveTo(Point screen) {
    XTestFakeMotionEvent(x_, -1, screen.x, screen.y, CurrentTime);
    XSync(x_, False);
}

// Press and release are separate calls, so a drag is Button(1, true), some MoveTo calls, then
// Button(1, false). The event happens wherever the pointer is, so MoveTo comes first.
void Desktop::Button(int button, bool down) {
    XTestFakeButtonEvent(x_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(x_, False);
}

// Presses and releases the key that carries the keysym, without any modifier: asking for "A" taps
// the same key as "a", with no Shift. The server delivers it to the window that has the focus.
void Desktop::Key(unsigned long keysym) {
    KeyCode code = XKeysymToKeycode(x_, keysym);
    if (code == 0) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    XTestFakeKeyEvent(x_, code, True, CurrentTime);
    XTestFakeKeyEvent(x_, code, False, CurrentTime);
    XSync(x_, False);
}
