// Recording: the render appends the input to the record buffer, and the user-interface thread moves
// what waits into the edited sample at each hand-over, giving the buffer its next block there.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "audio/base/float_math.h"
#include "audio/dsp/kernels.h"
#include "audio/dsp/mix_rate.h"
#include "editor/frame/undo_item.h"
#include "platform/forms/win_text.h"
#include "plugin/mix_lock_scope.h"
#include "plugin/test_plug.h"

namespace orv {
namespace {

constexpr std::size_t FrameBytes8 = 2 * sizeof(float);
constexpr int FrameFloats = 2;
// The largest block a host hands the render in one call: the record block leaves room for it.
constexpr int HostBlockReserve = 8192;
constexpr double MinuteMs = 60000;
// Trimming to the maximum time waits for this much more, so that it happens in steps.
constexpr double TrimStepMs = 10000;
// While recording the view shows the newest seconds.
constexpr double RecordViewSeconds = 10;
constexpr const char* SongJumpName = "Song jump";
constexpr const char* TakeNoteProduct = "Orvane";
constexpr const char* OutOfMemoryHint = "Recording stopped: out of memory. What was recorded is kept.";

// The hint that a take of each record mode starts with.
constexpr std::array<const char*, 4> StartHints = {"Recording...", "^hWaiting for audio input...",
                                                   "^hWaiting for audio input...",
                                                   "^hWaiting for project playback..."};

bool WaitsForInput(int Mode) { return Mode == rmOnInput || Mode == rmOnInputPauses; }

std::string ShortDateToday() {
  wchar_t text[80];
  if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, 80)) return {};
  return Narrow(text);
}

}  // namespace

// ---- Audio thread ------------------------------------------------------------------------------------

void TTestPlug::RecordInput(const float* Source, int Length) {
  const int mode = RecordMode.load(std::memory_order_relaxed);
  bool active = true;
  int limit = RecPostFrames;
  const bool flowing = SilenceCountdown > 0;
  if (WaitsForInput(mode)) {
    float peak = 0;
    MaxAbs(Source, FrameFloats * Length, peak);
    if (peak > RecThreshold.load(std::memory_order_relaxed))
      SilenceCountdown = RecHoldFrames;
    else if (mode == rmOnInputPauses)
      SilenceCountdown = std::max(SilenceCountdown - Length, 0);
  } else if (mode == rmOnSongPlayback) {
    active = SongPlaying;
    if (!active) limit = 0;  // whatever waits goes out at once
  }
  if (active && !RecBuffer.OutOfMemory) {
    const int first = RecBuffer.Length;
    if (!AppendRecorded(Source, Length)) {
      RecBuffer.OutOfMemory = true;
    } else if (SongJumpPending) {
      SongJumpPending = false;
      if (RecBuffer.JumpCount < MaxPendingJumps)
        RecBuffer.Jumps[static_cast<std::size_t>(RecBuffer.JumpCount++)] = first;
    }
    // A block that began before the hold ran out is the take's, even when a pause begins in it.
    if (flowing && !RecBuffer.OutOfMemory) RecBuffer.Held = RecBuffer.Length;
  }
  if (WaitsForInput(mode) && SilenceCountdown <= 0 && !RecBuffer.OutOfMemory) {
    // Waiting or pausing: behind what the take holds only a pre-roll waits, and what it holds goes
    // out at once.
    if (RecBuffer.Length - RecBuffer.Held > limit) KeepPreRoll();
    if (RecBuffer.Held > 0 && !RecDataPending.exchange(true)) Link_->Post(WM_RECDATA, 0);
  } else if ((RecBuffer.OutOfMemory || RecBuffer.Length > limit) && !RecDataPending.exchange(true)) {
    Link_->Post(WM_RECDATA, 0);
  }
}

// Inside the block that the user-interface thread gave, appending is a copy; only when the hand-over
// is late does the block grow here, by two hand-over lengths and the block.
bool TTestPlug::AppendRecorded(const float* Source, int Length) {
  const std::int64_t needed = static_cast<std::int64_t>(RecBuffer.Length) + Length;
  if (needed > RecBuffer.Capacity) {
    const std::int64_t capacity = static_cast<std::int64_t>(RecBuffer.Capacity) + 2 * RecPostFrames + Length;
    if (capacity > INT32_MAX ||
        !RecBuffer.Block.Resize(static_cast<std::uint64_t>(capacity) * FrameBytes8, true))
      return false;
    RecBuffer.Capacity = static_cast<int>(capacity);
  }
  std::memcpy(RecBuffer.Block.Data() + static_cast<std::size_t>(RecBuffer.Length) * FrameBytes8, Source,
              static_cast<std::size_t>(Length) * FrameBytes8);
  RecBuffer.Length += Length;
  return true;
}

