/*
 * Builds the frame that the tool dialogs share and runs their common steps, leaving the tool
 * itself to virtual methods. A dialog is constructed, attached with `SetEditor`, shown modally,
 * applied with `Process` and closed with `FormDestroy`, in that order. `Process` needs the editor
 * that `SetEditor` stored, and both settings steps go through the same routine with a flag for the
 * direction. Painting draws only the frame; the caption bar, main box and buttons are controls of
 * their own.
 */
#include "editor/tools/tool_form_win.h"

#include <new>

#include "audio/base/colors.h"
#include "editor/frame/editor_settings.h"
#include "editor/tools/tool_controls_win.h"
#include "platform/forms/application.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"
#include "platform/os/wait_cursor.h"
#include "ui/base/frame_painters.h"
#include "ui/controls/control_values.h"
#include "ui/graphics/dibmp.h"

namespace orv {
namespace {

constexpr char FormFont[] = "MS Sans Serif";
constexpr char CaptionFont[] = "Arial";
constexpr int FontHeight = -11;
// The same value as ToolDialogColor, so that the bar blends into the form; change the two
// together. The bar keeps it when inactive, and only the caption's text dims.
constexpr TColor CaptionColor = 0x6D685F;
constexpr TColor CaptionTextActive = 0xD9D5CE;
constexpr TColor CaptionTextInactive = 0xA09B92;
constexpr int BarTextLeft = 2;
constexpr int CaptionRightGap = 16;
constexpr int CloseWidth = 12;
constexpr int OkWidth = 56;
constexpr int OkHeight = 28;
constexpr TColor OuterFrame = 0x3D382F;
constexpr int BevelFactor = 86;
constexpr TRect FormBorder{4, 2, 4, 4};
constexpr std::uint8_t EscapeKey = 27;
constexpr int GlyphFrames = 2;
constexpr char OutOfMemoryText[] =
    "Out of memory|There was not enough memory to finish. The sample is as it was before.";

// A resource that cannot be loaded leaves the button without a glyph, and the dialog still opens.
void LoadGlyph(TCustomQuickBtn& Button, const char* Name) {
  TDIBmp strip;
  if (!strip.LoadFromResourceName(Name)) return;
  Button.SetGlyph(&strip);
  Button.SetNumGlyphs(GlyphFrames);
}

TRect Shrunk(const TRect& R) { return TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}; }

}  // namespace

TMEBaseModalForm::TMEBaseModalForm(std::string_view FormName, std::string_view Caption_, int ClientWidth_,
                                   int ClientHeight_)
    : NewCaption(*this), CloseBtn(*this), OkBtn(*this) {
  SetName(std::string(FormName));
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBorderIcons(0);
  SetColor(ToolDialogColor);
  SetFormStyle(fsStayOnTop);
  SetPosition(poOwnerFormCenter);
  Font().SetName(FormFont);
  Font().SetHeight(FontHeight);
  SetClientSize(ClientWidth_, ClientHeight_);
  SetCaption(Caption_);
  OnPaint = [this](TObject&) { FormPaint(); };
  // Marking the request as handled keeps a right click from opening a default menu.
  OnContextPopup = [](TObject&, TPoint, bool& Handled) { Handled = true; };
  // The form sees keys before the focused control does, so Enter accepts the dialog even while an
  // edit field has the focus.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject&, WORD& Key, TShiftState) { FormKeyDown(Key); };

  NewCaption.SetParent(this);
  NewCaption.SetAlign(alTop);
  NewCaption.SetHeight(ToolCaptionHeight);
  NewCaption.SetActiveColor(CaptionColor);
  NewCaption.SetInactiveColor(CaptionColor);
  NewCaption.SetTextActiveColor(CaptionTextActive);
  NewCaption.SetTextInactiveColor(CaptionTextInactive);
  NewCaption.Style = CS_Normal;
  NewCaption.SetParentFont(false);
  NewCaption.Font().SetName(CaptionFont);
  NewCaption.Font().SetHeight(FontHeight);
  NewCaption.Font().SetStyle(fsBold);
  NewCaption.SetTextLeft(BarTextLeft);
  NewCaption.TextRightGap = CaptionRightGap;

  CloseBtn.SetParent(&NewCaption);
  CloseBtn.SetAlign(alRight);
  CloseBtn.SetWidth(CloseWidth);
  CloseBtn.SetCursor(crHandPoint);
  CloseBtn.SetHint("|Close");
  CloseBtn.SetParentColor(true);
  CloseBtn.SetOptions(tbHasDownGlyph | tbAutoSize);
  CloseBtn.SetStyle(FS_Transparent);
  CloseBtn.SetSpacing(1);
  // Escape works the close button, so it leaves the dialog the same way as a click on it.
  CloseBtn.AccelKey = EscapeKey;
  LoadGlyph(CloseBtn, "CLOSEGLYPH");
  CloseBtn.SetSysCommand(TSysCommand::scClose);

  MainBox.SetParent(this);
  MainBox.SetAlign(alTop);
  MainBox.SetBorderStyle(bsDouble);
  MainBox.SetStyle(psSunken);
  MainBox.SetColor(ToolMainBoxColor);

  // Only the size is final here; the button sits at the top left until the tool calls
  // `PlaceOkButton`.
  SetUpToolButton(OkBtn, *this, "Accept", 0, 0, OkWidth, OkHeight);
  OkBtn.SetSysCommand(TSysCommand::scModalOk);

  for (TControl* control : {static_cast<TControl*>(&NewCaption), static_cast<TControl*>(&CloseBtn),
                            static_cast<TControl*>(&MainBox), static_cast<TControl*>(&OkBtn)})
    control->Loaded();
  // As the form resource leaves it: the client size is the only one, the caption on the bar.
  FixClientSize();
  NewCaption.SetCaption(Caption_);
  SetBorder(FormBorder);
  // Repeated because the border was set after the first call.
  FixClientSize();
}

