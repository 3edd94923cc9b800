// The host's mix lock, its audio thread on the clock and on audio devices, its parameter-menu entries
// and its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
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

// A pair of wave devices of the test's own, which the test's thread drives as a sound card's clock
// drives real ones: Record fills the input buffers queued longest ago with the next numbered frames
// (1 to Numbers over and over, the right channel negated), Play plays the output buffer written
// longest ago and signals the driver's event. Like the system's devices, they give buffers back in
// the order they were queued.
class TFakeDevices {
 public:
  static constexpr int Numbers = 30000;

  TFakeDevices() { Current = this; }
  ~TFakeDevices() { Current = nullptr; }
  TFakeDevices(const TFakeDevices&) = delete;
  TFakeDevices& operator=(const TFakeDevices&) = delete;

  static TWaveApi Api() {
    TWaveApi api;
    api.OutGetNumDevs = api.InGetNumDevs = &NumDevs;
    api.OutOpen = &OutOpen;
    api.InOpen = &InOpen;
    api.OutPrepareHeader = &Prepare<HWAVEOUT, true>;
    api.OutUnprepareHeader = &Prepare<HWAVEOUT, false>;
    api.InPrepareHeader = &Prepare<HWAVEIN, true>;
    api.InUnprepareHeader = &Prepare<HWAVEIN, false>;
    api.OutWrite = &AddToQueue<HWAVEOUT, &TFakeDevices::Out_>;
    api.InAddBuffer = &AddToQueue<HWAVEIN, &TFakeDevices::In_>;
    api.OutReset = &Reset<HWAVEOUT, &TFakeDevices::Out_>;
    api.InReset = &Reset<HWAVEIN, &TFakeDevices::In_>;
    api.InStart = &Succeed<HWAVEIN>;
    api.OutClose = &Succeed<HWAVEOUT>;
    api.InClose = &Succeed<HWAVEIN>;
    return api;
  }

  // Fills Buffers input buffers; false when fewer were queued.
  bool Record(int Buffers) {
    const std::lock_guard hold(Lock_);
    for (int b = 0; b < Buffers; ++b) {
      if (In_.empty()) return false;
      WAVEHDR& header = *In_.front();
      In_.pop_front();
      auto* pcm = reinterpret_cast<std::int16_t*>(header.lpData);
      for (DWORD i = 0; i < header.dwBufferLength / 4; ++i) {
        pcm[2 * i] = static_cast<std::int16_t>(Next_);
        pcm[2 * i + 1] = static_cast<std::int16_t>(-Next_);
        Next_ = Next_ % Numbers + 1;
      }
      header.dwBytesRecorded = header.dwBufferLength;
      Done(header);
    }
    return true;
  }

  // Plays one output buffer; false when none was written.
  bool Play() {
    const std::lock_guard hold(Lock_);
    if (Out_.empty()) return false;
    WAVEHDR& header = *Out_.front();
    Out_.pop_front();
    const auto* pcm = reinterpret_cast<const std::int16_t*>(header.lpData);
    Played.insert(Played.end(), pcm, pcm + header.dwBufferLength / 2);
    Done(header);
    SetEvent(OutEvent_);
    return true;
  }

  std::size_t Written() {
    const std::lock_guard hold(Lock_);
    return Out_.size();
  }

  std::vector<std::int16_t> Played;

 private:
  static inline TFakeDevices* Current = nullptr;

  using TQueue = std::deque<WAVEHDR*> TFakeDevices::*;

