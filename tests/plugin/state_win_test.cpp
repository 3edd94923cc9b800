// The plug-in's state through the built library: blocks handed to the host's save and restore slot
// over real memory streams, and what the plug-in then saves again.
#include <gtest/gtest.h>
#include <objidl.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/os/istream_stream.h"
#include "platform/os/library.h"
#include "plugin/host_interface.h"
#include "state/state_blocks.h"

namespace orv {
namespace {

using namespace statetest;

// Stands in for the host and keeps the texts the plug-in sends. The tests read Hints to learn
// whether a restore was refused: empty after a good block, one entry after a refused one.
class TStateHost final : public TPellixPlugHost {
 public:
  static constexpr std::size_t ScratchFloats = 2 * 8192;
  TStateHost() {
    // The vectors are built by their member initializers before this body runs, and they are not
    // resized later, so the pointers hold for the host's lifetime.
    TempBuffer0 = Scratch0.data();
    TempBuffer1 = Scratch1.data();
  }
  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord, TPlugWord ID, TPlugWord, TPlugWord Value) override {
    if (ID == HD_GetHostFolder) return reinterpret_cast<TPlugWord>("C:\\NoSuchHost\\");
    // Value carries a pointer to the text here; the string keeps a copy of it.
    if (ID == HD_ShowHintMsg) Messages.emplace_back(reinterpret_cast<const char*>(Value));
    return 0;
  }
  void ORV_PLUGCALL OnParamChanged(TPlugWord, int, int) override {}
  void ORV_PLUGCALL OnHint(TPlugWord, const char* Text) override { Hints.emplace_back(Text); }
  void ORV_PLUGCALL Reserved3() override {}
  void ORV_PLUGCALL Reserved4() override {}
  void ORV_PLUGCALL Reserved5() override {}
  void ORV_PLUGCALL Reserved6() override {}
  // No render runs in these tests.
  void ORV_PLUGCALL LockMix() override {}
  void ORV_PLUGCALL UnlockMix() override {}

  std::vector<std::string> Hints;
  std::vector<std::string> Messages;
  std::vector<float> Scratch0 = std::vector<float>(ScratchFloats);
  std::vector<float> Scratch1 = std::vector<float>(ScratchFloats);
};

using CreateStreamOnHGlobalProc = HRESULT(WINAPI*)(HGLOBAL, BOOL, IStream**);

// A real memory stream of the system's own, released with the scope.
class TSystemStream {
 public:
  TSystemStream() {
    // Static, so the library is opened once and stays loaded while streams whose code lives in it
    // are in use.
    static const TLibrary ole = TLibrary::Open("ole32.dll");
    const auto create = reinterpret_cast<CreateStreamOnHGlobalProc>(ole.Symbol("CreateStreamOnHGlobal"));
    // With no memory handle given, the system allocates one itself, and TRUE has it freed on the
    // last Release. If the call fails, Stream_ stays null, which is why users of Get check it
    // first.
    if (create) create(nullptr, TRUE, &Stream_);
  }
  ~TSystemStream() {
    if (Stream_) Stream_->Release();
  }
  TSystemStream(const TSystemStream&) = delete;
  TSystemStream& operator=(const TSystemStream&) = delete;
  IStream* Get() const { return Stream_; }

 private:
  IStream* Stream_ = nullptr;
};

class PlugState : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    // The library is taken from the test program's own folder by full path, so the working
    // directory does not matter.
    Library = LoadLibraryW((std::filesystem::path(module).parent_path() / L"Orvane.dll").c_str());
    ASSERT_NE(Library, nullptr);
    const auto create = reinterpret_cast<TCreatePlugInstance>(
        reinterpret_cast<void*>(GetProcAddress(Library, CreatePlugInstanceName)));
    ASSERT_NE(create, nullptr);
    Plug = create(&Host, 1);
    ASSERT_NE(Plug, nullptr);
  }
  // The instance goes before the library, since its code lives there. Both are checked because
  // googletest calls TearDown even after SetUp has failed, and both are reset so that a second
  // call does nothing.
  void TearDown() override {
    if (Plug) Plug->DestroyPlug();
    if (Library) FreeLibrary(Library);
    Plug = nullptr;
    Library = nullptr;
  }
  // A new instance, with nothing of the last one.
  void Renew() {
    TearDown();
    Host.Hints.clear();
    SetUp();
  }

  Bytes Save() {
    TSystemStream system;
    EXPECT_NE(system.Get(), nullptr);
    Plug->SaveRestoreState(system.Get(), TRUE);
    TIStreamToStream stream(system.Get());
    // Saving leaves the position at the end, so it is set back before the bytes are read.
    stream.SetPosition(0);
    Bytes bytes(static_cast<std::size_t>(stream.Size()));
    stream.Read(std::as_writable_bytes(std::span(bytes)));
    return bytes;
  }
  // Restores Block with Before in front of it; the plug-in must stop right after the block.
  void Restore(std::span<const std::uint8_t> Block, std::size_t Before = 0) {
    TSystemStream system;
    ASSERT_NE(system.Get(), nullptr);
    TIStreamToStream stream(system.Get());
    // The bytes in front show whether the plug-in reads from the current position instead of from
    // the start of the stream, and the two behind show whether it reads too far.
    const Bytes padding(Before, 0xAB);
    stream.Write(std::as_bytes(std::span(padding)));
    stream.Write(std::as_bytes(Block));
    const Bytes after = {0x5A, 0x5A};
    stream.Write(std::as_bytes(std::span(after)));
    stream.SetPosition(static_cast<std::int64_t>(Before));
    Plug->SaveRestoreState(system.Get(), FALSE);
    // After a good block this is Before plus the block's size.
    LastEnd = stream.Position();
  }

  TStateHost Host;
  HMODULE Library = nullptr;
  TPellixPlug* Plug = nullptr;
  std::int64_t LastEnd = 0;
};

