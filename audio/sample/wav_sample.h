// The in-memory audio sample: interleaved frames of one or two channels as 16-bit integers or 32-bit
// floats, with its rate, names, loop, regions and markers, the data a sampler needs, the tempo, and a
// peak cache for drawing. Every loader fills one, the writer saves one, the editing operations and
// processes change one, the plug-in records into and plays from one, the editor shows one.
//
// Threads: a sample is changed on the user-interface thread only. The audio thread reads the edited
// sample while rendering and appends to its record buffer; their owners hold the playback lock around
// every edit. What the audio thread calls (the getters, `FramePtr`, `ScanPeaks`, `ReserveFrames`,
// `AppendFrames`) throws nothing; the other operations report exhausted memory as `EOutOfMemory`.
//
// Frame ranges are first..last, both inclusive, everywhere. Every operation that writes frames makes
// the data writable first (a sample may read a mapped file in place) and ends by dropping the peak
// cache (`Changed`), or only the part of it that covers the frames it touched (`FramesChanged`).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/dsp/stereo_matrix.h"
#include "audio/sample/sample_block.h"
#include "platform/os/file_mapping.h"

namespace orv {

class TWAVSample;

// ---------------------------------------------------------------------------------------------------
// Errors

// Memory ran out, or a size was asked for that this build cannot hold. The sample that raises it is
// left as it was.
class EOutOfMemory : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "Out of memory"; }
};

// An operation refused because its arguments describe no possible sample (a channel count other than
// 1 or 2, a format without values, a rate ratio that is not a positive number, a block too small).
class EWAVError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------------
// Sample formats

enum TSampleFormat : std::uint8_t {
  sfInt16 = 0,
  sfFloat32 = 1,
  sf8Byte = 2,  // only in the size tables: nothing creates it
};

inline constexpr std::array<int, 3> SampleFormatBytes = {2, 4, 8};
inline constexpr std::array<int, 3> SampleFormatShift = {1, 2, 3};

// A 16-bit value read as a float is multiplied by 2^-15 everywhere in the system.
inline constexpr float Int16ToFloatGain = 1.0f / 32768.0f;
// Float data becomes 16-bit by clamping to +-1.0 and rounding x times this.
inline constexpr float FloatToInt16Gain = 32767.0f;

inline constexpr std::uint8_t DefaultNumChans = 2;
inline constexpr int DefaultRootNote = 60;  // "C5"

// Small sets of channel counts (1..2) and of formats, one bit each.
using TChannelSet = std::uint8_t;
using TSampleFormatSet = std::uint8_t;
constexpr TChannelSet ChannelBit(int numChans) { return static_cast<TChannelSet>(1u << numChans); }
constexpr TSampleFormatSet FormatBit(TSampleFormat format) {
  return static_cast<TSampleFormatSet>(1u << format);
}

// The wave format record of files and codecs: 18 bytes, packed, little-endian; a codec's extra bytes
// (ExtraSize of them) follow it in the same block.
#pragma pack(push, 1)
struct TWaveFormatEx {
  std::uint16_t FormatTag;
  std::uint16_t Channels;
  std::uint32_t SamplesPerSec;
  std::uint32_t AvgBytesPerSec;
  std::uint16_t BlockAlign;
  std::uint16_t BitsPerSample;
  std::uint16_t ExtraSize;
};
#pragma pack(pop)
static_assert(sizeof(TWaveFormatEx) == 18);

inline constexpr std::uint16_t WaveFormatPCM = 1;
inline constexpr std::uint16_t WaveFormatIEEEFloat = 3;

// ---------------------------------------------------------------------------------------------------
// Process-wide load settings of the WAV layer, read by the loaders and by `ConvertToPreferred`.
// Written at start-up only.

// WAV data of this many frames or more may be used in place through the file mapping.
inline constexpr int MapBigFileFrames = 882000;

