// The Tools menu and the commands that process the selected audio in one click, level the regions,
// take the noise threshold from the selection, slice the sample at its transients and move the
// selection to the neighbouring part or region. The signal work is the sample's; these handlers store
// the undo step, hold the update bracket and keep the selection and the view in step with the audio.
// User-interface thread only.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "audio/base/count_noun.h"
#include "audio/base/float_math.h"
#include "audio/base/progress.h"
#include "audio/engines/beat_detector.h"
#include "audio/sample/region_levels.h"
#include "editor/commands/menu_table.h"
#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

// The frames a one-click process works on, and the editor whose selection and time base follow it.
struct TProcessArgs {
  TMEnvEditor& Editor;
  TWAVSample& Sample;
  // First and Last both belong to the range: a whole sample of 1000 frames is 0 to 999.
  int First;
  int Last;
  // What GetSelection returned. GateNoise reads it to decide whether there is a selection end to
  // move.
  bool Selected;
};

using TProcessRun = void (*)(TProcessArgs& A);

// One row of the table that NormalizeMenuClick indexes by Tag. That handler does the checks, the
// undo step and the update bracket, so Run holds only the work on the audio.
struct TProcess {
  // Also the key that ProcessTag looks up: a change here must be made in ToolsRows too, and the
  // compiler rejects a row left with the old name.
  std::string_view UndoName;
  // Lets the handler turn away a sample without exactly two channels before an undo step is
  // stored.
  bool NeedsStereo;
  TProcessRun Run;
};

constexpr double FadeInRatio = 0.999999;
constexpr double FadeOutRatio = 0.9999;
constexpr int FadeMode = 1;
// The gate's own default for the shortest quiet stretch it treats.
constexpr int GateDefaultLength = -1;

void GateNoise(TProcessArgs& A, bool SliceUp, bool SidesOnly) {
  // The result is the last frame of the range as it stands after the gate, which may differ from
  // A.Last once noise is cut out. Adding 1 gives the end of the selection: a result of 799 puts it
  // at the time of frame 800.
  const int last = A.Sample.GateNoise(A.First, A.Last, A.Editor.GetNoiseThreshold(), GateDefaultLength,
                                      SliceUp, SidesOnly);
  // The selection still ends where the processed range now ends.
  if (A.Selected) A.Editor.SetSelection(A.Editor.GetSelStart(), A.Editor.FrameToTime(last + 1.0));
  A.Editor.SampleChanged();
}

// Keeps only the processed range and turns it into one channel, 0 for the left and 1 for the
// right. With frames 100 to 199 of 1000 selected, the sample ends up as those 100 frames in mono.
void ChannelToMono(TProcessArgs& A, int Channel) {
  // Cropping first moves the regions and the loop with the kept frames.
  if (A.First > 0 || A.Last < A.Sample.Length() - 1) {
    A.Sample.Crop(A.First, A.Last);
    // The selection's times belong to the uncropped sample, so it is cleared along with the crop.
    A.Editor.SetSelection(-1, -1);
  }
  // A.First and A.Last are out of date after a crop, so the range is taken afresh from the present
  // length.
  A.Sample.ChannelToMono(0, A.Sample.Length() - 1, Channel);
  A.Editor.SampleChanged();
}

