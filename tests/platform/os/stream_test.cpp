#include "platform/os/stream.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orv {
namespace {

std::vector<std::byte> B(std::initializer_list<int> v) {
  std::vector<std::byte> b;
  for (const int x : v) b.push_back(static_cast<std::byte>(x));
  return b;
}

// The state clipboard is rewritten from its start: a shorter state overwrites the start of a longer
// one and the block keeps its size.
TEST(MemoryStream, OverwritesInPlaceAndGrowsOnlyPastTheEnd) {
  TMemoryStream s;
  EXPECT_EQ(s.Write(B({1, 2, 3, 4})), 4u);
  s.SetPosition(0);
  EXPECT_EQ(s.Write(B({9, 8})), 2u);
  EXPECT_EQ(s.Size(), 4);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(std::vector<std::byte>(s.Bytes().begin(), s.Bytes().end()), B({9, 8, 3, 4}));

  // Beyond the end a gap reads as zeros.
  EXPECT_EQ(s.Seek(2, TSeekOrigin::soEnd), 6);
  s.Write(B({7}));
  EXPECT_EQ(std::vector<std::byte>(s.Bytes().begin(), s.Bytes().end()), B({9, 8, 3, 4, 0, 0, 7}));
}

TEST(MemoryStream, ReadsWhatIsLeftAndRefusesPositionsBeforeTheStart) {
  TMemoryStream s(B({1, 2, 3}));
  std::array<std::byte, 5> buffer{};
  EXPECT_EQ(s.Seek(1, TSeekOrigin::soBeginning), 1);
  EXPECT_EQ(s.Read(buffer), 2u);
  EXPECT_EQ(buffer[1], std::byte{3});
  EXPECT_EQ(s.Read(buffer), 0u);
  EXPECT_EQ(s.Seek(-4, TSeekOrigin::soCurrent), -1);
  EXPECT_EQ(s.Position(), 3);
  s.Seek(10, TSeekOrigin::soBeginning);
  EXPECT_EQ(s.Read(buffer), 0u);
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
}

}  // namespace
}  // namespace orv
