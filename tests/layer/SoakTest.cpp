#include <malloc.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>

#include "MainFormFixture.h"

namespace {

// A long session in fast motion: strokes, ticks and Inits, some of which fail, must leave the
// program where it started in memory.

constexpr int kSegments = 100'000;
#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer, leaks are its own checker's business, and the freed memory it
// holds back from reuse makes the process grow anyway.
constexpr bool kCheckGrowth = false;
#else
constexpr bool kCheckGrowth = true;
#endif
constexpr int kSegmentsPerStroke = 50;
constexpr int kSegmentsPerInit = 1'000;
constexpr int kInitsPerMissingFile = 4;
constexpr int kWarmUp = kSegments / 10;

struct Memory {
    long residentKiB;
    long heapKiB;  // what the allocator has handed out and not had back
};

Memory Measure() {
    long size = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return {resident * (::sysconf(_SC_PAGESIZE) / 1024),
            static_cast<long>(mallinfo2().uordblks / 1024)};
}

using SoakTest = SpriteFolderFixture;

// Points that wander over the surface, clear of the button and the radio group below.
TPoint PointAt(int i) {
    return {10 + (i * 7) % 480, 30 + (i * 13) % 150};
}

TEST_F(SoakTest, LongSessionDoesNotGrow) {
    const TRect button = Form1->Button1->BoundsRect();
    const TPoint init{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
    Memory warm{}, end{};
    int inits = 0, failedInits = 0, ticks = 0;
    bool drawing = false;

    for (int i = 0; i < kSegments; ++i) {
        if (i % kSegmentsPerInit == 0) {
            if (drawing) mouse().Release(PointAt(i - 1));
            drawing = false;
            bool missing = ++inits % kInitsPerMissingFile == 0;
            if (missing) {
                ASSERT_TRUE(QFile::rename("import.bmp", "away.bmp"));
            }
            ShownBoxes().clear();
            mouse().Press(init);
            mouse().Release(init);
            if (missing) {
                ASSERT_TRUE(QFile::rename("away.bmp", "import.bmp"));
                ++failedInits;
                ASSERT_EQ(ShownBoxes().size(), 1u) << "Init " << inits;
                EXPECT_EQ(ShownBoxes()[0].text, "Cannot open file import.bmp.");
            } else {
                ASSERT_TRUE(ShownBoxes().empty()) << ShownBoxes()[0].text;
            }
            ASSERT_EQ(Form1->Timer1->Enabled(), !missing) << "Init " << inits;
            ASSERT_EQ(Form1->Image1->Left(), 5);
        }
        if (i % kSegmentsPerStroke == 0) {
            if (drawing) mouse().Release(PointAt(i - 1));
            mouse().Press(PointAt(i));
            drawing = true;
        }
        mouse().Move(PointAt(i + 1));
        Application->Deliver(TApplication::Delivery::Event, [] { Form1->Timer1->Tick(); });
        ++ticks;
        if (i + 1 == kWarmUp) warm = Measure();
    }
    mouse().Release(PointAt(kSegments));
    Pump();
    end = Measure();

    TPoint last = PointAt(kSegments);
    EXPECT_EQ(Form1->Caption(), IntToStr(last.X) + ", " + IntToStr(last.Y));
    EXPECT_EQ(Form1->Image2->Tag, 0);
    // The last Init put the sprite back at 5, and the ticks since have carried it round its
    // track of 61 steps: 5 to 305, then back to 5.
    EXPECT_EQ(Form1->Image1->Left(), 5 + 5 * (kSegmentsPerInit % 61));

    std::printf(
        "soak: %d segments, %d ticks, %d Inits (%d failed); resident %ld -> %ld KiB, "
        "heap in use %ld -> %ld KiB\n",
        kSegments, ticks, inits, failedInits, warm.residentKiB, end.residentKiB, warm.heapKiB,
        end.heapKiB);
    if (kCheckGrowth) {
        EXPECT_LT(end.residentKiB - warm.residentKiB, 16 * 1024);
        EXPECT_LT(end.heapKiB - warm.heapKiB, 2 * 1024);
    }
}

}  // namespace
