/*
 * Runs the user's script on a copy of the edited sample, from a dialog with a script memo, a
 * message pane, three variables and an envelope frame. Run and Compile both go through
 * `CompileScript`, which registers the host's names and compiles; Run goes on to `RunScript`,
 * which binds those names to addresses, runs the program and commits the copy. The variables live
 * in `Vars`, which wheels and edits both write. `Busy_` stops the buttons from starting a second
 * action while messages are pumped. The script text, the folder list and the envelope map are
 * statics that outlive the dialog.
 */
#include "editor/tools/script_tool_win.h"

#include <new>
#include <optional>

#include "audio/base/colors.h"
#include "audio/base/fpu.h"
#include "audio/base/int_math.h"
#include "audio/base/progress.h"
#include "editor/tools/blur_tool_win.h"
#include "editor/tools/script_run.h"
#include "editor/tools/tool_controls_win.h"
#include "platform/forms/application.h"
#include "platform/forms/string_list.h"
#include "platform/os/message_box.h"
#include "platform/os/wait_cursor.h"

namespace orv {

// The destructor stores the memo's text here and the next constructor puts it back. An empty text
// is not put back, so the next dialog then shows the default script.
std::string ScriptText;
// The script's message routine captures nothing and finds its dialog through this pointer; when it
// is null, the message is dropped.
TMEScriptToolForm* RunningScriptForm = nullptr;

namespace {

constexpr int FormWidth = 692;
constexpr int FormHeight = 508;
constexpr int MainBoxHeight = 450;
constexpr int Margin = 6;
constexpr int PanelTop = 6;
constexpr int PanelHeight = MainBoxHeight - 16;
// Inside a captioned panel: below its caption tab, and from its sides.
constexpr int TabHeight = 17;
constexpr int Inset = 5;

constexpr int ScriptPanelWidth = 540;
constexpr int MemoWidth = ScriptPanelWidth - 2 * Inset;
constexpr int MemoHeight = 300;
// The row below the memo starts at 17 + 300 + 6 = 323. The message pane takes what is left of the
// panel, 434 - 323 - 5 = 106 high, and shares the row with the Compile button.
constexpr int CompileRowTop = TabHeight + MemoHeight + Margin;
constexpr int CompileWidth = 64, CompileHeight = 22;
constexpr int DebugWidth = MemoWidth - CompileWidth - Margin;
constexpr int DebugHeight = PanelHeight - CompileRowTop - Inset;

// The right column starts at 6 + 540 + 6 = 552 and is 692 - 552 - 10 = 130 wide; the 10 is the
// same right margin that the Run button keeps.
constexpr int ColumnLeft = Margin + ScriptPanelWidth + Margin;
constexpr int ColumnWidth = FormWidth - ColumnLeft - 10;
constexpr int RowTop = TabHeight + 8;
constexpr int RowPitch = ToolWheelHeight + ToolLabelHeight + 10;
constexpr int WheelLeft = 14;
constexpr int VarEditLeft = WheelLeft + ToolWheelWidth + 10;
constexpr int VarEditWidth = ColumnWidth - VarEditLeft - 12;
constexpr int VarEditHeight = 18;
constexpr int FrameInset = 2;
constexpr int VarsHeight = RowTop + 3 * RowPitch - 4;

constexpr int EnvWidth = 82, EnvHeight = 59;
constexpr int EnvLeft = ColumnLeft + (ColumnWidth - EnvWidth) / 2;
constexpr int EnvTop = PanelTop + VarsHeight + Margin;
constexpr int FrameLeft = 3, FrameTop = 16;

constexpr int ButtonWidth = 56, ButtonHeight = 28;
constexpr int ButtonGap = 6;
// The buttons are laid out from the right edge inwards: Run at 626, Save at 564, Load at 502.
constexpr int OkLeft = FormWidth - 10 - ButtonWidth;
constexpr int ButtonTop =
    ToolCaptionHeight + MainBoxHeight + (FormHeight - ToolCaptionHeight - MainBoxHeight - ButtonHeight) / 2;
constexpr int SaveLeft = OkLeft - ButtonGap - ButtonWidth;
constexpr int LoadLeft = SaveLeft - ButtonGap - ButtonWidth;

constexpr TColor TextBack = 0x454037;
constexpr TColor ScriptTextColor = 0x02C0B9B0;
constexpr TColor CompiledColor = 0xC6C0B7;
// A `TColor` holds blue, green and red from its high byte to its low one, so this is pure red.
constexpr TColor ErrorColor = 0x0000FF;
constexpr TColor RunningColor = 0x279BF6;
constexpr TColor WheelArc = 0xADA89F;
constexpr TColor WheelPressed = 0x279BF6;
constexpr TColor WheelPressedLow = 0x1132FF;
constexpr char ScriptFont[] = "Courier New";
constexpr int ScriptFontHeight = -13;
constexpr char MessageFont[] = "Tahoma";
constexpr int MessageFontHeight = -11;

constexpr int ScrollRange = 100;
constexpr int ScrollArrows = 23;
constexpr int WheelMoveSpeed = 6400;
constexpr int WheelSlowMotion = 10;
constexpr int FavoritesMax = 16;

constexpr char CompileProblem[] = "There was a problem compiling the script.";
constexpr char RunProblem[] = "There was a problem running the script.";
constexpr char OutOfMemoryText[] = "There was not enough memory to run the script.";
constexpr char SampleKeptText[] = "The sample is as it was before.";
constexpr char MessageCaption[] = "Script|";

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "aWheel", .Tag = 0, .Min = 0, .Max = ScriptWheelMax, .Default = 0, .Hint = "|a value", .Label = "a",
     .MoveSpeed = WheelMoveSpeed, .SlowMotionDiv = WheelSlowMotion},
    {.Name = "bWheel", .Tag = 1, .Min = 0, .Max = ScriptWheelMax, .Default = 0, .Hint = "|b value", .Label = "b",
     .MoveSpeed = WheelMoveSpeed, .SlowMotionDiv = WheelSlowMotion},
    {.Name = "cWheel", .Tag = 2, .Min = 0, .Max = ScriptWheelMax, .Default = 0, .Hint = "|c value", .Label = "c",
     .MoveSpeed = WheelMoveSpeed, .SlowMotionDiv = WheelSlowMotion},
};
// clang-format on
constexpr const char* EditNames[] = {"aEdit", "bEdit", "cEdit"};
// One index ties a variable together: the entries of `VarNames`, `EditNames`, `WheelSpecs`,
// `Vars`, `Wheels_` and `Edits_` must keep the same order, and the tags of wheels and edits are
// that index.
constexpr const char* VarNames[] = {"a", "b", "c"};

