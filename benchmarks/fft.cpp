// ./bench fft: our single-precision forward real FFT against FFTW's out-of-place real-to-complex
// transform, planned with FFTW_ESTIMATE, on the same input. Each size must take at most 1.5 times
// the yardstick's time, their geometric mean at most as long, and the spectra must agree to 1e-6 of
// the largest bin.
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>

#include "bench.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

constexpr int Orders[] = {7, 10, 13, 16, 19};
constexpr double SizeTarget = 1.5;
constexpr double MeanTarget = 1.0;
constexpr double Agreement = 1e-6;  // of the largest bin

// The largest difference between our packed spectrum and the yardstick's bins, relative to the
// largest bin.
double Disagreement(const float* packed, const fftwf_complex* bins, int n) {
  double largest = 0, error = 0;
  for (int k = 0; k <= n / 2; ++k) {
    const std::complex<double> theirs(bins[k][0], bins[k][1]);
    const std::complex<double> ours = k == 0       ? std::complex<double>(packed[0])
                                      : 2 * k == n ? std::complex<double>(packed[n - 1])
                                                   : std::complex<double>(packed[2 * k - 1], packed[2 * k]);
    largest = std::max(largest, std::abs(theirs));
    error = std::max(error, std::abs(ours - theirs));
  }
  return error / largest;
}

int Run() {
  bench::Table table;
  double logOurs = 0, logTheirs = 0;
  for (const int order : Orders) {
    const int n = 1 << order;
    bench::Buffer<float> in(n), ours(n);
    bench::Buffer<fftwf_complex> theirs(n / 2 + 1);
    std::mt19937 random(order);
    std::uniform_real_distribution<float> value(-1, 1);
    for (int i = 0; i < n; ++i) in.Data()[i] = value(random);

    FFTSpecR32* spec = nullptr;
    int workBytes = 0;
    if (sigprims::ippsFFTInitAlloc_R_32f(&spec, order, FFTNoDivByAny, SigHintFast) < 0 ||
        sigprims::ippsFFTGetBufSize_R_32f(spec, &workBytes) < 0) {
      std::fprintf(stderr, "fft: no transform of %d points\n", n);
      return EXIT_FAILURE;
    }
    bench::Buffer<std::uint8_t> work(workBytes);
    const fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in.Data(), theirs.Data(), FFTW_ESTIMATE);

    const bench::Timing timing = bench::Interleaved(
        [&] { sigprims::ippsFFTFwd_RToPack_32f(in.Data(), ours.Data(), spec, work.Data()); },
        [&] { fftwf_execute(plan); });
    const double disagreement = Disagreement(ours.Data(), theirs.Data(), n);
    table.Row("fft " + std::to_string(n), timing.Ours, timing.Yardstick, SizeTarget,
              disagreement <= Agreement);
    if (disagreement > Agreement)
      std::printf("  the spectra differ by %.3g of the largest bin\n", disagreement);
    logOurs += std::log(timing.Ours);
    logTheirs += std::log(timing.Yardstick);

    fftwf_destroy_plan(plan);
    sigprims::ippsFFTFree_R_32f(spec);
  }
  const double sizes = std::size(Orders);
  table.Row("fft geometric mean", std::exp(logOurs / sizes), std::exp(logTheirs / sizes), MeanTarget);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
