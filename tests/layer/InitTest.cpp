/*
 * Checks what Init does to the form: it puts the sprite at (5, 20), loads its bitmap, wipes the
 * drawing surface, frames the track in green, sets a wide blue pen and starts the timer that moves
 * the sprite. The tests run the real form through mouse strokes and files written to the working
 * folder, then read back control bounds, surface pixels and what shows on the screen. Failed loads
 * are told apart by how far Init got before it stopped. The last suite calls the timer's handler
 * directly to pin down the sprite's step and wrap.
 */
#include <QElapsedTimer>

#include "AllocationSeam.h"
#include "Ascii.h"
#include "CaseName.h"
#include "MainFormFixture.h"
#include "components/SystemColors.h"

using namespace core;

namespace {

using testcase::PrintTo;

const Pixel kWhite = MakePixel(255, 255, 255);
const Pixel kBlack = MakePixel(0, 0, 0);
const Pixel kBlue = MakePixel(0, 0, 255);
const Pixel kGreen = MakePixel(0, 128, 0);
using InitTest = SpriteFolderFixture;

TEST_F(InitTest, LaysTheSceneOutAndStartsTheTimer) {
    Init();
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 37, 52));
    EXPECT_EQ(Form1->GraphicControls(),
              (std::vector<TGraphicControl*>{Form1->Image1, Form1->Image2}));
    EXPECT_EQ(Form1->Image2->Tag, 0);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Image2->Canvas->Pen->Color, clBlue);
    EXPECT_EQ(Form1->Image2->Canvas->Pen->Width, 3);

    // The frame (4, 19, 498, 53), three pixels wide around its one-pixel outline.
    struct Probe {
        TPoint at;
        Pixel expected;
    };
    // Right and bottom are exclusive, so the outline runs on columns 4 and 497 and rows 19 and 52.
    // Three pixels wide, it covers columns 3 to 5 and 496 to 498, rows 18 to 20 and 51 to 53; the
    // probes sit on both sides of those limits.
    for (Probe p : std::initializer_list<Probe>{{{3, 18}, kGreen},
                                                {{5, 20}, kGreen},
                                                {{2, 30}, kWhite},
                                                {{4, 30}, kGreen},
                                                {{6, 30}, kWhite},
                                                {{496, 30}, kGreen},
                                                {{498, 30}, kGreen},
                                                {{499, 30}, kWhite},
                                                {{200, 17}, kWhite},
                                                {{200, 21}, kWhite},
                                                {{200, 50}, kWhite},
                                                {{200, 51}, kGreen},
                                                {{200, 53}, kGreen},
                                                {{200, 54}, kWhite}})
        EXPECT_EQ(Surface().At(p.at.X, p.at.Y), p.expected) << p.at.X << "," << p.at.Y;

    // The sprite shows through the white surface, without its backdrop.
    Pump();
    // The middle of the 32 by 32 sprite, 16 pixels in from (5, 20). The mask drops the alpha byte,
    // so that the colour alone is compared.
    EXPECT_EQ(Shown({21, 36}) & 0xFFFFFF, 0u);
    EXPECT_EQ(Shown({8, 24}), ScreenPixel(Form1->Color));
}

// The second file's sprite is 40 by 24, so the frame's bottom follows its height: 20 + 24 + 1 =
// 45, with the outline on row 44 and green down to row 45.
TEST_F(InitTest, SecondItemLoadsTheSecondFile) {
    Form1->RadioGroup1->ItemIndex = 1;
    Init();
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 45, 44));
    EXPECT_EQ(Surface().At(200, 44), kGreen);  // bottom of (4, 19, 498, 45)
    EXPECT_EQ(Surface().At(200, 46), kWhite);
}

TEST_F(InitTest, StrokesAreBlackAndThinBeforeAndBlueAndWideAfter) {
    mouse().Drag({{100, 100}, {120, 100}});
    EXPECT_EQ(Surface().At(110, 100), kBlack);
    EXPECT_EQ(Surface().At(110, 101), kWhite);
    Init();
    EXPECT_EQ(Surface().At(110, 100), kWhite);
    mouse().Drag({{100, 150}, {120, 150}});
    for (int y : {149, 150, 151}) EXPECT_EQ(Surface().At(110, y), kBlue) << y;
    EXPECT_EQ(Surface().At(110, 152), kWhite);
}

