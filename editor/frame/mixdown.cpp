#include <algorithm>
#include <array>
#include <cmath>

#include "audio/base/progress.h"
#include "audio/dsp/kernels.h"
#include "audio/dsp/stereo_matrix.h"
#include "audio/sample/resampler.h"
#include "editor/frame/env_editor_core.h"
#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

constexpr int VolumeProgressFrames = 65536;
constexpr int ScratchProgressFrames = 1024;
constexpr int ScratchBlock = 16;
constexpr int ScratchQuality = 6;
constexpr double MaxScratchSpeed = 512;
constexpr bool PanLinear = false;  // the pan law of the playback

}  // namespace

bool TMEnvEditorCore::MixdownVolMaps() {
  if (!Sample) return true;
  // Untouched maps over the sample's length have nothing to render or tidy: every audio edit asks
  // first, and the owner would hear of a change of everything for nothing.
  if (GetVolMapsState(AllVolMaps) == 2 &&
      std::ranges::all_of(VolMaps, [this](const auto& map) { return map->MaxTime == TimeLength; }))
    return true;
  if (GetVolMapsState(AllVolMaps) >= 1) {
    // Nothing to render: a default map with extra points is tidied up.
    const TUpdateScope update(*this, true, MEUpdate_All, true);
    ResetVolMaps();
    return true;
  }
  if (!SaveAudioUndo("process envelope", ufVolMaps | ufKeepRecording | ufNoMixdown)) return false;
  {
    const WaitCursor wait;
    TUpdateScope update(*this, true, MEUpdate_All, true);
    const double step = TimeLength / SampleFrames();
    if (GetVolMapsState(LiveVolMaps) == 0) ApplyVolumeMaps(step);
    if (GetVolMapsState(ScratchVolMap) == 0) RenderScratching(step);
    ResetVolMaps();
    DoShowHint("");
  }
  SelectVolMap(-1);
  return true;
}

void TMEnvEditorCore::ApplyVolumeMaps(double Step) {
  ProgressCaption = "Processing volume envelope...";
  std::array<TMEnvState, 3> states{};
  ResetVolMapStates(states);
  TStereoMatrix matrix{};
  const bool panned = !VolMaps[VolMapPan]->IsDefault();
  Sample->MakeWritable();
  Sample->ConvertFormat(panned ? 2 : Sample->NumChans(), sfFloat32, true, false);
  const int frames = Sample->Length();
  const bool stereo = Sample->NumChans() == 2;
  float* data = Sample->WritableValues<float>().data();
  for (int frame = 0; frame < frames; ++frame) {
    for (std::size_t i = 0; i < states.size(); ++i) VolMaps[i]->ReadStep(states[i], Step);
    SetStereoMatrixSep(matrix, PanLinear, static_cast<float>(2 * states[VolMapPan].Value),
                       static_cast<float>(2 * states[VolMapVolume].Value),
                       static_cast<float>(2 * states[VolMapSeparation].Value));
    if (stereo) {
      float* at = data + 2 * static_cast<std::size_t>(frame);
      BlockProcs.MatrixStereo(at, at, 1, matrix);
    } else {
      data[frame] *= matrix[0];
    }
    if (frame % VolumeProgressFrames == 0) DoProgress(this, frame, frames - 1);
  }
  Sample->Changed();
}

// The sample is read again at the positions the scratching map gives, a block of 16 frames at a time;
// a block's speed is the smallest step between its positions, so the kernel never narrows beyond what
// the fastest movement needs.
void TMEnvEditorCore::RenderScratching(double Step) {
  ProgressCaption = "Processing scratching envelope...";
  TMEnvState state{};
  VolMaps[VolMapScratch]->StartRead(state);
  TWAVSample copy;
  copy.Assign(*Sample, saAllProperties | saCopyData);
  Sample->MakeWritable();
  Sample->ConvertFormat(Sample->NumChans(), sfFloat32, false, false);
  const int frames = Sample->Length();
  const int channels = Sample->NumChans();
  const bool loop =
      copy.LoopOn && copy.Loop.Start >= 0 && copy.Loop.End != MarkerEnd && copy.Loop.End >= copy.Length() - 1;
  TResampler resampler;
  resampler.SetQuality(ScratchQuality);
  resampler.SetSource(copy, loop, 0, -1, -1, -1);
  resampler.SetBlockSize(ScratchBlock);
  float* data = Sample->WritableValues<float>().data();
  for (int first = 0; first < frames; first += ScratchBlock) {
    const int count = std::min(ScratchBlock, frames - first);
    std::span<double> positions = resampler.Positions();
    double previous = -MaxScratchSpeed;
    double speed = MaxScratchSpeed;
    for (int k = 0; k < count; ++k) {
      const double position = frames * state.Value;
      VolMaps[VolMapScratch]->ReadStep(state, Step);
      positions[static_cast<std::size_t>(k)] = position;
      speed = std::min(speed, std::fabs(position - previous));
      previous = position;
      if ((first + k) % ScratchProgressFrames == 0) DoProgress(this, first + k, frames - 1);
    }
    resampler.SetSpeed(speed);
    resampler.RenderAtPositions(data + static_cast<std::size_t>(first) * channels, count, false);
  }
  Sample->Changed();
}

}  // namespace orv
