#include <gtest/gtest.h>

#include "CaseName.h"
#include "qt/Input.h"

namespace {

using testcase::PrintTo;

// A scale as the window system gives it, and the same as a fraction, by which the pixel that
// holds a device pixel is worked out exactly.
struct ScaleCase {
    const char* name;
    double scale;
    int numerator;
    int denominator;
};

class PixelHoldingTest : public testing::TestWithParam<ScaleCase> {};

// A device position divided by a scale that does not divide evenly can come out a hair below a
// whole number; the pixel that holds it is still that whole number's.
TEST_P(PixelHoldingTest, EveryDevicePixelLandsOnTheLogicalPixelThatHoldsIt) {
    const ScaleCase& c = GetParam();
    for (int device = 0; device < 4000; ++device) {
        const int holding = device * c.denominator / c.numerator;
        const TPoint p = PixelHolding(QPointF(device / c.scale, -device / c.scale));
        ASSERT_EQ(p.X, holding) << device;
        ASSERT_EQ(p.Y, -(device * c.denominator + c.numerator - 1) / c.numerator) << device;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PixelHoldingTest,
                         testing::Values(ScaleCase{"One", 1.0, 1, 1},
                                         ScaleCase{"OneAndATenth", 1.1, 11, 10},
                                         ScaleCase{"OneAndAQuarter", 1.25, 5, 4},
                                         ScaleCase{"OneAndAHalf", 1.5, 3, 2},
                                         ScaleCase{"Two", 2.0, 2, 1}),
                         CaseName());

}  // namespace