std::unique_ptr<TMMap>& ScriptMapHolder() {
  static std::unique_ptr<TMMap> map;
  return map;
}

// The folders of the script dialogs' file dialogs, while the library stays loaded.
TStringList& ScriptFavorites() {
  // Written when a dialog is destroyed and read when the next one is built.
  static TStringList list;
  return list;
}

// Marks the dialog as the one whose script runs.
class TRunningScope {
 public:
  explicit TRunningScope(TMEScriptToolForm& Form) { RunningScriptForm = &Form; }
  // Clears the pointer also when the run ends by an exception, so that no later message goes to a
  // dialog whose script has stopped.
  ~TRunningScope() { RunningScriptForm = nullptr; }
  TRunningScope(const TRunningScope&) = delete;
  TRunningScope& operator=(const TRunningScope&) = delete;
};

}  // namespace

// The map is loaded once and kept in the holder; each dialog hands this same object to its
// envelope frame.
TMMap& ScriptMap() {
  std::unique_ptr<TMMap>& map = ScriptMapHolder();
  // The script's curve starts as the blur's does; no script routine reads it.
  if (!map) map = LoadShippedMap(BlurDefaultMapFile);
  return *map;
}

// While a compile or run is under way: the buttons and closing are ignored (a close or an Enter
// that the compile's message pumping let through is taken back at the end), and message boxes
// belong to the dialog, so that they stay above it and it waits for them.
class TMEScriptToolForm::TBusyScope {
 public:
  // The modal result and the box owner are read in the initialisers, before the body changes the
  // owner, so the destructor puts back what stood before the compile.
  explicit TBusyScope(TMEScriptToolForm& Form)
      : Form_(Form), Result_(Form.ModalResult()), BoxOwner_(MessageBoxOwner()) {
    Form.Busy_ = true;
    SetMessageBoxOwner(Form.Handle());
  }
  // Restoring the modal result here means that a result set inside the scope is lost. That is why
  // `OkBtnClick` sets mrOk only after `CompileScript` has returned and the scope has ended.
  ~TBusyScope() {
    SetMessageBoxOwner(BoxOwner_);
    Form_.SetModalResult(Result_);
    Form_.Busy_ = false;
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TMEScriptToolForm& Form_;
  TModalResult Result_;
  void* BoxOwner_;
};

TMEScriptToolForm::TMEScriptToolForm()
    : TMEBaseModalForm("MEScriptToolForm", "Script", FormWidth, FormHeight),
      Wheels_{&aWheel, &bWheel, &cWheel},
      Edits_{&aEdit, &bEdit, &cEdit} {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, ButtonTop);
  OkBtn.SetCaption("Run");
  OkBtn.SetHint("|Compile and run the script");
  // No system command is tied to the button: `OkBtnClick` decides about closing, and only a
  // successful run sets mrOk.
  OkBtn.SetSysCommand(TSysCommand::scNone);
  OkBtn.OnClick = [this](TObject&) { OkBtnClick(); };
  SetUpToolButton(LoadBtn, *this, "Load...", LoadLeft, ButtonTop, ButtonWidth, ButtonHeight);
  LoadBtn.SetHint("|Load a script");
  LoadBtn.OnClick = [this](TObject&) { LoadBtnClick(); };
  SetUpToolButton(SaveBtn, *this, "Save...", SaveLeft, ButtonTop, ButtonWidth, ButtonHeight);
  SaveBtn.SetHint("|Save the script");
  SaveBtn.OnClick = [this](TObject&) { SaveBtnClick(); };

