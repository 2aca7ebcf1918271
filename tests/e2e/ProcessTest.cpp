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

struct StartUpCase {
    const char* name;
    const char* limit;  // soft:hard, as prlimit takes it
    int inherited;      // descriptors the parent leaves open beside stdin, stdout and stderr
    const char* said;   // the one line, or nothing where the window shows
};

using testcase::PrintTo;

class StartUpLimitTest : public ProgramTest, public testing::WithParamInterface<StartUpCase> {};

// Too few free descriptors for a start, whether for the limit or for what the parent left open:
// one line that says so, not one that blames the display, no death by a library's signal with
// its lines held back, and no window that then hangs. Enough: the window, and it answers.
TEST_P(StartUpLimitTest, TooFewFreeDescriptorsAreSaidInOneLine) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
    // Whatever this test was handed is closed first, so that only the row's are inherited.
    const std::string parent =
        "for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd<&-\"; done; "
        "for fd in $(seq 3 $((2 + $1))); do eval \"exec $fd</dev/null\"; done; "
        "exec prlimit --nofile=$2 \"$0\"";
    const auto log = output_ / "program.log";
    Process program(
        {"bash", "-c", parent, Program(), std::to_string(GetParam().inherited), GetParam().limit},
        Scratch(), {"DISPLAY=" + desktop_->DisplayName(), "QT_QPA_PLATFORM=xcb"}, log);
    if (*GetParam().said) {
        EXPECT_EQ(program.WaitExit(milliseconds(20000)), 1);
        EXPECT_EQ(Slurp(log), GetParam().said);
        return;
    }
    XWindow window = 0;
    Await(
        "the main window",
        [&] {
            if (program.WaitExit(milliseconds(0))) return std::string("the program ended");
            std::vector<XWindow> windows = desktop_->TopLevels();
            if (windows.size() != 1) return std::to_string(windows.size()) + " top-level windows";
            window = windows.front();
            return std::string();
        },
        milliseconds(30000));
    ASSERT_TRUE(desktop_->Ping(window)) << "the window does not answer";
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(milliseconds(5000)), 0);
}

// The start needs 18 descriptors beside the standard three.
INSTANTIATE_TEST_SUITE_P(
    Limits, StartUpLimitTest,
    testing::Values(
        StartUpCase{"Limit8", "8", 0,
                    "spritesketch: cannot start: at most 8 files may be open, 3 of them are open "
                    "already, and it needs 18 more\n"},
        StartUpCase{"Limit19", "19", 0,
                    "spritesketch: cannot start: at most 19 files may be open, 3 of them are "
                    "open already, and it needs 18 more\n"},
        StartUpCase{"SoftRaisedToAHardLimitOfJustEnough", "10:21", 0, ""},
        // The limit that binds now is named, not the one it could be raised to.
        StartUpCase{"HardLimitTooLow", "10:15", 0,
                    "spritesketch: cannot start: at most 10 files may be open, 3 of them are "
                    "open already, and it needs 18 more\n"},
        StartUpCase{"SixInherited", "20", 6,
                    "spritesketch: cannot start: at most 20 files may be open, 9 of them are "
                    "open already, and it needs 18 more\n"},
        StartUpCase{"EightInherited", "20", 8,
                    "spritesketch: cannot start: at most 20 files may be open, 11 of them are "
                    "open already, and it needs 18 more\n"},
        StartUpCase{"FourteenInherited", "20", 14,
                    "spritesketch: cannot start: at most 20 files may be open, 17 of them are "
                    "open already, and it needs 18 more\n"},
        StartUpCase{"EightInheritedUnderAHigherLimit", "30", 8, ""},
        StartUpCase{"EightInheritedSoftRaised", "20:40", 8, ""}),
    CaseName());

struct BusCase {
    const char* name;
    std::vector<std::string> env;  // beside the display, as NoDisplayCase has it
    bool busFile;                  // the runtime directory's "bus" a plain file, not a socket
};

class SessionBusTest : public ProgramTest, public testing::WithParamInterface<BusCase> {};

// With no session bus there is no assistive technology to meet, and none is started: libdbus
// would run dbus-launch to make one, which here only notes that it ran.
TEST_P(SessionBusTest, NoneIsStartedWhereThereIsNone) {
    const auto bin = Scratch() / "bin", runtime = Scratch() / "runtime";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(runtime);
    if (GetParam().busFile) std::ofstream(runtime / "bus") << "not a socket\n";
    const auto launched = Scratch() / "dbus-launch-ran";
    std::ofstream(bin / "dbus-launch")
        << "#!/bin/sh\ntouch '" << launched.string() << "'\nexit 1\n";
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    std::vector<std::string> env{"DBUS_SESSION_BUS_ADDRESS", "DISPLAY=" + desktop_->DisplayName(),
                                 "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.string(),
                                 "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")};
    env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
    Process program({Program()}, Scratch(), env, output_ / "program.log");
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

INSTANTIATE_TEST_SUITE_P(Environments, SessionBusTest,
                         testing::Values(BusCase{"AddressUnset", {}, false},
                                         BusCase{
                                             "AddressEmpty", {"DBUS_SESSION_BUS_ADDRESS="}, false},
                                         BusCase{"RuntimeBusAPlainFile", {}, true}),
                         CaseName());

struct EndCase {
    const char* name;
    int signal;
    bool boxOpen;  // an error box runs its own loop meanwhile
};