struct TWAVLoadOptions {
  bool ReadSmplKeyData = true;  // the smpl chunk sets PingPong, RootNote and FineTune
  bool ReadAcidLoop = true;     // an acid chunk without its one-shot flag sets TempoSync
  bool MapBigFiles = false;     // big WAV data is read in place through the file mapping
  TChannelSet AcceptedChannels = ChannelBit(1) | ChannelBit(2);
  TSampleFormatSet AcceptedFormats = FormatBit(sfInt16) | FormatBit(sfFloat32);
};

extern TWAVLoadOptions WAVLoadOptions;

// ---------------------------------------------------------------------------------------------------
// What `Assign` copies (a 16-bit mask).

using TWAVAssignParts = std::uint16_t;
enum : TWAVAssignParts {
  saNames = 0x0001,        // FileName
  saTitles = 0x0002,       // Title, Comment
  saRate = 0x0004,         // SampleRate
  saLoop = 0x0008,         // Loop, PingPong, LoopOn
  saRegions = 0x0010,      // a copy of Regions
  saTempo = 0x0020,        // Tempo, TempoByLength, TempoSync
  saKeyInfo = 0x0040,      // FineTune, RootNote, key and velocity ranges
  saLoadOptions = 0x0080,  // MapBigFile, ReadRegions, ReadSlices
  saFlags = 0x0100,        // nothing that any operation reads
  saCopyData = 0x0200,     // NumChans, Format, Length and a fresh copy of the frames
  saMoveData = 0x0400,     // NumChans, Format, Length and the source's block or mapping itself
  saLoopMode = 0x0800,     // PingPong, LoopOn
};

// ---------------------------------------------------------------------------------------------------
// Loop, regions and markers. The loop is one record and is addressed as region index -1.

inline constexpr int MarkerEnd = 2147483647;  // the End of a marker: a point without end
inline constexpr int NoCueID = 2147483647;
inline constexpr int NoRegion = 2147483647;  // what FindRegion returns when nothing matches
inline constexpr int LoopIndex = -1;

// Default member values are the reset values (`InitRegion`).
struct TWAVRegion {
  int Start = -1;       // first frame; -1 none (for the loop: no loop)
  int End = MarkerEnd;  // last frame, inclusive, or MarkerEnd
  std::string Name;     // labl; empty shows a default name
  std::string Info;     // note
  float Beat = -1.0f;   // position in beats where known
  int TriggerNote = -1;
  int CueID = NoCueID;  // identifier of the cue point in files

  bool IsMarker() const { return End == MarkerEnd; }
};

// Kept sorted by Start; equal starts keep their relative order.
using TWAVRegions = std::vector<TWAVRegion>;

// Which of loop and regions an operation covers: bit 0 the loop, bits 1 to 5 the regions and markers.
using TWAVRegionKinds = std::uint8_t;
inline constexpr TWAVRegionKinds rkLoop = 0x01;
inline constexpr TWAVRegionKinds rkRegions = 0x3E;
inline constexpr TWAVRegionKinds rkRegionBit = 0x02;  // the bit FindRegion and DeleteRegionsInRange test
inline constexpr TWAVRegionKinds rkAll = 0x3F;

// ---------------------------------------------------------------------------------------------------
// Peak cache: for each block size a drawing asked for, the minimum and maximum of every block as one
// signed byte each, on the scale below divided by 512.

// Peak values per frame on a scale where full scale is +-65536: 16-bit mono x x 2, stereo L + R;
// float mono Round(x x 65536), stereo Round((L + R) x 32768).
inline constexpr int PeakFullScale = 65536;
inline constexpr int PeakPairScale = 512;

// A scan result. Default values start a scan; each scan lowers Min, raises Max and sets Last to the
// value of the last frame it read.
struct TWAVMinMax {
  int Min = 2147483647;
  int Max = -2147483647;
  int Last = 0;
};

struct TWAVPeakPair {
  std::int8_t Min;
  std::int8_t Max;
};

