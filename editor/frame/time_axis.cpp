#include <algorithm>
#include <cmath>

#include "audio/base/float_math.h"
#include "editor/frame/env_editor_core.h"

namespace orv {
namespace {

constexpr double PlainUnitsPerMs = 0.002;  // two view-time units a second
constexpr double MsPerPlainUnit = 500;
constexpr double MinTempoBasedBPM = 10.0;
constexpr double MaxTempoBasedBPM = 960.0;
constexpr double PlainBeatStep = 2.0;  // one second
constexpr int PlainDefaultDivisions = 10;
constexpr int MinGridPixels = 12;
// A coarser grid doubles its step until its lines are far enough apart; past this multiplier the
// axis is taken to have no room at all and keeps its finest step.
constexpr int MaxGridMultiplier = 1 << 30;
constexpr double TimeAxisStep = 0.0625;
constexpr int TimeAxisBeatDiv = 4;

// The frequency axis of the natural view: 40 Hz at the bottom to 20000 Hz at the top, logarithmic.
constexpr double NatViewBase = 17.0;
constexpr double NatViewSpanHz = 19960.0;
constexpr double NatViewLowHz = 40.0;
constexpr double NatViewSpanDivisor = 16.0;

}  // namespace

// ---- Coordinates -------------------------------------------------------------------------------------

double TMEnvEditorCore::XToTime(int X) const { return X * TimePerPixel + ViewOrigin; }

// Both terms are rounded on their own, so that scrolling by whole pixels moves every drawn time by the
// same number of pixels.
int TMEnvEditorCore::TimeToX(double Time) const {
  return Round(Time * PixelsPerTime) - Round(ViewOrigin * PixelsPerTime);
}

int TMEnvEditorCore::TimeToPixels(double Time) const { return Round(Time * PixelsPerTime); }

int TMEnvEditorCore::TimeToScrollerX(double Time) const {
  const TScrollerState scroller = ScrollerState();
  const double span = scroller.MoveMax - scroller.MoveMin;
  if (span <= 0) return 0;
  return Round((Time - scroller.MoveMin) * FrameWidth() / span);
}

int TMEnvEditorCore::TimeToFrame(double Time) const {
  if (!Sample) return 0;
  if (TempoBased) return Round(Sample->BeatsToFrames(Time));
  return Round(Sample->MsToFrames(Time * MsPerPlainUnit));
}

double TMEnvEditorCore::FrameToTime(double Frame) const {
  if (!Sample) return 0;
  if (TempoBased) return Sample->FramesToBeats(Frame);
  return Sample->FramesToMs(Frame) * PlainUnitsPerMs;
}

double TMEnvEditorCore::YToValue(int Y) const {
  const int h = ViewHeight() - 1;
  if (h <= 0) return 0;
  return static_cast<double>(std::clamp(h - Y, 0, h)) / h;
}

int TMEnvEditorCore::ValueToY(double Value) const { return Round((1 - Value) * (ViewHeight() - 1)); }

double TMEnvEditorCore::GetAxisStep(int Axis) const { return Axes[static_cast<std::size_t>(Axis)].Step; }

double TMEnvEditorCore::RowToFreq(double Pos) const {
  if (!SpecNatView || !Sample || Sample->SampleRate() <= 0) return Pos;
  const double k = 2.0 / Sample->SampleRate();
  const auto curve = static_cast<float>(std::exp(std::log(NatViewBase) * Pos) - 1);
  return curve * (NatViewSpanHz * k / NatViewSpanDivisor) + NatViewLowHz * k;
}

// ---- Time base and grid ------------------------------------------------------------------------------

void TMEnvEditorCore::UpdateTimeBase() {
  if (Sample) {
    TempoBased = Sample->TempoSync && Sample->Tempo >= MinTempoBasedBPM && Sample->Tempo <= MaxTempoBasedBPM;
    TimeLength = FrameToTime(SampleFrames());
    const double oneFrame = FrameToTime(1.0);
    FramesPerPixel = oneFrame > 0 ? TimePerPixel / oneFrame : 0;
    if (!VolMaps.empty()) {
      // The playback reads the maps: their new range is set inside the bracket.
      const TUpdateScope update(*this, true);
      const bool pristine = GetVolMapsState(AllVolMaps) == 2;
      for (const auto& map : VolMaps) {
        map->MaxTime = TimeLength;
        if (!pristine) continue;
        map->Clear();
        map->Changed();
      }
    }
  } else if (Envelope) {
    Bipolar = Envelope->Bipolar;
    TempoBased = (Envelope->Sync & SyncTempoBased) != 0;
    TimeLength = Envelope->MaxTime;
  }
}

void TMEnvEditorCore::UpdateTimeGrid() {
  UpdateTimeBase();
  TMEAxis& axis = Axes[TimeAxis];
  if (axis.Kind == AxisKindTime) {
    if (TempoBased) {
      // A bar counts whole beats; steps past its last whole beat do not lengthen it.
      const int beatsPerBar = StepsPerBar / StepsPerBeat;
      axis.BarStep = beatsPerBar;
      axis.BeatStep = 1.0;
      axis.DefaultStep = 1.0 / StepsPerBeat;
    } else {
      axis.BarStep = 0;
      axis.BeatStep = PlainBeatStep;
      axis.DefaultStep = PlainBeatStep / PlainDefaultDivisions;
    }
    UpdateGridSteps();
  }
  InvalidateViews();
}

// A signature without steps in a beat, or with negative counts, describes no grid: it is ignored.
void TMEnvEditorCore::SetTimeSignature(int StepsPerBar_, int StepsPerBeat_, int TicksPerBeat_) {
  if (StepsPerBeat_ < 1 || StepsPerBar_ < 0 || TicksPerBeat_ < 0) return;
  StepsPerBar = StepsPerBar_;
  StepsPerBeat = StepsPerBeat_;
  TicksPerBeat = TicksPerBeat_;
  UpdateTimeGrid();
}

bool TMEnvEditorCore::SetAxis(int Axis, int Kind_, int Format, double Step, int BeatDiv, bool Active) {
  TMEAxis& axis = Axes[static_cast<std::size_t>(Axis)];
  axis.Kind = Kind_;
  axis.Format = Format;
  axis.Active = Active || Kind_ == AxisKindTime;
  axis.Step = Step;
  axis.DefaultStep = Step;
  axis.BeatDiv = BeatDiv;
  axis.BarDiv = 0;
  axis.BeatStep = BeatDiv * Step;
  axis.BarStep = 0;
  axis.Snap = Step > 0;
  return axis.Snap;
}

void TMEnvEditorCore::SetTimeAxis() {
  SetAxis(TimeAxis, AxisKindTime, ViewTimeS ? vfFrame : vfTime, TimeAxisStep, TimeAxisBeatDiv, false);
}

// The finest step whose grid lines lie at least 12 pixels apart and that fits the beats and bars.
void TMEnvEditorCore::UpdateGridSteps() {
  for (int index = 0; index < 2; ++index) {
    TMEAxis& axis = Axes[static_cast<std::size_t>(index)];
    if (!axis.Active) continue;
    axis.Step = axis.DefaultStep;
    // The divisions follow the step that was taken, also the 1.0 of an axis without a finest step.
    const auto divide = [&axis] {
      axis.BeatDiv = std::max(Round(axis.BeatStep / axis.Step), 1);
      axis.BarDiv = axis.BarStep == 0 ? 0 : std::max(Round(axis.BarStep / axis.Step), 1);
    };
    if (axis.Step == 0) {
      axis.Step = 1.0;
      divide();
      continue;
    }
    axis.BeatDiv = Round(axis.BeatStep / axis.Step);
    axis.BarDiv = Round(axis.BarStep / axis.Step);
    const int most = std::max(axis.BeatDiv, axis.BarDiv);
    const int beats = std::max(axis.BeatDiv, 1);
    const int bars = std::max(axis.BarDiv, 1);
    const double step = axis.Step;
    // An axis with no pixels to show (a view of no height or width) takes its finest step.
    const bool room =
        index == TimeAxis ? std::isfinite(PixelsPerTime) && PixelsPerTime > 0 : ViewHeight() > 1;
    auto usable = [&](int m) {
      if (m <= 0) return false;
      if (!(beats % m == 0 || m % beats == 0) || !(bars % m == 0 || m % bars == 0)) return false;
      if (!room) return true;
      const int pixels = index == TimeAxis ? TimeToPixels(m * step) : ValueToY(1 - m * step);
      return pixels >= MinGridPixels;
    };
    int multiplier = 0;
    if (most > 0) {
      if (usable(most)) {
        multiplier = most;
        for (int m = 1; m < most; ++m)
          if (usable(m)) {
            multiplier = m;
            break;
          }
      } else {
        multiplier = most;
        while (!usable(multiplier) && multiplier <= MaxGridMultiplier / 2) multiplier *= 2;
      }
    }
    axis.Step = multiplier * step;
    if (axis.Step == 0) axis.Step = 1.0;
    divide();
  }
}

}  // namespace orv
