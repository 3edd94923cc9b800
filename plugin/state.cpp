// The plug-in object's state in the host's project: saved as one block, restored only when the whole
// block has been read and found sound.
#include <vector>

#include "editor/frame/undo_item.h"
#include "platform/os/istream_stream.h"
#include "plugin/state/state_block.h"
#include "plugin/test_plug.h"

namespace orv {
namespace {

constexpr const char* StateDamagedHint =
    "The saved state is damaged: the sample and settings stay as they were";
constexpr const char* StateNewerHint = "The saved state comes from a newer version and was not loaded";
constexpr const char* StateNotSavedHint =
    "The state could not be saved in full: the project will not bring it back";
constexpr const char* StateUndoName = "set state";

// The sample's parts that a project keeps: all that its image carries, while the edited sample's
// own load options stay.
constexpr TWAVAssignParts LoadedParts =
    saNames | saTitles | saRate | saLoop | saRegions | saTempo | saKeyInfo | saFlags | saMoveData;

// What one read moves while the rest of the host's stream is gathered.
constexpr std::size_t ReadChunk = 1 << 16;

// The bytes from the stream's position to its end, as far as the stream gives them.
std::vector<std::uint8_t> ReadRest(TStream& Stream) {
  std::vector<std::uint8_t> bytes;
  for (;;) {
    const std::size_t have = bytes.size();
    bytes.resize(have + ReadChunk);
    const std::size_t got = Stream.Read(std::as_writable_bytes(std::span(bytes).subspan(have)));
    bytes.resize(have + got);
    if (got < ReadChunk) return bytes;
  }
}

std::array<TCustomMEnvelope*, VolMapCount> EditorEnvelopes(const TMEnvEditorCore& Editor) {
  std::array<TCustomMEnvelope*, VolMapCount> maps{};
  for (int i = 0; i < VolMapCount; ++i) maps[static_cast<std::size_t>(i)] = Editor.GetVolMap(i);
  return maps;
}

}  // namespace

void TTestPlug::DoSaveRestoreState(IStream* Stream, bool Save) {
  if (!Stream) return;
  TIStreamToStream stream(Stream);
  TMEnvEditorCore& editor = Editor();
  const auto maps = EditorEnvelopes(editor);
  std::vector<TCustomMEnvelope*> envelopes;
  for (TCustomMEnvelope* map : maps)
    if (map) envelopes.push_back(map);

  if (Save) {
    TPlugStateFields fields;
    for (int i = 0; i < StateParamCount; ++i)
      fields.Params[static_cast<std::size_t>(i)] = ParamValues[static_cast<std::size_t>(i)];
    fields.SelStart = editor.GetSelStart();
    fields.SelEnd = editor.GetSelEnd();
    fields.ViewStart = editor.GetViewStart();
    fields.ViewEnd = editor.GetViewEnd();
    fields.NoiseThreshold = editor.GetNoiseThreshold();
    fields.RecordMode = GetRecordMode();
    fields.RecReset = RecReset.load(std::memory_order_relaxed);
    fields.Loop = Loop;
    fields.Mute = Mute;
    fields.NoAutoScroll = NoAutoScroll;
    fields.MaxMinutes = MaxMinutes.load(std::memory_order_relaxed);
    if (!WriteStateBlock(stream, Sample, fields, envelopes)) SendHint(StateNotSavedHint);
    return;
  }

  // Loading a project stops the take and the playback, whatever the block holds.
  StopRecording();
  SetPlaying(false, false);

  const std::int64_t start = stream.Position();
  const std::vector<std::uint8_t> bytes = ReadRest(stream);
  TParsedState state = ReadStateBlock(bytes);
  if (state.Result == TStateResult::Damaged) {
    SendHint(StateDamagedHint);
    return;
  }
  // The undo step lets the user go back to the state before the project was loaded: the audio and
  // the envelopes as they are, which a mixdown would first have rendered into the audio for good.
  // Short of memory for it, the editor says so and the project loads all the same: kept back, the
  // old sample would overwrite the project's take at its next save.
  editor.SaveAudioUndo(StateUndoName, ufVolMaps | ufNoMixdown);
  if (state.Result == TStateResult::NewerVersion) {
    SendHint(StateNewerHint);
    return;
  }
  if (start >= 0) stream.SetPosition(start + static_cast<std::int64_t>(state.Size));

  const TPlugStateFields& fields = state.Fields;
  for (int i = 0; i < StateParamCount; ++i)
    ParamValues[static_cast<std::size_t>(i)] = fields.Params[static_cast<std::size_t>(i)];
  {
    // Playback is off, but the render may still look; it only tries this lock.
    const TPlayLockScope lock(PlayLock());
    if (state.Sample) Sample.Assign(*state.Sample, LoadedParts);
    for (std::size_t i = 0; i < state.Envelopes.size() && i < maps.size(); ++i) {
      if (!maps[i]) continue;
      TMemoryStream envelope(std::as_bytes(state.Envelopes[i]));
      maps[i]->SaveRestore(envelope, false);
    }
  }
  SetRecordMode(fields.RecordMode);
  SetRecReset(fields.RecReset);
  SetLoop(fields.Loop);
  SetMute(fields.Mute);
  SetNoAutoScroll(fields.NoAutoScroll);
  SetMaxMinutes(fields.MaxMinutes);
  Link_->ShowOptions(TPlugOptions{fields.RecordMode, fields.RecReset, fields.Loop, fields.Mute,
                                  fields.NoAutoScroll, fields.MaxMinutes});

  editor.AttachSample(&Sample);
  editor.SetSelection(fields.SelStart, fields.SelEnd);
  editor.SetViewRange(fields.ViewStart, fields.ViewEnd);
  SetNoiseThreshold(fields.NoiseThreshold);
  Link_->UpdateInfoLabels();
  // The restored Play and Record values act again: a project saved while playing plays.
  ProcessAllParams();
}

}  // namespace orv
