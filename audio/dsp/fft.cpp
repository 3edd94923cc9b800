#include "audio/dsp/fft.h"

#include <limits>
#include <new>
#include <type_traits>

namespace orv {

namespace {
// 2^30 points is as far as Size() can count.
constexpr int MaxFFTOrder = 30;
// Wide enough for any vector unit the primitives use.
constexpr std::align_val_t BlockAlignment{64};
}  // namespace

namespace detail {

void TFFTBlockFree::operator()(std::byte* block) const noexcept {
  ::operator delete[](block, BlockAlignment);
}

TFFTBlock MakeFFTBlock(std::size_t bytes) {
  // Large transforms can ask for more than there is: the caller then sees an empty block.
  return TFFTBlock(static_cast<std::byte*>(::operator new[](bytes, BlockAlignment, std::nothrow)));
}

}  // namespace detail

int FFTOrder(int n) {
  int k = 1;
  while (k < MaxFFTOrder + 1 && (std::int64_t{1} << k) < n) ++k;
  return k;
}

TFFTBuffer::TFFTBuffer(std::uint8_t kind, std::size_t count) : kind_(kind) {
  const std::size_t size = kind == FFTDouble ? sizeof(double) : sizeof(float);
  // In 32 bits the larger orders would wrap the byte count round to a small block.
  if (count > std::numeric_limits<std::size_t>::max() / size) return;
  block_ = detail::MakeFFTBlock(count * size);
  if (block_) count_ = count;
}

std::span<float> TFFTBuffer::Singles() const noexcept {
  if (kind_ != FFTSingle) return {};
  return {reinterpret_cast<float*>(block_.get()), count_};
}

std::span<double> TFFTBuffer::Doubles() const noexcept {
  if (kind_ != FFTDouble) return {};
  return {reinterpret_cast<double*>(block_.get()), count_};
}

namespace detail {

template <>
TFFTEntries<float> TFFTEntries<float>::Current() {
  const TSigPrimsProcs& p = SigPrimsProcs;
  return {p.ippsFFTInitAlloc_R_32f,  p.ippsFFTFree_R_32f,        p.ippsFFTGetBufSize_R_32f,
          p.ippsFFTFwd_RToPack_32f,  p.ippsFFTFwd_RToPack_32f_I, p.ippsFFTInv_PackToR_32f,
          p.ippsFFTInv_PackToR_32f_I};
}

template <>
TFFTEntries<double> TFFTEntries<double>::Current() {
  const TSigPrimsProcs& p = SigPrimsProcs;
  return {p.ippsFFTInitAlloc_R_64f,  p.ippsFFTFree_R_64f,        p.ippsFFTGetBufSize_R_64f,
          p.ippsFFTFwd_RToPack_64f,  p.ippsFFTFwd_RToPack_64f_I, p.ippsFFTInv_PackToR_64f,
          p.ippsFFTInv_PackToR_64f_I};
}

}  // namespace detail

namespace {

template <typename T>
bool MakeSpec(std::variant<std::monostate, detail::TFFTSpec<float>, detail::TFFTSpec<double>>& slot,
              int order, int flag, int hint) {
  const auto entries = detail::TFFTEntries<T>::Current();
  typename detail::TFFTEntries<T>::Spec* spec = nullptr;
  if (entries.InitAlloc(&spec, order, flag, hint) < 0 || !spec) return false;
  slot.template emplace<detail::TFFTSpec<T>>(entries, spec);
  return true;
}

}  // namespace

TFFT::TFFT() { LoadSigPrims(); }

bool TFFT::Init(int order, std::uint8_t kind, int hint, int flag) {
  if (kind != FFTSingle && kind != FFTDouble) return false;
  FreeSpec();
  // An order Size() cannot count is refused as the primitives refuse one they cannot make.
  if (order < 0 || order > MaxFFTOrder) return true;
  const bool made = kind == FFTSingle ? MakeSpec<float>(spec_, order, flag, hint)
                                      : MakeSpec<double>(spec_, order, flag, hint);
  if (made) {
    order_ = order;
    kind_ = kind;
  }
  return true;
}

void TFFT::FreeSpec() {
  spec_.emplace<std::monostate>();
  buffer_ = {};
  workBuffer_.reset();
}

TFFTBuffer TFFT::AllocBuffer() const { return TFFTBuffer(kind_, static_cast<std::size_t>(Size())); }

void TFFT::AllocWorkBuffer() {
  workBuffer_.reset();
  int size = 0;
  const SigStatus status = std::visit(
      [&size]<typename S>(const S& spec) -> SigStatus {
        if constexpr (std::is_same_v<S, std::monostate>) {
          return SigNullPtrErr;
        } else {
          return spec.Entries().GetBufSize(spec.Get(), &size);
        }
      },
      spec_);
  if (status >= 0 && size > 0) workBuffer_ = detail::MakeFFTBlock(static_cast<std::size_t>(size));
}

SigStatus TFFT::Forward(const void* src, void* dst) { return Transform(src, dst, true); }

SigStatus TFFT::Inverse(const void* src, void* dst) { return Transform(src, dst, false); }

SigStatus TFFT::Transform(const void* src, void* dst, bool forward) {
  if (!HasSpec()) return SigNullPtrErr;
  if ((!src || !dst) && !buffer_) buffer_ = AllocBuffer();
  if (!src) src = buffer_.Data();
  if (!dst) dst = buffer_.Data();
  auto* work = reinterpret_cast<std::uint8_t*>(workBuffer_.get());
  return std::visit(
      [&]<typename S>(const S& spec) -> SigStatus {
        if constexpr (std::is_same_v<S, std::monostate>) {
          return SigNullPtrErr;
        } else {
          using T = std::conditional_t<std::is_same_v<S, detail::TFFTSpec<float>>, float, double>;
          const auto& entries = spec.Entries();
          auto* out = static_cast<T*>(dst);
          if (src == dst) {
            return (forward ? entries.ForwardInPlace : entries.InverseInPlace)(out, spec.Get(), work);
          }
          return (forward ? entries.Forward : entries.Inverse)(static_cast<const T*>(src), out, spec.Get(),
                                                               work);
        }
      },
      spec_);
}

}  // namespace orv