struct FileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* box;  // null: no error
};

class BadFileTest : public InitTest, public testing::WithParamInterface<FileCase> {};

TEST_P(BadFileTest, FailedLoadStopsInitAndLeavesTheSceneAlone) {
    Init();
    // Kept to show that a failed load leaves the very same graphic object in place, not an equal
    // copy.
    const TBitmap* sprite = Form1->Image1->Picture->Graphic();
    mouse().Drag({{100, 100}, {120, 100}});
    // Marks that tell the steps of Init apart. The sprite is back at 5 even after a failed load,
    // so its place is written before the file is read; the tag and the blue stroke survive, so the
    // reset and the wipe come after it.
    Form1->Image1->Left = 100;
    Form1->Image2->Tag = 1;
    WriteBytes("import.bmp", GetParam().bytes);
    ClickInit();

    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 37, 52));
    // An empty file loads as an empty picture without an error. The sprite keeps the 32 by 32 size
    // of the picture before it, whereas with no earlier picture it has no size.
    if (!GetParam().box) {
        EXPECT_TRUE(ShownBoxes().empty());
        EXPECT_TRUE(Form1->Image1->Picture->Graphic()->Empty());
        return;
    }
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, GetParam().box);
    // The first Init had started the timer, so the failing one must have stopped it before the
    // load.
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Image1->Picture->Graphic(), sprite);
    EXPECT_EQ(Surface().At(110, 100), kBlue);
    EXPECT_EQ(Form1->Image2->Tag, 1);
}

// A small file whose header claims 2^20 by 2^20 pixels: even at one byte a pixel that is a
// terabyte, so the load fails on memory.
std::vector<std::uint8_t> Huge() {
    auto bytes = SpriteFile(2, 2);
    PutLe32(bytes, BmpField::Width, 1u << 20);
    PutLe32(bytes, BmpField::Height, 1u << 20);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    testing::Values(
        FileCase{"ShortHeader", {'B', 'M', 0, 0, 0}, "Stream read error."},
        FileCase{"NotABitmap", std::vector<std::uint8_t>(64, 'x'), "Bitmap image is not valid."},
        FileCase{"TooLarge", Huge(), "System Error.  Code: 12.\r\nCannot allocate memory."},
        FileCase{"EmptyIsNoError", {}, nullptr}),
    CaseName());

TEST_F(InitTest, MissingFileIsReportedAndTheNextInitRecovers) {
    QFile::remove("import.bmp");
    mouse().Drag({{100, 100}, {120, 100}});
    ClickInit();
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, "Cannot open file import.bmp.");
    EXPECT_EQ(ShownBoxes()[0].caption, "spritesketch");
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Image1->Picture->Graphic(), nullptr);
    // Init's writes of the sprite's place, though equal to the stored one, leave the sprite
    // without a picture no size; so a press where the design put it reaches the surface.
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 5, 20));
    EXPECT_EQ(Surface().At(110, 100), kBlack);
    // After a successful Init the sprite comes first in this list; a failed load ends Init before
    // that reordering.
    EXPECT_EQ(Form1->GraphicControls().front(), Form1->Image2);
    mouse().Drag({{10, 25}, {20, 25}});
    EXPECT_EQ(Surface().At(15, 25), kBlack);

    WriteBytes("import.bmp", SpriteFile(32, 32));
    ClickInit();
    // Still the one box from the missing file: the second click added none.
    EXPECT_EQ(ShownBoxes().size(), 1u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
}

// Each Init reads the sprite into the storage of the one it replaces: Init after Init takes no
// fresh memory for its pixels.
TEST_F(InitTest, InitAgainAndAgainReusesTheSpritesStorage) {
    Init();
    Init();
    // Counting starts once a sprite of this size is in place, and the count is read before the
    // size is set back to 0.
    CountAllocationsOf(32 * 32 * sizeof(Pixel));
    for (int i = 0; i < 3; ++i) Init();
    const int fresh = CountedAllocations();
    CountAllocationsOf(0);
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 37, 52));
}

