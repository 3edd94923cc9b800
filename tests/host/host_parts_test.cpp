// The host's mix lock, its audio thread on the clock and on audio devices, its parameter-menu entries
// and its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "audio/sample/wav_sample.h"
#include "host/audio_driver.h"
#include "host/host_options.h"
#include "host/host_window.h"
#include "host/loop_source.h"
#include "host/mix_lock.h"
#include "host/plug_host.h"
#include "ui/graphics/dib.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

TEST(MixLock, NestsForItsHolderAndKeepsTheRenderOutUntilTheLastUnlock) {
  TPlugHost host(nullptr);
  std::atomic<int> rendered{0};
  constexpr int Depth = 4;
  for (int i = 0; i < Depth; ++i) host.LockMix();
  EXPECT_EQ(host.MixLock().Depth(), Depth);
  std::thread render([&] {
    float in[4] = {1, 2, 3, 4}, out[4] = {};
    host.Render(in, out, 2);
    if (out[3] == 4) rendered = 1;
  });
  for (int i = 0; i < Depth - 1; ++i) {
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(rendered.load(), 0) << "released at depth " << Depth - i;
    host.UnlockMix();
  }
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(rendered.load(), 0);
  host.UnlockMix();
  render.join();
  EXPECT_EQ(rendered.load(), 1);  // without an instance the input passes through
}

TEST(AudioDriver, RunsOnTheClockWithoutDevices) {
  TAudioDriver driver;
  TAudioSettings settings;
  settings.Rate = 48000;
  settings.BlockFrames = 480;  // 10 ms
  settings.UseOutput = false;
  settings.UseInput = false;
  std::atomic<int> blocks{0}, badBlocks{0};
  std::atomic<float> lastInput{0};
  const auto source = [](float* In, int Frames) {
    for (int i = 0; i < Frames * 2; ++i) In[i] = 0.5f;
  };
  const auto start = std::chrono::steady_clock::now();
  driver.Start(
      settings,
      [&](const float* In, float* Out, int Frames) {
        if (Frames != 480) ++badBlocks;
        for (int i = 0; i < Frames * 2; ++i) Out[i] = In[i];
        lastInput = In[Frames * 2 - 1];
        ++blocks;
      },
      source);
  EXPECT_TRUE(driver.OnClock());
  // Wait for blocks, not for a time: timers may run late.
  while (blocks < 10) std::this_thread::sleep_for(5ms);
  driver.Stop();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(driver.Running());
  EXPECT_EQ(badBlocks.load(), 0);
  EXPECT_EQ(lastInput.load(), 0.5f);
  // Ten blocks of 10 ms cannot have come faster than the clock allows.
  EXPECT_GE(elapsed, 85ms);
  EXPECT_EQ(driver.FramesRendered(), static_cast<std::int64_t>(blocks.load()) * 480);
}

// Reads or writes a whole file of 16-bit frames.
std::vector<std::int16_t> ReadPcm(const std::filesystem::path& Path) {
  std::ifstream file(Path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> pcm(bytes.size() / sizeof(std::int16_t));
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(std::int16_t));
  return pcm;
}

void WritePcm(const std::filesystem::path& Path, const std::vector<std::int16_t>& Pcm) {
  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(Pcm.data()), static_cast<std::streamsize>(Pcm.size() * 2));
}