// By the item's Tag.
constexpr std::array<TProcess, 15> Processes = {{
    {"center", false, [](TProcessArgs& A) { A.Sample.Center(A.First, A.Last); }},
    {"normalize", false, [](TProcessArgs& A) { A.Sample.Normalize(A.First, A.Last, 1.0f, false); }},
    {"reverse", false, [](TProcessArgs& A) { A.Sample.Reverse(A.First, A.Last); }},
    {"reverse polarity", false, [](TProcessArgs& A) { A.Sample.ReversePolarity(A.First, A.Last); }},
    {"swap channels", true, [](TProcessArgs& A) { A.Sample.SwapChannels(A.First, A.Last); }},
    {"gate noise", false, [](TProcessArgs& A) { GateNoise(A, false, false); }},
    {"trim all noise & slice up", false, [](TProcessArgs& A) { GateNoise(A, true, false); }},
    {"trim side noise", false, [](TProcessArgs& A) { GateNoise(A, false, true); }},
    {"fade in", false,
     [](TProcessArgs& A) { A.Sample.Fade(A.First, A.Last, 0.0f, 1.0f, FadeMode, FadeInRatio); }},
    {"fade out", false,
     [](TProcessArgs& A) { A.Sample.Fade(A.First, A.Last, 1.0f, 0.0f, FadeMode, FadeOutRatio); }},
    {"convert mono signal to mono format", true,
     [](TProcessArgs& A) {
       // Channels that differ leave the audio as it is; SampleChanged is called only after a real
       // conversion.
       if (!A.Sample.IsMonoSignal()) return;
       A.Sample.ConvertFormat(1, A.Sample.Format(), false, false);
       A.Editor.SampleChanged();
     }},
    {"declick in", false, [](TProcessArgs& A) { A.Sample.Declick(A.First, A.Last, false); }},
    {"declick out", false, [](TProcessArgs& A) { A.Sample.Declick(A.First, A.Last, true); }},
    {"left to mono", true, [](TProcessArgs& A) { ChannelToMono(A, 0); }},
    {"right to mono", true, [](TProcessArgs& A) { ChannelToMono(A, 1); }},
}};

// The Tag of a process's menu row: its place in Processes, found by its undo name, so that a row
// cannot start another process. A name that no process has does not compile.
consteval int ProcessTag(std::string_view UndoName) {
  // The first match wins, so undo names must be unique. "center" gives 0 and "right to mono" gives
  // 14.
  for (std::size_t i = 0; i < Processes.size(); ++i)
    if (Processes[i].UndoName == UndoName) return static_cast<int>(i);
  // A throw reached while the compiler evaluates the call makes it no constant expression, which
  // is what stops the build.
  throw "no process has this undo name";
}

// Auto-slicing sensitivities by Tag: dull, medium, sharp. Both onset factors become 2^s - 1.
constexpr std::array<float, 3> SliceSensitivities = {0.33f, 1.0f, 1.67f};

// Puts the threshold a tenth above the measured peak, so that the noise it was taken from lies
// below it.
constexpr float NoiseThresholdMargin = 1.1f;
// Keeps the threshold above zero when the selection is pure silence.
constexpr float NoiseThresholdFloor = 5.9604645e-8f;  // 2^-24
// Converted to frames at the sample's rate: 441 frames at 44100 Hz.
constexpr double RegionTailMs = 10.0;

bool HasFrames(const TWAVSample* Sample) { return Sample && Sample->Length() > 0; }

