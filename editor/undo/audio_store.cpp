/*
 * Keeps the audio and properties of one edit step and exchanges them with the sample's current
 * ones. Store writes the frames to an undo file, or holds them in memory when that fails. Swap
 * puts the kept state into the sample and keeps what the sample had, so calling it again reverses
 * the step. The place, number and prefix of the kept frames change together, and the recorded
 * length, channels and format check a file when it is read back.
 */
#include "editor/undo/audio_store.h"

#include <new>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "platform/os/file_stream.h"

namespace orv {
namespace {

constexpr std::string_view NotStoredText =
    "Undo|There is no room to keep this edit's audio for undo, neither in the undo folder nor in "
    "memory. The edit was not made.";
constexpr std::string_view NotReadText = "Undo|The undo file could not be read: ";
constexpr std::string_view NotMatchingText = "Undo|The undo file no longer holds the audio it was given: ";
constexpr std::string_view NoMemoryText = "Undo|There is not enough memory to undo this step.";

// The undo store reads back its own files: whatever the loaders are set to accept, the frames come
// back in the format, channels and storage they were written with.
class TOwnFileOptions {
 public:
  // The load options are shared by the whole program, so the old ones are saved first and put back
  // when the object goes, also after an exception.
  TOwnFileOptions() : Saved_(WAVLoadOptions) { WAVLoadOptions = TWAVLoadOptions{}; }
  TOwnFileOptions(const TOwnFileOptions&) = delete;
  TOwnFileOptions& operator=(const TOwnFileOptions&) = delete;
  ~TOwnFileOptions() { WAVLoadOptions = Saved_; }

 private:
  TWAVLoadOptions Saved_;
};

}  // namespace

TUndoAudio::TPlace TUndoAudio::Place() const {
  if (InFile_) return TPlace::File;
  return Memory_ ? TPlace::Memory : TPlace::None;
}

std::string TUndoAudio::FileName() const {
  if (!InFile_) return {};
  return UndoFileName(InUndoFile_ ? UndoPrefix : RedoPrefix, Number_.Number());
}

void TUndoAudio::Clear() {
  Memory_.reset();
  Properties_.Clear();
  Number_.Release();
  InFile_ = false;
  // Store writes under the undo prefix, so a cleared object starts on that side.
  InUndoFile_ = true;
}

bool TUndoAudio::StoreInFile(TWAVSample& sample, std::string_view prefix) {
  if (sample.Length() <= 0 || !Number_.Held()) return false;
  TReplacingFileStream file(UndoFileName(prefix, Number_.Number()));
  // Commit comes last, so a file that was not written in full does not take the name.
  return file.IsOpen() && WriteWAVImage(sample, file, 0, sample.Length() - 1, false) && file.Commit();
}

bool TUndoAudio::Store(TWAVSample& Sample, std::string& Error) {
  Clear();
  if (!Properties_.Capture(Sample, saAllProperties)) {
    Error = NotStoredText;
    return false;
  }
  Frames_ = Sample.Length();
  NumChans_ = Sample.NumChans();
  Format_ = Sample.Format();
  // An empty sample takes no number; StoreInFile then refuses it, and an empty copy in memory
  // stands for it.
  if (Sample.Length() > 0) Number_ = TUndoNumber::Take();
  if (StoreInFile(Sample, UndoPrefix)) {
    InFile_ = true;
    return true;
  }
  // A folder that cannot be written (read-only, full) leaves the frames in memory.
  Number_.Release();
  try {
    auto copy = std::make_unique<TWAVSample>();
    copy->Assign(Sample, saCopyData);
    Memory_ = std::move(copy);
    return true;
  } catch (const std::bad_alloc&) {
    Clear();
    Error = NotStoredText;
    return false;
  }
}

bool TUndoAudio::LoadFromFile(TWAVSample& into, std::string& error) const {
  const std::string name = FileName();
  int result = WAVCannotOpen;
  {
    const TOwnFileOptions options;
    result = LoadWAVFile(into, name);
  }
  if (result != WAVLoaded) {
    error = std::string(NotReadText) + name;
    return false;
  }
  if (into.Length() != Frames_ || into.NumChans() != NumChans_ || into.Format() != Format_) {
    error = std::string(NotMatchingText) + name;
    return false;
  }
  try {
    // Done here, while Swap can still give up without having changed the sample.
    into.MakeWritable();
  } catch (const std::bad_alloc&) {
    error = NoMemoryText;
    return false;
  }
  return true;
}

bool TUndoAudio::Swap(TWAVSample& Sample, std::string& Error) {
  if (Place() == TPlace::None) {
    Error = NoMemoryText;
    return false;
  }
  // Everything that can fail comes first: reading the kept frames back and copying the sample's
  // properties. Only then does the sample change.
  auto incoming = std::make_unique<TWAVSample>();
  TSampleProperties outgoing;
  if (InFile_ && !LoadFromFile(*incoming, Error)) return false;
  if (!outgoing.Capture(Sample, saAllProperties)) {
    Error = NoMemoryText;
    return false;
  }
  const int frames = Sample.Length();
  const std::uint8_t numChans = Sample.NumChans();
  const TSampleFormat format = Sample.Format();

  // The outgoing frames go under the other prefix, because the file just read must survive until
  // the exchange is complete.
  const std::string_view other = InUndoFile_ ? RedoPrefix : UndoPrefix;
  const bool outgoingInFile = Number_.Held() && StoreInFile(Sample, other);
  // Allocated before the sample changes, even if a file makes it needless, so that the hand-over
  // below has nothing left to allocate.
  auto outgoingMemory = std::make_unique<TWAVSample>();
  try {
    Properties_.ApplyTo(Sample);
  } catch (const std::bad_alloc&) {
    Error = NoMemoryText;
    return false;
  }
  // Frames are handed over, not copied, so nothing fails from here on.
  if (!outgoingInFile) outgoingMemory->Assign(Sample, saMoveData);
  // InFile_ still describes the incoming frames here, so the members may be updated only after
  // this line. The outgoing frames had to leave the sample first, or they would be overwritten.
  Sample.Assign(InFile_ ? *incoming : *Memory_, saMoveData);
  if (outgoingInFile) outgoingMemory.reset();

  Properties_ = std::move(outgoing);
  Memory_ = std::move(outgoingMemory);
  InFile_ = outgoingInFile;
  if (outgoingInFile) InUndoFile_ = !InUndoFile_;
  if (!outgoingInFile) Number_.Release();
  // These were read before the exchange, since Sample now describes the incoming audio.
  Frames_ = frames;
  NumChans_ = numChans;
  Format_ = format;
  return true;
}

}  // namespace orv