class ErrorBoxTest : public ProgramTest {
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

class SessionEndTest : public ErrorBoxTest, public testing::WithParamInterface<EndCase> {};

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

enum class UsedUpStep { ErrorBox, Resize, Repaint };

struct UsedUpCase {
    const char* name;
    UsedUpStep step;
    int below;  // how far the limit is lowered below the lowest free descriptor
};

class DescriptorsUsedUpTest : public ErrorBoxTest,
                              public testing::WithParamInterface<UsedUpCase> {};

// With every descriptor in use, and the limit lowered below what is open besides, whatever
// has to reach the screen still does: a box, a window of a new size, a stroke. The program
// answers, and ends as it should when told to.
TEST_P(DescriptorsUsedUpTest, TheProgramAnswersAndEndsOnTerm) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
    Launch({});
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max =
        static_cast<rlim_t>(LowestFreeDescriptor(program_->Pid()) - GetParam().below);
    ASSERT_EQ(prlimit(program_->Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    switch (GetParam().step) {
        case UsedUpStep::ErrorBox:
            OpenErrorBox();
            ASSERT_TRUE(desktop_->Ping(desktop_->TopLevels().back(), milliseconds(5000)))
                << "the box does not answer";
            break;
        case UsedUpStep::Resize:
            desktop_->Resize(window_, 800, 600);
            Await("the new size", [&] {
                std::optional<Rect> bounds = desktop_->Bounds(window_);
                return bounds && bounds->width == 800 ? "" : "another size";
            });
            break;
        case UsedUpStep::Repaint:
            StartStroke({100, 100});
            StrokeTo({200, 100});
            EndStroke();
            AwaitShot("the stroke", [](const Shot& shot) {
                return LineComplaint(shot, {101, 100}, {200, 100}, kBlack, 1);
            });
            break;
    }
    ASSERT_TRUE(desktop_->Ping(window_, milliseconds(5000))) << "the form does not answer";
    program_->Signal(SIGTERM);
    EXPECT_EQ(program_->WaitExit(milliseconds(5000)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DescriptorsUsedUpTest,
    testing::Values(UsedUpCase{"ErrorBox", UsedUpStep::ErrorBox, 0},
                    UsedUpCase{"ErrorBoxUnderALowerLimit", UsedUpStep::ErrorBox, 5},
                    UsedUpCase{"Resize", UsedUpStep::Resize, 0},
                    UsedUpCase{"ResizeUnderALowerLimit", UsedUpStep::Resize, 5},
                    UsedUpCase{"Repaint", UsedUpStep::Repaint, 0},
                    UsedUpCase{"RepaintUnderALowerLimit", UsedUpStep::Repaint, 5}),
    CaseName());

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

// The limit lowered by someone else below what is in use already, by more than the reserve
// gives back: the box, if it can still be had, or else the line on stderr that says what it
// would have; the program neither crashes nor stops answering.
TEST_F(OutOfMemoryTest, BelowWhatIsInUseTheReportIsTheBoxOrALine) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve address space of their own";
    Launch({});
    const int pid = program_->Pid();
    const std::string line = "spritesketch: Cannot open file import.bmp.\n";
    std::size_t said = 0;
    for (std::int64_t belowKb : {8 * 1024, 16 * 1024, 64 * 1024}) {
        SCOPED_TRACE("address space limit " + std::to_string(belowKb) + " kB below what is used");
        rlimit limit{};
        limit.rlim_cur = static_cast<rlim_t>(AddressSpaceKb(pid) - belowKb) * 1024;
        limit.rlim_max = RLIM_INFINITY;
        ASSERT_EQ(prlimit(pid, RLIMIT_AS, &limit, nullptr), 0);
        Click(Centre(kButton));
        bool box = false;
        Await("the box or the line on stderr", [&] {
            if (program_->WaitExit(milliseconds(0))) return std::string("the program ended");
            box = desktop_->TopLevels().size() == 2;
            const std::size_t at = Slurp(output_ / "program.log").find(line, said);
            if (at != std::string::npos) said = at + line.size();
            return box || at != std::string::npos ? "" : std::string("neither");
        });
        limit.rlim_cur = RLIM_INFINITY;
        ASSERT_EQ(prlimit(pid, RLIMIT_AS, &limit, nullptr), 0);
        if (box) {
            std::vector<XWindow> windows = desktop_->TopLevels();
            XWindow shown = windows.back() == window_ ? windows.front() : windows.back();
            ASSERT_TRUE(desktop_->Ping(shown, milliseconds(5000))) << "the box does not answer";
            desktop_->Focus(shown);
            Key(XK_Return);
            Await("the box answered", [&] {
                auto n = desktop_->TopLevels().size();
                return n == 1 ? "" : std::to_string(n) + " top-level windows";
            });
            desktop_->Focus(window_);
        }
        ASSERT_TRUE(desktop_->Ping(window_, milliseconds(5000))) << "no answer";
    }
    program_->Signal(SIGTERM);
    EXPECT_EQ(program_->WaitExit(milliseconds(5000)), 0);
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
        const std::string said = Slurp(output_ / "program.log");
        EXPECT_NE(said.find("X11 connection broke"), std::string::npos);
        // What the libraries keep until the end is theirs; anything else left is a leak.
        if (kSanitized) {
            EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << said;
        }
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