// With the loop-back devices that tests/host/with-loopback sets up, the default input device plays
// capture.raw of the folder ORV_LOOPBACK names and the default output device writes what it is
// given to played.raw there. Every input frame carries its number (1 to 30000 over and over, the
// right channel negated), so the render must see them in order; and the output must play exactly
// what the render gave. The input device is not paced with the output, so numbers may be skipped
// where it ran ahead; it must never go back.
TEST(AudioDriver, PlaysTheInputDevicesFramesInTheirOrderThroughTheOutputDevice) {
  const char* folder = std::getenv("ORV_LOOPBACK");
  if (!folder) GTEST_SKIP() << "no loop-back devices: tests/host/with-loopback runs this program with them";
  constexpr int Numbers = 30000;
  constexpr int CaptureFrames = 20 * 44100;
  std::vector<std::int16_t> capture(2 * static_cast<std::size_t>(CaptureFrames));
  for (int i = 0; i < CaptureFrames; ++i) {
    const auto number = static_cast<std::int16_t>(1 + i % Numbers);
    capture[2 * i] = number;
    capture[2 * i + 1] = static_cast<std::int16_t>(-number);
  }
  WritePcm(std::filesystem::path(folder) / "capture.raw", capture);

  TAudioDriver driver;
  const TAudioSettings settings;  // the defaults: 44100 Hz, 512 frames, both devices
  constexpr int SeenFrames = 4 * 44100;
  std::vector<float> seen(2 * static_cast<std::size_t>(SeenFrames));
  std::atomic<int> seenFrames{0};
  driver.Start(settings, [&](const float* In, float* Out, int Frames) {
    std::copy(In, In + 2 * Frames, Out);
    const int at = seenFrames.load();
    const int take = std::min(Frames, SeenFrames - at);
    std::copy(In, In + 2 * take, seen.begin() + 2 * at);
    seenFrames = at + take;
  });
  ASSERT_FALSE(driver.OnClock()) << "the output device did not open";
  ASSERT_TRUE(driver.HasInput()) << "the input device did not open";
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (seenFrames < SeenFrames && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  driver.Stop();
  ASSERT_EQ(seenFrames.load(), SeenFrames);

  // The render's input: silence while the input device had nothing yet, then numbers going forward.
  std::vector<std::int16_t> rendered(seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    rendered[i] = static_cast<std::int16_t>(std::lrint(seen[i] * 32768.0f));
  int numbered = 0, inSequence = 0, previous = 0;
  for (int i = 0; i < SeenFrames; ++i) {
    const int number = rendered[2 * i];
    if (number == 0) continue;
    ASSERT_EQ(rendered[2 * i + 1], -number) << "frame " << i;
    ++numbered;
    if (previous != 0) {
      const int step = (number - previous + Numbers) % Numbers;
      ASSERT_LT(step, Numbers / 2) << "frame " << i << " went back from number " << previous << " to "
                                   << number;
      if (step == 1) ++inSequence;
    }
    previous = number;
  }
  EXPECT_GT(numbered, SeenFrames / 2);
  EXPECT_GT(inSequence, numbered * 9 / 10);

  // The output device played what the render gave, from the first block on.
  const std::vector<std::int16_t> played = ReadPcm(std::filesystem::path(folder) / "played.raw");
  ASSERT_GE(played.size(), rendered.size() / 2);
  const std::size_t compared = std::min(played.size(), rendered.size());
  EXPECT_TRUE(
      std::equal(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(compared), rendered.begin()));
}

TEST(PlugHost, OffersAParamMenuEntryThatToggles) {
  TPlugHost host(nullptr);
  const auto entry = [&](int param, int n) {
    return reinterpret_cast<const TParamMenuEntry*>(host.Dispatcher(1, HD_GetParamMenuEntry, param, n));
  };
  ASSERT_NE(entry(prmRecord, 0), nullptr);
  EXPECT_STREQ(entry(prmRecord, 0)->Caption, "Record changes");
  EXPECT_EQ(entry(prmRecord, 0)->Flags & pmeChecked, 0);
  EXPECT_EQ(entry(prmRecord, 1), nullptr);
  EXPECT_EQ(entry(-1, 0), nullptr);
  EXPECT_EQ(entry(PlugNumParams, 0), nullptr);

  std::vector<std::pair<int, int>> recorded;
  host.OnParamChange = [&](int Index, int Value) { recorded.emplace_back(Index, Value); };
  host.OnParamChanged(1, prmRecord, 1);  // not recorded yet
  host.Dispatcher(1, HD_ParamMenuClick, prmRecord, 0);
  EXPECT_NE(entry(prmRecord, 0)->Flags & pmeChecked, 0);
  host.OnParamChanged(1, prmRecord, 0);
  host.OnParamChanged(1, prmPlay, 1);  // the other parameter is not recorded
  EXPECT_EQ(recorded, (std::vector<std::pair<int, int>>{{prmRecord, 0}}));

  const auto folder = reinterpret_cast<const char*>(host.Dispatcher(1, HD_GetHostFolder, 0, 0));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(std::string(folder).back(), '\\');
}

TEST(PlugHost, OpensTheBuiltLibraryAndRendersThroughIt) {
  TPlugHost host(nullptr);
  std::vector<std::string> hints;
  host.OnHintText = [&](const std::string& Text) { hints.push_back(Text); };
  EXPECT_FALSE(host.Open(ProgramFolder() + "NoSuchPlugin.dll"));
  EXPECT_FALSE(host.Error().empty());
  ASSERT_TRUE(host.Open(ProgramFolder() + "Orvane.dll")) << host.Error();
  ASSERT_NE(host.Plug(), nullptr);
  // Longer than one block of the host: it is split.
  std::vector<float> in(2 * (TPlugHost::MaxBlockFrames + 100)), out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i % 97) / 97.0f;
  host.Render(in.data(), out.data(), static_cast<int>(in.size() / 2));
  EXPECT_EQ(in, out);

  // A project: the state the instance gives comes back unchanged through a restore.
  std::vector<char> saved, again;
  ASSERT_TRUE(host.SaveState(saved));
  ASSERT_TRUE(host.RestoreState(saved));
  ASSERT_TRUE(host.SaveState(again));
  EXPECT_EQ(saved, again);

  host.Close();
  EXPECT_EQ(host.Plug(), nullptr);
  EXPECT_FALSE(host.SaveState(saved));
}

// A mono 16-bit file of three frames comes as stereo float frames and wraps at its end.
TEST(LoopSource, FeedsTheFileAsStereoInALoop) {
  const std::int16_t frames[] = {16384, -8192, 32767};
  std::string wav = "RIFF----WAVEfmt ";
  const auto put = [&](std::uint32_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) wav += static_cast<char>((Value >> (8 * i)) & 0xff);
  };
  put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
  wav += "data";
  put(sizeof(frames), 4);
  for (const std::int16_t f : frames) put(static_cast<std::uint16_t>(f), 2);
  const std::uint32_t riff = static_cast<std::uint32_t>(wav.size() - 8);
  for (int i = 0; i < 4; ++i)
    wav[4 + static_cast<std::size_t>(i)] = static_cast<char>((riff >> (8 * i)) & 0xff);
  const auto path = std::filesystem::temp_directory_path() / "orvane_loop_source.wav";
  std::ofstream(path, std::ios::binary) << wav;

  TLoopSource source;
  EXPECT_FALSE(source.Load((path.string() + ".missing")));
  ASSERT_TRUE(source.Load(path.string()));
  EXPECT_EQ(source.Length(), 3);
  float in[10] = {};
  source.Feed(in, 5);
  const float expected[] = {0.5f, 0.5f, -0.25f, -0.25f, 32767 / 32768.0f, 32767 / 32768.0f,
                            0.5f, 0.5f, -0.25f, -0.25f};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(in[i], expected[i]) << i;
  source.Feed(in, 1);
  EXPECT_FLOAT_EQ(in[0], 32767 / 32768.0f);
  std::filesystem::remove(path);
}