  SetUpScriptPanel();
  // This has to follow `SetUpScriptPanel`, which sets up the Compile button; the other two are
  // ready above.
  for (TQuickBtn* button : {&LoadBtn, &SaveBtn, &CompileBtn}) button->Loaded();
  SetUpVarsPanel();

  SetUpToolPanel(EnvPanel, MainBox, "Envelope", EnvLeft, EnvTop, EnvWidth, EnvHeight);
  EnvPanel.SetHint("|Click to load an envelope");
  EnvPanel.OnClick = [this](TObject&) {
    if (EnvEditor.OpenMenu) EnvEditor.OpenMenu->Click();
  };
  EnvEditor.SetParent(&EnvPanel);
  EnvEditor.SetBounds(FrameLeft, FrameTop, EnvWidth - 2 * FrameLeft, EnvHeight - FrameTop - FrameLeft);
  EnvEditor.BuildCommandMenus();
  EnvEditor.SetUpInDialog(ScriptMap());

  OpenDialog.SetMaxCount(FavoritesMax);
  OpenDialog.SetOptions(ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing);
  SaveDialog.SetMaxCount(FavoritesMax);
  SaveDialog.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing);
  OpenDialog.SetAssociated(&SaveDialog);
  SaveDialog.SetAssociated(&OpenDialog);
  // The kept folders go to the open dialog alone, and the destructor reads them back from it.
  OpenDialog.SetFavorites(ScriptFavorites());

  // Our own Enter: it makes a new line in the script.
  OnKeyDown = [this](TObject&, WORD& Key, TShiftState) { EditKeyDown(Key); };

  if (!ScriptText.empty()) ScriptEdit.SetText(ScriptText);
  ScriptManager = std::make_unique<TScriptManager>();
  ScriptManager->SetOnProgress([this](TPaxCompiler&) { CompilerProgress(); });
  // 3 is both bits: wheels and edits take their first values from `Vars`.
  UpdateVars(3);
  // The bars are placed from the memo's bounds, so the script panel must have been set up before.
  SyncScrollers(true);
}

// Runs however the dialog was closed, so edits to the script are kept after a cancel too. The
// pointer is cleared only if it names this dialog.
TMEScriptToolForm::~TMEScriptToolForm() {
  ScriptText = ScriptEdit.Text();
  ScriptFavorites().Assign(OpenDialog.Favorites());
  if (RunningScriptForm == this) RunningScriptForm = nullptr;
}

