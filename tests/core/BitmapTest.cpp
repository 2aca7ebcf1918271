#include "core/Bitmap.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Storage of exactly the size wanted is taken as it is, its pixels still there; of any other
// size it is let go, and the new picture has the size it asked for. The lender is left empty.
TEST(BitmapTest, TakesTheStorageOfAPictureOfTheSameSize) {
    const Pixel kOld = MakePixel(1, 2, 3);
    for (int width : {300, 301}) {
        Bitmap old(width, 200, kOld);
        const Bitmap taken(300, 200, Bitmap::Unfilled{}, std::move(old));
        EXPECT_TRUE(old.IsEmpty());
        ASSERT_EQ(taken.Width(), 300);
        ASSERT_EQ(taken.Height(), 200);
        if (width != 300) continue;
        bool all = true;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) all &= taken.At(x, y) == kOld;
        EXPECT_TRUE(all);
    }
}

}  // namespace