// One level: a pair per block of BlockSize frames, the last block possibly shorter.
class TWAVMipMap {
 public:
  explicit TWAVMipMap(int blockSize) : BlockSize_(blockSize) {}
  int BlockSize() const { return BlockSize_; }
  int Count() const { return static_cast<int>(Pairs_.size()); }
  std::span<const TWAVPeakPair> Data() const { return Pairs_; }

 private:
  friend class TWAVSample;
  int BlockSize_;
  std::vector<TWAVPeakPair> Pairs_;
};

// In the order built; at most one level per block size. Levels keep their addresses until dropped.
using TWAVMipMaps = std::vector<std::unique_ptr<TWAVMipMap>>;

// Folds Count whole blocks of a level from block First into MinMax: Min and Max from the pairs x 512,
// Last := (Min + Max) shifted right by one.
void ScanMipMapPeaks(const TWAVMipMap& level, int first, int count, TWAVMinMax& minMax);

// ---------------------------------------------------------------------------------------------------
// Frames read by `GetFrames`: a view into the sample's data, or a block of their own when the range
// reaches outside it (frames outside read as zero).
class TSampleFrames {
 public:
  const std::byte* Data() const { return Data_; }
  std::size_t Size() const { return Size_; }
  bool Allocated() const { return !Own_.Empty(); }

 private:
  friend class TWAVSample;
  const std::byte* Data_ = nullptr;
  std::size_t Size_ = 0;
  TSampleBlock Own_;
};

// Where `WriteData` puts its bytes: the writer's stream.
using TByteSink = std::function<void(std::span<const std::byte>)>;

// The clipboard side of the WAV layer, which installs it: Copy puts frames First..Last with all
// metadata on the clipboard as a WAV image; Load fills a sample from the clipboard's image and returns
// the loader's result (0 loaded). Unset, Copy does nothing and Load fails.
struct TWAVClipboard {
  std::function<void(const TWAVSample& sample, int first, int last)> Copy;
  std::function<int(TWAVSample& sample)> Load;
};

extern TWAVClipboard WAVClipboard;

// The result of `LoadFromClipboard` without an installed clipboard: the clipboard holds no WAV data.
inline constexpr int NoClipboardWAV = 7;

// ---------------------------------------------------------------------------------------------------
// Converts Count frames from Src to Dst, which holds Count x DstChans values of DstFormat: channels by
// averaging or duplicating, 16-bit to float x 2^-15, float to 16-bit clamped to +-1.0 (after scaling
// a peak above 1.0 down to it when Normalize) and rounded x 32767. Src is never written. Raises
// `EWAVError` for a format without values, `EOutOfMemory` when its working block cannot be had.
void ConvertSampleData(const void* src, void* dst, int count, std::uint8_t srcChans, std::uint8_t dstChans,
                       TSampleFormat srcFormat, TSampleFormat dstFormat, bool normalize);
// The same into a new block of its own.
TSampleBlock ConvertSampleData(const void* src, int count, std::uint8_t srcChans, std::uint8_t dstChans,
                               TSampleFormat srcFormat, TSampleFormat dstFormat, bool normalize);

// ===================================================================================================
class TWAVSample {
 public:
  // ---- Creation and the data block ----------------------------------------------------------------

  // An empty sample with every property at its default.
  TWAVSample();
  // An empty sample with that format and Frames frames (zeroed when Zero); empty when they cannot be
  // had.
  TWAVSample(std::uint8_t numChans, TSampleFormat format, int frames, bool zero);
  TWAVSample(const TWAVSample&) = delete;
  TWAVSample& operator=(const TWAVSample&) = delete;
  virtual ~TWAVSample();

