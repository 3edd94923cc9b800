/*
 * Lays out five wheels and a check box from constant tables and turns their positions into the
 * settings of one matrix edit. A turned wheel refreshes the gain fields and, when an editor is
 * attached, sends its value text to the hint bar. Processing reads the controls afresh through
 * `Settings`, so the edit depends on where the wheels stand and not on the stored gains.
 */
#include "editor/tools/amp_tool_win.h"

#include "audio/dsp/value_texts.h"
#include "editor/tools/tool_controls_win.h"

namespace orv {
namespace {

constexpr int FormWidth = 164;
constexpr int FormHeight = 314;
constexpr int MainBoxHeight = 254;
constexpr int PanelLeft = 6, PanelTop = 6, PanelWidth = 148, PanelHeight = 238;
constexpr int ColumnLeft = 24, ColumnRight = 92, ColumnMiddle = 58;
constexpr int RowTop = 24, RowMiddle = 86, RowBottom = 148;
constexpr int CheckLeft = 10, CheckTop = 206, CheckWidth = 130;
constexpr int OkLeft = (FormWidth - 56) / 2, OkTop = 276;
constexpr int SlowMotion = 4;
constexpr int VolumeMoveSpeed = 64;
// In gain these stops are inverted unity, silence and unity: -256 gives -1, 0 gives 0, 256 gives
// 1.
constexpr std::array<int, 3> VolumeDetents = {-AmpUnit, 0, AmpUnit};
// The wheel's end at 512 is v = 2, a gain of (3^2 - 1) / 2 = 4.
constexpr int MaxVolume = 2 * AmpUnit;

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "SSWheel", .Tag = 0, .Min = -AmpUnit, .Max = AmpUnit, .Default = 0, .Hint = "|Stereo separation", .Label = "Sep",
     .Options = wwPause | wwCentered, .SlowMotionDiv = SlowMotion},
    {.Name = "PanWheel", .Tag = 1, .Min = -AmpUnit, .Max = AmpUnit, .Default = 0, .Hint = "|Panning", .Label = "Pan",
     .Options = wwPause | wwCentered, .SlowMotionDiv = SlowMotion},
    {.Name = "VolWheel", .Tag = 2, .Min = -MaxVolume, .Max = MaxVolume, .Default = AmpUnit, .Hint = "|Volume", .Label = "LR",
     .Options = wwCentered, .MoveSpeed = VolumeMoveSpeed, .SlowMotionDiv = SlowMotion, .Detents = VolumeDetents},
    {.Name = "LVolWheel", .Tag = 3, .Min = -MaxVolume, .Max = MaxVolume, .Default = AmpUnit, .Hint = "|Left channel volume", .Label = "L",
     .Options = wwCentered, .MoveSpeed = VolumeMoveSpeed, .SlowMotionDiv = SlowMotion, .Detents = VolumeDetents},
    {.Name = "RVolWheel", .Tag = 4, .Min = -MaxVolume, .Max = MaxVolume, .Default = AmpUnit, .Hint = "|Right channel volume", .Label = "R",
     .Options = wwCentered, .MoveSpeed = VolumeMoveSpeed, .SlowMotionDiv = SlowMotion, .Detents = VolumeDetents},
};
// clang-format on
constexpr TPoint WheelPlaces[] = {{ColumnLeft, RowTop},
                                  {ColumnRight, RowTop},
                                  {ColumnMiddle, RowMiddle},
                                  {ColumnLeft, RowBottom},
                                  {ColumnRight, RowBottom}};

}  // namespace

TMEAmpToolForm::TMEAmpToolForm()
    : TMEBaseModalForm("MEAmpToolForm", "Amp", FormWidth, FormHeight), Stored{&SSWheel,   &PanWheel,
                                                                              &VolWheel,  &LVolWheel,
                                                                              &RVolWheel, &CircPanBox} {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, OkTop);
  SetUpToolPanel(OptionsPanel, MainBox, "Options", PanelLeft, PanelTop, PanelWidth, PanelHeight);
  // The order here must match `WheelSpecs`, `WheelPlaces` and `WheelLabels`, which the loop reads
  // with the same index. A swap in one of them alone would give a wheel another's range, place or
  // label. The tag in the spec matters as well, since `WheelHint` picks its text by it.
  TCircleWheel* wheels[] = {&SSWheel, &PanWheel, &VolWheel, &LVolWheel, &RVolWheel};
  for (std::size_t i = 0; i < std::size(wheels); ++i) {
    SetUpToolWheel(*wheels[i], WheelLabels[i], OptionsPanel, WheelSpecs[i], WheelPlaces[i].X,
                   WheelPlaces[i].Y);
    TCircleWheel& wheel = *wheels[i];
    // The handler keeps a reference to the member wheel itself, not to the local array, so it
    // stays valid after the constructor has returned and for as long as the form lives.
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
  }
  SetUpToolCheckBox(CircPanBox, OptionsPanel, "CircPanBox", "Circular panning law", true, CheckLeft, CheckTop,
                    CheckWidth);
  // Comes after the loop because it reads the volume wheels that are set up there.
  ComputeGains();
}

void TMEAmpToolForm::ComputeGains() {
  VolumeGain = VolumeWheelGain(VolWheel.Value());
  LeftGain = VolumeWheelGain(LVolWheel.Value());
  RightGain = VolumeWheelGain(RVolWheel.Value());
}

TAmpSettings TMEAmpToolForm::Settings() const {
  return TAmpSettings{.Separation = SSWheel.Value(),
                      .Pan = PanWheel.Value(),
                      .Volume = VolWheel.Value(),
                      .LeftVolume = LVolWheel.Value(),
                      .RightVolume = RVolWheel.Value(),
                      .CircularPan = CircPanBox.Checked()};
}

// Separation and pan show their fraction of full travel, so pan 128 is passed on as 0.5. The
// volume wheels share the default case and show both the gain and the wheel position: at 512 the
// gain text is made from 4 but the percent text from 2, because the curve is not linear.
std::string TMEAmpToolForm::WheelHint(const TCircleWheel& Wheel) const {
  const double fraction = static_cast<double>(Wheel.Value()) / AmpUnit;
  switch (Wheel.Tag()) {
    case 0:
      return SeparationToText(fraction);
    case 1:
      return PanToText(fraction);
    default:
      // The key column of the hint bar, then the value.
      return "^^" + GainToText(VolumeWheelGain(Wheel.Value())) + "^" + PercentToText(fraction);
  }
}

// The editor is tested because a wheel can report a change while the form has none; the gains are
// refreshed either way.
void TMEAmpToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  ComputeGains();
  if (Editor) Editor->DoShowHint(WheelHint(Wheel));
}

void TMEAmpToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  ComputeGains();
  ApplyAmp(Sample, First, Last, Settings());
}

}  // namespace orv
