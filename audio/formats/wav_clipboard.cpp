/*
 * Fills the copy and load hooks of `WAVClipboard` with functions that forward to the WAV writer
 * and reader.
 */
#include "audio/formats/wav_clipboard.h"

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"

namespace orv {

void InstallWAVClipboard() {
  WAVClipboard.Copy = [](const TWAVSample& sample, int first, int last) {
    CopyWAVToClipboard(sample, first, last, false);
  };
  WAVClipboard.Load = [](TWAVSample& sample) { return LoadWAVClipboard(sample); };
}

}  // namespace orv
