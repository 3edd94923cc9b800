// The File menu through its items and the system's real dialogs, the chooser and codecs, files dropped
// on the editor and the sample dragged out, both through the system's drag and drop.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../../platform/forms/forms_test_support.h"
#include "../../ui/graphics/sheet_png.h"
#include "../undo/undo_test_folder.h"
#include "audio/base/colors.h"
#include "audio/base/file_names.h"
#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "file_commands_fixture.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/drop_source.h"
#include "platform/forms/drop_target.h"

namespace orv::commandtest {
namespace {

using undotest::TTestFolder;

class SampleFiles : public FileCommandTest {
 protected:
  // A sample file on disk, with a loop, a region and a marker.
  std::string WriteTake(const std::string& Name, int Frames = 4410) {
    TWAVSample take;
    editortest::MakeSample(take, Frames, 22050, 1, sfInt16);
    take.SetLoop(100, 2000);
    take.AddRegion("Verse", 500, 1500);
    take.AddRegion("Hit", 3000, MarkerEnd);
    std::string fileName = Scratch / Name;
    EXPECT_TRUE(SaveWAVFile(take, fileName));
    return fileName;
  }
  std::vector<std::int16_t> Frames16() const {
    const auto values = Sample.Values<std::int16_t>();
    return {values.begin(), values.end()};
  }

