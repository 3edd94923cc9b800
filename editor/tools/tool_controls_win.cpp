/*
 * Gives the tool dialogs one look: each function takes a control its caller already owns, puts it
 * into a parent and sets its font, colours, artwork and bounds. The wheels are given pointers to
 * image lists of the shared resource module, so that module has to outlive them. Nothing is
 * allocated here and no event handler is attached; what a click or a turn does is left to the
 * dialog.
 */
#include "editor/tools/tool_controls_win.h"

#include <string>

#include "editor/tools/res_module_win.h"

namespace orv {
namespace {

constexpr TColor WheelArcColor = 0xF69B27;
constexpr TColor WheelPressedColor = 0xFFC870;
constexpr TColor LabelColor = 0xC9C3B8;
constexpr TColor CheckTextColor = 0xD9D5CE;
constexpr char LabelFont[] = "Arial";
constexpr int LabelFontHeight = -10;
// Added to the wheel's width and split over both sides, so that a caption wider than the wheel has
// room.
constexpr int LabelWidthExtra = 16;
constexpr int CheckBoxHeight = 16;
constexpr TColor ButtonFace = 0x7D786F;
constexpr TColor ButtonText = 0xE9E5DE;
constexpr int ButtonFontHeight = -9;
// Between the box and its caption, which follows the box whatever the control's width.
constexpr int CheckSpacing = ToolCheckBoxInset;

}  // namespace

void SetUpToolWheel(TCircleWheel& Wheel, TQuickLabel& Label, TWinControl& Parent, const TToolWheelSpec& Spec,
                    int X, int Y) {
  TMEResModule& res = MEResModule();
  Wheel.SetName(std::string(Spec.Name));
  Wheel.SetParent(&Parent);
  Wheel.SetTag(Spec.Tag);
  Wheel.SetMask(&res.ToolWheelMaskIL);
  Wheel.Back = &res.ToolWheelBackIL;
  Wheel.BmpList = &res.ToolWheelIL;
  // The artwork holds several frames side by side, so one frame's width is centred, not the whole
  // strip's: a frame 24 wide in the 32 of the wheel starts at (32 - 24) / 2 = 4.
  Wheel.BmpX = (ToolWheelWidth - res.ToolWheelIL.Glyph().FrameWidth()) / 2;
  Wheel.BmpY = (ToolWheelHeight - res.ToolWheelIL.Glyph().Height()) / 2;
  Wheel.SetBounds(X, Y, ToolWheelWidth, ToolWheelHeight);
  Wheel.CircleColor = WheelArcColor;
  Wheel.CirclePressedColor = WheelPressedColor;
  Wheel.Min = Spec.Min;
  Wheel.Max = Spec.Max;
  Wheel.SetOptions(Spec.Options);
  Wheel.MoveSpeed = Spec.MoveSpeed;
  Wheel.SetSlowMotionDiv(Spec.SlowMotionDiv);
  if (!Spec.Detents.empty()) Wheel.SetDetents(Spec.Detents);
  // The value goes in after the range, options and detents, so that it meets the wheel's final
  // limits. Restored settings may replace it later, while the default stays.
  Wheel.SetDefaultValue(Spec.Default);
  Wheel.SetValue(Spec.Default);
  Wheel.SetHint(std::string(Spec.Hint));
  Wheel.SetCursor(crHandPoint);

  Label.SetParent(&Parent);
  Label.SetParentFont(false);
  Label.Font().SetName(LabelFont);
  Label.Font().SetHeight(LabelFontHeight);
  Label.Font().SetColor(LabelColor);
  // Plain text: an engraved caption this small blurs.
  Label.SetOptions(loTransparent | loNoClicks);
  Label.SetAlignment(taCenter);
  // For a wheel at X = 20 the label starts at 12 and is 48 wide, so its middle is 36, the same as
  // the wheel's.
  Label.SetBounds(X - LabelWidthExtra / 2, Y + ToolWheelHeight, ToolWheelWidth + LabelWidthExtra,
                  ToolLabelHeight);
  Label.SetCaption(Spec.Label);
  Label.SetEnabled(false);
}

void SetUpToolPanel(TQuickPanel& Panel, TWinControl& Parent, std::string_view Caption, int X, int Y,
                    int Width, int Height) {
  Panel.SetParent(&Parent);
  Panel.SetParentColor(true);
  Panel.SetStyle(psDefault);
  Panel.SetBorderStyle(bsSingle);
  // Cut loose from the parent's font first, so that a later change there does not replace the one
  // set here.
  Panel.SetParentFont(false);
  Panel.Font().SetName(LabelFont);
  Panel.Font().SetHeight(LabelFontHeight);
  Panel.Font().SetStyle(fsBold);
  Panel.Font().SetColor(CheckTextColor);
  Panel.SetBounds(X, Y, Width, Height);
  Panel.SetCaption(Caption);
}

void SetUpToolButton(TQuickBtn& Button, TWinControl& Parent, std::string_view Caption, int X, int Y,
                     int Width, int Height) {
  Button.SetParent(&Parent);
  Button.SetBounds(X, Y, Width, Height);
  Button.SetColor(ButtonFace);
  Button.SetParentFont(false);
  Button.Font().SetName(LabelFont);
  Button.Font().SetHeight(ButtonFontHeight);
  Button.Font().SetStyle(fsBold);
  Button.Font().SetColor(ButtonText);
  Button.SetOptions(tbShowPressed | tbBorder);
  Button.SetStyle(FS_VekFlat2);
  // The button springs back after a click instead of latching.
  Button.StayDown = false;
  Button.SetCursor(crHandPoint);
  Button.SetCaption(Caption);
}

void SetUpToolCheckBox(TQuickCheckBox& Box, TWinControl& Parent, std::string_view Name,
                       std::string_view Caption, bool Checked, int X, int Y, int Width) {
  Box.SetName(std::string(Name));
  Box.SetParent(&Parent);
  // The caption first: a transparent button without one shrinks to its glyph.
  Box.SetCaption(Caption);
  Box.SetStyle(FS_Transparent);
  Box.SetOptions(tbHasDownGlyph | tbHasDisabledGlyph | tbTransparent);
  Box.SetGlyph(&MEResModule().CheckBoxIL.Glyph());
  Box.SetTextAlign(ttaBitmapRight);
  Box.SetSpacing(CheckSpacing);
  Box.SetParentFont(false);
  Box.Font().SetName(LabelFont);
  Box.Font().SetHeight(LabelFontHeight);
  Box.Font().SetColor(CheckTextColor);
  Box.SetBounds(X, Y, Width, CheckBoxHeight);
  Box.SetCursor(crHandPoint);
  Box.SetChecked(Checked);
}

}  // namespace orv
