// The stream adapter over IStream.
#include <objidl.h>
#include <windows.h>

#include <algorithm>

#include "platform/os/istream_stream.h"

namespace orv {
namespace {

// The most bytes one IStream call moves: its counts are 32-bit.
constexpr std::size_t MaxCallBytes = 0x7FFFFFFF;

}  // namespace

TIStreamToStream::TIStreamToStream(IStream* Stream) : Stream_(Stream) {
  // This reference is the object's own, given back in the destructor, so the caller may release
  // its own earlier. A null IStream is accepted: transfers then return 0 and Seek returns -1.
  if (Stream_) Stream_->AddRef();
}

TIStreamToStream::~TIStreamToStream() {
  if (Stream_) Stream_->Release();
}

std::size_t TIStreamToStream::Read(std::span<std::byte> Buffer) {
  if (!Stream_) return 0;
  std::size_t done = 0;
  while (done < Buffer.size()) {
    // A larger buffer takes several calls: 3,000,000,000 bytes are asked for as 2,147,483,647 and
    // then 852,516,353.
    const ULONG wanted = static_cast<ULONG>(std::min(MaxCallBytes, Buffer.size() - done));
    ULONG got = 0;
    const HRESULT result = Stream_->Read(Buffer.data() + done, wanted, &got);
    // Capped at what was asked, so done cannot pass Buffer.size() and the subtraction above cannot
    // wrap.
    done += std::min<ULONG>(got, wanted);
    // A short count ends the loop even when the call succeeds, since the end of the data need not
    // be reported as a failure.
    if (FAILED(result) || got < wanted) break;
  }
  return done;
}

std::size_t TIStreamToStream::Write(std::span<const std::byte> Buffer) {
  if (!Stream_) return 0;
  std::size_t done = 0;
  while (done < Buffer.size()) {
    const ULONG wanted = static_cast<ULONG>(std::min(MaxCallBytes, Buffer.size() - done));
    ULONG put = 0;
    const HRESULT result = Stream_->Write(Buffer.data() + done, wanted, &put);
    done += std::min<ULONG>(put, wanted);
    // Without the test of the count, a call that succeeds but takes no bytes would be repeated
    // forever.
    if (FAILED(result) || put < wanted) break;
  }
  return done;
}

std::int64_t TIStreamToStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (!Stream_) return -1;
  LARGE_INTEGER move;
  move.QuadPart = Offset;
  ULARGE_INTEGER position;
  position.QuadPart = 0;
  // The origins are numbered as the IStream numbers them: beginning 0, current 1, end 2.
  if (FAILED(Stream_->Seek(move, static_cast<DWORD>(Origin), &position))) return -1;
  return static_cast<std::int64_t>(position.QuadPart);
}

}  // namespace orv
