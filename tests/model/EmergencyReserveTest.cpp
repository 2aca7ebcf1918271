#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "process/EmergencyReserve.h"

namespace {

// Those open in this process, less the one that lists them.
long OpenDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator()) -
           1;
}

// The reserve holds its descriptors again after each box, and never closes a number it gave
// back, which by then may be another file's.
TEST(EmergencyReserveTest, TakesItsDescriptorsAnewAndClosesOnlyItsOwn) {
    EmergencyReserve reserve;
    const long before = OpenDescriptors();
    reserve.Take();
    EXPECT_EQ(OpenDescriptors(), before + 4);
    reserve.Release();
    EXPECT_EQ(OpenDescriptors(), before);
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    reserve.Take();
    EXPECT_EQ(OpenDescriptors(), before + 5);
    reserve.Release();
    EXPECT_NE(::fcntl(other, F_GETFD), -1) << "the reserve closed a descriptor it had given back";
    ::close(other);
}

}  // namespace
