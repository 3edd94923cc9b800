// The caption bar that takes the place of a skinned form's system caption: it shows the form's
// caption in active or inactive colours, drags the form, and maximizes or restores it on a double
// click. `TSysBtn` is the small button on it that carries out one window command. User-interface
// thread only; the drag state is process-wide (one drag at a time).
#pragma once

#include <cstdint>

#include "platform/forms/form.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/quick_controls.h"
#include "ui/controls/wp_form.h"

namespace orv {

enum TNewCaptionStyle : std::uint8_t { CS_Normal, CS_OwnerDraw };

// Scoped: the keyboard's shortcuts already have a `scNone`, which these names would shadow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class TSysCommand : std::uint8_t {
  scNone,
  scSystemMenu,
  scMinimize,
  scMaximize,
  scHelp,
  scClose,
  scModalOk
};
#pragma GCC diagnostic pop

// The distance a press must travel on either axis before the form moves.
inline constexpr int CaptionDragThreshold = 2;
inline constexpr int CaptionHeight = 20;
inline constexpr int CaptionTextLeft = 20;

class TNewCaption : public TQuickCustomControl, public TWPFormCaption {
 public:
  // Takes the place of Owner's system caption; a `TWPForm` owner points its `CaptionBar` here.
  explicit TNewCaption(TForm& Owner);
  ~TNewCaption() override;

  TForm& OwnerForm() const { return Owner_; }
  TColor ActiveColor() const override { return ActiveColor_; }
  void SetActiveColor(TColor Value);
  TColor InactiveColor() const { return InactiveColor_; }
  void SetInactiveColor(TColor Value);
  TColor TextActiveColor() const { return TextActiveColor_; }
  void SetTextActiveColor(TColor Value);
  TColor TextInactiveColor() const { return TextInactiveColor_; }
  void SetTextInactiveColor(TColor Value);
  bool EasyMove = true;
  TNewCaptionStyle Style = CS_Normal;
  TNotifyEvent OnPaint;
  int TextLeft() const { return TextLeft_; }
  void SetTextLeft(int Value);
  // Room kept free at the right, for buttons.
  int TextRightGap = 0;

  // The face and text colours of an active or inactive form.
  void SetActive(bool Active);
  // Reapplies the colours for the form's current state.
  void UpdateColors();
  void FormActiveChanged(bool Active) override { SetActive(Active); }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void TextChanged() override;

 private:
  TForm& Owner_;
  TColor ActiveColor_;
  TColor InactiveColor_;
  TColor TextActiveColor_;
  TColor TextInactiveColor_;
  int TextLeft_ = CaptionTextLeft;
};

class TSysBtn : public TQuickBtn {
 public:
  // Owner is the form whose window command the button carries out.
  explicit TSysBtn(TForm& Owner);
  TSysCommand SysCommand() const { return SysCommand_; }
  // Double clicks count only for the system-menu button.
  void SetSysCommand(TSysCommand Value);
  void Click() override;

 protected:
  void DblClick() override;

 private:
  TForm& Owner_;
  TSysCommand SysCommand_ = TSysCommand::scNone;
};

}  // namespace orv