  // Frees the data and resets every property; the load options (MapBigFile, ReadRegions, ReadSlices)
  // only when All, so that a sample keeps them across loads.
  void Clear(bool all);
  // Sets channels and format; the data is not touched (`ConvertFormat` keeps data).
  void SetFormat(std::uint8_t numChans, TSampleFormat format);
  // Replaces the data by Frames new frames, zeroed when Zero. False, and the sample emptied, when they
  // cannot be had (a negative count included); nothing is raised.
  bool SetLength(int frames, bool zero);
  // Adopts a block of at least Frames frames as the data.
  void SetData(TSampleBlock block, int frames);
  // Reads Frames frames in place from a mapped file: Data points into the mapping's view, which the
  // sample now owns until its first edit or until its data is freed. Used by the WAV reader.
  void SetMappedData(TFileMapping mapping, const std::byte* data, int frames);
  // Frees the block or the mapping; the sample is empty (Length 0).
  void FreeData();
  // A sample reading a mapped file takes a copy of its frames into a block of its own and unmaps the
  // file. When that copy cannot be had it raises `EOutOfMemory` and stays as it was.
  void MakeWritable();
  // The data-change notice: drops the whole peak cache.
  void Changed();
  // The frames from First on changed (or moved): drops only the peak-cache blocks that reach them;
  // the levels stay, and `GetMipMap` completes them.
  void FramesChanged(int first);

  // Makes room for Frames frames in all without changing the data or Length, so that appends up to
  // that length do not allocate. False when memory is short. Never raises.
  bool ReserveFrames(int frames) noexcept;
  // Copies Count frames of this sample's own format (they may lie in this sample) behind the last
  // frame, growing the block geometrically, and keeps the peak-cache blocks before them. False, and
  // the sample unchanged, when memory is short or the length could not be held. Never raises.
  bool AppendFrames(const void* frames, int count) noexcept;

  std::uint8_t NumChans() const { return NumChans_; }
  TSampleFormat Format() const { return Format_; }
  // log2 of the bytes per frame: the format's size shift + NumChans - 1.
  int FrameShift() const { return FrameShift_; }
  int SampleRate() const { return SampleRate_; }
  int Length() const { return Length_; }
  // The frames, or null when there are none. Read-only file content while IsMapped.
  const std::byte* Data() const { return Data_; }
  bool IsMapped() const { return Mapping_.IsMapped(); }
  // The frames for writing: makes the data writable first (may raise `EOutOfMemory`).
  std::byte* WritableData();
  // The Length x NumChans values, typed by the format (std::int16_t or float).
  template <class T>
  std::span<const T> Values() const;
  template <class T>
  std::span<T> WritableValues();

  // ---- Format and sizes ---------------------------------------------------------------------------

  // The wave format of the data: PCM 16 bits or IEEE float, NumChans, SampleRate, no extra bytes.
  // Valid until the next call on this sample.
  virtual const TWaveFormatEx* GetFormat() const;
  int BytesPerSample() const { return SampleFormatBytes[Format_]; }
  int BytesPerFrame() const { return 1 << FrameShift_; }
  std::uint64_t DataSize() const { return FrameBytes(Length_, FrameShift_); }
  // Title, else the name of FileName without folder and extension.
  std::string GetDisplayName() const;

  // ---- Frame access -------------------------------------------------------------------------------