// Settings that fit a take of Frames at 48000 Hz, two view units a second.
TPlugStateFields FieldsFor(int Frames) {
  TPlugStateFields f = SomeFields();
  // Both buttons are up, so that a restore starts neither playback nor recording unless a test
  // asks for it.
  f.Params = {0, 0};
  // For 24000 frames the length is 1.0, with a selection from 0.125 to 0.5 and a view from 0.0625
  // to 0.75. Every value lies within the take, so the plug-in has no cause to pull one back and
  // the fields can be compared exactly.
  const double length = 2.0 * Frames / 48000;
  f.SelStart = length / 8;
  f.SelEnd = length / 2;
  f.ViewStart = length / 16;
  f.ViewEnd = length * 3 / 4;
  return f;
}

TEST_F(PlugState, RestoresAndSavesTheSameSampleAndSettings) {
  constexpr int Frames = 24000;
  auto take = Take(Frames);
  TMaps maps;
  const TPlugStateFields fields = FieldsFor(Frames);
  const Bytes block = SavedBlock(*take, fields, maps.Pointers);
  Restore(block, 7);
  EXPECT_EQ(LastEnd, static_cast<std::int64_t>(7 + block.size()));
  EXPECT_TRUE(Host.Hints.empty());

  const Bytes saved = Save();
  // The saved bytes go through the block reader directly, so the checks do not depend on the
  // plug-in's own restore.
  const TParsedState state = ReadStateBlock(saved);
  ASSERT_EQ(state.Result, TStateResult::Ok);
  EXPECT_EQ(state.Size, saved.size());
  ExpectFields(state.Fields, fields);
  ASSERT_TRUE(state.Sample);
  ASSERT_EQ(state.Sample->Length(), Frames);
  EXPECT_EQ(state.Sample->Format(), sfInt16);
  EXPECT_EQ(std::memcmp(state.Sample->Data(), take->Data(), static_cast<std::size_t>(Frames) * 4), 0);
  EXPECT_EQ(state.Sample->Regions.size(), 2u);
  EXPECT_EQ(state.Sample->Tempo, 0.0);
  ASSERT_EQ(state.Envelopes.size(), static_cast<std::size_t>(VolMapCount));
  for (int i = 0; i < VolMapCount; ++i)
    ExpectSameEnvelope(state.Envelopes[static_cast<std::size_t>(i)],
                       *maps.Pointers[static_cast<std::size_t>(i)], i);

  // What it saved comes back as it was.
  Restore(saved);
  // The comparison is with the plug-in's first save and not with the block handed in: a second
  // round trip must give the same bytes.
  EXPECT_EQ(Save(), saved);
}

TEST_F(PlugState, AProjectSavedWhilePlayingPlaysAgain) {
  constexpr int Frames = 4800;
  auto take = Take(Frames);
  TMaps maps;
  TPlugStateFields fields = FieldsFor(Frames);
  fields.Params = {1, 0};
  fields.SelStart = fields.SelEnd = -1;
  // The rate is set before the restore and equals the take's own 48000 Hz.
  Plug->Dispatcher(PD_SetSampleRate, 0, 48000);
  Restore(SavedBlock(*take, fields, maps.Pointers));
  EXPECT_TRUE(Host.Hints.empty());
  // The Play value acts once the window's messages are handled.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  // Reading the parameter back shows that the restored Play value was carried out and not merely
  // stored.
  EXPECT_EQ(Plug->ProcessParam(prmPlay, 0, ppGet), 1);
  std::vector<float> silence(2 * 512, 0.0f), out(2 * 512, 0.0f);
  float peak = 0;
  // Eight blocks of 512 make 4096 frames, fewer than the 4800 of the take. The input is silent, so
  // any peak in the output has to come from the restored sample.
  for (int block = 0; block < 8; ++block) {
    Plug->RenderEffect(silence.data(), out.data(), 512);
    for (const float v : out) peak = std::max(peak, std::abs(v));
  }
  EXPECT_GT(peak, 0.0f);
}

