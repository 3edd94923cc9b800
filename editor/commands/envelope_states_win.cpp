// The commands on the edited envelope as a whole: state files with the favourites dialogs, the
// process-wide state clipboard, flipping, smoothing and rebuilding it from a WAV file's loudness.
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "audio/formats/wav_reader.h"
#include "editor/commands/menu_table.h"
#include "editor/frame/data_folder.h"
#include "editor/frame/editor_settings.h"
#include "platform/forms/win_text.h"
#include "platform/os/folder_listing.h"
#include "ui/dialogs/fav_dialogs.h"

namespace orv {
namespace {

constexpr char StateFilter[] = "Envelope state file (*.fnv)|*.fnv";
constexpr char WaveFilter[] = "Microsoft wave file (*.wav)|*.wav";
constexpr char FavoritesKey[] = "\\Favorite dirs";
constexpr char SaveFailed[] = "Failed saving.";
constexpr char LoadFailed[] = "Error while loading the file.";
// The time length of an envelope without a fixed range: only those can be smoothed or analysed.
constexpr double UnboundedTimeLength = 2147483647.0;
// The common dialog's query of the full path of the file that its name box names (CDM_GETFILEPATH).
constexpr UINT GetFilePathMessage = WM_USER + 101;
// Where the undo items go in this menu: after the first line.
constexpr int UndoItemsIndex = 3;

// The dialog's favourites live beside the plug-in's settings, while it has a key.
void LoadFavorites(TFavOpenDialog& Dialog) {
  if (!PlugRegKey().empty()) Dialog.LoadFavorites(HKEY_CURRENT_USER, PlugRegKey() + FavoritesKey);
}
void SaveFavorites(TFavOpenDialog& Dialog) {
  if (!PlugRegKey().empty()) Dialog.SaveFavorites(HKEY_CURRENT_USER, PlugRegKey() + FavoritesKey);
}

// The file the dialog has selected now, as the dialog itself would open it.
std::string SelectedFile(const TOpenDialog& Dialog) {
  HWND window = Dialog.Handle();
  if (!window) return {};
  std::wstring path(MAX_PATH * 4, L'\0');
  const LRESULT length = SendMessageW(window, GetFilePathMessage, static_cast<WPARAM>(path.size()),
                                      reinterpret_cast<LPARAM>(path.data()));
  if (length <= 0) return {};
  path.resize(wcsnlen(path.c_str(), path.size()));
  return Narrow(path);
}

bool HasStateExtension(const std::string& FileName) {
  std::string ext = FileNameExt(FileName);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".FNV";
}

// The kind that the stream of a copied state starts with; -1 when the clipboard holds none.
int ClipboardKind() {
  const auto bytes = EnvStateClipboard().Bytes();
  if (bytes.size() < sizeof(std::int32_t)) return -1;
  std::int32_t kind = 0;
  std::memcpy(&kind, bytes.data(), sizeof(kind));  // stored little-endian, as the machine is
  return kind;
}

// Ends a change of the edited envelope's state. Over a sample the envelope is one of the sample's
// maps, and the sample stays bound as it is: binding it again would reset the view and the selection.
void EndStateChange(TMEnvEditor& Editor, TUpdateScope& Update) {
  if (Editor.GetSample())
    Update.End(MEUpdate_All, true);
  else
    Editor.StateChanged(Update);
}

}  // namespace

void TMEnvEditor::BuildEnvOptionsMenu() {
  static constexpr TMenuRow Rows[] = {
      {.Item = &TMEnvEditor::OpenMenu,
       .Caption = "&Open state file...",
       .Click = &TMEnvEditor::OpenMenuClick},
      {.Item = &TMEnvEditor::SaveMenu,
       .Caption = "&Save state file...",
       .Click = &TMEnvEditor::SaveMenuClick},
      {.Caption = "-"},
      {.Caption = "-"},
      {.Item = &TMEnvEditor::CopyMenu, .Caption = "&Copy state", .Click = &TMEnvEditor::CopyMenuClick},
      {.Item = &TMEnvEditor::PasteMenu, .Caption = "&Paste state", .Click = &TMEnvEditor::PasteMenuClick},
      {.Caption = "-"},
      {.Item = &TMEnvEditor::FlipMenu, .Caption = "&Flip vertically", .Click = &TMEnvEditor::FlipMenuClick},
      {.Item = &TMEnvEditor::SmoothUpMenu,
       .Caption = "S&mooth up abrupt changes",
       .Click = &TMEnvEditor::SmoothUpMenuClick},
      {.Item = &TMEnvEditor::AnalyzeMenu,
       .Caption = "&Analyze audio file...",
       .Click = &TMEnvEditor::AnalyzeMenuClick},
      {.Item = &TMEnvEditor::N13, .Caption = "-"},
  };
  AddMenuRows(*this, EnvOptionsMenu.Items(), Rows);
  EnvOptionsMenu.OnPopup = [this](TObject&) { EnvOptionsMenuPopup(); };
}

void TMEnvEditor::EnvOptionsMenuPopup() {
  if (PasteMenu) PasteMenu->SetEnabled(Envelope && ClipboardKind() == Envelope->Kind());
  const bool unbounded = TimeLength == UnboundedTimeLength;
  if (SmoothUpMenu) SmoothUpMenu->SetVisible(unbounded);
  if (AnalyzeMenu) AnalyzeMenu->SetVisible(unbounded);
  // This menu stands for the sample menu where there is no sample: its undo items and the gradient
  // switch come over, without the shortcuts that belong to the sample menu.
  TMenuItem& root = EnvOptionsMenu.Items();
  for (TQuickMenuItem* item : {UndoHistMenu, UndoMenu, UndoBackMenu})
    if (item) MoveMenuItem(*item, root, UndoItemsIndex);
  if (ViewGradientMenu && N13) MoveMenuItem(*ViewGradientMenu, root, N13->MenuIndex() + 1);
  for (TQuickMenuItem* item : {UndoMenu, UndoBackMenu, ViewGradientMenu})
    if (item) item->SetShortCut(0);
  UpdateUndoMenu();
}

void TMEnvEditor::OpenMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LoadSaveStateFile(false);
}

