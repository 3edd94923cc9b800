// The RIFF WAVE reader: fills a sample from an image held in a file, in memory or on the clipboard,
// with its frames and the metadata the writer produces and other programs commonly write (loop and
// pitch, ranges, tempo, slices, cue points with labels, notes, lengths and trigger notes, title and
// comment). Any bytes end in one of the results below; bad metadata never costs the audio. Called on
// the user-interface thread (or any thread that owns the sample it fills).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "audio/sample/wav_sample.h"

namespace orv {

// Loader results.
inline constexpr int WAVLoaded = 0;
inline constexpr int WAVCannotOpen = 1;
inline constexpr int WAVNotWave = 2;        // not a RIFF WAVE image, or no data chunk after a fmt chunk
inline constexpr int WAVCannotConvert = 3;  // the data's format cannot be read or converted
inline constexpr int WAVCannotMap = 4;
inline constexpr int WAVEmptyMemory = 6;
inline constexpr int WAVNoClipboardData = NoClipboardWAV;

// Each loader clears the sample first (keeping its load options) and returns one of the results.
int LoadWAVFile(TWAVSample& sample, std::string_view fileName);
int LoadWAVMemory(TWAVSample& sample, const void* data, int size);
int LoadWAVClipboard(TWAVSample& sample);
// True when the clipboard offers a WAV image.
bool ClipboardHasWAV();

// The same parse over bytes that stay the caller's; the file loader passes its mapping so that big
// data can be used in place.
int LoadWAVImage(TWAVSample& sample, std::span<const std::byte> image, TFileMapping* mapping);

}  // namespace orv
