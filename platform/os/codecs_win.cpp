/*
 * Wraps the Windows audio compression manager, and loads decoder libraries and reads their
 * versions. A conversion runs in a fixed order: Open gets a handle, Prepare registers one pair of
 * buffers in a heap header, Convert reuses that header for each call, and Unprepare and Close undo
 * the two steps in reverse. The format functions need no stream: they pass raw format bytes to the
 * system and report failure by their result. CodecFirstCompressedFormat sizes its work block with
 * CodecMaxFormatSize and gets its answer through a callback.
 */
#include <windows.h>
// The compression manager's declarations need the multimedia types first (lean Windows omits them).
#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/codecs.h"
#include "platform/os/utf16.h"

namespace orv {
namespace {

HACMSTREAM StreamHandle(void* handle) { return static_cast<HACMSTREAM>(handle); }

WAVEFORMATEX* FormatPointer(const void* format) {
  // The system's declarations take writable pointers to formats it only reads.
  return static_cast<WAVEFORMATEX*>(const_cast<void*>(format));
}

// The first format other than PCM that an enumeration offers, kept in Found.
struct TFormatSearch {
  // A view of the caller's buffer, not a copy, so it must outlive the enumeration.
  std::span<std::byte> Found;
  bool Done = false;
};

// The system calls this once for each format it offers; instance carries the address of the
// TFormatSearch on the caller's stack. TRUE asks for the next format and FALSE ends the
// enumeration, so the first format that is not PCM wins.
BOOL CALLBACK KeepFirstCompressed(HACMDRIVERID, LPACMFORMATDETAILSW offered, DWORD_PTR instance, DWORD) {
  auto& search = *reinterpret_cast<TFormatSearch*>(instance);
  if (offered->pwfx->wFormatTag == WAVE_FORMAT_PCM) return TRUE;
  // Clearing first leaves zeros after a record shorter than Found. A longer one is cut: with 18
  // bytes of room and a 50-byte record, only the first 18 are kept.
  std::memset(search.Found.data(), 0, search.Found.size());
  std::memcpy(search.Found.data(), offered->pwfx, std::min<std::size_t>(offered->cbwfx, search.Found.size()));
  search.Done = true;
  return FALSE;
}

}  // namespace

TCodecStream TCodecStream::Open(const void* sourceFormat, const void* destFormat) {
  TCodecStream stream;
  if (!sourceFormat || !destFormat) return stream;
  HACMSTREAM handle = nullptr;
  // The null driver lets the system pick any codec that can do the conversion. Non-real-time mode
  // allows codecs that cannot keep up with playback.
  if (acmStreamOpen(&handle, nullptr, FormatPointer(sourceFormat), FormatPointer(destFormat), nullptr, 0, 0,
                    ACM_STREAMOPENF_NONREALTIME) == MMSYSERR_NOERROR)
    stream.Handle_ = handle;
  return stream;
}

// The header is on the heap, so the address the system was given stays the same when the stream
// moves. The source must lose both pointers, or its destructor would unprepare and close what now
// belongs here.
TCodecStream::TCodecStream(TCodecStream&& other) noexcept
    : Handle_(other.Handle_), Header_(other.Header_), Source_(other.Source_) {
  other.Handle_ = nullptr;
  other.Header_ = nullptr;
}

TCodecStream& TCodecStream::operator=(TCodecStream&& other) noexcept {
  if (this != &other) {
    // Releases this stream's own header and handle before they are overwritten; the self check
    // above keeps a self-move from closing the stream it should keep.
    Close();
    Handle_ = other.Handle_;
    Header_ = other.Header_;
    Source_ = other.Source_;
    other.Handle_ = nullptr;
    other.Header_ = nullptr;
  }
  return *this;
}

bool TCodecStream::DestSize(std::uint32_t sourceBytes, std::uint32_t& destBytes) const {
  destBytes = 0;
  if (!Handle_) return false;
  DWORD size = 0;
  if (acmStreamSize(StreamHandle(Handle_), sourceBytes, &size, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
    return false;
  destBytes = size;
  // A reported size of 0 counts as no answer, so on true destBytes is at least 1.
  return size > 0;
}

bool TCodecStream::Prepare(std::span<std::byte> source, std::span<std::byte> dest) {
  // Only one pair of buffers can be prepared at a time; call Unprepare before preparing another.
  if (!Handle_ || Header_) return false;
  auto header = std::make_unique<ACMSTREAMHEADER>();
  std::memset(header.get(), 0, sizeof(ACMSTREAMHEADER));
  header->cbStruct = sizeof(ACMSTREAMHEADER);
  header->pbSrc = reinterpret_cast<LPBYTE>(source.data());
  header->cbSrcLength = static_cast<DWORD>(source.size());
  header->pbDst = reinterpret_cast<LPBYTE>(dest.data());
  header->cbDstLength = static_cast<DWORD>(dest.size());
  // On failure the unique_ptr still owns the header and frees it, and Header_ stays null.
  if (acmStreamPrepareHeader(StreamHandle(Handle_), header.get(), 0) != MMSYSERR_NOERROR) return false;
  // Ownership passes to the raw pointer here; Unprepare takes it back and frees it.
  Header_ = header.release();
  Source_ = source;
  return true;
}

bool TCodecStream::Convert(std::uint32_t sourceLength, unsigned flags, TCodecCall& call) {
  call = {};
  // The prepared length is the upper limit, since the codec reads from the start of that same
  // buffer. With 4096 bytes prepared, 4096 passes and 4097 is refused.
  if (!Header_ || sourceLength > Source_.size()) return false;
  auto* header = static_cast<ACMSTREAMHEADER*>(Header_);
  // This overwrites the prepared length in the header, which is why Source_ keeps the full span
  // for Unprepare.
  header->cbSrcLength = sourceLength;
  header->cbSrcLengthUsed = 0;
  header->cbDstLengthUsed = 0;
  DWORD system = 0;
  if (flags & ccStart) system |= ACM_STREAMCONVERTF_START;
  if (flags & ccEnd) system |= ACM_STREAMCONVERTF_END;
  if (flags & ccBlockAlign) system |= ACM_STREAMCONVERTF_BLOCKALIGN;
  if (acmStreamConvert(StreamHandle(Handle_), header, system) != MMSYSERR_NOERROR) return false;
  // A codec that reports more than it was given is not believed.
  call.SourceUsed = std::min<std::uint32_t>(header->cbSrcLengthUsed, sourceLength);
  // cbDstLength is still the prepared destination size, as Convert never changes it.
  call.DestUsed = std::min<std::uint32_t>(header->cbDstLengthUsed, header->cbDstLength);
  return true;
}

void TCodecStream::Unprepare() {
  if (!Header_) return;
  // Takes the header back from the raw pointer, so it is freed on return whatever the system
  // answers.
  std::unique_ptr<ACMSTREAMHEADER> header(static_cast<ACMSTREAMHEADER*>(Header_));
  Header_ = nullptr;
  // The system checks that the lengths are those it prepared.
  header->cbSrcLength = static_cast<DWORD>(Source_.size());
  acmStreamUnprepareHeader(StreamHandle(Handle_), header.get(), 0);
}

void TCodecStream::Close() {
  // The header must be unprepared while the stream handle is still open, so this comes before
  // acmStreamClose. Calling Close twice does nothing the second time.
  Unprepare();
  if (Handle_) acmStreamClose(StreamHandle(Handle_), 0);
  Handle_ = nullptr;
}

std::uint32_t CodecMaxFormatSize() {
  DWORD size = 0;
  if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &size) != MMSYSERR_NOERROR) return 0;
  return size;
}

bool CodecSuggestPCM(const void* format, std::span<std::byte> suggested) {
  // The buffer must hold at least the fixed part of a format record, because the tag is written
  // into it below.
  if (!format || suggested.size() < sizeof(WAVEFORMATEX)) return false;
  std::memset(suggested.data(), 0, suggested.size());
  auto* result = reinterpret_cast<WAVEFORMATEX*>(suggested.data());
  // The suggestion flag makes the system keep this tag and fill in the remaining fields, which
  // limits the answer to PCM.
  result->wFormatTag = WAVE_FORMAT_PCM;
  return acmFormatSuggest(nullptr, FormatPointer(format), result, static_cast<DWORD>(suggested.size()),
                          ACM_FORMATSUGGESTF_WFORMATTAG) == MMSYSERR_NOERROR;
}

bool CodecFirstCompressedFormat(const void* format, std::span<std::byte> found) {
  const std::uint32_t size = CodecMaxFormatSize();
  const auto* source = static_cast<const WAVEFORMATEX*>(format);
  // The block must hold the fixed part and the extra bytes: a source with a cbSize of 32 needs 18
  // + 32 = 50 bytes. When there are no codecs size is 0, so this also returns false.
  if (!source || found.size() < sizeof(WAVEFORMATEX) || size < sizeof(WAVEFORMATEX) + source->cbSize)
    return false;
  // The block starts as the source, whose rate and channels the formats must have, and takes each
  // format offered in turn.
  std::vector<std::byte> block(size);
  std::memcpy(block.data(), source, sizeof(WAVEFORMATEX) + source->cbSize);
  ACMFORMATDETAILSW details;
  std::memset(&details, 0, sizeof(details));
  details.cbStruct = sizeof(details);
  details.pwfx = reinterpret_cast<WAVEFORMATEX*>(block.data());
  details.cbwfx = size;
  TFormatSearch search{found};
  // The return value is not used: search.Done alone tells whether the callback kept a format. The
  // flags limit the offers to formats the source converts to with the same channel count and
  // sample rate.
  acmFormatEnumW(nullptr, &details, KeepFirstCompressed, reinterpret_cast<DWORD_PTR>(&search),
                 ACM_FORMATENUMF_CONVERT | ACM_FORMATENUMF_NCHANNELS | ACM_FORMATENUMF_NSAMPLESPERSEC);
  return search.Done;
}

int CodecChooseFormat(std::string_view title, std::span<std::byte> format, bool startAtFormat,
                      const void* enumFormat) {
  if (format.size() < sizeof(WAVEFORMATEX)) return CodecChooserUnavailable;
  // Kept in a local because the chooser record holds only a pointer to the text, which must live
  // until the call returns.
  const std::u16string wideTitle = Utf8ToUtf16(title);
  ACMFORMATCHOOSEW chooser;
  std::memset(&chooser, 0, sizeof(chooser));
  chooser.cbStruct = sizeof(chooser);
  chooser.fdwStyle = startAtFormat ? ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT : 0;
  chooser.hwndOwner = GetActiveWindow();
  chooser.pwfx = reinterpret_cast<WAVEFORMATEX*>(format.data());
  chooser.cbwfx = static_cast<DWORD>(format.size());
  chooser.pszTitle = reinterpret_cast<LPCWSTR>(wideTitle.c_str());
  // Without a format to convert from, the zeroed fields leave the chooser's list unrestricted.
  if (enumFormat) {
    chooser.fdwEnum = ACM_FORMATENUMF_CONVERT;
    chooser.pwfxEnum = FormatPointer(enumFormat);
  }
  return static_cast<int>(acmFormatChooseW(&chooser));
}

TLibrary OpenDecoderLibrary(std::string_view path, int& systemError) {
  // A missing or damaged library is a result here, not a message box in front of the user.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetLastError(0);
  TLibrary library = TLibrary::Open(path);
  // Read before SetErrorMode restores the old mode, so that no later system call can replace the
  // reason.
  systemError = library ? 0 : static_cast<int>(GetLastError());
  SetErrorMode(previous);
  return library;
}

TLibraryVersion LibraryFileVersion(const TLibrary& library, int& major, int& minor, int& release) {
  major = minor = release = 0;
  std::vector<wchar_t> path(MAX_PATH);
  // A length equal to the buffer size means the path was cut, so the buffer doubles and the call
  // is repeated: 260, 520, 1040 and so on. Once a buffer of 32768 or more characters is still too
  // small, the search ends with NoPath.
  for (;;) {
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(library.Handle()), path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return TLibraryVersion::NoPath;
    if (length < path.size()) break;
    if (path.size() >= 32768) return TLibraryVersion::NoPath;
    path.resize(path.size() * 2);
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.data(), &ignored);
  if (size == 0) return TLibraryVersion::NoVersion;
  std::vector<std::byte> info(size);
  if (!GetFileVersionInfoW(path.data(), 0, size, info.data())) return TLibraryVersion::NoVersion;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  // The root block holds the fixed version record. The pointer points into info, so the fields are
  // read before that vector goes.
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
      fixedSize < sizeof(VS_FIXEDFILEINFO))
    return TLibraryVersion::NoVersion;
  // Each 32-bit field packs two 16-bit numbers: 0x00020005 gives major 2 and minor 5. The low word
  // of the last field is not reported.
  major = HIWORD(fixed->dwFileVersionMS);
  minor = LOWORD(fixed->dwFileVersionMS);
  release = HIWORD(fixed->dwFileVersionLS);
  return TLibraryVersion::Read;
}

// The top bit of the version marks the older family. The low byte is the major number and the next
// byte the minor, so a low word of 0x0A04 reads as 4.10, which passes; 4.0 passes only without the
// top bit.
bool SystemRunsDecoders() {
  constexpr DWORD OlderFamily = 0x80000000;
  const DWORD version = GetVersion();
  const int major = LOBYTE(LOWORD(version));
  const int minor = HIBYTE(LOWORD(version));
  if (!(version & OlderFamily)) return major >= 4;
  return major > 4 || (major == 4 && minor >= 10);
}

}  // namespace orv
