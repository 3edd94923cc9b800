#include "audio/base/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace orv {
namespace {

constexpr std::uint8_t Guard = 0xEE;

// Counts around the 16-byte step, at an odd offset, with guard bytes on both sides.
TEST(Memory, CopyAndZeroTouchExactlyCountBytes) {
  for (const int count : {-5, 0, 1, 15, 16, 17, 33}) {
    std::array<std::uint8_t, 64> source{}, dest{};
    std::iota(source.begin(), source.end(), std::uint8_t{1});
    dest.fill(Guard);
    CopyMem(source.data() + 3, dest.data() + 1, count);
    for (int i = 0; i < 64; ++i) {
      const bool inside = i >= 1 && i < 1 + count;
      EXPECT_EQ(dest[i], inside ? source[i + 2] : Guard) << count << " at " << i;
    }
    dest.fill(Guard);
    ZeroMem(dest.data() + 1, count);
    for (int i = 0; i < 64; ++i)
      EXPECT_EQ(dest[i], i >= 1 && i < 1 + count ? 0 : Guard) << count << " at " << i;
  }
}

TEST(Memory, FreeMemAndNilFreesOnceAndClears) {
  void* p = std::malloc(16);
  FreeMemAndNil(p);
  EXPECT_EQ(p, nullptr);
  FreeMemAndNil(p);  // a null pointer stays null
  EXPECT_EQ(p, nullptr);
}

}  // namespace
}  // namespace orv
