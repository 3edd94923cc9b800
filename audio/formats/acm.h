// Audio in formats other than 16-bit PCM and 32-bit float, converted through the system's installed
// codecs: compressed WAV data when a file is read, MPEG audio frames when an MP3 file is imported,
// 16-bit PCM encoded into a chosen format when a compressed WAV file is saved. 24-bit PCM and float
// sources are handled here without a codec, and so is 16-bit PCM into the same format.
//
// Threads: user-interface thread only (conversions report through the progress hook, the chooser is a
// modal dialog). `LastCompressedFormat` is process-wide and touched only there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sample/sample_block.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// ---------------------------------------------------------------------------------------------------
// Format records

// A wave format record with the extra bytes of its codec behind it, as files and codecs hand them over.
class TWaveFormatBlock {
 public:
  TWaveFormatBlock() = default;
  // A zeroed block of Size bytes (at least the 18 of the record itself).
  explicit TWaveFormatBlock(std::size_t size);
  // A copy of a record and its ExtraSize extra bytes.
  explicit TWaveFormatBlock(const TWaveFormatEx& format);

  bool Empty() const { return Bytes_.empty(); }
  std::size_t Size() const { return Bytes_.size(); }
  const TWaveFormatEx* Format() const;
  TWaveFormatEx* Format();
  std::byte* Data() { return Bytes_.data(); }
  const std::byte* Data() const { return Bytes_.data(); }

 private:
  std::vector<std::byte> Bytes_;
};

inline constexpr std::uint16_t WaveFormatExtensible = 0xFFFE;
inline constexpr std::uint16_t WaveFormatMPEGLayer3 = 85;

// The format record of a file's fmt chunk as the codecs take it: a 16-byte record without the extra
// size field is completed with 0, and the extra size is cut to the bytes the chunk holds. Empty when
// the chunk is shorter than 16 bytes.
TWaveFormatBlock WaveFormatFromChunk(std::span<const std::uint8_t> chunk);

// Tag 1, block align = channels x bits / 8, bytes per second = block align x rate, no extra bytes.
TWaveFormatEx MakePCMFormat(int rate, int bits, int channels);
// The same fields for any tag; for the extensible tag it adds the 22 extra bytes: 32 valid bits,
// front left and right, and the IEEE-float sub-format.
TWaveFormatBlock MakeWaveFormat(std::uint16_t tag, int rate, int channels, int bits);

// ---------------------------------------------------------------------------------------------------
// Conversion

// Results of `ConvertAudio`; on the failures 2 to 5 the target is freed and its size is 0.
enum : int {
  ConvertDone = 0,
  ConvertCannotOpen = 1,   // no codec opens a stream between the two formats
  ConvertNoSize = 2,       // the output size cannot be computed
  ConvertNoHeader = 3,     // the buffers cannot be prepared
  ConvertFailed = 4,       // a conversion call failed, or a chunked one stopped making progress
  ConvertOutOfMemory = 5,  // memory ran out during the conversion
};

// The chunked mode feeds the codec this many bytes at a time and reports progress after each.
inline constexpr int ConvertChunkBytes = 65536;

// Converts SrcSize bytes of SrcFmt audio into a new block Dst holding DstSize bytes of DstFmt. Each
// format record is followed by its ExtraSize bytes (`WaveFormatFromChunk` makes sure of that).
// Nothing happens (result 0, Dst untouched) when SrcSize <= 0. Chunked selects the mode with progress
// (for long MP3 streams) over one call for the whole source.
int ConvertAudio(const void* src, TSampleBlock& dst, int srcSize, int& dstSize, const TWaveFormatEx* srcFmt,
                 const TWaveFormatEx* dstFmt, bool chunked);

// `ConvertAudio` into the sample's data; its length becomes the bytes produced over `BytesPerFrame`.
// The caller has set the sample's format first and passes its `GetFormat` as DstFmt. A failure leaves
// the sample's data as it was.
int ConvertAudioToSample(const void* src, int srcSize, TWAVSample& sample, bool chunked,
                         const TWaveFormatEx* dstFmt, const TWaveFormatEx* srcFmt);

// ---------------------------------------------------------------------------------------------------
// Choosing a compressed format

// The last format chosen in `ChooseCompressedFormat`, kept for the process; empty until one is.
extern TWaveFormatBlock LastCompressedFormat;

// Shows the system's format chooser with Title. Format becomes a zeroed block of the system's largest
// format size, starting at `LastCompressedFormat` when that has the same size. With EnumFormat only
// formats convertible from it are offered, and without a last choice the chooser starts at the first
// compressed one of EnumFormat's rate and channel count. Returns the chooser's result: 0 when a format was
// chosen (then also kept in `LastCompressedFormat`). Format stays allocated in every case.
int ChooseCompressedFormat(std::string_view title, TWaveFormatBlock& format, const TWaveFormatEx* enumFormat);

// Codecs that encode in blocks encode whole blocks only: a last block that the audio fills in part is
// dropped, with the end of the audio in it. The frames at Rate that fill whole blocks of Target and
// hold Frames: Frames itself for a target whose blocks are single frames, or without a usable rate.
int EncoderFrames(int frames, int rate, const TWaveFormatEx& target);

// ---------------------------------------------------------------------------------------------------
// A sample that carries an encoded copy of its data, for saving compressed WAV files: the WAV writer
// takes its format and bytes through `GetFormat` and `WriteData`.
class TCompressedWAVSample : public TWAVSample {
 public:
  using TWAVSample::TWAVSample;
  ~TCompressedWAVSample() override;

  // Chooses `CompressedFormat` with the system's chooser; with Restrict only formats that 16-bit PCM
  // of this sample's rate and channel count converts into. True when a format was chosen.
  bool ChooseFormat(bool restrict);
  // Converts the sample to 16 bits and encodes all frames into `CompressedFormat`, with silence after
  // them up to the end of the codec's last block; on success the loop and region positions move to
  // the encoded rate. False without a format or when encoding fails.
  bool Compress();

  // `CompressedFormat` once encoded data exists, else the PCM or float format of the data.
  const TWaveFormatEx* GetFormat() const override;
  // Writes all the encoded bytes, encoding first when there are none yet; the range is ignored.
  void WriteData(const TByteSink& sink, int first, int last) const override;
  // The frames of audio in the encoded bytes at the encoded rate, without the codec's padding.
  int DataFrames(int first, int last) const override;

  // The encoded bytes (CompressedSize of them); empty until `Compress` or `WriteData` encoded.
  mutable TSampleBlock CompressedData;
  mutable int CompressedSize = 0;
  // A block of the system's largest format size; empty until chosen (or set by the caller).
  TWaveFormatBlock CompressedFormat;

 private:
  // Encodes the data as it stands (read as 16 bits) into CompressedData; false on failure.
  bool Encode() const;
};

}  // namespace orv