void TMEScriptToolForm::SetUpScriptPanel() {
  SetUpToolPanel(ScriptPanel, MainBox, "Script", Margin, PanelTop, ScriptPanelWidth, PanelHeight);

  ScriptEdit.SetParent(&ScriptPanel);
  ScriptEdit.SetName("ScriptEdit");
  ScriptEdit.SetBounds(Inset, TabHeight, MemoWidth, MemoHeight);
  ScriptEdit.SetBorderStyle(TBorderStyle::bsNone);
  ScriptEdit.SetScrollBars(TScrollStyle::ssBoth);
  ScriptEdit.SetWordWrap(false);
  ScriptEdit.SetWantTabs(true);
  ScriptEdit.SetColor(TextBack);
  ScriptEdit.SetParentFont(false);
  ScriptEdit.Font().SetName(ScriptFont);
  ScriptEdit.Font().SetPitch(TFontPitch::fpFixed);
  ScriptEdit.Font().SetHeight(ScriptFontHeight);
  ScriptEdit.Font().SetStyle(0);
  ScriptEdit.Font().SetColor(ScriptTextColor);
  ScriptEdit.SetText(DefaultScriptText);
  // Keys and a selection dragged with the left button can scroll the memo without touching the
  // drawn bars, so these two handlers copy its position to them.
  ScriptEdit.OnKeyUp = [this](TObject&, WORD&, TShiftState) { SyncScrollers(false); };
  ScriptEdit.OnMouseMove = [this](TObject&, TShiftState Shift, int, int) {
    if (Shift & ssLeft) SyncScrollers(false);
  };

  for (TNumBar* bar : {&HorizontalScroller, &VerticalScroller}) {
    bar->SetParent(&ScriptPanel);
    bar->SetColor(ToolDialogColor);
    // The loop sets up both bars alike; the orientation is the only difference, and the range is a
    // start value that `SyncScrollers` replaces with the memo's own.
    bar->SetOrientation(bar == &VerticalScroller ? trVertical : trHorizontal);
    bar->SetRange(0, ScrollRange);
    bar->LineSize = 1;
    bar->PageSize = 10;
    bar->SetOptions(nbSlideKnob);
    bar->SetArrowsWidth(ScrollArrows);
    bar->OnChange = [this, bar](TObject&) { VerticalScrollerChange(*bar); };
  }

  ScrollCorner.SetParent(&ScriptPanel);
  ScrollCorner.SetBorderStyle(bsNone);
  ScrollCorner.SetColor(ToolDialogColor);

  DebugEdit.SetParent(&ScriptPanel);
  DebugEdit.SetName("DebugEdit");
  DebugEdit.SetBounds(Inset, CompileRowTop, DebugWidth, DebugHeight);
  DebugEdit.SetBorderStyle(TBorderStyle::bsNone);
  DebugEdit.SetReadOnly(true);
  DebugEdit.SetColor(TextBack);
  DebugEdit.SetParentFont(false);
  DebugEdit.Font().SetName(MessageFont);
  DebugEdit.Font().SetHeight(MessageFontHeight);
  DebugEdit.Font().SetStyle(0);
  DebugEdit.Font().SetColor(CompiledColor);

  SetUpToolButton(CompileBtn, ScriptPanel, "Compile", Inset + MemoWidth - CompileWidth, CompileRowTop,
                  CompileWidth, CompileHeight);
  CompileBtn.SetHint("|Check the script without running it");
  CompileBtn.OnClick = [this](TObject&) { CompileBtnClick(); };
}

