// The REX import: the file's bytes handed to the decoder, its slices rendered end to end into one
// float sample. What the decoder reports (counts, lengths, rates) is checked before it sizes anything.
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <vector>

#include "audio/dsp/kernels.h"
#include "audio/dsp/mix_rate.h"
#include "audio/formats/rex.h"
#include "platform/os/file_mapping.h"

namespace orv {
namespace {

constexpr std::string_view SliceInfoPrefix = "REX slice #";
constexpr std::string_view CRLF = "\r\n";

// The decoder's object for one file, deleted on every way out.
class TRexObject {
 public:
  // `Handle` is deleted only after a successful `REXCreate`, which also means the library was
  // bound by then.
  ~TRexObject() {
    if (Created) REXDelete(Handle);
  }
  REXHandle Handle = nullptr;
  bool Created = false;
};

std::string CreatorText(const char (&text)[REXCreatorTextBytes]) {
  // A text that fills all 256 bytes has no closing zero; the bound then gives 256 characters and
  // reads no further.
  return std::string(text, strnlen(text, REXCreatorTextBytes));
}

std::string CreatorComment(const REXCreatorInfo& creator) {
  std::string comment = "Created by: " + CreatorText(creator.Name);
  comment.append(CRLF).append("Copyright: ").append(CreatorText(creator.Copyright));
  comment.append(CRLF).append("URL: ").append(CreatorText(creator.URL));
  comment.append(CRLF).append("Email: ").append(CreatorText(creator.Email));
  comment.append(CRLF).append(CRLF).append(CreatorText(creator.FreeText));
  return comment;
}

// The bytes are copied because the mapping is local to this function. A file that cannot be mapped
// and an empty file both give an empty vector, which `Import` refuses.
std::vector<char> ReadWhole(std::string_view fileName) {
  TFileMapping mapping;
  if (mapping.Open(fileName) != TFileMapping::TOpenResult::Mapped) return {};
  const auto view = mapping.View();
  const auto* first = reinterpret_cast<const char*>(view.data());
  return std::vector<char>(first, first + view.size());
}

// Any return of false may leave the sample half filled, with a comment or some regions;
// `LoadRexFile` clears it.
bool Import(std::string_view fileName, TWAVSample& sample) {
  if (LoadRexLibrary() != RexLibraryBound) return false;
  const std::vector<char> file = ReadWhole(fileName);
  if (file.empty() || file.size() > static_cast<std::size_t>(INT32_MAX)) return false;

  // Declared after `file`, so it is destroyed first: the decoder's object is deleted while the
  // bytes it was created from still exist.
  TRexObject rex;
  rex.Created = REXCreate(rex.Handle, file.data(), static_cast<std::int32_t>(file.size()), nullptr,
                          nullptr) == REXSuccess;
  if (!rex.Created) return false;
  REXInfo info{};
  if (REXGetInfo(rex.Handle, sizeof(REXInfo), info) != REXSuccess) return false;
  // Each slice comes from bytes of the file, so a count beyond them is no count.
  if (!IsSoundRate(info.SampleRate) || info.SliceCount < 0 ||
      static_cast<std::size_t>(info.SliceCount) > file.size())
    return false;

  REXCreatorInfo creator{};
  // The texts are optional: a failure here leaves the comment unset and the import goes on.
  if (REXGetCreatorInfo(rex.Handle, sizeof(REXCreatorInfo), creator) == REXSuccess)
    sample.Comment = CreatorComment(creator);

  // A slice whose information cannot be read keeps length 0 but still gets its marker, so slice
  // numbers and region indices stay in step.
  std::vector<int> lengths(static_cast<std::size_t>(info.SliceCount), 0);
  std::int64_t laidOut = 0;
  int longest = 0;
  sample.Regions.reserve(lengths.size());
  for (int i = 0; i < info.SliceCount; ++i) {
    TWAVRegion region;
    TWAVSample::InitRegion(region);
    // Fits an int because the sum is checked after each addition. Lengths 1000, 0 and 500 give
    // starts 0, 1000 and 1000, and 1500 frames in all.
    region.Start = static_cast<int>(laidOut);
    region.Info = std::string(SliceInfoPrefix) + std::to_string(i + 1);
    REXSliceInfo slice{};
    if (REXGetSliceInfo(rex.Handle, i, sizeof(REXSliceInfo), slice) == REXSuccess) {
      const int length = std::max(slice.SampleLength, 0);
      lengths[static_cast<std::size_t>(i)] = length;
      laidOut += length;
      if (laidOut > INT32_MAX) return false;
      longest = std::max(longest, length);
      // A position of 7680 is beat 0.5.
      region.Beat = static_cast<float>(static_cast<double>(slice.PPQPos) / REXPPQ);
    }
    sample.Regions.push_back(std::move(region));
  }

  const auto channels = static_cast<std::uint8_t>(std::clamp(info.Channels, 1, 2));
  sample.SetFormat(channels, sfFloat32);
  // Zeroed, so that a slice the decoder cannot render is silence.
  if (!sample.SetLength(static_cast<int>(laidOut), true)) return false;
  // Without any frames there is nothing to render, and the import still succeeds with an empty
  // sample.
  if (longest > 0) {
    // One pair of buffers, sized for the longest slice, serves them all in turn.
    const TPlanarPair buffers = AllocPlanar(longest);
    // A mono sample passes no second buffer to the decoder.
    float* outputs[2] = {buffers[0], channels == 2 ? buffers[1] : nullptr};
    float* data = reinterpret_cast<float*>(sample.WritableData());
    for (int i = 0; i < info.SliceCount; ++i) {
      const int length = lengths[static_cast<std::size_t>(i)];
      if (length == 0) continue;
      // A decoder that renders fewer frames than asked leaves silence, not the previous slice.
      std::fill_n(buffers[0], length, 0.0f);
      std::fill_n(buffers[1], length, 0.0f);
      if (REXRenderSlice(rex.Handle, i, length, outputs) != REXSuccess) continue;
      // `Start` counts frames and `data` counts floats: in stereo, frame 1000 begins at float
      // 2000.
      float* at =
          data + static_cast<std::size_t>(sample.Regions[static_cast<std::size_t>(i)].Start) * channels;
      if (channels == 1)
        std::copy_n(buffers[0], length, at);
      else
        PlanarToInterleaved(at, buffers, length);
    }
  }
  sample.Changed();

  sample.SetSampleRate(info.SampleRate, 0);
  // A loop of 61440 PPQ values is 4 beats.
  sample.SetTempoFromBeats(static_cast<double>(info.PPQLength) / REXPPQ);
  sample.TempoSync = WAVLoadOptions.ReadAcidLoop;
  // Rendering takes its positions from the regions, so they are built even when the sample does
  // not want them and are dropped only here.
  if (!sample.ReadRegions) sample.Regions.clear();
  sample.ConvertToPreferred(true);
  sample.FileName = std::string(fileName);
  return true;
}

}  // namespace

// An exception, such as memory running out in a vector, unwinds through `Import`, which deletes
// the decoder's object on the way, and ends as an ordinary failure.
int LoadRexFile(std::string_view fileName, TWAVSample& sample) {
  sample.Clear(false);
  bool loaded = false;
  try {
    loaded = Import(fileName, sample);
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!loaded) sample.Clear(false);
  return loaded ? RexLoaded : RexLoadFailed;
}

}  // namespace orv
