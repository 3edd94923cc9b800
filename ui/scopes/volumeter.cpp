// The level meter: held levels, peak marks with their hold, and the paint from the skin strip.
#include "ui/scopes/volumeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {
namespace {

constexpr int UnlitFrame = 0;
constexpr int LitFrame = 1;

// Paint holds one of these, so the clip cuts PaintChannel makes end with that paint.
class TDCState {
 public:
  explicit TDCState(HDC DC) : DC_(DC), Saved_(SaveDC(DC)) {}
  ~TDCState() { RestoreDC(DC_, Saved_); }
  TDCState(const TDCState&) = delete;
  TDCState& operator=(const TDCState&) = delete;

 private:
  HDC DC_;
  int Saved_;
};

// Part of a strip frame: Left, Top and the size within the frame.
void DrawFramePart(HDC DC, TDIBmp& Strip, int Frame, int X, int Y, int Left, int Top, int Width, int Height) {
  // Empty parts are skipped here, so PaintChannel can pass an empty or a full bar unchecked.
  if (Width <= 0 || Height <= 0) return;
  TDIBArea area;
  Strip.GetFrameRect(Frame, area);
  Strip.DrawToDC(DC, X, Y, TDIBArea{area.Left + Left, area.Top + Top, Width, Height});
}

}  // namespace

TWAVVolumeter::TWAVVolumeter() { SetOrientation(trHorizontal); }

void TWAVVolumeter::SetBmpList(TDIBmpList* Value) {
  BmpList_ = Value;
  Invalidate();
}

void TWAVVolumeter::SetStereo(bool Value) {
  if (Value == Stereo_) return;
  Stereo_ = Value;
  Invalidate();
}

// An equal value is not turned away: BoundsChanged passes the current orientation again to have
// the bar's length read anew after a resize.
void TWAVVolumeter::SetOrientation(TTrackBarOrientation Value) {
  Orientation_ = Value;
  BarLength_ = Value == trVertical ? Height() : Width();
  Invalidate();
}

// A snap of zero would make LevelToPixels divide by zero.
void TWAVVolumeter::SetSnap(TSnap Value) { Snap_ = std::max(Value, MeterMinSnap); }

void TWAVVolumeter::BoundsChanged() {
  TQuickGraphicControl::BoundsChanged();
  SetOrientation(Orientation_);
}

int TWAVVolumeter::LevelToPixels(int Level, bool ClampFull) const {
  if (ClampFull && Level >= Max) return BarLength_;
  if (Level <= 0) return 0;
  // A meter without a range shows any level as full; levels far above it stay a snap past the bar.
  if (Max <= 0) return BarLength_;
  // With a bar of 100, Snap_ 3 and Max 32767, level 16384 gives 16.67, so 17 snaps or 51 pixels.
  // Max itself gives 33 snaps, 99 pixels, which is why ClampFull answers with the bar's length
  // instead. The cap of 34 snaps also keeps the conversion to int in range.
  const double snaps =
      std::nearbyint(static_cast<double>(Level) * BarLength_ / (static_cast<double>(Snap_) * Max));
  const int wholeSnaps = BarLength_ / Snap_;
  return static_cast<int>(std::min(snaps, static_cast<double>(wholeSnaps + 1))) * Snap_;
}

void TWAVVolumeter::HoldLevel(int Channel, int Level) {
  TChannel& ch = Channels_[Index(Channel)];
  ch.Level = std::max(ch.Level, Level);
}

// The hold counts calls for the channel, not time. The countdown runs before the comparison, so in
// the call where a mark expires even a lower level can set a new one. A level that only equals the
// mark renews its hold.
void TWAVVolumeter::UpdatePeak(int Channel, int Level) {
  TChannel& ch = Channels_[Index(Channel)];
  if (ch.HoldCount > 0 && --ch.HoldCount == 0) {
    ch.PeakMark = 0;
    Changed_ = true;
  }
  const int p = LevelToPixels(Level, false);
  if (p >= 1 && p >= ch.PeakMark) {
    ch.PeakMark = p;
    ch.HoldCount = HoldDuration;
    Changed_ = true;
  }
}

