#include "editor/frame/env_editor.h"
#include "ui/menus/quick_menu.h"

namespace orv {

void TMEnvEditor::BuildRegionsMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::BuildViewMenu(TMenuItem& Menu) {
  // The frame made the display settings with its gradients; they belong to the view.
  MoveMenuItem(*DisSetMenu, Menu, Menu.Count());
}
void TMEnvEditor::BuildSnapMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::BuildSelectMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::BuildZoomMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::BuildRegionMenu() {}
void TMEnvEditor::WAVOptionsMenuPopup() {}
void TMEnvEditor::AddRegion(int EntryKind, bool AskName, bool Toggle) {
  (void)EntryKind;
  (void)AskName;
  (void)Toggle;
}

void TMEnvEditor::ScrollToTime(bool Center, double Time) {
  (void)Center;
  (void)Time;
}
void TMEnvEditor::FrameMouseWheel(TObject& Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                                  bool& Handled) {
  (void)Sender;
  (void)Shift;
  (void)WheelDelta;
  (void)MousePos;
  (void)Handled;
}

}  // namespace orv
