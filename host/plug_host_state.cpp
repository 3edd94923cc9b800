/*
 * Carries the plug-in's state between a byte vector and the `IStream` through which the instance
 * reads and writes it. Both directions use a memory stream that lives for one call, and both fail
 * without an instance.
 */
#include <objidl.h>

#include "host/plug_host.h"

namespace orv {
namespace {

// A stream over a block of memory that it owns; released when the scope ends.
class TMemoryStream {
 public:
  TMemoryStream() {
    // TRUE makes the stream free its memory block with the last `Release`.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &Stream_))) Stream_ = nullptr;
  }
  ~TMemoryStream() {
    if (Stream_) Stream_->Release();
  }
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;
  IStream* Get() const { return Stream_; }

 private:
  IStream* Stream_ = nullptr;
};

}  // namespace

bool TPlugHost::SaveState(std::vector<char>& Bytes) {
  Bytes.clear();
  TMemoryStream stream;
  if (!Plug_ || !stream.Get()) return false;
  Plug_->SaveRestoreState(stream.Get(), TRUE);
  STATSTG stat{};
  if (FAILED(stream.Get()->Stat(&stat, STATFLAG_NONAME))) return false;
  Bytes.resize(static_cast<std::size_t>(stat.cbSize.QuadPart));
  // Writing left the position at the end; without going back, `Read` would find nothing.
  LARGE_INTEGER start{};
  if (FAILED(stream.Get()->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  ULONG read = 0;
  if (!Bytes.empty() && FAILED(stream.Get()->Read(Bytes.data(), static_cast<ULONG>(Bytes.size()), &read)))
    return false;
  // An empty state counts as success: nothing is read and 0 equals 0.
  return read == Bytes.size();
}

bool TPlugHost::RestoreState(const std::vector<char>& Bytes) {
  TMemoryStream stream;
  if (!Plug_ || !stream.Get()) return false;
  ULONG written = 0;
  if (!Bytes.empty() && FAILED(stream.Get()->Write(Bytes.data(), static_cast<ULONG>(Bytes.size()), &written)))
    return false;
  if (written != Bytes.size()) return false;
  // The instance must find the position at the first byte, not behind the last one written.
  LARGE_INTEGER start{};
  if (FAILED(stream.Get()->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  Plug_->SaveRestoreState(stream.Get(), FALSE);
  return true;
}

}  // namespace orv
