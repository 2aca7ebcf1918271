#include "core/PixelMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <variant>
#include <vector>

#include "BmpBuilder.h"
#include "DecodeBytes.h"
#include "core/Bitmap.h"
#include "core/BmpReader.h"

using namespace core;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Resident memory of the whole process.
std::uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A file of 62 bytes that announces a picture of 64 MiB: what it holds, two pixels, and black
// for the rest, takes all of that while the picture is there, and nothing once it is gone,
// whether it goes on its own or as the storage lent to a decode that fails.
TEST(PixelMemoryTest, APictureGoneHoldsNoMemory) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers hold freed memory back";
    constexpr std::uint64_t kPicture = std::uint64_t{64} << 20;
    std::vector<std::uint8_t> file =
        BuildBmp({2, 1, {0xFF102030, 0xFF405060}, {}}, {.bitCount = 32});
    ASSERT_EQ(file.size(), 62u);
    PutLe32(file, BmpField::Width, 4096);
    PutLe32(file, BmpField::Height, 4096);
    for (bool lent : {false, true}) {
        const std::uint64_t before = ResidentBytes();
        {
            BmpResult shown = DecodeBytes(file);
            ASSERT_TRUE(std::holds_alternative<Bitmap>(shown));
            EXPECT_GT(ResidentBytes(), before + kPicture / 2);  // the measure sees it
            if (lent) {
                const BmpResult refused =
                    DecodeBytes(std::vector<std::uint8_t>{'B', 'X'}, kMaxBmpPixels,
                                std::get<Bitmap>(std::move(shown)));
                EXPECT_TRUE(std::holds_alternative<BmpError>(refused));
            }
        }
        EXPECT_LT(ResidentBytes(), before + kPicture / 8) << "lent " << lent;
    }
}

}  // namespace
