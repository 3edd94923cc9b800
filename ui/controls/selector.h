// The value-holding skinned controls' common ground: the effect and option enumerations (their
// names and order are stored with forms), `TCustomSelector` with an integer `Value` in a range and its
// change and release events, `TNoClicksGraphicControl` for displays that let clicks through, and
// `GetParentColor`. Buttons, selectors, wheels and the drop-down derive from `TCustomSelector`.
// User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/forms/object.h"
#include "platform/os/geometry.h"
#include "ui/controls/quick_controls.h"

namespace orv {

enum TFXType : std::uint8_t { FX_None, FX_Blend, FX_Color };
enum TFXWhen : std::uint8_t { FX_OnPress, FX_OnOver, FX_OnDemand };
enum TFXBlink : std::uint8_t { FX_NoBlink, FX_BlinkOnPress, FX_BlinkOnOver };
using TFXSpeed = int;  // 1..256: the buttons' attack and release speeds
inline constexpr TFXSpeed FXSpeedMin = 1;
inline constexpr TFXSpeed FXSpeedMax = 256;
using TNumCols = int;  // 1..2147483647

using TSelectorOptions = std::uint8_t;
inline constexpr TSelectorOptions seCanSlide = 0x01;
inline constexpr TSelectorOptions seAltOrder = 0x02;

using TSlowMotionDiv = std::uint16_t;  // 1..256

using TWheelOptions = std::uint16_t;
inline constexpr TWheelOptions wwAutoSize = 1 << 0;
inline constexpr TWheelOptions wwShadow = 1 << 1;  // stored; draws nothing different
inline constexpr TWheelOptions wwBorder = 1 << 2;
inline constexpr TWheelOptions wwBigLine = 1 << 3;  // stored; draws nothing different
inline constexpr TWheelOptions wwPause = 1 << 4;
inline constexpr TWheelOptions wwNoPress = 1 << 5;
inline constexpr TWheelOptions wwIncMode = 1 << 6;
inline constexpr TWheelOptions wwNoMouseRelocation = 1 << 7;  // stored; changes nothing
inline constexpr TWheelOptions wwNeedRelease = 1 << 8;
inline constexpr TWheelOptions wwNoVisSmoothing = 1 << 9;
inline constexpr TWheelOptions wwCentered = 1 << 10;

// `DefaultValue` when a control has none.
inline constexpr int NoDefaultValue = 2147483647;

// A display whose hit test says "hit" unless its control style holds `csNoStdEvents`: such a
// control is transparent to the mouse and clicks reach whatever lies beneath it.
class TNoClicksGraphicControl : public TQuickGraphicControl {
 protected:
  bool HitTest(int X, int Y) override;
};

// The parent's colour as RGB, or Default without a parent.
TColor GetParentColor(const TControl& Control, TColor Default);

class TCustomSelector : public TQuickGraphicControl {
 public:
  TNotifyEvent OnChange;   // after a notified change of the value
  TNotifyEvent OnRelease;  // a drag ended with a changed value, or `ResetToDefault`
  int Min = 0;
  int Max = 0;

  int Value() const { return Value_; }
  // From code: never fires `OnChange`.
  void SetValue(int V) { ChangeValue(V, false); }
  int DefaultValue() const { return DefaultValue_; }

  virtual void SetDefaultValue(int V) { DefaultValue_ = V; }
  // Clamps to `Min`..`Max`, stores, fires `OnChange` when Notify and the value changed, and shows
  // the new value.
  virtual void ChangeValue(int V, bool Notify) = 0;
  // `ChangeValue`(`DefaultValue`, True), then `OnRelease`; callers check that a default exists.
  virtual void ResetToDefault();

  // A 16-bit fraction (0..65536) onto the range, never above `Max`.
  int FractionToValue(int V) const;

 protected:
  int Value_ = 0;
  int DefaultValue_ = NoDefaultValue;
};

}  // namespace orv