  // The address of a frame in the data; no range check.
  const std::byte* FramePtr(int frame) const;
  // Frames First..Last; where the range reaches outside the data, a block of their own with zeros
  // there. Raises `EOutOfMemory` when that block cannot be had.
  TSampleFrames GetFrames(int first, int last) const;
  // De-interleaves frames First..Last into one buffer per channel, in the sample's own format; frames
  // outside the data read as zero.
  void ReadPlanar(std::span<void* const> buffers, int first, int last) const;
  // Interleaves one buffer per channel into the frames of the clamped range.
  void WritePlanar(std::span<const void* const> buffers, int first, int last);
  // Writes the bytes of frames First..Last (cut to the data); nothing without data.
  virtual void WriteData(const TByteSink& sink, int first, int last) const;
  // The frames that `WriteData` writes for the range, at the rate of `GetFormat`: what a WAV file in
  // a compressed format declares in its fact chunk, since its data size does not tell.
  virtual int DataFrames(int first, int last) const;
  // The larger magnitude of channels 0 and 1 (channel 0 alone for mono), as a float.
  float AbsAt(int frame) const;
  // The largest magnitude over all channels of the clamped range; 0 for an empty sample.
  float GetPeak(int first, int last) const;
  // The root of the mean square over all channels of the clamped range; 0 for an empty sample.
  float GetRMS(int first, int last) const;
  // True for mono, or when left equals right on every frame (an empty stereo sample is mono).
  bool IsMonoSignal() const;
  // Into 0..Length - 1.
  void ClampFrame(int& frame) const;
  // First into 0..Length - 1, then Last into First..Length - 1 (the upper bound wins when they cross).
  void ClampRange(int& first, int& last) const;

  // ---- Conversion ---------------------------------------------------------------------------------

  // Converts the data in place. With OnlyUpgrade the targets are raised to at least the current
  // channel count and format. Nothing happens, and the peak cache stays, when both already match.
  // Raises `EOutOfMemory` (the sample unchanged) when the new block cannot be had.
  void ConvertFormat(std::uint8_t numChans, TSampleFormat format, bool onlyUpgrade, bool normalize);
  // To a channel count and a format that the load options accept.
  void ConvertToPreferred(bool normalize);
  // Frames First..Last converted without normalizing into Dest (Frames x NumChans values of Format);
  // frames outside the data read as zero. The sample is unchanged.
  void ReadConverted(void* dest, int first, int last, std::uint8_t numChans, TSampleFormat format) const;
  TSampleBlock ReadConverted(int first, int last, std::uint8_t numChans, TSampleFormat format) const;

  // ---- Copying ------------------------------------------------------------------------------------

  // Copies the parts named, data first. The new data is had before anything is replaced, so
  // `EOutOfMemory` leaves this sample as it was. Assigning a sample to itself changes nothing.
  void Assign(TWAVSample& source, TWAVAssignParts parts);

  // ---- Rate ---------------------------------------------------------------------------------------

  // With a different Rate and a Quality of 1..6, resamples to it first; Quality 0 only relabels. A
  // failed resampling raises and keeps the old rate.
  void SetSampleRate(int rate, int quality);
  // Renders the frames at Ratio new frames per old frame into float data, then moves loop and region
  // positions (`ScalePositions`). Frames the resampler does not deliver are zero. Raises
  // `EOutOfMemory` when the new length cannot be held or had, and `EWAVError` for a Ratio that is not a
  // positive number; the sample, rate included, is then as it was.
  void Resample(int quality, double ratio);
  // Moves loop and region positions to a new time scale: a start s becomes Round(s x Ratio), an end e
  // Round((e + 1) x Ratio) - 1; marker ends stay. Then `Validate`.
  void ScalePositions(double ratio);

  // ---- Tempo and pitch ----------------------------------------------------------------------------

  double MsToFrames(double ms) const;
  double FramesToMs(double frames) const;
  double BeatsToFrames(double beats) const;
  double FramesToBeats(double frames) const;
  // Tempo 0: Tempo is computed from Beats over Frames (0 when Frames <= 0); otherwise Beats from Tempo.
  void SyncTempoBeats(double& beats, double& tempo, double frames) const;
  // With frames, Tempo from a beat count over the whole length; on an empty sample Tempo := -Beats,
  // pending until the frames are known.
  void SetTempoFromBeats(double beats);
  // Resolves a pending tempo; with frames and no tempo, Tempo := 0 and TempoSync := false.
  void ResolveTempo();
  // Frames per period of the root note with the fine tune.
  double RootNotePeriod() const;

  // ---- Loop, regions and markers ------------------------------------------------------------------