TEST_F(PlugState, ABlockCutAtAnyLengthChangesNothingAndSaysSo) {
  auto take = Take();
  TMaps maps;
  const Bytes block = SavedBlock(*take, FieldsFor(take->Length()), maps.Pointers);
  Restore(block);
  // The state to hold on to is that of a good restore, so a cut block that clears or half replaces
  // it is noticed.
  const Bytes before = Save();
  for (std::size_t cut = 0; cut < block.size(); ++cut) {
    Host.Hints.clear();
    // Restore adds two bytes of 0x5A after the cut, so a block short by one or two bytes does not
    // simply end early: its last field is filled with them. With one byte missing, the 17 minutes
    // read as 0x5A000011 and must be refused for their range.
    Restore(std::span(block).first(cut));
    EXPECT_EQ(Host.Hints.size(), 1u) << cut;
    // This stops the test at the first change, because later cuts would be compared with a state
    // that is already wrong.
    ASSERT_EQ(Save(), before) << cut;
  }
}

TEST_F(PlugState, ReadsOlderVersionsAndRefusesNewerOnes) {
  constexpr int Frames = 4800;
  auto take = Take(Frames);
  TMaps maps;
  const Bytes image = Image(*take);
  const TPlugStateFields fields = FieldsFor(Frames);
  // The maps an instance starts with, for the envelopes an old block does not hold.
  const Bytes freshBlock = Save();
  const TParsedState fresh = ReadStateBlock(freshBlock);
  ASSERT_EQ(fresh.Envelopes.size(), static_cast<std::size_t>(VolMapCount));

  struct Case {
    int Version;
    int Envelopes;
    bool MaxMinutes;
  };
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {3, 3, false}, {4, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    // Each case needs a new instance; otherwise the maps restored by an earlier case would still
    // be there and the comparison with the fresh ones would mean nothing.
    Renew();
    const auto envs = std::span(maps.Pointers).first(static_cast<std::size_t>(c.Envelopes));
    Restore(OldBlock(c.Version, image, fields, envs, c.MaxMinutes));
    EXPECT_TRUE(Host.Hints.empty());
    const Bytes saved = Save();
    const TParsedState state = ReadStateBlock(saved);
    ASSERT_EQ(state.Result, TStateResult::Ok);
    TPlugStateFields want = fields;
    if (!c.MaxMinutes) want.MaxMinutes = 0;
    ExpectFields(state.Fields, want);
    ASSERT_TRUE(state.Sample);
    EXPECT_EQ(state.Sample->Length(), Frames);
    for (int i = 0; i < VolMapCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      // For version 3, maps 0 to 2 come from the block and map 3 must still be the one the
      // instance started with.
      if (i < c.Envelopes) {
        ExpectSameEnvelope(state.Envelopes[index], *maps.Pointers[index], i);
      } else {
        // Left as it was: its points keep their values, whatever span the new sample gives them.
        TVolMap now(i), before(i);
        TMemoryStream a(std::as_bytes(state.Envelopes[index])), b(std::as_bytes(fresh.Envelopes[index]));
        ASSERT_EQ(now.SaveRestore(a, false), TFnvResult::Ok);
        ASSERT_EQ(before.SaveRestore(b, false), TFnvResult::Ok);
        ASSERT_EQ(now.Points.size(), before.Points.size()) << i;
        for (std::size_t p = 0; p < now.Points.size(); ++p)
          EXPECT_EQ(now.Points[p].Value, before.Points[p].Value) << i;
      }
    }
  }

  Renew();
  Restore(OldBlock(4, image, fields, maps.Pointers, true));
  const Bytes before = Save();
  // The refused block carries SomeFields, whose Play value and selection differ from those
  // restored before, so even a partly applied block would change the next save.
  Restore(OldBlock(5, image, SomeFields(), maps.Pointers, true));
  EXPECT_EQ(Host.Hints.size(), 1u);
  EXPECT_EQ(Save(), before);
}

}  // namespace
}  // namespace orv
