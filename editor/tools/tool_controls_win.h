// The controls that the tool dialogs share, set up from rows of data: the tool wheels with their
// artwork and labels, captioned option panels, push buttons and check boxes. User-interface thread
// only.
#pragma once

#include <span>
#include <string_view>

#include "ui/controls/labels.h"
#include "ui/controls/panels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"

namespace orv {

// The size of a tool wheel (its mask) and the room of its label below it.
inline constexpr int ToolWheelWidth = 32;
inline constexpr int ToolWheelHeight = 28;
inline constexpr int ToolLabelHeight = 13;
// How far a check box's box lies inside the control, and its caption beyond the box.
inline constexpr int ToolCheckBoxInset = 4;

struct TToolWheelSpec {
  std::string_view Name;
  int Tag = 0;
  int Min = 0;
  int Max = 0;
  int Default = 0;
  std::string_view Hint;
  std::string_view Label;
  TWheelOptions Options = 0;
  int MoveSpeed = 32;
  int SlowMotionDiv = 1;
  std::span<const int> Detents;
};

// A wheel with the shared artwork at (X, Y) of Parent, at its default, and its label centred below it.
void SetUpToolWheel(TCircleWheel& Wheel, TQuickLabel& Label, TWinControl& Parent, const TToolWheelSpec& Spec,
                    int X, int Y);
// A captioned panel of the tool dialogs at these bounds of Parent.
void SetUpToolPanel(TQuickPanel& Panel, TWinControl& Parent, std::string_view Caption, int X, int Y,
                    int Width, int Height);
// A push button with the look of the dialogs' accept button, at these bounds of Parent.
void SetUpToolButton(TQuickBtn& Button, TWinControl& Parent, std::string_view Caption, int X, int Y,
                     int Width, int Height);
// A check box with the shared artwork and Caption just after it; Width leaves room for the caption.
void SetUpToolCheckBox(TQuickCheckBox& Box, TWinControl& Parent, std::string_view Name,
                       std::string_view Caption, bool Checked, int X, int Y, int Width);

}  // namespace orv
