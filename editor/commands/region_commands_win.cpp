// Regions, markers and the loop: the sample menu's Regions submenu, the region menu that opens over an
// entry's edge, adding (and toggling) entries over the selection or the view, and naming them.
#include <string>

#include "audio/base/colors.h"
#include "audio/base/int_math.h"
#include "editor/commands/menu_table.h"
#include "ui/dialogs/name_edit.h"
#include "ui/menus/menu_window.h"

namespace orv {
namespace {

// Entry kinds: the Tags of the add items and the kinds `AddRegion` takes.
constexpr int EntryRegion = 0;
constexpr int EntryMarker = 1;
constexpr int EntryLoop = 2;

// What the region menu is tinted with, by the entry it acts on.
constexpr int RegionColorIndex = 10;
constexpr int LoopColorIndex = 11;
constexpr TColor MenuTintGrey = 0x808080;
constexpr int MenuTintWeight = 96;

constexpr TMEUpdate RenameUpdate = MEUpdate_Selection | MEUpdate_Region;
constexpr TMEUpdate RenameEndUpdate = MEUpdate_Format | MEUpdate_Selection | MEUpdate_Region;

// Whether Index names an entry of the sample: the loop when there is one, or a region or marker.
bool IsEntry(const TWAVSample* Sample, int Index) {
  if (!Sample) return false;
  if (Index == LoopIndex) return Sample->Loop.Start >= 0;
  return Index >= 0 && Index < static_cast<int>(Sample->Regions.size());
}

std::string EntryWord(const TWAVRegion& Entry) { return Entry.IsMarker() ? "Marker" : "Region"; }

}  // namespace

// ---- The Regions submenu ---------------------------------------------------------------------------

void TMEnvEditor::BuildRegionsMenu(TMenuItem& Menu) {
  using E = TMEnvEditor;
  static constexpr TMenuRow Rows[] = {
      {.Item = &E::AddRgnMenu,
       .Caption = "Add &region...",
       .Tag = EntryRegion,
       .ShortCut = "Alt+M",
       .Click = &E::AddRgnMenuClick,
       .Flags = mrDefault},
      {.Item = &E::AddMarkerMenu,
       .Caption = "Add &marker...",
       .Tag = EntryMarker,
       .ShortCut = "M",
       .Click = &E::AddRgnMenuClick},
      {.Item = &E::AddLoopMenu,
       .Caption = "Set &loop",
       .Tag = EntryLoop,
       .ShortCut = "Alt+L",
       .Click = &E::AddRgnMenuClick},
      {.Caption = "-"},
      {.Item = &E::DelRegionsMenu,
       .Caption = "&Delete",
       .ShortCut = "Shift+Ctrl+Del",
       .Click = &E::DelRegionsMenuClick},
      {.Item = &E::RenameRegionsMenu,
       .Caption = "&Rename all...",
       .ShortCut = "Ctrl+F2",
       .Click = &E::RenameRegionsMenuClick},
  };
  AddMenuRows(*this, Menu, Rows);
  Menu.OnClick = [this](TObject& Sender) { RegionsMenuClick(static_cast<TMenuItem&>(Sender)); };
}

void TMEnvEditor::RegionsMenuClick(TMenuItem&) {
  const bool selection = SelEnd != -1;
  for (TQuickMenuItem* item : {AddRgnMenu, AddMarkerMenu, AddLoopMenu})
    if (item) item->SetEnabled(selection);
}

void TMEnvEditor::AddRgnMenuClick(TMenuItem& Sender) {
  AddRegion(static_cast<int>(Sender.Tag()), true, false);
}

void TMEnvEditor::AddRegion(int EntryKind, bool AskName, bool Toggle) {
  if (!Sample || Sample->Length() < 1) return;
  if (!SaveUndo("add region", ufSampleInfo)) return;
  int first = 0;
  int last = 0;
  if (!GetSelection(first, last)) {
    // The view's end frame belongs to it.
    const int lastFrame = Sample->Length() - 1;
    first = Clamp(TimeToFrame(GetViewStart()), 0, lastFrame);
    last = Clamp(TimeToFrame(GetViewEnd()), 0, lastFrame);
  }
  // Indices change below; an entry under the mouse is found again by the next hit test.
  HoverRegion = NoRegion;

  if (Toggle) {
    const bool wantLoop = EntryKind == EntryLoop;
    for (int i = static_cast<int>(Sample->Regions.size()) - 1; i >= LoopIndex; --i) {
      if ((i == LoopIndex) != wantLoop) continue;
      const TWAVRegion& entry = Sample->GetRegion(i);
      if (entry.Start != first || (entry.End != MarkerEnd && entry.End != last)) continue;
      const int foundKind = i == LoopIndex ? EntryLoop : entry.IsMarker() ? EntryMarker : EntryRegion;
      {
        const TUpdateScope update(*this, false, MEUpdate_Region, true);
        Sample->DeleteRegion(i);
      }
      // The same kind was toggled off; another kind takes its place.
      if (foundKind == EntryKind) return;
      break;
    }
  }

  if (EntryKind == EntryLoop) {
    {
      const TUpdateScope update(*this, false, MEUpdate_Region, true);
      Sample->SetLoop(first, last);
    }
    ViewLoop = true;
  } else {
    const bool marker = EntryKind == EntryMarker;
    if (marker) last = MarkerEnd;
    std::string name;
    if (!AskName || EditName(NameEditCentred, NameEditCentred,
                             std::string("New ") + (marker ? "marker" : "region") + " name", name)) {
      const TUpdateScope update(*this, false, MEUpdate_Region, true);
      Sample->AddRegion(name, first, last);
    }
    ViewRegions = true;
  }
  SetViewPointsOn(true);
}

// Walks through the regions and markers, selecting and playing each while its name is asked.
void TMEnvEditor::RenameRegionsMenuClick(TMenuItem&) {
  if (!Sample) return;
  if (!SaveUndo("rename regions", ufSampleInfo)) return;
  SetViewRange(-1, -1);
  DoDispatch(MEDispatch_Loop, 0, 0);
  for (int i = 0; i < static_cast<int>(Sample->Regions.size()); ++i) {
    const TWAVRegion& entry = Sample->Regions[static_cast<std::size_t>(i)];
    {
      const TUpdateScope update(*this, false, RenameUpdate);
      SetSelection(FrameToTime(entry.Start), FrameToTime(static_cast<double>(Sample->RegionEnd(i)) + 1));
    }
    DoDispatch(MEDispatch_Play, 0, 1);
    std::string name = entry.Name;
    const std::string title = EntryWord(entry) + " #" + std::to_string(i + 1) + " name";
    if (!EditName(NameEditCentred, NameEditCentred, title, name)) break;
    // The dialog's loop may have let other edits run.
    if (i >= static_cast<int>(Sample->Regions.size())) break;
    Sample->Regions[static_cast<std::size_t>(i)].Name = name;
    InvalidateViews();
  }
  const TUpdateScope update(*this, false, RenameEndUpdate);
  SetSelection(-1, -1);
}

// ---- The region menu -------------------------------------------------------------------------------

void TMEnvEditor::BuildRegionMenu() {
  using E = TMEnvEditor;
  static constexpr TMenuRow Rows[] = {
      {.Item = &E::RgnSepMenu, .Caption = "-"},
      {.Item = &E::RgnDelMenu, .Caption = "Delete", .Click = &E::RgnDelMenuClick},
      {.Item = &E::RgnSetNameMenu, .Caption = "Rename...", .Tag = 0, .Click = &E::RgnSetNameMenuClick},
      {.Item = &E::RgnSetHintMenu, .Caption = "Set info...", .Tag = 1, .Click = &E::RgnSetNameMenuClick},
      {.Item = &E::RgnChangeMenu, .Caption = "Turn into marker", .Click = &E::RgnChangeMenuClick},
      {.Item = &E::LoopTypeMenu, .Caption = "Loop type"},
      {.Caption = "-"},
      {.Item = &E::RgnSelMenu, .Caption = "Select", .Click = &E::RgnSelMenuClick},
      {.Item = &E::RgnZoomMenu, .Caption = "Zoom on", .Click = &E::RgnZoomMenuClick},
  };
  static constexpr TMenuRow LoopTypes[] = {
      {.Item = &E::LoopNMenu, .Caption = "Normal", .Tag = 0, .Click = &E::LoopNMenuClick, .Flags = mrRadio},
      {.Item = &E::LoopPPMenu,
       .Caption = "Ping pong",
       .Tag = 1,
       .Click = &E::LoopNMenuClick,
       .Flags = mrRadio},
  };
  // The mouse code opens it over an entry's edge; it never pops up by itself.
  RegionMenu.SetAutoPopup(false);
  RegionMenu.SetAutoHotkeys(maManual);
  RegionMenu.SetAutoLineReduction(maManual);
  TMenuItem& root = RegionMenu.Items();
  root.SetAutoHotkeys(maManual);
  root.SetAutoLineReduction(maManual);
  AddMenuRows(*this, root, Rows);
  AddMenuRows(*this, *LoopTypeMenu, LoopTypes);
  RegionMenu.OnPopup = [this](TObject&) { RegionMenuPopup(); };
  RegionMenu.OnOpenWindow = [this](TObject&, TObject& Window) { RegionMenuOpenWindow(Window); };
}

void TMEnvEditor::RegionMenuPopup() {
  const bool valid = IsEntry(Sample, HoverRegion);
  const bool isLoop = HoverRegion == LoopIndex;
  // A titled line that names the entry.
  RgnSepMenu->SetCaption(valid ? "-" + Sample->RegionName(HoverRegion) : "-");
  RgnChangeMenu->SetVisible(valid && !isLoop);
  if (valid && !isLoop)
    RgnChangeMenu->SetCaption(Sample->GetRegion(HoverRegion).IsMarker() ? "Turn into region"
                                                                        : "Turn into marker");
  LoopTypeMenu->SetVisible(valid && isLoop);
  if (valid && isLoop) LoopTypeMenu->Items(Sample->PingPong ? 1 : 0).SetChecked(true);
}

// Every level takes the entry's colour.
void TMEnvEditor::RegionMenuOpenWindow(TObject& Window) {
  auto* window = dynamic_cast<TQuickPopupMenuWindow*>(&Window);
  if (!window) return;
  const TColor base = Colors[HoverRegion < 0 ? LoopColorIndex : RegionColorIndex];
  window->MenuProp.Colorize(BlendColors(base, MenuTintGrey, MenuTintWeight));
}

void TMEnvEditor::RgnDelMenuClick(TMenuItem&) {
  if (!IsEntry(Sample, HoverRegion)) return;
  if (!SaveUndo("delete " + Sample->RegionName(HoverRegion), ufSampleInfo)) return;
  // Deleting the loop changes what playback reads: it happens inside the bracket.
  const TUpdateScope update(*this, false, MEUpdate_Region, true);
  Sample->DeleteRegion(HoverRegion);
  HoverRegion = NoRegion;
}

void TMEnvEditor::RgnSetNameMenuClick(TMenuItem& Sender) {
  if (!IsEntry(Sample, HoverRegion)) return;
  if (!SaveUndo("rename " + Sample->RegionName(HoverRegion), ufSampleInfo)) return;
  const bool info = Sender.Tag() == 1;
  const int index = HoverRegion;
  const TWAVRegion& entry = Sample->GetRegion(index);
  const std::string title =
      (index == LoopIndex ? std::string("Loop") : EntryWord(entry) + " #" + std::to_string(index + 1)) +
      (info ? " info" : " name");
  std::string text = info ? entry.Info : entry.Name;
  // The dialog's loop may have let other edits run: the entry is looked up again.
  if (EditName(NameEditCentred, NameEditCentred, title, text) && IsEntry(Sample, index)) {
    TWAVRegion& edited = Sample->GetRegion(index);
    (info ? edited.Info : edited.Name) = text;
  }
  const TUpdateScope update(*this, false, MEUpdate_Region, true);
}

void TMEnvEditor::RgnChangeMenuClick(TMenuItem&) {
  if (!IsEntry(Sample, HoverRegion) || HoverRegion == LoopIndex) return;
  if (!SaveUndo("change " + Sample->RegionName(HoverRegion), ufSampleInfo)) return;
  const TUpdateScope update(*this, false, MEUpdate_Region, true);
  TWAVRegion& entry = Sample->GetRegion(HoverRegion);
  // A marker becomes the region up to the next later entry, or to the end.
  entry.End = entry.IsMarker() ? Sample->RegionEnd(HoverRegion) : MarkerEnd;
  Sample->SortRegions(HoverRegion);
}

void TMEnvEditor::LoopNMenuClick(TMenuItem& Sender) {
  if (!Sample) return;
  if (!SaveUndo("set loop type", ufSampleInfo)) return;
  const TUpdateScope update(*this, false, MEUpdate_Region);
  Sample->PingPong = Sender.Tag() == 1;
}

// For a marker the span reaches from it to the frame before the next entry.
void TMEnvEditor::RgnSelMenuClick(TMenuItem&) {
  if (!IsEntry(Sample, HoverRegion)) return;
  if (!SaveUndo("select " + Sample->RegionName(HoverRegion), ufSelection)) return;
  {
    const TUpdateScope update(*this, false, MEUpdate_Selection);
    SetSelection(FrameToTime(Sample->GetRegion(HoverRegion).Start),
                 FrameToTime(static_cast<double>(Sample->RegionEnd(HoverRegion)) + 1));
  }
  ShowSelectionHint();
}

void TMEnvEditor::RgnZoomMenuClick(TMenuItem&) {
  if (!IsEntry(Sample, HoverRegion)) return;
  SetViewRange(FrameToTime(Sample->GetRegion(HoverRegion).Start),
               FrameToTime(static_cast<double>(Sample->RegionEnd(HoverRegion)) + 1));
}

}  // namespace orv
