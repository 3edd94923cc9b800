// Fixed constants of the signal code: the flush-to-zero limit, the logarithmic constants of pitch and
// level, and the default interpolation quality. All are compile-time values; any thread may read them.
#pragma once

#include <bit>
#include <cstdint>
#include <numbers>

namespace orv {

namespace detail {

// ln x as 2 atanh((x - 1) / (x + 1)), summed at compile time in extended precision; converges fast
// for the small arguments used here.
consteval long double LnSeries(long double x) {
  const long double z = (x - 1) / (x + 1);
  const long double z2 = z * z;
  long double sum = 0;
  long double power = z;
  for (int k = 1; k < 1000; k += 2) {
    const long double next = sum + power / k;
    if (next == sum) break;
    sum = next;
    power *= z2;
  }
  return 2 * sum;
}

inline constexpr long double Ln2Extended = std::numbers::ln2_v<long double>;

}  // namespace detail

// The quality (1 to 6) that a new resampler starts with.
inline constexpr std::uint8_t InterpolationQuality = 2;

// The flush-to-zero limit, 2^-24. Several users compare the bit pattern of a magnitude against
// TinyValueBits instead of the float itself.
inline constexpr float TinyValue = 0x1p-24f;
inline constexpr std::uint32_t TinyValueBits = std::bit_cast<std::uint32_t>(TinyValue);

// Natural logarithm of the frequency ratio of one cent and of one semitone, and its inverse.
inline constexpr float CentToLn = static_cast<float>(detail::Ln2Extended / 1200);
inline constexpr float SemitoneToLn = static_cast<float>(detail::Ln2Extended / 12);
inline constexpr float LnToSemitones = static_cast<float>(12 / detail::Ln2Extended);

inline constexpr float Ln3 = static_cast<float>(detail::LnSeries(3));

// The equal-power pan gain that keeps unity at the centre.
inline constexpr float Sqrt2 = static_cast<float>(std::numbers::sqrt2_v<long double>);

}  // namespace orv
