// The editor window's shortcut buttons, which fire the frame's most used commands through the items of
// its menu; the scrub drag of the scrub button and the logo; the drag-out of the sample; and the
// frame's menu shortcuts while the panel has the focus.
#include <algorithm>
#include <string>
#include <utility>

#include "plugin/editor_form.h"
#include "plugin/res_module.h"
#include "ui/base/mouse_capture.h"
#include "ui/base/window_utils.h"

namespace orv {
namespace {

// A shortcut button that clicks an item of the frame's menu with the left button and, when it names
// one, another with a press of the right button. An item that the menus do not have yet does nothing.
struct TItemShortcut {
  TAreaQuickBtn TSynthEditorForm::*Button;
  TQuickMenuItem* TMEnvEditor::*Left;
  TQuickMenuItem* TMEnvEditor::*Right;
};
constexpr TItemShortcut ItemShortcuts[] = {
    {&TSynthEditorForm::NormalizeBtn, &TMEnvEditor::NormalizeMenu, &TMEnvEditor::NormalizeRegionsMenu},
    {&TSynthEditorForm::TrimNoiseBtn, &TMEnvEditor::TrimNoiseMenu, &TMEnvEditor::GateNoiseMenu},
    {&TSynthEditorForm::FadeInBtn, &TMEnvEditor::FadeInMenu, &TMEnvEditor::DeclickInMenu},
    {&TSynthEditorForm::FadeOutBtn, &TMEnvEditor::FadeOutMenu, &TMEnvEditor::DeclickOutMenu},
    {&TSynthEditorForm::StretchBtn, &TMEnvEditor::StretchMenu, &TMEnvEditor::WSPasteMenu},
    {&TSynthEditorForm::ScriptBtn, &TMEnvEditor::RunScriptMenu, nullptr},
    {&TSynthEditorForm::ReverbBtn, &TMEnvEditor::ReverbMenu, nullptr},
    {&TSynthEditorForm::BlurBtn, &TMEnvEditor::BlurMenu, nullptr},
    {&TSynthEditorForm::EqualizeBtn, &TMEnvEditor::EqualizeMenu, nullptr},
    {&TSynthEditorForm::SliceUpBtn, &TMEnvEditor::AutoMediumMenu, nullptr},
    {&TSynthEditorForm::TuneLoopBtn, &TMEnvEditor::LoopToolMenu, nullptr},
    {&TSynthEditorForm::DragBtn, nullptr, &TMEnvEditor::WCopyMenu},
};

// The kinds of entry that `AddRegion` adds or, over an existing one, removes.
constexpr int AddRegionKind = 0;
constexpr int AddMarkerKind = 1;
constexpr int AddLoopKind = 2;

// The filters of the save dialog that the save button opens with.
constexpr int SaveAsWAVFilter = 1;
constexpr int SaveAsCompressedFilter = 2;

// The scrub drag: speed per pixel of travel to the right, and its limit either way.
constexpr double ScrubPerPixel = 0.025;
constexpr double ScrubSpeedLimit = 16;

// Where a dragged-out sample is written, under the host's folder.
constexpr const char* DragOutFolder = "Data\\Patches\\Sliced beats\\";

void ClickItem(TQuickMenuItem* Item) {
  if (Item) Item->Click();
}

// Takes the drop target off the panel however the drag-out ends.
class TDropDummyScope {
 public:
  TDropDummyScope(TDropDummy& Dummy, TWinControl& Panel) : Dummy_(Dummy) { Dummy_.Register(Panel); }
  TDropDummyScope(const TDropDummyScope&) = delete;
  TDropDummyScope& operator=(const TDropDummyScope&) = delete;
  ~TDropDummyScope() { Dummy_.Unregister(); }

