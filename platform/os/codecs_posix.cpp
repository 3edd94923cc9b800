// The native build has no codecs: no stream opens, nothing is suggested, no chooser is shown.
#include "platform/os/codecs.h"

namespace orv {

// Returns a stream whose Handle_ is null, so IsOpen is false, as it is when no codec converts
// between two formats.
TCodecStream TCodecStream::Open(const void*, const void*) { return {}; }

TCodecStream::TCodecStream(TCodecStream&& other) noexcept
    : Handle_(other.Handle_), Header_(other.Header_), Source_(other.Source_) {
  other.Handle_ = nullptr;
  other.Header_ = nullptr;
}

TCodecStream& TCodecStream::operator=(TCodecStream&& other) noexcept {
  Handle_ = other.Handle_;
  Header_ = other.Header_;
  Source_ = other.Source_;
  other.Handle_ = nullptr;
  other.Header_ = nullptr;
  return *this;
}

// The size is cleared even though the call fails, so a caller never reads an unset value.
bool TCodecStream::DestSize(std::uint32_t, std::uint32_t& destBytes) const {
  destBytes = 0;
  return false;
}

bool TCodecStream::Prepare(std::span<std::byte>, std::span<std::byte>) { return false; }

// Both counts are zeroed before the failure is returned, so a caller that adds them up adds
// nothing.
bool TCodecStream::Convert(std::uint32_t, unsigned, TCodecCall& call) {
  call = {};
  return false;
}

void TCodecStream::Unprepare() { Header_ = nullptr; }

void TCodecStream::Close() {
  Header_ = nullptr;
  Handle_ = nullptr;
}

std::uint32_t CodecMaxFormatSize() { return 0; }

// The buffer is left as it was; only the result tells that nothing was written.
bool CodecSuggestPCM(const void*, std::span<std::byte>) { return false; }

bool CodecFirstCompressedFormat(const void*, std::span<std::byte>) { return false; }

int CodecChooseFormat(std::string_view, std::span<std::byte>, bool, const void*) {
  return CodecChooserUnavailable;
}

// No system reason is read here: whatever stopped the load, the caller gets
// SystemErrorModuleNotFound, even for a file that exists but cannot be loaded.
TLibrary OpenDecoderLibrary(std::string_view path, int& systemError) {
  TLibrary library = TLibrary::Open(path);
  systemError = library ? 0 : SystemErrorModuleNotFound;
  return library;
}

// Shared objects carry no version record.
TLibraryVersion LibraryFileVersion(const TLibrary&, int& major, int& minor, int& release) {
  major = minor = release = 0;
  return TLibraryVersion::NoVersion;
}

bool SystemRunsDecoders() { return true; }

}  // namespace orv
