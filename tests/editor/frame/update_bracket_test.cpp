#include <gtest/gtest.h>

#include <vector>

#include "test_editor.h"

namespace orv {
namespace {

using editortest::MakeSample;
using editortest::TTestEditor;

// An update begun inside an open one, as the maps' new range after a change of length opens, joins
// it: the owner hears one begin and one end carrying every change, and the next bracket starts afresh.
TEST(UpdateBracket, AnInnerUpdateJoinsTheOpenOne) {
  TWAVSample sample;
  MakeSample(sample, 1000);
  TTestEditor editor;
  editor.AttachSample(&sample);
  const int begins = editor.Begins;
  editor.Ends.clear();
  {
    const TUpdateScope outer(editor, true, MEUpdate_Waveform);
    sample.InsertFrames(1000, 500, true);
    editor.SampleChanged();
    { const TUpdateScope inner(editor, true, MEUpdate_Region); }
    EXPECT_EQ(editor.Begins, begins + 1);
    EXPECT_TRUE(editor.Ends.empty());
  }
  EXPECT_EQ(editor.Depth, 0);
  EXPECT_EQ(editor.Begins, begins + 1);
  EXPECT_EQ(editor.Ends, std::vector<TMEUpdate>{MEUpdate_Waveform | MEUpdate_Region});
  { const TUpdateScope next(editor, true, MEUpdate_Points); }
  EXPECT_EQ(editor.Begins, begins + 2);
  EXPECT_EQ(editor.Ends.back(), MEUpdate_Points);
}

}  // namespace
}  // namespace orv
