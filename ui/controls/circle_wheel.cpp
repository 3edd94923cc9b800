// The circle wheel: its value arc, spinning picture, segmented masks and hover or press effect.
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/forms/win_control.h"
#include "ui/base/quick_timers.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"

namespace orv {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
TDIBArea FrameArea(const TDIBmp& Strip, int Index) {
  TDIBArea area;
  Strip.GetFrameRect(Index, area);
  return area;
}

// The `%` operator keeps the sign of the dividend, so -1 of 8 frames gives -1, then 7 after the
// correction. `Count` must be positive.
int Wrap(long long Index, int Count) { return static_cast<int>(((Index % Count) + Count) % Count); }

}  // namespace

TCircleWheel::TCircleWheel() = default;

TCircleWheel::~TCircleWheel() {
  // The timer's list holds a method bound to this object, so the entry must go before the object
  // does.
  if (FXRegistered_) UnregisterButtonFX(this);
}

// `Mask_` only borrows the caller's list, which must outlive its use here; the one exception is a
// mask made by `BuildSegmentMask`, which `OwnedMask_` keeps and which is freed once another takes
// its place. With `wwAutoSize`, the wheel takes the mask's frame size and recentres picture and
// circle: a 48-pixel mask with a 32-pixel picture gives an offset of 8 and a centre of 24.
void TCircleWheel::SetMask(TDIBmpList* Value) {
  Mask_ = Value;
  if (OwnedMask_ && Value != OwnedMask_.get()) OwnedMask_.reset();
  if (!Mask_) return;
  TDIBmp& mask = Mask_->Glyph();
  if (mask.Empty() || !(Options() & wwAutoSize)) return;
  SetBounds(Left(), Top(), mask.FrameWidth(), mask.Height());
  if (BmpList) {
    BmpX = (Width() - BmpList->Glyph().FrameWidth()) / 2;
    BmpY = (Height() - BmpList->Glyph().Height()) / 2;
  }
  CircleX = static_cast<float>(Width()) / 2.0f;
  CircleY = static_cast<float>(Height()) / 2.0f;
}

void TCircleWheel::SetAlpha(float Value) {
  Alpha_ = Value;
  Invalidate();
}

// Angles are in radians and fall as the value rises, from `StartAngle` plus a full turn at `Min`
// to `EndAngle` at `Max`. The 64-bit differences keep a wide range from overflowing. `Max` must be
// greater than `Min`, or the division has no usable result.
float TCircleWheel::ValueAngle(int V) const {
  const float f = static_cast<float>(static_cast<double>(std::int64_t{V} - Min) /
                                     static_cast<double>(std::int64_t{Max} - Min));
  return (1.0f - f) * (StartAngle - EndAngle + TwoPi) + EndAngle;
}

// Cuts the current mask into one segment per value step. The angles passed on bound the sector to
// leave out, so a segment is what remains of the turn. With steps of 0.5 and a gap of 0.1, an
// inner segment keeps 0.4 and the two outermost 0.45, since the outer ends are not trimmed. A
// second call works from the mask the first one made.
void TCircleWheel::BuildSegmentMask(float Gap) {
  if (!Mask_ || Mask_->Glyph().Empty()) return;
  TDIBmp& source = Mask_->Glyph();
  const float g = Gap * 0.5f;
  auto list = std::make_unique<TDIBmpList>();
  TDIBmp strip(source.Width(), source.Height(), 8, true);
  strip.SetILCount(source.ILCount());
  // The 64-bit counter can step past a `Max` at the top of the `int` range, which ends the loop.
  for (std::int64_t v = std::int64_t{Min} + 1; v <= Max; ++v) {
    float lo = ValueAngle(static_cast<int>(v - 1)) - TwoPi;
    if (v > std::int64_t{Min} + 1) lo -= g;
    float hi = ValueAngle(static_cast<int>(v));
    if (v < Max) hi += g;
    if (lo < 0) {
      lo += TwoPi;
      hi += TwoPi;
    }
    // The left-out sector exceeds a full turn when the gap is wider than the step; the ends then
    // change roles so that it spans less than a turn again.
    if (hi > lo + TwoPi) {
      const float oldLo = lo;
      lo = hi - TwoPi;
      hi = oldLo + TwoPi;
    }
    strip.ArcMaskAdd8(source, CircleX, CircleY, lo, hi);
  }
  list->SetGlyph(strip);
  // The new mask is complete before the old one goes, which may be the one it was cut from.
  OwnedMask_ = std::move(list);
  Mask_ = OwnedMask_.get();
  Invalidate();
}

void TCircleWheel::SetPressed(bool Pressed) {
  if (Pressed == Pressed_) return;
  Pressed_ = Pressed;
  // `Pressed_` is stored before this test because `FXTick` reads it even when the press itself
  // starts no effect.
  if (FXWhen == FX_OnDemand || (FXWhen == FX_OnOver && FXBlink == FX_NoBlink)) return;
  StartFX(Pressed);
}

void TCircleWheel::MouseEnter() {
  Hover_ = Enabled();
  if (FXWhen == FX_OnOver) {
    HWND capture = GetCapture();
    // While another window holds the mouse, for instance during a drag that began elsewhere,
    // passing over the wheel does not light it.
    if (!capture || (Parent() && Parent()->HandleAllocated() && capture == Parent()->Handle()))
      StartFX(Hover_);
  }
  TCustomWheel::MouseEnter();
}

void TCircleWheel::MouseLeave() {
  Hover_ = false;
  if (FXWhen == FX_OnOver) {
    Invalidate();
    // A wheel that is still pressed stays lit after the pointer has left.
    StartFX(Hover_ || Pressed_);
  }
  TCustomWheel::MouseLeave();
}

