/*
 * Runs the registry wrapper and the INI-style layer over it against the real registry, under one
 * test key. The fixture removes that key before and after a test, so values left by an aborted run
 * cannot change a result. Several tests write through one class and read through the other, which
 * pins down the stored form as well as the round trip.
 */
#include "platform/forms/registry.h"

#include <gtest/gtest.h>

#include "platform/forms/reg_ini_file.h"

namespace orv {
namespace {

constexpr const char* TestKey = "Software\\OrvaneTests\\Registry";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Opens the parent without creating it, so a machine that never ran the tests gains no key here.
  // Only the Registry subkey goes, with what the tests put below it.
  static void Clean() {
    TRegistry registry;
    if (registry.OpenKey("Software\\OrvaneTests", false)) registry.DeleteKey("Registry");
  }
};

// Sections are subkeys of the key; integers and Booleans are stored as decimal texts, which every
// other reader and writer of these settings shares.
TEST_F(RegistryTest, SectionsOfValuesRoundTripInTheirStoredForm) {
  {
    TRegIniFile ini(TestKey);
    ASSERT_TRUE(ini.Opened());
    ini.WriteBool("Environment", "ViewLoop", false);
    ini.WriteInteger("Environment", "SnapKind", -5);
    ini.WriteString("Environment", "SpecGradient", "Furnace \xE2\x82\xAC");
    ini.WriteInteger("Tools\\MEBlurToolForm", "Wheel", 123);
  }
  // A second object after the first is gone, so the values have to come from the registry.
  TRegIniFile ini(TestKey);
  EXPECT_FALSE(ini.ReadBool("Environment", "ViewLoop", true));
  EXPECT_EQ(ini.ReadInteger("Environment", "SnapKind", 0), -5);
  EXPECT_EQ(ini.ReadString("Environment", "SpecGradient", ""), "Furnace \xE2\x82\xAC");
  EXPECT_EQ(ini.ReadInteger("Tools\\MEBlurToolForm", "Wheel", 0), 123);
  TRegistry raw;
  ASSERT_TRUE(raw.OpenKeyReadOnly(std::string(TestKey) + "\\Environment"));
  EXPECT_EQ(raw.ReadString("ViewLoop"), "0");
  EXPECT_EQ(raw.ReadString("SnapKind"), "-5");
}

// A default comes back for a missing value, a missing section, text that is not wholly a number, a
// number beyond 32 bits and a value of another type.
TEST_F(RegistryTest, MissingOrUnreadableValuesGiveTheDefault) {
  TRegIniFile ini(TestKey);
  ini.WriteString("S", "Text", "12abc");
  ini.WriteString("S", "Big", "99999999999");
  ini.WriteString("S", "Two", "2");
  TRegistry raw;
  ASSERT_TRUE(raw.OpenKey(std::string(TestKey) + "\\S", false));
  raw.WriteInteger("Dword", 7);  // another type
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 2147483647), 2147483647);
  EXPECT_EQ(ini.ReadInteger("Nowhere", "Missing", 4), 4);
  EXPECT_EQ(ini.ReadInteger("S", "Text", 9), 9);
  EXPECT_EQ(ini.ReadInteger("S", "Big", 9), 9);
  EXPECT_EQ(ini.ReadInteger("S", "Dword", 9), 9);
  // Any text for a number other than 0 is meant here: "2" reads as true although WriteBool would
  // not be needed to store it.
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  // The failed read from this section above must not have created it.
  EXPECT_FALSE(ini.SectionExists("Nowhere"));
}

TEST_F(RegistryTest, TheRegistryWrapperReadsDwordsAndStringsAndRaisesOnMissingValues) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(std::string(TestKey) + "\\Favorite dirs", true));
  registry.WriteInteger("Count", 3);
  registry.WriteString("0", "C:\\Audio");
  EXPECT_EQ(registry.ReadInteger("Count"), 3);
  EXPECT_EQ(registry.ReadString("0"), "C:\\Audio");
  EXPECT_TRUE(registry.ValueExists("Count"));
  EXPECT_FALSE(registry.ValueExists("1"));
  EXPECT_THROW(registry.ReadString("1"), ERegistryException);
  // The value named 0 holds a string, so reading it as an integer raises just as a missing value
  // does.
  EXPECT_THROW(registry.ReadInteger("0"), ERegistryException);
  // The paths below start from the root again, so the open key is closed first.
  registry.CloseKey();
  EXPECT_FALSE(registry.OpenKey(std::string(TestKey) + "\\Missing", false));
  EXPECT_TRUE(registry.KeyExists(std::string(TestKey) + "\\Favorite dirs"));
  EXPECT_TRUE(registry.DeleteKey(TestKey));
  EXPECT_FALSE(registry.KeyExists(TestKey));
}

}  // namespace
}  // namespace orv