  TTestFolder Undo{"files"};
};

TEST_F(SampleFiles, TheFileMenuHoldsItsItemsWithTheirShortcuts) {
  TMenuItem& menu = *Editor.FileMenu;
  std::string rows;
  for (int i = 0; i < menu.Count(); ++i)
    rows += menu.Items(i).Caption() + "/" + ShortCutToText(menu.Items(i).ShortCut()) +
            (menu.Items(i).Default() ? "/default" : "") + "|";
  EXPECT_EQ(rows,
            "&New//default|&Load sample.../Ctrl+O|&Save sample as.../Ctrl+S|Export &regions as.../|"
            "-Recent projects/|");
  EXPECT_EQ(Editor.SaveRegionsMenu, &menu.Items(3));
  EXPECT_EQ(Editor.LastFilesMenu, &menu.Items(4));
  EXPECT_TRUE(menu.OnClick);

  const struct {
    const char* ext;
    int type;
  } types[] = {{".WAV", 0}, {".REX", 1},  {".RX2", 1},  {".RCY", 1},
               {".MP3", 2}, {".FNV", -1}, {".wav", -1}, {"", -1}};
  for (const auto& t : types) EXPECT_EQ(TMEnvEditor::SampleFileType(t.ext), t.type) << t.ext;
}

// Each load is one undo step that brings the sample before it back whole; a failed one empties the
// sample and says so; a file of another type is not touched.
TEST_F(SampleFiles, LoadingTakesTheFileOrEmptiesTheSampleAndUndoBringsTheOldOneBack) {
  const std::string take = WriteTake("take.wav");
  const std::string corrupt = Scratch / "corrupt.wav";
  {
    std::ofstream out(std::filesystem::path(Wide(corrupt)), std::ios::binary);
    static constexpr char junk[] = "RIFF\x10\0\0\0WAVEjunk";
    out.write(junk, sizeof(junk) - 1);
  }
  const std::string envelope = Scratch / "volume.fnv";
  TouchFile(envelope);

  const struct {
    std::string file;
    bool changes;
    bool loads;
  } cases[] = {{take, true, true},
               {corrupt, true, false},
               {envelope, false, false},
               {Scratch / "gone.wav", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    AttachSample(1000);
    const std::vector<std::int16_t> before = Frames16();
    const int undoCount = Editor.GetUndoCount();
    Hints.clear();
    Editor.LoadSampleFile(c.file);
    if (!c.changes) {
      EXPECT_TRUE(Ends.empty());
      EXPECT_EQ(Editor.GetUndoCount(), undoCount);
      EXPECT_EQ(Frames16(), before);
      continue;
    }
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0], MEUpdate_All);
    if (c.loads) {
      EXPECT_EQ(Sample.Length(), 4410);
      EXPECT_EQ(Sample.SampleRate(), 22050);
      EXPECT_EQ(Sample.NumChans(), 1);
      EXPECT_EQ(Sample.FileName, c.file);
      EXPECT_EQ(Sample.Loop.Start, 100);
      ASSERT_EQ(Sample.Regions.size(), 2u);
      EXPECT_EQ(Sample.RegionName(0), "Verse");
      EXPECT_FALSE(Hinted("Error while loading the file."));
    } else {
      EXPECT_EQ(Sample.Length(), 0);
      EXPECT_TRUE(Hinted("Error while loading the file."));
    }
    std::string undo, back;
    Editor.GetUndoCaptions(undo, back);
    EXPECT_EQ(undo, "Undo load " + FileNameNoExt(c.file));
    Editor.Undo();
    EXPECT_EQ(Sample.Length(), 1000);
    EXPECT_EQ(Frames16(), before);
  }
}

TEST_F(SampleFiles, NewEmptiesTheSampleIntoStereoFloatThatReadsSlices) {
  AttachSample(2000);
  Sample.AddRegion("Verse", 10, 100);
  Editor.SetSelection(0, 0.01);
  const std::vector<std::int16_t> before = Frames16();
  Ends.clear();
  FireFile("&New");
  EXPECT_EQ(Sample.Length(), 0);
  EXPECT_EQ(Sample.NumChans(), 2);
  EXPECT_EQ(Sample.Format(), sfFloat32);
  EXPECT_TRUE(Sample.ReadSlices);
  EXPECT_TRUE(Sample.Regions.empty());
  EXPECT_EQ(Editor.GetSelEnd(), -1);
  // The undo step renders the envelopes over the audio first, in a bracket of its own.
  ASSERT_FALSE(Ends.empty());
  EXPECT_EQ(Ends.back(), MEUpdate_All);
  Editor.Undo();
  EXPECT_EQ(Frames16(), before);
  EXPECT_EQ(Sample.Regions.size(), 1u);
}

// The dialog loads the name the user typed, whatever was shown or selected before.
TEST_F(SampleFiles, TheOpenDialogLoadsTheTypedName) {
  WriteTake("shown.wav", 100);
  const std::string typed = WriteTake("typed.wav", 300);
  AttachSample(1000);
  Sample.FileName = Scratch / "shown.wav";
  std::string preset;
  {
    TUser user({TUser::TypeFileName(typed, &preset)});
    FireFile("&Load sample...");
  }
  EXPECT_EQ(preset, "shown.wav");
  EXPECT_EQ(Sample.Length(), 300);
  EXPECT_EQ(Sample.FileName, typed);

  // Cancelled: nothing loads.
  {
    TUser user({TUser::Press(IDCANCEL)});
    FireFile("&Load sample...");
  }
  EXPECT_EQ(Sample.Length(), 300);
}

// "Saved." and the new name come only with a written file: a second save proposes a numbered name, a
// cancelled dialog or chooser writes nothing and says nothing, and a write that fails says so.
TEST_F(SampleFiles, SavingSaysSavedOnlyWhenTheFileWasWritten) {
  AttachSample(5000);
  const std::string take = Scratch / "take.wav";
  {
    TUser user({TUser::TypeFileName(take)});
    FireFile("&Save sample as...");
  }
  ASSERT_TRUE(FileExists(take));
  EXPECT_EQ(Sample.FileName, take);
  EXPECT_TRUE(Hinted("Saved."));
  TWAVSample back;
  ASSERT_EQ(LoadWAVFile(back, take), WAVLoaded);
  ASSERT_EQ(back.Length(), 5000);
  EXPECT_EQ(std::memcmp(back.Values<std::int16_t>().data(), Sample.Values<std::int16_t>().data(), 5000 * 4),
            0);

  Hints.clear();
  std::string preset;
  {
    TUser user({TUser::ReadFileName(&preset)});
    FireFile("&Save sample as...");
  }
  EXPECT_EQ(preset, "take_2.wav");
  EXPECT_TRUE(Hints.empty());

  // The compressed type with the chooser cancelled.
  {
    TUser user({TUser::TypeFileName(Scratch / "packed.wav"), TUser::Press(IDCANCEL)});
    Editor.SaveSampleAs(2);
  }
  EXPECT_FALSE(FileExists(Scratch / "packed.wav"));
  EXPECT_TRUE(Hints.empty());
  EXPECT_EQ(Sample.FileName, take);

  // A file that another program holds open cannot be replaced.
  HANDLE held = CreateFileW(Wide(take).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string box;
  {
    TUser user({TUser::TypeFileName(take), TUser::Press(IDYES), TUser::Press(IDOK, &box)});
    FireFile("&Save sample as...");
  }
  CloseHandle(held);
  EXPECT_EQ(box, "Failed saving.|Failed saving.");
  EXPECT_TRUE(Hints.empty());
}

// Every file command on the edge samples, with and without a selection: the sample stays valid, the
// bracket closes, undo gives back exactly what was there, and what is saved reads back whole.
TEST_F(SampleFiles, TheFileCommandsHoldOnEmptyOneFrameMonoAndFloatSamples) {
  const struct {
    const char* name;
    int frames;
    std::uint8_t chans;
    TSampleFormat format;
  } samples[] = {
      {"empty", 0, 2, sfInt16},
      {"one frame", 1, 2, sfInt16},
      {"mono 16", 3000, 1, sfInt16},
      {"stereo float", 3000, 2, sfFloat32},
  };
  int saved = 0;
  for (const auto& kind : samples) {
    for (const bool selection : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (selection ? " with a selection" : ""));
      Sample.Clear(true);
      AttachSample(std::max(kind.frames, 1), 44100, kind.chans, kind.format);
      if (kind.frames == 0) {
        ASSERT_TRUE(Sample.SetLength(0, false));
      }
      Editor.SampleChanged();
      if (selection) Editor.SetSelection(0, Editor.FrameToTime(std::max(kind.frames, 1)));
      const TSampleBlock before = Sample.ReadConverted(0, Sample.Length() - 1, kind.chans, kind.format);
      const auto same = [&] {
        const TSampleBlock now = Sample.ReadConverted(0, Sample.Length() - 1, kind.chans, kind.format);
        return Sample.NumChans() == kind.chans && Sample.Format() == kind.format &&
               Sample.Length() == kind.frames && now.Size() == before.Size() &&
               std::memcmp(now.Data(), before.Data(), now.Size()) == 0;
      };

      FireFile("&New");
      EXPECT_EQ(Sample.Length(), 0);
      Editor.Undo();
      EXPECT_TRUE(same());

      const std::string file = Scratch / ("take" + std::to_string(saved++) + ".wav");
      {
        TUser user({TUser::TypeFileName(file)});
        FireFile("&Save sample as...");
      }
      TWAVSample back;
      EXPECT_EQ(LoadWAVFile(back, file), WAVLoaded);
      EXPECT_EQ(back.Length(), kind.frames);
      EXPECT_TRUE(same());

      // Without regions the export is offered in no menu; called all the same it exports nothing.
      Editor.FileMenu->OnClick(*Editor.FileMenu);
      EXPECT_FALSE(Editor.SaveRegionsMenu->Enabled());
      Hints.clear();
      {
        TUser user({TUser::TypeFileName(Scratch / "none.wav")});
        Editor.ExportRegions();
      }
      EXPECT_FALSE(Hinted("Saved."));
      Editor.StartDragOut(Scratch / "out");
      EXPECT_TRUE(same());
      EXPECT_EQ(Depth, 0);
    }
  }
}

// Region names come from files: "..\..\x" or a device name stays a file in the chosen folder.
TEST_F(SampleFiles, ExportWritesEachRegionIntoTheChosenFolderUnderASafeName) {
  AttachSample(8000, 44100, 2);
  Sample.FileName = Scratch / "take.wav";
  Sample.AddRegion("A", 100, 199);
  Sample.AddRegion("..\\..\\x", 1000, 1999);
  Sample.AddRegion("CON", 3000, MarkerEnd);
  {
    TUser user({TUser::TypeFileName(Scratch / "loops.wav")});
    FireFile("Export &regions as...");
  }
  EXPECT_EQ(Scratch.Names(),
            (std::vector<std::string>{"loops - .._.._x.wav", "loops - A.wav", "loops - _CON.wav"}));
  const struct {
    const char* name;
    int first;
    int frames;
  } files[] = {
      {"loops - A.wav", 100, 100}, {"loops - .._.._x.wav", 1000, 1000}, {"loops - _CON.wav", 3000, 5000}};
  for (const auto& f : files) {
    TWAVSample region;
    ASSERT_EQ(LoadWAVFile(region, Scratch / f.name), WAVLoaded) << f.name;
    ASSERT_EQ(region.Length(), f.frames) << f.name;
    EXPECT_EQ(
        std::memcmp(region.Values<std::int16_t>().data(), Sample.Values<std::int16_t>().data() + 2 * f.first,
                    static_cast<std::size_t>(f.frames) * 4),
        0)
        << f.name;
  }
  EXPECT_TRUE(Hinted("Saved."));

  // A region whose file cannot be made is told, and the export is not called saved.
  Hints.clear();
  Sample.AddRegion(std::string(300, 'n'), 5000, 5999);
  std::string box;
  {
    TUser user({TUser::TypeFileName(Scratch / "again.wav"), TUser::Press(IDOK, &box)});
    FireFile("Export &regions as...");
  }
  EXPECT_EQ(box, "Failed saving.|Failed saving.");
  EXPECT_TRUE(FileExists(Scratch / "again - A.wav"));
  EXPECT_FALSE(Hinted("Saved."));
}

// With ORV_SHEET_DIR naming a folder, Image goes there four times enlarged, as Name.
void WriteSheet(const TDIB& Image, const std::string& Name) {
  if (!test::SheetFolder()) return;
  constexpr int Zoom = 4;
  const TDIB large(Image.Width() * Zoom, Image.Height() * Zoom, 24, false);
  for (int y = 0; y < large.Height(); ++y)
    for (int x = 0; x < large.Width(); ++x) large.SetPixel24(x, y, Image.GetPixel24(x / Zoom, y / Zoom));
  test::WriteSheetPng(large, Name);
}

// The picture under the pointer: the dragged frames stretched over the inner area, in a frame of the
// waveform colour tinted as the selection is.
TEST_F(SampleFiles, TheDragImageShowsTheDraggedFramesInTheirFrame) {
  AttachSample(20000, 44100, 2);
  auto values = Sample.WritableValues<std::int16_t>();
  // Silence, then a tone at half scale whose frequency rises.
  for (int i = 0; i < 20000; ++i)
    for (int ch = 0; ch < 2; ++ch)
      values[static_cast<std::size_t>(i) * 2 + ch] =
          i < 10000 ? 0 : static_cast<std::int16_t>(16000 * std::sin((i - 10000.0) * (i - 10000) * 5e-5));
  // The view's colours of the waveform view; the spectrum view has others.
  const TEditorColors colors = Editor.GetColors();
  const std::uint32_t back = SwapRB(AddColorOffset(BrightenColor(Editor.GetBackColor(), -80), colors[8]));
  const auto drawn = [&](const TDIB& Image, std::uint32_t Back) {
    int n = 0;
    for (int y = 1; y < TMEnvEditor::DragImageHeight - 1; ++y)
      for (int x = 1; x < TMEnvEditor::DragImageWidth - 1; ++x) n += Image.GetPixel24(x, y) != Back;
    return n;
  };

  TDIB silent, tone, spectrum;
  Editor.PaintDragImage(silent, 0, 9999, false);
  Editor.PaintDragImage(tone, 10000, 19999, true);
  Editor.SetVisMode(vmSpectrum);
  // A gradient from black through red to white, as the spectrum gradients run.
  std::vector<std::uint32_t>& gradient = Editor.GetDisplayCache()->Gradient;
  gradient.clear();
  for (int i = 0; i < 256; ++i)
    gradient.push_back(static_cast<std::uint32_t>(std::min(255, 2 * i) << 16 | std::max(0, 2 * i - 255) << 8 |
                                                  std::max(0, 2 * i - 255)));
  Editor.PaintDragImage(spectrum, 10000, 19999, true);
  WriteSheet(silent, "drag_image_silence.png");
  WriteSheet(tone, "drag_image_tone.png");
  WriteSheet(spectrum, "drag_image_spectrum.png");

  ASSERT_EQ(tone.Width(), 69);
  ASSERT_EQ(tone.Height(), 33);
  EXPECT_EQ(silent.GetPixel24(0, 0), SwapRB(AddColorOffset(colors[6], 0x808080)));
  EXPECT_EQ(tone.GetPixel24(68, 32), SwapRB(AddColorOffset(colors[6], colors[8])));
  EXPECT_EQ(tone.GetPixel24(1, 1), back);
  // Silence is the centre line alone; the tone reaches half way to the edges across the width.
  const std::uint32_t neutralBack =
      SwapRB(AddColorOffset(BrightenColor(Editor.GetBackColor(), -80), 0x808080));
  EXPECT_LT(drawn(silent, neutralBack), 3 * 67);
  EXPECT_GT(drawn(tone, back), 10 * 67);
  EXPECT_EQ(tone.GetPixel24(34, 3), back);
  // The spectrum covers the inner area, in more than a few of the gradient's colours.
  std::set<std::uint32_t> shades;
  for (int y = 1; y < 32; ++y)
    for (int x = 1; x < 68; ++x) shades.insert(spectrum.GetPixel24(x, y));
  EXPECT_GT(shades.size(), 8u);
}

// ---- Drop and drag-out through the system's drag and drop ---------------------------------------

void MouseButton(DWORD Flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = Flags;
  SendInput(1, &in, sizeof(INPUT));
}

// Presses the left button where the pointer is, runs the drag and lets the button go a moment later.
template <typename TDrag>
auto DragWithRelease(TDrag&& Drag) {
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    MouseButton(MOUSEEVENTF_LEFTUP);
  });
  auto result = Drag();
  release.join();
  return result;
}