  static UINT WINAPI NumDevs() { return 1; }
  static MMRESULT WINAPI OutOpen(LPHWAVEOUT Out, UINT, LPCWAVEFORMATEX, DWORD_PTR Event, DWORD_PTR, DWORD) {
    Current->OutEvent_ = reinterpret_cast<HANDLE>(Event);
    *Out = reinterpret_cast<HWAVEOUT>(1);
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI InOpen(LPHWAVEIN In, UINT, LPCWAVEFORMATEX, DWORD_PTR, DWORD_PTR, DWORD) {
    *In = reinterpret_cast<HWAVEIN>(1);
    return MMSYSERR_NOERROR;
  }
  template <typename Device, bool On>
  static MMRESULT WINAPI Prepare(Device, LPWAVEHDR Header, UINT) {
    Header->dwFlags =
        On ? Header->dwFlags | WHDR_PREPARED : Header->dwFlags & ~static_cast<DWORD>(WHDR_PREPARED);
    return MMSYSERR_NOERROR;
  }
  template <typename Device, TQueue Queue>
  static MMRESULT WINAPI AddToQueue(Device, LPWAVEHDR Header, UINT) {
    const std::lock_guard hold(Current->Lock_);
    Header->dwFlags = (Header->dwFlags & ~static_cast<DWORD>(WHDR_DONE)) | WHDR_INQUEUE;
    Header->dwBytesRecorded = 0;
    (Current->*Queue).push_back(Header);
    return MMSYSERR_NOERROR;
  }
  template <typename Device, TQueue Queue>
  static MMRESULT WINAPI Reset(Device) {
    const std::lock_guard hold(Current->Lock_);
    for (WAVEHDR* header : Current->*Queue) Done(*header);
    (Current->*Queue).clear();
    return MMSYSERR_NOERROR;
  }
  template <typename Device>
  static MMRESULT WINAPI Succeed(Device) {
    return MMSYSERR_NOERROR;
  }
  static void Done(WAVEHDR& Header) {
    Header.dwFlags = (Header.dwFlags & ~static_cast<DWORD>(WHDR_INQUEUE)) | WHDR_DONE;
  }

  std::mutex Lock_;
  std::deque<WAVEHDR*> In_, Out_;
  HANDLE OutEvent_ = nullptr;
  int Next_ = 1;
};

// The input device now and then has several buffers ready before the output asks for the next
// block: the render must still get them oldest first, with nothing lost, and the output device must
// play exactly what the render gave, 16-bit input passed through unchanged.
TEST(AudioDriver, PassesTheInputDevicesBuffersOldestFirstAndPlaysTheRenderExactly) {
  TFakeDevices devices;
  TAudioDriver driver(TFakeDevices::Api());
  const TAudioSettings settings;  // 512 frames a block, both devices
  constexpr int Blocks = 400;
  constexpr int BlockValues = 2 * 512;
  std::vector<std::int16_t> rendered;
  rendered.reserve(static_cast<std::size_t>(Blocks + 8) * BlockValues);
  driver.Start(settings, [&](const float* In, float* Out, int Frames) {
    std::copy(In, In + 2 * Frames, Out);
    for (int i = 0; i < 2 * Frames && rendered.size() < rendered.capacity(); ++i)
      rendered.push_back(static_cast<std::int16_t>(std::lrint(In[i] * 32768.0f)));
  });
  ASSERT_FALSE(driver.OnClock());
  ASSERT_TRUE(driver.HasInput());

  // Input buffers completed before each output block: one a block on average, four at once now and
  // then, so that done buffers wrap around the driver's ring.
  constexpr int Bursts[] = {1, 0, 4, 0, 0};
  const auto waitForWrites = [&] {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (devices.Written() < 3 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    return devices.Written() == 3;
  };
  for (int block = 0; block < Blocks; ++block) {
    ASSERT_TRUE(waitForWrites()) << "block " << block;
    ASSERT_TRUE(devices.Record(Bursts[block % std::size(Bursts)])) << "the input device ran out of buffers";
    ASSERT_TRUE(devices.Play());
  }
  ASSERT_TRUE(waitForWrites());
  driver.Stop();

  // Every number in turn, with blocks of silence where the input had no buffer ready.
  int expected = 1, numbered = 0;
  for (std::size_t i = 0; i < rendered.size(); i += 2) {
    if (rendered[i] == 0) continue;
    ASSERT_EQ(rendered[i], expected) << "frame " << i / 2;
    ASSERT_EQ(rendered[i + 1], -expected) << "frame " << i / 2;
    expected = expected % TFakeDevices::Numbers + 1;
    ++numbered;
  }
  EXPECT_GE(numbered, (Blocks - 8) * 512);

  ASSERT_GE(rendered.size(), devices.Played.size());
  EXPECT_EQ(devices.Played.size(), static_cast<std::size_t>(Blocks) * BlockValues);
  EXPECT_TRUE(std::equal(devices.Played.begin(), devices.Played.end(), rendered.begin()));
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