  static void InitRegion(TWAVRegion& region) { region = TWAVRegion{}; }
  void SetLoop(int start, int end);
  // The loop for Index < 0, else Regions[Index].
  TWAVRegion& GetRegion(int index);
  const TWAVRegion& GetRegion(int index) const;
  // The stored name, or "Loop", "Region #n", "Marker #n" (n = Index + 1).
  std::string RegionName(int index) const;
  // The last frame of an entry: a marker reaches to the frame before the next later start, or the end.
  int RegionEnd(int index) const;
  // Adds a region (or a marker, with End = MarkerEnd) and returns its index after sorting.
  int AddRegion(const std::string& name, int start, int end);
  // Removes a region; Index < 0 resets the loop.
  void DeleteRegion(int index);
  // Resets the loop and removes the regions and markers of Kinds that start or end in First..Last.
  void DeleteRegionsInRange(int first, int last, TWAVRegionKinds kinds);
  void DeleteAllRegions(TWAVRegionKinds kinds);
  // The first entry with that start whose end is End or MarkerEnd, and its name; NoRegion and an empty
  // name when none matches.
  int FindRegion(int start, int end, TWAVRegionKinds kinds, std::string& name) const;
  // Sorts by Start, keeping the order of equal starts; Index keeps pointing at the same region.
  void SortRegions(int& index);
  void SortRegions();
  // Drops regions that cannot exist, cuts ends to the data and sorts; see regions.cpp.
  void ValidateRegions(bool resolveMarkerEnds, bool dropDuplicates, TWAVRegionKinds kinds);
  // Run after every operation that moves positions: ValidateRegions(false, false, rkAll).
  virtual void Validate();

  // ---- Editing (frames inserted, removed, silenced, pasted) ---------------------------------------

  // Count > 0 inserts Count frames before Pos (zeroed when Zero), Count < 0 removes -Count frames from
  // Pos; positions move with the frames, and regions whose start is removed go. Pos is cut into
  // 0..Length and a removal to the end. At Pos = Length this appends: the block grows geometrically and
  // the peak cache keeps its blocks. Raises `EOutOfMemory`, unchanged, when the new length cannot be
  // held or had.
  void InsertFrames(int pos, int count, bool zero);
  // Removes frames First..Last (after copying them to the clipboard when ToClipboard); nothing for an
  // empty range.
  void DeleteRange(int first, int last, bool toClipboard);
  // Keeps only frames First..Last.
  void Crop(int first, int last);
  // Removes exact silence at both ends of the range, keeping at least one frame; returns the first and
  // last frame kept in the numbering before the removal.
  void TrimSilence(int& first, int& last);
  // Inserts Last - First + 1 zero frames before First; nothing for an empty range.
  void InsertSilence(int first, int last);
  // Sets frames First..Last (cut to the data) to zero.
  void Silence(int first, int last);
  void CopyToClipboard(int first, int last) const;
  // Loads the clipboard's WAV image into this sample; the loader's result (0 loaded).
  int LoadFromClipboard();
  // Mode 0 inserts Source at Pos, 1 overwrites from Pos, 2 adds to the frames from Pos; formats,
  // channels and rates are matched first. Returns the last frame written in Last and the paste
  // position after rate matching in Pos. Ends with FramesChanged(Pos), so a paste at the end keeps the
  // peak cache before it.
  void PasteSample(TWAVSample& source, int& pos, int& last, int mode);
  void PasteFromClipboard(int& pos, int& last, int mode);
  // The zero crossing nearest Pos between From and To (From < 0: within 50 ms); Pos without data.
  int FindZeroCrossing(int pos, int from, int to) const;
  int NearestZeroCrossing(int pos) const;

  // ---- Processes over frames First..Last ----------------------------------------------------------