class DropAndDrag : public SampleFiles {
 protected:
  void SetUp() override {
    SampleFiles::SetUp();
    Target.SetBounds(0, 175, 300, 40);
    Target.SetParent(&Form);
    SetForegroundWindow(Form.Handle());
    // What the pointer shows over the editor, as the editor answers.
    for (TDropEvent* event : {&Editor.DropFileTarget.OnEnter, &Editor.DropFileTarget.OnDragOver}) {
      *event = [this, answer = *event](TObject& Sender, TShiftState Shift, TPoint Point, DWORD& Effect) {
        answer(Sender, Shift, Point, Effect);
        Feedback.push_back(Effect);
      };
    }
  }
  void PointAt(TControl& Control) {
    const TPoint over = Control.ClientToScreen(TPoint{Control.Width() / 2, Control.Height() / 2});
    SetCursorPos(over.X, over.Y);
    test::Pump();
  }

  TCustomControl Target;
  std::vector<DWORD> Feedback;
};

TEST_F(DropAndDrag, ADroppedSampleFileLoadsAndOtherFilesAreRefused) {
  const std::string take = WriteTake("take.wav");
  const std::string other = WriteTake("other.wav", 100);
  const std::string envelope = Scratch / "volume.fnv";
  TouchFile(envelope);
  const struct {
    std::vector<std::string> files;
    bool attached;
    bool taken;
  } cases[] = {
      {{take, other}, true, true},  // only the first counts
      {{envelope}, true, false},
      {{envelope, take}, true, false},
      {{take}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front() + (c.attached ? "" : " without a sample"));
    AttachSample(1000);
    if (!c.attached) Editor.AttachSample(nullptr);
    Feedback.clear();
    PointAt(Editor.EnvVisual);
    TDropFileSource source;
    source.Files() = c.files;
    const DWORD effect = DragWithRelease([&] { return source.Execute(); });
    const DWORD expected = c.taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    EXPECT_EQ(effect, expected);
    ASSERT_FALSE(Feedback.empty());
    EXPECT_EQ(Feedback.back(), expected);
    EXPECT_EQ(Sample.Length(), c.taken ? 4410 : 1000);
  }
}

