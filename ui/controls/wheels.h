// The wheels: value controls turned by vertical mouse travel with the pointer hidden, with a slow
// motion modifier, detents that hold the value for a stretch of travel, a reset to the default value
// on Alt or the middle button, and an optional stepping mode in the top and bottom edges.
// `TWAVWheel` shows a strip of wheel pictures, `TCircleWheel` a value arc through a mask with an
// optional spinning picture and a hover or press effect, `TDigiWheel` the value as a number (from a
// digit strip, or as text). User-interface thread only; only one wheel is pressed at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "audio/base/colors.h"
#include "platform/forms/keys.h"
#include "ui/controls/selector.h"
#include "ui/graphics/dibmp.h"

namespace orv {

// One value step is this many travel units for each unit of `SlowMotionDiv`.
inline constexpr int WheelStepUnits = 16;
// A detent holds the value for this many pixels of normal-speed travel at a `MoveSpeed` of 1.
inline constexpr int WheelDetentPixels = 20;
// The height of the stepping zones at the top and bottom of a wheel in `wwIncMode`.
inline constexpr int WheelIncZone = 4;
inline constexpr int WheelRepeatInterval = 25;
inline constexpr int DigiWheelFirstRepeat = 250;
inline constexpr int DigiWheelRepeat = 50;
inline constexpr TSlowMotionDiv SlowMotionDivMin = 1;
inline constexpr TSlowMotionDiv SlowMotionDivMax = 256;

class TCustomWheel : public TCustomSelector {
 public:
  TCustomWheel();
  ~TCustomWheel() override;

  // A second wheel driven by the horizontal travel of the same drag (not owned).
  TCustomWheel* LinkedWheel = nullptr;
  int MoveSpeed = 32;

  int HotSideX() const { return HotSideX_; }
  void SetHotSideX(int Value);
  int HotSideY() const { return HotSideY_; }
  void SetHotSideY(int Value);
  TSlowMotionDiv SlowMotionDiv() const { return SlowMotionDiv_; }
  void SetSlowMotionDiv(int Value);
  TWheelOptions Options() const { return Options_; }
  void SetOptions(TWheelOptions Value);
  // The button whose drag runs at full speed; holding the other one (or Ctrl) slows it down.
  TMouseButton MouseButton() const { return MouseButton_; }
  void SetMouseButton(TMouseButton Value);

  // With `wwPause`, a default value becomes the only detent.
  void SetDefaultValue(int V) override;
  void ChangeValue(int V, bool Notify) override;
  // The values that need extra travel to pass, in ascending order.
  void SetDetents(std::span<const int> Values);
  std::span<const int> Detents() const { return Detents_; }
  bool IsAtDetent() const;
  // Delta pixels of travel (positive raises the value); Shift may hold the slow-motion states.
  virtual void MoveBy(int Delta, TShiftState Shift);

  bool Pressed() const { return Pressed_; }
  // 1 or -1 while the pointer is over (or steps in) a stepping zone, else 0.
  int StepDirection() const { return StepDirection_; }

 protected:
  // Shows the new value; runs after each change.
  virtual void ValueChanged() = 0;
  virtual void SetPressed(bool Pressed) { Pressed_ = Pressed; }
  // Milliseconds before the first repeated step and between the later ones.
  virtual int GetRepeatInterval(bool First);

  void CalcClientRect() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // The fraction of the range that the value stands at, 0 for an empty range.
  float ValueFraction() const;
  // What lies under the wheel, into Area of a scratch image: the parent's colour first, so that a
  // parent that paints nothing of its own leaves no earlier picture behind.
  void DrawWheelBackground(const TRect& Area, TDIB& Image);

  bool Pressed_ = false;

 private:
  std::int64_t Travel(int V) const;
  std::int64_t DetentTravel() const;
  void ResetTravel();
  void Step();
  void RepeatTick(TObject& Sender);
  // Ends a press: the pointer comes back, the stepping stops, and with Notify `OnRelease` may fire.
  void EndPress(bool Notify);

