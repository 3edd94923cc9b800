// The system's format chooser, answered by a second thread as a user would: it picks a format, and
// the next chooser starts at that choice.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "audio/formats/acm.h"
#include "platform/os/codecs.h"

namespace orv {
namespace {

constexpr int WaitSteps = 400;
constexpr int StepMilliseconds = 25;

std::vector<HWND> ComboBoxes(HWND dialog) {
  std::vector<HWND> boxes;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM list) -> BOOL {
        wchar_t name[32];
        if (GetClassNameW(child, name, 32) && lstrcmpiW(name, L"ComboBox") == 0)
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

// The visible dialog of this process: the chooser (which may carry a title of the system's own).
HWND ChooserWindow() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16];
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
            lstrcmpW(name, L"#32770") == 0) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Waits for the chooser, lets Act change it, then presses OK.
std::thread Answer(std::function<void(HWND)> act) {
  return std::thread([act = std::move(act)] {
    for (int step = 0; step < WaitSteps; ++step) {
      const HWND dialog = ChooserWindow();
      if (dialog) {
        act(dialog);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(StepMilliseconds);
    }
  });
}

// Picks the last of the formats the chooser lists for its current format tag.
void PickLastFormat(HWND dialog) {
  const std::vector<HWND> boxes = ComboBoxes(dialog);
  if (boxes.empty()) return;
  const HWND formats = boxes.back();
  const auto count = SendMessageW(formats, CB_GETCOUNT, 0, 0);
  if (count < 2) return;
  SendMessageW(formats, CB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(formats), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(formats));
}

bool SameFormat(const TWaveFormatEx& a, const TWaveFormatEx& b) {
  return a.FormatTag == b.FormatTag && a.SamplesPerSec == b.SamplesPerSec && a.Channels == b.Channels &&
         a.BitsPerSample == b.BitsPerSample;
}

TEST(FormatChooser, TheNextChooserStartsAtThePreviousChoice) {
  // Without a previous choice the chooser starts at its own first format.
  LastCompressedFormat = TWaveFormatBlock();
  TWaveFormatBlock initial;
  std::thread first = Answer([](HWND) {});
  ASSERT_EQ(ChooseCompressedFormat("Select compressed format", initial, nullptr), 0);
  first.join();

  LastCompressedFormat = TWaveFormatBlock();
  TCompressedWAVSample sample(2, sfInt16, 10, true);
  sample.SetSampleRate(44100, 0);
  std::thread second = Answer(PickLastFormat);
  const bool chosen = sample.ChooseFormat(true);
  second.join();
  ASSERT_TRUE(chosen);
  ASSERT_EQ(sample.CompressedFormat.Size(), CodecMaxFormatSize());
  ASSERT_EQ(LastCompressedFormat.Size(), sample.CompressedFormat.Size());
  EXPECT_EQ(
      std::memcmp(LastCompressedFormat.Data(), sample.CompressedFormat.Data(), LastCompressedFormat.Size()),
      0);
  ASSERT_FALSE(SameFormat(*sample.CompressedFormat.Format(), *initial.Format()));

  TWaveFormatBlock again;
  std::thread third = Answer([](HWND) {});
  EXPECT_EQ(ChooseCompressedFormat("Select compressed format", again, nullptr), 0);
  third.join();
  EXPECT_TRUE(SameFormat(*again.Format(), *sample.CompressedFormat.Format()));
}

// The first choice for a sample starts at a compressed format of the sample's own rate and channels.
TEST(FormatChooser, TheFirstChoiceStartsAtTheSamplesRateAndChannels) {
  for (const auto& [rate, channels] : {std::pair{44100, 2}, {22050, 1}}) {
    SCOPED_TRACE(rate);
    LastCompressedFormat = TWaveFormatBlock();
    TCompressedWAVSample sample(static_cast<std::uint8_t>(channels), sfInt16, 10, true);
    sample.SetSampleRate(rate, 0);
    std::thread user = Answer([](HWND) {});
    const bool chosen = sample.ChooseFormat(true);
    user.join();
    ASSERT_TRUE(chosen);
    const TWaveFormatEx& format = *sample.CompressedFormat.Format();
    EXPECT_NE(format.FormatTag, WaveFormatPCM);
    EXPECT_EQ(format.SamplesPerSec, static_cast<std::uint32_t>(rate));
    EXPECT_EQ(format.Channels, channels);
  }
  LastCompressedFormat = TWaveFormatBlock();
}

}  // namespace
}  // namespace orv