void TMEnvEditor::SaveMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LoadSaveStateFile(true);
}

void TMEnvEditor::LoadSaveStateFile(bool Save) {
  if (!Envelope) return;
  // What the envelope was before the dialog began showing the selected files.
  TMemoryStream backup;
  if (!Save) {
    Envelope->SaveRestore(backup, true);
    if (!SaveStateUndo("load state", 0)) return;
  }
  const std::unique_ptr<TFavOpenDialog> dialog =
      Save ? std::make_unique<TFavSaveDialog>() : std::make_unique<TFavOpenDialog>();
  dialog->SetOptions(Save ? ofOverwritePrompt | ofHideReadOnly | ofEnableSizing
                          : ofFileMustExist | ofEnableSizing);
  if (!Save)
    dialog->OnSelectionChange = [this](TObject& Sender) {
      PreviewStateFile(static_cast<TFavOpenDialog&>(Sender));
    };
  dialog->SetDefaultExt(".fnv");
  dialog->SetFilter(StateFilter);
  std::string& folder = FileFolder(Kind);
  dialog->SetInitialDir(folder);
  LoadFavorites(*dialog);

  const bool confirmed = dialog->Execute();
  bool failed = false;
  if (confirmed && Save) {
    failed = Envelope->SaveRestoreFile(dialog->FileName(), true) != TFnvResult::Ok;
  } else if (!Save) {
    // Back to the state before the previews; then the chosen file, typed or picked, which leaves that
    // state when it cannot be read.
    TUpdateScope update(*this, true);
    backup.SetPosition(0);
    Envelope->SaveRestore(backup, false);
    if (confirmed) failed = Envelope->SaveRestoreFile(dialog->FileName(), false) != TFnvResult::Ok;
    EndStateChange(*this, update);
  }
  if (confirmed) folder = FolderOfFile(dialog->FileName());
  SaveFavorites(*dialog);
  // Told only after the owner's update has closed.
  if (failed) ShowError(Save ? SaveFailed : LoadFailed);
}

void TMEnvEditor::PreviewStateFile(TFavOpenDialog& Dialog) {
  if (!Envelope) return;
  const std::string file = SelectedFile(Dialog);
  if (file.empty() || !HasStateExtension(file) || !FileExists(file)) return;
  TUpdateScope update(*this, true);
  Envelope->SaveRestoreFile(file, false);
  EndStateChange(*this, update);
}

void TMEnvEditor::CopyMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!Envelope) return;
  TMemoryStream& clipboard = EnvStateClipboard();
  clipboard.SetPosition(0);
  Envelope->SaveRestore(clipboard, true);
}

void TMEnvEditor::PasteMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!Envelope) return;
  if (!SaveStateUndo("paste state", 0)) return;
  TUpdateScope update(*this, true);
  TMemoryStream& clipboard = EnvStateClipboard();
  clipboard.SetPosition(0);
  Envelope->SaveRestore(clipboard, false);
  EndStateChange(*this, update);
}

void TMEnvEditor::FlipMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!SaveStateUndo("flip vertically", 0) || !Envelope) return;
  TUpdateScope update(*this, true);
  Envelope->Flip();
  EndStateChange(*this, update);
}

void TMEnvEditor::SmoothUpMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!SaveStateUndo("smooth up abrupt changes", 0) || !Envelope) return;
  TUpdateScope update(*this, true);
  Envelope->SmoothUp();
  EndStateChange(*this, update);
}

void TMEnvEditor::AnalyzeMenuClick(TMenuItem& Sender) {
  (void)Sender;
  AnalyzeAudioFile();
}

void TMEnvEditor::AnalyzeAudioFile() {
  if (!Envelope) return;
  TFavOpenDialog dialog;
  dialog.SetOptions(ofFileMustExist | ofEnableSizing);
  dialog.SetDefaultExt(".wav");
  dialog.SetFilter(WaveFilter);
  LoadFavorites(dialog);
  bool failed = false;
  if (dialog.Execute() && SaveStateUndo("analyze audio file", 0)) {
    TUpdateScope update(*this, true);
    failed = !AnalyzeFile(dialog.FileName());
    EndStateChange(*this, update);
  }
  SaveFavorites(dialog);
  if (failed) ShowError(LoadFailed);
}

bool TMEnvEditor::AnalyzeFile(const std::string& FileName) {
  if (!Envelope) return false;
  TWAVSample sample;
  if (LoadWAVFile(sample, FileName) != WAVLoaded || sample.Length() <= 0) return false;
  Envelope->AnalyzeSample(sample);
  return true;
}

}  // namespace orv