  int HotSideX_ = 0;
  int HotSideY_ = 0;
  std::vector<int> Detents_;
  int StepDirection_ = 0;
  bool AtDetent_ = false;
  // Between a press that this wheel took and its release.
  bool InPress_ = false;
  TSlowMotionDiv SlowMotionDiv_ = 4;
  // In travel units; 64 bits so that no range or drag can overflow it.
  std::int64_t Accumulator_ = 0;
  TWheelOptions Options_ = wwAutoSize;
  TShiftState SlowMotionShift_ = ssCtrl | ssRight;
  TMouseButton MouseButton_ = mbLeft;
};

// The value at the press of the wheel being pressed, `NoDefaultValue` outside a press.
int WheelPressValue();

class TWAVWheel : public TCustomWheel {
 public:
  // Frames from the lowest to the highest value (not owned).
  TDIBmpList* BmpList() const { return BmpList_; }
  void SetBmpList(TDIBmpList* Value);

 protected:
  void ValueChanged() override { PaintNow(); }
  void Paint() override;

 private:
  TDIBmpList* BmpList_ = nullptr;
};

// The effect level's full scale.
inline constexpr int WheelFXFull = 12288;
inline constexpr int WheelFXRise = 64;  // level a millisecond while rising
inline constexpr int WheelFXFall = 32;  // and while falling
inline constexpr TColor CircleWheelColor = 0x30A8FF;

// May change the arc's colours and angles before it is drawn.
using TOnAdjustCircle =
    std::function<void(TObject& Sender, TColor& Color, TColor& PressedColor, float& sa, float& ea)>;

class TCircleWheel : public TCustomWheel {
 public:
  TCircleWheel();
  ~TCircleWheel() override;

  // A spinning picture strip (not owned).
  TDIBmpList* BmpList = nullptr;
  // Background strip (not owned); drawn only when its mode is `dmNormal`.
  TDIBmpList* Back = nullptr;
  TDIBmpList* Mask() const { return Mask_; }
  // An 8-bit strip through which the value arc is drawn (not owned, unless built here).
  void SetMask(TDIBmpList* Value);
  int BmpX = 0;
  int BmpY = 0;
  float CircleX = 0;
  float CircleY = 0;
  float StartAngle = 3.9269907f;  // 5 pi / 4
  float EndAngle = 5.4977870f;    // 7 pi / 4
  TColor CircleColor = CircleWheelColor;
  TColor CirclePressedColor = CircleWheelColor;
  // Frames of `BmpList` passed over the whole range.
  float BmpSpinSpeed = 150.0f;
  float Alpha() const { return Alpha_; }
  void SetAlpha(float Value);
  TOnAdjustCircle OnAdjustCircle;
  TFXWhen FXWhen = FX_OnPress;
  TFXBlink FXBlink = FX_NoBlink;

  // Replaces `Mask` by an owned copy cut into one segment a value, Gap radians apart.
  void BuildSegmentMask(float Gap);

  int FXLevel() const { return FXLevel_; }
  bool FXRising() const { return FXOn_; }
  bool Hover() const { return Hover_; }
  // Runs one step of the effect (the shared effect timer's tick).
  void FXTick();

 protected:
  void ValueChanged() override { PaintNow(); }
  void SetPressed(bool Pressed) override;
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void StartFX(bool On);
  float ValueAngle(int V) const;

  TDIBmpList* Mask_ = nullptr;
  std::unique_ptr<TDIBmpList> OwnedMask_;
  float Alpha_ = 1.0f;
  bool Hover_ = false;
  bool FXOn_ = true;
  bool FXRegistered_ = false;
  int FXLevel_ = 0;
};

// The shade factor of the number wheels' faces and borders.
inline constexpr int NumWheelShadeFactor = 86;

class TCustomNumWheel : public TCustomWheel {
 public:
  TCustomNumWheel();

 protected:
  void ColorChanged() override;
  void Paint() override;
  // The border and the face; R ends as the rectangle left for the number.
  void PaintFrame(TCanvas& Target, TRect& R);
  void PaintText(TCanvas& Target, TRect R);

  TColorShades Shades_;
};

class TDigiWheel : public TCustomNumWheel {
 public:
  TDigiWheel();

  // A digit strip: frame 0 blank, 1 to 10 the digits, 11 a minus sign (not owned).
  TDIBmpList* BmpList() const { return BmpList_; }
  void SetBmpList(TDIBmpList* Value);
  int NumDigits = 3;
  // The value shown blank.
  int NullValue = -1;

  void Loaded() override;

 protected:
  void ValueChanged() override { PaintNow(); }
  void SetPressed(bool Pressed) override;
  int GetRepeatInterval(bool First) override;
  void Paint() override;

 private:
  void PaintDigits(HDC DC, TCanvas& Target);

  TDIBmpList* BmpList_ = nullptr;
  TColorShades DigitShades_;
};

}  // namespace orv
