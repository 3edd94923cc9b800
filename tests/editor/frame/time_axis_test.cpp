/*
 * Checks how the editor measures time and puts it into words, grid lines and snap points. A
 * sample's tempo decides between beats and plain time of two units a second; FormatValue, the grid
 * steps and SnapTime all work in whichever base is in force. The zoom decides how fine the grid is
 * and how far 12 pixels reach in time, so the grid and snapping tests fix it with SetZoom after
 * attaching the sample, which would otherwise leave the whole sample in view.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_editor.h"

namespace orv {
namespace {

using editortest::MakeSample;
using editortest::TTestEditor;

struct TTempoCase {
  double Tempo;
  bool Sync;
  bool TempoBased;
};

TEST(TimeBase, BeatsOnlyForASyncedTempoFrom10To960) {
  const TTempoCase cases[] = {{960.0, true, true}, {960.5, true, false},  {10.0, true, true},
                              {9.99, true, false}, {120.0, false, false}, {0.0, true, false}};
  for (const TTempoCase& c : cases) {
    TWAVSample sample;
    MakeSample(sample, 44100);
    // Tempo and sync go in before the sample is attached, so that the editor picks its time base
    // from them. Both limits, 10 and 960, still count as a tempo.
    sample.Tempo = c.Tempo;
    sample.TempoSync = c.Sync;
    TTestEditor editor;
    editor.AttachSample(&sample);
    EXPECT_EQ(editor.IsTempoBased(), c.TempoBased) << c.Tempo << (c.Sync ? " synced" : "");
    // A second of audio: two units of plain time, or two beats at 120 BPM.
    EXPECT_DOUBLE_EQ(editor.GetTimeLength(), c.TempoBased ? c.Tempo / 60 : 2.0);
    EXPECT_EQ(editor.TimeToFrame(editor.FrameToTime(12345)), 12345);
  }
}

// Ten seconds of audio, plain or at 120 BPM.
class ValueTexts : public ::testing::Test {
 protected:
  // At 120 BPM a beat lasts half a second, as long as a plain unit, so the sample is 20 units long
  // in either base.
  void Attach(bool tempoBased) {
    MakeSample(Sample, 441000);
    Sample.Tempo = 120;
    Sample.TempoSync = tempoBased;
    Editor.AttachSample(&Sample);
  }
  TWAVSample Sample;
  TTestEditor Editor;
};

TEST_F(ValueTexts, TimeAxisInBarsBeatsTicksOrSecondsAndNothingOutsideTheMaterial) {
  Attach(true);
  // Bars and beats count from 1, ticks from 0. Time 5.5 is one and a half beats into the second
  // bar of four: bar 2, beat 2, and half of 96 ticks.
  EXPECT_EQ(Editor.FormatValue(TimeAxis, 5.5), "002:02:048");
  EXPECT_EQ(Editor.FormatValue(TimeAxis, 0), "001:01:000");
  EXPECT_EQ(Editor.FormatValue(TimeAxis, Editor.GetTimeLength() + 1e-9), "");
  EXPECT_EQ(Editor.FormatValue(TimeAxis, -0.0001), "");
  // Three steps a beat and twelve a bar: four beats a bar still.
  Editor.SetTimeSignature(12, 3, 48);
  EXPECT_EQ(Editor.FormatValue(TimeAxis, 4.75), "002:01:036");

  TWAVSample plain;
  MakeSample(plain, 441000);
  Editor.AttachSample(&plain);
  // Plain time reads as seconds and milliseconds: 7.5 units are 3.75 seconds.
  EXPECT_EQ(Editor.FormatValue(TimeAxis, 7.5), "3:750");
  EXPECT_EQ(Editor.FormatValue(TimeAxis, 6.5), "3:250");
  Editor.SetViewTimeS(true);
  EXPECT_EQ(Editor.FormatValue(TimeAxis, 1.0), "22050");
}

TEST_F(ValueTexts, ValueAxisOfEachEnvelopeAndOfTheViews) {
  Attach(false);
  struct TCase {
    int Map;
    int VisMode;
    double Value;
    const char* Text;
  };
  // Map -1 selects no envelope, so the view's own axis is read. Pan and separation are measured
  // from the middle: 0.375 is 0.125 off, a quarter of the half range, hence 25%. Scratch 0.25 is a
  // quarter of the ten seconds, and spectrum 0.5 is half of the 22050 Hz Nyquist frequency.
  const TCase cases[] = {
      {VolMapPan, vmWaveform, 0.5, "Centered"},
      {VolMapPan, vmWaveform, 0.375, "25% left"},
      {VolMapPan, vmWaveform, 0.75, "50% right"},
      {VolMapVolume, vmWaveform, 0.5, "0.00dB  1.00"},
      {VolMapSeparation, vmWaveform, 0.75, "50%"},
      {VolMapScratch, vmWaveform, 0.25, "2:500"},
      {-1, vmWaveform, 1.0, "0.00dB  1.00"},
      {-1, vmWaveform, 0.5, "-infdB  0.00"},
      {-1, vmSpectrum, 0.0, "DC"},
      {-1, vmSpectrum, 1.0, "Above Nyquist"},
      {-1, vmSpectrum, 0.5, "F9 / 11025Hz"},
  };
  for (const TCase& c : cases) {
    Editor.SetVisMode(c.VisMode);
    Editor.SelectVolMap(c.Map);
    EXPECT_EQ(Editor.FormatValue(ValueAxis, c.Value), c.Text) << "map " << c.Map << " value " << c.Value;
  }
  EXPECT_EQ(Editor.FormatValue(ValueAxis, 1.01), "");

  Editor.OnGetValueHint = [](TMEnvEditorCore&, double value, int axis, std::string& text) {
    if (axis == ValueAxis && value > 0.9) text = "owner's";
  };
  EXPECT_EQ(Editor.FormatValue(ValueAxis, 0.95), "owner's");
  // The hook left the text alone, so the editor's own shows. It is "DC" because the last case of
  // the table left the spectrum on; reordering the cases would change it.
  EXPECT_EQ(Editor.FormatValue(ValueAxis, 0.0), "DC");
}

TEST_F(ValueTexts, SelectionHintCountsFramesWhenTheAxisShowsFrameNumbers) {
  Attach(false);
  std::string hint;
  Editor.OnShowHint = [&hint](TMEnvEditorCore&, const std::string& text) { hint = text; };
  Editor.SetSelection(1.0, 3.0);
  Editor.ShowSelectionHint();
  EXPECT_EQ(hint, "^^1:000^0:500 to 1:500");
  Editor.SetViewTimeS(true);
  Editor.ShowSelectionHint();
  // Times 1.0 and 3.0 are frames 22050 and 66150; the count includes both, 66150 - 22050 + 1.
  EXPECT_EQ(hint, "^^44101^22050 to 66150");
}

struct TGridCase {
  double PixelsPerTime;
  double Step;
};

TEST(GridSteps, LinesAtLeast12PixelsApartOnStepsThatFitSecondsAndBars) {
  TWAVSample sample;
  MakeSample(sample, 441000);
  TTestEditor editor;
  editor.AttachSample(&sample);
  for (const TGridCase& c : {TGridCase{1000, 0.2}, TGridCase{20, 1.0}, TGridCase{1, 16.0}}) {
    editor.SetZoom(c.PixelsPerTime);
    EXPECT_DOUBLE_EQ(editor.GetAxisStep(TimeAxis), c.Step) << c.PixelsPerTime << " pixels a unit";
  }
  // In beats, with four beats of four steps a bar: a step, a beat, a bar, two bars.
  sample.Tempo = 120;
  sample.TempoSync = true;
  // Attached again so that the editor takes up the tempo just written to the sample.
  editor.AttachSample(&sample);
  for (const TGridCase& c :
       {TGridCase{100, 0.25}, TGridCase{30, 0.5}, TGridCase{4, 4.0}, TGridCase{2, 8.0}}) {
    editor.SetZoom(c.PixelsPerTime);
    EXPECT_DOUBLE_EQ(editor.GetAxisStep(TimeAxis), c.Step) << c.PixelsPerTime << " pixels a beat";
  }
}

TEST(GridSteps, AViewOfNoHeightOrASignatureWithoutStepsEndsWithAStep) {
  TWAVSample sample;
  MakeSample(sample, 44100);
  for (const int height : {0, 1, 2}) {
    TTestEditor editor;
    editor.Height = height;
    editor.AttachSample(&sample);
    editor.SelectVolMap(VolMapVolume);
    editor.UpdateGridSteps();
    EXPECT_GT(editor.GetAxisStep(ValueAxis), 0) << "height " << height;
  }
  {
    // An active axis without a finest step takes 1.0, and its divisions follow that step.
    TTestEditor editor;
    editor.SetAxis(ValueAxis, AxisKindValue, vfPercent, 0.0, 4, true);
    editor.UpdateGridSteps();
    EXPECT_DOUBLE_EQ(editor.GetAxisStep(ValueAxis), 1.0);
    EXPECT_EQ(editor.GetAxis(ValueAxis).BeatDiv, 1);
  }
  TTestEditor editor;
  // Zero steps a beat and a negative bar are both turned down. The default of four steps a beat
  // gives the 0.25 below.
  editor.SetTimeSignature(16, 0, 96);
  editor.SetTimeSignature(-4, 4, 96);
  sample.Tempo = 120;
  sample.TempoSync = true;
  editor.AttachSample(&sample);
  EXPECT_DOUBLE_EQ(editor.GetAxis(TimeAxis).DefaultStep, 0.25) << "the default signature stands";
}

class Snapping : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSample(Sample, 44100);  // two units long
    Editor.AttachSample(&Sample);
    Editor.SetSnapOn(true);
    // At 100 pixels a unit, the reach of 12 pixels is 0.12 units.
    Editor.SetZoom(100);
  }
  TWAVSample Sample;
  TTestEditor Editor;
};

TEST_F(Snapping, ToTheEndsWithin12PixelsOnly) {
  Editor.SetSnapKind(skMarkers);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.12), 0.0);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.13), 0.13);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 1.88), 2.0);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(ShiftKeyAlt, 0.12), 0.12) << "Alt holds snapping off";
}

TEST_F(Snapping, ToRegionEdgesButNotToTheEdgeBeingDragged) {
  // The last frame belongs to the region, so its end edge lies one frame later, at 22050, which is
  // time 1.0.
  Sample.AddRegion("r", 11025, 22049);  // 0.5 .. 1.0
  Sample.SetLoop(33075, 44099);         // 1.5 .. 2.0
  Editor.SetSnapKind(skMarkers);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.55), 0.5);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.96), 1.0);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 1.45), 1.5);
  // Leaves out the start edge of the region in HoverRegion, which would otherwise hold the drag
  // where it began. With the loop dragged instead, region 0 attracts again.
  Editor.DragMode = 4;
  Editor.HoverRegion = 0;
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.55), 0.55);
  Editor.HoverRegion = LoopIndex;
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 1.45), 1.45);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.55), 0.5);
}

TEST_F(Snapping, ToTheGridAndToWholeFrames) {
  Editor.SetSnapKind(skGrid);
  Editor.SetZoom(20);
  ASSERT_DOUBLE_EQ(Editor.GetAxisStep(TimeAxis), 1.0);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 1.6), 2.0);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.5), 0.0) << "halves to even";
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 1.5), 2.0);
  Editor.SetSnapKind(skSamples);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, Editor.FrameToTime(100.4)), Editor.FrameToTime(100));
  Editor.SetSnapOn(false);
  EXPECT_DOUBLE_EQ(Editor.SnapTime(0, 0.123), 0.123);
}

}  // namespace
}  // namespace orv