TEST_F(InitTest, FirstInitWithAnEmptyFileFramesASpriteOfNoHeight) {
    WriteBytes("import.bmp", {});
    Init();
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 5, 20));
    // The frame (4, 19, 498, 21): its bottom edge runs on row 20, three pixels wide; a sprite
    // still 20 high from the design would put it on row 40.
    EXPECT_EQ(Surface().At(200, 21), kGreen);
    EXPECT_EQ(Surface().At(200, 22), kWhite);
    EXPECT_EQ(Surface().At(200, 40), kWhite);
}

TEST_F(InitTest, InitInMidRunStartsTheTrackAfresh) {
    Init();
    QTest::qWait(250);
    EXPECT_GT(Form1->Image1->Left(), 5);
    mouse().Drag({{100, 100}, {120, 100}});
    QElapsedTimer since;
    // Started before Init, so it has run at least as long as the restarted timer; while it shows
    // under 100 ms, no step can be due.
    since.start();
    Init();
    EXPECT_EQ(Form1->Image1->Left(), 5);
    EXPECT_EQ(Surface().At(110, 100), kWhite);
    QTest::qWait(50);
    // On a machine so slow that a whole interval has passed, the first step may be taken.
    if (!since.hasExpired(100)) {
        EXPECT_EQ(Form1->Image1->Left(), 5);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Form1->Image1->Left(), 10, 1000);
}

TEST_F(InitTest, InitMakesWhiteTheSeeThroughColourAgain) {
    // A black stroke over the surface's lower left corner is enough to turn white opaque
    // everywhere; Init's wipe makes the corner white again, and the form's colour shows through.
    mouse().Drag({{0, 234}, {5, 234}});
    EXPECT_EQ(Shown({200, 100}), 0xFFFFFFFFu);
    Init();
    Pump();
    EXPECT_EQ(Shown({200, 100}), ScreenPixel(Form1->Color));
}

TEST_F(InitTest, PictureOfAnEnlargedWindowStaysAtItsFirstSize) {
    mouse().Drag({{480, 200}, {490, 200}});
    // Init wipes and frames by the client size, here 401 by 200, so the stroke at (485, 200) lies
    // outside the wipe while the picture stays 501 wide.
    Form1->ClientWidth = 401;
    Form1->ClientHeight = 200;
    Pump();
    Init();
    EXPECT_EQ(Surface().Width(), 501);
    EXPECT_EQ(Surface().At(485, 200), kBlack);  // outside the wipe: kept
    EXPECT_EQ(Surface().At(397, 30), kGreen);   // the frame's right edge at 401 - 3
    Form1->ClientWidth = 601;
    Pump();
    Init();
    EXPECT_EQ(Form1->Image2->Width(), 601);
    EXPECT_EQ(Surface().At(497, 30), kWhite);  // the right edge, at 598, is beyond the picture
}

struct TickCase {
    std::int32_t from;
    std::int32_t to;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << "from " << c.from << " to " << c.to;
}

class TickTest : public InitTest, public testing::WithParamInterface<TickCase> {};

TEST_P(TickTest, StepsRightAndWrapsAfterPassing300) {
    Init();
    // Stopped so that the direct call below is the one step taken.
    Form1->Timer1->Enabled = false;
    Form1->Image1->Left = GetParam().from;
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(Form1->Image1->Left(), GetParam().to);
    EXPECT_EQ(Form1->Image1->Top(), 20);
}

// The position is tested before the step: 300 has not passed the limit and goes on to 305, while
// 301 and 305 go back to 5. A sprite starting from 5 thus gets as far as 305.
INSTANTIATE_TEST_SUITE_P(Ticks, TickTest,
                         testing::Values(TickCase{5, 10}, TickCase{295, 300}, TickCase{300, 305},
                                         TickCase{301, 5}, TickCase{305, 5}, TickCase{-7, -2}));

}  // namespace
