// A stream over a COM IStream, so that the savers and loaders that work on streams can read and write
// the host's project data. Holds one reference to the IStream from creation to destruction. Belongs
// to the thread that uses the IStream. Windows builds only.
#pragma once

#ifdef _WIN32

#include "platform/os/stream.h"

struct IStream;

namespace orv {

class TIStreamToStream final : public TStream {
 public:
  explicit TIStreamToStream(IStream* Stream);
  TIStreamToStream(const TIStreamToStream&) = delete;
  TIStreamToStream& operator=(const TIStreamToStream&) = delete;
  ~TIStreamToStream() override;

  // The bytes the IStream reports as transferred; a failed call transfers none beyond what it
  // reports, and never counts as a full transfer.
  std::size_t Read(std::span<std::byte> Buffer) override;
  std::size_t Write(std::span<const std::byte> Buffer) override;
  // The new position, or -1 when the IStream refuses the seek.
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

 private:
  IStream* Stream_;
};

}  // namespace orv

#endif