// Builds one row for each variable: the wheel with its label on the left, the edit in its frame on
// the right, centred on the wheel's height.
void TMEScriptToolForm::SetUpVarsPanel() {
  SetUpToolPanel(VarsPanel, MainBox, "Variables", ColumnLeft, PanelTop, ColumnWidth, VarsHeight);
  for (std::size_t i = 0; i < Wheels_.size(); ++i) {
    const int top = RowTop + static_cast<int>(i) * RowPitch;
    TCircleWheel& wheel = *Wheels_[i];
    SetUpToolWheel(wheel, WheelLabels[i], VarsPanel, WheelSpecs[i], WheelLeft, top);
    wheel.CircleColor = WheelArc;
    wheel.CirclePressedColor = WheelPressed;
    wheel.FXWhen = FX_OnOver;
    // Each lambda keeps a reference to its own control. The wheels and edits are members of the
    // dialog, so the references hold after the loop has ended.
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
    wheel.OnAdjustCircle = [this, &wheel](TObject&, TColor&, TColor& Pressed, float&, float&) {
      aWheelAdjustCircle(wheel, Pressed);
    };

    TEdit& edit = *Edits_[i];
    edit.SetParent(&VarsPanel);
    edit.SetName(EditNames[i]);
    // `aEditChange` finds the variable by this tag; the wheels get theirs from `WheelSpecs`.
    edit.SetTag(static_cast<NativeInt>(i));
    edit.SetBorderStyle(TBorderStyle::bsNone);
    edit.SetDoubleBuffered(true);
    edit.SetColor(TextBack);
    edit.SetParentFont(false);
    edit.Font().SetName(MessageFont);
    edit.Font().SetHeight(MessageFontHeight);
    edit.Font().SetStyle(0);
    edit.Font().SetColor(CompiledColor);
    edit.SetAutoSize(false);
    const int editTop = top + (ToolWheelHeight - VarEditHeight) / 2;
    EditFrames_[i].SetParent(&VarsPanel);
    EditFrames_[i].SetBorderStyle(bsSingle);
    EditFrames_[i].SetBounds(VarEditLeft, editTop, VarEditWidth, VarEditHeight);
    // The borderless edit lies 2 pixels inside its frame on each side, so a frame 18 high leaves
    // 14 for the text.
    edit.SetBounds(VarEditLeft + FrameInset, editTop + FrameInset, VarEditWidth - 2 * FrameInset,
                   VarEditHeight - 2 * FrameInset);
    edit.SetHint(std::string(WheelSpecs[i].Hint));
    edit.OnChange = [this, &edit](TObject&) { aEditChange(edit); };
  }
}

// `Editor` must be set by now, as it is used without a test. `RunScript` refuses to run while
// `EditorSample` is null, so a run depends on this step.
void TMEScriptToolForm::Prepare() {
  EditorSample = Editor->GetSample();
  EnvEditor.ForwardHintsTo(*Editor);
}

// Returning with Key unchanged leaves Enter to the memo. Other keys, and Enter while another
// control has the focus, get the form's usual handling.
void TMEScriptToolForm::EditKeyDown(WORD& Key) {
  if (Key == VK_RETURN && ScriptEdit.Focused()) return;
  FormKeyDown(Key);
}

// When the compile or the run fails, the dialog stays open with the script still in the memo,
// ready to be corrected.
void TMEScriptToolForm::OkBtnClick() {
  if (Busy_) return;
  if (CompileScript(true)) SetModalResult(mrOk);
}

// Called by the compiler while it works. The messages handled here may include clicks, Enter or a
// close, which is why the compile holds a `TBusyScope` throughout.
void TMEScriptToolForm::CompilerProgress() { Application().ProcessMessages(); }

// The pane has one font colour, so lines already shown change with it: "Compiled ok" turns to the
// running colour when the run begins.
void TMEScriptToolForm::SetDebugColor(TColor Color) {
  DebugEdit.Font().SetColor(Color);
  DebugEdit.Invalidate();
}

// Declares to the compiler what `BindToolNames` later gives an address. Each handle is stored
// under its name, and the binding looks up that same name, so a name added here needs its
// counterpart there.
void TMEScriptToolForm::RegisterToolNames() {
  TPaxCompiler& c = ScriptManager->Compiler();
  struct TRoutine {
    const char* Name;
    std::initializer_list<int> Params;
  };
  // The parameter types must match the bound routines in number and order: `ProgressMsg` takes a
  // text, the position and the total.
  const TRoutine routines[] = {
      {"ShowMessage", {PaxTypeString}},
      {"ProgressMsg", {PaxTypeString, PaxTypeInteger, PaxTypeInteger}},
      {"RunningMsg", {PaxTypeString}},
  };
  for (const TRoutine& r : routines) {
    const int h = c.RegisterRoutine(0, r.Name, PaxTypeVoid, PaxCallRegister);
    for (const int type : r.Params) c.RegisterParameter(h, type, {}, false);
    ScriptManager->AddName(r.Name, h);
  }
  // The types registered here must fit the host variables whose addresses are bound under the same
  // names.
  for (const char* name : VarNames) ScriptManager->AddName(name, c.RegisterVariable(0, name, PaxTypeDouble));
  ScriptManager->AddName("EditorSample", c.RegisterVariable(0, "EditorSample", PaxTypePointer));
}

