#include "core/PixelMemory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <new>
#include <string>

#include "CaseName.h"
#include "core/Bitmap.h"

using namespace core;

namespace {

using testcase::PrintTo;

struct ReuseCase {
    const char* name;
    std::int32_t freedHeight, smallBetween, askedHeight;
    bool reused;
};

// Pictures 1024 pixels wide: a row is 4 KiB, 512 rows a huge page.
class PixelMemoryReuseTest : public testing::TestWithParam<ReuseCase> {};

// The block of the picture freed last goes to the next one of its rounded size, and to no
// other; a small picture, which never has a block of its own, leaves it kept.
TEST_P(PixelMemoryReuseTest, GoesToTheNextPictureOfTheSameRoundedSize) {
    const ReuseCase& c = GetParam();
    ReleaseSparePixelMemory();
    const Pixel* freed = Bitmap(1024, c.freedHeight, Bitmap::Unfilled{}).Row(0);
    if (c.smallBetween) Bitmap(c.smallBetween, c.smallBetween, Bitmap::Unfilled{});
    const Bitmap asked(1024, c.askedHeight, Bitmap::Unfilled{});
    EXPECT_EQ(asked.Row(0) == freed, c.reused);
    EXPECT_EQ(ReleaseSparePixelMemory(), !c.reused);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PixelMemoryReuseTest,
                         testing::Values(ReuseCase{"SameSize", 2048, 0, 2048, true},
                                         ReuseCase{"SameRoundedSize", 2048, 0, 2047, true},
                                         ReuseCase{"Larger", 2048, 0, 2049, false},
                                         ReuseCase{"Smaller", 2048, 0, 1536, false},
                                         ReuseCase{"SmallPictureBetween", 2048, 100, 2048, true}),
                         CaseName());

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::uint64_t AddressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        std::uint64_t kb = 0;
        if (key == "VmSize:" && status >> kb) return kb * 1024;
    }
    return 0;
}

// Limits the address space to what is in use now and `headroom` more, while it lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::uint64_t headroom) {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = AddressSpaceBytes() + headroom;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

// Where the kept block is all that stands in the way, it is given back and the allocation
// made; where even that is not enough, the allocation fails as it always did.
TEST(PixelMemoryTest, AnAllocationWithoutRoomGivesTheKeptBlockBackFirst) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve address space of their own";
    constexpr std::uint64_t kMiB = 1 << 20;
    ReleaseSparePixelMemory();
    Bitmap(1024, 8192, Bitmap::Unfilled{});  // 32 MiB, kept
    const AddressSpaceLimit limit(24 * kMiB);
    EXPECT_NO_THROW(Bitmap(1024, 6144, Bitmap::Unfilled{}));  // 24 MiB and the alignment's
    EXPECT_THROW(Bitmap(1024, 16384, Bitmap::Unfilled{}), std::bad_alloc);
}

}  // namespace
