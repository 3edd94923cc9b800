// An editor core with a view of a given size that records what it asks of its controls, checks that
// every update bracket closes, and exposes its state to the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/frame/env_editor_core.h"

namespace orv::editortest {

class TTestEditor : public TMEnvEditorCore {
 public:
  TTestEditor() {
    OnBeginUpdate = [this](TMEnvEditorCore&, bool) {
      ++Depth;
      ++Begins;
    };
    OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate id) {
      if (--Depth < 0) Unbalanced = true;
      Ends.push_back(id);
    };
  }
  ~TTestEditor() override { EXPECT_EQ(Depth, 0) << "an update bracket was left open"; }

  using TMEnvEditorCore::Axes;
  using TMEnvEditorCore::Bipolar;
  using TMEnvEditorCore::DragAnchor;
  using TMEnvEditorCore::DragMode;
  using TMEnvEditorCore::Envelope;
  using TMEnvEditorCore::HoverRegion;
  using TMEnvEditorCore::Kind;
  using TMEnvEditorCore::MapMode;
  using TMEnvEditorCore::PixelsPerTime;
  using TMEnvEditorCore::PlayCursorShades;
  using TMEnvEditorCore::SelEnd;
  using TMEnvEditorCore::SelStart;
  using TMEnvEditorCore::SnapKind;
  using TMEnvEditorCore::SnapOn;
  using TMEnvEditorCore::TimePerPixel;
  using TMEnvEditorCore::ViewOrigin;
  using TMEnvEditorCore::VisMode;
  using TMEnvEditorCore::VolMaps;

  // Sets the zoom without the scroller, as a zoom of the scroller would, and recomputes the grid.
  void SetZoom(double pixelsPerTime) {
    PixelsPerTime = pixelsPerTime;
    TimePerPixel = 1 / pixelsPerTime;
    UpdateGridSteps();
  }
  TScrollerState Scroller() const { return ScrollerState(); }

  int Width = 700;
  int Height = 131;
  int Depth = 0;
  int Begins = 0;
  bool Unbalanced = false;
  std::vector<TMEUpdate> Ends;
  std::vector<std::string> Errors;
  std::vector<int> Scrolls;
  std::vector<TRect> ViewAreas;

 protected:
  int ViewWidth() const override { return Width; }
  int ViewHeight() const override { return Height; }
  void ShowError(std::string_view msg) override { Errors.emplace_back(msg); }
  void ScrollViewPixels(int dx) override { Scrolls.push_back(dx); }
  void InvalidateViewArea(const TRect& area) override { ViewAreas.push_back(area); }
};

// A stereo 16-bit sample of Frames frames at Rate with a ramp in it.
inline void MakeSample(TWAVSample& sample, int frames, int rate = 44100, std::uint8_t chans = 2,
                       TSampleFormat format = sfInt16) {
  sample.SetFormat(chans, format);
  ASSERT_TRUE(sample.SetLength(frames, true));
  sample.SetSampleRate(rate, 0);
  if (format == sfInt16) {
    auto values = sample.WritableValues<std::int16_t>();
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
  } else {
    auto values = sample.WritableValues<float>();
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<float>((i * 37) % 2000) / 2000.0f - 0.5f;
  }
}

}  // namespace orv::editortest