TEST(HostCommand, ReadsOptionsAndRefusesWhatItCannotUse) {
  const std::string folder = "C:\\Host\\";
  const THostCommand plain = ParseHostCommand({"take.wav", "--rate", "48000", "--no-devices"}, folder);
  EXPECT_TRUE(plain.Error.empty());
  EXPECT_EQ(plain.Options.InputFile, "take.wav");
  EXPECT_EQ(plain.Options.Rate, 48000);
  EXPECT_TRUE(plain.Options.NoDevices);
  EXPECT_EQ(plain.Options.PluginPath, "C:\\Host\\Plugins\\Orvane\\Orvane.dll");
  EXPECT_TRUE(ParseHostCommand({"--help"}, folder).Help);
  const THostCommand scripted =
      ParseHostCommand({"--sample", "old.wav", "--script", "C:\\Out", "phrase.wav"}, folder);
  EXPECT_TRUE(scripted.Error.empty());
  EXPECT_EQ(scripted.Options.Sample, "old.wav");
  EXPECT_EQ(scripted.Options.ScriptFolder, "C:\\Out");
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--rate", "12x"},
                                                                                   {"--rate", "100"},
                                                                                   {"--block", "99999"},
                                                                                   {"--frobnicate"},
                                                                                   {"a.wav", "b.wav"},
                                                                                   {"--script", "C:\\Out"},
                                                                                   {"--sample"}})
    EXPECT_FALSE(ParseHostCommand(bad, folder).Error.empty()) << bad[0];
}

