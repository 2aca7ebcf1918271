// The program as a process: how it starts without a display, how it ends when the session
// does or the X server goes, and what it makes of the toolkit's command-line options.

#include <X11/keysym.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "CaseName.h"
#include "Scenario.h"

namespace {

using namespace Design;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> display;  // assignments, or a variable's name alone to remove it
    const char* said;
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class NoDisplayTest : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, SaysWhichDisplayInOneLineAndFails) {
    auto log = std::filesystem::path(E2E_OUTPUT_DIR) /
               (std::string("no-display-") + GetParam().name + ".log");
    std::filesystem::create_directories(log.parent_path());
    // Nothing else may lead the toolkit elsewhere: no Wayland, no session type, no platform
    // of its choosing (a name alone removes the variable).
    std::vector<std::string> env{"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                 "QT_QPA_PLATFORM"};
    // A compositor of another test may be listening in the session's own runtime directory.
    env.push_back("XDG_RUNTIME_DIR=" + log.parent_path().string());
    env.insert(env.end(), GetParam().display.begin(), GetParam().display.end());
    Process program({Program()}, log.parent_path(), env, log);
    EXPECT_EQ(program.WaitExit(milliseconds(20000)), 1);  // not 134, an abort with a core dump
    EXPECT_EQ(Slurp(log), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayTest,
    testing::Values(
        NoDisplayCase{"Unset", {}, "spritesketch: cannot open an X display: DISPLAY is not set\n"},
        NoDisplayCase{"NobodyThere",
                      {"DISPLAY=:4999"},
                      "spritesketch: cannot open the X display \":4999\"\n"},
        NoDisplayCase{"WaylandNobodyThere",
                      {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=nobody-here-4999"},
                      "spritesketch: cannot open the Wayland display \"nobody-here-4999\"\n"},
        NoDisplayCase{"WaylandUnset",
                      {"QT_QPA_PLATFORM=wayland"},
                      "spritesketch: cannot open the Wayland display \"wayland-0\"\n"},
        NoDisplayCase{"EitherNobodyThere",
                      {"WAYLAND_DISPLAY=nobody-here-4999", "DISPLAY=:4999"},
                      "spritesketch: cannot open the Wayland display \"nobody-here-4999\" or "
                      "the X display \":4999\"\n"}),
    CaseName());

using StartUpLimitTest = ProgramTest;

// Too few descriptors for a start: one line that says so, not one that blames the display, and
// no death by a library's signal with its lines held back.
TEST_F(StartUpLimitTest, TooFewDescriptorsAreSaidInOneLine) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
    for (int limit : {8, 12, 19}) {
        auto log = output_ / ("limit-" + std::to_string(limit) + ".log");
        Process program({"prlimit", "--nofile=" + std::to_string(limit), Program()}, Scratch(),
                        {"DISPLAY=" + desktop_->DisplayName(), "QT_QPA_PLATFORM=xcb"}, log);
        EXPECT_EQ(program.WaitExit(milliseconds(20000)), 1) << limit;
        EXPECT_EQ(Slurp(log), "spritesketch: cannot start: at most " + std::to_string(limit) +
                                  " files may be open, and it needs 20\n");
    }
}

using SessionBusTest = ProgramTest;

// With no session bus there is no assistive technology to meet, and none is started: libdbus
// would run dbus-launch to make one, which here only notes that it ran.
TEST_F(SessionBusTest, NoneIsStartedWhereThereIsNone) {
    const auto bin = Scratch() / "bin", runtime = Scratch() / "runtime";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(runtime);
    const auto launched = Scratch() / "dbus-launch-ran";
    std::ofstream(bin / "dbus-launch")
        << "#!/bin/sh\ntouch '" << launched.string() << "'\nexit 1\n";
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    Process program({Program()}, Scratch(),
                    {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY=" + desktop_->DisplayName(),
                     "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.string(),
                     "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
                    output_ / "program.log");
    XWindow window = 0;
    Await("the main window", [&] {
        std::vector<XWindow> windows = desktop_->TopLevels();
        if (windows.size() != 1) return std::to_string(windows.size()) + " top-level windows";
        window = windows.front();
        return std::string();
    });
    ASSERT_TRUE(desktop_->Ping(window));
    EXPECT_FALSE(std::filesystem::exists(launched));
}

struct EndCase {
    const char* name;
    int signal;
    bool boxOpen;  // an error box runs its own loop meanwhile
};

class SessionEndTest : public ProgramTest, public testing::WithParamInterface<EndCase> {
protected:
    // Init without a sprite file opens the error box, a second top-level window.
    void OpenErrorBox() {
        Click(Centre(kButton));
        Await("the error box", [&] {
            auto windows = desktop_->TopLevels().size();
            return windows == 2 ? "" : std::to_string(windows) + " top-level windows";
        });
    }
};

TEST_P(SessionEndTest, SignalEndsTheLoopAsClosingDoes) {
    Launch({});
    if (GetParam().boxOpen) OpenErrorBox();
    program_->Signal(GetParam().signal);
    EXPECT_EQ(program_->WaitExit(milliseconds(5000)), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest,
                         testing::Values(EndCase{"Term", SIGTERM, false},
                                         EndCase{"Hangup", SIGHUP, false},
                                         EndCase{"Interrupt", SIGINT, false},
                                         EndCase{"TermWhileTheBoxIsOpen", SIGTERM, true}),
                         CaseName());

// The signals as the kernel holds them for the running program, from /proc/<pid>/status.
std::uint64_t SignalMask(int pid, const std::string& field) {
    std::istringstream status(Slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    throw std::runtime_error("no " + field + " in the program's status");
}

bool Has(std::uint64_t mask, int signal) {
    return (mask >> (signal - 1)) & 1;
}

using SignalTest = ProgramTest;

// A write to a display that has gone must fail with EPIPE, so that the toolkit can say the
// connection broke, rather than end the program by the signal first.
TEST_F(SignalTest, BrokenPipeIsIgnoredAndTheOthersKeepTheirDefaults) {
    Launch({});
    const std::uint64_t ignored = SignalMask(program_->Pid(), "SigIgn");
    const std::uint64_t caught = SignalMask(program_->Pid(), "SigCgt");
    EXPECT_TRUE(Has(ignored, SIGPIPE));
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) EXPECT_TRUE(Has(caught, signal)) << signal;
    for (int signal : {SIGUSR1, SIGUSR2, SIGQUIT})
        EXPECT_FALSE(Has(ignored | caught, signal)) << signal;
}

// The lowest descriptor number the program has free: under a limit of that many, its next
// open fails with EMFILE.
int LowestFreeDescriptor(int pid) {
    std::set<int> used;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        used.insert(std::stoi(entry.path().filename().string()));
    int lowest = 0;
    while (used.count(lowest)) ++lowest;
    return lowest;
}

using OutOfDescriptorsTest = SessionEndTest;

// Every descriptor in use when Init is pressed: the open fails, and the box says so, though
// the box's own window needs a descriptor too.
TEST_F(OutOfDescriptorsTest, InitSaysItCannotOpenTheFileAndTheLoopGoesOn) {
    // Their checks probe memory through a pipe, which they cannot make here.
    if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
    Launch({"import.bmp"});
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(LowestFreeDescriptor(program_->Pid()));
    ASSERT_EQ(prlimit(program_->Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    OpenErrorBox();
    XWindow box = desktop_->TopLevels().back();
    EXPECT_EQ(desktop_->Title(box), "spritesketch");
    ASSERT_TRUE(desktop_->Ping(box, milliseconds(5000))) << "the box does not answer";
    desktop_->Focus(box);
    Key(XK_Return);
    Await("the box answered", [&] {
        auto windows = desktop_->TopLevels().size();
        return windows == 1 ? "" : std::to_string(windows) + " top-level windows";
    });
    ASSERT_TRUE(desktop_->Ping(window_, milliseconds(5000))) << "the form does not answer";
    desktop_->RequestClose(window_);
    EXPECT_EQ(program_->WaitExit(milliseconds(5000)), 0);
}

// A 4096 x 4096 32-bit picture, 64 MiB once read, whose pixels stop after a few rows.
void WriteLargeCutShortPicture(const std::filesystem::path& file) {
    auto u16 = [](std::string& out, unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::string& out, std::uint32_t v) {
        u16(out, v & 0xFFFF);
        u16(out, v >> 16);
    };
    const std::uint32_t side = 4096, pixels = side * side * 4;
    std::string bmp = "BM";
    u32(bmp, 54 + pixels);  // the size the file claims
    u32(bmp, 0);
    u32(bmp, 54);    // where the pixels start
    u32(bmp, 40);    // BITMAPINFOHEADER
    u32(bmp, side);  // width
    u32(bmp, side);  // height, bottom-up
    u16(bmp, 1);     // planes
    u16(bmp, 32);    // bits per pixel
    u32(bmp, 0);     // BI_RGB
    for (int i = 0; i < 5; ++i) u32(bmp, 0);
    bmp.append(4 * side * 4, '\x40');  // four rows
    std::ofstream(file, std::ios::binary) << bmp;
}

std::int64_t AddressSpaceKb(int pid) {
    std::istringstream status(Slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoll(line.substr(7));
    throw std::runtime_error("no VmSize in the program's status");
}

using OutOfMemoryTest = SessionEndTest;

// Under limits of the address space across the band where the picture fits and what comes
// after it may not, each Init either loads the picture or says in its box that memory ran out,
// and the program goes on; never a crash.
TEST_F(OutOfMemoryTest, InitUnderALimitLoadsOrSaysSoAndTheLoopGoesOn) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve address space of their own";
    Launch({});
    WriteLargeCutShortPicture(Scratch() / "import.bmp");
    const int pid = program_->Pid();
    int boxes = 0, loads = 0;
    for (std::int64_t extraKb = 63 * 1024; extraKb <= 67 * 1024; extraKb += 64) {
        SCOPED_TRACE("address space limit " + std::to_string(extraKb) + " kB over what is used");
        rlimit limit{};
        limit.rlim_cur = static_cast<rlim_t>(AddressSpaceKb(pid) + extraKb) * 1024;
        limit.rlim_max = RLIM_INFINITY;
        ASSERT_EQ(prlimit(pid, RLIMIT_AS, &limit, nullptr), 0);
        Click(Centre(kButton));
        // Answered once the click has been handled, or once the box has opened over it; the
        // second once a paint that failed after it has had its box opened too.
        for (int ping = 0; ping < 2; ++ping)
            ASSERT_TRUE(desktop_->Ping(window_, milliseconds(20000))) << "no answer";
        limit.rlim_cur = RLIM_INFINITY;
        ASSERT_EQ(prlimit(pid, RLIMIT_AS, &limit, nullptr), 0);
        std::vector<XWindow> windows = desktop_->TopLevels();
        ASSERT_FALSE(program_->WaitExit(milliseconds(0))) << "the program ended";
        if (windows.size() == 2) {
            ++boxes;
            desktop_->Focus(windows.back() == window_ ? windows.front() : windows.back());
            Key(XK_Return);
            Await("the box answered", [&] {
                auto n = desktop_->TopLevels().size();
                return n == 1 ? "" : std::to_string(n) + " top-level windows";
            });
            desktop_->Focus(window_);
        } else {
            ++loads;
        }
    }
    EXPECT_GT(boxes, 0);
    EXPECT_GT(loads, 0);
    EXPECT_EQ(Slurp(output_ / "program.log").find("spritesketch:"), std::string::npos)
        << "a report went to stderr instead of the box";
}

using ServerGoneTest = SessionEndTest;

TEST_F(ServerGoneTest, EndsAtOnceAndSaysSo) {
    for (bool boxOpen : {false, true}) {
        Launch({});
        if (boxOpen) OpenErrorBox();
        desktop_->StopServer();
        auto stopped = Clock::now();
        std::optional<int> exit = program_->WaitExit(milliseconds(5000));
        auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - stopped).count();
        EXPECT_EQ(exit, 1) << "box open " << boxOpen;
        EXPECT_LT(took, 2000) << "box open " << boxOpen;
        EXPECT_NE(Slurp(output_ / "program.log").find("X11 connection broke"), std::string::npos);
        program_.reset();
        desktop_.emplace(output_);
    }
}

using ToolkitOptionsTest = ProgramTest;

// The program reads no argument; were these the toolkit's, the window would not show on this
// display, or not with its stored title, place and size.
TEST_F(ToolkitOptionsTest, AreNotRead) {
    Launch({}, {"-platform", "offscreen", "-qwindowtitle", "Foo", "-qwindowgeometry",
                "300x200+10+10", "-reverse", "-style", "windows"});
    EXPECT_EQ(desktop_->Title(window_), "Form1");
    EXPECT_EQ(desktop_->Bounds(window_),
              (Rect{kWindowAt.x, kWindowAt.y, kClientWidth, kClientHeight}));
}

}  // namespace
