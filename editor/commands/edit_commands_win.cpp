// The "Format" and "Edit" submenus of the sample menu and their commands: the sample's resolution and
// channels, the clipboard edits, silence, trimming, deletion and generated noise over the selection
// (or the whole sample), and the deletion of the regions in the selection. The undo items of "Edit"
// are handled in undo_menu_win.cpp.
//
// Every command checks its own precondition before it stores an undo item, since a shortcut or the
// window's buttons may reach it while the item's enabled state is stale.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "audio/base/float_math.h"
#include "audio/formats/wav_reader.h"
#include "editor/commands/menu_table.h"

namespace orv {
namespace {

// What an edit command needs before it may run at all.
enum class TEditNeeds : std::uint8_t {
  Nothing,    // insert silence: an empty sample gets a second of it
  Frames,     // the sample holds audio to act on
  Selection,  // trim keeps the selection; without one it would store a step that does nothing
  Loop,       // delete part after loop
  Clipboard,  // the pastes: wave audio on the clipboard
};

// The selection after an edit.
enum class TSelectionAfter : std::uint8_t { Kept, Cleared, Result };

using TEditRun = void (*)(TWAVSample& Sample, int& First, int& Last);

struct TEditCommand {
  const char* UndoName;  // nullptr: the command changes nothing and stores no undo step
  TEditNeeds Needs;
  // Without a selection the range lies behind the sample: the frames are added at its end.
  bool AppendsUnselected;
  TSelectionAfter Selection;
  // The view widens to show the result.
  bool ShowsResult;
  TEditRun Run;
};

enum : int { PasteInsert = 0, PasteReplace = 1, PasteMix = 2 };
constexpr double SilenceMs = 1000;

void Paste(TWAVSample& Sample, int& First, int& Last, int Mode) {
  Last = -1;
  Sample.PasteFromClipboard(First, Last, Mode);
}

// Indexed by the items' Tag.
constexpr std::array<TEditCommand, 11> EditCommands = {{
    {"cut", TEditNeeds::Frames, false, TSelectionAfter::Cleared, false,
     [](TWAVSample& s, int& first, int& last) { s.DeleteRange(first, last, true); }},
    {nullptr, TEditNeeds::Frames, false, TSelectionAfter::Kept, false,
     [](TWAVSample& s, int& first, int& last) { s.CopyToClipboard(first, last); }},
    {"paste insert", TEditNeeds::Clipboard, true, TSelectionAfter::Result, true,
     [](TWAVSample& s, int& first, int& last) { Paste(s, first, last, PasteInsert); }},
    {"paste replace", TEditNeeds::Clipboard, false, TSelectionAfter::Result, true,
     [](TWAVSample& s, int& first, int& last) { Paste(s, first, last, PasteReplace); }},
    {"paste mix", TEditNeeds::Clipboard, false, TSelectionAfter::Result, false,
     [](TWAVSample& s, int& first, int& last) { Paste(s, first, last, PasteMix); }},
    {"trim", TEditNeeds::Selection, false, TSelectionAfter::Cleared, false,
     [](TWAVSample& s, int& first, int& last) { s.Crop(first, last); }},
    {"insert silence", TEditNeeds::Nothing, true, TSelectionAfter::Kept, false,
     [](TWAVSample& s, int& first, int& last) {
       // Only an empty sample without a selection has no range: it gets one second.
       if (first > last) last = first + Round(s.MsToFrames(SilenceMs)) - 1;
       s.InsertSilence(first, last);
     }},
    {"delete part after loop", TEditNeeds::Loop, false, TSelectionAfter::Cleared, false,
     [](TWAVSample& s, int& first, int& last) {
       // Wide arithmetic: a loop end at the last possible frame has nothing after it.
       const std::int64_t after = std::int64_t{s.Loop.End} + 1;
       first = static_cast<int>(std::min<std::int64_t>(after, s.Length()));
       last = s.Length() - 1;
       s.DeleteRange(first, last, false);
     }},
    {"delete", TEditNeeds::Frames, false, TSelectionAfter::Cleared, false,
     [](TWAVSample& s, int& first, int& last) { s.DeleteRange(first, last, false); }},
    {"clear", TEditNeeds::Frames, false, TSelectionAfter::Kept, false,
     [](TWAVSample& s, int& first, int& last) { s.Silence(first, last); }},
    {"generate noise", TEditNeeds::Frames, false, TSelectionAfter::Kept, false,
     [](TWAVSample& s, int& first, int& last) {
       s.GenerateNoise(first, last, true);
       s.Normalize(first, last, 1.0f, false);
     }},
}};

constexpr TMEUpdate EditChanges = MEUpdate_Waveform | MEUpdate_Selection | MEUpdate_Region;
constexpr TMEUpdate FormatChanges = MEUpdate_Waveform | MEUpdate_Format;

bool HasLoop(const TWAVSample& Sample) { return Sample.Loop.Start >= 0 && !Sample.Loop.IsMarker(); }

}  // namespace

void TMEnvEditor::BuildFormatMenu(TMenuItem& Menu) {
  static constexpr TMenuRow Rows[] = {
      // The sample properties dialog sets its own handler.
      {.Item = &TMEnvEditor::WAVPropMenu,
       .Caption = "Edit properties...",
       .ShortCut = "F2",
       .Flags = mrDefault,
       .Hint = "|Rate, names, loop, key and tempo of the sample"},
      {.Caption = "-Resolution"},
      {.Item = &TMEnvEditor::WAV16IMenu,
       .Caption = "16Bit int",
       .Click = &TMEnvEditor::WAV16IMenuClick,
       .Flags = mrRadio | mrChecked,
       .Hint = "|Store the sample as 16-bit integers; louder float data is scaled down to fit",
       .GroupIndex = 2},
      {.Item = &TMEnvEditor::WAV32FMenu,
       .Caption = "32Bit float",
       .Click = &TMEnvEditor::WAV16IMenuClick,
       .Flags = mrRadio,
       .Hint = "|Store the sample as 32-bit floats",
       .GroupIndex = 2},
      {.Caption = "-Channels"},
      {.Item = &TMEnvEditor::WAVMonoMenu,
       .Caption = "Mono",
       .Click = &TMEnvEditor::WAV16IMenuClick,
       .Flags = mrRadio,
       .Hint = "|One channel: left and right are averaged",
       .GroupIndex = 3},
      {.Item = &TMEnvEditor::WAVStereoMenu,
       .Caption = "Stereo",
       .Click = &TMEnvEditor::WAV16IMenuClick,
       .Flags = mrRadio | mrChecked,
       .Hint = "|Two channels: a mono sample plays on both",
       .GroupIndex = 3},
  };
  AddMenuRows(*this, Menu, Rows);
  Menu.OnClick = [this](TObject&) { UpdateEditMenus(); };
}

void TMEnvEditor::BuildEditMenu(TMenuItem& Menu) {
  static constexpr TMenuRow Rows[] = {
      {.Item = &TMEnvEditor::UndoMenu,
       .Caption = "Undo",
       .ShortCut = "Ctrl+Z",
       .Click = &TMEnvEditor::UndoMenuClick,
       .Hint = "|Undo the last step, or redo the step just undone"},
      {.Item = &TMEnvEditor::UndoBackMenu,
       .Caption = "Undo backwards",
       .ShortCut = "Ctrl+Alt+Z",
       .Click = &TMEnvEditor::UndoBackMenuClick,
       .Flags = mrHidden,
       .Hint = "|One more step back in the history"},
      {.Item = &TMEnvEditor::UndoHistMenu,
       .Caption = "Undo history",
       .Click = &TMEnvEditor::UndoHistMenuClick,
       .Hint = "|Go back or forth to any step"},
      {.Item = &TMEnvEditor::NoAudioUndoMenu,
       .Caption = "Disable undo for large samples",
       .Click = &TMEnvEditor::NoAudioUndoMenuClick,
       .Flags = mrAutoCheck,
       .Hint = "|Edits of more than 1 MB of audio start the history over instead of keeping a copy"},
      {.Caption = "-"},
      {.Item = &TMEnvEditor::WCutMenu,
       .Caption = "Cu&t",
       .Tag = 0,
       .ShortCut = "Ctrl+X",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Flags = mrDefault,
       .Hint = "|Move the selection (or the whole sample) to the clipboard"},
      {.Item = &TMEnvEditor::WCopyMenu,
       .Caption = "&Copy",
       .Tag = 1,
       .ShortCut = "Ctrl+C",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Copy the selection (or the whole sample) to the clipboard"},
      {.Item = &TMEnvEditor::WPasteMenu,
       .Caption = "&Paste insert",
       .Tag = 2,
       .ShortCut = "Ctrl+V",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Insert the clipboard's audio at the selection (or at the end)"},
      {.Item = &TMEnvEditor::WRPasteMenu,
       .Caption = "&Paste replace",
       .Tag = 3,
       .ShortCut = "Alt+V",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Overwrite from the selection's start (or the sample's) with the clipboard's audio"},
      {.Item = &TMEnvEditor::WMPasteMenu,
       .Caption = "&Paste mix",
       .Tag = 4,
       .ShortCut = "Shift+V",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Mix the clipboard's audio in from the selection's start (or the sample's)"},
      // The stretch tool sets its own handler.
      {.Item = &TMEnvEditor::WSPasteMenu,
       .Caption = "&Paste stretch",
       .Tag = 1,
       .ShortCut = "Ctrl+Alt+V",
       .Hint = "|Stretch or pitch the clipboard's audio, then paste it"},
      {.Caption = "-"},
      {.Item = &TMEnvEditor::WTrimMenu,
       .Caption = "T&rim",
       .Tag = 5,
       .ShortCut = "Ctrl+Del",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Keep only the selection"},
      {.Item = &TMEnvEditor::WSilenceMenu,
       .Caption = "&Insert silence",
       .Tag = 6,
       .ShortCut = "Ins",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Insert as much silence as the selection holds before it (or as the sample holds at "
               "its end)"},
      {.Item = &TMEnvEditor::DelAfterLoopMenu,
       .Caption = "Delete part after &loop",
       .Tag = 7,
       .ShortCut = "Alt+Del",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Delete everything after the loop's end"},
      {.Item = &TMEnvEditor::WDelMenu,
       .Caption = "&Delete",
       .Tag = 8,
       .ShortCut = "Del",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Delete the selection (or the whole sample)"},
      {.Item = &TMEnvEditor::WClearMenu,
       .Caption = "Cl&ear",
       .Tag = 9,
       .ShortCut = "Shift+Del",
       .Click = &TMEnvEditor::WDelMenuClick,
       .Hint = "|Silence the selection (or the whole sample), keeping its length"},
  };
  AddMenuRows(*this, Menu, Rows);
  Menu.OnClick = [this](TObject&) { UpdateEditMenus(); };
  UpdateEditMenus();
}

void TMEnvEditor::UpdateEditMenus() {
  UpdateUndoMenu();
  if (!Sample) return;
  (Sample->Format() == sfFloat32 ? WAV32FMenu : WAV16IMenu)->SetChecked(true);
  (Sample->NumChans() == 1 ? WAVMonoMenu : WAVStereoMenu)->SetChecked(true);
  const bool clipboard = ClipboardHasWAV();
  for (TQuickMenuItem* paste : {WPasteMenu, WRPasteMenu, WMPasteMenu, WSPasteMenu})
    paste->SetEnabled(clipboard);
  WTrimMenu->SetEnabled(SelEnd != -1);
  DelAfterLoopMenu->SetEnabled(HasLoop(*Sample));
}

void TMEnvEditor::WDelMenuClick(TMenuItem& Sender) {
  const int tag = static_cast<int>(Sender.Tag());
  if (!Sample || tag < 0 || tag >= static_cast<int>(EditCommands.size())) return;
  const TEditCommand& command = EditCommands[static_cast<std::size_t>(tag)];
  int first = 0;
  int last = 0;
  bool selected = GetSelection(first, last);
  const bool runs = [&] {
    switch (command.Needs) {
      case TEditNeeds::Nothing:
        return true;
      case TEditNeeds::Frames:
        return Sample->Length() > 0;
      case TEditNeeds::Selection:
        return selected;
      case TEditNeeds::Loop:
        return HasLoop(*Sample);
      case TEditNeeds::Clipboard:
        return ClipboardHasWAV();
    }
    return false;
  }();
  if (!runs) return;
  if (!command.UndoName) {
    command.Run(*Sample, first, last);
    return;
  }
  if (!SaveAudioUndo(command.UndoName, 0)) return;
  // Storing the step stops recording first, which may still add the last recorded audio.
  selected = GetSelection(first, last);
  if (!selected && command.AppendsUnselected) {
    // The range behind the sample, as long as the sample.
    const int length = Sample->Length();
    first = length;
    last = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{2} * length - 1, std::numeric_limits<int>::max()));
  }
  {
    TUpdateScope update(*this, true, EditChanges);
    command.Run(*Sample, first, last);
    switch (command.Selection) {
      case TSelectionAfter::Kept:
        break;
      case TSelectionAfter::Cleared:
        SetSelection(-1, -1);
        break;
      case TSelectionAfter::Result:
        SetSelection(FrameToTime(first), FrameToTime(static_cast<double>(last) + 1));
        DoShowHint("");
        break;
    }
    SampleChanged();
    update.End();
  }
  if (command.ShowsResult && SelEnd != -1)
    SetViewRange(std::min(GetViewStart(), SelStart), std::max(GetViewEnd(), SelEnd));
}

void TMEnvEditor::WAV16IMenuClick(TMenuItem& Sender) {
  if (!Sample) return;
  const bool stereo = &Sender == WAVStereoMenu || (&Sender != WAVMonoMenu && Sample->NumChans() == 2);
  const bool int16 = &Sender == WAV16IMenu || (&Sender != WAV32FMenu && Sample->Format() == sfInt16);
  if (!SaveAudioUndo("change format", 0)) return;
  {
    const TUpdateScope update(*this, true, FormatChanges);
    // Either way, not only upwards; float data too loud for 16 bits is scaled down, not clipped.
    Sample->ConvertFormat(stereo ? 2 : 1, int16 ? sfInt16 : sfFloat32, false, true);
    SampleChanged();
  }
  Sender.SetChecked(true);
}

void TMEnvEditor::DelRegionsMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!Sample || (Sample->Loop.Start < 0 && Sample->Regions.empty())) return;
  if (!SaveUndo("delete regions", ufSampleInfo)) return;
  int first = 0;
  int last = 0;
  GetSelection(first, last);
  {
    // Playback reads the loop: it changes under the owner's lock like any other edit.
    const TUpdateScope update(*this, false, MEUpdate_Region, true);
    Sample->DeleteRegionsInRange(first, last, rkAll);
  }
  SetViewPointsOn(true);
  InvalidateViews();
}

}  // namespace orv