// The groups in the order of the menu: synthesis, the envelopes over the audio, the processes, and
// the launchers of the tool dialogs, whose handlers the tools' layer sets.
using E = TMEnvEditor;
// clang-format off
constexpr TMenuRow ToolsRows[] = {
    {.Caption = "-Synthesis"},
    {.Item = &E::WGenNoiseMenu, .Caption = "Generate noise", .Tag = 10, .Click = &E::WDelMenuClick},
    {.Caption = "-Envelope"},
    {.Item = &E::MixVolMapMenu, .Caption = "Mixdown envelope", .ShortCut = "Ctrl+E", .Click = &E::MixVolMapMenuClick},
    {.Item = &E::CancelVolMapMenu, .Caption = "Cancel envelope", .ShortCut = "Alt+E", .Click = &E::CancelVolMapMenuClick},
    {.Item = &E::VolMapAddPointsMenu, .Caption = "Add points at selection", .ShortCut = "P", .Click = &E::VolMapAddPointsMenuClick},
    {.Item = &E::VolMapAddPointsRMenu, .Caption = "Add points at regions", .Click = &E::VolMapAddPointsRMenuClick},
    {.Item = &E::VolMapFlipMenu, .Caption = "Flip vertically", .Click = &E::FlipMenuClick},
    {.Caption = "-Waveform"},
    {.Item = &E::RemoveDCMenu, .Caption = "Center", .Tag = ProcessTag("center"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::InvertMenu, .Caption = "Reverse polarity", .Tag = ProcessTag("reverse polarity"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::DeclickInMenu, .Caption = "Declick in", .Tag = ProcessTag("declick in"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::DeclickOutMenu, .Caption = "Declick out", .Tag = ProcessTag("declick out"), .Click = &E::NormalizeMenuClick},
    {.Caption = "-Amp"},
    {.Item = &E::NormalizeMenu, .Caption = "Normalize", .Tag = ProcessTag("normalize"), .ShortCut = "Ctrl+N", .Click = &E::NormalizeMenuClick, .Flags = mrDefault},
    {.Item = &E::FadeInMenu, .Caption = "Fade in", .Tag = ProcessTag("fade in"), .ShortCut = "Ctrl+F", .Click = &E::NormalizeMenuClick},
    {.Item = &E::FadeOutMenu, .Caption = "Fade out", .Tag = ProcessTag("fade out"), .ShortCut = "Alt+F", .Click = &E::NormalizeMenuClick},
    {.Caption = "-Time"},
    {.Item = &E::ReverseMenu, .Caption = "Reverse", .Tag = ProcessTag("reverse"), .ShortCut = "Alt+Left", .Click = &E::NormalizeMenuClick},
    {.Caption = "-Channels"},
    {.Item = &E::SwapChanMenu, .Caption = "Swap channels", .Tag = ProcessTag("swap channels"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::MonoIfMonoMenu, .Caption = "Convert mono signal to mono format", .Tag = ProcessTag("convert mono signal to mono format"), .Click = &E::NormalizeMenuClick,
     .Hint = "|Turn to mono format if both channels are equal"},
    {.Item = &E::LeftToMonoMenu, .Caption = "Convert left channel to mono", .Tag = ProcessTag("left to mono"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::RightToMonoMenu, .Caption = "Convert right channel to mono", .Tag = ProcessTag("right to mono"), .Click = &E::NormalizeMenuClick},
    {.Caption = "-Noise"},
    {.Item = &E::GateNoiseMenu, .Caption = "Gate noise", .Tag = ProcessTag("gate noise"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::GateNoiseSliceMenu, .Caption = "Trim all noise && slice up", .Tag = ProcessTag("trim all noise & slice up"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::TrimNoiseMenu, .Caption = "Trim side noise", .Tag = ProcessTag("trim side noise"), .Click = &E::NormalizeMenuClick},
    {.Item = &E::GetNoiseThresMenu, .Caption = "Acquire noise threshold", .ShortCut = "Alt+N", .Click = &E::GetNoiseThresMenuClick,
     .Hint = "|Get noise threshold from selection"},
    {.Caption = "-Regions"},
    {.Item = &E::AutoRoughMenu, .Caption = "&Dull auto-slicing", .Tag = 0, .Click = &E::AutoRoughMenuClick,
     .Hint = "Auto-slice with dull sensivity"},
    {.Item = &E::AutoMediumMenu, .Caption = "&Medium auto-slicing", .Tag = 1, .ShortCut = "Alt+S", .Click = &E::AutoRoughMenuClick,
     .Hint = "Auto-slice with medium sensivity"},
    {.Item = &E::AutoSharpMenu, .Caption = "&Sharp auto-slicing", .Tag = 2, .Click = &E::AutoRoughMenuClick,
     .Hint = "Auto-slice with sharp sensivity"},
    {.Item = &E::NormalizeRegionsMenu, .Caption = "Normalize regions", .Click = &E::NormalizeRegionsMenuClick},
    {.Caption = "-"},
    {.Item = &E::LoopToolMenu, .Caption = "Tune loop...", .ShortCut = "Ctrl+L"},
    {.Item = &E::BlurMenu, .Caption = "Blur", .ShortCut = "Ctrl+B"},
    {.Item = &E::AmpMenu, .Caption = "Amp", .ShortCut = "Alt+A"},
    {.Item = &E::StretchMenu, .Caption = "Time stretch / pitch shift", .Tag = 0, .ShortCut = "Alt+T"},
    {.Item = &E::ReverbMenu, .Caption = "Convolution reverb", .ShortCut = "Ctrl+R"},
    {.Item = &E::EqualizeMenu, .Caption = "Equalize", .ShortCut = "Ctrl+Q"},
    {.Item = &E::SpecMatchMenu, .Caption = "Spectrum matching", .ShortCut = "Ctrl+M", .Flags = mrHidden},
    {.Item = &E::RunScriptMenu, .Caption = "Run script", .ShortCut = "Ctrl+T"},
};
// clang-format on

}  // namespace

void TMEnvEditor::BuildToolsMenu(TMenuItem& Menu) {
  AddMenuRows(*this, Menu, ToolsRows);
  // The button is no menu item, so its handler is set here and not through the table.
  ViewNoiseBtn.OnClick = [this](TObject&) { ViewNoiseBtnClick(); };
}

// ---- One-click processes ------------------------------------------------------------------------

void TMEnvEditor::NormalizeMenuClick(TMenuItem& Sender) {
  const NativeInt tag = Sender.Tag();
  // The tag becomes an array index below, so any value outside 0 to 14 is refused first.
  if (!HasFrames(Sample) || tag < 0 || tag >= static_cast<NativeInt>(Processes.size())) return;
  const TProcess& process = Processes[static_cast<std::size_t>(tag)];
  if (process.NeedsStereo && Sample->NumChans() != 2) return;
  // Comes after the checks, so that a refused command leaves no undo step, and before any change,
  // so that a failed save leaves the audio untouched.
  if (!SaveAudioUndo(std::string(process.UndoName), 0)) return;
  TProcessArgs args{*this, *Sample, 0, 0, false};
  // The range is used whatever GetSelection returns; the result only fills Selected.
  args.Selected = GetSelection(args.First, args.Last);
  // Lives to the end of the function, so the selection and format changes made inside Run fall
  // within the bracket too.
  const TUpdateScope update(*this, true, MEUpdate_All, true);
  const WaitCursor wait;
  process.Run(args);
}

void TMEnvEditor::NormalizeRegionsMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!HasFrames(Sample) || Sample->Regions.empty()) return;
  if (!SaveAudioUndo("normalize regions", 0)) return;
  const int tail = Round(Sample->MsToFrames(RegionTailMs));
  // The gains are measured before the bracket opens and before any region is altered. Both calls
  // must get the same tail, so that the gains are applied with the setting they were worked out
  // for.
  const std::vector<float> gains = RegionLevelGains(*Sample, tail);
  const TUpdateScope update(*this, true, MEUpdate_All, true);
  ApplyRegionGains(*Sample, gains, tail);
}

void TMEnvEditor::GetNoiseThresMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!Sample) return;
  int first = 0, last = 0;
  GetSelection(first, last);
  // A peak of 0.02 gives a threshold of 0.022; a peak of 0 gives the floor.
  SetNoiseThreshold(std::max(Sample->GetPeak(first, last) * NoiseThresholdMargin, NoiseThresholdFloor));
  SetViewNoise(true);
}

void TMEnvEditor::ViewNoiseBtnClick() { SetViewNoise(ViewNoiseBtn.Down()); }

void TMEnvEditor::SetViewNoise(bool Show) {
  // Ends the call when nothing changes. ViewNoise is stored before SetDown below, so even a button
  // that answered SetDown with a click would stop here.
  if (Show == ViewNoise) return;
  ViewNoise = Show;
  EnvVisual.Invalidate();
  // Needed when the change comes from GetNoiseThresMenuClick and not from the button, which would
  // otherwise show the old state.
  ViewNoiseBtn.SetDown(Show);
}

// ---- Slicing ------------------------------------------------------------------------------------

void TMEnvEditor::AutoRoughMenuClick(TMenuItem& Sender) {
  const NativeInt tag = Sender.Tag();
  if (!HasFrames(Sample) || tag < 0 || tag >= static_cast<NativeInt>(SliceSensitivities.size())) return;
  if (!SaveAudioUndo("auto-slice", 0)) return;
  {
    TBeatDetector detector;
    const WaitCursor wait;
    // The sensitivities 0.33, 1.0 and 1.67 give factors of about 0.26, 1.0 and 2.18.
    const float factor = std::exp2(SliceSensitivities[static_cast<std::size_t>(tag)]) - 1.0f;
    detector.LowSensitivity = factor;
    detector.HighSensitivity = factor;
    ProgressCaption = "Slicing...";
    detector.Analyse(*Sample);
    detector.FindSlices();
    // Opened only once the slices are found, since AddMarkers is the step that writes to the
    // sample. The block closes the bracket before the hint and SampleChanged.
    const TUpdateScope update(*this, true, MEUpdate_Waveform, false);
    detector.AddMarkers(*Sample);
  }
  DoShowHint("Found " + CountNoun("slice", static_cast<int>(Sample->Regions.size())));
  SampleChanged();
  ViewRegions = true;
  SetViewPointsOn(true);
}

// ---- The selection ------------------------------------------------------------------------------

void TMEnvEditor::SelLeftMenuClick(TMenuItem& Sender) {
  // A SelEnd of -1 means that there is no selection, hence nothing to take a side of.
  if (!Sample || SelEnd == -1) return;
  if (!SaveUndo("select", ufSelection)) return;
  {
    const TUpdateScope update(*this, false, MEUpdate_Selection, false);
    // With 2 to 3 selected in a length of 10, Tag 0 selects 0 to 2 and any other tag 3 to 10.
    if (Sender.Tag() == 0) {
      SetSelection(0, SelStart);
    } else {
      SetSelection(SelEnd, TimeLength);
    }
  }
  ShowSelectionHint();
}

void TMEnvEditor::SelPrevRegionMenuClick(TMenuItem& Sender) {
  if (!Sample || Sample->Regions.empty()) return;
  const int count = static_cast<int>(Sample->Regions.size());
  const int step = Sender.Tag() < 0 ? -1 : 1;
  // Stays 0 when nothing is selected or the selection matches no region, so both directions then
  // start at the first entry.
  int index = 0;
  int first = 0, last = 0;
  if (GetSelection(first, last)) {
    std::string name;
    const int found = Sample->FindRegion(first, last, rkRegions, name);
    // Adding count keeps the left side of % from going negative. With 4 entries, a step back from
    // 0 gives (4 + 0 - 1) % 4 = 3, and a step forward from 3 gives 0.
    if (found != NoRegion) index = (count + found + step) % count;
  }
  const double start = FrameToTime(Sample->Regions[static_cast<std::size_t>(index)].Start);
  {
    const TUpdateScope update(*this, false, MEUpdate_Selection, false);
    // RegionEnd is the last frame inside the entry, so the selection ends one frame later: frames
    // 100 to 199 select the times of 100 to 200.
    SetSelection(start, FrameToTime(Sample->RegionEnd(index) + 1.0));
  }
  ShowSelectionHint();
  ScrollToTime(false, start);
}

// ---- The envelopes over the audio ---------------------------------------------------------------

void TMEnvEditor::MixVolMapMenuClick(TMenuItem& Sender) {
  (void)Sender;
  // Any state but 0 makes the click do nothing; cancelling below has the same condition.
  if (GetVolMapsState(AllVolMaps) == 0) MixdownVolMaps();
}

void TMEnvEditor::CancelVolMapMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (GetVolMapsState(AllVolMaps) == 0) CancelVolMaps();
}

void TMEnvEditor::VolMapAddPointsMenuClick(TMenuItem& Sender) {
  (void)Sender;
  VolMapAddPoints();
}

void TMEnvEditor::VolMapAddPointsRMenuClick(TMenuItem& Sender) {
  (void)Sender;
  // Without a sample or any regions there is no place to put points, and the click does nothing.
  if (Sample && !Sample->Regions.empty()) VolMapAddPointsAtRegions();
}

}  // namespace orv
