// The real fast Fourier transform in single or double precision over the signal primitives, with
// spectra in the packed layout: Re0, Re1, Im1, ..., Re(N/2 - 1), Im(N/2 - 1), Re(N/2). One object
// belongs to one thread at a time; creating one may bind the primitives' library, so objects are
// made on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <variant>

#include "platform/sigprims/sigprims.h"

namespace orv {

// Precisions, in the values of the sample formats.
enum : std::uint8_t { FFTSingle = 1, FFTDouble = 2 };

// The smallest k >= 1 with 2^k >= n.
int FFTOrder(int n);

namespace detail {
// Frees the blocks of the transforms, which are aligned for vector loads.
struct TFFTBlockFree {
  void operator()(std::byte* block) const noexcept;
};
using TFFTBlock = std::unique_ptr<std::byte[], TFFTBlockFree>;
// An aligned block of `bytes`, not zeroed; empty when the memory is not there.
TFFTBlock MakeFFTBlock(std::size_t bytes);
}  // namespace detail

// A heap block of one transform length in one precision, not zeroed; empty when default-made or when
// the memory was not there.
class TFFTBuffer {
 public:
  TFFTBuffer() = default;
  TFFTBuffer(std::uint8_t kind, std::size_t count);

  void* Data() const noexcept { return block_.get(); }
  std::size_t Count() const noexcept { return count_; }
  std::uint8_t Kind() const noexcept { return kind_; }
  // The values, empty when the block is of the other precision.
  std::span<float> Singles() const noexcept;
  std::span<double> Doubles() const noexcept;
  explicit operator bool() const noexcept { return block_ != nullptr; }

 private:
  detail::TFFTBlock block_;
  std::size_t count_ = 0;
  std::uint8_t kind_ = 0;
};

namespace detail {

template <typename T>
struct TFFTTypes;
template <>
struct TFFTTypes<float> {
  using Spec = FFTSpecR32;
};
template <>
struct TFFTTypes<double> {
  using Spec = FFTSpecR64;
};

// The seven real-FFT entries of one precision, taken from the primitives' table at one moment.
template <typename T>
struct TFFTEntries {
  using Spec = typename TFFTTypes<T>::Spec;
  SigStatus(SIGPRIMS_CALL* InitAlloc)(Spec** spec, int order, int flag, int hint);
  SigStatus(SIGPRIMS_CALL* Free)(Spec* spec);
  SigStatus(SIGPRIMS_CALL* GetBufSize)(const Spec* spec, int* size);
  SigStatus(SIGPRIMS_CALL* Forward)(const T* src, T* dst, const Spec* spec, std::uint8_t* buf);
  SigStatus(SIGPRIMS_CALL* ForwardInPlace)(T* srcDst, const Spec* spec, std::uint8_t* buf);
  SigStatus(SIGPRIMS_CALL* Inverse)(const T* src, T* dst, const Spec* spec, std::uint8_t* buf);
  SigStatus(SIGPRIMS_CALL* InverseInPlace)(T* srcDst, const Spec* spec, std::uint8_t* buf);

  static TFFTEntries Current();
};

// A transform specification together with the entries of the implementation that made it, which
// alone may use and free it: a library bound later must never see it.
template <typename T>
class TFFTSpec {
 public:
  TFFTSpec(const TFFTEntries<T>& entries, typename TFFTEntries<T>::Spec* spec)
      : entries_(entries), spec_(spec) {}
  TFFTSpec(TFFTSpec&& other) noexcept
      : entries_(other.entries_), spec_(std::exchange(other.spec_, nullptr)) {}
  TFFTSpec& operator=(TFFTSpec&&) = delete;
  ~TFFTSpec() {
    if (spec_) entries_.Free(spec_);
  }

  const TFFTEntries<T>& Entries() const noexcept { return entries_; }
  const typename TFFTEntries<T>::Spec* Get() const noexcept { return spec_; }

 private:
  TFFTEntries<T> entries_;
  typename TFFTEntries<T>::Spec* spec_;
};

}  // namespace detail

class TFFT {
 public:
  // Makes sure the primitives' library is bound when there is one; no specification yet.
  TFFT();
  TFFT(const TFFT&) = delete;
  TFFT& operator=(const TFFT&) = delete;
  ~TFFT() = default;

  // For kind FFTSingle or FFTDouble: drops the old specification and buffers, then makes one for
  // 2^order points with the scaling flag (FFTDivFwdByN, ...) and algorithm hint. Order and Kind are
  // taken over when that succeeds; on failure no specification is left and the transforms report
  // errors. True for both kinds whatever happened; false, with nothing changed, for any other kind.
  bool Init(int order, std::uint8_t kind, int hint, int flag);
  // Drops the transform specification and both buffers.
  void FreeSpec();

  int Order() const noexcept { return order_; }
  std::uint8_t Kind() const noexcept { return kind_; }
  bool HasSpec() const noexcept { return !std::holds_alternative<std::monostate>(spec_); }
  int Size() const noexcept { return 1 << order_; }
  // Bins 0 .. N/2.
  int SpectrumSize() const noexcept { return Size() / 2 + 1; }

  // A new block of Size() values of Kind, owned by the caller.
  TFFTBuffer AllocBuffer() const;
  // Asks the transform specification for the work buffer it wants (none when it asks for none or fails);
  // follows every Init.
  void AllocWorkBuffer();

  // Size() values at src into the packed spectrum at dst, both of Kind. A null src or dst means the
  // object's own buffer (made on first use); src = dst transforms in place. The primitives' status.
  SigStatus Forward(const void* src, void* dst);
  // Packed spectrum at src to Size() values at dst, with the same rules.
  SigStatus Inverse(const void* src, void* dst);

  // The object's own buffer; empty until a null argument needed it.
  const TFFTBuffer& Buffer() const noexcept { return buffer_; }

 private:
  SigStatus Transform(const void* src, void* dst, bool forward);

  int order_ = 0;
  std::uint8_t kind_ = 0;
  TFFTBuffer buffer_;
  std::variant<std::monostate, detail::TFFTSpec<float>, detail::TFFTSpec<double>> spec_;
  detail::TFFTBlock workBuffer_;
};

}  // namespace orv
