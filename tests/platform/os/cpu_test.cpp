#include "platform/os/cpu.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Every build assumes SSE2; a processor query that misses it would send all kernels to x87.
TEST(CpuFeatures, ReportsTheSse2EveryBuildAssumes) {
  EXPECT_TRUE(CpuFeatures().SSE);
  EXPECT_TRUE(CpuFeatures().SSE2);
}

}  // namespace
}  // namespace orv