// Needs a compiled program, as the offsets are looked up by the names registered for that compile.
// `RunScript` calls it before each run.
void TMEScriptToolForm::BindToolNames() {
  TScriptManager& m = *ScriptManager;
  TPaxProgram& p = m.Program();
  p.SetAddress(m.OffsetOf("ShowMessage"), TPaxHostRoutine([](const std::string& Text) {
                 // The text is the script's: a bar in it is no caption.
                 MsgBox(MessageCaption + Text, MB_OK | MB_ICONINFORMATION);
               }));
  p.SetAddress(m.OffsetOf("ProgressMsg"),
               TPaxHostRoutine([](const std::string& Caption, int Position, int Total) {
                 ProgressMsg(nullptr, Caption, Position, Total);
               }));
  p.SetAddress(m.OffsetOf("RunningMsg"), TPaxHostRoutine([](const std::string& Text) {
                 if (RunningScriptForm) RunningScriptForm->AddDebugLine(Text);
               }));
  // Bound by address, not by value: the script reads what a wheel or an edit last wrote to `Vars`.
  for (std::size_t i = 0; i < Vars.size(); ++i)
    p.SetAddress(m.OffsetOf(VarNames[i]), TPaxHostVariable(&Vars[i]));
  p.SetAddress(m.OffsetOf("EditorSample"), TPaxHostVariable(&ScriptSample_));
}

// Every call registers all names again between `BeginCompile` and `Compile`. Without Run the
// result tells whether the script compiled; with Run it is the result of `RunScript`. A call while
// another is under way returns false and changes nothing.
bool TMEScriptToolForm::CompileScript(bool Run) {
  if (Busy_) return false;
  const TBusyScope busy(*this);
  const StandardFPUScope fpu;
  bool result = false;
  try {
    ScriptManager->BeginCompile();
    RegisterBuiltinFunctions(*ScriptManager);
    RegisterWavFunctions(*ScriptManager);
    RegisterToolNames();
    bool ok = ScriptManager->Compile(ScriptEdit.Text());
    // Cleared only after the compiler has returned, so the earlier messages stay readable until
    // there is a new result.
    DebugEdit.Clear();
    if (ok) {
      SetDebugColor(CompiledColor);
      DebugEdit.AddLine("Compiled ok");
    } else {
      SetDebugColor(ErrorColor);
      const TPaxCompiler& c = ScriptManager->Compiler();
      for (int i = 0; i < c.ErrorCount(); ++i) {
        std::string line = c.ErrorMessage(i) + " at line " + std::to_string(c.ErrorLine(i) + 1) + ": ";
        DebugEdit.AddLine(line + c.ErrorLineText(i));
      }
    }
    if (ok && Run) ok = RunScript(true, true);
    result = ok;
  } catch (...) {
    // `result` is still false here, so after an exception the dialog stays open.
    DebugMsg(CompileProblem);
  }
  return result;
}