 private:
  TDropDummy& Dummy_;
};

}  // namespace

void TSynthEditorForm::WireShortcutButtons() {
  for (const TItemShortcut& shortcut : ItemShortcuts) {
    TAreaQuickBtn& button = this->*shortcut.Button;
    if (shortcut.Left)
      button.OnClick = [this, item = shortcut.Left](TObject&) { ClickItem(WAVEditor.*item); };
    if (shortcut.Right)
      button.OnMouseDown = [this, item = shortcut.Right](TObject&, TMouseButton Button, TShiftState, int,
                                                         int) {
        if (Button == mbRight) ClickItem(WAVEditor.*item);
      };
  }

  UndoBtn.OnClick = [this](TObject&) { WAVEditor.Undo(); };
  // A click adds a marker at the cursor or removes the one there; the right button does so for a
  // region over the selection, and on the loop button for the loop.
  AddMarkerBtn.OnClick = [this](TObject&) { WAVEditor.AddRegion(AddMarkerKind, false, true); };
  AddMarkerBtn.OnMouseDown = [this](TObject&, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbRight) WAVEditor.AddRegion(AddRegionKind, false, true);
  };
  TuneLoopBtn.OnMouseDown = [this](TObject&, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbRight) WAVEditor.AddRegion(AddLoopKind, false, true);
  };
  // Plain WAV with a click, the compressed formats' chooser when the right button comes up.
  SaveAsBtn.OnClick = [this](TObject&) { WAVEditor.SaveSampleAs(SaveAsWAVFilter); };
  SaveAsBtn.OnMouseUp = [this](TObject&, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbRight) WAVEditor.SaveSampleAs(SaveAsCompressedFilter);
  };

  const TMouseEvent dragDown = DragBtn.OnMouseDown;
  DragBtn.OnMouseDown = [this, dragDown](TObject& Sender, TMouseButton Button, TShiftState Shift, int X,
                                         int Y) {
    DragBtnMouseDown(Button, X, Y);
    if (dragDown) dragDown(Sender, Button, Shift, X, Y);
  };
  DragBtn.OnMouseMove = [this](TObject&, TShiftState, int X, int Y) { DragBtnMouseMove(X, Y); };
  DragBtn.OnMouseUp = [this](TObject&, TMouseButton, TShiftState, int, int) { DragArmed = false; };

  // A press on the logo is a press on the scrub button at the same point.
  LogoBtn.OnMouseDown = [this](TObject&, TMouseButton Button, TShiftState Shift, int X, int Y) {
    PassMouseDown(LogoBtn, &ScrubBtn, Button, Shift, X, Y);
  };
  ScrubBtn.OnMouseDown = [this](TObject&, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ScrubBtnMouseDown(Button, Shift, X, Y);
  };
  ScrubBtn.OnMouseMove = [this](TObject&, TShiftState, int, int) { ScrubBtnMouseMove(); };
  ScrubBtn.OnMouseUp = [this](TObject&, TMouseButton Button, TShiftState, int, int) {
    ScrubBtnMouseUp(Button);
  };

  // The right button on the rate and name labels opens the sample's properties.
  for (TQuickLabel* label : {&SmpRateLabel, &NameLabel})
    label->OnMouseDown = [this](TObject&, TMouseButton Button, TShiftState, int, int) {
      if (Button == mbRight) WAVEditor.EditSampleProperties();
    };
  // The right button on the format and channel labels drops the format menu at the pointer, on the
  // selection label the selection menu.
  const std::pair<TQuickLabel*, TQuickMenuItem * TMEnvEditor::*> labelMenus[] = {
      {&FormatLabel, &TMEnvEditor::FormatMenu},
      {&NumChansLabel, &TMEnvEditor::FormatMenu},
      {&SelLabel, &TMEnvEditor::SelectMenu}};
  for (const auto& labelMenu : labelMenus) {
    TQuickLabel* const label = labelMenu.first;
    const auto menu = labelMenu.second;
    label->OnMouseDown = [this, label, menu](TObject&, TMouseButton Button, TShiftState, int X, int Y) {
      if (Button != mbRight || !(WAVEditor.*menu)) return;
      const TPoint at = label->ClientToScreen(TPoint{X, Y});
      WAVEditor.WAVOptionsMenu.PopupEx(at.X, at.Y, label, WAVEditor.*menu);
    };
  }
}

// ---- Scrubbing ----------------------------------------------------------------------------------------

void TSynthEditorForm::ScrubBtnMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbRight) {
    // The right button stops playback; the button must not stay pressed by it.
    PassMouseDown(ScrubBtn, nullptr, mbLeft, Shift, X, Y);
    PlayBtn.SetDownEx(false, true);
    return;
  }
  if (Button != mbLeft || ScrubSpeed != NoScrub) return;
  BeginMouseCapture(ScrubBtn.ClientToScreen(TPoint{X, Y}));
  // Playback starts paused at the view's left edge and follows the pointer from there.
  ScrubSpeed = 0;
  ScrubBtnMouseMove();
}

void TSynthEditorForm::ScrubBtnMouseMove() {
  if (ScrubSpeed == NoScrub) return;
  GetMouseDelta();
  // The delta is the last position minus this one: travel to the right speeds up.
  ScrubSpeed = std::clamp(ScrubSpeed - MouseDelta().X * ScrubPerPixel, -ScrubSpeedLimit, ScrubSpeedLimit);
  PlugIn.SetScrubSpeed(ScrubSpeed, true);
}

void TSynthEditorForm::ScrubBtnMouseUp(TMouseButton Button) {
  if (Button != mbLeft || ScrubSpeed == NoScrub) return;
  EndMouseCapture();
  ScrubSpeed = NoScrub;
  PlugIn.SetScrubSpeed(1.0, false);
  PlugIn.SendHint("");
}

// ---- Drag-out -----------------------------------------------------------------------------------------

void TSynthEditorForm::DragBtnMouseDown(TMouseButton Button, int X, int Y) {
  DragArmed = Button == mbLeft;
  if (DragArmed) SetDragOrigin(X, Y);
}

void TSynthEditorForm::DragBtnMouseMove(int X, int Y) {
  if (!DragArmed || !DragThresholdReached(DragBtn, X, Y)) return;
  DragArmed = false;
  // The drag runs a loop of its own that takes the release: the button is released first, and
  // nothing of ours takes the drop.
  PassMouseDown(DragBtn, nullptr, mbLeft, 0, X, Y);
  const TDropDummyScope dummy(SynthResModule().DropDummy, SynthPanel);
  // The host may have moved its folder since the object was made.
  const auto* folder =
      reinterpret_cast<const char*>(PlugIn.Host().Dispatcher(PlugIn.Tag, HD_GetHostFolder, 0, 0));
  WAVEditor.StartDragOut(std::string(folder ? folder : "") + DragOutFolder);
}

// ---- Menu shortcuts -----------------------------------------------------------------------------------

bool TSynthEditorForm::SynthPanelShortCut(WORD Key, TShiftState Shift) {
  return WAVEditor.HandleMenuShortCut(ShortCut(Key, Shift));
}

}  // namespace orv
