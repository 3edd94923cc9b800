// The system's audio codecs: conversion streams between two wave formats, the codecs' suggestion of
// a PCM format for a compressed one, the largest format record they use and the system's format
// chooser. Format records are passed as the raw bytes of a wave format record with its extra bytes.
// Where the system has no codecs (the native build) nothing opens and every call reports that.
//
// Threads: a stream belongs to one thread; the chooser runs on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/os/library.h"

namespace orv {

// Flags of one conversion call.
enum TCodecConvertFlags : unsigned {
  ccStart = 1,       // the first call of a conversion
  ccEnd = 2,         // the last call: the codec flushes what it holds
  ccBlockAlign = 4,  // convert whole blocks only; the rest waits for the next call
};

// What a conversion call used and produced.
struct TCodecCall {
  std::uint32_t SourceUsed = 0;
  std::uint32_t DestUsed = 0;
};

// A conversion stream from one format to another, in non-real-time mode, with one pair of source and
// destination buffers prepared for it. Closes (and unprepares) when it goes.
class TCodecStream {
 public:
  TCodecStream() = default;
  // An empty stream when no codec converts between the two.
  static TCodecStream Open(const void* sourceFormat, const void* destFormat);
  TCodecStream(TCodecStream&& other) noexcept;
  TCodecStream& operator=(TCodecStream&& other) noexcept;
  TCodecStream(const TCodecStream&) = delete;
  TCodecStream& operator=(const TCodecStream&) = delete;
  ~TCodecStream() { Close(); }

  bool IsOpen() const { return Handle_ != nullptr; }
  // The destination size that SourceBytes may need; false when the codec cannot tell.
  bool DestSize(std::uint32_t sourceBytes, std::uint32_t& destBytes) const;
  // Prepares the buffers for the calls to come; they must stay alive until `Unprepare` or `Close`.
  bool Prepare(std::span<std::byte> source, std::span<std::byte> dest);
  // Converts the first SourceLength bytes of the prepared source; false when the codec fails.
  bool Convert(std::uint32_t sourceLength, unsigned flags, TCodecCall& call);
  // Restores the prepared lengths and unprepares; nothing when nothing is prepared.
  void Unprepare();
  void Close();

 private:
  void* Handle_ = nullptr;
  void* Header_ = nullptr;  // the system's header record while prepared
  std::span<std::byte> Source_;
};

// The largest format record the installed codecs use, in bytes; 0 when there are none.
std::uint32_t CodecMaxFormatSize();

// Asks the codecs for a PCM format that Format converts to or from, written into Suggested (at most
// its size); false when none is offered.
bool CodecSuggestPCM(const void* format, std::span<std::byte> suggested);

// Writes into Found (at most its size) the first format that a codec offers, other than PCM, which
// Format converts to at Format's rate and channel count; false when there is none.
bool CodecFirstCompressedFormat(const void* format, std::span<std::byte> found);

// Shows the system's format chooser, owned by the active window, with Title. Format is a block of
// `CodecMaxFormatSize` bytes; with StartAtFormat the chooser starts at what it holds. With
// EnumFormat only formats convertible from it are offered. Returns the chooser's result: 0 chosen
// (Format then holds it), non-zero cancelled or failed.
int CodecChooseFormat(std::string_view title, std::span<std::byte> format, bool startAtFormat,
                      const void* enumFormat);

// The chooser's result when the system has no codecs.
inline constexpr int CodecChooserUnavailable = -1;

// ---------------------------------------------------------------------------------------------------
// Outside decoder libraries: what their binding needs beyond `TLibrary`.

// The system error codes a binding tells apart.
inline constexpr int SystemErrorTooManyHandles = 4;
inline constexpr int SystemErrorNoMemory = 8;
inline constexpr int SystemErrorOutOfMemory = 14;
inline constexpr int SystemErrorModuleNotFound = 126;

// Opens a decoder library without the system's error boxes; SystemError is the system's reason when
// it does not load (0 when it loaded).
TLibrary OpenDecoderLibrary(std::string_view path, int& systemError);

enum class TLibraryVersion {
  Read,       // Major, Minor and Release hold the library file's fixed version
  NoPath,     // the library's own file cannot be named
  NoVersion,  // its file has no version record
};
TLibraryVersion LibraryFileVersion(const TLibrary& library, int& major, int& minor, int& release);

// True on systems that run the outside decoders: the NT family from version 4, the older family from
// version 4.10.
bool SystemRunsDecoders();

}  // namespace orv