  void Center(int first, int last);
  float Normalize(int first, int last, float level, bool onlyIfAbove);
  void Amplify(int first, int last, float gain);
  // Frame First + k is multiplied by Gains[k].
  void ApplyEnvelope(int first, int last, std::span<const float> gains);
  void ApplyMatrix(int first, int last, const TStereoMatrix& matrix);
  void Reverse(int first, int last);
  void ReversePolarity(int first, int last);
  void SwapChannels(int first, int last);
  void ChannelToMono(int first, int last, int channel);
  void Fade(int first, int last, float startGain, float endGain, int mode, double ratio);
  void Declick(int first, int last, bool atEnd);
  void GenerateNoise(int first, int last, bool gaussian);
  int GateNoise(int first, int last, float threshold, int minLength, bool sliceUp, bool sidesOnly);

  // ---- Peak cache ---------------------------------------------------------------------------------

  // The level with that block size (>= 1), built (or completed after an append) when needed. The
  // address stays valid until the next change of the frames.
  const TWAVMipMap* GetMipMap(int blockSize);
  // Exact scan of Count frames from First.
  void ScanPeaks(int first, int count, TWAVMinMax& minMax) const;
  // The peaks of Count frames from First (cut to the data): whole blocks from the level where one is
  // given, the partial blocks at both ends scanned exactly.
  void GetPeakRange(int first, int count, const TWAVMipMap* level, TWAVMinMax& minMax) const;
  void FreeMipMaps();
  const TWAVMipMaps& MipMaps() const { return MipMaps_; }

  // ---- Descriptive data: plain values without invariants, read and written directly -------------

  std::string FileName;  // the file the sample came from or was last saved to
  bool MapBigFile = false;
  bool ReadRegions = true;
  bool ReadSlices = false;
  std::string Title;    // INAM
  std::string Comment;  // ICMT
  TWAVRegion Loop;      // Loop.Start = -1: no loop
  bool PingPong = false;
  bool LoopOn = true;
  TWAVRegions Regions;
  double FineTune = 0.0;  // cents
  int RootNote = DefaultRootNote;
  int LowNote = 0;
  int HighNote = 127;
  int LowVelocity = 0;
  int HighVelocity = 127;
  // Beats per minute; 0 none; a negative value is minus a beat count waiting for the length.
  double Tempo = 0.0;
  bool TempoByLength = false;
  bool TempoSync = false;

 private:
  // Adopts new storage (a block or a mapping) with its frame count: the old one goes.
  void ReplaceData(TSampleBlock block, int frames);
  void DropData() noexcept;
  // Moves loop and region positions for frames inserted (Count > 0) or removed at Pos.
  void ShiftPositions(int pos, int count);
  // The part of ValidateRegions for lists that lose entries or are out of order.
  void DropAndSortRegions(bool dropDuplicates);
  void ExtendMipMap(TWAVMipMap& level) const;

  std::uint8_t NumChans_ = DefaultNumChans;
  TSampleFormat Format_ = sfInt16;
  int FrameShift_ = 2;
  int SampleRate_ = 0;
  int Length_ = 0;
  const std::byte* Data_ = nullptr;  // into Block_ or into Mapping_'s view
  TSampleBlock Block_;
  TFileMapping Mapping_;
  TWAVMipMaps MipMaps_;
  mutable TWaveFormatEx FormatRecord_{};
};

template <class T>
std::span<const T> TWAVSample::Values() const {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4);
  if (sizeof(T) != static_cast<std::size_t>(BytesPerSample())) throw EWAVError("sample format mismatch");
  return {reinterpret_cast<const T*>(Data_), static_cast<std::size_t>(Length_) * NumChans_};
}

template <class T>
std::span<T> TWAVSample::WritableValues() {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4);
  if (sizeof(T) != static_cast<std::size_t>(BytesPerSample())) throw EWAVError("sample format mismatch");
  return {reinterpret_cast<T*>(WritableData()), static_cast<std::size_t>(Length_) * NumChans_};
}

}  // namespace orv
