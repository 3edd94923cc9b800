#include "audio/sample/sample_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

}  // namespace
}  // namespace orv