void TWAVVolumeter::SetLevel(int Channel, int Level) {
  HoldLevel(Channel, Level);
  UpdatePeak(Channel, Level);
}

void TWAVVolumeter::UpdateBars() {
  for (int i = 0; i < ChannelCount(); ++i) {
    TChannel& ch = Channels_[Index(i)];
    const int b = LevelToPixels(ch.Level, true);
    // Pixels are compared, not levels, so a change smaller than a snap costs no repaint. Changed_
    // may already be set by UpdatePeak or Reset.
    if (b != ch.Bar) {
      ch.Bar = b;
      Changed_ = true;
    }
  }
  if (!Changed_) return;
  Changed_ = false;
  PaintNow();
}

void TWAVVolumeter::UpdateAndDecay() {
  // Showing comes before lowering, so a new level is seen at its full height once: 32767 is
  // painted, then held as 29491 with the default DecaySpeed.
  UpdateBars();
  for (int i = 0; i < ChannelCount(); ++i) {
    TChannel& ch = Channels_[Index(i)];
    // In 64 bits: a level held far below zero must not wrap round to a full bar.
    ch.Level = static_cast<int>(std::max<std::int64_t>(std::int64_t{ch.Level} - DecaySpeed, INT32_MIN));
  }
}

void TWAVVolumeter::Reset() {
  Channels_.fill(TChannel{});
  // The bars are already zero here, so without the flag UpdateBars would see no difference and
  // leave the old picture standing.
  Changed_ = true;
}

void TWAVVolumeter::PaintChannel(HDC DC, TDIBmp& Strip, const TChannel& Channel, int Offset) {
  const int frameWidth = Strip.FrameWidth();
  const int frameHeight = Strip.Height();
  // Lit and unlit parts come from the same place in their frames as they take in the bar, so the
  // skin's pattern does not shift as the level moves. A horizontal bar shows no peak mark.
  if (Orientation_ == trHorizontal) {
    const int bar = std::clamp(Channel.Bar, 0, frameWidth);
    DrawFramePart(DC, Strip, LitFrame, 0, Offset, 0, 0, bar, frameHeight);
    DrawFramePart(DC, Strip, UnlitFrame, bar, Offset, bar, 0, frameWidth - bar, frameHeight);
    return;
  }
  const int height = Height();
  if (Channel.HoldCount > 0) {
    const int y = height - Channel.PeakMark;
    // A mark from a level above Max can lie a snap past the bar; its row is then negative and is
    // not drawn.
    if (y >= 0 && y < frameHeight) {
      DrawFramePart(DC, Strip, LitFrame, Offset, y, 0, y, frameWidth, 1);
      // The mark's row is taken out of the clip because the unlit part, drawn last, would
      // otherwise paint over it.
      ExcludeClipRect(DC, Offset, y, Offset + frameWidth, y + 1);
    }
  }
  // Rows count from the top: height 100 and Bar 30 give top 70, lit from there down. A frame
  // shorter than the control limits both parts to its own rows.
  const int top = std::clamp(height - Channel.Bar, 0, std::min(height, frameHeight));
  DrawFramePart(DC, Strip, LitFrame, Offset, top, 0, top, frameWidth, std::min(height, frameHeight) - top);
  DrawFramePart(DC, Strip, UnlitFrame, Offset, 0, 0, 0, frameWidth, top);
}

void TWAVVolumeter::Paint() {
  if (!BmpList_ || BmpList_->Glyph().Empty()) return;
  TDIBmp& strip = BmpList_->Glyph();
  HDC dc = Canvas().Handle();
  const TDCState state(dc);
  const int step = Orientation_ == trVertical ? BmpList_->DefaultWidth : BmpList_->DefaultHeight;
  for (int i = 0; i < ChannelCount(); ++i) PaintChannel(dc, strip, Channels_[Index(i)], i * step);
}

}  // namespace orv
