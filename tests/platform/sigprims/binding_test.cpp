#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding_checks.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

using ::testing::IsEmpty;

TEST_F(SigPrimsBinding, OurEntriesServeBeforeAnyBinding) {
  EXPECT_THAT(EntriesNotOurs(), IsEmpty());
  EXPECT_EQ(SigPrimsProcs.Library, nullptr);
  EXPECT_TRUE(TableMoves());
}

// Without the library every entry used to be a null call; ours serve instead.
TEST_F(SigPrimsBinding, WithoutTheLibraryOurEntriesStay) {
  for (const char* path : {"sigprims.dll", "no-such-folder/SigPrims.dll", ""}) {
    SetSigPrimsPath(path);
    EXPECT_FALSE(LoadSigPrims()) << path;
    EXPECT_THAT(EntriesNotOurs(), IsEmpty()) << path;
    EXPECT_EQ(SigPrimsProcs.Library, nullptr) << path;
    EXPECT_TRUE(TableMoves()) << path;
  }
  UnloadSigPrims();  // nothing bound: releasing changes nothing
  EXPECT_THAT(EntriesNotOurs(), IsEmpty());
}

}  // namespace
}  // namespace orv
