// What the tests of the region and view commands add to the command fixture: an answerer for the
// rename dialogs the commands open, and a snapshot of everything an edit or its undo may touch.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "ui/dialogs/name_edit.h"

namespace orv::commandtest {

// Answers every rename dialog from inside its modal loop, in order: a text is typed over the old one
// and accepted with Return, nothing is Escape. Once the answers run out, dialogs are accepted as they
// stand.
class TNameAnswers {
 public:
  TNameAnswers() {
    Timer.SetInterval(10);
    Timer.SetOnTimer([this](TObject&) { Tick(); });
    Timer.SetEnabled(true);
  }

  std::deque<std::optional<std::string>> Answers;
  std::vector<std::string> Titles;
  // What the dialog showed when it opened.
  std::vector<std::string> Shown;

 private:
  static void Key(HWND Window, WORD Code) {
    SendMessageW(Window, WM_KEYDOWN, Code, 1);
    SendMessageW(Window, WM_KEYUP, Code, 0xC0000001);
  }
  void Tick() {
    auto* form = dynamic_cast<TNameEditForm*>(Application().ModalForm());
    if (!form || form->ModalResult() != mrNone || !form->HandleAllocated()) return;
    HWND window = form->Handle();
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return;
    Titles.push_back(form->Caption());
    Shown.push_back(form->NameEdit.Text());
    std::optional<std::string> answer = form->NameEdit.Text();
    if (!Answers.empty()) {
      answer = Answers.front();
      Answers.pop_front();
    }
    HWND edit = form->NameEdit.Handle();
    if (answer) {
      form->NameEdit.SetText(*answer);
      Key(edit, VK_RETURN);
    } else {
      Key(edit, VK_ESCAPE);
    }
  }
  TTimer Timer;
};

// The sample as far as an edit of its audio, regions or loop can change it, and the selection.
struct TSampleSnapshot {
  struct TEntry {
    int Start, End;
    std::string Name, Info;
    bool operator==(const TEntry&) const = default;
  };
  TSampleFormat Format{};
  int Chans = 0;
  int Rate = 0;
  int Length = 0;
  std::vector<std::byte> Data;
  std::vector<TEntry> Regions;
  TEntry Loop{};
  bool PingPong = false;
  double SelStart = 0, SelEnd = 0;
  bool operator==(const TSampleSnapshot&) const = default;

  static TSampleSnapshot Of(const TWAVSample& S, double SelStart, double SelEnd) {
    TSampleSnapshot s;
    s.Format = S.Format();
    s.Chans = S.NumChans();
    s.Rate = S.SampleRate();
    s.Length = S.Length();
    if (S.Data()) s.Data.assign(S.Data(), S.Data() + S.DataSize());
    for (const TWAVRegion& r : S.Regions) s.Regions.push_back({r.Start, r.End, r.Name, r.Info});
    s.Loop = {S.Loop.Start, S.Loop.End, S.Loop.Name, S.Loop.Info};
    s.PingPong = S.PingPong;
    s.SelStart = SelStart;
    s.SelEnd = SelEnd;
    return s;
  }
};

// The sample's frames, regions and loop hold together.
inline void ExpectValidSample(const TWAVSample& S, const std::string& Context) {
  SCOPED_TRACE(Context);
  ASSERT_GE(S.Length(), 0);
  EXPECT_EQ(S.DataSize(), static_cast<std::uint64_t>(S.Length()) * S.BytesPerFrame());
  EXPECT_EQ(S.Data() == nullptr, S.Length() == 0);
  int previous = 0;
  for (const TWAVRegion& r : S.Regions) {
    EXPECT_GE(r.Start, previous) << "regions out of order";
    EXPECT_LT(r.Start, S.Length());
    EXPECT_TRUE(r.IsMarker() || (r.End >= r.Start && r.End < S.Length())) << r.Start << ".." << r.End;
    previous = r.Start;
  }
  if (S.Loop.Start >= 0) {
    EXPECT_LE(S.Loop.Start, S.Loop.End);
    EXPECT_LT(S.Loop.End, S.Length());
  }
}

}  // namespace orv::commandtest
