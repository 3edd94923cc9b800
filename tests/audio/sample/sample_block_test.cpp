#include "audio/sample/sample_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace orv {
namespace {

TEST(SampleBlock, ByteSizesAreSixtyFourBit) {
  // The largest frame count in the widest frames is 32 GiB: no 32-bit product may wrap it.
  EXPECT_EQ(FrameBytes(2147483647, 4), std::uint64_t{2147483647} << 4);
  EXPECT_EQ(FrameBytes(1 << 29, 3), std::uint64_t{1} << 32);
  EXPECT_EQ(FrameBytes(-5, 2), 0u);
  EXPECT_EQ(BlockFits(std::uint64_t{1} << 32), sizeof(void*) == 8);
  EXPECT_EQ(BlockFits(std::uint64_t{1} << 31), sizeof(void*) == 8);
  EXPECT_TRUE(BlockFits((std::uint64_t{1} << 31) - 1));
}

TEST(SampleBlock, RefusesWhatTheAddressSpaceCannotHold) {
  TSampleBlock block = TSampleBlock::Allocate(64, true);
  ASSERT_EQ(block.Size(), 64u);
  std::byte* const data = block.Data();
  EXPECT_FALSE(block.Resize(MaxBlockBytes + 1, true));
  EXPECT_EQ(block.Data(), data);
  EXPECT_EQ(block.Size(), 64u);
  EXPECT_TRUE(TSampleBlock::Allocate(MaxBlockBytes + 1, false).Empty());
}

TEST(SampleBlock, GrowsGeometricallyAndKeepsItsBytes) {
  TSampleBlock block = TSampleBlock::Allocate(1000, true);
  for (int i = 0; i < 1000; ++i) block.Data()[i] = static_cast<std::byte>(i);
  int reallocations = 0;
  std::size_t capacity = block.Capacity();
  for (std::size_t size = 1000; size <= 1000000; size += 100) {
    ASSERT_TRUE(block.Resize(size, true));
    if (block.Capacity() != capacity) ++reallocations;
    capacity = block.Capacity();
    ASSERT_GE(capacity, size);
  }
  EXPECT_LT(reallocations, 25);  // 10000 appends, growing by half each time
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(block.Data()[i], static_cast<std::byte>(i));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Data()) % 16, 0u);

  ASSERT_TRUE(block.Resize(10, false));
  block.Trim();
  EXPECT_EQ(block.Capacity(), 10u);
  EXPECT_EQ(block.Data()[9], static_cast<std::byte>(9));
}

TEST(SampleBlock, SmallBlocksKeepTheirRoomWhenEmptied) {
  TSampleBlock block = TSampleBlock::Allocate(64 * 1024, false);
  std::byte* const data = block.Data();
  ASSERT_TRUE(block.Resize(0, false));
  block.Trim();  // a record buffer emptied on the audio thread must not go back to the heap
  EXPECT_EQ(block.Data(), data);
  EXPECT_EQ(block.Capacity(), 64u * 1024);
}

TEST(SampleBlock, ExactGrowthAllocatesNoSlack) {
  TSampleBlock block;
  ASSERT_TRUE(block.Resize(4096, false));
  EXPECT_EQ(block.Capacity(), 4096u);
  ASSERT_TRUE(block.Resize(4097, false));
  EXPECT_EQ(block.Capacity(), 4097u);
}

// Copies past the caches start and end anywhere: the bytes before the target's first aligned line
// and after its last whole one must arrive as well, and nothing beyond the count may be written.
TEST(SampleBlock, CopiesEveryByteAtAnyAlignment) {
  constexpr std::size_t Big = std::size_t{5} << 20, Room = 128;
  std::vector<std::byte> from(Big + Room), to(Big + Room);
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::byte>(i * 7 + i / 251);
  for (const auto& [bytes, toOffset, fromOffset] :
       {std::tuple<std::size_t, std::size_t, std::size_t>{Big, 0, 0},
        {Big + 37, 5, 3},
        {Big - 1, 15, 0},
        {Big, 64, 44},
        {100, 3, 1}}) {
    std::fill(to.begin(), to.end(), std::byte{0xEE});
    CopyToBlock(to.data() + toOffset, from.data() + fromOffset, bytes);
    EXPECT_EQ(std::memcmp(to.data() + toOffset, from.data() + fromOffset, bytes), 0)
        << bytes << " " << toOffset;
    const auto untouched = [](std::byte b) { return b == std::byte{0xEE}; };
    EXPECT_TRUE(std::all_of(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(toOffset), untouched));
    EXPECT_TRUE(std::all_of(to.begin() + static_cast<std::ptrdiff_t>(toOffset + bytes), to.end(), untouched));
  }
}

}  // namespace
}  // namespace orv
