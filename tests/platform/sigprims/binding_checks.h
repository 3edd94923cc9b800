// What the binding tests check of the table: which entries are not our own, and that a call through
// the table does the work. Also resets the binding after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sigprims/sigprims.h"

namespace orv {

// The names of the called entries that do not hold our own implementation.
inline std::vector<std::string> EntriesNotOurs() {
  std::vector<std::string> others;
#define ORV_CHECK_OURS(name, params) \
  if (SigPrimsProcs.name != &sigprims::name) others.emplace_back(#name);
  ORV_SIGPRIMS_CALLED(ORV_CHECK_OURS)
#undef ORV_CHECK_OURS
  return others;
}

// True when a move through the table really moves.
inline bool TableMoves() {
  const float src[5] = {1, 2, 3, 4, 5};
  float dst[5] = {};
  return SigPrimsProcs.ippsMove_32f(src, dst, 5) == SigNoErr && dst[0] == 1 && dst[4] == 5;
}

class SigPrimsBinding : public ::testing::Test {
 protected:
  void TearDown() override {
    UnloadSigPrims();
    SetSigPrimsPath("sigprims.dll");
  }
};

}  // namespace orv