// The take waits or pauses: behind what the take holds only the newest frames stay, to precede the
// input once it rises. A hand-over that is late when a pause begins loses nothing of the take.
void TTestPlug::KeepPreRoll() {
  const int held = RecBuffer.Held;
  const int keep = std::min(PreRollFrames, RecBuffer.Length - held);
  const int dropped = RecBuffer.Length - held - keep;
  std::byte* data = RecBuffer.Block.Data() + static_cast<std::size_t>(held) * FrameBytes8;
  std::memmove(data, data + static_cast<std::size_t>(dropped) * FrameBytes8,
               static_cast<std::size_t>(keep) * FrameBytes8);
  RecBuffer.Length = held + keep;
  int kept = 0;
  for (int i = 0; i < RecBuffer.JumpCount; ++i) {
    int frame = RecBuffer.Jumps[static_cast<std::size_t>(i)];
    if (frame >= held) frame -= dropped;
    if (frame >= 0) RecBuffer.Jumps[static_cast<std::size_t>(kept++)] = frame;
  }
  RecBuffer.JumpCount = kept;
}

// ---- User-interface thread -----------------------------------------------------------------------------

int TTestPlug::RecordBlockFrames() const { return RecHoldFrames + 2 * RecPostFrames + HostBlockReserve; }

bool TTestPlug::RenewRecordBlock() {
  const int frames = RecordBlockFrames();
  TSampleBlock block = TSampleBlock::Allocate(static_cast<std::uint64_t>(frames) * FrameBytes8, false);
  if (block.Size() == 0) return false;
  RecBuffer.Block = std::move(block);
  RecBuffer.Capacity = frames;
  return true;
}

void TTestPlug::ResetRecordBuffer() {
  RecBuffer = TRecordBuffer{};
  SongJumpPending = false;
}

void TTestPlug::SetRecordMode(int Mode) { RecordMode.store(Mode, std::memory_order_relaxed); }

void TTestPlug::SetMaxMinutes(int Minutes) {
  MaxMinutes.store(std::max(Minutes, 0), std::memory_order_relaxed);
}

// Values above 1 stay: float data may peak higher, and "Acquire noise threshold" may set one.
void TTestPlug::SetNoiseThreshold(float Level) {
  Editor().SetNoiseThreshold(std::max(Level, 0.0f));
  SyncRecThreshold();
}

void TTestPlug::SyncRecThreshold() {
  RecThreshold.store(Editor().GetNoiseThreshold(), std::memory_order_relaxed);
}

void TTestPlug::SetRecording(bool On) {
  if (On == Recording) return;
  const TMixLockScope lock(Host());
  if (Link_->ModalShown()) {
    StopRecording();
    if (On) RefuseTake();
    return;
  }
  if (On) {
    SyncRecThreshold();
    Link_->PressPlay(false);
    RecordPos = -1;
    SilenceCountdown = 0;
    ResetRecordBuffer();
    TakeHasData = false;
    if (!RenewRecordBlock()) {
      SendHint(OutOfMemoryHint);
      RefuseTake();
      return;
    }
    const int mode = GetRecordMode();
    if (mode >= 0 && mode < static_cast<int>(StartHints.size()))
      SendHint(StartHints[static_cast<std::size_t>(mode)]);
  } else if (WaitsForInput(GetRecordMode()) && SilenceCountdown <= 0) {
    // The waiting pre-roll is no part of the take; what the take holds is still handed over.
    if (RecBuffer.Held > 0)
      RecBuffer.Length = RecBuffer.Held;
    else
      ResetRecordBuffer();
  }
  Recording = On;
  TransferRecordedData();
}

// The button comes back up and the Record value back to 0, so that a project saved now does not start
// a take when it is opened.
void TTestPlug::RefuseTake() {
  ParamValues[prmRecord] = 0;
  Link_->SetParamValue(prmRecord, 0);
}

void TTestPlug::StopRecording() {
  if (!Recording) return;
  {
    const TMixLockScope lock(Host());
    Recording = false;
    ResetRecordBuffer();
  }
  TransferRecordedData();
}

