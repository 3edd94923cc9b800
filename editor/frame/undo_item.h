// One step of the editor frame's undo history. An item keeps only what its flags ask for: the audio
// with every property of the sample, the sample's properties alone, the edited envelope's state or
// those of the envelopes over the audio, and the selection with the view. Restoring swaps the item
// with the editor's state, so the same item undoes and then redoes. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/undo/audio_store.h"
#include "editor/undo/envelope_state.h"
#include "editor/undo/sample_properties.h"

namespace orv {

inline constexpr int ufEnvState = 0x1;
inline constexpr int ufAudio = 0x2;
inline constexpr int ufSampleInfo = 0x4;
inline constexpr int ufSelection = 0x8;
inline constexpr int ufVolMaps = 0x10;
inline constexpr int ufKeepRecording = 0x2000;
inline constexpr int ufNoMixdown = 0x4000;
inline constexpr int ufBase = 0x8000;

// The sample properties an item with ufSampleInfo alone keeps.
inline constexpr TWAVAssignParts SampleInfoParts = 0x1FB;

// What an undo item's `Kind` says it does when restored.
inline constexpr std::uint8_t UndoKindUndo = 0;
inline constexpr std::uint8_t UndoKindRedo = 1;

class TMEnvEditorCore;

class TUndoItem {
 public:
  TUndoItem() = default;
  TUndoItem(const TUndoItem&) = delete;
  TUndoItem& operator=(const TUndoItem&) = delete;
  ~TUndoItem() = default;

  // Frees what the item keeps (its undo files stay on disk) and starts it over.
  void Reset(TMEnvEditorCore* Editor_, const std::string& Name_, int Flags_);
  // Keeps the editor's state that the flags name. False, with a message in Error and the item reset,
  // when the audio or a state could not be kept.
  bool Store(TMEnvEditorCore& Editor_, const std::string& Name_, int Flags_, std::string& Error);
  // Swaps the item with the editor's state. False, with a message in Error and the editor and the item
  // as they were, when the kept audio could not be read back.
  bool Restore(std::string& Error);

  int UndoNumber() const { return Audio.Number(); }

  TMEnvEditorCore* Editor = nullptr;
  std::string Name;
  int Flags = 0;
  double Time = 0;  // the time of day at storing, as a fraction of a day
  std::uint8_t Kind = UndoKindUndo;
  TEnvelopeState EnvStream;
  std::string SampleFileName;
  TUndoAudio Audio;
  TSampleProperties SampleCopy;
  std::vector<TEnvelopeState> VolMapStreams;
  int VolMapIndex = -1;
  double SelStart = -1;
  double SelEnd = -1;
  double ViewEnd = 0;
  double ViewStart = 0;
};

// The local time of day as a fraction of a day.
double TimeOfDayNow();

}  // namespace orv
