/*
 * Draws the caption bar, drags and maximizes the form from it, and carries out window commands for
 * its buttons. Four stored colours pass through `SetActive`, which copies the active or inactive
 * pair into the control's own colour and font, and `Paint` reads just those two. A drag starts
 * with `MouseDown`, which records the press point in file-level state, and goes on in `MouseMove`,
 * which measures from that point. The constructor and destructor keep a `TWPForm` owner's
 * `CaptionBar` pointer in step with the bar's lifetime.
 */
#include "ui/controls/caption_bar.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/saved_dc.h"
#include "platform/forms/system_colors.h"
#include "ui/base/window_utils.h"

namespace orv {

namespace {

// The press point in bar coordinates, and whether the press has become a drag.
TPoint DragPress;
bool DragMoving = false;

}  // namespace

// --- TNewCaption -----------------------------------------------------------------------------------

TNewCaption::TNewCaption(TForm& Owner)
    : Owner_(Owner),
      ActiveColor_(clActiveCaption),
      InactiveColor_(clInactiveCaption),
      TextActiveColor_(clCaptionText),
      TextInactiveColor_(clInactiveCaptionText) {
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetBounds(Left(), Top(), Width(), CaptionHeight);
  SetAlign(alTop);
  UpdateColors();
  SetFormCaptionVisible(Owner, false);
  SetCaption(Owner.Caption());
  if (auto* skinned = dynamic_cast<TWPForm*>(&Owner)) skinned->CaptionBar = this;
}

TNewCaption::~TNewCaption() {
  // The pointer is cleared only while it still names this bar. If a second bar has been created
  // for the same form, it has overwritten the pointer and must stay connected when this one goes.
  if (auto* skinned = dynamic_cast<TWPForm*>(&Owner_); skinned && skinned->CaptionBar == this)
    skinned->CaptionBar = nullptr;
}

void TNewCaption::SetActive(bool Active) {
  SetColor(Active ? ActiveColor_ : InactiveColor_);
  Font().SetColor(Active ? TextActiveColor_ : TextInactiveColor_);
}

// A form without a window handle counts as inactive, and the handle is tested before `Active` is
// asked.
void TNewCaption::UpdateColors() { SetActive(Owner_.HandleAllocated() && Owner_.Active()); }

void TNewCaption::SetActiveColor(TColor Value) {
  ActiveColor_ = Value;
  UpdateColors();
}

void TNewCaption::SetInactiveColor(TColor Value) {
  InactiveColor_ = Value;
  UpdateColors();
}

void TNewCaption::SetTextActiveColor(TColor Value) {
  TextActiveColor_ = Value;
  UpdateColors();
}

void TNewCaption::SetTextInactiveColor(TColor Value) {
  TextInactiveColor_ = Value;
  UpdateColors();
}

void TNewCaption::SetTextLeft(int Value) {
  if (Value == TextLeft_) return;
  TextLeft_ = Value;
  Invalidate();
}

void TNewCaption::TextChanged() {
  TQuickCustomControl::TextChanged();
  // This is the same strip in which `Paint` may place text, so the areas left of `TextLeft_` and
  // in the right gap are not redrawn for a new caption.
  if (Parent() && Parent()->Visible()) InvalidateArea(TRect{TextLeft_, 0, Width() - TextRightGap, Height()});
}

void TNewCaption::Paint() {
  if (Style == CS_Normal) {
    TCanvas& canvas = Canvas();
    HDC dc = canvas.Handle();
    const TColor face = ColorToRGB(Color());
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(face);
    const std::string caption = Caption();
    TRect r{TextLeft_, 0, Width() - TextRightGap, Height()};
    // Measuring overwrites the rectangle, so it works on a copy. A text wider than the strip is
    // then cut back to the strip's right edge and drawn with an ellipsis.
    TRect measured = r;
    canvas.DrawText(caption, measured, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    r.Right = std::min(measured.Right, r.Right);
    // Only the text's own cell moves down: the strip below it is filled with the rest.
    const int down = (Height() - measured.Bottom) >> 1;
    // With a bar 20 high and text 13 high, `down` is 3 and the text cell runs from 3 to 16.
    r.Top += down;
    r.Bottom = measured.Bottom + down;
    TRect text = r;
    canvas.DrawText(caption, text, DT_SINGLELINE | DT_END_ELLIPSIS);
    // Everything else of the clip area in the face colour.
    const TSavedDC saved(dc);
    // The text cell is already painted, so it is cut out of the clip region before the fill. Each
    // pixel is drawn once, which avoids flicker; filling first and drawing the text over it would
    // flash.
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    FillRectColor(dc, canvas.ClipRect(), face);
  }
  if (OnPaint) OnPaint(*this);
}

void TNewCaption::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  DragPress = TPoint{X, Y};
  DragMoving = false;
  TQuickCustomControl::MouseDown(Button, Shift, X, Y);
}

void TNewCaption::MouseMove(TShiftState Shift, int X, int Y) {
  // Any button sets the press point, so the left button is checked here. A maximized or minimized
  // form stays where it is.
  if (EasyMove && (Shift & ssLeft) && MouseCapture() && Owner_.WindowState() == wsNormal) {
    const int dx = X - DragPress.X, dy = Y - DragPress.Y;
    if (!DragMoving) {
      // The move that starts the drag does not move the form.
      DragMoving = std::abs(dx) >= CaptionDragThreshold || std::abs(dy) >= CaptionDragThreshold;
    } else if (dx != 0 || dy != 0) {
      // The bar travels with the form, so after the move the pointer is back at the press point in
      // bar coordinates and `DragPress` needs no update. Pressed at X 50, a move to 53 starts the
      // drag; the next, at 54, shifts the form by 4, and the pointer is at 50 again.
      Owner_.SetBounds(Owner_.Left() + dx, Owner_.Top() + dy, Owner_.Width(), Owner_.Height());
    }
  }
  TQuickCustomControl::MouseMove(Shift, X, Y);
}

void TNewCaption::DblClick() {
  if (auto* skinned = dynamic_cast<TCustomWPForm*>(&Owner_);
      skinned && (skinned->BorderIcons() & biMaximize)) {
    skinned->SetMaximized(!skinned->Maximized());
    // The second press may still be held. Without the capture, `MouseMove` cannot take it for a
    // drag of the form that was just restored.
    SetMouseCapture(false);
  }
  TQuickCustomControl::DblClick();
}

// --- TSysBtn ---------------------------------------------------------------------------------------

TSysBtn::TSysBtn(TForm& Owner) : Owner_(Owner) {
  StayDown = false;
  SetSysCommand(TSysCommand::scSystemMenu);
}

// Without `csDoubleClicks` the second press of a quick pair arrives as another plain click, so the
// other commands respond to both presses.
void TSysBtn::SetSysCommand(TSysCommand Value) {
  SysCommand_ = Value;
  if (Value == TSysCommand::scSystemMenu)
    SetControlStyle(ControlStyle() | csDoubleClicks);
  else
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

void TSysBtn::Click() {
  switch (SysCommand_) {
    case TSysCommand::scNone:
    case TSysCommand::scSystemMenu:
      break;
    case TSysCommand::scMinimize:
      if (Owner_.HandleAllocated()) {
        // Only a form whose owner window is the application's window reacts, and then the whole
        // application is minimized, not just the form.
        HWND owner = GetWindow(Owner_.Handle(), GW_OWNER);
        if (owner && owner == Application().Handle()) Application().Minimize();
      }
      break;
    case TSysCommand::scMaximize:
      if (auto* skinned = dynamic_cast<TCustomWPForm*>(&Owner_)) skinned->SetMaximized(!skinned->Maximized());
      break;
    case TSysCommand::scHelp:
      // Posted rather than sent, so help mode starts after this click has been dealt with.
      PostMessageW(Owner_.Handle(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
      break;
    case TSysCommand::scClose:
      Owner_.Close();
      break;
    case TSysCommand::scModalOk:
      Owner_.SetModalResult(mrOk);
      break;
  }
  TQuickBtn::Click();
}

void TSysBtn::DblClick() {
  TQuickBtn::DblClick();
  if (SysCommand_ == TSysCommand::scSystemMenu) Owner_.Close();
}

}  // namespace orv
