/*
 * Runs the editor's four volume maps against a short mono sample: their defaults, selection and
 * editing, and the mixdown that renders them into the sample. Each test edits maps through the
 * fixture's editor and then reads back the sample, the undo list or the update notifications that
 * the test editor records. The sample must be attached before a map is touched, because the editor
 * creates the maps for it and drops them when it is detached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "audio/dsp/stereo_matrix.h"
#include "test_editor.h"

namespace orv {
namespace {

using editortest::MakeSample;
using editortest::TTestEditor;

// Every point of a map at one value.
void SetFlat(TVolMap& map, float value) {
  // The points are written directly, so the map is told once, after the last of them.
  for (TMEnvPoint& point : map.Points) point.Value = value;
  map.Changed();
}

class VolMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSample(Sample, 1000, 44100, 1);
    Editor.AttachSample(&Sample);
  }
  TVolMap& Map(int index) { return *Editor.VolMaps[static_cast<std::size_t>(index)]; }
  // Members are destroyed in reverse order, so the sample declared first outlives the editor that
  // holds its address.
  TWAVSample Sample;
  TTestEditor Editor;
};

TEST_F(VolMaps, FourDefaultMapsOverTheWholeSample) {
  ASSERT_EQ(Editor.VolMaps.size(), 4u);
  // The argument is a mask with one bit per map, and 2 means that the chosen maps are all
  // untouched defaults. Extra points on the default line lower it to 1, and a changed shape to 0.
  EXPECT_EQ(Editor.GetVolMapsState(0xF), 2);
  EXPECT_TRUE(Map(VolMapPan).Bipolar);
  EXPECT_FALSE(Map(VolMapVolume).Bipolar);
  EXPECT_TRUE(Map(VolMapSeparation).Bipolar);
  // The scratch map says which part of the sample is heard at each time, so a ramp from 0 to 1
  // plays it unchanged.
  EXPECT_EQ(Map(VolMapScratch).Points[0].Value, 0.0f);
  EXPECT_EQ(Map(VolMapScratch).Points[1].Value, 1.0f);
  EXPECT_DOUBLE_EQ(Map(VolMapScratch).PointTime(1), Editor.GetTimeLength());

  // Pristine maps follow a new length; edited ones keep their points.
  Sample.InsertFrames(1000, 1000, true);
  Editor.SampleChanged();
  EXPECT_DOUBLE_EQ(Map(VolMapVolume).PointTime(1), Editor.GetTimeLength());
  Map(VolMapVolume).InsertPoint(0.01, 0.25f);
  // The inserted point takes index 1, which moves the end point to index 2. That point must stay
  // at 2000 / 44100 seconds while MaxTime follows the sample to 3000 frames.
  const double before = Map(VolMapVolume).PointTime(2);
  Sample.InsertFrames(2000, 1000, true);
  Editor.SampleChanged();
  EXPECT_DOUBLE_EQ(Map(VolMapVolume).PointTime(2), before);
  EXPECT_DOUBLE_EQ(Map(VolMapVolume).MaxTime, Editor.GetTimeLength());
}

TEST_F(VolMaps, StateCountsDefaultsAndExtraPoints) {
  Map(VolMapVolume).InsertPointAt(0.01);
  EXPECT_EQ(Editor.GetVolMapsState(0xF), 1) << "three points on the default line";
  Map(VolMapScratch).Points[1].Curve = pcHold;
  // 0x7 leaves out the scratch map, whose bit is 0x8, so the held curve does not count here and
  // only the extra volume point does.
  EXPECT_EQ(Editor.GetVolMapsState(0x7), 1);
  EXPECT_EQ(Editor.GetVolMapsState(0x8), 0) << "a held ramp is no longer the sample as it is";
}

TEST_F(VolMaps, SelectingAMapEditsItAndTheWaveformEditsNone) {
  Editor.SelectVolMap(VolMapVolume);
  EXPECT_EQ(Editor.Envelope, &Map(VolMapVolume));
  EXPECT_EQ(Editor.Kind, KindMap);
  EXPECT_EQ(Editor.GetAxis(ValueAxis).Format, vfDoubleLevel);
  EXPECT_EQ(Editor.GetColors()[0], VolMapColors[VolMapVolume]);
  Editor.SelectVolMap(-1);
  EXPECT_EQ(Editor.Envelope, nullptr);
  EXPECT_EQ(Editor.Kind, KindWaveform);
  EXPECT_EQ(Editor.GetAxis(ValueAxis).Format, vfLevel);
  Editor.SetVisMode(vmSpectrum);
  EXPECT_EQ(Editor.GetAxis(ValueAxis).Format, vfFrequency);
  EXPECT_EQ(Editor.GetColors()[8], 0xCA8CA2u);
}

TEST_F(VolMaps, PointsAtTheSelectionAreAddedOnlyWhereNoneLies) {
  Editor.SelectVolMap(VolMapPan);
  Editor.SetSelection(0.002, 0.01);
  Map(VolMapPan).InsertPointAt(0.002);
  const std::size_t before = Map(VolMapPan).Points.size();
  Editor.VolMapAddPoints();
  EXPECT_EQ(Map(VolMapPan).Points.size(), before + 2);

  Sample.AddRegion("r", 100, 199);
  Editor.VolMapAddPointsAtRegions();
  // The count is still compared with the one taken before the first call, so the regions account
  // for three of these five points.
  EXPECT_EQ(Map(VolMapPan).Points.size(), before + 5);
  EXPECT_EQ(Editor.Ends.back(), MEUpdate_Points);
}

TEST_F(VolMaps, MixdownOfAPanMakesAMonoSampleStereoAndAppliesOnlyThePan) {
  TWAVSample original;
  // The mixdown replaces the sample's data, so the input is copied first for the comparison below.
  original.Assign(Sample, saAllProperties | saCopyData);
  SetFlat(Map(VolMapPan), 0.75f);  // half right
  const int undoCount = Editor.GetUndoCount();
  ASSERT_TRUE(Editor.MixdownVolMaps());

  ASSERT_EQ(Sample.NumChans(), 2);
  ASSERT_EQ(Sample.Format(), sfFloat32);
  TStereoMatrix m{};
  // A bipolar map has its centre at 0.5, so 0.75 means 2 x 0.75 - 1 = 0.5 to the right.
  SetStereoMatrixSep(m, false, 0.5f, 1.0f, 0.0f);
  const auto in = original.Values<std::int16_t>();
  const auto out = Sample.Values<float>();
  for (int frame = 0; frame < 1000; ++frame) {
    const float x = in[static_cast<std::size_t>(frame)] / 32768.0f;
    // The mono value feeds both inputs of the matrix, so each output is x times the sum of two
    // coefficients.
    ASSERT_NEAR(out[2 * static_cast<std::size_t>(frame)], x * (m[0] + m[4]), 1e-6) << frame;
    ASSERT_NEAR(out[2 * static_cast<std::size_t>(frame) + 1], x * (m[1] + m[5]), 1e-6) << frame;
  }
  // The panning is now in the samples, so the maps must be back at their defaults or a second
  // mixdown would apply it again.
  EXPECT_EQ(Editor.GetVolMapsState(0xF), 2);
  EXPECT_EQ(Editor.GetVolMapIndex(), -1);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount + 1);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "process envelope");
  EXPECT_FALSE(Editor.Unbalanced);

  // One undo gives back the mono sample and the panning map.
  Editor.Undo();
  EXPECT_EQ(Sample.NumChans(), 1);
  EXPECT_EQ(Sample.Format(), sfInt16);
  EXPECT_EQ(Map(VolMapPan).Points[0].Value, 0.75f);
}

TEST_F(VolMaps, MixdownOfDefaultMapsWithExtraPointsOnlyTidiesThem) {
  Map(VolMapVolume).InsertPointAt(0.01);
  const int undoCount = Editor.GetUndoCount();
  ASSERT_TRUE(Editor.MixdownVolMaps());
  // Maps in state 1 would not alter the sound, so there is no new undo step and the sample keeps
  // its 16-bit format.
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  EXPECT_EQ(Map(VolMapVolume).Points.size(), 2u);
  EXPECT_EQ(Sample.Format(), sfInt16);
}

TEST_F(VolMaps, AScratchHeldAtTheMiddleRepeatsTheMiddleFrame) {
  SetFlat(Map(VolMapScratch), 0.5f);
  // A scratch value of 0.5 over 1000 frames points at frame 500, and each output frame reads it.
  const float middle = Sample.Values<std::int16_t>()[500] / 32768.0f;
  ASSERT_TRUE(Editor.MixdownVolMaps());
  ASSERT_EQ(Sample.Format(), sfFloat32);
  ASSERT_EQ(Sample.Length(), 1000);
  for (const float value : Sample.Values<float>()) ASSERT_NEAR(value, middle, 1e-5);
}

TEST_F(VolMaps, DetachingWhileAMapIsEditedLetsGoOfItFirst) {
  Editor.SelectVolMap(VolMapPan);
  Editor.SetSample(nullptr);
  // Envelope pointed into one of the maps, so it would dangle if it were still set once they are
  // gone.
  EXPECT_EQ(Editor.Envelope, nullptr);
  EXPECT_TRUE(Editor.VolMaps.empty());
  EXPECT_EQ(Editor.GetVolMapIndex(), -1);
  EXPECT_EQ(Editor.Depth, 0);
  EXPECT_GT(Editor.Begins, 0) << "the maps go inside the bracket";
}

TEST_F(VolMaps, TheBracketClosesWhenAnEditThrows) {
  const int begins = Editor.Begins;
  // The scope's destructor runs during unwinding, before the exception is caught, and closes the
  // bracket with the kind of update it was opened with.
  EXPECT_THROW(
      {
        const TUpdateScope update(Editor, true, MEUpdate_Points);
        throw std::runtime_error("edit failed");
      },
      std::runtime_error);
  EXPECT_EQ(Editor.Depth, 0);
  EXPECT_EQ(Editor.Begins, begins + 1);
  EXPECT_EQ(Editor.Ends.back(), MEUpdate_Points);
}

}  // namespace
}  // namespace orv
