// One paint of the editor view: the core's state as the painter reads it, the target image and its
// clip, and what the steps of the paint pass on to each other. Only the painter's files include it.
// User-interface thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "editor/frame/view_painter_win.h"
#include "ui/graphics/dibmp.h"

namespace orv {

inline bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

inline TRect Intersect(const TRect& A, const TRect& B) {
  const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  return IsEmptyRect(r) ? TRect{} : r;
}

// The frame's state that the core keeps for itself and for the frame's window class, read for the
// painter. Never made: only its member pointers are taken, through the derived class that may name
// them.
class TCoreFields : public TMEnvEditorCore {
 public:
  template <class T>
  static const T& Get(const TMEnvEditorCore& E, T TMEnvEditorCore::*Field) {
    return E.*Field;
  }
  static int Width(const TMEnvEditorCore& E) { return (E.*(&TCoreFields::ViewWidth))(); }
  static int Height(const TMEnvEditorCore& E) { return (E.*(&TCoreFields::ViewHeight))(); }
  static int Dragged(const TMEnvEditorCore& E) { return (E.*(&TCoreFields::DraggedRegion))(); }

  static constexpr auto pHoverPoint = &TCoreFields::HoverPoint;
  static constexpr auto pHoverPart = &TCoreFields::HoverPart;
  static constexpr auto pFrozen = &TCoreFields::Frozen;
  static constexpr auto pShowPoints = &TCoreFields::ShowPoints;
  static constexpr auto pSnapOn = &TCoreFields::SnapOn;
  static constexpr auto pBipolar = &TCoreFields::Bipolar;
  static constexpr auto pPlayCursorShades = &TCoreFields::PlayCursorShades;
  static constexpr auto pFramesPerPixel = &TCoreFields::FramesPerPixel;
  static constexpr auto pViewPoints = &TCoreFields::ViewPoints;
  static constexpr auto pViewRegions = &TCoreFields::ViewRegions;
  static constexpr auto pViewLoop = &TCoreFields::ViewLoop;
  static constexpr auto pViewNoise = &TCoreFields::ViewNoise;
  static constexpr auto pViewGradient = &TCoreFields::ViewGradient;
  static constexpr auto pPlayCursorStyle = &TCoreFields::PlayCursorStyle;
  static constexpr auto pEnvFillStyle = &TCoreFields::EnvFillStyle;
  static constexpr auto pSpecMaxBands = &TCoreFields::SpecMaxBands;
  static constexpr auto pSpecHQ = &TCoreFields::SpecHQ;
  static constexpr auto pSpecNatView = &TCoreFields::SpecNatView;
  static constexpr auto pScrolling = &TCoreFields::Scrolling;
};

struct TEditorViewPainter::TPass {
  TPass(const TMEnvEditorCore& Editor, TDIB& Target, const TRect& ClipRect, const TViewPaintContext& Ctx)
      : E(Editor),
        Image(Target),
        Clip(ClipRect),
        Context(Ctx),
        W(TCoreFields::Width(Editor)),
        H(TCoreFields::Height(Editor)),
        HoverPoint(TCoreFields::Get(Editor, TCoreFields::pHoverPoint)),
        HoverPart(TCoreFields::Get(Editor, TCoreFields::pHoverPart)),
        Frozen(TCoreFields::Get(Editor, TCoreFields::pFrozen)),
        SnapOn(TCoreFields::Get(Editor, TCoreFields::pSnapOn)),
        Bipolar(TCoreFields::Get(Editor, TCoreFields::pBipolar)),
        ShowPoints(TCoreFields::Get(Editor, TCoreFields::pShowPoints)),
        EnvFillStyle(TCoreFields::Get(Editor, TCoreFields::pEnvFillStyle)),
        PlayCursorStyle(TCoreFields::Get(Editor, TCoreFields::pPlayCursorStyle)),
        Colors(Editor.GetColors()) {}

  const TMEnvEditorCore& E;
  TDIB& Image;
  TRect Clip;
  const TViewPaintContext& Context;
  int W;
  int H;
  int HoverPoint;
  int HoverPart;
  bool Frozen;
  bool SnapOn;
  bool Bipolar;
  bool ShowPoints;
  int EnvFillStyle;
  int PlayCursorStyle;
  // The curve colours in use: the background maps draw with their own.
  TEditorColors Colors;
  int DrawPass = 2;
  int Highlight = -1;  // the point shown as grabbed, -1 none

  // R within the clip in one colour (pixel order).
  void Fill(const TRect& R, std::uint32_t Color) const {
    const TRect r = Intersect(R, Clip);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) Image.SetPixel24(x, y, Color);
  }
  // R within the clip, each channel moved by the difference of the two colours.
  void Tint(const TRect& R, std::uint32_t NewColor, std::uint32_t OldColor) const {
    const TRect r = Intersect(R, Clip);
    if (!IsEmptyRect(r)) TintDIBRect(Image, r, NewColor, OldColor);
  }
};

// A scratch image for one paint, given back on every way out.
class TScratch {
 public:
  TScratch(int W, int H) : Image_(AcquireScratchDIB(W, H)) {}
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  ~TScratch() {
    if (Image_) ReleaseScratchDIB(Image_);
  }
  TDIB* Get() const { return Image_; }
  // Hands the image to a caller that gives it back itself.
  TDIB* Release() { return std::exchange(Image_, nullptr); }

 private:
  TDIB* Image_;
};

// The background fill and the three grid shades, as offsets from the back colour.
inline constexpr int BackFillShade = -112;
inline constexpr int MinorLineShade = -104;
inline constexpr int BeatLineShade = -88;
inline constexpr int BarLineShade = -60;

// The neutral colour of the tints: a channel moves by its difference from 0x80.
inline constexpr std::uint32_t TintNeutral = 0x808080;

}  // namespace orv
