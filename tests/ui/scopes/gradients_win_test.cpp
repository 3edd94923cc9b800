// The spectrum gradients that the build installs into the data folder: each one loads, starts near
// black for silence and grows brighter with the level, so that a spectrogram reads at a glance. With
// ORV_SHEET_DIR set, a spectrogram of a test take drawn with each gradient is written there to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "../../ui/graphics/sheet_png.h"
#include "scope_support.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

#ifdef ORV_GRADIENT_DIR
constexpr char GradientFolder[] = ORV_GRADIENT_DIR;
#else
constexpr char GradientFolder[] = "";
#endif

double Luminance(std::uint32_t Pixel) {
  return 0.2126 * (Pixel >> 16 & 0xFF) + 0.7152 * (Pixel >> 8 & 0xFF) + 0.0722 * (Pixel & 0xFF);
}

std::vector<std::filesystem::path> Gradients() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(GradientFolder, error))
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  std::ranges::sort(files);
  return files;
}

TEST(SpectrumGradients, EachRisesFromNearBlackToBright) {
  const std::vector<std::filesystem::path> files = Gradients();
  ASSERT_GE(files.size(), 4u) << GradientFolder;
  EXPECT_TRUE(std::ranges::any_of(files, [](const auto& f) { return f.stem() == "Furnace"; }));
  for (const auto& file : files) {
    SCOPED_TRACE(file.stem().string());
    THQWAVScope scope;
    scope.LoadGradient(file.string());
    const std::vector<std::uint32_t>& g = scope.Gradient;
    ASSERT_GE(g.size(), 64u);
    EXPECT_LE(Luminance(g.front()), 8);
    EXPECT_GE(Luminance(g.back()), 150);
    for (std::size_t i = 1; i < g.size(); ++i) EXPECT_GE(Luminance(g[i]), Luminance(g[i - 1]) - 2) << i;
  }
}

// Three seconds of a take: a rising sweep, kicks with a click every half second, a held chord of
// harmonics and a bed of quiet noise.
float Take(int Frame, int) {
  constexpr double Rate = 44100, Pi = std::numbers::pi;
  const double t = Frame / Rate;
  const double sweep = 0.3 * std::sin(2 * Pi * 100 * (std::pow(150.0, t / 3) - 1) * 3 / std::log(150.0));
  const double beat = std::fmod(t, 0.5);
  const double kick =
      0.6 * std::exp(-beat * 18) * std::sin(2 * Pi * (55 + 120 * std::exp(-beat * 40)) * beat) +
      (beat < 0.002 ? 0.4 * std::sin(Frame * 1.7) : 0);
  double chord = 0;
  for (int h = 1; h <= 12; ++h)
    for (double f : {220.0, 277.2, 329.6}) chord += 0.02 / h * std::sin(2 * Pi * f * h * t);
  const double noise = 0.001 * std::sin(Frame * 12.9898 + std::sin(Frame * 78.233) * 43758.5453);
  return static_cast<float>(sweep + kick + chord + noise);
}

TEST(SpectrumGradients, Sheet) {
  if (!test::SheetFolder()) GTEST_SKIP() << "pictures only when ORV_SHEET_DIR is set";
  constexpr int Width = 600, Rows = 160, Gap = 6;
  const auto take = test::MakeSample(1, 44100 * 3, Take);
  const std::vector<std::filesystem::path> files = Gradients();
  // Rows spaced by pitch from 30 Hz up, as a musician reads a spectrum.
  std::vector<float> positions(Rows);
  for (int r = 0; r < Rows; ++r)
    positions[static_cast<std::size_t>(r)] =
        static_cast<float>(30 * std::pow(22050.0 / 30, (r + 1.0) / Rows) / 22050);
  TDIB image;
  test::MakeImage(image, Width, static_cast<int>(files.size()) * (Rows + Gap), 0x303030);
  for (std::size_t i = 0; i < files.size(); ++i) {
    THQWAVScope scope;
    scope.SetSample(take.get());
    scope.SetFFTSize(2048);
    scope.BuildBandTable(Rows, positions);
    scope.LoadGradient(files[i].string());
    scope.DrawSpectrogram(image, 0, static_cast<double>(take->Length()) / Width,
                          static_cast<int>(i) * (Rows + Gap), Rows);
  }
  test::WriteSheetPng(image, "spectrum_gradients.png");
}

}  // namespace
}  // namespace orv
