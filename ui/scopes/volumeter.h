// `TWAVVolumeter`: a level meter of one or two bars with peak hold, drawn from a skin strip whose
// frame 0 is the unlit bar and frame 1 the lit one. Its owner feeds levels with `SetLevel` and calls
// `UpdateAndDecay` once per meter tick. User-interface thread only.
#pragma once

#include <array>
#include <cstdint>

#include "platform/forms/control.h"
#include "ui/controls/quick_controls.h"
#include "ui/graphics/dibmp.h"

namespace orv {

using TSnap = std::uint8_t;  // 1..255
inline constexpr TSnap MeterMinSnap = 1;
inline constexpr int MeterChannels = 2;

class TWAVVolumeter : public TQuickGraphicControl {
 public:
  TWAVVolumeter();

  // Not owned; nothing is drawn without one.
  TDIBmpList* BmpList() const { return BmpList_; }
  void SetBmpList(TDIBmpList* Value);
  bool Stereo() const { return Stereo_; }
  void SetStereo(bool Value);
  TTrackBarOrientation Orientation() const { return Orientation_; }
  // Also takes the bar's length from the size along the new orientation.
  void SetOrientation(TTrackBarOrientation Value);
  // Bar lengths are multiples of it.
  TSnap Snap() const { return Snap_; }
  void SetSnap(TSnap Value);
  // The level that fills the bar.
  int Max = 32767;
  // Level units taken off the held level per update.
  int DecaySpeed = 3276;
  // Updates a peak mark stays.
  int HoldDuration = 0;
  // Kept for the owner's settings; the meter itself does not use it.
  int ClipDuration = 0;
  int BarLength() const { return BarLength_; }

  // Holds the larger of the level held and Level, and moves the peak mark.
  void SetLevel(int Channel, int Level);
  // Shows the held levels, then lowers each by `DecaySpeed` (below zero it shows an empty bar).
  void UpdateAndDecay();
  // Shows the held levels; repaints at once when anything changed.
  void UpdateBars();
  // Clears levels, bars and peak marks.
  void Reset();

  // Pixels for Level along the bar: full at `Max` and above when ClampFull, else in whole snaps.
  int LevelToPixels(int Level, bool ClampFull) const;
  void HoldLevel(int Channel, int Level);
  void UpdatePeak(int Channel, int Level);

  // What the meter shows of a channel.
  int HeldLevel(int Channel) const { return Channels_[Index(Channel)].Level; }
  int Bar(int Channel) const { return Channels_[Index(Channel)].Bar; }
  int PeakMark(int Channel) const { return Channels_[Index(Channel)].PeakMark; }
  int HoldCount(int Channel) const { return Channels_[Index(Channel)].HoldCount; }

 protected:
  void Paint() override;
  void BoundsChanged() override;

 private:
  struct TChannel {
    int Level = 0;
    int Bar = 0;
    int PeakMark = 0;  // 0: none
    int HoldCount = 0;
  };
  static std::size_t Index(int Channel) { return static_cast<std::size_t>(Channel & 1); }
  int ChannelCount() const { return Stereo_ ? 2 : 1; }
  void PaintChannel(HDC DC, TDIBmp& Strip, const TChannel& Channel, int Offset);

  TDIBmpList* BmpList_ = nullptr;
  bool Stereo_ = true;
  TTrackBarOrientation Orientation_ = trHorizontal;
  TSnap Snap_ = 3;
  int BarLength_ = 0;
  std::array<TChannel, MeterChannels> Channels_{};
  bool Changed_ = false;
};

}  // namespace orv
