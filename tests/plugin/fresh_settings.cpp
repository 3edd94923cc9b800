// Every case of the plug-in's tests starts from the settings of a first start: what an earlier case,
// an earlier run or the stress program left under the plug-in's key in this Wine prefix is erased
// before it begins, so no case depends on the order in which the programs and cases ran.
#include <gtest/gtest.h>

#include "platform/forms/registry.h"

namespace orv {
namespace {

constexpr char PlugInKey[] = "Software\\Quorvex\\Shared\\Plugins\\Orvane";

class TFreshSettings : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { TRegistry().DeleteKey(PlugInKey); }
};

[[maybe_unused]] const bool Installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettings);
  return true;
}();

}  // namespace
}  // namespace orv