// The selection leaves as a file named after the sample and the region it matches, in a folder made
// for it, written only when a target takes it; the own editor takes none.
TEST_F(DropAndDrag, DraggingOutWritesTheSelectionWhenATargetTakesIt) {
  AttachSample(10000, 44100, 2);
  Sample.FileName = "C:\\Takes\\beat.wav";
  Sample.AddRegion("Kick", 2000, 2999);
  Sample.AddRegion("..\\Snare", 4000, 4999);
  const std::string folder = Scratch / "Data\\Patches\\Sliced beats";

  TDropFileTarget target;
  ASSERT_TRUE(target.Register(Target));
  std::vector<std::string> dropped;
  bool fileThere = false;
  target.OnDrop = [&](TObject&, TShiftState, TPoint, DWORD&) {
    dropped = target.Files();
    fileThere = !dropped.empty() && FileExists(dropped.front());
  };
  const auto select = [&](int First, int Last) {
    Editor.SetSelection(Editor.FrameToTime(First), Editor.FrameToTime(Last + 1));
    int first = 0, last = 0;
    Editor.GetSelection(first, last);
    ASSERT_EQ(first, First);
    ASSERT_EQ(last, Last);
  };

  select(2000, 2999);
  PointAt(Target);
  DragWithRelease([&] {
    Editor.StartDragOut(folder);
    return 0;
  });
  ASSERT_EQ(dropped, (std::vector<std::string>{folder + "\\beat - Kick.wav"}));
  EXPECT_TRUE(fileThere);
  TWAVSample out;
  ASSERT_EQ(LoadWAVFile(out, dropped.front()), WAVLoaded);
  ASSERT_EQ(out.Length(), 1000);
  EXPECT_EQ(
      std::memcmp(out.Values<std::int16_t>().data(), Sample.Values<std::int16_t>().data() + 2 * 2000, 4000),
      0);
  EXPECT_TRUE(Editor.GetDragFileName().empty());

  // A region name with a folder in it stays in the folder, and a taken name is not overwritten.
  select(4000, 4999);
  DragWithRelease([&] {
    Editor.StartDragOut(folder);
    return 0;
  });
  EXPECT_EQ(dropped, (std::vector<std::string>{folder + "\\beat - .._Snare.wav"}));
  select(2000, 2999);
  DragWithRelease([&] {
    Editor.StartDragOut(folder);
    return 0;
  });
  EXPECT_EQ(dropped, (std::vector<std::string>{folder + "\\beat - Kick_2.wav"}));

  // Over the own editor: refused, and nothing is written.
  dropped.clear();
  PointAt(Editor.EnvVisual);
  DragWithRelease([&] {
    Editor.StartDragOut(folder);
    return 0;
  });
  EXPECT_TRUE(dropped.empty());
  EXPECT_FALSE(FileExists(folder + "\\beat - Kick_3.wav"));
  EXPECT_EQ(Sample.Length(), 10000);
}