// Renders the envelopes, copies the sample, binds and runs the compiled script, saves an undo step
// and commits the copy, in this order. It returns false without a sample, when the rendering is
// refused, when the script ends with an error or when the undo step is refused.
bool TMEScriptToolForm::RunScript(bool Execute, bool SaveUndo) {
  if (!Editor || !EditorSample || !Execute) return false;
  // The script works on what is heard: the envelopes over the audio are rendered first, in a step of
  // their own. Its own step waits for a result, so that a script that fails leaves none behind.
  if (SaveUndo) {
    // Recording is stopped first, so that it does not go on while the envelopes are rendered and
    // the copy is taken.
    Editor->DoDispatch(MEDispatch_StopRecording, 0, 0);
    if (!Editor->MixdownVolMaps()) return false;
  }
  bool ok = false;
  // Filled inside the block below and shown after it, when the wait cursor is gone.
  std::string failure;
  {
    const WaitCursor wait;
    SetDebugColor(RunningColor);
    DebugEdit.AddLine("Running...");
    try {
      // The script works on a copy, so that one that fails half-way leaves the sample alone, and the
      // host plays on meanwhile.
      TScriptWorkSample work(*EditorSample);
      // `BindToolNames` binds the address of `ScriptSample_`, so the script's `EditorSample` is
      // the copy, although the dialog's own member of that name is the real sample.
      ScriptSample_ = TPaxPointer::To(&work.Sample());
      const StandardFPUScope fpu;
      BindBuiltinFunctions(*ScriptManager);
      BindWavFunctions(*ScriptManager);
      BindToolNames();
      {
        const TRunningScope running(*this);
        ok = ScriptManager->Run();
      }
      // The copy ends with the try block, so the pointer to it is dropped as soon as the script
      // has stopped using it.
      ScriptSample_ = {};
      // The undo step is saved after the run but before the commit, while the sample still holds
      // its old audio; after the commit it would record the script's result instead.
      if (!ok) {
        failure = ScriptManager->ErrorText;
      } else if (SaveUndo && !Editor->SaveAudioUndo(std::string(UndoName()), 0)) {
        ok = false;  // a refused step keeps the sample as it was; the editor has said why
      } else {
        // Opened for the commit alone: the run, which may take long, stays outside the update.
        const TUpdateScope update(*Editor, true, MEUpdate_All, true);
        work.CommitTo(*EditorSample);
        Editor->SampleChanged();
      }
    } catch (const std::bad_alloc&) {
      failure = OutOfMemoryText;
    } catch (...) {
      DebugMsg(RunProblem);
    }
    // Repeated for the exceptions that skip the reset inside the block, since the copy is gone by
    // then in that case too.
    ScriptSample_ = {};
    Editor->DoShowHint("");
  }
  // Still empty after a refused undo step, so the pane then adds nothing to what the editor has
  // told the user.
  if (!failure.empty()) {
    SetDebugColor(ErrorColor);
    DebugEdit.AddLine("Error while running:");
    DebugEdit.AddLine(failure);
    DebugEdit.AddLine(SampleKeptText);
  }
  return ok;
}

// What is a set of bits: 1 refreshes the wheels, 2 the edits. Each handler refreshes only the
// other kind of control, so that "0.5" does not turn into "0.500" while it is being typed.
void TMEScriptToolForm::UpdateVars(int What) {
  for (std::size_t i = 0; i < Vars.size(); ++i) {
    // The wheel stops at its ends but the variable does not: after typing 2.5 the wheel stands at
    // its maximum and the script still gets 2.5.
    if (What & 1) Wheels_[i]->ChangeValue(ScriptWheelValue(Vars[i], Wheels_[i]->Max), false);
    if (What & 2) Edits_[i]->SetText(ScriptVarText(Vars[i]));
  }
}

void TMEScriptToolForm::aEditChange(TEdit& Edit) {
  const auto tag = static_cast<std::size_t>(Edit.Tag());
  // A negative tag becomes a huge number as `size_t`, so this one test refuses it as well.
  if (tag >= Vars.size()) return;
  const std::optional<double> value = ScriptVarFromText(Edit.Text());
  // A text that does not parse sets the variable to 0 at once, so a run started now uses 0 and not
  // the last valid number.
  Vars[tag] = value.value_or(0);
  // A text that is no number stays for the user to mend, in red, and the hint bar says what counts.
  Edit.Font().SetColor(value ? CompiledColor : ErrorColor);
  Edit.Invalidate();
  if (!value && Editor)
    Editor->DoShowHint(std::string(VarNames[tag]) + " is 0: \"" + Edit.Text() + "\" is not a number");
  UpdateVars(1);
}

// Wheel position 25000 of 100000 sets the variable to 0.25, the edit to "0.250" and the hint to
// "25%". All three edits are rewritten, so a text that is no number in another edit is replaced by
// "0.000".
void TMEScriptToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  std::string text;
  const auto tag = static_cast<std::size_t>(Wheel.Tag());
  if (tag < Vars.size()) {
    text = ScriptWheelHint(Wheel.Value());
    Vars[tag] = static_cast<double>(Wheel.Value()) / Wheel.Max;
    UpdateVars(2);
  }
  if (Editor) Editor->DoShowHint(text);
}

