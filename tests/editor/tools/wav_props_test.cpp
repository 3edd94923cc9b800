// The properties dialog's arithmetic: number fields that hold no finite number, the tempo helpers,
// and applying rate and format changes in two steps, with a rate whose result cannot be held refused
// and the sample left as it was.
#include "editor/tools/wav_props.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

TEST(WAVPropsNumbers, OnlyFiniteNumbersCount) {
  const struct {
    const char* Text;
    double Value;  // NAN: no number
  } cases[] = {{"120", 120},   {" 98.5 ", 98.5}, {"+7", 7},    {"-0.25", -0.25}, {"1e3", 1000},
               {"1e999", NAN}, {"-1e999", NAN},  {"inf", NAN}, {"nan", NAN},     {"", NAN},
               {"12abc", NAN}, {"abc", NAN},     {"1,5", NAN}};
  for (const auto& c : cases) {
    const std::optional<double> v = ParseNumber(c.Text);
    if (std::isnan(c.Value)) {
      EXPECT_FALSE(v.has_value()) << c.Text;
    } else {
      ASSERT_TRUE(v.has_value()) << c.Text;
      EXPECT_DOUBLE_EQ(*v, c.Value) << c.Text;
    }
  }
  EXPECT_EQ(ParseInteger("44100", 1), 44100);
  EXPECT_EQ(ParseInteger("441.5", 1), 1);
  EXPECT_EQ(ParseInteger("99999999999", 1), 1);
}

// A field shows what fits and matters, and reads back exactly what it was given until it is edited.
TEST(WAVPropsNumbers, AFieldShowsItsValueRoundedAndKeepsItExact) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{120, "120"},  {0.1 + 0.2, "0.3"},        {117.391304347826, "117.391"}, {-0.75, "-0.75"},
               {-1e-20, "0"}, {69.99999998137355, "70"}, {999999.9999, "1000000"},      {15e6, "1.5e+07"}};
  for (const auto& c : cases) EXPECT_EQ(FieldNumberText(c.Value), c.Text) << c.Value;

  TNumberField field;
  EXPECT_EQ(field.Read("", 5), 5);
  const double tempo = 44100.0 * 4 * 60 / 88237;
  EXPECT_EQ(field.Show(tempo), "119.95");
  EXPECT_EQ(field.Read("119.95", 0), tempo);
  EXPECT_EQ(field.Read("119.9", 0), 119.9);
  EXPECT_EQ(field.Read("abc", 7), 7);
}

TEST(WAVPropsTempo, FoldsIntoItsRangeByOctaves) {
  EXPECT_EQ(FoldTempo(400, 50), 100);
  EXPECT_EQ(FoldTempo(30, 75), 120);
  EXPECT_EQ(FoldTempo(150, 100), 150);
  EXPECT_EQ(FoldTempo(1, 100), 1);
  EXPECT_EQ(FoldTempo(0.5, 100), 0.5);
  EXPECT_EQ(FoldTempo(std::ldexp(1.0, 1000), 100), 128);
  EXPECT_TRUE(std::isinf(FoldTempo(INFINITY, 100)));
}

TEST(WAVPropsTempo, QuickGuessCountsBarsOfTheProjectTempo) {
  const int rate = 44100;
  const double bar = 2 * rate;  // 120 BPM
  EXPECT_EQ(QuickGuessBeats(1.1 * bar, rate, 120), 4);
  EXPECT_EQ(QuickGuessBeats(0.5 * bar, rate, 120), 2);
  EXPECT_EQ(QuickGuessBeats(100 * bar, rate, 120), 256);
  // Two beats over a fifth of a bar would be 300 BPM: no guess.
  EXPECT_EQ(QuickGuessBeats(0.2 * bar, rate, 120), 0);
  EXPECT_DOUBLE_EQ(BeatsFromTempo(bar, 120, rate), 4);
  EXPECT_DOUBLE_EQ(TempoFromBeats(bar, 4, rate), 120);
  EXPECT_EQ(TempoFromBeats(0, 4, rate), 0);
}

void MakeRamp(TWAVSample& Sample, int Frames, int Rate = 44100) {
  Sample.SetFormat(2, sfInt16);
  ASSERT_TRUE(Sample.SetLength(Frames, true));
  Sample.SetSampleRate(Rate, 0);
  auto v = Sample.WritableValues<std::int16_t>();
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::int16_t>(i % 2000);
}

// Relabelling changes only the rate; resampling changes the length and moves the loop with it.
TEST(WAVPropsApply, ARateRelabelsOrResamples) {
  for (const bool resample : {false, true}) {
    TWAVSample s;
    MakeRamp(s, 4000);
    s.SetLoop(1000, 1999);
    TWAVProps p = ReadWAVProps(s);
    p.Rate = 22050;
    p.Resample = resample;
    TWAVSample work;
    const bool prepared = PrepareWAVProps(s, p, work);
    EXPECT_EQ(prepared, resample);
    EXPECT_EQ(s.Length(), 4000);
    CommitWAVProps(s, p, work, prepared);
    EXPECT_EQ(s.SampleRate(), 22050);
    EXPECT_EQ(s.Length(), resample ? 2000 : 4000);
    EXPECT_EQ(s.Loop.Start, resample ? 500 : 1000);
  }
}

TEST(WAVPropsApply, ValuesAndFormatTakeEffectTogether) {
  TWAVSample s;
  MakeRamp(s, 100);
  TWAVProps p = ReadWAVProps(s);
  p.Title = "Take 3";
  p.NumChans = 1;
  p.Format = sfFloat32;
  p.Tempo = 2000;
  p.TempoSync = true;
  p.RootNote = 48;
  TWAVSample work;
  CommitWAVProps(s, p, work, PrepareWAVProps(s, p, work));
  EXPECT_EQ(s.Title, "Take 3");
  EXPECT_EQ(s.NumChans(), 1);
  EXPECT_EQ(s.Format(), sfFloat32);
  EXPECT_EQ(s.Length(), 100);
  EXPECT_EQ(s.Tempo, MaxTempo);
  EXPECT_TRUE(s.TempoByLength);
  EXPECT_TRUE(s.TempoSync);
  EXPECT_EQ(s.RootNote, 48);
}

// Three million frames at the lowest rate resampled to the highest would be 2.3 billion frames.
TEST(WAVPropsApply, ARateWhoseResultCannotBeHeldIsRefusedAndTheSampleStays) {
  TWAVSample s;
  MakeRamp(s, 3000000, MinSampleRate);
  TWAVProps p = ReadWAVProps(s);
  p.Rate = MaxSampleRate;
  TWAVSample work;
  EXPECT_THROW(PrepareWAVProps(s, p, work), EOutOfMemory);
  EXPECT_EQ(s.SampleRate(), MinSampleRate);
  EXPECT_EQ(s.Length(), 3000000);
  EXPECT_EQ(s.Values<std::int16_t>()[2 * 1999], 1998);
}

}  // namespace
}  // namespace orv