// During a running effect only the direction changes, so the level turns round from where it is
// without a jump, and the timer is not registered twice.
void TCircleWheel::StartFX(bool On) {
  FXOn_ = On;
  if (FXRegistered_) return;
  FXRegistered_ = true;
  // The buttons' effect timer, so that one interval setting paces every effect.
  RegisterButtonFX(MakeQuickMethod<&TCircleWheel::FXTick>(*this));
}

// Moves the level between 0 and `WheelFXFull` by elapsed time. At the top, a blinking effect turns
// back unless a press holds it there; at the bottom, hovering with `FX_BlinkOnOver` or a held
// press sends it up again. Otherwise the timer is released, and the final level is still painted.
void TCircleWheel::FXTick() {
  const int dt = static_cast<int>(FXInterval());
  bool leave = false;
  if (FXOn_) {
    FXLevel_ += dt * WheelFXRise;
    if (FXLevel_ >= WheelFXFull) {
      FXLevel_ = WheelFXFull;
      if (FXBlink != FX_NoBlink && (!Pressed_ || FXWhen == FX_OnDemand))
        FXOn_ = false;
      else
        leave = true;
    }
  } else {
    FXLevel_ -= dt * WheelFXFall;
    if (FXLevel_ <= 0) {
      FXLevel_ = 0;
      if ((FXBlink == FX_BlinkOnOver && Hover_) || (Pressed_ && FXWhen != FX_OnDemand))
        FXOn_ = true;
      else
        leave = true;
    }
  }
  if (leave) {
    FXRegistered_ = false;
    UnregisterButtonFX(this);
  }
  PaintNow();
}

void TCircleWheel::Paint() {
  if (!Mask_) return;
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  const TRect all{0, 0, w, h};
  // The image is twice the wheel's width: the left half is what gets shown, the right half is
  // workspace for the second frame of the spinning picture.
  TScratchDIB image(2 * w, h);
  if (!image.Get()) return;

  const bool back = Back && !Back->Glyph().Empty() && Back->Glyph().DrawMode == TDIBmpDrawMode::dmNormal;
  // The background is needed unless the back picture covers the whole wheel.
  if (!back || Back->Glyph().Width() < w || Back->Glyph().Height() < h) DrawWheelBackground(all, *image);
  if (back) {
    TDIBmp& strip = Back->Glyph();
    strip.DrawToDC(image->GetDC(), 0, 0, TDIBArea{0, 0, strip.Width(), strip.Height()});
  }
  // GDI may queue its drawing, so it must finish before the arc code works on the pixels directly.
  GdiFlush();

  const float f = ValueFraction();
  float sa = (Options() & wwCentered) ? EndAngle - StartAngle : StartAngle;
  float ea = (1.0f - f) * (StartAngle - EndAngle + TwoPi) + EndAngle;
  TColor color = CircleColor, pressedColor = CirclePressedColor;
  if (OnAdjustCircle) OnAdjustCircle(*this, color, pressedColor, sa, ea);
  // As with the segments, the pair bounds the part left out. With `wwCentered`, start 3.93 and end
  // 5.50, `sa` is 1.57. At the lowest value `ea` is 10.21, more than a turn ahead, so the pair
  // becomes 3.93 and 7.85 and the arc appears on the other side of 1.57. Angles changed by
  // `OnAdjustCircle` are covered too.
  if (ea > sa + TwoPi) {
    const float oldSa = sa;
    sa = ea - TwoPi;
    ea = oldSa + TwoPi;
  }
  if (FXLevel_ > 0)
    color =
        BlendColors(pressedColor, color, static_cast<int>(std::nearbyint(FXLevel_ * 256.0f / WheelFXFull)));

  const TDIBmp& mask = Mask_->Glyph();
  // A sector of the whole turn leaves no arc; drawn, its soft edge would show as a hairline.
  if (!mask.Empty() && mask.BitCount() == 8 && ea - sa < TwoPi) {
    // The arc stays in the half that is shown.
    image->ClipRect = all;
    // A `TColor` has red in its low byte and a DIB pixel has blue there, hence the swap.
    image->ArcMaskAA(mask, SwapRB(color), CircleX, CircleY, sa, ea, Alpha_);
    image->ClipRect = TRect{0, 0, image->Width(), image->Height()};
  }

  if (BmpList && !BmpList->Glyph().Empty()) {
    TDIBmp& strip = BmpList->Glyph();
    const int count = strip.FrameCount();
    const float q = f * BmpSpinSpeed;
    // A NaN or infinite position cannot be converted to a frame number, and a count of zero would
    // divide by zero in `Wrap`.
    if (count >= 1 && std::isfinite(q)) {
      if (Options() & wwNoVisSmoothing) {
        strip.Draw(*image, BmpX, BmpY, FrameArea(strip, Wrap(std::llrint(q), count)));
      } else {
        // Position 4.4 lies between frames 4 and 5, so both are drawn and mixed; after the last
        // frame comes the first.
        const float whole = std::trunc(q);
        const int i = Wrap(static_cast<long long>(whole), count);
        const int weight = 256 - static_cast<int>(std::nearbyint((q - whole) * 256.0f));
        // Both frames over the same background and arc, side by side, then mixed.
        CopyDIBRect(*image, all, *image, w, 0);
        strip.Draw(*image, BmpX, BmpY, FrameArea(strip, i));
        strip.Draw(*image, w + BmpX, BmpY, FrameArea(strip, (i + 1) % count));
        GdiFlush();
        BlendDIBs(*image, all, *image, TPoint{w, 0}, *image, TPoint{0, 0}, weight);
      }
    }
  }
  GdiFlush();
  PaintScratchDIB(all, image.Release());
}

}  // namespace orv
