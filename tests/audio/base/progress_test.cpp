#include "audio/base/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

struct Report {
  const void* sender;
  int position, total;
  std::string caption;
};

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override { ProgressCaption = "before"; }
  void TearDown() override {
    ProgressHook = nullptr;
    ProgressCaption.clear();
  }
  void Install() {
    ProgressHook = [this](const void* sender, int position, int total) {
      reports_.push_back({sender, position, total, ProgressCaption});
    };
  }
  std::vector<Report> reports_;
};

TEST_F(ProgressTest, WithoutAHookNothingHappens) {
  DoProgress(this, 1, 2);
  ProgressMsg(this, "Loading", 1, 2);
  EXPECT_EQ(ProgressCaption, "before");
}

TEST_F(ProgressTest, TheHookSeesTheNewCaption) {
  Install();
  ProgressMsg(this, "Loading", 3, 10);
  DoProgress(nullptr, 4, 10);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].sender, this);
  EXPECT_EQ(reports_[0].position, 3);
  EXPECT_EQ(reports_[0].total, 10);
  EXPECT_EQ(reports_[0].caption, "Loading");
  EXPECT_EQ(reports_[1].sender, nullptr);
  EXPECT_EQ(reports_[1].position, 4);
  EXPECT_EQ(reports_[1].caption, "Loading");
}

}  // namespace
}  // namespace orv
