// Playback of the edited sample into the mix, scrubbing, metering and the idle tick's play cursor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "audio/base/colors.h"
#include "audio/base/float_math.h"
#include "audio/dsp/kernels.h"
#include "audio/dsp/mix_rate.h"
#include "editor/frame/vol_map.h"
#include "plugin/decimal_text.h"
#include "plugin/mix_lock_scope.h"
#include "plugin/test_plug.h"

namespace orv {
namespace {

// Stereo samples are interleaved, so 100 frames fill 200 floats.
constexpr int FrameFloats = 2;
// Envelope values 0..1 are doubled into pan, volume and separation.
constexpr double EnvScale = 2.0;

// The play cursor: its colour far from speed 1 and at it, and how fast the first takes over.
constexpr TColor CursorFarColor = 0xA8A8A8;
constexpr TColor CursorNormalColor = 0xD05010;
constexpr double CursorColorWeight = 64;
constexpr int CursorMaxWeight = 256;
// Its brightness: the level law, and how level becomes brightness.
constexpr double LevelBase = 51;
constexpr double LevelScale = 0.02;
constexpr double BrightOffset = 0.9;
constexpr double BrightScale = 128;
constexpr int BrightFloor = -255;
// Subtracted from the shown level once per idle tick, so a stopped cursor fades faster than a
// playing one.
constexpr float LevelFallStopped = 0.0675f;
constexpr float LevelFallPlaying = 0.045f;
constexpr float LevelFloor = -10;
// Above this many pixels per second autoscroll centres the cursor, else it pages.
constexpr int CenterPixelsPerSecond = 128;
constexpr double OneSecondMs = 1000;

}  // namespace

// Recording reads the input before anything is written to Dest. Playback is then added over the
// passed-through or cleared block, and metering comes last because it measures the finished
// result.
void TTestPlug::DoRenderEffect(const float* Source, float* Dest, int Length) {
  if (Length <= 0 || !Source || !Dest) return;
  if (Recording) RecordInput(Source, Length);
  const auto bytes = static_cast<std::size_t>(Length) * FrameFloats * sizeof(float);
  if (Mute) {
    // The input is kept before Dest is cleared, as MeasureOutput still needs it. Playback uses
    // TempBuffer1 as its scratch, so this copy survives until then.
    if (Host().TempBuffer0) std::memcpy(Host().TempBuffer0, Source, bytes);
    std::memset(Dest, 0, bytes);
  } else {
    PassThrough(Source, Dest, Length);
  }
  // Before the host's rate nothing plays: the input passes through.
  if (BlockLen > 0 && Host().TempBuffer1) {
    const TPlayLockTry lock(PlayLock());
    // When the user-interface thread is in the middle of an edit, this block keeps only what Dest
    // already holds.
    if (lock.Owns()) RenderPlayback(Dest, Length);
  }
  if (Metering) MeasureOutput(Source, Dest, Length);
}

// Cuts the host's length at the boundaries of the plug-in's own blocks, with BlockPos carrying the
// phase over to the next call. With BlockLen 44, BlockPos 30 and Length 100 the pieces are 14, 44
// and 42 frames, and BlockPos ends at 42.
void TTestPlug::RenderPlayback(float* Dest, int Length) {
  if (!Playing) return;
  TMEnvEditorCore& editor = Editor();
  float* out = Host().TempBuffer1;
  float* d = Dest;
  for (int remaining = Length; remaining > 0;) {
    const int n = std::min(BlockLen - BlockPos, remaining);
    Speed = SmoothValue(SpeedSmoother, SpeedState, TargetSpeed.load(std::memory_order_relaxed));
    Resampler.SetSpeed(Sample.SampleRate() * Speed / MixRate);
    Resampler.SetBlockSize(n);
    const int r = Resampler.RenderBiDir(out, n, true);
    PlayPos = Resampler.GetPosition();

    // Envelopes are read once per block, or at once after a stop has set EnvReset, since the next
    // start may fall in the middle of a block.
    if (BlockPos == 0 || EnvReset) {
      editor.ResetVolMapStates(EnvStates);
      EnvTime = editor.FrameToTime(PlayPos);
      if (!EnvAtDefault) {
        for (int i = 0; i < 3; ++i)
          editor.GetVolMap(i)->ReadStep(EnvStates[static_cast<std::size_t>(i)], EnvTime);
        // An envelope value of 0.5 gives 1 here, and 1 gives 2.
        SetStereoMatrixSep(TargetMatrix, false, static_cast<float>(EnvScale * EnvStates[VolMapPan].Value),
                           static_cast<float>(EnvScale * EnvStates[VolMapVolume].Value),
                           static_cast<float>(EnvScale * EnvStates[VolMapSeparation].Value));
      } else {
        SetStereoMatrix(TargetMatrix, false, 0, 1);
      }
      if (EnvReset) {
        SyncStereoMatrix(TargetMatrix);
        EnvReset = false;
      }
    }
    // The resampler may deliver fewer frames than asked; only those r frames are mixed, while the
    // positions below still advance by n.
    if (r > 0) {
      TStereoMatrix ramp;
      RampStereoMatrix(TargetMatrix, ramp, r);
      BlockProcs.MatrixMixStereo(out, d, r, ramp);
      BufferPeak(out, FrameFloats * r, OutPeak);
    }
    remaining -= n;
    d += static_cast<std::ptrdiff_t>(n) * FrameFloats;
    BlockPos += n;
    if (BlockPos >= BlockLen) BlockPos = 0;
  }
  // The render does not stop playback itself but posts a message. The exchange sets the flag, so
  // later blocks post nothing while it stays set.
  if (Resampler.Finished() && !PlayParamPending.exchange(true)) Link_->Post(WM_PLAYPARAM, 0);
}

void TTestPlug::MeasureOutput(const float*, const float* Dest, int Length) {
  const float* measured = Dest;
  if (Mute && Host().TempBuffer0) {
    // Muted, the meter shows what would have been heard: the input and the playback.
    AddStereo(Dest, Host().TempBuffer0, Length);
    measured = Host().TempBuffer0;
  }
  float left = 0, right = 0;
  BlockProcs.StereoPeak(measured, Length, left, right);
  // Holds the maximum until DoIdle takes it and leaves -1, which even a silent block's peak of 0
  // replaces.
  if (left > PeakHoldL.load(std::memory_order_relaxed)) PeakHoldL.store(left, std::memory_order_relaxed);
  if (right > PeakHoldR.load(std::memory_order_relaxed)) PeakHoldR.store(right, std::memory_order_relaxed);
}

// Starts, restarts or stops playback and then brings the parameter and its control into line. The
// selection, if there is one, gives the loop bounds; otherwise both are -1.
void TTestPlug::SetPlaying(bool Play, bool Restart) {
  TMEnvEditorCore& editor = Editor();
  int first = 0, last = -1;
  const bool selected = editor.GetSelection(first, last);
  const int loopStart = selected ? first : -1;
  const int loopEnd = selected ? last : -1;
  {
    const TMixLockScope lock(Host());
    if (Play) {
      if (Recording) SetRecording(false);
      // A start of -1 leaves the position to SetSource. A restart must read the current position
      // before SetSource replaces the source, and puts it back afterwards.
      double start = -1;
      if (Playing && Restart)
        start = editor.IsSelecting() ? editor.TimeToFrame(editor.GetSelectAnchor()) : Resampler.Position();
      Resampler.SetSource(Sample, Loop, first, last, loopStart, loopEnd);
      // Envelopes at their defaults play the resampler's output as it is, without rounding in gains.
      EnvAtDefault = !editor.GetVolMap(VolMapSeparation) || editor.GetVolMapsState(LiveVolMaps) != 0;
      // The render's blocks are never longer than a millisecond: their memory is had here.
      Resampler.SetBlockSize(std::max(BlockLen, 1));
      if (start >= 0) Resampler.SetPosition(start);
      const double at = Resampler.GetPosition();
      PlayPos = at > 0 ? at : 0;
    } else {
      ResetSmoother(SpeedState, 1.0);
      EnvReset = true;
      // Otherwise the next idle tick would still pick up the peak of the stopped playback.
      OutPeak = 0;
    }
    Playing = Play;
  }
  Link_->SetParamValue(prmPlay, Playing ? 1 : 0);
  ParamValues[prmPlay] = Playing ? 1 : 0;
}

void TTestPlug::SetLoop(bool Value) {
  {
    const TMixLockScope lock(Host());
    Loop = Value;
  }
  // The resampler learns of the loop setting only through SetSource, so running playback is
  // restarted from its current position, or from the anchor during a selection.
  if (Playing) SetPlaying(true, true);
}

void TTestPlug::SetMute(bool Value) {
  // Keeps Mute constant through a whole render, which tests it both before playback and when
  // metering.
  const TMixLockScope lock(Host());
  Mute = Value;
}

void TTestPlug::SetScrubSpeed(double NewSpeed, bool Start) {
  if (std::abs(NewSpeed) <= TinyValue) NewSpeed = 0;
  {
    // Held across SetPlaying, which locks again, so that no render runs between the start and the
    // move to the frame at the left edge.
    const TMixLockScope lock(Host());
    TargetSpeed.store(NewSpeed);
    if (Start && !Playing) {
      SetPlaying(true, false);
      TMEnvEditorCore& editor = Editor();
      const int frame = editor.TimeToFrame(editor.XToTime(0));
      Resampler.SetPosition(frame);
      PlayPos = frame > 0 ? frame : 0;
    }
  }
  if (NewSpeed == 0) {
    SendHint("Paused");
  } else {
    // The sign only picks the code: -1.5 takes ScrubBackward and shows the amount 1.5.
    SendHint(std::string(NewSpeed < 0 ? hint::ScrubBackward : hint::ScrubForward) +
             OneDecimalText(std::abs(NewSpeed)) + " x");
  }
}

void TTestPlug::DoIdle() {
  TMEnvEditorCore& editor = Editor();
  SyncRecThreshold();
  double position = 0, speed = 0;
  float peak = 0;
  {
    // Only the copying is done under the lock; the drawing below does not hold up the render.
    // Clearing OutPeak makes each tick see the loudest peak since the last one.
    const TMixLockScope lock(Host());
    position = PlayPos;
    speed = Speed;
    peak = OutPeak;
    OutPeak = 0;
  }
  const double time = editor.FrameToTime(position);
  if (Metering) {
    Link_->ShowPeaks(PeakHoldL.exchange(-1), PeakHoldR.exchange(-1));
  }
  // Speeds up to 1 in either direction give 0, speed 3 gives 128, and 5 or more gives the full
  // 256.
  const int weight = std::clamp(Round((std::abs(speed) - 1) * CursorColorWeight), 0, CursorMaxWeight);
  TColor color = BlendColors(CursorFarColor, CursorNormalColor, weight);
  const double p = std::min(peak, 1.0f);
  // Peak 0 gives level 0, peak 0.5 about 0.88 and peak 1 gives 1, so quiet playback already lights
  // the cursor well.
  const auto level = static_cast<float>(1 - LevelScale * (std::pow(LevelBase, 1 - p) - 1));
  if (Playing && level > ShownLevel) ShownLevel = level;
  // Level 1 brightens by about 13 and level 0 darkens by about 115; far below that the floor of
  // -255 holds.
  color = BrightenColor(color, std::max(Round((ShownLevel - BrightOffset) * BrightScale), BrightFloor));
  if (color == 0 || time < 0)
    editor.ClearPlayCursor();
  else
    editor.SetPlayCursor(color, time);
  ShownLevel = std::max(ShownLevel - (Playing ? LevelFallPlaying : LevelFallStopped), LevelFloor);
  if (Playing && !NoAutoScroll) {
    // The width of one second in pixels at the current zoom decides between centring and paging.
    const double second = editor.FrameToTime(Sample.MsToFrames(OneSecondMs));
    Link_->ScrollToTime(editor.TimeToPixels(second) > CenterPixelsPerSecond, time);
  }
}

}  // namespace orv
