/*
 * Checks that undo storage gives back exactly what was put in, for audio, for envelopes and for
 * the numbers that keep undo files apart. FillSample builds a sample from a seed and Describe
 * turns one into text, so a test compares the text taken before an edit with the text after
 * TUndoAudio has swapped the stored state in. The audio runs through files and through memory, and
 * some tests provoke a failure and then look at what sample and store still hold. Tests that need
 * a folder create their TTestFolder before the first number or store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/envelope/map.h"
#include "audio/formats/wav_writer.h"
#include "editor/undo/audio_store.h"
#include "editor/undo/envelope_state.h"
#include "editor/undo/undo_files.h"
#include "editor/undo/undo_folder.h"
#include "undo_test_folder.h"

namespace orv {
namespace {

using undotest::TTestFolder;
using undotest::Utf8;

// A stereo sample with a signal in every frame and every property away from its default, where a WAV
// file alone would not bring it back: regions without a tempo, a tempo set by length, the loop off, a
// negative fine tune.
void FillSample(TWAVSample& sample, TSampleFormat format, int frames, int seed) {
  sample.SetFormat(2, format);
  ASSERT_TRUE(sample.SetLength(frames, true));
  sample.SetSampleRate(48000, 0);
  if (format == sfInt16) {
    auto values = sample.WritableValues<std::int16_t>();
    // The product runs past the 16-bit range, so both signs occur: with seed 1, i = 5 gives 39596,
    // which is stored as -25940.
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<std::int16_t>((i * 7919 + seed) % 65536);
  } else {
    auto values = sample.WritableValues<float>();
    // Values run from -0.5 to about 0.502. Dividing by 997 gives fractions that binary floats
    // cannot hold exactly, so a detour through rounded text or fewer bits would show up in the
    // hash.
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<float>((i * 31 + seed) % 1000) / 997.0f - 0.5f;
  }
  sample.FileName = "take_" + std::to_string(seed) + ".wav";
  sample.Title = "Title " + std::to_string(seed);
  sample.AddRegion("one", 10, 20);
  sample.AddRegion("", 30, MarkerEnd);
  sample.Regions[0].Beat = 1.5f;
  sample.Regions[0].TriggerNote = 64;
  sample.Regions[0].CueID = 77;
  sample.SetLoop(5, frames - 1);
  sample.LoopOn = false;
  sample.FineTune = -12.5;
  sample.RootNote = 55;
  sample.Tempo = 0;
  sample.TempoByLength = true;
  sample.TempoSync = false;
  sample.ReadSlices = true;
}

// Every property and the frames, as text that shows the first difference.
std::string Describe(const TWAVSample& s) {
  std::string text;
  auto add = [&text](const std::string& name, const std::string& value) {
    text += name + "=" + value + "\n";
  };
  // Hexadecimal notation writes every bit of the double, so two values that differ only in the
  // last place still give different text, where six decimals would look equal.
  auto hex = [](double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return std::string(buffer);
  };
  add("chans", std::to_string(s.NumChans()));
  add("format", std::to_string(s.Format()));
  add("rate", std::to_string(s.SampleRate()));
  add("length", std::to_string(s.Length()));
  add("name", s.FileName + "|" + s.Title + "|" + s.Comment);
  auto region = [&](const TWAVRegion& r) {
    return std::to_string(r.Start) + "," + std::to_string(r.End) + "," + r.Name + "," + r.Info + "," +
           hex(r.Beat) + "," + std::to_string(r.TriggerNote) + "," + std::to_string(r.CueID);
  };
  add("loop", region(s.Loop) + (s.PingPong ? " pingpong" : "") + (s.LoopOn ? " on" : " off"));
  for (const TWAVRegion& r : s.Regions) add("region", region(r));
  add("key", hex(s.FineTune) + "," + std::to_string(s.RootNote) + "," + std::to_string(s.LowNote) + "," +
                 std::to_string(s.HighNote) + "," + std::to_string(s.LowVelocity) + "," +
                 std::to_string(s.HighVelocity));
  add("tempo", hex(s.Tempo) + (s.TempoByLength ? " bylength" : "") + (s.TempoSync ? " sync" : ""));
  add("load", std::to_string(s.MapBigFile) + std::to_string(s.ReadRegions) + std::to_string(s.ReadSlices));
  // Folds the raw bytes into one number, so a long sample adds a single line to the text. Each
  // byte is mixed in before the multiplication, which makes the order of the bytes count as well
  // as their values.
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint64_t i = 0; i < s.DataSize(); ++i)
    hash = (hash ^ std::to_integer<std::uint8_t>(s.Data()[i])) * 1099511628211ull;
  add("frames", std::to_string(hash));
  return text;
}

TEST(UndoNumbers, TakesTheLowestFreeNumberAndSkipsOnesAnotherHolderLocked) {
  TTestFolder folder("numbers");
  TUndoNumber first = TUndoNumber::Take();
  ASSERT_TRUE(first.Held());
  EXPECT_EQ(first.Number(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Folder)) << "the missing folder is made";

  // Another process holding number 1 holds its lock file: a handle of its own on it here.
  undo_files::TLockFile foreign;
  // This lock is taken directly and not through TUndoNumber, so number 1 is skipped by the next
  // Take yet does not appear in UndoNumbersInUse, which gives 0 and 2.
  ASSERT_EQ(foreign.TryLock(Utf8(folder.Folder / "Undo_1.lock")), undo_files::TLockFile::TResult::Locked);
  TUndoNumber second = TUndoNumber::Take();
  EXPECT_EQ(second.Number(), 2);
  EXPECT_EQ(UndoNumbersInUse(), (std::vector<int>{0, 2}));

  first.Release();
  foreign.Release();
  // 0 and 1 are both free now and the lower one wins. The temporary gives its number back at the
  // end of the statement, which is why only 2 is in use further down.
  EXPECT_EQ(TUndoNumber::Take().Number(), 0);
  TUndoNumber moved = std::move(second);
  EXPECT_FALSE(second.Held());  // NOLINT(bugprone-use-after-move): the emptied source is the point
  EXPECT_EQ(moved.Number(), 2);
  EXPECT_EQ(UndoNumbersInUse(), (std::vector<int>{2}));
}

TEST(UndoNumbers, NoneWithoutAFolderOrWhereNoFolderCanBeMade) {
  SetUndoFolder("");
  EXPECT_FALSE(TUndoNumber::Take().Held());

  TTestFolder folder("blocked");
  // A file where the folder should be: nothing can be made there.
  std::filesystem::create_directories(folder.Folder.parent_path());
  // The temporary stream closes at the end of the statement, so the file is in place before Take
  // tries to make a folder of the same name.
  std::ofstream(folder.Folder) << "not a folder";
  EXPECT_FALSE(TUndoNumber::Take().Held());
}

// One run of the swap test. Place is the expected outcome, not an input; Name serves both as the
// test folder's name and as the test's suffix, where googletest takes only letters, digits and
// underscores.
struct TStoreCase {
  const char* Name;
  TSampleFormat Format;
  bool WithFolder;
  TUndoAudio::TPlace Place;
};

class UndoAudio : public ::testing::TestWithParam<TStoreCase> {};

TEST_P(UndoAudio, SwapsGiveBackFramesAndEveryPropertyExactly) {
  const TStoreCase& c = GetParam();
  TTestFolder folder(c.Name);
  if (!c.WithFolder) SetUndoFolder("");
  TWAVSample sample;
  FillSample(sample, c.Format, 1000, 1);
  const std::string before = Describe(sample);

  TUndoAudio store;
  std::string error;
  ASSERT_TRUE(store.Store(sample, error)) << error;
  EXPECT_EQ(store.Place(), c.Place);
  if (c.Place == TUndoAudio::TPlace::File) {
    EXPECT_TRUE(std::filesystem::exists(store.FileName()));
  }

  // The edit: other frames, format and properties.
  TWAVSample edited;
  // The edit switches to the other sample format and from 1000 to 700 frames, so a swap has to
  // change the layout of the data and not just overwrite values.
  FillSample(edited, c.Format == sfInt16 ? sfFloat32 : sfInt16, 700, 2);
  edited.Tempo = 133.25;
  edited.TempoSync = true;
  edited.LoopOn = true;
  sample.Assign(edited, saAllProperties | saCopyData);
  const std::string after = Describe(sample);
  // If the edit left the text unchanged, the comparisons below would pass even with a Swap that
  // does nothing.
  ASSERT_NE(before, after);

  // Swap exchanges the two states, so the same call serves as undo, redo and undo again. The third
  // round proves that what the second one stored can be read back too.
  ASSERT_TRUE(store.Swap(sample, error)) << error;
  EXPECT_EQ(Describe(sample), before);
  if (c.Place == TUndoAudio::TPlace::File) {
    // After an undo the store holds the edited audio, and its file name says so.
    EXPECT_NE(store.FileName().find("Redo_"), std::string::npos);
  }
  ASSERT_TRUE(store.Swap(sample, error)) << error;
  EXPECT_EQ(Describe(sample), after);
  ASSERT_TRUE(store.Swap(sample, error)) << error;
  EXPECT_EQ(Describe(sample), before);
}

// Two formats times two places. The last argument names each run after its case, as in
// Places/UndoAudio.SwapsGiveBackFramesAndEveryPropertyExactly/int16_file.
INSTANTIATE_TEST_SUITE_P(
    Places, UndoAudio,
    ::testing::Values(TStoreCase{"int16_file", sfInt16, true, TUndoAudio::TPlace::File},
                      TStoreCase{"float_file", sfFloat32, true, TUndoAudio::TPlace::File},
                      TStoreCase{"int16_memory", sfInt16, false, TUndoAudio::TPlace::Memory},
                      TStoreCase{"float_memory", sfFloat32, false, TUndoAudio::TPlace::Memory}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(UndoAudioFiles, AFolderThatCannotBeWrittenKeepsTheAudioInMemory) {
  TTestFolder folder("unwritable");
  std::filesystem::create_directories(folder.Folder.parent_path());
  std::ofstream(folder.Folder) << "not a folder";
  TWAVSample sample;
  FillSample(sample, sfInt16, 300, 3);
  TUndoAudio store;
  std::string error;
  // Store still succeeds: with no folder to be had it falls back to memory, takes no number and
  // reports -1.
  ASSERT_TRUE(store.Store(sample, error));
  EXPECT_EQ(store.Place(), TUndoAudio::TPlace::Memory);
  EXPECT_EQ(store.Number(), -1);
  EXPECT_TRUE(UndoNumbersInUse().empty());
}

TEST(UndoAudioFiles, ReadsItsFilesBackWhateverTheLoadersAccept) {
  TTestFolder folder("options");
  TWAVSample sample;
  FillSample(sample, sfFloat32, 500, 4);
  const std::string before = Describe(sample);
  TUndoAudio store;
  std::string error;
  ASSERT_TRUE(store.Store(sample, error));
  ASSERT_EQ(store.Place(), TUndoAudio::TPlace::File);
  FillSample(sample, sfInt16, 200, 5);

  // WAVLoadOptions is global. It is put back before the ASSERT, because a failing ASSERT returns
  // at once and would leave the narrowed options to later tests. The stored file is stereo float,
  // so it breaks both limits set here.
  const TWAVLoadOptions saved = WAVLoadOptions;
  WAVLoadOptions.AcceptedFormats = FormatBit(sfInt16);
  WAVLoadOptions.AcceptedChannels = ChannelBit(1);
  const bool swapped = store.Swap(sample, error);
  WAVLoadOptions = saved;
  ASSERT_TRUE(swapped) << error;
  EXPECT_EQ(Describe(sample), before);
}

TEST(UndoAudioFiles, AnUnreadableFileLeavesSampleAndStoreAsTheyWere) {
  TTestFolder folder("unreadable");
  TWAVSample sample;
  FillSample(sample, sfInt16, 400, 6);
  TUndoAudio store;
  std::string error;
  ASSERT_TRUE(store.Store(sample, error));
  const std::string name = store.FileName();
  FillSample(sample, sfFloat32, 100, 7);
  const std::string edited = Describe(sample);

  // Moving the file away makes the read fail while the store still refers to the old name.
  std::filesystem::rename(name, name + ".away");
  EXPECT_FALSE(store.Swap(sample, error));
  EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
  EXPECT_EQ(Describe(sample), edited);

  // A file that now holds other audio is refused as well.
  TWAVSample other;
  // This is a readable WAV file with the same format, channels and rate, but 10 frames where 400
  // were stored, so being able to load it is not enough.
  FillSample(other, sfInt16, 10, 8);
  ASSERT_TRUE(SaveWAVFile(other, name));
  // Emptied so that the text checked next can only come from this second refusal.
  error.clear();
  EXPECT_FALSE(store.Swap(sample, error));
  EXPECT_NE(error.find("no longer holds"), std::string::npos) << error;
  EXPECT_EQ(Describe(sample), edited);

  std::filesystem::remove(name);
  std::filesystem::rename(name + ".away", name);
  // With the right file back under its name the swap works, so the two refusals cost the store
  // neither its state nor its file name.
  ASSERT_TRUE(store.Swap(sample, error)) << error;
  EXPECT_NE(store.FileName().find("Redo_"), std::string::npos);
}

TEST(EnvelopeState, SwapsTheStateAndRefusesNothingItWrote) {
  TMMap map;
  map.InsertPoint(0.25, 0.75f);
  TEnvelopeState state;
  ASSERT_TRUE(state.Capture(map));
  map.InsertPoint(0.5, 0.125f);
  // Two inserted points plus the two that a new map already has.
  ASSERT_EQ(map.Points.size(), 4u);
  ASSERT_TRUE(state.Swap(map));
  ASSERT_EQ(map.Points.size(), 3u);
  // Index 1 is the point inserted at 0.25, just after the map's first point.
  EXPECT_EQ(map.Points[1].Value, 0.75f);
  ASSERT_TRUE(state.Swap(map));
  EXPECT_EQ(map.Points.size(), 4u);
  // A state that has captured nothing has nothing to give back and reports false.
  EXPECT_FALSE(TEnvelopeState().Swap(map));
}

}  // namespace
}  // namespace orv
