/*
 * Builds the blur dialog around a curve that belongs to the process and three wheels that belong
 * to the form. The embedded frame is bound to that curve in the constructor, and processing hands
 * the same curve to the blur, so nothing has to be copied back from the frame. Turning a wheel
 * first renews the stored length and then shows the hint. `Prepare` needs the launching editor to
 * be set already, as it uses it without a test.
 */
#include "editor/tools/blur_tool_win.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "editor/frame/data_folder.h"
#include "editor/tools/tool_controls_win.h"

namespace orv {
namespace {

constexpr int FormWidth = 269;
constexpr int FormHeight = 327;
constexpr int MainBoxHeight = 270;
constexpr int PanelLeft = 6, PanelWidth = 253;
constexpr int EnvTop = 6, EnvHeight = 152;
// Leaves a margin of 4 at the sides and below: 4 + 245 + 4 = 253 across, 17 + 131 + 4 = 152 down.
constexpr int FrameLeft = 4, FrameTop = 17, FrameWidth = PanelWidth - 8, FrameHeight = EnvHeight - 21;
constexpr int OptionsTop = 164, OptionsHeight = 96;
constexpr int WheelTop = 18;
constexpr int WheelLefts[] = {42, 110, 178};
constexpr int CheckLeft = 49, CheckTop = 72, CheckWidth = 160;
constexpr int OkLeft = (FormWidth - 56) / 2, OkTop = 292;
constexpr std::uint8_t MapOptionsCleared = 0x1F;
constexpr std::array<int, 7> DelayDetents = {-1500, -1000, -500, 0, 500, 1000, 1500};
constexpr int PercentDiv = 10;
// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "AmountWheel", .Tag = 0, .Min = 0, .Max = BlurAmountMax, .Default = 5000, .Hint = "|Blur amount", .Label = "Amount",
     .MoveSpeed = 320, .SlowMotionDiv = 10},
    {.Name = "DelayWheel", .Tag = 1, .Min = -BlurDelayRange, .Max = BlurDelayRange, .Default = 0, .Hint = "|Delay", .Label = "Delay",
     .Options = wwCentered, .MoveSpeed = 128, .Detents = DelayDetents},
    {.Name = "MixWheel", .Tag = 2, .Min = 0, .Max = BlurMixFull, .Default = BlurMixFull, .Hint = "|Mix", .Label = "Mix",
     .MoveSpeed = 16},
};
// clang-format on

std::unique_ptr<TMMap>& BlurMapHolder() {
  static std::unique_ptr<TMMap> map;
  return map;
}

}  // namespace

std::unique_ptr<TMMap> LoadShippedMap(std::string_view File) {
  auto map = std::make_unique<TMMap>();
  // Clearing 0x1F keeps only the upper three bits, mask 0xE0, of whatever the new map starts with.
  map->Options &= static_cast<std::uint8_t>(~MapOptionsCleared);
  map->Clear();
  // The name is appended with no separator in between, so the folder text has to end in one. With
  // no data folder the map stays as `Clear` left it.
  if (!DataFolder().empty()) map->SaveRestoreFile(DataFolder() + std::string(File), false);
  return map;
}

// Loads once, on the first call. Nothing replaces the map afterwards, so the reference given to a
// frame outlives each dialog, and a later dialog finds the curve as the last one left it.
TMMap& BlurMap() {
  std::unique_ptr<TMMap>& map = BlurMapHolder();
  if (!map) map = LoadShippedMap(BlurDefaultMapFile);
  return *map;
}

TMEBlurToolForm::TMEBlurToolForm()
    : TMEBaseModalForm("MEBlurToolForm", "Blur", FormWidth, FormHeight),
      Stored{&AmountWheel, &DelayWheel, &MixWheel, &UseOutsideBox} {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, OkTop);

  SetUpToolPanel(EnvPanel, MainBox, "Envelope", PanelLeft, EnvTop, PanelWidth, EnvHeight);
  EnvPanel.SetHint("|Click to load an envelope");
  EnvPanel.OnClick = [this](TObject&) {
    if (EnvEditor.OpenMenu) EnvEditor.OpenMenu->Click();
  };
  EnvEditor.SetParent(&EnvPanel);
  EnvEditor.SetBounds(FrameLeft, FrameTop, FrameWidth, FrameHeight);
  // The menus must exist before `SetUpDialogTexts` below, which skips the items it does not find.
  EnvEditor.BuildCommandMenus();
  EnvEditor.SetUpInDialog(BlurMap());
  EnvEditor.SetUpDialogTexts(true);

  SetUpToolPanel(OptionsPanel, MainBox, "Options", PanelLeft, OptionsTop, PanelWidth, OptionsHeight);
  TCircleWheel* wheels[] = {&AmountWheel, &DelayWheel, &MixWheel};
  for (std::size_t i = 0; i < std::size(wheels); ++i) {
    SetUpToolWheel(*wheels[i], WheelLabels[i], OptionsPanel, WheelSpecs[i], WheelLefts[i], WheelTop);
    TCircleWheel& wheel = *wheels[i];
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
  }
  SetUpToolCheckBox(UseOutsideBox, OptionsPanel, "UseOutsideBox", "Use data outside selection", false,
                    CheckLeft, CheckTop, CheckWidth);
  UpdateBlurLength();
}

void TMEBlurToolForm::Prepare() {
  EnvEditor.ForwardHintsTo(*Editor);
  const TWAVSample* sample = Editor->GetSample();
  int first = 0, last = 0;
  Editor->GetSelection(first, last);
  // The box is of use only if something lies outside the range: with 1000 frames, selecting 0..999
  // disables it and 0..998 enables it. No sample disables it too.
  UseOutsideBox.SetEnabled(sample && (first != 0 || last != sample->Length() - 1));
}

// The field hides the free function of the same name, hence the `orv::`.
void TMEBlurToolForm::UpdateBlurLength() { BlurLengthMs = orv::BlurLengthMs(AmountWheel.Value()); }

TBlurSettings TMEBlurToolForm::Settings() const {
  return TBlurSettings{.Amount = AmountWheel.Value(),
                       .Delay = DelayWheel.Value(),
                       .Mix = MixWheel.Value(),
                       .UseOutside = UseOutsideBox.Checked()};
}

std::string TMEBlurToolForm::WheelHint(const TCircleWheel& Wheel) const {
  char text[32];
  switch (Wheel.Tag()) {
    case 0:
      std::snprintf(text, sizeof text, "%.0fms", BlurLengthMs);
      break;
    case 1:
      // The wheel counts per mille, so 1500 shows as 150%. The division drops the fraction toward
      // zero: -15 shows as -1%.
      std::snprintf(text, sizeof text, "%d%%", Wheel.Value() / PercentDiv);
      break;
    default:
      // Rounds down, so 255 shows as 99% and only the full 256 as 100%.
      std::snprintf(text, sizeof text, "%d%%", Wheel.Value() * 100 / BlurMixFull);
  }
  return text;
}

void TMEBlurToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  // Must precede `WheelHint`, which prints the stored length for the amount wheel.
  UpdateBlurLength();
  if (Editor) Editor->DoShowHint(WheelHint(Wheel));
}

void TMEBlurToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  ApplyBlur(Sample, First, Last, Settings(), &BlurMap());
}

}  // namespace orv
