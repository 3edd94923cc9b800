// The audio of one undo item: frames, format and every property of the sample as it was. The frames
// go to the item's numbered file pair in the undo folder through the WAV writer, or stay in memory
// when no folder can be written; the properties always stay in memory beside them, so that a restore
// gives back exactly what was there. User-interface thread, like the sample.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audio/sample/wav_sample.h"
#include "editor/undo/sample_properties.h"
#include "editor/undo/undo_folder.h"

namespace orv {

class TUndoAudio {
 public:
  enum class TPlace { None, File, Memory };

  // Keeps the sample's audio: in the file "Undo_" + n when a number can be had and the file written,
  // else in memory. False, with a message in Error and nothing kept, when neither can be had.
  bool Store(TWAVSample& Sample, std::string& Error);
  // The sample takes the kept audio and the store keeps what the sample had: the sample's frames go
  // to the other file of the pair (or to memory when that cannot be written). False, with a message
  // in Error and the sample and the store as they were, when the kept audio cannot be read back.
  bool Swap(TWAVSample& Sample, std::string& Error);
  // Frees the memory and the number; the files stay, to be overwritten by a later holder.
  void Clear();

  TPlace Place() const;
  // The file number, -1 when the audio is not in a file.
  int Number() const { return Place() == TPlace::File ? Number_.Number() : -1; }
  // The file that holds the kept audio; empty when it is not in a file.
  std::string FileName() const;

 private:
  bool StoreInFile(TWAVSample& sample, std::string_view prefix);
  bool LoadFromFile(TWAVSample& into, std::string& error) const;

  TUndoNumber Number_;
  bool InUndoFile_ = true;  // which file of the pair holds the kept audio
  bool InFile_ = false;
  std::unique_ptr<TWAVSample> Memory_;  // the frames when they are not in a file
  TSampleProperties Properties_;
  // What the file must hold to be the audio that was written.
  int Frames_ = 0;
  std::uint8_t NumChans_ = 0;
  TSampleFormat Format_ = sfInt16;
};

}  // namespace orv
