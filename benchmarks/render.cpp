// ./bench render (64-bit Windows build, under Wine): the plug-in playing its sample into the mix, at
// speed 1.3 with the panning, volume and separation envelopes drawn over the audio and the meter on,
// costs at most 1.5 times the bare resampler that playback uses rendering the same frames. The plug-in
// is driven through its render slot, as a host calls it, with host blocks of 512 frames; the resampler
// renders the same 512 frames a call. Both sides loop over the same sample at the same speed and
// quality, into buffers of one kind, and must both be heard.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/dsp/mix_rate.h"
#include "audio/sample/resampler.h"
#include "editor/frame/vol_map.h"
#include "plug_bench.h"
#include "plugin/editor_form.h"
#include "plugin/test_plug.h"

namespace orv {
namespace {

using bench::HostBlock;
using bench::Rate;
constexpr int SampleFrames = 20 * Rate;
constexpr double Speed = 1.3;
// The quality that playback renders at.
constexpr int PlaybackQuality = 3;
constexpr double Target = 1.5;
// Points of each drawn envelope, and how long the render runs before it is timed: the speed smoother
// has reached its target by then.
constexpr int EnvelopePoints = 60;
constexpr int SettleBlocks = 400;

// A chord under a slow tremolo, as float stereo.
void FillSample(TWAVSample& Sample) {
  Sample.SetFormat(2, sfFloat32);
  Sample.SetLength(SampleFrames, true);
  Sample.SetSampleRate(Rate, 0);
  auto values = Sample.WritableValues<float>();
  for (int i = 0; i < SampleFrames; ++i) {
    const double t = static_cast<double>(i) / Rate;
    const double chord = std::sin(2 * std::numbers::pi * 220 * t) + std::sin(2 * std::numbers::pi * 277 * t) +
                         std::sin(2 * std::numbers::pi * 330 * t);
    const double tremolo = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * 0.5 * t);
    values[static_cast<std::size_t>(2 * i)] = static_cast<float>(0.2 * chord * tremolo);
    values[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(0.2 * chord * (1.5 - tremolo));
  }
  Sample.Changed();
}

// Each envelope drawn as a hand would: points all along the sample, wandering around its rest value.
void DrawEnvelopes(TMEnvEditorCore& Editor, int Frames) {
  for (int map = 0; map < 3; ++map) {
    TVolMap* envelope = Editor.GetVolMap(map);
    for (int p = 1; p < EnvelopePoints; ++p) {
      const double time = Editor.FrameToTime(static_cast<double>(Frames) * p / EnvelopePoints);
      const double wander = std::sin(0.7 * p + 2.1 * map) * std::cos(0.23 * p * (map + 1));
      envelope->InsertPoint(time, static_cast<float>(0.5 + 0.35 * wander));
    }
  }
}

bool Heard(const float* Out, int Frames) {
  return std::any_of(Out, Out + 2 * Frames, [](float v) { return std::abs(v) > 1e-3f; });
}

int Run() {
  bench::Table table;
  bench::PlugHost host;
  TTestPlug plug(1, host, MakeSynthEditorForm);
  TPellixPlug& slots = plug;
  slots.Dispatcher(PD_SetSampleRate, 0, Rate);
  slots.Dispatcher(PD_SetMeterEnable, 0, 1);
  FillSample(plug.GetSample());
  plug.Editor().SampleChanged();
  DrawEnvelopes(plug.Editor(), SampleFrames);
  plug.SetLoop(true);
  plug.SetPlaying(true, false);
  plug.SetScrubSpeed(Speed, false);
  if (!plug.IsPlaying() || !plug.IsMetering() || plug.Editor().GetVolMapsState(LiveVolMaps) != 0) {
    std::fprintf(stderr, "render: the plug-in does not play with its envelopes and meter\n");
    return EXIT_FAILURE;
  }

  TResampler bare;
  bare.SetQuality(PlaybackQuality);
  bare.SetSource(plug.GetSample(), true, 0, SampleFrames - 1, -1, -1);
  bare.SetSpeed(Speed);
  bare.SetBlockSize(HostBlock);

  // The host's input is silence, as when nothing else plays into the plug-in.
  bench::Buffer<float> in(2 * HostBlock), plugOut(2 * HostBlock), bareOut(2 * HostBlock);
  const auto render = [&] { slots.RenderEffect(in.Data(), plugOut.Data(), HostBlock); };
  const auto resample = [&] { bare.RenderBiDir(bareOut.Data(), HostBlock, true); };
  for (int i = 0; i < SettleBlocks; ++i) render(), resample();

  const bench::Timing timing = bench::Interleaved(render, resample);
  table.Row("render / resampler", timing.Ours, timing.Yardstick, Target,
            Heard(plugOut.Data(), HostBlock) && Heard(bareOut.Data(), HostBlock));
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::bench::InPlugModule(orv::Run); }
