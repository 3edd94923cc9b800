// The envelope options menu through its items: the state clipboard between envelopes, flipping,
// the undo items it takes over from the sample menu, and the state files through the real open and
// save dialogs, acted on from inside their loops as a user would.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../ui/dialogs/dialog_support.h"
#include "../../ui/graphics/sheet_png.h"
#include "../../ui/menus/menu_support.h"
#include "audio/envelope/map.h"
#include "audio/formats/wav_writer.h"
#include "command_fixture.h"
#include "editor/frame/data_folder.h"
#include "editor/frame/editor_settings.h"
#include "platform/forms/keys.h"
#include "ui/menus/quick_menu.h"

namespace orv::commandtest {
namespace {

// The equalizer's curve: a map of another kind than the envelopes over the audio.
class TEQCurve : public TMMap {
 public:
  TEQCurve() : TMMap(EnvKindEQMap) {}
};

std::vector<std::byte> StateOf(TCustomMEnvelope& Env) {
  TMemoryStream stream;
  Env.SaveRestore(stream, true);
  return {stream.Bytes().begin(), stream.Bytes().end()};
}

// A curve with a few points of its own, so that a state shows where it came from.
void Shape(TCustomMEnvelope& Env, std::initializer_list<float> Values) {
  Env.ClearPoints();
  double delta = 0;
  for (float v : Values) {
    Env.AddPoint(delta, v, 0);
    delta = 0.25;
  }
  Env.Changed();
}

std::vector<float> Values(const TCustomMEnvelope& Env) {
  std::vector<float> values;
  for (const TMEnvPoint& p : Env.Points) values.push_back(p.Value);
  return values;
}

HWND FileDialog() { return FindWindowW(L"#32770", nullptr); }

// The window of the dialog's custom area, which hears the dialog's notifications.
HWND CustomArea(HWND Dialog) {
  HWND found = nullptr;
  EnumChildWindows(
      Dialog,
      [](HWND child, LPARAM out) {
        wchar_t name[16];
        GetClassNameW(child, name, 16);
        if (std::wstring(name) != L"#32770") return TRUE;
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void TypeFileName(HWND Dialog, const std::string& Name) {
  constexpr int FileNameCombo = 0x47C, FileNameEdit = 0x480;
  const int box = GetDlgItem(Dialog, FileNameCombo) ? FileNameCombo : FileNameEdit;
  SendMessageW(Dialog, CDM_SETCONTROLTEXT, box, reinterpret_cast<LPARAM>(Wide(Name).c_str()));
}

// The user selects File in the dialog's list: its name shows in the box and the dialog tells of the
// new selection.
void SelectFile(HWND Dialog, const std::string& File) {
  TypeFileName(Dialog, File);
  OFNOTIFYW notice{};
  notice.hdr.hwndFrom = Dialog;
  notice.hdr.code = CDN_SELCHANGE;
  SendMessageW(CustomArea(Dialog), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

void Accept(HWND Dialog) { PostMessageW(GetDlgItem(Dialog, IDOK), BM_CLICK, 0, 0); }
void Cancel(HWND Dialog) { PostMessageW(Dialog, WM_COMMAND, IDCANCEL, 0); }

class EnvelopeStates : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Folder = test::ScratchFolder("OrvaneStates");
    SetDataFolder(test::ScratchFolder("OrvaneStatesData"));
    FileFolders()[KindMap + 1] = Folder;
  }
  void TearDown() override {
    SetDataFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
    CommandTest::TearDown();
  }
  // Opens the envelope menu's states as its pop-up would, then clicks the item.
  void FireEnv(TMenuItem* Item) {
    ASSERT_NE(Item, nullptr);
    Editor.EnvOptionsMenuPopup();
    ASSERT_TRUE(Item->Enabled()) << Item->Caption() << " is disabled";
    Item->Click();
  }
  std::string File(const std::string& Name) const { return Folder + "\\" + Name; }
  void WriteState(const std::string& Name, std::initializer_list<float> Shape_) {
    TMMap map;
    Shape(map, Shape_);
    ASSERT_EQ(map.SaveRestoreFile(File(Name), true), TFnvResult::Ok);
  }
  // Runs Step inside the loop of the file dialog that opens next.
  void InDialog(std::function<void(HWND)> Step) {
    test::WhenReady(FileDialog, [Step = std::move(Step)] { Step(FileDialog()); });
  }
  // Closes the message box of that text that follows, and records that it came.
  void ThenMessage(const std::string& Text) {
    const std::wstring title = Wide(Text);
    test::WhenReady([title] { return FindWindowW(L"#32770", title.c_str()); },
                    [this, title] {
                      HWND box = FindWindowW(L"#32770", title.c_str());
                      if (!box) return;
                      Messages.push_back(Narrow(title));
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                    });
  }

  // Undoes the newest step. The history's walk brackets each restored step inside a bracket of its
  // own, so only the balance of the brackets is checked here.
  void UndoStep() {
    const auto begin = Editor.OnBeginUpdate;
    const auto end = Editor.OnEndUpdate;
    int depth = 0;
    Editor.OnBeginUpdate = [&](TMEnvEditorCore&, bool) { ++depth; };
    Editor.OnEndUpdate = [&](TMEnvEditorCore&, TMEUpdate) { --depth; };
    Editor.Undo();
    EXPECT_EQ(depth, 0);
    Editor.OnBeginUpdate = begin;
    Editor.OnEndUpdate = end;
  }

  // The sample menu's undo items and gradient switch, where the edit menu has not made them.
  void MakeUndoItems() {
    const auto make = [this](TQuickMenuItem*& Item, const char* Caption, const char* Keys) {
      if (Item) return;
      Item = &AddQuickMenuItem(*Editor.EditMenu, Editor.EditMenu->Count(), Caption, {});
      if (*Keys) Item->SetShortCut(TextToShortCut(Keys));
    };
    make(Editor.UndoMenu, "Undo", "Ctrl+Z");
    make(Editor.UndoBackMenu, "Undo backwards", "Ctrl+Alt+Z");
    make(Editor.UndoHistMenu, "Undo history", "");
    make(Editor.ViewGradientMenu, "View gradient", "Ctrl+G");
  }

  std::string Folder;
  std::vector<std::string> Messages;
  TMMap Map;
};

TEST_F(EnvelopeStates, TheStateOfOneMapOverTheAudioPastesIntoAnotherAndUndoRestoresIt) {
  AttachSample(4410);
  Editor.SelectVolMap(0);
  Shape(*Editor.GetEnvelope(), {0.1f, 0.9f, 0.3f});
  const auto panning = Values(*Editor.GetEnvelope());
  FireEnv(Editor.CopyMenu);

  Editor.SelectVolMap(1);
  TCustomMEnvelope& volume = *Editor.GetEnvelope();
  const auto before = StateOf(volume);
  ASSERT_EQ(volume.Kind(), EnvKindVolMap);
  FireEnv(Editor.PasteMenu);
  EXPECT_EQ(Values(volume), panning);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "paste state");
  EXPECT_EQ(Ends.back(), MEUpdate_All);
  UndoStep();
  EXPECT_EQ(StateOf(volume), before);
}

std::vector<std::byte> AudioOf(const TWAVSample& Sample) {
  const std::byte* data = Sample.Data();
  return data ? std::vector<std::byte>(data, data + Sample.DataSize()) : std::vector<std::byte>{};
}

// Every item of the menu over every kind of sample, with and without a selection, with the waveform
// or a map edited, the dialogs cancelled: the brackets close, the audio is never touched, and undo
// puts the map back exactly.
TEST_F(EnvelopeStates, EveryItemOverEveryKindOfSampleLeavesTheAudioAndUndoesExactly) {
  struct {
    const char* Name;
    int Frames;
    std::uint8_t Chans;
    TSampleFormat Format;
  } const samples[] = {{"empty", 0, 2, sfInt16},
                       {"one frame", 1, 2, sfInt16},
                       {"16-bit mono", 4410, 1, sfInt16},
                       {"float stereo", 4410, 2, sfFloat32}};
  for (const auto& s : samples)
    for (const bool selected : {false, true})
      for (const int map : {-1, 1}) {
        SCOPED_TRACE(std::string(s.Name) + (selected ? ", selected" : "") + ", map " + std::to_string(map));
        AttachSample(s.Frames, 44100, s.Chans, s.Format);
        Editor.ResetUndo();
        if (selected) Editor.SetSelection(0, Editor.GetTimeLength() / 2);
        Editor.SelectVolMap(map);
        FireEnv(Editor.CopyMenu);
        for (TQuickMenuItem* item : {Editor.OpenMenu, Editor.SaveMenu, Editor.CopyMenu, Editor.PasteMenu,
                                     Editor.FlipMenu, Editor.SmoothUpMenu, Editor.AnalyzeMenu}) {
          SCOPED_TRACE(item->Caption());
          Editor.EnvOptionsMenuPopup();
          if (!item->Visible() || !item->Enabled()) continue;
          TCustomMEnvelope* env = Editor.GetEnvelope();
          const auto audio = AudioOf(Sample);
          const auto state = env ? StateOf(*env) : std::vector<std::byte>{};
          const int items = Editor.GetUndoCount();
          // The dialogs show only for an edited envelope.
          if (env && (item == Editor.OpenMenu || item == Editor.SaveMenu || item == Editor.AnalyzeMenu))
            InDialog([](HWND dialog) { Cancel(dialog); });
          item->Click();
          EXPECT_EQ(Depth, 0);
          EXPECT_EQ(AudioOf(Sample), audio);
          if (Editor.GetUndoCount() == items) continue;
          UndoStep();
          EXPECT_EQ(AudioOf(Sample), audio);
          if (env) {
            EXPECT_EQ(StateOf(*env), state);
          }
        }
      }
}

TEST_F(EnvelopeStates, PasteIsOfferedOnlyForAStateOfTheEditedKind) {
  TEQCurve curve;
  Shape(curve, {0.2f, 0.6f});
  Editor.SetEnvelope(&curve);
  FireEnv(Editor.CopyMenu);
  Editor.EnvOptionsMenuPopup();
  EXPECT_TRUE(Editor.PasteMenu->Enabled());

  TVolMap volume(1);
  Editor.SetEnvelope(&volume);
  Editor.EnvOptionsMenuPopup();
  EXPECT_FALSE(Editor.PasteMenu->Enabled());

  // A shorter state copied over a longer one overwrites its start and still pastes whole.
  TEQCurve longer;
  Shape(longer, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  Editor.SetEnvelope(&longer);
  FireEnv(Editor.CopyMenu);
  Editor.SetEnvelope(&curve);
  FireEnv(Editor.CopyMenu);
  EXPECT_GT(EnvStateClipboard().Bytes().size(), StateOf(curve).size());
  Editor.SetEnvelope(&longer);
  FireEnv(Editor.PasteMenu);
  EXPECT_EQ(Values(longer), Values(curve));
}

TEST_F(EnvelopeStates, FlippingStoresItsUndoItemEvenWithoutAnEnvelope) {
  AttachSample(4410);
  const int items = Editor.GetUndoCount();
  FireEnv(Editor.FlipMenu);  // the waveform is edited: nothing to flip
  EXPECT_EQ(Editor.GetUndoCount(), items + 1);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "flip vertically");

  Editor.SetSample(nullptr);
  Shape(Map, {0.1f, 0.7f, 0.4f});
  Editor.SetEnvelope(&Map);
  const auto before = StateOf(Map);
  FireEnv(Editor.FlipMenu);
  EXPECT_NEAR(Map.Points[1].Value, 0.3f, 1e-6f);
  UndoStep();
  EXPECT_EQ(StateOf(Map), before);
}

TEST_F(EnvelopeStates, SmoothingAndAnalysisShowOnlyForAnEnvelopeWithoutARange) {
  TCustomMEnvelope free;
  for (const auto& [env, shown] : {std::pair<TCustomMEnvelope*, bool>{&Map, false}, {&free, true}}) {
    Editor.SetEnvelope(env);
    Editor.EnvOptionsMenuPopup();
    EXPECT_EQ(Editor.SmoothUpMenu->Visible(), shown);
    EXPECT_EQ(Editor.AnalyzeMenu->Visible(), shown);
  }
}

// Where there is no sample this menu stands for the sample menu: the undo items and the gradient
// switch come over after its first line, and leave their shortcuts behind.
TEST_F(EnvelopeStates, TheUndoItemsMoveInAndLoseTheirShortcuts) {
  MakeUndoItems();
  Shape(Map, {0.1f, 0.7f});
  Editor.SetEnvelope(&Map);
  FireEnv(Editor.FlipMenu);
  Editor.EnvOptionsMenuPopup();
  Editor.EnvOptionsMenuPopup();  // a second opening changes nothing

  TMenuItem& root = Editor.EnvOptionsMenu.Items();
  ASSERT_EQ(root.Count(), 15);
  EXPECT_EQ(&root.Items(3), Editor.UndoBackMenu);
  EXPECT_EQ(&root.Items(4), Editor.UndoMenu);
  EXPECT_EQ(&root.Items(5), Editor.UndoHistMenu);
  EXPECT_TRUE(root.Items(6).IsLine());
  EXPECT_EQ(&root.Items(root.Count() - 1), Editor.ViewGradientMenu);
  for (TQuickMenuItem* item : {Editor.UndoMenu, Editor.UndoBackMenu, Editor.ViewGradientMenu})
    EXPECT_EQ(item->ShortCut(), 0) << item->Caption();
  EXPECT_TRUE(Editor.UndoMenu->Enabled());
  EXPECT_EQ(Editor.UndoMenu->Caption(), "Undo flip vertically");

  // The gradient switch shows what is drawn, as the tool dialogs' map editors turn it on before use.
  for (const bool gradient : {true, false}) {
    Editor.SetViewGradient(gradient);
    Editor.EnvOptionsMenuPopup();
    EXPECT_EQ(Editor.ViewGradientMenu->Checked(), gradient);
  }
}

TEST_F(EnvelopeStates, CancellingTheOpenDialogPutsBackWhatThePreviewsShowed) {
  WriteState("rise.fnv", {0.0f, 1.0f});
  WriteState("fall.fnv", {1.0f, 0.5f, 0.0f});
  Shape(Map, {0.4f, 0.4f});
  Editor.SetEnvelope(&Map);
  const auto before = StateOf(Map);
  std::vector<std::vector<float>> shown;
  InDialog([&](HWND dialog) {
    SelectFile(dialog, "rise.fnv");
    shown.push_back(Values(Map));
    SelectFile(dialog, "fall.fnv");
    shown.push_back(Values(Map));
    Cancel(dialog);
  });
  FireEnv(Editor.OpenMenu);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(shown[1], (std::vector<float>{1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(StateOf(Map), before);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "load state");
  EXPECT_EQ(FileFolders()[KindMap + 1], Folder);  // nothing chosen, the folder stays
}

// A typed name loads the file it names, not the one previewed last, and the next dialog starts in
// its folder.
TEST_F(EnvelopeStates, TheOpenDialogLoadsTheChosenFile) {
  WriteState("rise.fnv", {0.0f, 1.0f});
  const std::string sub = test::ScratchFolder("OrvaneStates\\Fades");
  TMMap fade;
  Shape(fade, {0.9f, 0.6f, 0.3f});
  ASSERT_EQ(fade.SaveRestoreFile(sub + "\\fade.fnv", true), TFnvResult::Ok);
  Editor.SetEnvelope(&Map);
  InDialog([&](HWND dialog) {
    SelectFile(dialog, "rise.fnv");
    TypeFileName(dialog, "Fades\\fade.fnv");
    Accept(dialog);
  });
  FireEnv(Editor.OpenMenu);
  EXPECT_EQ(Values(Map), Values(fade));
  EXPECT_EQ(FileFolders()[KindMap + 1], sub);
}

TEST_F(EnvelopeStates, AFileThatCannotBeLoadedIsReportedAndChangesNothing) {
  {
    std::FILE* file = std::fopen(File("broken.fnv").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a state", file);
    std::fclose(file);
  }
  TEQCurve other;
  ASSERT_EQ(other.SaveRestoreFile(File("curve.fnv"), true), TFnvResult::Ok);
  for (const char* name : {"broken.fnv", "curve.fnv"}) {
    SCOPED_TRACE(name);
    Messages.clear();
    Shape(Map, {0.2f, 0.8f});
    Editor.SetEnvelope(&Map);
    const auto before = StateOf(Map);
    InDialog([&](HWND dialog) {
      TypeFileName(dialog, name);
      Accept(dialog);
      ThenMessage("Error while loading the file.");
    });
    FireEnv(Editor.OpenMenu);
    EXPECT_EQ(StateOf(Map), before);
    EXPECT_EQ(Messages, std::vector<std::string>{"Error while loading the file."});
  }
}

TEST_F(EnvelopeStates, TheSaveDialogWritesTheStateUnderTheTypedName) {
  Shape(Map, {0.3f, 0.1f, 0.9f});
  Editor.SetEnvelope(&Map);
  const int items = Editor.GetUndoCount();
  InDialog([&](HWND dialog) {
    TypeFileName(dialog, "saved");
    Accept(dialog);
  });
  FireEnv(Editor.SaveMenu);
  TMMap back;
  ASSERT_EQ(back.SaveRestoreFile(File("saved.fnv"), false), TFnvResult::Ok);
  EXPECT_EQ(StateOf(back), StateOf(Map));
  EXPECT_EQ(Editor.GetUndoCount(), items);
}

// A folder that cannot be written into: the save fails and says so.
TEST_F(EnvelopeStates, ASaveThatFailsIsReported) {
  Editor.SetEnvelope(&Map);
  InDialog([&](HWND dialog) {
    TypeFileName(dialog, Folder + "\\Missing\\state.fnv");
    Accept(dialog);
    ThenMessage("Failed saving.");
  });
  FireEnv(Editor.SaveMenu);
  EXPECT_EQ(Messages, std::vector<std::string>{"Failed saving."});
  EXPECT_FALSE(std::filesystem::exists(File("Missing")));
}

TEST_F(EnvelopeStates, AnalysingAWaveFileRebuildsTheEnvelopeFromItsLoudness) {
  TWAVSample take;
  editortest::MakeSample(take, 44100, 44100, 1, sfFloat32);
  {
    auto values = take.WritableValues<float>();
    for (std::size_t i = 0; i < values.size(); ++i) values[i] *= i < values.size() / 2 ? 1.0f : 0.05f;
  }
  ASSERT_TRUE(SaveWAVFile(take, File("take.wav")));
  {
    std::FILE* file = std::fopen(File("noise.wav").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("RIFF", file);
    std::fclose(file);
  }
  TCustomMEnvelope free;
  Editor.SetEnvelope(&free);
  const auto before = StateOf(free);
  InDialog([&](HWND dialog) {
    TypeFileName(dialog, File("take.wav"));
    Accept(dialog);
  });
  FireEnv(Editor.AnalyzeMenu);
  EXPECT_GT(free.Points.size(), 2u);
  EXPECT_GT(free.ValueAt(free.PointTime(free.Last()) * 0.25),
            free.ValueAt(free.PointTime(free.Last()) * 0.75));
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "analyze audio file");
  UndoStep();
  EXPECT_EQ(StateOf(free), before);

  const auto analysed = StateOf(free);
  InDialog([&](HWND dialog) {
    TypeFileName(dialog, File("noise.wav"));
    Accept(dialog);
    ThenMessage("Error while loading the file.");
  });
  FireEnv(Editor.AnalyzeMenu);
  EXPECT_EQ(StateOf(free), analysed);
  EXPECT_EQ(Messages, std::vector<std::string>{"Error while loading the file."});
}

TEST_F(EnvelopeStates, ThePointMenuTakesTheFramesTint) {
  ASSERT_TRUE(Editor.PointMenu.OnOpenWindow);
  TQuickPopupMenuWindow window(Editor.PointMenu, Editor.PointMenu.Items(), 0);
  window.MenuProp.Assign(DefaultMenuProp());
  Editor.PointMenu.OnOpenWindow(Editor.PointMenu, window);
  TQuickMenuProp tinted;
  tinted.Assign(DefaultMenuProp());
  tinted.Colorize(Editor.GetBackColor());
  EXPECT_EQ(window.MenuProp.Color, tinted.Color);
  EXPECT_EQ(window.MenuProp.HighlightColor, tinted.HighlightColor);
  EXPECT_NE(window.MenuProp.Color, DefaultMenuProp().Color);
}

// With ORV_SHEET_DIR set, the menu of a map with a history, as it opens, is written there to look at.
TEST_F(EnvelopeStates, Sheet) {
  if (!test::SheetFolder()) GTEST_SKIP() << "pictures only when ORV_SHEET_DIR is set";
  MakeUndoItems();
  Shape(Map, {0.1f, 0.7f, 0.4f});
  Editor.SetEnvelope(&Map);
  FireEnv(Editor.FlipMenu);
  FireEnv(Editor.CopyMenu);
  TDIB level;
  test::RunScripted(Editor.EnvOptionsMenu, 200, 150,
                    {test::Do([&] { test::PostKey(Editor.EnvOptionsMenu.Windows(0).Handle(), VK_DOWN); }),
                     test::Do([&] { test::Render(Editor.EnvOptionsMenu.Windows(0), level); })});
  ASSERT_GT(level.Width(), 0);
  test::WriteSheetPng(level, "envelope_menu.png");
}

}  // namespace
}  // namespace orv::commandtest
