#include "platform/os/byte_reader.h"

#include <gtest/gtest.h>

#include <array>

namespace orv {
namespace {

constexpr std::array<std::uint8_t, 11> Data = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                               0x07, 0x08, 0x09, 0x0A, 0x0B};

TEST(ByteReader, ReadsBothByteOrders) {
  ByteReader in(Data);
  EXPECT_EQ(in.U16LE(), 0x0201);
  EXPECT_EQ(in.U16BE(), 0x0304);
  EXPECT_EQ(in.U24LE(), 0x070605u);
  EXPECT_EQ(in.U32BE(), 0x08090A0Bu);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_FALSE(in.Failed());
  ByteReader again(Data);
  EXPECT_EQ(again.U64LE(), 0x0807060504030201u);
  again.Seek(3);
  EXPECT_EQ(again.U64BE(), 0x0405060708090A0Bu);
}

// A short read yields zero, consumes nothing and stays failed; later reads that fit still work, so
// a parser may read a whole record and check once.
TEST(ByteReader, ReadsPastTheEndYieldZeroAndFail) {
  ByteReader in(Data);
  in.Skip(9);
  EXPECT_EQ(in.U32LE(), 0u);
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 9u);
  EXPECT_TRUE(in.Bytes(3).empty());
  EXPECT_EQ(in.U16BE(), 0x0A0B);
  EXPECT_TRUE(in.Failed());
  in.Seek(12);
  EXPECT_EQ(in.Position(), 11u);
}

TEST(ByteReader, SubCursorStaysInsideItsChunk) {
  ByteReader in(Data);
  in.Skip(2);
  ByteReader chunk = in.Sub(3);
  EXPECT_EQ(in.Position(), 5u);
  EXPECT_EQ(chunk.U16BE(), 0x0304);
  EXPECT_EQ(chunk.U16BE(), 0);
  EXPECT_TRUE(chunk.Failed());
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(in.Sub(7).Size(), 0u);
  EXPECT_TRUE(in.Failed());
}

}  // namespace
}  // namespace orv