// The editor saves and loads its sample with Ctrl+S and Ctrl+O, so the host keeps only the shifted
// forms of them for its project.
TEST(HostKeys, LeaveTheEditorsOwnShortcutsToTheEditor) {
  struct TCase {
    WPARAM Key;
    bool Ctrl, Shift;
    THostKey Expected;
  };
  for (const TCase& c : {TCase{'S', true, false, hkNone}, TCase{'O', true, false, hkNone},
                         TCase{'S', true, true, hkSaveProject}, TCase{'O', true, true, hkOpenProject},
                         TCase{'S', false, true, hkNone}, TCase{VK_F5, false, false, hkSongPlay},
                         TCase{'R', true, true, hkNone}}) {
    EXPECT_EQ(HostKeyOf(c.Key, c.Ctrl, c.Shift), c.Expected)
        << static_cast<char>(c.Key) << " ctrl " << c.Ctrl << " shift " << c.Shift;
  }
}

// The scripted run through the built library: a burst of noise after a rest goes in as the take and
// comes out of the playback bit for bit, from its first value to its last; the window's picture has
// the window's size.
TEST(HostScript, RecordsItsInputAndSavesWhatPlaysBackWithAPicture) {
  constexpr int Rate = 44100, Rest = Rate / 4, Burst = Rate, Tail = Rate / 2;
  TWAVSample phrase(2, sfFloat32, Rest + Burst + Tail, true);
  phrase.SetSampleRate(Rate, 0);
  auto values = phrase.WritableValues<float>();
  std::mt19937 random(9);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (int i = 2 * Rest; i < 2 * (Rest + Burst); ++i) values[static_cast<std::size_t>(i)] = noise(random);
  values[2 * Rest] = 0.5f;  // the burst's first value is where the take starts
  const auto folder = std::filesystem::temp_directory_path() / "orvane_host_script";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string input = (folder / "phrase.wav").string();
  ASSERT_TRUE(SaveWAVFile(phrase, input));

  THostOptions options;
  options.PluginPath = ProgramFolder() + "Orvane.dll";
  options.InputFile = input;
  options.ScriptFolder = folder.string();
  options.NoDevices = true;
  int code = -1;
  {
    THostWindow window(options);
    std::string error;
    ASSERT_TRUE(window.Open(error)) << error;
    code = window.Run();
    EXPECT_EQ(window.ScriptError(), "");
  }
  EXPECT_EQ(code, 0);

  TWAVSample take;
  ASSERT_EQ(LoadWAVFile(take, (folder / "take.wav").string()), 0);
  ASSERT_EQ(take.Length(), Burst);
  const auto played = take.Values<float>();
  for (int i = 0; i < 2 * Burst; ++i)
    ASSERT_EQ(played[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(2 * Rest + i)]) << i;
  TDIB picture;
  picture.LoadFromFile((folder / "window.bmp").string());
  EXPECT_GT(picture.Width(), 0);
  EXPECT_GT(picture.Height(), 0);
  std::filesystem::remove_all(folder);
}

BOOL CALLBACK FindHostWindow(HWND Window, LPARAM Found) {
  wchar_t name[64] = L"";
  GetClassNameW(Window, name, 64);
  if (std::wstring(name) != L"OrvaneHostWindow") return TRUE;
  *reinterpret_cast<HWND*>(Found) = Window;
  return FALSE;
}

// A resize that only moves the hint bar paints the bar again: the pixels moved with it need not be
// its own, and its text would stay away until the next hint.
TEST(HostWindow, AResizeRepaintsTheHintBar) {
  THostOptions options;
  options.PluginPath = ProgramFolder() + "Orvane.dll";
  options.NoDevices = true;
  THostWindow window(options);
  std::string error;
  ASSERT_TRUE(window.Open(error)) << error;
  HWND frame = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindHostWindow, reinterpret_cast<LPARAM>(&frame));
  ASSERT_NE(frame, nullptr);
  HWND bar = FindWindowExW(frame, nullptr, L"OrvaneHostHintBar", nullptr);
  ASSERT_NE(bar, nullptr);
  RECT before;
  GetWindowRect(frame, &before);
  UpdateWindow(frame);
  ValidateRect(bar, nullptr);
  SetWindowPos(frame, nullptr, 0, 0, before.right - before.left, before.bottom - before.top + 80,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(GetUpdateRect(bar, nullptr, FALSE));
}

}  // namespace
}  // namespace orv
