// The painter of the editor frame's view: draws one view of a `TMEnvEditorCore` into a 24-bit image
// (grid, row gradient, waveform or spectrogram from the display cache, regions, markers and loop,
// the envelopes over the audio, the edited envelope, selection, noise band and play cursors), paints
// the time scroller's track and knob with the overview of the whole sample, and sizes the display
// cache's spectrum rows. Every paint records where it drew the envelope's points and handles
// (`VisPoints`) and the regions' handles (`VisRegions`), which the mouse hit tests read.
//
// User-interface thread only, during the paint messages of the view and the scroller.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/frame/env_editor_core.h"
#include "editor/frame/vis_layout.h"
#include "platform/os/geometry.h"
#include "ui/graphics/dib.h"

namespace orv {

class THQWAVScope;
class TDIBmp;
class TQuickScroller;
class TQuickGraphicControl;
class TCanvas;

// What the view's paint needs besides the core's state.
struct TViewPaintContext {
  THQWAVScope* Scope = nullptr;   // the display cache; no waveform without it
  HFONT Font = nullptr;           // the view's font for the region labels; the image's default without
  bool Enabled = true;            // a disabled frame draws its waveform in the darker colour
  bool HasCapture = false;        // the view holds the mouse capture: the hovered point is highlighted
  const TDIBmp* Flags = nullptr;  // the flag images of the envelope's markers, 6 x 7 each
  // Paints the background of a view whose time axis has no grid into DC, origin at the view's top
  // left: the owner's `OnPaintGrid`, or else the parent's background.
  std::function<void(HDC DC)> PaintNoGrid;
};

// The scroller's look for its overview paint.
struct TScrollerPaintContext {
  THQWAVScope* Scope = nullptr;
  TQuickScroller* Scroller = nullptr;
};

class TEditorViewPainter {
 public:
  // The image rows a paint of a view H rows high needs: twice H while an envelope over the audio is
  // edited, for its grid-only copy.
  static int ImageHeight(const TMEnvEditorCore& Editor, int H);

  // Draws the view into Image (at least the view's width and `ImageHeight` rows) inside Clip, in view
  // coordinates; Image's device context is left as it was.
  void Render(const TMEnvEditorCore& Editor, TDIB& Image, const TRect& Clip,
              const TViewPaintContext& Context);
  // The whole paint of View: the scratch image, `Render` in the canvas's clip rectangle, the copy to
  // the screen.
  void Paint(const TMEnvEditorCore& Editor, TQuickGraphicControl& View, const TViewPaintContext& Context);

  // The scroller's `OnPaintKnob`: DrawWhat `DrawTrack`, `DrawKnob` or an arrow's direction; State > 0 is
  // hot.
  void PaintScrollerKnob(const TMEnvEditorCore& Editor, TCanvas& Canvas, const TRect& ARect, int DrawWhat,
                         int State, const TScrollerPaintContext& Context);

  // Sizes the display cache for the view's rows and fills RowFreqs with each row's relative frequency.
  static void UpdateSpectrumRows(const TMEnvEditorCore& Editor, THQWAVScope& Scope,
                                 std::vector<float>& RowFreqs);

  // What the last paint drew, for the hit tests.
  const TMEnvVisPoints& VisPoints() const { return VisPoints_; }
  const TWAVVisRegions& VisRegions() const { return VisRegions_; }
  // The row gradient is rebuilt by the next paint.
  void InvalidateRowColors() { RowColors_.clear(); }

 private:
  struct TPass;
  void DrawGrid(TPass& P);
  void BuildRowColors(TPass& P);
  void DrawRowColors(TPass& P);
  void DrawRegions(TPass& P);
  void DrawRegion(TPass& P, int Index, int ColorIndex, int Limit, int& NextLeft);
  void DrawPlayCursor(TPass& P, int X);
  void DrawEnvelope(TPass& P, const TCustomMEnvelope& Env, bool Record);
  void DrawSegment(TPass& P, const TCustomMEnvelope& Env, TMEnvVisPoints& Vis, int I, std::uint32_t Color,
                   bool Grabbed);
  void DrawPointDisc(TPass& P, int X, int Y, std::uint32_t Color, float R);
  void DrawPointFlags(TPass& P, const TCustomMEnvelope& Env, int I, int X, int Y);

  TMEnvVisPoints VisPoints_;
  TWAVVisRegions VisRegions_;
  // The background gradient, one entry per row, kept for the height, frozen state and centre it was
  // built for: a paint that finds any of them changed builds it again, so no one has to drop it.
  std::vector<std::uint32_t> RowColors_;
  bool RowColorsFrozen_ = false;
  int RowColorsBipolar_ = -1;
};

}  // namespace orv