// The blend weight runs from 0 to 256: a wheel at 50000 of 100000 gives 128, an even mix. Max must
// differ from Min, as their difference is the divisor.
void TMEScriptToolForm::aWheelAdjustCircle(TCircleWheel& Wheel, TColor& PressedColor) {
  // While held, the arc runs from red at the minimum to the accent at the maximum.
  PressedColor = BlendColors(WheelPressed, WheelPressedLow,
                             IntMulDiv(Wheel.Value() - Wheel.Min, 256, Wheel.Max - Wheel.Min));
}

// Copies range and position from the memo's own scroll bars to the drawn ones. With Place it first
// lays the drawn bars over the memo's right and bottom edges, which is needed once, when the
// dialog is built.
void TMEScriptToolForm::SyncScrollers(bool Place) {
  if (Place) {
    // The thickness is set first, because the bounds below are worked out from the bars' current
    // height and width.
    HorizontalScroller.SetHeight(GetSystemMetrics(SM_CXHSCROLL) + 1);
    VerticalScroller.SetWidth(GetSystemMetrics(SM_CXVSCROLL) + 1);
    const TMemo& m = ScriptEdit;
    HorizontalScroller.SetBounds(m.Left() - 1, m.Top() + m.Height() - HorizontalScroller.Height() + 1,
                                 m.Width() - VerticalScroller.Width() + 2, HorizontalScroller.Height());
    VerticalScroller.SetBounds(m.Left() + m.Width() - VerticalScroller.Width() + 1, m.Top() - 1,
                               VerticalScroller.Width(), m.Height() - HorizontalScroller.Height() + 2);
    // Fills the square where the two bars meet, which neither of them covers.
    ScrollCorner.SetBounds(VerticalScroller.Left(), HorizontalScroller.Top(), VerticalScroller.Width(),
                           HorizontalScroller.Height());
    // Above the memo, whose own bars they hide.
    for (TWinControl* c :
         std::initializer_list<TWinControl*>{&HorizontalScroller, &VerticalScroller, &ScrollCorner})
      SetWindowPos(c->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (const auto& [bar, kind] :
       {std::pair{&HorizontalScroller, SB_HORZ}, std::pair{&VerticalScroller, SB_VERT}}) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_TRACKPOS;
    // Without scroll information for this direction the drawn bar keeps its last values.
    if (!GetScrollInfo(ScriptEdit.Handle(), kind, &info)) continue;
    // Values are written only where they differ, so a bar that already agrees with the memo has no
    // reason to report a change and send a scroll message back.
    if (bar->Min() != info.nMin) bar->SetMin(info.nMin);
    if (bar->Max() != info.nMax) bar->SetMax(info.nMax);
    if (bar->Position() != info.nPos) bar->SetPosition(info.nPos);
  }
}

// Serves both bars despite its name, and picks the message by comparing addresses. The memo then
// scrolls as if the thumb of its own hidden bar had been dropped at that position.
void TMEScriptToolForm::VerticalScrollerChange(TNumBar& Bar) {
  const UINT message = &Bar == &HorizontalScroller ? WM_HSCROLL : WM_VSCROLL;
  SendMessageW(ScriptEdit.Handle(), message, MAKEWPARAM(SB_THUMBPOSITION, Bar.Position()), 0);
}

void TMEScriptToolForm::LoadBtnClick() {
  if (Busy_ || !OpenDialog.Execute()) return;
  // A file that cannot be read raises before `SetLines` is called, so the memo keeps its script.
  ScriptEdit.SetLines(LoadScriptFile(OpenDialog.FileName()));
  // New text changes the scroll range without any key or mouse event in the memo, so the bars are
  // brought up to date here.
  SyncScrollers(false);
}

void TMEScriptToolForm::SaveBtnClick() {
  if (Busy_ || !SaveDialog.Execute()) return;
  // Writes the memo's lines as they stand, whether or not they compile; a failure is raised to the
  // caller.
  SaveScriptFile(SaveDialog.FileName(), ScriptEdit.Lines());
}

}  // namespace orv
