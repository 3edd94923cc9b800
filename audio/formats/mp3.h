// MP3 import: MPEG audio frame headers, the analysis that finds the first usable frame of a stream
// (with the average bitrate of a Xing VBR stream), the wave format that the system's MPEG layer-3
// decoder takes, and the loader that decodes a whole file into a 16-bit sample with its ID3 texts.
// MP3 files are never written.
//
// Threads: the parsing functions are pure and may run anywhere; `LoadMP3File` runs on the
// user-interface thread (it reports progress and uses the codecs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "audio/formats/acm.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// One frame header as found, plus what the analysis of the stream adds.
struct TMPEGData {
  int Version = 0;      // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5, 0 invalid
  int Layer = 0;        // 1..3, 0 invalid
  int SampleRate = 0;   // Hz, 0 invalid
  int Bitrate = 0;      // kbit/s, 0 invalid ("free" included)
  int ChannelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
  bool Padding = false;
  bool Protection = false;  // the header's protection bit as it stands
  int FrameLength = 0;      // bytes, header included
  std::int64_t StreamSize = 0;
  int Duration = 0;     // whole seconds
  std::string Encoder;  // not guessed: nothing reads it
};

inline constexpr int MPEGVersion1 = 1;
inline constexpr int MPEGVersion2 = 2;
inline constexpr int MPEGVersion25 = 3;
inline constexpr int MPEGSingleChannel = 3;

// Decodes a big-endian header word; every field stays 0 without the 11 sync bits.
TMPEGData ParseMPEGHeader(std::uint32_t header);
// Bytes of a frame with that header's bitrate, rate, padding, layer and version; 0 without a rate.
int MPEGFrameLength(const TMPEGData& data);
// Version, layer, rate and bitrate are all known.
bool IsValidMPEGData(const TMPEGData& data);

// Finds the first usable frame of a stream (one that fits, followed by four more bytes) and describes
// it, with the Xing header's average bitrate for a VBR stream. False when there is none. Position, when
// given, receives the frame's offset.
bool AnalyzeMPEG(std::span<const std::uint8_t> stream, TMPEGData& data, std::size_t* position = nullptr);

// The wave format of an MPEG layer-3 stream described by Data: the 18-byte record and 12 extra bytes.
TWaveFormatBlock MakeMP3Format(const TMPEGData& data);

// Results of `LoadMP3File`.
enum : int {
  MP3Loaded = 0,
  MP3NoFrame = 1,       // no usable MPEG frame
  MP3CannotRead = 2,    // the file cannot be opened or read
  MP3DecodeFailed = 3,  // the system's decoder failed
};

// Loads an MP3 file into Sample as 16-bit PCM at the stream's rate, with the ID3 title, comment and
// tempo. On any failure the sample is left empty.
int LoadMP3File(std::string_view fileName, TWAVSample& sample);

}  // namespace orv
