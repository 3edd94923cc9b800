/*
 * Captures parts of the editor's state into an item and later exchanges them with the live state.
 * Store fills the streams, audio and selection chosen by the flags, or resets the item if one
 * capture fails. Restore swaps each filled part in a fixed order, audio first and selection last,
 * then flips Kind so that the next call goes the other way.
 */
#include "editor/frame/undo_item.h"

#include <ctime>
#include <utility>

#include "editor/frame/env_editor_core.h"

namespace orv {
namespace {

constexpr double SecondsPerDay = 86400;
constexpr double SecondsPerHour = 3600;
constexpr double SecondsPerMinute = 60;

constexpr std::string_view NoStateText = "Undo|There is not enough memory to keep this edit's undo state.";

}  // namespace

double TimeOfDayNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // 18:00:00 gives 64800 / 86400 = 0.75.
  return (local.tm_hour * SecondsPerHour + local.tm_min * SecondsPerMinute + local.tm_sec) / SecondsPerDay;
}

// The selection, view and VolMapIndex fields keep their old values; Restore reads them only under
// ufSelection, and Store refills them then.
void TUndoItem::Reset(TMEnvEditorCore* Editor_, const std::string& Name_, int Flags_) {
  Audio.Clear();
  SampleCopy.Clear();
  EnvStream.Clear();
  VolMapStreams.clear();
  SampleFileName.clear();
  Editor = Editor_;
  Flags = Flags_;
  Name = Name_;
  Kind = UndoKindUndo;
  Time = TimeOfDayNow();
}

bool TUndoItem::Store(TMEnvEditorCore& Editor_, const std::string& Name_, int Flags_, std::string& Error) {
  Reset(&Editor_, Name_, Flags_);
  TWAVSample* sample = Editor_.Sample;
  int flags = Flags_;
  // Drops whatever was captured so far. A text already in Error is kept, so a message from the
  // audio store wins over the general one.
  auto refuse = [&](std::string_view text) {
    Reset(&Editor_, Name_, Flags_);
    if (Error.empty()) Error = text;
    return false;
  };
  if ((flags & (ufEnvState | ufVolMaps)) && sample) {
    VolMapStreams.resize(Editor_.VolMaps.size());
    for (std::size_t i = 0; i < VolMapStreams.size(); ++i)
      if (!VolMapStreams[i].Capture(*Editor_.VolMaps[i])) return refuse(NoStateText);
    // With a sample, the envelope state means its volume maps, so the request is turned into
    // ufVolMaps and the Envelope capture below is skipped. Only the local copy changes; Restore
    // goes by which streams are filled.
    flags = (flags & ~ufEnvState) | ufVolMaps;
  }
  if ((flags & ufEnvState) && Editor_.Envelope && !EnvStream.Capture(*Editor_.Envelope))
    return refuse(NoStateText);
  if ((flags & (ufAudio | ufSampleInfo)) && sample) SampleFileName = sample->FileName;
  if ((flags & ufAudio) && sample && !Audio.Store(*sample, Error)) return refuse(NoStateText);
  // The audio keeps every property of the sample beside its frames; the properties alone are kept
  // only when no audio is.
  if ((flags & ufSampleInfo) && !(flags & ufAudio) && sample && !SampleCopy.Capture(*sample, SampleInfoParts))
    return refuse(NoStateText);
  if (flags & ufSelection) {
    SelStart = Editor_.SelStart;
    SelEnd = Editor_.SelEnd;
    ViewEnd = Editor_.GetViewEnd();
    ViewStart = Editor_.GetViewStart();
    VolMapIndex = Editor_.VolMapIndex;
  }
  return true;
}

bool TUndoItem::Restore(std::string& Error) {
  if (!Editor) return false;
  TMEnvEditorCore& editor = *Editor;
  TWAVSample* sample = editor.Sample;
  const bool sampleParts = Flags & (ufAudio | ufSampleInfo);
  // The file name is swapped by hand: the item takes the live name now, and the kept one waits
  // here until the sample's contents are in place, or goes back to the item if the audio fails.
  std::string keptFileName = SampleFileName;
  if (sampleParts && sample) SampleFileName = sample->FileName;
  // The audio comes first: it is the one part that can fail (its file unreadable), and then nothing
  // else may have changed.
  if (Audio.Place() != TUndoAudio::TPlace::None) {
    if (!sample) return false;
    const TUpdateScope update(editor, true, MEUpdate_All, false);
    if (!Audio.Swap(*sample, Error)) {
      SampleFileName = std::move(keptFileName);
      return false;
    }
  }
  const bool selection = Flags & ufSelection;
  // Copies are needed because the fields take the editor's values next, before the kept ones are
  // applied.
  const double keptSelStart = SelStart, keptSelEnd = SelEnd, keptViewStart = ViewStart, keptViewEnd = ViewEnd;
  if (selection) {
    SelStart = editor.SelStart;
    SelEnd = editor.SelEnd;
    ViewEnd = editor.GetViewEnd();
    ViewStart = editor.GetViewStart();
  }
  if (!EnvStream.Empty() && editor.Envelope) {
    TUpdateScope update(editor, true);
    EnvStream.Swap(*editor.Envelope);
    editor.StateChanged(update);
  }
  if (Audio.Place() != TUndoAudio::TPlace::None) editor.SampleChanged();
  if (!SampleCopy.Empty() && sample) {
    {
      // The inner block closes the update scope before SampleChanged runs.
      const TUpdateScope update(editor, true, MEUpdate_All, false);
      SampleCopy.Swap(*sample);
    }
    editor.SampleChanged();
  }
  if (sampleParts && sample) sample->FileName = std::move(keptFileName);
  // Streams pair with maps by index, so with a different number of maps none is swapped.
  if (!VolMapStreams.empty() && VolMapStreams.size() == editor.VolMaps.size()) {
    TUpdateScope update(editor, true);
    for (std::size_t i = 0; i < VolMapStreams.size(); ++i) VolMapStreams[i].Swap(*editor.VolMaps[i]);
    editor.StateChanged(update);
  }
  if (selection) {
    // Has to follow the audio swap: SetSelection clears the selection while the sample has no
    // frames, which would lose it when an undo brings them back.
    editor.SetSelection(keptSelStart, keptSelEnd);
    editor.SetViewRange(keptViewStart, keptViewEnd);
    if (sample) {
      const int former = VolMapIndex;
      VolMapIndex = editor.VolMapIndex;
      editor.SelectVolMap(former);
    }
  }
  // Switches between UndoKindUndo (0) and UndoKindRedo (1).
  Kind ^= 1;
  return true;
}

}  // namespace orv
