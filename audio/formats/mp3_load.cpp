// Loading an MP3 file: the stream without its leading ID3v2 tag decoded through the system's MPEG
// layer-3 decoder, then the ID3 texts. Tags never cost the audio: they are read after it, from bytes
// that are checked at every step.
#include <charconv>
#include <climits>
#include <exception>

#include "audio/formats/id3.h"
#include "audio/formats/mp3.h"
#include "platform/os/file_mapping.h"

namespace orv {
namespace {

constexpr double NoTempo = -1.0;

double TempoOfText(const std::string& text) {
  double value = NoTempo;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() ? value : NoTempo;
}

std::uint8_t AcceptedChannelCount(int channels) {
  if (WAVLoadOptions.AcceptedChannels & ChannelBit(channels)) return static_cast<std::uint8_t>(channels);
  return channels == 1 ? 2 : 1;
}

int Decode(std::span<const std::uint8_t> file, TWAVSample& sample) {
  const std::uint64_t skip = std::min<std::uint64_t>(ID3v2TagSize(file), file.size());
  const auto stream = file.subspan(static_cast<std::size_t>(skip));
  TMPEGData data;
  if (!AnalyzeMPEG(stream, data)) return MP3NoFrame;
  if (stream.size() > static_cast<std::size_t>(INT_MAX)) return MP3DecodeFailed;
  const TWaveFormatBlock source = MakeMP3Format(data);
  sample.SetFormat(AcceptedChannelCount(source.Format()->Channels), sfInt16);
  sample.SetSampleRate(data.SampleRate, 0);
  const TWaveFormatEx target = *sample.GetFormat();
  const int result = ConvertAudioToSample(stream.data(), static_cast<int>(stream.size()), sample, true,
                                          &target, source.Format());
  return result == ConvertDone && sample.Length() > 0 ? MP3Loaded : MP3DecodeFailed;
}

void ReadTags(std::span<const std::uint8_t> file, TWAVSample& sample) {
  TID3v2 tag;
  tag.Read(file);
  std::string tempoText;
  if (tag.Exists) {
    sample.Title = tag.Title;
    sample.Comment = tag.Comment;
    tempoText = tag.BPM;
  } else {
    TID3Tag old;
    old.Read(file);
    sample.Title = old.Title;
    sample.Comment = old.Comment;
  }
  if (tempoText.empty()) return;
  const double tempo = TempoOfText(tempoText);
  if (tempo > 0) {
    sample.Tempo = tempo;
    sample.TempoByLength = false;
  }
}

}  // namespace

int LoadMP3File(std::string_view fileName, TWAVSample& sample) {
  sample.Clear(false);
  TFileMapping mapping;
  if (mapping.Open(fileName) != TFileMapping::TOpenResult::Mapped) return MP3CannotRead;
  const std::span<const std::byte> view = mapping.View();
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(view.data()), view.size());
  int result;
  try {
    result = Decode(file, sample);
  } catch (const std::exception&) {
    result = MP3DecodeFailed;
  }
  if (result != MP3Loaded) {
    sample.Clear(false);
    return result;
  }
  sample.FileName = std::string(fileName);
  try {
    ReadTags(file, sample);
  } catch (const std::exception&) {
    // The audio is loaded; tags that cannot be read are left out.
  }
  return result;
}

}  // namespace orv