void TTestPlug::TransferRecordedData() {
  bool outOfMemory = false;
  {
    const TMixLockScope lock(Host());
    outOfMemory = RecBuffer.OutOfMemory;
    // While a take pauses, the silence behind what it holds stays to precede the input once it rises.
    const bool pausing = Recording && WaitsForInput(GetRecordMode()) && SilenceCountdown <= 0;
    const int handed = pausing ? RecBuffer.Held : RecBuffer.Length;
    TRecordBuffer taken = std::move(RecBuffer);
    RecBuffer = TRecordBuffer{};
    // The render's next appends go into a block had here, not on the audio thread.
    if (Recording && !outOfMemory) outOfMemory = !RenewRecordBlock();
    if (outOfMemory) {
      Recording = false;
    } else if (Recording) {
      const int kept = std::min(taken.Length - handed, RecBuffer.Capacity);
      std::memcpy(RecBuffer.Block.Data(),
                  taken.Block.Data() + static_cast<std::size_t>(taken.Length - kept) * FrameBytes8,
                  static_cast<std::size_t>(kept) * FrameBytes8);
      RecBuffer.Length = kept;
    }
    if (handed > 0) {
      TransferSample.SetFormat(DefaultNumChans, sfFloat32);
      TransferSample.SetData(std::move(taken.Block), handed);
      TransferSample.SetSampleRate(MixRate, 0);
    }
    const int shift = taken.Length - RecBuffer.Length;
    for (int i = 0; i < taken.JumpCount; ++i) {
      const int frame = taken.Jumps[static_cast<std::size_t>(i)];
      if (frame < handed)
        TransferSample.AddRegion(SongJumpName, frame, MarkerEnd);
      else if (frame >= shift)
        RecBuffer.Jumps[static_cast<std::size_t>(RecBuffer.JumpCount++)] = frame - shift;
    }
  }

  if (TransferSample.Length() > 0) {
    try {
      PasteTake();
    } catch (const std::bad_alloc&) {
      // The sample keeps what it had; the take cannot go on.
      outOfMemory = true;
      const TMixLockScope lock(Host());
      Recording = false;
      ResetRecordBuffer();
    }
  }
  TransferSample.FreeData();
  TransferSample.DeleteAllRegions(rkAll);

  Link_->PlaceRecordedView(Recording, RecordViewSeconds);
  FinishTake();
  if (outOfMemory) SendHint(OutOfMemoryHint);
  Link_->UpdateInfoLabels();
}

// The take's first data saves the undo step and, with reset, empties the sample, whenever it comes;
// then the audio goes behind the sample's end and the oldest beyond the maximum time goes.
void TTestPlug::PasteTake() {
  TMEnvEditorCore& editor = Editor();
  const bool first = !TakeHasData;
  if (first) {
    TakeHasData = true;
    // Its own undo step must not end the take.
    editor.SaveAudioUndo("recording", ufKeepRecording);
  }
  const TUpdateScope update(editor, true, MEUpdate_All, false);
  if (first) {
    if (RecReset.load(std::memory_order_relaxed)) {
      Sample.Clear(true);
      Sample.SetFormat(DefaultNumChans, sfFloat32);
      Sample.ReadSlices = true;
      Sample.Tempo = ProjectTempo;
    }
    editor.SetSelection(-1, -1);
  }
  if (RecordPos < 0) RecordPos = Sample.Length();
  int pos = Sample.Length();
  int last = pos;
  Sample.PasteSample(TransferSample, pos, last, 0);
  const int minutes = MaxMinutes.load(std::memory_order_relaxed);
  if (minutes > 0) {
    const double keepMs = minutes * MinuteMs;
    if (Sample.Length() > Round(Sample.MsToFrames(keepMs + TrimStepMs))) {
      const int cut = Sample.Length() - Round(Sample.MsToFrames(keepMs));
      Sample.DeleteRange(0, cut - 1, false);
      // The take's start moves with the frames before it, or is gone with them.
      if (RecordPos >= 0) RecordPos = std::max(RecordPos - cut, 0);
    }
  }
}

void TTestPlug::FinishTake() {
  const bool ended = !Recording;
  ParamValues[prmRecord] = Recording ? 1 : 0;
  if (EditingEnabled == ended) return;
  EditingEnabled = ended;
  Link_->ShowRecording(Recording);
  if (!ended) return;
  TMEnvEditorCore& editor = Editor();
  if (RecordPos >= 0 && TakeHasData)
    editor.SetSelection(editor.FrameToTime(RecordPos), editor.FrameToTime(Sample.Length()));
  const std::string note = "Recorded on " + ShortDateToday() + " in " + TakeNoteProduct + ".";
  if (Sample.Comment.find(note) == std::string::npos) {
    if (!Sample.Comment.empty()) Sample.Comment += "\r\n";
    Sample.Comment += note;
  }
  editor.DoShowHint("");
}

}  // namespace orv