TMEBaseModalForm::~TMEBaseModalForm() = default;

void TMEBaseModalForm::PlaceOkButton(int X, int Y) { OkBtn.SetBounds(X, Y, OkWidth, OkHeight); }

void TMEBaseModalForm::PlaceMainBox(int Height) {
  MainBox.SetBounds(0, ToolCaptionHeight, ClientWidth(), Height);
}

// The tool's virtual methods are called here and not in the constructor, where a derived class
// does not exist yet and its overrides would not be reached. `Prepare` comes before the restore,
// so stored settings win over values it puts into the same controls; anything derived from the
// restored values belongs in `SettingsRestored`.
void TMEBaseModalForm::SetEditor(TMEnvEditor& Editor_) {
  Editor = &Editor_;
  Prepare();
  SaveRestoreSettings(false);
  SettingsRestored();
}

void TMEBaseModalForm::FormDestroy() { SaveRestoreSettings(true); }

void TMEBaseModalForm::SaveRestoreSettings(bool Save) {
  if (PlugRegKey().empty()) return;
  try {
    // Opened inside the try block, so that a key that cannot be opened is ignored just like a
    // failed read or write.
    TRegIniFile reg(PlugRegKey());
    SaveRestoreSettings(reg, Save);
  } catch (...) {
    // Settings are a convenience: a registry that refuses them changes nothing else.
  }
}

void TMEBaseModalForm::SaveRestoreSettings(TRegIniFile& Reg, bool Save) {
  const std::span<TControl* const> controls = SettingsControls();
  if (!controls.empty()) SaveRestoreControls(controls, Reg, SettingsSection(), Save);
}

// With both flags false, as after a cancelled dialog, this changes nothing. The undo step is saved
// before the sample is touched, and when it is refused the work is not done, so no edit goes ahead
// without its requested undo.
void TMEBaseModalForm::Process(bool Apply, bool SaveUndo) {
  if (!Editor) return;
  if (SaveUndo && !Editor->SaveAudioUndo(std::string(UndoName()), 0)) return;
  TWAVSample* sample = Editor->GetSample();
  if (!Apply || !sample || !HasWork(*sample)) return;
  bool failed = false;
  {
    const TUpdateScope update(*Editor, true, MEUpdate_All, true);
    const WaitCursor wait;
    try {
      int first = 0, last = 0;
      Editor->GetSelection(first, last);
      // When memory runs out in here, `SampleChanged` is skipped, so the tool must not have
      // altered the sample by the time it throws. Working through `EditOnCopy` meets this, since
      // the copy is adopted only at the end.
      ProcessRange(*sample, first, last);
      Editor->SampleChanged();
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    // Reached after success and after running out of memory alike, so no progress text stays in
    // the hint bar.
    Editor->DoShowHint("");
  }
  // Told after the lock and the hourglass are released, so that the host plays on meanwhile.
  if (failed) Editor->ReportToolFailure(OutOfMemoryText);
}

void TMEBaseModalForm::FormPaint() {
  TCanvas& canvas = Canvas();
  // Starts below the caption bar; each further ring is drawn one pixel inside the one before, with
  // the bevel innermost.
  TRect r{0, NewCaption.Height(), ClientWidth() + 1, ClientHeight() + 1};
  canvas.Brush().SetColor(OuterFrame);
  canvas.FrameRect(r);
  r = Shrunk(r);
  canvas.Brush().SetColor(clBlack);
  canvas.FrameRect(r);
  r = Shrunk(r);
  TColor dark = 0, light = 0;
  GetColorShades(Color(), dark, light, BevelFactor);
  DrawBevel(canvas, r, light, dark);
}

void TMEBaseModalForm::FormKeyDown(WORD& Key) {
  if (Key != VK_RETURN) return;
  SetModalResult(mrOk);
  // Clearing the key marks it as used, so the focused control does not act on it too.
  Key = 0;
}

}  // namespace orv