TEST_F(DropAndDrag, ADragOutThatCannotBeWrittenIsTold) {
  AttachSample(1000, 44100, 2);
  TDropFileTarget target;
  ASSERT_TRUE(target.Register(Target));
  int drops = 0;
  target.OnDrop = [&](TObject&, TShiftState, TPoint, DWORD&) { ++drops; };
  PointAt(Target);

  // The folder cannot be made where a file has its name: no drag starts.
  const std::string blocked = Scratch / "blocked";
  TouchFile(blocked);
  std::string box;
  {
    TUser user({TUser::Press(IDOK, &box)});
    Editor.StartDragOut(blocked + "\\beats");
  }
  EXPECT_EQ(box, "Failed saving.|Failed saving.");
  EXPECT_EQ(drops, 0);

  // A name longer than the file system holds: the drop happens, the write fails, the user hears of it.
  Sample.AddRegion(std::string(300, 'k'), 0, 999);
  box.clear();
  {
    TUser user({TUser::Press(IDOK, &box)});
    DragWithRelease([&] {
      Editor.StartDragOut(Scratch.Path());
      return 0;
    });
  }
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(box, "Failed saving.|Failed saving.");
}

}  // namespace
}  // namespace orv::commandtest

namespace orv::commandtest {
namespace {

// What the editor writes, read with other programs' eyes: libsndfile's info tool for the format, the
// length, the loop and the cue points, and sox for the audio itself.
class OtherReaders : public SampleFiles {
 protected:
  void SetUp() override {
    SampleFiles::SetUp();
    Info = UnixTool("sndfile-info");
    Sox = UnixTool("sox");
    if (Info.empty() || Sox.empty())
      GTEST_SKIP() << "sndfile-info or sox is missing (Debian packages sndfile-programs and sox, which "
                      "scripts/setup installs): files written are not read by other programs";
  }
  std::string Info, Sox;
};

// The number after Label in the tool's text, the last time it appears; -1 when it never does.
long long Field(const std::string& Text, const std::string& Label) {
  const std::regex field(Label + R"(\s*:\s*(-?\d+))");
  long long value = -1;
  for (auto m = std::sregex_iterator(Text.begin(), Text.end(), field); m != std::sregex_iterator(); ++m)
    value = std::stoll((*m)[1]);
  return value;
}

bool Holds(const std::string& Text, const std::string& Pattern) {
  return std::regex_search(Text, std::regex(Pattern));
}

TEST_F(OtherReaders, ReadTheAudioLoopAndCuePointsOfSavedFiles) {
  constexpr int Frames = 22050;
  // The codec's blocks: the end of the last one is silence.
  constexpr int ImaBlockFrames = 2041;
  const struct {
    const char* name;
    std::uint8_t chans;
    TSampleFormat format;
    bool compressed;
    const char* formatName;
  } cases[] = {
      {"mono16.wav", 1, sfInt16, false, "WAVE_FORMAT_PCM"},
      {"stereofloat.wav", 2, sfFloat32, false, "WAVE_FORMAT_IEEE_FLOAT"},
      {"ima.wav", 2, sfInt16, true, "WAVE_FORMAT_IMA_ADPCM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sample.Clear(true);
    AttachSample(Frames, 44100, c.chans, c.format);
    const auto tone = [](int frame, int chan) {
      return (chan ? 0.25 : 0.5) * std::sin(2 * std::numbers::pi * 441 * frame / 44100.0);
    };
    for (int i = 0; i < Frames; ++i) {
      for (int ch = 0; ch < c.chans; ++ch) {
        const std::size_t at = static_cast<std::size_t>(i) * c.chans + ch;
        if (c.format == sfInt16)
          Sample.WritableValues<std::int16_t>()[at] =
              static_cast<std::int16_t>(std::lround(tone(i, ch) * 32767));
        else
          Sample.WritableValues<float>()[at] = static_cast<float>(tone(i, ch));
      }
    }
    Sample.SetLoop(2000, 12000);
    Sample.AddRegion("Verse", 3000, 8000);
    Sample.AddRegion("Hit", 15000, MarkerEnd);
    const std::string file = Scratch / c.name;
    if (c.compressed) {
      TUser user({TUser::TypeFileName(file), TUser::ChooseFormat(L"IMA ADPCM", L"Stereo")});
      Editor.SaveSampleAs(2);
    } else {
      TUser user({TUser::TypeFileName(file)});
      FireFile("&Save sample as...");
    }
    ASSERT_TRUE(FileExists(file));

    const TToolRun info = RunTool("sndfile-info", {UnixPath(file)}, Scratch);
    ASSERT_EQ(info.ExitCode, 0) << info.Output;
    EXPECT_TRUE(Holds(info.Output, c.formatName)) << info.Output;
    EXPECT_EQ(Field(info.Output, "Sample Rate"), 44100) << info.Output;
    EXPECT_EQ(Field(info.Output, "Channels"), c.chans) << info.Output;
    // A compressed file declares its frames in a fact chunk, without the codec's padding.
    const std::string fact = c.compressed
                                 ? R"(fact\s*:\s*4\s+frames\s*:\s*)" + std::to_string(Frames) + R"(\b)"
                                 : std::string(R"(\bfact\s*:)");
    EXPECT_EQ(Holds(info.Output, fact), c.compressed) << info.Output;
    const long long frames = Field(info.Output, "Frames");
    if (c.compressed) {
      EXPECT_GE(frames, Frames) << info.Output;
      EXPECT_LT(frames, Frames + ImaBlockFrames) << info.Output;
    } else {
      EXPECT_EQ(frames, Frames) << info.Output;
    }
    EXPECT_EQ(Field(info.Output, "Loop Count"), 1) << info.Output;
    EXPECT_TRUE(Holds(info.Output, R"(Start\s*:\s*2000\s+End\s*:\s*12000)")) << info.Output;
    EXPECT_TRUE(Holds(info.Output, R"(Cue ID\s*:\s*1\s+Pos\s*:\s*3000\b)")) << info.Output;
    EXPECT_TRUE(Holds(info.Output, R"(Cue ID\s*:\s*2\s+Pos\s*:\s*15000\b)")) << info.Output;
    EXPECT_FALSE(Holds(info.Output, R"(Cue ID\s*:\s*3)")) << info.Output;
    EXPECT_TRUE(Holds(info.Output, R"(labl\s*:\s*1\s*:\s*Verse)")) << info.Output;

    // The audio through sox, as floats for a float file, else as 16 bits, without dither.
    const bool asFloat = c.format == sfFloat32;
    const std::string raw = Scratch / "audio.raw";
    const TToolRun sox =
        RunTool("sox",
                {"-D", UnixPath(file), "-t", "raw", "-e", asFloat ? "floating-point" : "signed-integer", "-b",
                 asFloat ? "32" : "16", UnixPath(raw)},
                Scratch);
    ASSERT_EQ(sox.ExitCode, 0) << sox.Output;
    const std::string bytes = ReadFile(raw);
    const std::size_t valueBytes = asFloat ? 4 : 2;
    const std::size_t decodedFrames = bytes.size() / valueBytes / c.chans;
    ASSERT_EQ(static_cast<long long>(decodedFrames), frames);
    if (!c.compressed && !asFloat) {
      EXPECT_EQ(std::memcmp(bytes.data(), Sample.Values<std::int16_t>().data(), bytes.size()), 0);
      continue;
    }
    if (asFloat) {
      // sox carries 32-bit integers inside: floats come back to within their last bits.
      std::vector<float> decoded(decodedFrames * c.chans);
      std::memcpy(decoded.data(), bytes.data(), decoded.size() * sizeof(float));
      double worst = 0;
      for (std::size_t i = 0; i < decoded.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<double>(decoded[i]) - Sample.Values<float>()[i]));
      EXPECT_LT(worst, 1e-7);
      continue;
    }
    // Four bits a value: the tone comes back within a few per cent, up to its last frames.
    std::vector<std::int16_t> decoded(decodedFrames * c.chans);
    std::memcpy(decoded.data(), bytes.data(), decoded.size() * sizeof(std::int16_t));
    const auto snr = [&](int first, int last) {
      double signal = 0, noise = 0;
      for (int i = first; i <= last; ++i) {
        for (int ch = 0; ch < c.chans; ++ch) {
          const double want = tone(i, ch);
          const double got = decoded[static_cast<std::size_t>(i) * c.chans + ch] / 32768.0;
          signal += want * want;
          noise += (got - want) * (got - want);
        }
      }
      return 10 * std::log10(signal / std::max(noise, 1e-20));
    };
    EXPECT_GT(snr(0, Frames - 1), 20.0);
    EXPECT_GT(snr(Frames - 500, Frames - 1), 20.0);
  }
}

}  // namespace
}  // namespace orv::commandtest
