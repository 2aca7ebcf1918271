/*
 * Checks the window's icon as Qt holds it, and how XPM text is read. The first test takes the icon
 * from the form that the fixture has shown and sorts its pixels into transparent ones and distinct
 * colours. The parameterised test gives each text to XpmImage and compares the size that comes
 * out.
 */
#include <QIcon>
#include <set>

#include "CaseName.h"
#include "MainFormFixture.h"
#include "qt/XpmImage.h"

namespace {

using testcase::PrintTo;

using IconTest = MainFormFixture;

TEST_F(IconTest, WindowShowsTheThirtyTwoPixelSixteenColourIcon) {
    QIcon icon = WidgetOf(Form1)->windowIcon();
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    int seeThrough = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                ++seeThrough;
            else
                colours.insert(p);
        }
    // Only pixels with some opacity were collected, so the transparent ones take up none of the
    // sixteen places.
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GT(colours.size(), 2u);
    EXPECT_GT(seeThrough, 0);  // the mask around its shape
}

struct XpmCase {
    const char* name;
    const char* text;
    QSize size;  // 0 × 0: refused
};

class XpmTest : public testing::TestWithParam<XpmCase> {};

// A header whose counts do not match the lines that follow would send Qt's reader past them.
TEST_P(XpmTest, ReadsOnlyAWholePicture) {
    EXPECT_EQ(XpmImage(GetParam().text).size(), GetParam().size);
}

// The header gives width, height, colours and characters per pixel: "2 1 2 1" promises two colour
// lines and one row of two characters, of which RowCut has one. In the last case width times
// characters per pixel overflows an int.
INSTANTIATE_TEST_SUITE_P(
    Texts, XpmTest,
    testing::Values(
        XpmCase{"Whole", R"(static char* x[] = {"2 1 2 1", "a c #FF0000", "b c None", "ab"};)",
                QSize(2, 1)},
        XpmCase{"RowCut", R"({"2 1 2 1", "a c #FF0000", "b c None", "a"})", QSize(0, 0)},
        XpmCase{"RowMissing", R"({"2 2 2 1", "a c #FF0000", "b c None", "ab"})", QSize(0, 0)},
        XpmCase{"UnclosedQuote", R"({"2 1 2 1", "a c #FF0000", "b c None", "ab)", QSize(0, 0)},
        XpmCase{"CountsBeyondAnInt", R"({"2147483647 1 1 2147483647", "a c #FF0000", "a"})",
                QSize(0, 0)}),
    CaseName());

}  // namespace
